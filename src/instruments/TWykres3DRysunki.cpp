/*
 * Carries the chart's drawing figures (lines, rectangles, fills, polylines, text) from the
 * widget-free state code onto a QPainter. WykonajRysunki walks a figure list in order and maps
 * each figure's pen and brush to Qt's. When the painter is untransformed and opaque and draws onto
 * a detached RGB32 image, it writes solid fills and hatch patterns straight into that image's
 * pixels. TNarzedziaQt keeps two caches across calls: font and metrics entries keyed by size,
 * boldness and stretch, and up to eight pre-rendered wide polylines, reused when the same points
 * and pen come again. ObszarRysunku gives a rectangle holding every pixel a figure may touch,
 * padded by the pen width or, for text, by the line height.
 */
#include "TWykres3DRysunki.h"

#include "FormatLiczb.h"
#include "KolorWin.h"
#include "ObrazWPasach.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// An empty pattern gives FloatToStr's default text, which is what TNarzedziaQt::TekstLiczby asks
// for by passing an empty view.
QString TekstLiczbyWykresu(QStringView wzorzec, double wartosc) {
    // Every number text of the chart comes through here, written as the rest of
    // the program writes numbers.
    return wzorzec.isEmpty() ? FloatToStr(wartosc) : FormatFloat(wzorzec, wartosc);
}

namespace {

using wykres3d::TRodzajRysunku;
using wykres3d::TStylPedzla;
using wykres3d::TStylPiora;

// A width under 1 becomes 1, so a zero-width pen still draws one pixel. The solid style keeps
// QPen's default solid line.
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

// Pusty gives Qt::NoBrush, so a figure using it leaves its interior untouched.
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

// A hatch pattern as Qt fills it from the origin: a byte a row, bit x set where
// pixel x takes the colour. Empty when this Qt fills a pattern otherwise than
// tiled from the origin, which a fill away from it checks once.
std::optional<std::array<quint8, 8>> WzorKreskowania(Qt::BrushStyle styl) {
    // Fills the given rectangle of a 24x24 white picture with the black pattern, so the pattern's
    // pixels are the non-white ones.
    const auto wzor = [](Qt::BrushStyle s, QPoint od, QSize rozmiar) {
        QImage obraz(24, 24, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        QPainter q(&obraz);
        q.fillRect(QRect(od, rozmiar), QBrush(Qt::black, s));
        return obraz;
    };
    // The 8x8 tile at the origin gives the row masks: bit x of byte y is set where pixel (x, y) is
    // not white.
    const QImage kafel = wzor(styl, {0, 0}, {8, 8});
    std::array<quint8, 8> wiersze{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kafel.pixel(x, y) != QColor(Qt::white).rgb()) wiersze[y] |= quint8(1u << x);
    // A fill from (3, 5), off the tile grid, must match the masks indexed by absolute coordinates.
    // For example, pixel (11, 13) must equal bit 3 of row 5. Any mismatch inside or outside the
    // rectangle rejects direct hatching for that style.
    const QImage sprawdzian = wzor(styl, {3, 5}, {17, 13});
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool w = x >= 3 && x < 20 && y >= 5 && y < 18 && (wiersze[y & 7] >> (x & 7) & 1);
            if ((sprawdzian.pixel(x, y) != QColor(Qt::white).rgb()) != w) return std::nullopt;
        }
    return wiersze;
}

// A hatched rectangle written straight into the picture the painter draws on,
// when nothing (a clip, a transform, a moved brush origin) makes Qt's fill
// differ from the plain tiling: a table's hatched cells cost Qt a blend a pixel.
bool KreskujWprost(QPainter& p, const QRect& pr, Qt::BrushStyle styl, unsigned kolor) {
    // Built once, on the first call, one entry per handled hatch style, in the order of the index
    // chosen below.
    static const std::optional<std::array<quint8, 8>> wzory[] = {WzorKreskowania(Qt::DiagCrossPattern),
                                                                 WzorKreskowania(Qt::FDiagPattern),
                                                                 WzorKreskowania(Qt::BDiagPattern)};
    const int i = styl == Qt::DiagCrossPattern ? 0
                  : styl == Qt::FDiagPattern   ? 1
                  : styl == Qt::BDiagPattern   ? 2
                                               : -1;
    // Returns false, leaving the fill to Qt, for any other style, an untiled pattern, a non-image
    // device, clipping, a transform, a moved brush origin, partial opacity or another composition
    // mode.
    if (i < 0 || !wzory[i] || !p.device() || p.device()->devType() != QInternal::Image || p.hasClipping() ||
        !p.worldTransform().isIdentity() || p.brushOrigin() != QPoint(0, 0) || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* obraz = static_cast<QImage*>(p.device());
    // Only detached 32-bit RGB images are written directly, matching the quint32 writes below.
    if (obraz->format() != QImage::Format_RGB32 || !obraz->isDetached()) return false;
    // Cut to the image so the writes stay in bounds; an empty result runs the loops zero times.
    const QRect r = pr.intersected(obraz->rect());
    const quint32 c = KolorWin(kolor).rgb();
    const std::array<quint8, 8>& w = *wzory[i];
    uchar* bity = obraz->bits();
    const qsizetype bpl = obraz->bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* wiersz = reinterpret_cast<quint32*>(bity + y * bpl);
        const quint8 maska = w[static_cast<std::size_t>(y & 7)];
        // Only the pattern's pixels, a column of the tile at a time.
        for (int b = 0; b < 8; ++b) {
            if (!(maska >> b & 1)) continue;
            // Starts at the first x in the rectangle with x & 7 == b. For example, left 10 and b 3
            // give 10 + ((3 - 10) & 7) = 11, and from there every eighth pixel follows.
            for (int x = r.left() + ((b - r.left()) & 7); x <= r.right(); x += 8)
                wiersz[x] = c;
        }
    }
    return true;
}

// A rectangle as the canvas takes it: corners in either order, right and bottom
// exclusive. Empty: nothing is drawn.
QRect Prostokat(const wykres3d::TRysunek& r) {
    // A figure from (5, 2) to (1, 8) covers x 1..4 and y 2..7. Equal coordinates on an axis give a
    // zero-size, empty QRect.
    return QRect(QPoint(std::min(r.X1, r.X2), std::min(r.Y1, r.Y2)),
                 QPoint(std::max(r.X1, r.X2) - 1, std::max(r.Y1, r.Y2) - 1));
}

} // namespace

