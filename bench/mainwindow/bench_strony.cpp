// Cost of the information and calibration pages' work: the firmware list built
// from the built-in archive and a folder of 100 images, and the calibration
// page's share of one live frame (bars, stage name, slider, a repeated question).
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Okno = OknoBenchmarku;

void BM_PokazListeFirmware(benchmark::State& state) {
    Okno o;
    QDir(o.Katalog.path()).mkpath(QStringLiteral("fw"));
    const QString folder = o.Katalog.filePath(QStringLiteral("fw"));
    // 100 images that fit a controller never identified (identity 0, 0, 8, 3).
    for (int i = 0; i < 100; ++i) {
        QByteArray b(32 + 0xE000, '\0');
        b[19] = 8;
        b[20] = 3;
        b[21] = static_cast<char>(i);
        b[22] = static_cast<char>(10 + i % 15);
        b[23] = static_cast<char>(1 + i % 12);
        b[24] = static_cast<char>(1 + i % 28);
        QFile f(QDir(folder).filePath(QStringLiteral("image%1.bin").arg(i)));
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the images");
        f.write(b);
    }
    o.F->Sterownik()->UstawZrodlaFirmware(QStringLiteral(":/firmware/firmware.zip"), folder);
    TStronaInformacji& strona = *o.F->Strony().Informacji;
    for (auto _ : state)
        strona.PokazListeFirmware();
    state.counters["wiersze"] = strona.Stan().WierszeFirmware;
}
BENCHMARK(BM_PokazListeFirmware)->Unit(benchmark::kMillisecond);

void BM_KalibracjaJednaRamka(benchmark::State& state) {
    Okno o;
    o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsKalibracja));
    TTransmisjaBiezaca t = o.F->Sterownik()->PobierzTransmisjeBiezaca();
    t.TransmisjaAktywna = true;
    t.FazaKalibracji = 3;
    t.KrokKalibracji = 9;
    t.PostepOgolny = 90;
    t.PostepMaksimum = 320;
    t.PostepKalibracji = 40;
    t.LiczbaPodetapow = 10;
    t.PodetapKalibracji = 2;
    t.KalibracjaFlagaA = true;
    t.KalibracjaFlagaB = true;
    t.PowodOczekiwania = 0;
    o.F->Sterownik()->UstawTransmisjeBiezaca(t);
    o.F->ObsluzZdarzenieSterownika(TZdarzenie::PostepKalibracji, {});
    o.F->ObsluzZdarzenieSterownika(TZdarzenie::PytanieKalibracji, {});
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        // The bars move every frame; the stage, the slider and the question stay.
        t.PostepKalibracji = 40 + n++ % 100;
        o.F->Sterownik()->UstawTransmisjeBiezaca(t);
        o.F->ObsluzZdarzenieSterownika(TZdarzenie::PostepKalibracji, {});
        o.F->ObsluzZdarzenieSterownika(TZdarzenie::PytanieKalibracji, {});
    }
    state.counters["okno"] = o.F->Strony().Kalibracji->Stan().OknoKomunikatu ? 1 : 0;
}
BENCHMARK(BM_KalibracjaJednaRamka)->Unit(benchmark::kMicrosecond);

} // namespace
