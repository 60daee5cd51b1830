// Cost of one line added to the administration window's log once it holds its
// full 20 000 lines: the oldest goes, the newest comes in its colour.
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TSterownik.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_LiniaLoguPelnegoLogu(benchmark::State& state) {
    OknoBenchmarku okno;
    TFrmGui& f = *okno.F;
    f.menuAdministracjaClick();
    QApplication::processEvents();
    const QString linia =
        QStringLiteral("TX: 5A 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 A5");
    for (int i = 0; i < TFrmAdministracja::LimitLinii; ++i)
        f.DodajLinieLogu(linia, 0x0000FF);
    unsigned n = 0;
    for (auto _ : state)
        f.DodajLinieLogu(linia, ++n % 2 ? 0x0000FF : 0x008000);
}
BENCHMARK(BM_LiniaLoguPelnegoLogu)->Unit(benchmark::kMicrosecond);

} // namespace
