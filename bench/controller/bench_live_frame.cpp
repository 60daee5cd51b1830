// Cost of decoding one live-data reply: the controller polls these
// continuously, and each one is decoded on the user-interface thread.
#include "BudowaRamki.h"
#include "TSterownik.h"
#include "TransmisjaBiezaca.h"

#include <benchmark/benchmark.h>

namespace {

// An eight-cylinder reply with every block: parameters, injection times, an
// OBD block with a map row and five PIDs, a petrol map row and the trailing block.
testy::Bajty PelnaRamka() {
    testy::RamkaTestowa r;
    r.Status2 = 0x03;
    r.Kod = 10;
    r.Argument = 0x01;
    r.ObrotySurowe = 85;
    for (std::size_t i = 0; i < 16; ++i)
        r.Parametr16(1 + 2 * i, 100 + static_cast<int>(i));
    r.Parametr8(10, 0x07);
    r.Wtryski.assign(32, 0);
    for (int i = 0; i < 16; ++i)
        r.Wtrysk(i, 700 + i);
    r.Obd = {0,  0,    0,    0,    0,    13,   1,    3,    1,    2,    3,    4,    5,    6,    7,    8,   9,
             10, 0x0C, 0x1A, 0xF8, 0x05, 0x5A, 0x14, 0xC8, 0x80, 0x24, 0xFF, 0xFF, 0x80, 0x00, 0x0B, 0x40};
    r.WierszMapy = {2, 7};
    for (int i = 0; i < 16; ++i)
        r.WierszMapy.push_back(static_cast<std::uint8_t>(i));
    r.Koncowy = testy::BlokKoncowy(0, 0xF0, {100, 50, 128, 64, 200});
    return r.Zbuduj();
}

void BM_ObsluzTransmisjeBiezaca(benchmark::State& state) {
    TSterownik s;
    testy::Bajty id(512, 0);
    id[3] = 3;
    id[82] = 4;
    id[83] = 100;
    s.WczytajObraz(TSterownik::TObraz::Identyfikacja, id);
    s.UstawSkaleCzasowWtrysku();
    s.UstawObslugeZdarzen([](TZdarzenie, const TDaneZdarzenia&) {});
    s.WstawRamkeOdbiorcza(PelnaRamka());
    for (auto _ : state) {
        s.ObsluzTransmisjeBiezaca();
        benchmark::DoNotOptimize(s.PobierzTransmisjeBiezaca().TrybPracy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObsluzTransmisjeBiezaca);

} // namespace