// Without a device, metrics are taken against a private 1x1 RGB32 image.
TNarzedziaQt::TNarzedziaQt(const QPaintDevice* urzadzenie)
    : Wzorzec_(1, 1, QImage::Format_RGB32), Urzadzenie_(urzadzenie ? urzadzenie : &Wzorzec_) {}

// Size is raised to at least 1 and stretch clamped to 1..400 before packing the key (stretch *
// 1000 + size) * 2 + bold. For example, size 9 bold at stretch 100 gives (100000 + 9) * 2 + 1 =
// 200019. An entry is built on first request and kept.
const TNarzedziaQt::TWpis& TNarzedziaQt::Wpis(int rozmiar, bool pogrubiona, int rozciagniecie) const {
    rozmiar = std::max(rozmiar, 1);
    rozciagniecie = std::clamp(rozciagniecie, 1, 400);
    const int klucz = (rozciagniecie * 1000 + rozmiar) * 2 + (pogrubiona ? 1 : 0);
    auto it = Wpisy_.find(klucz);
    if (it == Wpisy_.end()) {
        QFont f;
        f.setPointSize(rozmiar);
        f.setBold(pogrubiona);
        // Stretch 100 is QFont's default, so it is left unset.
        if (rozciagniecie != 100) f.setStretch(rozciagniecie);
        it = Wpisy_.emplace(klucz, TWpis{f, QFontMetrics(f, const_cast<QPaintDevice*>(Urzadzenie_))}).first;
    }
    return it->second;
}

const QFont& TNarzedziaQt::Czcionka(int rozmiar, bool pogrubiona, int rozciagniecie) const {
    return Wpis(rozmiar, pogrubiona, rozciagniecie).Czcionka;
}

