// The oscilloscope's per-column decimation: status and event-marker columns at
// every zoom level, and the sample under a screen x.
#include "KolumnyOscyloskopu.h"
#include "NagranieOscyloskopu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using KanalyOscyloskopu::KolorBezZnacznika;
using KanalyOscyloskopu::KolorZnacznika;
using KolumnyOscyloskopu::BrakKoloru;

constexpr int Rozmiar = 64;
constexpr int Ramki = 5000;

// Frames with the status byte 8 = 0; event markers (bit 5) in the given frames.
void Wczytaj(TNagranieOscyloskopu& n, const std::vector<int>& znaczniki) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(Ramki) * Rozmiar, 0);
    for (int f : znaczniki)
        b[static_cast<std::size_t>(f) * Rozmiar + 8] = 0x20;
    ASSERT_TRUE(n.Wczytaj(b, Rozmiar));
}

struct Przypadek {
    int ProbekNaPiksel;
};
void PrintTo(const Przypadek& p, std::ostream* os) {
    *os << "samples a pixel: " << p.ProbekNaPiksel;
}

class KolumnyZnacznikow : public ::testing::TestWithParam<Przypadek> {};

// A column shows the event marker when any of its frames carries one, its
// first, middle or newest frame alike; the other columns show none.
TEST_P(KolumnyZnacznikow, KazdaRamkaKolumnyLiczySie) {
    const int P = GetParam().ProbekNaPiksel;
    const std::vector<int> znaczniki = {0, 1234, 2 * 1000 + P / 2, 4999};
    TNagranieOscyloskopu n;
    Wczytaj(n, znaczniki);
    const int szerokosc = Ramki / P + 1;
    const std::vector<TKanalKolumn> kanaly = {TKanalKolumn(-2, 8, -2, 0.0)};
    std::vector<TKolumnyKanalu> wynik;
    const TZakresKolumn zakres = KolumnyOscyloskopu::Oblicz(n, 0, P, szerokosc, kanaly, wynik);
    ASSERT_EQ(wynik.size(), 1u);
    const std::vector<unsigned>& kolory = wynik[0].Kolory;
    ASSERT_EQ(static_cast<int>(kolory.size()), szerokosc);
    EXPECT_EQ(zakres.Od, 0);
    EXPECT_EQ(zakres.Do, (Ramki + P - 1) / P);
    std::vector<unsigned> oczekiwane(static_cast<std::size_t>(szerokosc), BrakKoloru);
    for (int c = 0; c < zakres.Do; ++c)
        oczekiwane[static_cast<std::size_t>(c)] = KolorBezZnacznika;
    for (int f : znaczniki)
        oczekiwane[static_cast<std::size_t>(f / P)] = KolorZnacznika;
    EXPECT_EQ(kolory, oczekiwane);
}

INSTANTIATE_TEST_SUITE_P(Powiekszenia, KolumnyZnacznikow,
                         ::testing::Values(Przypadek{1}, Przypadek{2}, Przypadek{5}, Przypadek{10},
                                           Przypadek{20}, Przypadek{50}, Przypadek{100}, Przypadek{200}),
                         [](const auto& i) {
                             // Appended, not "P" + std::string: that draws a false
                             // -Wrestrict from GCC 12's optimised string insert.
                             std::string nazwa = "P";
                             nazwa += std::to_string(i.param.ProbekNaPiksel);
                             return nazwa;
                         });

// The status trace keeps the state of each column's newest frame.
TEST(KolumnyOscyloskopu, StanKolumnyZNajnowszejRamki) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(20) * Rozmiar, 0);
    b[static_cast<std::size_t>(9) * Rozmiar + 8] = 0x01;  // gas in the newest frame of column 0
    b[static_cast<std::size_t>(10) * Rozmiar + 8] = 0x01; // and in the oldest of column 1
    TNagranieOscyloskopu n;
    ASSERT_TRUE(n.Wczytaj(b, Rozmiar));
    const std::vector<TKanalKolumn> kanaly = {TKanalKolumn(-1, 8, -1, 0.0)};
    std::vector<TKolumnyKanalu> wynik;
    KolumnyOscyloskopu::Oblicz(n, 0, 10, 2, kanaly, wynik);
    EXPECT_EQ(wynik[0].Kolory[0], KanalyOscyloskopu::KolorStanu(0x01));
    EXPECT_EQ(wynik[0].Kolory[1], KanalyOscyloskopu::KolorStanu(0x00));
}

// The first sample of the column under x and the x of a sample undo each other
// at every zoom level; before the recording's start the sample is 0.
TEST(KolumnyOscyloskopu, ProbkaIXZnacznika) {
    for (int P : {1, 2, 5, 10, 20, 50, 100, 200}) {
        for (int pierwsza : {-300, 0, 17}) {
            SCOPED_TRACE(testing::Message() << P << " " << pierwsza);
            for (int x = 10; x < 700; x += 37) {
                const long long p = KolumnyOscyloskopu::ProbkaPodX(x, pierwsza, P);
                if (x - 10 + pierwsza < 0) {
                    EXPECT_EQ(p, 0);
                    continue;
                }
                EXPECT_EQ(p, static_cast<long long>(x - 10 + pierwsza) * P);
                EXPECT_EQ(KolumnyOscyloskopu::XProbki(p, pierwsza, P), x);
                EXPECT_EQ(KolumnyOscyloskopu::XProbki(p + P - 1, pierwsza, P), x);
            }
        }
    }
}

} // namespace
