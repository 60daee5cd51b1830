// Frame codec and one whole receive-dispatch cycle of the link.
#include "PtyKontroler.h"
#include "Ramka.h"
#include "TSterownik.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Each pass builds a frame in place: marker byte, a random byte from a running counter, a length
// byte, then the payload encrypted with that random byte; the next benchmark checks this layout.
void BM_BudowaISzyfrowanieRamki(benchmark::State& state) {
    const int dlugosc = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> ramka(6 + static_cast<std::size_t>(dlugosc), 0x5A);
    int losowa = 0;
    for (auto _ : state) {
        ramka[0] = 0x55;
        ramka[1] = Ramka::BajtLosowy(losowa++, dlugosc);
        // The checksum byte is zeroed before summing because the buffer is reused, so the previous
        // pass's checksum would otherwise count in the new sum.
        ramka[2] = 0;
        ramka[3] = static_cast<std::uint8_t>(dlugosc);
        Ramka::Szyfruj(ramka.data() + 6, dlugosc, ramka[1]);
        // Set to the negated sum, so the whole frame then sums to zero, the test the next
        // benchmark applies.
        ramka[2] = static_cast<std::uint8_t>(-Ramka::Suma(ramka.data(), 6 + dlugosc));
        benchmark::DoNotOptimize(ramka.data());
    }
    state.SetBytesProcessed(state.iterations() * (6 + dlugosc));
}
BENCHMARK(BM_BudowaISzyfrowanieRamki)->Arg(5)->Arg(260)->Arg(511);

void BM_SprawdzenieIDeszyfrowanieOdpowiedzi(benchmark::State& state) {
    const int dlugosc = static_cast<int>(state.range(0));
    const auto wzor =
        PtyKontroler::Zbuduj(0x22, 0x80, std::vector<std::uint8_t>(static_cast<std::size_t>(dlugosc), 7));
    std::vector<std::uint8_t> ramka;
    for (auto _ : state) {
        // Decryption works in place, so each pass starts from a fresh copy of the template rather
        // than decrypting bytes that are already decrypted.
        ramka = wzor;
        const bool dobra = Ramka::Suma(ramka.data(), static_cast<int>(ramka.size())) == 0;
        Ramka::Deszyfruj(ramka.data(), Ramka::DlugoscZNaglowka(ramka.data()));
        benchmark::DoNotOptimize(dobra);
        benchmark::DoNotOptimize(ramka.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(wzor.size()));
}
BENCHMARK(BM_SprawdzenieIDeszyfrowanieOdpowiedzi)->Arg(256)->Arg(1023);

void BM_LiniaLogu(benchmark::State& state) {
    const auto ramka = PtyKontroler::Zbuduj(0x26, 0, std::vector<std::uint8_t>(128, 3));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ramka::LiniaLogu("    RX:", ramka.data(), static_cast<int>(ramka.size())));
}
BENCHMARK(BM_LiniaLogu);

// One idle poll out and its 128-byte live reply in, decoded and dispatched,
// through a real pseudo-terminal and the engine's ticks.
void BM_CyklOdbioruIObslugi(benchmark::State& state) {
    int argc = 0;
    // An application object is created only when none exists; app stays null otherwise, so the
    // delete at the end removes only the one made here.
    QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, nullptr);
    PtyKontroler sterownik(7);
    TSterownik s;
    s.UstawFunkcjeCzekania([](int) {}, [] {});
    int odpowiedzi = 0;
    s.UstawObslugeZdarzen(
        [&](TZdarzenie kod, const TDaneZdarzenia&) { odpowiedzi += kod == TZdarzenie::DaneBiezace; });
    s.Polacz(TParametryPolaczenia{7, false, QString(), false});
    s.KasujFlagi();
    std::vector<std::uint8_t> dane(128, 0);
    for (auto _ : state) {
        const int przed = odpowiedzi;
        // Tick until the poll goes out.
        std::vector<PtyKontroler::RamkaTestowa> wyslane;
        // The engine sends its poll only on some ticks, so ticks repeat until the fake controller
        // has received a frame.
        while (wyslane.empty()) {
            s.TimerKomunikacji();
            wyslane = sterownik.Odbierz();
        }
        // The reply's first payload byte carries the current session number.
        dane[0] = static_cast<std::uint8_t>(s.NumerSesji());
        sterownik.Odpowiedz(0x26, wyslane.front().podkomenda, dane);
        // Ticks continue until the event handler counts one more live-data event, so each pass
        // times exactly one complete poll, reply and dispatch.
        while (odpowiedzi == przed)
            s.TimerKomunikacji();
    }
    s.Rozlacz();
    delete app;
}
BENCHMARK(BM_CyklOdbioruIObslugi)->Unit(benchmark::kMicrosecond);

} // namespace
