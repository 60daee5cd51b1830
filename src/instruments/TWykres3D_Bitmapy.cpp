// Layout and paint of the map chart. The layout draws the view's static picture
// into TloBitmapa; a paint copies it into BuforBitmapa and runs the view's
// painters there; the paint event only shows the buffer (and the cursor).
// Neither the layout nor the paint runs inside the paint event, so no owner
// event and no pending message is ever processed from there.
#include "KolorWin.h"
#include "ObrazWPasach.h"
#include "TSiatkaKorekty.h"
#include "TSterownik.h"
#include "TWykres3D.h"
#include "TWykres3DRysunki.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>
#include <vector>

wykres3d::TTekstyWykresu TWykres3D::TekstyUtf8() const {
    wykres3d::TTekstyWykresu t;
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = TekstyWykresu[i].toStdString();
    return t;
}

bool TWykres3D::FokusOdbiorcy() const {
    return edtFokus && edtFokus->hasFocus();
}

void TWykres3D::PrzeliczUklad() {
    UkladDoPrzeliczenia = false;
    PelneRysowanie = true; // a new static picture: the next paint draws everything
    const QSize rozmiar = size();
    if (TloBitmapa.size() != rozmiar) {
        TloBitmapa = QImage(rozmiar, QImage::Format_RGB32);
        BuforBitmapa = QImage(rozmiar, QImage::Format_RGB32);
    }
    UtworzFokus();
    if (!Sterownik || TloBitmapa.isNull()) {
        if (!TloBitmapa.isNull()) TloBitmapa.fill(KolorWin(wykres3d::KolorPodkladu));
        return;
    }
    // The layout's first figure fills the whole picture with the background.

    const TObrazyWykresu o = Sterownik->ObrazyWykresu();
    const wykres3d::TTekstyWykresu teksty = TekstyUtf8();
    const wykres3d::TKontekstRysowania k{o,        teksty,          width(),
                                         height(), FokusOdbiorcy(), NarzedziaSiatki_.get()};
    wykres3d::TPlotno tlo(*Narzedzia_);
    const wykres3d::TUkladSiatki siatka = wykres3d::PrzeliczUklad(*this, k, tlo);
    {
        QPainter p(&TloBitmapa);
        WykonajRysunki(p, tlo.Rysunki, *Narzedzia_);
    }
    UstawSiatke(siatka);
}

void TWykres3D::UstawSiatke(const wykres3d::TUkladSiatki& u) {
    using TAkcja = wykres3d::TUkladSiatki::TAkcja;
    if (u.Akcja == TAkcja::Bez) return;
    if (u.Akcja == TAkcja::Ukryj) {
        if (sgridKorekty) sgridKorekty->hide();
        return;
    }
    if (!sgridKorekty) {
        if (!parentWidget()) return;
        sgridKorekty = new TSiatkaKorekty(this, parentWidget());
    }
    QTableWidget& g = *sgridKorekty;
    if (auto* s = qobject_cast<TSiatkaKorekty*>(&g)) {
        s->GradientPoczatek = u.GradientPoczatek;
        s->GradientKoniec = u.GradientKoniec;
    }
    if (g.columnCount() != u.Kolumny) g.setColumnCount(u.Kolumny);
    if (g.rowCount() != u.Wiersze) g.setRowCount(u.Wiersze);
    // The pitch is the cell and its grid line. Rows and columns are resized
    // only when the pitch changed: a relayout of the same size leaves them.
    const int szerokosc = std::max(u.SzerokoscKolumny + 1, 1), wysokosc = std::max(u.WysokoscWiersza + 1, 1);
    for (int c = 0; c < u.Kolumny; ++c)
        if (g.columnWidth(c) != szerokosc) g.setColumnWidth(c, szerokosc);
    for (int r = 0; r < u.Wiersze; ++r)
        if (g.rowHeight(r) != wysokosc) g.setRowHeight(r, wysokosc);
    const QPoint miejsce = geometry().topLeft() + QPoint(u.Lewa, u.Gora);
    const QRect polozenie(miejsce.x(), miejsce.y(), u.Szerokosc, u.Wysokosc);
    if (g.geometry() != polozenie) g.setGeometry(polozenie);
    const auto naglowek = [&g](int wiersz, int kolumna, const std::string& tekst) {
        const QString t = QString::fromStdString(tekst);
        QTableWidgetItem* e = g.item(wiersz, kolumna);
        if (!e) {
            e = new QTableWidgetItem(t);
            g.setItem(wiersz, kolumna, e);
        } else if (e->text() != t) {
            e->setText(t);
        }
        e->setFlags(Qt::ItemIsEnabled);
    };
    // Rpm headers too wide for one column are joined in runs ending at the
    // last column; the run's first cell shows the last one's rpm.
    const int kn = std::max(u.KolumnyNaNaglowek, 1);
    std::vector<std::pair<int, int>> przebiegi; // first column, length
    for (int c = 1; c < u.Kolumny;) {
        const int dlugosc = c == 1 && (u.Kolumny - 1) % kn ? (u.Kolumny - 1) % kn : kn;
        przebiegi.emplace_back(c, dlugosc);
        c += dlugosc;
    }
    bool inne = false;
    for (const auto& [c, dlugosc] : przebiegi)
        inne = inne || g.columnSpan(0, c) != dlugosc;
    if (inne) {
        g.clearSpans();
        for (const auto& [c, dlugosc] : przebiegi)
            if (dlugosc > 1) g.setSpan(0, c, 1, dlugosc);
    }
    naglowek(0, 0, u.Naroznik);
    for (int r = 1; r < u.Wiersze && r - 1 < wykres3d::WierszeMap; ++r)
        naglowek(r, 0, u.NaglowkiWierszy[static_cast<std::size_t>(r - 1)]);
    for (int c = 1; c < u.Kolumny && c - 1 < wykres3d::KolumnyMap; ++c)
        naglowek(0, c, u.NaglowkiKolumn[static_cast<std::size_t>(c - 1)]);
    OdswiezSiatke();
    if (!g.isVisible()) g.show();
    g.raise();
    g.viewport()->update();
}