const QFontMetrics& TNarzedziaQt::Miara(int rozmiar, bool pogrubiona, int rozciagniecie) const {
    return Wpis(rozmiar, pogrubiona, rozciagniecie).Miara;
}

namespace {

// Strokes kept, and the largest picture one may take (a curve across a workshop
// monitor's plot fits).
constexpr std::size_t NajwiecejKresek = 8;
// 2400 * 1400 pixels. A stroke whose padded bounds exceed this is drawn by Qt every time and never
// cached.
constexpr qint64 NajwiekszaKreska = 2400LL * 1400;

// A point on the straight line through its neighbours bends nothing: the
// stroke is the same without it, and a long polyline of one point a column has
// many such.
void BezPunktowNaProstej(const std::vector<QPoint>& punkty, std::vector<QPoint>& wynik) {
    // A point that continues the last segment in the same direction (zero cross product, positive
    // dot product) replaces the last kept point. For example, (0,0), (1,0), (2,0), (2,5) keeps
    // (0,0), (2,0), (2,5). A reversal or a repeated point has a dot product not above zero and is
    // kept.
    wynik.clear();
    for (const QPoint& q : punkty) {
        if (wynik.size() >= 2) {
            const QPoint u = wynik.back() - wynik[wynik.size() - 2], v = q - wynik.back();
            // The products are taken in 64 bits so large coordinate differences cannot overflow.
            if (static_cast<qint64>(u.x()) * v.y() == static_cast<qint64>(u.y()) * v.x() &&
                QPoint::dotProduct(u, v) > 0) {
                wynik.back() = q;
                continue;
            }
        }
        wynik.push_back(q);
    }
}

} // namespace

void TNarzedziaQt::RysujLamana(QPainter& p, const std::vector<QPoint>& punkty,
                               const wykres3d::TPioro& pioro) const {
    // Fewer than two points draw nothing.
    if (punkty.size() < 2) return;
    // True when the painter only moves by whole pixels, so a cached picture lands on the same
    // pixels Qt's stroke would.
    const bool przesuniecie = p.transform().type() <= QTransform::TxTranslate &&
                              p.transform().dx() == std::floor(p.transform().dx()) &&
                              p.transform().dy() == std::floor(p.transform().dy());
    // Thin pens, other transforms and other composition modes are drawn by Qt uncached.
    if (pioro.Szerokosc <= 1 || !przesuniecie ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver) {
        p.setPen(Pioro(pioro));
        p.drawPolyline(punkty.data(), static_cast<int>(punkty.size()));
        return;
    }
    // A cached stroke is reused only for an equal pen and exactly the same points.
    auto it = std::find_if(Kreski_.begin(), Kreski_.end(),
                           [&](const TKreska& k) { return k.Pioro == pioro && k.Punkty == punkty; });
    if (it == Kreski_.end()) {
        // The bounds of all points, grown below by the width plus 2 on every side so round caps
        // and joins fit.
        QRect o(punkty.front(), QSize(1, 1));
        for (const QPoint& q : punkty)
            o |= QRect(q, QSize(1, 1));
        const int m = pioro.Szerokosc + 2;
        o.adjust(-m, -m, m, m);
        if (static_cast<qint64>(o.width()) * o.height() > NajwiekszaKreska) {
            p.setPen(Pioro(pioro));
            p.drawPolyline(punkty.data(), static_cast<int>(punkty.size()));
            return;
        }
        TKreska k;
        k.Punkty = punkty;
        k.Pioro = pioro;
        k.Miejsce = o.topLeft();
        // Premultiplied and fully transparent to start, so after drawing, any non-zero pixel is
        // one the stroke covered.
        k.Obraz = QImage(o.size(), QImage::Format_ARGB32_Premultiplied);
        k.Obraz.fill(Qt::transparent);
        {
            std::vector<QPoint> krotsze;
            // The picture is drawn from the shortened polyline, shifted into the picture's own
            // coordinates.
            BezPunktowNaProstej(punkty, krotsze);
            for (QPoint& q : krotsze)
                q -= o.topLeft();
            QPainter q(&k.Obraz);
            q.setRenderHint(QPainter::Antialiasing, false);
            q.setPen(Pioro(pioro));
            q.drawPolyline(krotsze.data(), static_cast<int>(krotsze.size()));
        }
        // Only the bands that hold any of the stroke, and only across it.
        for (int y0 = 0; y0 < k.Obraz.height(); y0 += WierszePasmaObrazu) {
            // Each band of WierszePasmaObrazu rows keeps only the columns from its leftmost to its
            // rightmost covered pixel. Bands with nothing are not stored, so drawing skips them.
            const int y1 = std::min(k.Obraz.height(), y0 + WierszePasmaObrazu);
            int lewa = k.Obraz.width(), prawa = -1;
            for (int y = y0; y < y1; ++y) {
                const auto* w = reinterpret_cast<const quint32*>(k.Obraz.constScanLine(y));
                for (int x = 0; x < k.Obraz.width(); ++x)
                    if (w[x] != 0) {
                        lewa = std::min(lewa, x);
                        prawa = std::max(prawa, x);
                    }
            }
            if (prawa >= lewa) k.Pasma.emplace_back(lewa, y0, prawa - lewa + 1, y1 - y0);
        }
        // At eight strokes, the least recently used one (smallest Uzycie) is dropped before the
        // new one is added.
        if (Kreski_.size() >= NajwiecejKresek)
            Kreski_.erase(
                std::min_element(Kreski_.begin(), Kreski_.end(),
                                 [](const TKreska& a, const TKreska& b) { return a.Uzycie < b.Uzycie; }));
        Kreski_.push_back(std::move(k));
        // The iterator is taken after push_back, since the insertion and the erase may move the
        // vector's elements.
        it = Kreski_.end() - 1;
    }
    // Stamps the stroke with a rising counter, which the eviction above compares.
    it->Uzycie = ++Uzycia_;
    // Opaque where the stroke is, transparent elsewhere: drawn over, the
    // picture leaves the pixels a stroke would leave.
    for (const QRect& r : it->Pasma)
        p.drawImage(it->Miejsce + r.topLeft(), it->Obraz, r);
}

