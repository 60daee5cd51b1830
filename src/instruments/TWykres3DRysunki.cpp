#include "TWykres3DRysunki.h"

#include "FormatLiczb.h"
#include "KolorWin.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

QString TekstLiczbyWykresu(QStringView wzorzec, double wartosc) {
    // Every number text of the chart comes through here, written as the rest of
    // the program writes numbers.
    return wzorzec.isEmpty() ? FloatToStr(wartosc) : FormatFloat(wzorzec, wartosc);
}

namespace {

using wykres3d::TRodzajRysunku;
using wykres3d::TStylPedzla;
using wykres3d::TStylPiora;

QPen Pioro(const wykres3d::TPioro& p) {
    QPen pen(KolorWin(p.Kolor));
    pen.setWidth(std::max(p.Szerokosc, 1));
    switch (p.Styl) {
    case TStylPiora::Kropki:
        pen.setStyle(Qt::DotLine);
        break;
    case TStylPiora::Kreski:
        pen.setStyle(Qt::DashLine);
        break;
    case TStylPiora::Ciagly:
        break;
    }
    // Wide pens end and join round, as the canvas drew them.
    if (p.Szerokosc > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush Pedzel(const wykres3d::TPedzel& p) {
    const QColor kolor = KolorWin(p.Kolor);
    switch (p.Styl) {
    case TStylPedzla::Pelny:
        return QBrush(kolor);
    case TStylPedzla::KrzyzUkosny:
        return QBrush(kolor, Qt::DiagCrossPattern);
    case TStylPedzla::UkosPrzod:
        return QBrush(kolor, Qt::FDiagPattern);
    case TStylPedzla::UkosTyl:
        return QBrush(kolor, Qt::BDiagPattern);
    case TStylPedzla::Pusty:
        break;
    }
    return Qt::NoBrush;
}

// A rectangle as the canvas takes it: corners in either order, right and bottom
// exclusive. Empty: nothing is drawn.
QRect Prostokat(const wykres3d::TRysunek& r) {
    return QRect(QPoint(std::min(r.X1, r.X2), std::min(r.Y1, r.Y2)),
                 QPoint(std::max(r.X1, r.X2) - 1, std::max(r.Y1, r.Y2) - 1));
}

} // namespace

TNarzedziaQt::TNarzedziaQt(const QPaintDevice* urzadzenie)
    : Wzorzec_(1, 1, QImage::Format_RGB32), Urzadzenie_(urzadzenie ? urzadzenie : &Wzorzec_) {}

const TNarzedziaQt::TWpis& TNarzedziaQt::Wpis(int rozmiar, bool pogrubiona) const {
    rozmiar = std::max(rozmiar, 1);
    const int klucz = rozmiar * 2 + (pogrubiona ? 1 : 0);
    auto it = Wpisy_.find(klucz);
    if (it == Wpisy_.end()) {
        QFont f;
        f.setPointSize(rozmiar);
        f.setBold(pogrubiona);
        it = Wpisy_.emplace(klucz, TWpis{f, QFontMetrics(f, const_cast<QPaintDevice*>(Urzadzenie_))}).first;
    }
    return it->second;
}

const QFont& TNarzedziaQt::Czcionka(int rozmiar, bool pogrubiona) const {
    return Wpis(rozmiar, pogrubiona).Czcionka;
}

const QFontMetrics& TNarzedziaQt::Miara(int rozmiar, bool pogrubiona) const {
    return Wpis(rozmiar, pogrubiona).Miara;
}

wykres3d::TRozmiarTekstu TNarzedziaQt::Zmierz(std::string_view tekst, int rozmiar, bool pogrubiona) const {
    const QFontMetrics& m = Miara(rozmiar, pogrubiona);
    const QString t = QString::fromUtf8(tekst.data(), static_cast<qsizetype>(tekst.size()));
    return {m.horizontalAdvance(t), m.height()};
}

std::string TNarzedziaQt::TekstLiczby(double wartosc) const {
    return TekstLiczbyWykresu({}, wartosc).toStdString();
}

std::string TNarzedziaQt::FormatFloat(std::string_view wzorzec, double wartosc) const {
    const QString w = QString::fromUtf8(wzorzec.data(), static_cast<qsizetype>(wzorzec.size()));
    return TekstLiczbyWykresu(w, wartosc).toStdString();
}

QRect ObszarRysunku(const wykres3d::TRysunek& r, const TNarzedziaQt& n) {
    const int m = std::max(r.Pioro.Szerokosc, 1) + 2;
    switch (r.Rodzaj) {
    case TRodzajRysunku::Linia:
        return QRect(QPoint(r.X1, r.Y1), QPoint(r.X2, r.Y2)).normalized().adjusted(-m, -m, m, m);
    case TRodzajRysunku::Prostokat:
    case TRodzajRysunku::Zaokraglony:
    case TRodzajRysunku::Wypelnienie:
        return Prostokat(r).adjusted(-m, -m, m, m);
    case TRodzajRysunku::Lamana: {
        if (r.Punkty.empty()) return {};
        QRect o(QPoint(r.Punkty.front().X, r.Punkty.front().Y), QSize(1, 1));
        for (const wykres3d::TPunkt& q : r.Punkty)
            o |= QRect(QPoint(q.X, q.Y), QSize(1, 1));
        return o.adjusted(-m, -m, m, m);
    }
    case TRodzajRysunku::Tekst: {
        const QString t = QString::fromUtf8(r.Tekst.data(), static_cast<qsizetype>(r.Tekst.size()));
        const QFontMetrics& f = n.Miara(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona);
        const QRect pole(r.X1, r.Y1, f.horizontalAdvance(t), f.height());
        const int h = f.height();
        return (pole | f.boundingRect(t).translated(r.X1, r.Y1 + f.ascent())).adjusted(-h, -2, h, 2);
    }
    }
    return {};
}

void WykonajRysunki(QPainter& p, std::span<const wykres3d::TRysunek> rysunki, const TNarzedziaQt& n) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    const wykres3d::TPioro* ostatniePioro = nullptr;
    const auto ustawPioro = [&](const wykres3d::TPioro& pioro) {
        if (ostatniePioro && *ostatniePioro == pioro) return;
        p.setPen(Pioro(pioro));
        ostatniePioro = &pioro;
    };
    int ostatniaCzcionka = -1;
    std::vector<QPoint> punkty;
    for (const wykres3d::TRysunek& r : rysunki) {
        switch (r.Rodzaj) {
        case TRodzajRysunku::Linia:
            ustawPioro(r.Pioro);
            p.drawLine(r.X1, r.Y1, r.X2, r.Y2);
            break;
        case TRodzajRysunku::Prostokat: {
            const QRect pr = Prostokat(r);
            if (pr.isEmpty()) break;
            if (r.Pedzel.Styl != TStylPedzla::Pusty) p.fillRect(pr, Pedzel(r.Pedzel));
            ustawPioro(r.Pioro);
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline along the rectangle's own edge pixels.
            p.drawRect(pr.x(), pr.y(), pr.width() - 1, pr.height() - 1);
            break;
        }
        case TRodzajRysunku::Zaokraglony: {
            const QRect pr = Prostokat(r);
            if (pr.isEmpty()) break;
            ustawPioro(r.Pioro);
            p.setBrush(Pedzel(r.Pedzel));
            const double promien = r.Naroznik / 2.0;
            p.drawRoundedRect(QRectF(pr.x(), pr.y(), pr.width() - 1, pr.height() - 1), promien, promien);
            break;
        }
        case TRodzajRysunku::Wypelnienie: {
            const QRect pr = Prostokat(r);
            if (!pr.isEmpty() && r.Pedzel.Styl != TStylPedzla::Pusty) p.fillRect(pr, Pedzel(r.Pedzel));
            break;
        }
        case TRodzajRysunku::Lamana:
            if (r.Punkty.size() < 2) break;
            ustawPioro(r.Pioro);
            punkty.clear();
            for (const wykres3d::TPunkt& q : r.Punkty)
                punkty.emplace_back(q.X, q.Y);
            p.drawPolyline(punkty.data(), static_cast<int>(punkty.size()));
            break;
        case TRodzajRysunku::Tekst: {
            const QString t = QString::fromUtf8(r.Tekst.data(), static_cast<qsizetype>(r.Tekst.size()));
            const QFontMetrics& m = n.Miara(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona);
            if (r.Pedzel.Styl == TStylPedzla::Pelny)
                p.fillRect(QRect(r.X1, r.Y1, m.horizontalAdvance(t), m.height()), KolorWin(r.Pedzel.Kolor));
            // Setting a font resolves it again: only when it changes.
            const int czcionka = std::max(r.Czcionka.Rozmiar, 1) * 2 + (r.Czcionka.Pogrubiona ? 1 : 0);
            if (czcionka != ostatniaCzcionka) {
                p.setFont(n.Czcionka(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona));
                ostatniaCzcionka = czcionka;
            }
            p.setPen(KolorWin(r.Czcionka.Kolor));
            ostatniePioro = nullptr;
            p.drawText(r.X1, r.Y1 + m.ascent(), t);
            break;
        }
        }
    }
}