QRegion TWykres3D::ObszarZmian(std::span<const wykres3d::TRysunek> stare,
                               std::span<const wykres3d::TRysunek> nowe) const {
    QRegion obszar;
    const std::size_t wspolne = std::min(stare.size(), nowe.size());
    for (std::size_t i = 0; i < wspolne; ++i)
        if (!(stare[i] == nowe[i])) {
            obszar += ObszarRysunku(stare[i], *Narzedzia_);
            obszar += ObszarRysunku(nowe[i], *Narzedzia_);
        }
    for (std::size_t i = wspolne; i < stare.size(); ++i)
        obszar += ObszarRysunku(stare[i], *Narzedzia_);
    for (std::size_t i = wspolne; i < nowe.size(); ++i)
        obszar += ObszarRysunku(nowe[i], *Narzedzia_);
    return obszar & QRect(QPoint(0, 0), BuforBitmapa.size());
}

void TWykres3D::Rysuj() {
    if (Rysowanie) return;
    Rysowanie = true;
    std::vector<wykres3d::TZdarzenieWykresu> poMalowaniu;
    QRegion zmiany;
    bool czesciowo = false;
    if (TloBitmapa.size() != size()) PrzeliczUklad();
    if (Sterownik && !TloBitmapa.isNull()) {
        const TObrazyWykresu o = Sterownik->ObrazyWykresu();
        if (wykres3d::UkladNieaktualny(*this, o)) PrzeliczUklad();
        // The painters' curve fix-ups change the curves before anything is
        // drawn; what they report goes out once the paint is done.
        wykres3d::TSkutki poprawki;
        wykres3d::PoprawkiPrzedRysowaniem(*this, o, poprawki);
        poMalowaniu = std::move(poprawki.Zdarzenia);
        if (Widok == wykres3d::WidokKorekty && Przyciski[wykres3d::PKorektaObrotow].Zaznaczony &&
            OdswiezSiatke())
            KursorSiatkiKolumna = -1;

        const wykres3d::TTekstyWykresu teksty = TekstyUtf8();
        const wykres3d::TKontekstRysowania k{o,        teksty,          width(),
                                             height(), FokusOdbiorcy(), NarzedziaSiatki_.get()};
        wykres3d::TPlotno tlo(*Narzedzia_), bufor(*Narzedzia_);
        wykres3d::Rysuj(*this, k, tlo, bufor);
        if (!tlo.Rysunki.empty()) {
            QPainter p(&TloBitmapa);
            WykonajRysunki(p, tlo.Rysunki, *Narzedzia_);
            PelneRysowanie = true;
        }
        if (PelneRysowanie) {
            QPainter p(&BuforBitmapa);
            p.drawImage(0, 0, TloBitmapa);
            WykonajRysunki(p, bufor.Rysunki, *Narzedzia_);
        } else {
            // Only where a figure differs from the last paint's: the static
            // picture is copied back there and every figure is drawn again,
            // clipped, so those pixels come out as a whole paint would give them.
            zmiany = ObszarZmian(OstatnieRysunki, bufor.Rysunki);
            if (!zmiany.isEmpty()) {
                QPainter p(&BuforBitmapa);
                for (const QRect& r : zmiany)
                    p.drawImage(r.topLeft(), TloBitmapa, r);
                p.setClipRegion(zmiany);
                WykonajRysunki(p, bufor.Rysunki, *Narzedzia_);
            }
            czesciowo = true;
        }
        OstatnieRysunki = std::move(bufor.Rysunki);
        PelneRysowanie = false;
    } else if (!TloBitmapa.isNull()) {
        QPainter p(&BuforBitmapa);
        p.drawImage(0, 0, TloBitmapa);
        PelneRysowanie = true;
    }
    // The buffer was drawn without the cursor: none is on screen until the next
    // frame. A partial paint shows again the changed figures and the strips of
    // the cursor it takes away.
    if (czesciowo) {
        for (const wykres3d::TLinia& l : wykres3d::LinieKursora(*this))
            zmiany += QRect(QPoint(l.A.X, l.A.Y), QPoint(l.B.X, l.B.Y)).normalized().adjusted(-2, -2, 2, 2);
    }
    KursorCzas = -1;
    Rysowanie = false;
    if (czesciowo)
        update(zmiany);
    else
        update();
    for (const wykres3d::TZdarzenieWykresu& z : poMalowaniu)
        WywolajOnZdarzenie(z.Kod, z.A, z.B);
}

