// Cost of the main window's reactions that run on every live frame or every
// message: the live-data event with every live value and injection time, and
// a message added to a long history.
#include "BudowaRamki.h"
#include "OknoBenchmarku.h"
#include "TFrmGui.h"
#include "TKontrolkaPB.h"
#include "TSterownik.h"
#include "TStronaParametrow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Okno = OknoBenchmarku;

// An eight-cylinder reply with every value moving from one frame to the next.
testy::Bajty Ramka(int n) {
    testy::RamkaTestowa r;
    r.Sesja = 0;
    r.Status2 = 0;
    r.Kod = n % 2 ? 1 : 0;
    r.Argument = 0x01;
    r.ObrotySurowe = 80 + n % 7;
    for (std::size_t i = 0; i < 16; ++i)
        r.Parametr16(1 + 2 * i, 100 + static_cast<int>(i) + n % 5);
    r.Wtryski.assign(32, 0);
    for (int i = 0; i < 16; ++i)
        r.Wtrysk(i, 700 + i + n % 3);
    return r.Zbuduj();
}

// Argument 1: the map page is shown, so the map chart takes every frame too.
void BM_ZdarzenieDaneBiezace(benchmark::State& state) {
    Okno o;
    if (state.range(0) == 1) o.F->PokazStrone(2);
    TSterownik& s = *o.F->Sterownik();
    const testy::Bajty ramki[] = {Ramka(0), Ramka(1)};
    std::size_t kontrolki =
        o.F->Strony().Parametrow->KontrolkiPB().size() + 2 * o.F->Strony().Parametrow->KontrolkiCW().size();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const testy::Bajty& r = ramki[n++ % 2];
        s.WstawRamkeOdbiorcza(r);
        s.ObsluzTransmisjeBiezaca();
        state.ResumeTiming();
        o.F->ObsluzZdarzenieSterownika(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(r));
    }
    state.counters["kontrolki"] = static_cast<double>(kontrolki);
}
BENCHMARK(BM_ZdarzenieDaneBiezace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DodajKomunikatDoDlugiejHistorii(benchmark::State& state) {
    Okno o;
    for (int i = 0; i < 100000; ++i)
        o.F->DodajKomunikat(QStringLiteral("Waiting for reducer temperature %1").arg(i));
    const QString teksty[] = {QStringLiteral("Waiting for reducer temperature"),
                              QStringLiteral("Waiting for gas pressure")};
    int n = 0;
    for (auto _ : state)
        o.F->DodajKomunikat(teksty[n++ % 2]);
    state.counters["historia"] = static_cast<double>(o.F->HistoriaKomunikatow().size());
}
BENCHMARK(BM_DodajKomunikatDoDlugiejHistorii)->Unit(benchmark::kMicrosecond);

} // namespace
