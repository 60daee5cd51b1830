// The oscilloscope's hot paths: one live frame appended and every channel
// decoded; a full ring (81,920 frames of 128 bytes) redrawn at 1920x1080 at
// every zoom; one live frame drawn and repainted on a shown control; the CSV
// export of a full ring.
#include "EksportCsvOscyloskopu.h"
#include "KanalyTestowe.h"
#include "NagraniaSymulatora.h"
#include "TScope.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Rozmiar = 128;
constexpr int PelnyPierscien = TNagranieOscyloskopu::RozmiarBufora / Rozmiar;

// A full ring of an eight-cylinder controller (frame layout 12): a few
// thousand simulated frames, repeated.
const std::vector<std::uint8_t>& PelneNagranie() {
    static const std::vector<std::uint8_t> b = [] {
        const testy::Ramki ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 4096);
        std::vector<std::uint8_t> w(static_cast<std::size_t>(PelnyPierscien) * Rozmiar, 0);
        for (int i = 0; i < PelnyPierscien; ++i) {
            const auto& r = ramki[static_cast<std::size_t>(i) % ramki.size()];
            std::copy_n(r.begin(), std::min<std::size_t>(Rozmiar, r.size()), w.begin() + i * Rozmiar);
        }
        return w;
    }();
    return b;
}

void DodanieRamkiIDekodowanie(benchmark::State& state) {
    TScope s;
    s.resize(1920, 1080);
    testy::DodajKanalyGlowne(s);
    s.StartRejestracji(100, Rozmiar);
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 64);
    const int kanaly = static_cast<int>(s.Wykresy().size());
    std::size_t i = 0;
    double suma = 0;
    for (auto _ : state) {
        s.DodajRamke(ramki[i++ % ramki.size()], false);
        const int najnowsza = s.LiczbaRamek() - 1;
        for (int k = 0; k < kanaly; ++k)
            suma += s.WartoscProbki(k, najnowsza, 0);
    }
    benchmark::DoNotOptimize(suma);
}

// range(0): samples per pixel; range(1): 1 = every channel visible, not only
// those the default styles show.
void PelnyPierscienPrzerysowany(benchmark::State& state) {
    TScope s;
    s.resize(1920, 1080);
    testy::DodajKanalyGlowne(s);
    if (state.range(1))
        for (wykres& w : s.Wykresy())
            w.Widoczny = true;
    s.RozmiarRamki = Rozmiar;
    s.OkresProbki = 100;
    if (!s.WczytajDane(PelneNagranie())) state.SkipWithError("load refused");
    while (s.ProbekNaPiksel() < state.range(0))
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    // Look at the newest frames, as a paused recording first shows them.
    for (int i = 0; i < 100000 && s.Przesuniecie() > 0; ++i)
        s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    for (auto _ : state)
        s.Rysuj();
    state.counters["frames_drawn"] =
        std::min<double>(PelnyPierscien, static_cast<double>(s.SzerokoscPrzebiegu()) * s.ProbekNaPiksel());
}

// One live frame as the shown control pays it at 1920 x 1080: appended, the
// picture brought up to date and repainted. range(0): samples per pixel.
void KlatkaNaZywoZOdmalowaniem(benchmark::State& state) {
    TScope s;
    s.resize(1920, 1080);
    testy::DodajKanalyGlowne(s);
    s.show();
    s.StartRejestracji(100, Rozmiar);
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 600, true);
    while (s.ProbekNaPiksel() < state.range(0))
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    std::size_t i = 0;
    // A picture full of traces first.
    for (int k = 0; k < 1900 * state.range(0); ++k)
        s.DodajRamke(ramki[i++ % ramki.size()], k % 64 == 0);
    QApplication::processEvents();
    for (auto _ : state) {
        s.DodajRamke(ramki[i++ % ramki.size()], true);
        QApplication::processEvents();
    }
    state.counters["renderings"] = s.LiczbaRenderowan();
    state.counters["incremental"] = s.LiczbaPrzyrostow();
}

void EksportCsvPelnegoPierscienia(benchmark::State& state) {
    TScope s;
    s.RozmiarRamki = Rozmiar;
    s.OkresProbki = 100;
    if (!s.WczytajDane(PelneNagranie())) state.SkipWithError("load refused");
    QTemporaryDir katalog;
    EksportCsvOscyloskopu::TUstawienia u;
    u.Naglowek << "Working mode";
    for (int id : EksportCsvOscyloskopu::IdKolumn)
        u.Naglowek << QString("Parameter %1").arg(id);
    u.SkalaBenzyny = 0.004;
    u.SkalaGazu = 0.004;
    for (auto _ : state) {
        // The export works on a copy taken when it starts.
        const std::vector<std::uint8_t> kopia = s.KopiaNagrania();
        const auto r = EksportCsvOscyloskopu::Zapisz(katalog.filePath("a.csv"), kopia, Rozmiar, u);
        if (r.Wynik != EksportCsvOscyloskopu::TWynik::Zapisano) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * PelnyPierscien);
}

BENCHMARK(DodanieRamkiIDekodowanie)->Unit(benchmark::kMicrosecond);
BENCHMARK(PelnyPierscienPrzerysowany)
    ->ArgNames({"zoom", "all"})
    ->ArgsProduct({{1, 2, 5, 10, 20, 50, 100, 200}, {0}})
    ->Args({1, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(KlatkaNaZywoZOdmalowaniem)
    ->ArgName("zoom")
    ->Arg(1)
    ->Arg(5)
    ->Arg(50)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EksportCsvPelnegoPierscienia)->Unit(benchmark::kMillisecond);

} // namespace
