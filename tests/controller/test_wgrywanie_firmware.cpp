// The firmware upload's state machine alone: pages in turn, time-outs that learn the
// controller's pace, the wait for further answers after a page sent more than once,
// and the answers that must not take the page in flight.
#include "WgrywanieFirmware.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using P = TWgrywanieFirmware::TPotwierdzenie;
using Dane = std::vector<std::uint8_t>;
constexpr int Strony = TWgrywanieFirmware::LiczbaStron;
// The link's own time-out for a page at 19200 baud: 250 ms and the page on the line.
constexpr int LimitLacza = 400;

std::vector<std::uint8_t> Obraz(std::size_t n) {
    std::vector<std::uint8_t> o(n);
    for (std::size_t i = 0; i < n; ++i)
        o[i] = static_cast<std::uint8_t>(i / 256 * 7 + i % 251);
    return o;
}

// A status byte that names no page.
const Dane Status{0xA5};

// An upload at page `strona`, every page before it sent once and answered after `ms`.
TWgrywanieFirmware NaStronie(int strona, int ms = 200) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(Strony * 256));
    for (int s = 0; s < strona; ++s) {
        w.PrzygotujStrone();
        EXPECT_EQ(w.Potwierdzenie(Status, ms), P::Nastepna);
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
        ASSERT_EQ(w.PrzygotujStrone(), s);
        EXPECT_TRUE(std::equal(w.BuforStrony().begin(), w.BuforStrony().end(), obraz.begin() + s * 256)) << s;
        const P p = w.Potwierdzenie(Dane{static_cast<std::uint8_t>(s)}, 200);
        ASSERT_EQ(p, s == Strony - 1 ? P::Ostatnia : P::Nastepna) << s;
        EXPECT_FALSE(w.Nasluch()) << s;
        if (p == P::Nastepna) w.NastepnaStrona();
    }
    w.Zakoncz();
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(w.Strona(), 0);
    // One more upload after the first: it starts from page 0 again.
    w.Rozpocznij(obraz);
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Potwierdzenie(Dane{}, 200), P::Nastepna);
}

// An acknowledgement with no page sent (none yet, or the page already taken) moves
// nothing: the next page is not taken before it went out.
TEST(WgrywanieFirmware, AcknowledgementWithNoPageInFlightMovesNothing) {
    TWgrywanieFirmware w = NaStronie(5);
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Pominiete);
    EXPECT_EQ(w.Strona(), 5);
    EXPECT_EQ(w.PrzygotujStrone(), 5);
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Nastepna);
    w.NastepnaStrona();
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Pominiete);
    EXPECT_EQ(w.Strona(), 6);
}

// The page's time-out: generous before the controller's pace is known, never below
// the link's, grown by the slowest answer to a page sent once, doubled by each
// time-out and capped, so eleven time-outs of a dead line end in bounded time.
TEST(WgrywanieFirmware, PageTimeOutLearnsTheControllerAndIsBounded) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(Strony * 256));
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), 2 * LimitLacza);
    // A dead line: each time-out doubles the next, up to the cap.
    int razem = 0;
    int poprzedni = 0;
    for (int i = 0; i < 11; ++i) {
        const int limit = w.LimitStrony(LimitLacza);
        EXPECT_GE(limit, poprzedni) << i;
        EXPECT_LE(limit, TWgrywanieFirmware::MaksLimit) << i;
        razem += limit;
        poprzedni = limit;
        w.BrakOdpowiedzi(limit, LimitLacza);
        w.PrzygotujStrone();
    }
    EXPECT_EQ(poprzedni, TWgrywanieFirmware::MaksLimit);
    EXPECT_LE(razem, 11 * TWgrywanieFirmware::MaksLimit);

    // A fast controller: the link's own time-out.
    w = NaStronie(3, 190);
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), LimitLacza);
    // A slow one: room beyond its slowest answer.
    for (int ms : {600, 1000, 1500, 2200}) {
        w = NaStronie(3, ms);
        w.PrzygotujStrone();
        EXPECT_GT(w.LimitStrony(LimitLacza), ms + ms / 5) << ms;
    }
    // After a time-out the next page keeps the doubled limit until a page is answered
    // at its first send.
    w = NaStronie(3, 190);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(LimitLacza, LimitLacza);
    EXPECT_EQ(w.LimitStrony(LimitLacza), 2 * LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 100), P::Nastepna);
    w.NastepnaStrona();
    w.NasluchMinal();
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), 2 * LimitLacza);
    EXPECT_EQ(w.Potwierdzenie(Status, 700), P::Nastepna);
    w.NastepnaStrona();
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), 700 + 700 / 4 + 100);
}

