// Loading a language: one archive from the program's resources, unpacked and parsed
// into the texts the windows read (goal: under 10 ms per archive).
#include "TModulJezyka.h"
#include "ZipArchive.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void WczytanieJezyka(benchmark::State& state) {
    const int numer = int(state.range(0));
    TModulJezyka jezyk;
    if (!jezyk.WczytajJezyk(numer)) {
        state.SkipWithError("language archive missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(jezyk.WczytajJezyk(numer));
}
BENCHMARK(WczytanieJezyka)->ArgName("jezyk")->Arg(2)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

// An archive whose language file comes after n entries that are not files: the time grows
// with n, not with n squared.
void ArchiwumZWielomaWpisami(benchmark::State& state) {
    const int wpisy = int(state.range(0));
    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath("j.zip");
    {
        auto zip = platform::ZipArchive::openFile(sciezka, platform::ZipArchive::Mode::Truncate);
        for (int i = 0; zip && i < wpisy; ++i)
            zip->write(QStringLiteral("folder%1/").arg(i), "x");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        if (!zip || !zip->write("English.lng", utf16.encode(QStringLiteral("[1]\n1 = Petrol"))) ||
            !zip->commit()) {
            state.SkipWithError("cannot build the archive");
            return;
        }
    }
    QFile plik(sciezka);
    plik.open(QIODevice::ReadOnly);
    const QByteArray archiwum = plik.readAll();
    TModulJezyka jezyk;
    for (auto _ : state)
        benchmark::DoNotOptimize(jezyk.WczytajArchiwum(2, archiwum));
    state.SetComplexityN(wpisy);
}
BENCHMARK(ArchiwumZWielomaWpisami)
    ->ArgName("wpisy")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