wykres3d::TRozmiarTekstu TNarzedziaQt::Zmierz(std::string_view tekst, int rozmiar, bool pogrubiona) const {
    return Zmierz(tekst, wykres3d::TCzcionka{rozmiar, pogrubiona, 0});
}

wykres3d::TRozmiarTekstu TNarzedziaQt::Zmierz(std::string_view tekst, const wykres3d::TCzcionka& c) const {
    const QFontMetrics& m = Miara(c.Rozmiar, c.Pogrubiona, c.Rozciagniecie);
    const QString t = QString::fromUtf8(tekst.data(), static_cast<qsizetype>(tekst.size()));
    // The width is the advance of the decoded UTF-8 text; the height is the font's line height,
    // not the text's ink.
    return {m.horizontalAdvance(t), m.height()};
}

std::string TNarzedziaQt::TekstLiczby(double wartosc) const {
    return TekstLiczbyWykresu({}, wartosc).toStdString();
}

std::string TNarzedziaQt::FormatFloat(std::string_view wzorzec, double wartosc) const {
    const QString w = QString::fromUtf8(wzorzec.data(), static_cast<qsizetype>(wzorzec.size()));
    return TekstLiczbyWykresu(w, wartosc).toStdString();
}

// The padding is the pen width (at least 1) plus 2. For example, a line from (0,0) to (10,0) with
// a 3-pixel pen gives x -5..15 and y -5..5.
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
        // A polyline with no points touches nothing.
        if (r.Punkty.empty()) return {};
        QRect o(QPoint(r.Punkty.front().X, r.Punkty.front().Y), QSize(1, 1));
        for (const wykres3d::TPunkt& q : r.Punkty)
            o |= QRect(QPoint(q.X, q.Y), QSize(1, 1));
        return o.adjusted(-m, -m, m, m);
    }
    // The advance box at (X1, Y1) is joined with the glyphs' ink box on the baseline, then widened
    // by one line height left and right and by 2 pixels up and down, since ink can reach outside
    // the advance.
    case TRodzajRysunku::Tekst: {
        const QString t = QString::fromUtf8(r.Tekst.data(), static_cast<qsizetype>(r.Tekst.size()));
        const QFontMetrics& f = n.Miara(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona, r.Czcionka.Rozciagniecie);
        const QRect pole(r.X1, r.Y1, f.horizontalAdvance(t), f.height());
        const int h = f.height();
        return (pole | f.boundingRect(t).translated(r.X1, r.Y1 + f.ascent())).adjusted(-h, -2, h, 2);
    }
    }
    return {};
}