// A page sent more than once and then taken: one answer more may come for each
// further send. Until every one could have come nothing goes, and they are passed
// over; the wait is as long as the slowest answer this page may have had.
struct PowtorzonaStrona {
    const char* Nazwa;
    int Wyslania;      // sends of page 9 before one is taken
    int Odpowiedzi;    // further answers that come in the wait
    int CzasPrzyjecia; // ms from the last send to the answer that takes the page
};
void PrintTo(const PowtorzonaStrona& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PowtorzoneWyslanie : public ::testing::TestWithParam<PowtorzonaStrona> {};

TEST_P(PowtorzoneWyslanie, AnswersToEarlierSendsNeverTakeTheNextPage) {
    const PowtorzonaStrona& p = GetParam();
    TWgrywanieFirmware w = NaStronie(9);
    int odPierwszego = 0;
    for (int i = 0; i < p.Wyslania; ++i) {
        if (i > 0) {
            const int limit = w.LimitStrony(LimitLacza);
            w.BrakOdpowiedzi(limit, LimitLacza);
            odPierwszego += limit;
        }
        EXPECT_EQ(w.PrzygotujStrone(), 9);
    }
    EXPECT_EQ(w.Wyslania(), p.Wyslania);
    odPierwszego += p.CzasPrzyjecia;
    EXPECT_EQ(w.Potwierdzenie(Status, p.CzasPrzyjecia), P::Nastepna);
    w.NastepnaStrona();
    ASSERT_TRUE(w.Nasluch());
    // Another answer as slow as the one that took the page, counted from the last
    // send, still falls in the wait.
    EXPECT_GT(w.CzasNasluchu(), odPierwszego);
    EXPECT_GE(w.CzasNasluchu(), w.LimitStrony(LimitLacza));
    for (int i = 0; i < p.Odpowiedzi; ++i)
        EXPECT_EQ(w.Potwierdzenie(Status, p.CzasPrzyjecia + 50 * i), P::Powtorzone) << i;
    EXPECT_EQ(w.Strona(), 10);
    w.NasluchMinal();
    // Anything later is not an answer to page 10, which has not gone out.
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Pominiete);
    EXPECT_EQ(w.PrzygotujStrone(), 10);
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Nastepna);
}

INSTANTIATE_TEST_SUITE_P(Wyslania, PowtorzoneWyslanie,
                         ::testing::Values(PowtorzonaStrona{"TwiceBothAnswered", 2, 1, 50},
                                           PowtorzonaStrona{"TwiceFirstLost", 2, 0, 200},
                                           PowtorzonaStrona{"ThriceAllAnswered", 3, 2, 30},
                                           PowtorzonaStrona{"ThriceOneLost", 3, 1, 700},
                                           PowtorzonaStrona{"TwiceDuplicated", 2, 3, 100}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// The last page sent twice: the upload ends when it is taken, and the wait for the
// other answer still holds back whatever comes next (the way out of the boot loader).
TEST(WgrywanieFirmware, LastPageSentTwiceEndsTheUploadAndStillWaits) {
    TWgrywanieFirmware w = NaStronie(Strony - 1);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(w.LimitStrony(LimitLacza), LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 100), P::Ostatnia);
    w.Zakoncz();
    EXPECT_FALSE(w.Trwa());
    EXPECT_TRUE(w.Nasluch());
    EXPECT_EQ(w.Potwierdzenie(Status, 300), P::Powtorzone);
    w.NasluchMinal();
    EXPECT_EQ(w.Potwierdzenie(Status, 300), P::Pominiete);
}

// A controller that answers a page twice: the second answer comes right behind the
// first, at the start of the next page's exchange. Far sooner than any answer seen,
// it is passed over; an answer as late as three quarters of the fastest one (or
// within two ticks of it) takes the page.
TEST(WgrywanieFirmware, AnswerTooSoonAfterTheSendBelongsToThePageBefore) {
    TWgrywanieFirmware w = NaStronie(4, 200);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 5), P::Przedwczesne);
    EXPECT_EQ(w.Potwierdzenie(Status, 139), P::Przedwczesne);
    EXPECT_EQ(w.Strona(), 4);
    EXPECT_EQ(w.Potwierdzenie(Status, 150), P::Nastepna);
    // Sent again after a time-out, any answer is one of the page's own.
    w.NastepnaStrona();
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(w.LimitStrony(LimitLacza), LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 5), P::Nastepna);
    // A controller that became faster: its answer is passed over as too soon, the page
    // goes again and is answered as soon; from then on that pace is its own.
    w.NastepnaStrona();
    w.NasluchMinal();
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 60), P::Przedwczesne);
    w.PrzedwczesnaOdpowiedz(60);
    w.BrakOdpowiedzi(w.LimitStrony(LimitLacza), LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 62), P::Nastepna);
    w.NastepnaStrona();
    w.NasluchMinal();
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 50), P::Nastepna);
    // The first upload's pace is not the next one's.
    w.Rozpocznij(Obraz(Strony * 256));
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 5), P::Nastepna);
}