void TWykres3D::RysujKomorkeTabeli(QImage& plotno, int kolumna, const QString& tekst, int rodzaj,
                                   int wiersz) {
    if (!Sterownik || plotno.isNull()) return;
    const TObrazyWykresu o = Sterownik->ObrazyWykresu();
    const wykres3d::TTekstyWykresu teksty = TekstyUtf8();
    const wykres3d::TKontekstRysowania k{o,        teksty,          width(),
                                         height(), FokusOdbiorcy(), NarzedziaSiatki_.get()};
    wykres3d::TPlotno p(*Narzedzia_);
    wykres3d::RysujKomorkeTabeli(*this, k, p, kolumna, tekst.toStdString(), rodzaj, wiersz);
    QPainter malarz(&plotno);
    WykonajRysunki(malarz, p.Rysunki, *Narzedzia_);
}

void TWykres3D::Odmaluj(const QRegion& obszar) {
    QPainter p(this);
    const QColor podklad = KolorWin(wykres3d::KolorPodkladu);
    const std::vector<wykres3d::TLinia> linie = wykres3d::LinieKursora(*this);
    const QRect bufor = BuforBitmapa.rect();
    for (const QRect& r : obszar) {
        const QRect wBuforze = r.intersected(bufor);
        if (wBuforze != r) p.fillRect(r, podklad);
        if (wBuforze.isEmpty()) continue;
        bool kursor = false;
        for (const wykres3d::TLinia& l : linie)
            kursor = kursor || QRect(QPoint(l.A.X, l.A.Y), QPoint(l.B.X, l.B.Y))
                                   .normalized()
                                   .adjusted(-2, -2, 2, 2)
                                   .intersects(wBuforze);
        if (!kursor) {
            RysujObrazWPasach(p, wBuforze.topLeft(), BuforBitmapa, wBuforze);
            continue;
        }
        // The cursor is XORed into a copy of the strip, never into the buffer:
        // the next paint of the strip shows it without the cursor.
        QImage pas = BuforBitmapa.copy(wBuforze);
        {
            QPainter x(&pas);
            x.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            x.setPen(QPen(KolorWin(KolorKursoraXor), 2));
            // In bands of rows, as the copies: a tall line's spans would go to
            // Qt's thread pool. Clipped or not, a line covers the same pixels.
            for (int y = 0; y < pas.height(); y += WierszePasmaObrazu) {
                x.resetTransform();
                x.setClipRect(QRect(0, y, pas.width(), WierszePasmaObrazu));
                x.translate(-wBuforze.topLeft());
                for (const wykres3d::TLinia& l : linie)
                    x.drawLine(l.A.X, l.A.Y, l.B.X, l.B.Y);
            }
        }
        RysujObrazWPasach(p, wBuforze.topLeft(), pas, pas.rect());
    }
}
