// The firmware upload's state machine alone: pages in turn, acknowledgements that
// carry nothing it reads, and the waits that keep a late or repeated one from
// taking the next page.
#include "WgrywanieFirmware.h"

#include <gtest/gtest.h>

#include <ostream>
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

// An upload at page `strona`, every page before it sent once and taken.
TWgrywanieFirmware NaStronie(int strona) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(Strony * 256));
    for (int s = 0; s < strona; ++s) {
        w.PrzygotujStrone();
        EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
        w.NastepnaStrona();
    }
    return w;
}

TEST(WgrywanieFirmware, EveryPageInTurnThenTheLastEndsIt) {
    TWgrywanieFirmware w;
    EXPECT_FALSE(w.Trwa());
    const auto obraz = Obraz(Strony * 256);
    w.Rozpocznij(obraz);
    ASSERT_TRUE(w.Trwa());
    for (int s = 0; s < Strony; ++s) {
        EXPECT_FALSE(w.CzyCzekac()) << s;
        ASSERT_EQ(w.PrzygotujStrone(), s);
        EXPECT_TRUE(std::equal(w.BuforStrony().begin(), w.BuforStrony().end(), obraz.begin() + s * 256)) << s;
        const P p = w.Potwierdzenie();
        ASSERT_EQ(p, s == Strony - 1 ? P::Ostatnia : P::Nastepna) << s;
        if (p == P::Nastepna) w.NastepnaStrona();
    }
    w.Zakoncz();
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(w.Strona(), 0);
    // One more upload after the first: it starts from page 0 again.
    w.Rozpocznij(obraz);
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
}

// An acknowledgement with no page sent (none yet, or one already taken once)
// moves nothing: the next page is not taken before it went out.
TEST(WgrywanieFirmware, AcknowledgementWithNoPageInFlightMovesNothing) {
    TWgrywanieFirmware w = NaStronie(5);
    EXPECT_EQ(w.Potwierdzenie(), P::Pominiete);
    EXPECT_EQ(w.Strona(), 5);
    EXPECT_FALSE(w.CzyCzekac());
    EXPECT_EQ(w.PrzygotujStrone(), 5);
    EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
    w.NastepnaStrona();
    EXPECT_EQ(w.Potwierdzenie(), P::Pominiete);
    EXPECT_EQ(w.Strona(), 6);
}

// A page sent and not answered: the upload waits before it goes again, and an
// acknowledgement in that wait takes it, with nothing left to wait for.
TEST(WgrywanieFirmware, LateAcknowledgementInTheWaitTakesThePage) {
    TWgrywanieFirmware w = NaStronie(7);
    w.PrzygotujStrone();
    ASSERT_TRUE(w.CzyCzekac()) << "a page that timed out went again at once";
    EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
    w.NastepnaStrona();
    EXPECT_FALSE(w.CzyCzekac());
    EXPECT_EQ(w.PrzygotujStrone(), 8);
    EXPECT_EQ(w.Wyslania(), 1);
}

// A page sent, not answered in the wait, sent again and taken: one answer more may
// still come for the first send. Until the line was quiet it is passed over, and
// the page after it is not taken by it.
struct PowtorzonaStrona {
    const char* Nazwa;
    int Wyslania;        // sends of page 9 before one is taken
    int PozneOdpowiedzi; // answers to the earlier sends that arrive in the wait
};
void PrintTo(const PowtorzonaStrona& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PowtorzoneWyslanie : public ::testing::TestWithParam<PowtorzonaStrona> {};

TEST_P(PowtorzoneWyslanie, AnswersToEarlierSendsNeverTakeTheNextPage) {
    const PowtorzonaStrona& p = GetParam();
    TWgrywanieFirmware w = NaStronie(9);
    for (int i = 0; i < p.Wyslania; ++i) {
        if (i > 0) {
            ASSERT_TRUE(w.CzyCzekac());
            w.CiszaMinela();
            ASSERT_FALSE(w.CzyCzekac());
        }
        EXPECT_EQ(w.PrzygotujStrone(), 9);
    }
    EXPECT_EQ(w.Wyslania(), p.Wyslania);
    EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
    w.NastepnaStrona();
    for (int i = 0; i < p.PozneOdpowiedzi; ++i) {
        ASSERT_TRUE(w.CzyCzekac()) << i;
        EXPECT_EQ(w.Potwierdzenie(), P::Powtorzone) << i;
    }
    if (p.PozneOdpowiedzi < p.Wyslania - 1) {
        // The rest never came: the quiet line ends the wait.
        ASSERT_TRUE(w.CzyCzekac());
        w.CiszaMinela();
    }
    EXPECT_FALSE(w.CzyCzekac());
    // Anything later is not an answer to page 10, which has not gone out.
    EXPECT_EQ(w.Potwierdzenie(), P::Pominiete);
    EXPECT_EQ(w.Strona(), 10);
    EXPECT_EQ(w.PrzygotujStrone(), 10);
    EXPECT_EQ(w.Potwierdzenie(), P::Nastepna);
}

INSTANTIATE_TEST_SUITE_P(Wyslania, PowtorzoneWyslanie,
                         ::testing::Values(PowtorzonaStrona{"TwiceBothAnswered", 2, 1},
                                           PowtorzonaStrona{"TwiceFirstLost", 2, 0},
                                           PowtorzonaStrona{"ThriceAllAnswered", 3, 2},
                                           PowtorzonaStrona{"ThriceOneLost", 3, 1}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

TEST(WgrywanieFirmware, IdleIgnoresAcknowledgementsAndCutKeepsThePage) {
    TWgrywanieFirmware w;
    EXPECT_EQ(w.Potwierdzenie(), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    w = NaStronie(2);
    w.PrzygotujStrone();
    EXPECT_TRUE(w.Przerwij());
    EXPECT_FALSE(w.Trwa());
    EXPECT_FALSE(w.CzyCzekac());
    EXPECT_EQ(w.Strona(), 2);
    EXPECT_EQ(w.Potwierdzenie(), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    // A new upload after a cut starts clean: page 0, nothing to wait for.
    w.Rozpocznij(Obraz(Strony * 256));
    EXPECT_FALSE(w.CzyCzekac());
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Wyslania(), 1);
}

TEST(WgrywanieFirmware, ShortImageIsZeroFilledAndLongOneCut) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(300));
    w.PrzygotujStrone();
    w.Potwierdzenie();
    w.NastepnaStrona();
    w.PrzygotujStrone();
    EXPECT_EQ(w.BuforStrony()[43], Obraz(300)[299]);
    EXPECT_EQ(w.BuforStrony()[44], 0);
    w.Rozpocznij(Obraz(Strony * 256 + 512));
    for (int s = 0; s < Strony - 1; ++s) {
        w.PrzygotujStrone();
        w.Potwierdzenie();
        w.NastepnaStrona();
    }
    EXPECT_EQ(w.PrzygotujStrone(), Strony - 1);
    EXPECT_EQ(w.BuforStrony()[255], Obraz(Strony * 256)[Strony * 256 - 1]);
    EXPECT_EQ(w.Potwierdzenie(), P::Ostatnia);
}

} // namespace