void WykonajRysunki(QPainter& p, std::span<const wykres3d::TRysunek> rysunki, const TNarzedziaQt& n) {
    // Aliased drawing keeps every figure on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // With a transparent background, the gaps of dotted and dashed pens and of hatch brushes stay
    // unpainted.
    p.setBackgroundMode(Qt::TransparentMode);
    // Points into the figure list, so pens are compared by value and setPen is skipped across a
    // run of equal pens. It is reset to null wherever something else sets the painter's pen.
    const wykres3d::TPioro* ostatniePioro = nullptr;
    const auto ustawPioro = [&](const wykres3d::TPioro& pioro) {
        if (ostatniePioro && *ostatniePioro == pioro) return;
        p.setPen(Pioro(pioro));
        ostatniePioro = &pioro;
    };
    int ostatniaCzcionka = -1;
    std::vector<QPoint> punkty;
    // Moved by whole pixels at most: rectangles are filled where the pen would draw.
    const QTransform& t = p.worldTransform();
    const bool calkowite =
        t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    // A picture drawn on with no transform takes plain colours straight, inside
    // the clip if there is one: Qt hands a tall fill to its thread pool, whose
    // wake-ups cost more than the fill.
    QImage* wprost = nullptr;
    // The region the direct fills must stay inside: the clip cut to the image, or the whole image.
    // It is left unused when wprost stays null.
    QRegion obciecie;
    if (p.device() && p.device()->devType() == QInternal::Image && p.worldTransform().isIdentity() &&
        p.opacity() == 1.0 && p.compositionMode() == QPainter::CompositionMode_SourceOver) {
        auto* obraz = static_cast<QImage*>(p.device());
        if (obraz->format() == QImage::Format_RGB32 && obraz->isDetached()) wprost = obraz;
        obciecie = p.hasClipping() ? p.clipRegion() & obraz->rect() : QRegion(obraz->rect());
    }
    const auto zalej = [&p, wprost, &obciecie](const QRect& pr, const QColor& kolor) {
        if (!wprost) {
            p.fillRect(pr, kolor);
            return;
        }
        const quint32 c = kolor.rgb();
        uchar* bity = wprost->bits();
        const qsizetype bpl = wprost->bytesPerLine();
        const auto prostokat = [&](const QRect& r) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* w = reinterpret_cast<quint32*>(bity + y * bpl);
                std::fill(w + r.left(), w + r.right() + 1, c);
            }
        };
        // One clip rectangle means a single intersection; otherwise each clip rectangle is
        // intersected with the fill. An empty clip writes nothing.
        if (obciecie.rectCount() == 1)
            prostokat(pr.intersected(obciecie.boundingRect()));
        else
            for (const QRect& r : obciecie& pr)
                prostokat(r);
    };
    // Solid brushes go through zalej, hatches try KreskujWprost before Qt's fill, and Pusty fills
    // nothing.
    const auto wypelnij = [&p, &zalej](const QRect& pr, const wykres3d::TPedzel& pedzel) {
        if (pedzel.Styl == TStylPedzla::Pelny)
            zalej(pr, KolorWin(pedzel.Kolor));
        else if (pedzel.Styl != TStylPedzla::Pusty) {
            const QBrush b = Pedzel(pedzel);
            if (!KreskujWprost(p, pr, b.style(), pedzel.Kolor)) p.fillRect(pr, b);
        }
    };
    for (const wykres3d::TRysunek& r : rysunki) {
        switch (r.Rodzaj) {
        case TRodzajRysunku::Linia:
            ustawPioro(r.Pioro);
            p.drawLine(r.X1, r.Y1, r.X2, r.Y2);
            break;
        case TRodzajRysunku::Prostokat: {
            const QRect pr = Prostokat(r);
            // An empty rectangle draws neither fill nor outline.
            if (pr.isEmpty()) break;
            wypelnij(pr, r.Pedzel);
            // The fill is drawn first and the outline over it. The strips are the top, the bottom
            // when taller than 1, and the sides between them when taller than 2 (the right side
            // only when wider than 1). A 3x3 rectangle thus gets 3 + 3 + 1 + 1 = 8 pixels, all but
            // the centre.
            if (r.Pioro.Szerokosc <= 1 && r.Pioro.Styl == TStylPiora::Ciagly && calkowite) {
                // A table of cells has hundreds of these: the pixels of the pen's
                // one-pixel outline, filled as four strips.
                // (Qt draws no outline of a one-pixel rectangle.)
                if (pr.width() == 1 && pr.height() == 1) break;
                const QColor kolor = KolorWin(r.Pioro.Kolor);
                zalej(QRect(pr.left(), pr.top(), pr.width(), 1), kolor);
                if (pr.height() > 1) zalej(QRect(pr.left(), pr.bottom(), pr.width(), 1), kolor);
                if (pr.height() > 2) {
                    zalej(QRect(pr.left(), pr.top() + 1, 1, pr.height() - 2), kolor);
                    if (pr.width() > 1) zalej(QRect(pr.right(), pr.top() + 1, 1, pr.height() - 2), kolor);
                }
                break;
            }
            // Other pens, or fractional offsets, go to Qt's drawRect with no brush, since the fill
            // is already done.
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
            // The corner value is halved into Qt's radius for both axes.
            const double promien = r.Naroznik / 2.0;
            p.drawRoundedRect(QRectF(pr.x(), pr.y(), pr.width() - 1, pr.height() - 1), promien, promien);
            break;
        }
        case TRodzajRysunku::Wypelnienie: {
            const QRect pr = Prostokat(r);
            if (!pr.isEmpty()) wypelnij(pr, r.Pedzel);
            break;
        }
        case TRodzajRysunku::Lamana:
            // Polylines of fewer than two points are skipped, and the points are copied into a
            // reused QPoint buffer.
            if (r.Punkty.size() < 2) break;
            punkty.clear();
            for (const wykres3d::TPunkt& q : r.Punkty)
                punkty.emplace_back(q.X, q.Y);
            n.RysujLamana(p, punkty, r.Pioro);
            // RysujLamana may set the painter's pen, so the remembered pen is forgotten.
            ostatniePioro = nullptr;
            break;
        case TRodzajRysunku::Tekst: {
            const QString t = QString::fromUtf8(r.Tekst.data(), static_cast<qsizetype>(r.Tekst.size()));
            const QFontMetrics& m =
                n.Miara(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona, r.Czcionka.Rozciagniecie);
            // A solid brush fills the text's advance box behind the text first.
            if (r.Pedzel.Styl == TStylPedzla::Pelny)
                p.fillRect(QRect(r.X1, r.Y1, m.horizontalAdvance(t), m.height()), KolorWin(r.Pedzel.Kolor));
            // Setting a font resolves it again: only when it changes.
            const int czcionka = (r.Czcionka.Rozciagniecie * 1000 + std::max(r.Czcionka.Rozmiar, 1)) * 2 +
                                 (r.Czcionka.Pogrubiona ? 1 : 0);
            // The packed value is Wpis's key, so equal fonts are recognised without looking them
            // up.
            if (czcionka != ostatniaCzcionka) {
                p.setFont(n.Czcionka(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona, r.Czcionka.Rozciagniecie));
                ostatniaCzcionka = czcionka;
            }
            // The text colour comes from the font and replaces the painter's pen, hence the reset
            // that follows.
            p.setPen(KolorWin(r.Czcionka.Kolor));
            ostatniePioro = nullptr;
            // Y1 is the text's top, and the baseline lies one ascent below it.
            p.drawText(r.X1, r.Y1 + m.ascent(), t);
            break;
        }
        }
    }
}
