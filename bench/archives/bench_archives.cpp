// Saving and reading a full recording archive (.dScope, 10 MiB recording), on
// two kinds of bytes: half-random words (the worst case of the compressor) and
// a recording as the oscilloscope makes one, live frames of the simulated
// engine one after another (8 cylinders, frame layout 12).
#include "RamkaSterownika.h"
#include "Symulator.h"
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

// Live frames of the simulator polled as the program polls them, until the
// buffer is full.
std::vector<std::uint8_t> NagranieSymulatora() {
    symulator::KonfiguracjaSymulatora k;
    k.Cylindry = 8;
    k.UkladRamki = 12;
    symulator::Symulator sym(k);
    const std::vector<std::uint8_t> zapytanie = symulator::ZbudujRamke(0x06, 0x00, {}, 0x9C);
    symulator::OdbiornikRamek odbiornik;
    std::vector<std::uint8_t> b;
    b.reserve(static_cast<std::size_t>(Rozmiar));
    while (b.size() < static_cast<std::size_t>(Rozmiar)) {
        const auto wyjscia = sym.Obsluz(zapytanie);
        if (wyjscia.empty()) break;
        for (const auto& w : wyjscia)
            for (const auto& r : odbiornik.Dodaj(w.Bajty))
                b.insert(b.end(), r.Dane.begin(), r.Dane.end());
    }
    b.resize(static_cast<std::size_t>(Rozmiar));
    return b;
}

std::vector<std::uint8_t> Dane(const benchmark::State& state) {
    return state.range(0) == 0 ? Nagranie() : NagranieSymulatora();
}

void ZapisOscyloskopu(benchmark::State& state) {
    QTemporaryDir katalog;
    const std::vector<std::uint8_t> dane = Dane(state);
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
    const std::vector<std::uint8_t> dane = Dane(state);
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

// Argument 0: half-random bytes; 1: the simulator's live frames.
BENCHMARK(ZapisOscyloskopu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OdczytOscyloskopu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
