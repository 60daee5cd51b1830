// What the running window pays for one live frame on each page: the window at
// 1920 x 1080 with both oscilloscopes recording an eight-cylinder controller
// (frame layout 12), one simulated reply taken by the controller object, the
// window's live-data event and the repaint it causes. The time is the process
// CPU time per frame (goal: under 1 ms on every page).
#include "NagraniaSymulatora.h"
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaOscyloskopu.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const testy::Ramki& Ramki() {
    static const testy::Ramki r = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 600, true);
    return r;
}

QWidget* Strona(TFrmGui& f, int i) {
    QWidget* const strony[] = {
        f.Czesci().tbsOscyloskop, f.Czesci().tbsKalibracja,       f.Czesci().tbsMapa,
        f.Czesci().tbsBledy,      f.Czesci().tbsTrybZaawansowany, f.Czesci().atbsSterownikInformacje};
    return strony[i];
}

// range(0): 0 oscilloscope, 1 calibration, 2 map, 3 errors, 4 settings,
// 5 controller information (the page shown after connecting).
void BM_KlatkaNaZywoNaStronie(benchmark::State& state) {
    OknoBenchmarku o;
    TFrmGui& f = *o.F;
    f.resize(1920, 1080);
    TSterownik& s = *f.Sterownik();
    TInformacjeSterownik info = s.PobierzInformacjeSterownik();
    info.UkladRamki = 12;
    info.RozmiarRamki = 128;
    info.OkresProbkowania = 100;
    s.UstawInformacjeSterownika(info);
    f.Strony().Oscyloskopu->UstawKanalyOscyloskopu(0, false);
    f.Strony().Oscyloskopu->UstawKanalyOscyloskopuKalibracji();
    f.UstawStrone(f.IndeksStrony(Strona(f, static_cast<int>(state.range(0)))));
    QApplication::processEvents();
    const testy::Ramki& ramki = Ramki();
    std::size_t n = 0;
    const auto klatka = [&] {
        const auto& r = ramki[n++ % ramki.size()];
        s.WstawRamkeOdbiorcza(r);
        s.ObsluzTransmisjeBiezaca();
        f.ObsluzZdarzenieSterownika(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(r));
        QApplication::processEvents();
    };
    // The oscilloscopes' pictures as they stand after the first minutes of a drive.
    const int rozgrzewka = state.range(0) <= 1 ? 1600 : 50;
    for (int i = 0; i < rozgrzewka; ++i)
        klatka();
    for (auto _ : state)
        klatka();
    state.counters["rysunki"] = f.Strony().Oscyloskopu->ScopeMain->LiczbaRenderowan() +
                                f.Strony().Oscyloskopu->ScopeKalibracja->LiczbaRenderowan();
}
BENCHMARK(BM_KlatkaNaZywoNaStronie)
    ->ArgName("strona")
    ->DenseRange(0, 5)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
