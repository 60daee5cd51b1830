// The firmware upload's state machine alone, driven by a scripted controller that
// echoes pages (or fails to).
#include "WgrywanieFirmware.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = TWgrywanieFirmware::TPotwierdzenie;
constexpr int Strony = TWgrywanieFirmware::LiczbaStron;

std::vector<std::uint8_t> Obraz(std::size_t n) {
    std::vector<std::uint8_t> o(n);
    for (std::size_t i = 0; i < n; ++i)
        o[i] = static_cast<std::uint8_t>(i / 256 * 7 + i % 251);
    return o;
}

// The controller's echo of page `strona`.
std::vector<std::uint8_t> Echo(int strona) {
    return {static_cast<std::uint8_t>(strona)};
}

TEST(WgrywanieFirmware, EveryPageInTurnThenTheLastEndsIt) {
    TWgrywanieFirmware w;
    EXPECT_FALSE(w.Trwa());
    const auto obraz = Obraz(Strony * 256);
    w.Rozpocznij(obraz);
    ASSERT_TRUE(w.Trwa());
    for (int s = 0; s < Strony; ++s) {
        ASSERT_EQ(w.PrzygotujStrone(), s);
        EXPECT_TRUE(std::equal(w.BuforStrony().begin(), w.BuforStrony().end(), obraz.begin() + s * 256)) << s;
        const P p = w.Potwierdzenie(Echo(s));
        ASSERT_EQ(p, s == Strony - 1 ? P::Ostatnia : P::Nastepna) << s;
        if (p == P::Nastepna) w.NastepnaStrona();
    }
    w.Zakoncz();
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(w.Strona(), 0);
    // One more upload after the first: it starts from page 0 again.
    w.Rozpocznij(obraz);
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Potwierdzenie(Echo(0)), P::Nastepna);
}

struct Echa {
    const char* Nazwa;
    std::vector<std::uint8_t> Dane;
};
void PrintTo(const Echa& e, std::ostream* os) {
    *os << e.Nazwa;
}

class ObcePotwierdzenie : public ::testing::TestWithParam<Echa> {};

// Page 5 is being written: the echo of another page, or none, moves nothing.
TEST_P(ObcePotwierdzenie, MovesNothing) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(Strony * 256));
    for (int s = 0; s < 5; ++s)
        w.NastepnaStrona();
    EXPECT_EQ(w.Potwierdzenie(GetParam().Dane), P::Pominiete);
    EXPECT_EQ(w.Strona(), 5);
    EXPECT_EQ(w.PrzygotujStrone(), 5);
}

INSTANTIATE_TEST_SUITE_P(Echa, ObcePotwierdzenie,
                         ::testing::Values(Echa{"Late", Echo(4)}, Echa{"Early", Echo(6)}, Echa{"Empty", {}},
                                           Echa{"Zero", Echo(0)}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

TEST(WgrywanieFirmware, IdleIgnoresAcknowledgementsAndCutKeepsThePage) {
    TWgrywanieFirmware w;
    EXPECT_EQ(w.Potwierdzenie(Echo(0)), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    w.Rozpocznij(Obraz(Strony * 256));
    w.NastepnaStrona();
    w.NastepnaStrona();
    EXPECT_TRUE(w.Przerwij());
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(w.Strona(), 2);
    EXPECT_EQ(w.Potwierdzenie(Echo(2)), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
}

TEST(WgrywanieFirmware, ShortImageIsZeroFilledAndLongOneCut) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(300));
    w.NastepnaStrona();
    w.PrzygotujStrone();
    EXPECT_EQ(w.BuforStrony()[43], Obraz(300)[299]);
    EXPECT_EQ(w.BuforStrony()[44], 0);
    w.Rozpocznij(Obraz(Strony * 256 + 512));
    for (int s = 0; s < Strony - 1; ++s)
        w.NastepnaStrona();
    EXPECT_EQ(w.PrzygotujStrone(), Strony - 1);
    EXPECT_EQ(w.Potwierdzenie(Echo(Strony - 1)), P::Ostatnia);
}

} // namespace
