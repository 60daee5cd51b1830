// Saving and reading a full recording archive (.dScope, 10 MiB recording).
#include "TSterownik.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Rozmiar = TSterownik::RozmiarBuforaScope;

// Recorded frames compress about as well as noisy samples do: half of each
// word random, half a slow ramp.
std::vector<std::uint8_t> Nagranie() {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(Rozmiar));
    QRandomGenerator g(5);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = i % 2 ? static_cast<std::uint8_t>(g.generate() & 0xFF) : static_cast<std::uint8_t>(i / 4096);
    return b;
}

void ZapisOscyloskopu(benchmark::State& state) {
    QTemporaryDir katalog;
    const std::vector<std::uint8_t> dane = Nagranie();
    TSterownik s;
    // The save takes a copy into the object's buffer, as the dialog path does.
    s.UstawNagranie(dane);
    const QString plik = katalog.filePath("b.dScope");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.ZapiszPlikUstawien(1, plik));
    state.SetBytesProcessed(state.iterations() * Rozmiar);
}

void OdczytOscyloskopu(benchmark::State& state) {
    QTemporaryDir katalog;
    const std::vector<std::uint8_t> dane = Nagranie();
    TSterownik s;
    s.UstawNagranie(dane);
    const QString plik = katalog.filePath("b.dScope");
    if (!s.ZapiszPlikUstawien(1, plik)) state.SkipWithError("save failed");
    TSterownik t;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.OdczytajPlikUstawien(1, plik, false));
    if (t.PobierzDlugoscWczytanegoOscyloskopu() != Rozmiar) state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() * Rozmiar);
}

BENCHMARK(ZapisOscyloskopu)->Unit(benchmark::kMillisecond);
BENCHMARK(OdczytOscyloskopu)->Unit(benchmark::kMillisecond);

} // namespace
