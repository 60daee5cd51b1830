// Cost of a change of language from the Language menu: the archive loaded,
// the whole window translated and the language application run, per language.
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TModulJezyka.h"
#include "TSterownik.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_ZmianaJezyka(benchmark::State& state) {
    OknoBenchmarku okno;
    TFrmGui& f = *okno.F;
    const int docelowy = static_cast<int>(state.range(0));
    QAction* tam = nullptr;
    QAction* angielski = nullptr;
    for (QAction* a : f.Komponenty().menuJezyk->actions()) {
        if (a->property("numerJezyka").toInt() == docelowy) tam = a;
        if (a->property("numerJezyka").toInt() == 2) angielski = a;
    }
    if (!tam || !angielski) {
        state.SkipWithError("language not carried");
        return;
    }
    for (auto _ : state) {
        tam->trigger();
        state.PauseTiming();
        angielski->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZmianaJezyka)->Arg(2)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
