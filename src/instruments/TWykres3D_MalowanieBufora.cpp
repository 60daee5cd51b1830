// The painters of the map chart, each on BuforBitmapa. A paint runs them all
// through Rysuj; these draw one on its own over what the buffer holds.
#include "TSterownik.h"
#include "TWykres3D.h"
#include "TWykres3DRysunki.h"

#include <QPainter>

// Returns without drawing when there is no controller or the buffer is null. The painter records
// into two canvases: `tlo` for figures that must survive later paints and `p` for figures drawn
// only over the buffer's current content.
template <typename F> void TWykres3D::Maluj(F&& malarz) {
    if (!Sterownik || BuforBitmapa.isNull()) return;
    const TObrazyWykresu o = Sterownik->ObrazyWykresu();
    const wykres3d::TTekstyWykresu teksty = TekstyUtf8();
    const wykres3d::TKontekstRysowania k{o,        teksty,          width(),
                                         height(), FokusOdbiorcy(), NarzedziaSiatki_.get()};
    wykres3d::TPlotno tlo(*Narzedzia_), p(*Narzedzia_);
    malarz(k, tlo, p);
    // Cell statuses are kept on the background, where every later paint starts.
    if (!tlo.Rysunki.empty()) {
        QPainter t(&TloBitmapa);
        WykonajRysunki(t, tlo.Rysunki, *Narzedzia_);
    }
    // Rysuj compares new figures against OstatnieRysunki to repaint only changed areas; after this
    // extra drawing that comparison would miss these pixels, so the next Rysuj copies the whole
    // background instead.
    PelneRysowanie = true; // the buffer no longer holds only OstatnieRysunki
    QPainter b(&BuforBitmapa);
    // The background figures go into the buffer too, because the buffer was copied from TloBitmapa
    // before they existed. They are drawn first so the painter's own figures lie over them.
    WykonajRysunki(b, tlo.Rysunki, *Narzedzia_);
    WykonajRysunki(b, p.Rysunki, *Narzedzia_);
    // Whole-widget repaint; the paint event only shows BuforBitmapa.
    update();
}

void TWykres3D::RysujKrzywe(int seria) {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujKrzywe(*this, k, p, seria);
    });
}

void TWykres3D::RysujTrendOdchylki(int flagi) {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujTrendOdchylki(*this, k, p, flagi);
    });
}

void TWykres3D::RysujTabeleMap(int tryb) {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno& tlo, wykres3d::TPlotno& p) {
        wykres3d::RysujTabeleMap(*this, k, tlo, p, tryb);
    });
}

void TWykres3D::RysujTabeleObd(int tryb) {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno& tlo, wykres3d::TPlotno& p) {
        wykres3d::RysujTabeleObd(*this, k, tlo, p, tryb);
    });
}

void TWykres3D::RysujKrzywaMnoznika() {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujKrzywaMnoznika(*this, k, p);
    });
}

void TWykres3D::RysujEdytorKorekty() {
    Maluj([&](const wykres3d::TKontekstRysowania& k, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujEdytorKorekty(*this, k, p);
    });
}

void TWykres3D::RysujPasekLambda() {
    Maluj([&](const wykres3d::TKontekstRysowania&, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujPasekLambda(*this, p, 0);
    });
}

void TWykres3D::RysujTrend(std::span<const wykres3d::TPunkt> punkty, int n, int szerokosc, Qt::PenStyle styl,
                           int stopien) {
    // Dot and dash styles map to their own pen styles; every other Qt style, dash-dot and NoPen
    // included, becomes a solid pen.
    const wykres3d::TStylPiora s = styl == Qt::DotLine    ? wykres3d::TStylPiora::Kropki
                                   : styl == Qt::DashLine ? wykres3d::TStylPiora::Kreski
                                                          : wykres3d::TStylPiora::Ciagly;
    // The lambda is run inside Maluj before this call returns, so capturing `punkty` and the other
    // arguments by reference is enough.
    Maluj([&](const wykres3d::TKontekstRysowania&, wykres3d::TPlotno&, wykres3d::TPlotno& p) {
        wykres3d::RysujTrend(*this, p, punkty, n, szerokosc, s, stopien);
    });
}

// Forwards unchanged to the widget-free fit; nothing is drawn.
bool TWykres3D::RegresjaWielomianowa(std::span<const double> x, std::span<const double> y, int stopien, int n,
                                     std::span<double> a) {
    return wykres3d::RegresjaWielomianowa(x, y, stopien, n, a);
}

// Forwards unchanged to the widget-free solver; nothing is drawn.
void TWykres3D::RozwiazUklad(std::span<double* const> wiersze, std::span<double> b, int m,
                             std::span<double> wynik) {
    wykres3d::RozwiazUklad(wiersze, b, m, wynik);
}
