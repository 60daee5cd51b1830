// The options file at start: every option read (absent ones written with their
// defaults) and the file closed, as a start and an end of the program do it; and
// the burst of 46 oscilloscope options the first connection reads with defaults.
// Files: none yet (a first start), 200,000 names of other tools, 8 MB of values.
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

enum TPlik { Nowy = 0, Smieci = 1, Duzy = 2 };

QByteArray Zawartosc(int rodzaj) {
    QByteArray t = "[General]\n";
    if (rodzaj == Smieci)
        for (int i = 0; i < 200000; ++i)
            t += "junk" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
    if (rodzaj == Duzy)
        for (int i = 0; i < 2000; ++i)
            t += "big" + QByteArray::number(i) + "=" + QByteArray(4096, char('a' + i % 26)) + "\n";
    return t;
}

void Przygotuj(const QString& folder, const QByteArray& zawartosc) {
    const QString plik = folder + QStringLiteral("/Dornalt/Dornalt System.ini");
    QDir().mkpath(folder + QStringLiteral("/Dornalt"));
    QFile::remove(plik);
    if (zawartosc.size() <= 10) return;
    QFile f(plik);
    if (f.open(QIODevice::WriteOnly)) f.write(zawartosc);
}

void StartZOpcjami(benchmark::State& state) {
    QTemporaryDir katalog;
    const QByteArray zawartosc = Zawartosc(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Przygotuj(katalog.path(), zawartosc);
        state.ResumeTiming();
        TOpcjeProgramuRejestr r(katalog.path());
        r.OtworzKlucz(KluczOpcjiProgramu);
        benchmark::DoNotOptimize(WczytajOpcjeProgramu(r, QStringLiteral("/home/u/Documents")));
    }
}
BENCHMARK(StartZOpcjami)->ArgName("plik")->Arg(Nowy)->Arg(Smieci)->Arg(Duzy)->Unit(benchmark::kMillisecond);

void PierwszePolaczenie(benchmark::State& state) {
    QTemporaryDir katalog;
    {
        Przygotuj(katalog.path(), {});
        TOpcjeProgramuRejestr r(katalog.path());
        r.OtworzKlucz(KluczOpcjiProgramu);
        WczytajOpcjeProgramu(r, QStringLiteral("/home/u/Documents"));
    }
    const QString plik = katalog.path() + QStringLiteral("/Dornalt/Dornalt System.ini");
    QByteArray poStarcie;
    if (QFile f(plik); f.open(QIODevice::ReadOnly)) poStarcie = f.readAll();
    for (auto _ : state) {
        state.PauseTiming();
        Przygotuj(katalog.path(), poStarcie);
        state.ResumeTiming();
        TOpcjeProgramuRejestr r(katalog.path());
        r.OtworzKlucz(KluczOpcjiProgramu);
        for (int kanal = 1; kanal <= 46; ++kanal)
            benchmark::DoNotOptimize(r.CzytajInt(QStringLiteral("SC_%1").arg(kanal), kanal));
    }
}
BENCHMARK(PierwszePolaczenie)->Unit(benchmark::kMillisecond);

} // namespace
