// The map chart's data work on the user-interface thread: the map filter runs on
// every third slow tick and at every refresh; the live-frame take runs for every
// live reply while the map or calibration page is shown.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <benchmark/benchmark.h>

namespace {

// Both maps collected in every cell of the 20 x 25 shape, with the spread a car gives.
void PelneMapy(testy::TObrazyTestowe& t) {
    for (int c = 0; c < wykres3d::KolumnyMap; ++c)
        for (int r = 0; r < wykres3d::WierszeMap; ++r) {
            const int benzyna = 20 + 6 * r + c + (c * 7 + r * 3) % 11;
            t.Komorka(t.MapaBenzyny, c, r) = static_cast<std::uint8_t>(benzyna);
            t.Komorka(t.MapaGazu, c, r) = static_cast<std::uint8_t>(benzyna + (c * 5 + r) % 9 - 4);
        }
    t.Nastawy[63] = 1;
    t.Nastawy[95] = 110;
    t.Nastawy[56] = 128;
}

void BM_FiltrujMapy(benchmark::State& state) {
    testy::TObrazyTestowe t;
    PelneMapy(t);
    const auto benzyna = t.MapaBenzyny;
    const auto gaz = t.MapaGazu;
    wykres3d::TStanWykresu s;
    const TObrazyWykresu o = t.O();
    for (auto _ : state) {
        // The filter clears outliers in the maps themselves: each run starts from full maps.
        state.PauseTiming();
        t.MapaBenzyny = benzyna;
        t.MapaGazu = gaz;
        state.ResumeTiming();
        benchmark::DoNotOptimize(wykres3d::FiltrujMapy(s, o));
        benchmark::DoNotOptimize(s.KodUstawienia);
    }
}
BENCHMARK(BM_FiltrujMapy)->Unit(benchmark::kMicrosecond);

// A live reply as the controller sends it with the parameter block at payload 12:
// parameters, eight injectors, an OBD table row, a map row and the trailing block.
std::vector<std::uint8_t> RamkaBiezaca() {
    std::vector<std::uint8_t> r(18, 0);
    r[0] = 0x55;
    r[4] = 0x26;
    r[7] = 10;
    r[8] = 0x03;
    const auto blok = [&r](std::size_t dlugosc, std::uint8_t wartosc) {
        r.push_back(static_cast<std::uint8_t>(dlugosc));
        for (std::size_t i = 0; i < dlugosc; ++i)
            r.push_back(static_cast<std::uint8_t>(wartosc + i));
    };
    blok(32, 40);
    blok(32, 100);
    r.push_back(27);
    r.push_back(0x11);
    r.push_back(7);
    for (int i = 0; i < 25; ++i)
        r.push_back(static_cast<std::uint8_t>(90 + i));
    blok(27, 50);
    blok(10, 0);
    return r;
}

void BM_NoweDaneBiezace(benchmark::State& state) {
    testy::TObrazyTestowe t;
    wykres3d::TStanWykresu s;
    const TObrazyWykresu o = t.O();
    const std::vector<std::uint8_t> ramka = RamkaBiezaca();
    for (auto _ : state)
        benchmark::DoNotOptimize(wykres3d::NoweDaneBiezace(s, o, ramka, true));
}
BENCHMARK(BM_NoweDaneBiezace)->Unit(benchmark::kNanosecond);

} // namespace
