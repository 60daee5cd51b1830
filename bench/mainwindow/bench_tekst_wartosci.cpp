// One value text, as every live frame makes one per shown value (goal: under 1 us).
#include "TekstWartosci.h"

#include <benchmark/benchmark.h>

namespace {

// Times one parameter text with a two-decimal format and a unit; the value rises by 0.01 each
// iteration, so consecutive calls never format the same number.
void TekstParametru(benchmark::State& state) {
    TParametrBiezacy p;
    p.Format = QStringLiteral("0.00");
    p.TekstJednostki = QStringLiteral("V");
    p.ZJednostka = 1;
    p.Wartosc = 13.84;
    for (auto _ : state) {
        p.Wartosc += 0.01;
        benchmark::DoNotOptimize(TekstWartosciParametru(p));
    }
}
BENCHMARK(TekstParametru);

// Same call with WyswietlanieAFR set to 1 and a fixed value, so every iteration formats identical
// input.
void TekstParametruAfr(benchmark::State& state) {
    TParametrBiezacy p;
    p.WyswietlanieAFR = 1;
    p.Wartosc = 0.45;
    for (auto _ : state)
        benchmark::DoNotOptimize(TekstWartosciParametru(p));
}
BENCHMARK(TekstParametruAfr);

void TekstNastawy(benchmark::State& state) {
    TNastawa n;
    n.Format = QStringLiteral("0.00");
    n.TekstJednostki = QStringLiteral("ms");
    n.Skala = 0.1;
    n.Wartosc = 36;
    for (auto _ : state)
        benchmark::DoNotOptimize(TekstWartosciNastawy(n));
}
BENCHMARK(TekstNastawy);

// A PID value of four data bytes whose value fills all 32 bits.
void TekstPidHex(benchmark::State& state) {
    TPidObd p;
    p.DlugoscDanych = 4;
    p.Wartosc = 0xBE1FA813u;
    for (auto _ : state)
        benchmark::DoNotOptimize(TekstWartosciPidObd(p));
}
BENCHMARK(TekstPidHex);

} // namespace
