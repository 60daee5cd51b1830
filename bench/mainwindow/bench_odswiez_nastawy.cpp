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
    okno->Strony.Nastaw->OdswiezNastawy(false);
    // The refresh alone: the window does not take the controller's change event here.
    okno->Sterownik->WyczyscObsluge();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        okno->Sterownik->UstawWartoscNastawy(36, 40 + (n++ & 15));
        state.ResumeTiming();
        okno->Strony.Nastaw->OdswiezNastawy(false);
    }
    state.counters["kontrolki"] = static_cast<double>(okno->KontrolkiNastaw.size());
}
BENCHMARK(BM_OdswiezNastawy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "offscreen");
    QApplication aplikacja(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