// The program seen the line empty last at `najwczesniej` ms and the answer complete at
// `czas`: a program held up in between (a loaded machine) cannot tell a second answer of
// the page before, come at once, from the page's own. Judged by the earliest it may have
// come, it is passed over; and no pace is learnt from a time seen that late.
TEST(WgrywanieFirmware, AnswerSeenLateIsJudgedByTheEarliestItMayHaveCome) {
    TWgrywanieFirmware w = NaStronie(4, 200);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Ocen(Status, 260, 0), P::Przedwczesne);
    EXPECT_EQ(w.Potwierdzenie(Status, 260, 20), P::Przedwczesne);
    EXPECT_EQ(w.Strona(), 4);
    // Seen within a tick or two of when it came: its time is its own.
    EXPECT_EQ(w.Potwierdzenie(Status, 210, 180), P::Nastepna);
    w.NastepnaStrona();
    // A too-soon answer seen long after it came, then the resend answered at once: the
    // controller did not become as slow as the late sight of that answer.
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 300, 20), P::Przedwczesne);
    w.PrzedwczesnaOdpowiedz(300, 20);
    w.BrakOdpowiedzi(w.LimitStrony(LimitLacza), LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 62, 55), P::Nastepna);
    w.NastepnaStrona();
    w.NasluchMinal();
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 210, 200), P::Nastepna);

    // The first answers seen late teach nothing of the fastest pace: a page answered
    // in its own time after them is not taken for a second answer.
    w.Rozpocznij(Obraz(Strony * 256));
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 400, 30), P::Nastepna);
    w.NastepnaStrona();
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 150, 140), P::Nastepna);
}

// Answers that name their page (its number, its bytes, or both): once the first two
// pages' answers did, an answer naming another page takes nothing. Answers that name
// nothing, or a status byte that happens to equal page 0, are judged by timing alone.
TEST(WgrywanieFirmware, AnswerNamingAnotherPageTakesNothing) {
    const auto obraz = Obraz(Strony * 256);
    auto bajty = [&](int s) { return Dane(obraz.begin() + s * 256, obraz.begin() + (s + 1) * 256); };
    auto zNumerem = [&](int s) {
        Dane d = bajty(s);
        d.insert(d.begin(), static_cast<std::uint8_t>(s));
        return d;
    };
    const std::vector<std::function<Dane(int)>> rodzaje = {
        [](int s) { return Dane{static_cast<std::uint8_t>(s)}; }, bajty, zNumerem};
    for (std::size_t r = 0; r < rodzaje.size(); ++r) {
        TWgrywanieFirmware w;
        w.Rozpocznij(obraz);
        for (int s = 0; s < 3; ++s) {
            w.PrzygotujStrone();
            ASSERT_EQ(w.Potwierdzenie(rodzaje[r](s), 200), P::Nastepna) << r << " " << s;
            w.NastepnaStrona();
        }
        w.PrzygotujStrone();
        EXPECT_EQ(w.Potwierdzenie(rodzaje[r](2), 200), P::InnaStrona) << r;
        EXPECT_EQ(w.Potwierdzenie(rodzaje[r](7), 200), P::InnaStrona) << r;
        EXPECT_EQ(w.Potwierdzenie(rodzaje[r](3), 200), P::Nastepna) << r;
    }
    for (const Dane& status : {Dane{0}, Dane{}, Dane{0xAA, 0x55, 0}}) {
        TWgrywanieFirmware w;
        w.Rozpocznij(obraz);
        for (int s = 0; s < 5; ++s) {
            w.PrzygotujStrone();
            ASSERT_EQ(w.Potwierdzenie(status, 200), P::Nastepna) << s;
            w.NastepnaStrona();
        }
    }
}

TEST(WgrywanieFirmware, IdleIgnoresAcknowledgementsAndCutKeepsThePage) {
    TWgrywanieFirmware w;
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    w = NaStronie(2);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(800, LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Nastepna);
    w.NastepnaStrona();
    ASSERT_TRUE(w.Nasluch());
    EXPECT_TRUE(w.Przerwij());
    EXPECT_FALSE(w.Trwa());
    EXPECT_FALSE(w.Nasluch());
    EXPECT_EQ(w.Strona(), 3);
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    // A new upload after a cut starts clean: page 0.
    w.Rozpocznij(Obraz(Strony * 256));
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Wyslania(), 1);
}

TEST(WgrywanieFirmware, ShortImageIsZeroFilledAndLongOneCut) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(300));
    w.PrzygotujStrone();
    w.Potwierdzenie(Status, 200);
    w.NastepnaStrona();
    w.PrzygotujStrone();
    EXPECT_EQ(w.BuforStrony()[43], Obraz(300)[299]);
    EXPECT_EQ(w.BuforStrony()[44], 0);
    w.Rozpocznij(Obraz(Strony * 256 + 512));
    for (int s = 0; s < Strony - 1; ++s) {
        w.PrzygotujStrone();
        w.Potwierdzenie(Status, 200);
        w.NastepnaStrona();
    }
    EXPECT_EQ(w.PrzygotujStrone(), Strony - 1);
    EXPECT_EQ(w.BuforStrony()[255], Obraz(Strony * 256)[Strony * 256 - 1]);
    EXPECT_EQ(w.Potwierdzenie(Status, 200), P::Ostatnia);
}

} // namespace
