// Refreshing every setting control after one setting changed: each step of a
// held arrow key runs it (goal: under 1 ms for the 75 controls).
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TSterownik.h"
#include "TStronaNastaw.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_OdswiezNastawy(benchmark::State& state) {
    OknoBenchmarku o;
    TFrmGui* okno = o.F.get();
    okno->PokazStrone(0);
    QApplication::processEvents();
    okno->Strony().Nastaw->OdswiezNastawy(false);
    // The refresh alone: the window does not take the controller's change event here.
    okno->Sterownik()->WyczyscObsluge();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        okno->Sterownik()->UstawWartoscNastawy(36, 40 + (n++ & 15));
        state.ResumeTiming();
        okno->Strony().Nastaw->OdswiezNastawy(false);
    }
    state.counters["kontrolki"] = static_cast<double>(okno->Strony().Nastaw->KontrolkiNastaw().size());
}
BENCHMARK(BM_OdswiezNastawy)->Unit(benchmark::kMicrosecond);

// One step of a held arrow key as the window pays it: the setting changes, every
// control is refreshed and the window repaints what that changed.
void BM_KrokNastawyZOdmalowaniem(benchmark::State& state) {
    OknoBenchmarku o;
    TFrmGui* okno = o.F.get();
    okno->resize(1920, 1080);
    okno->PokazStrone(0);
    QApplication::processEvents();
    okno->Strony().Nastaw->OdswiezNastawy(false);
    QApplication::processEvents();
    okno->Sterownik()->WyczyscObsluge();
    int n = 0;
    for (auto _ : state) {
        okno->Sterownik()->UstawWartoscNastawy(36, 40 + (n++ & 15));
        okno->Strony().Nastaw->OdswiezNastawy(false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KrokNastawyZOdmalowaniem)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
