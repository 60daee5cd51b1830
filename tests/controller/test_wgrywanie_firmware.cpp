// The firmware upload's state machine alone: pages in turn, time-outs that learn the
// controller's pace, the boot loader's check after a page sent more than once, and
// the answers that must not take the page in flight.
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

// An acknowledgement as the receive engine hands it over: judged, then passed over or
// taken. `zalegla`: it was waiting before the page in flight went; `dokladny`: it was
// seen as it came.
P Odpowiedz(TWgrywanieFirmware& w, const Dane& dane, int ms, bool dokladny = true, bool zalegla = false) {
    const P p = w.Ocen(dane, zalegla);
    if (p != P::Nastepna && p != P::Ostatnia) {
        w.Pomin(p);
        return p;
    }
    return w.Potwierdzenie(dane, ms, dokladny);
}

// An upload at page `strona` of a controller whose answers name their page, every
// page before it sent once and answered after `ms`.
TWgrywanieFirmware NaStronie(int strona, int ms = 200) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(Strony * 256));
    for (int s = 0; s < strona; ++s) {
        w.PrzygotujStrone();
        EXPECT_EQ(Odpowiedz(w, Dane{static_cast<std::uint8_t>(s)}, ms), P::Nastepna);
        EXPECT_FALSE(w.Sprawdzanie()) << s;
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
        const P p = Odpowiedz(w, Dane{static_cast<std::uint8_t>(s)}, 200);
        ASSERT_EQ(p, s == Strony - 1 ? P::Ostatnia : P::Nastepna) << s;
        EXPECT_FALSE(w.Sprawdzanie()) << "a controller naming its pages is never checked";
    }
    w.Zakoncz();
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(w.Strona(), 0);
    // One more upload after the first: it starts from page 0 again.
    w.Rozpocznij(obraz);
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(Odpowiedz(w, Dane{}, 200), P::Nastepna);
}

// An acknowledgement with no page sent (none yet, or the page already taken) moves
// nothing: the next page is not taken before it went out.
TEST(WgrywanieFirmware, AcknowledgementWithNoPageInFlightMovesNothing) {
    TWgrywanieFirmware w = NaStronie(5);
    EXPECT_EQ(Odpowiedz(w, Status, 200), P::Pominiete);
    EXPECT_EQ(w.Strona(), 5);
    EXPECT_EQ(w.PrzygotujStrone(), 5);
    EXPECT_EQ(Odpowiedz(w, Dane{5}, 200), P::Nastepna);
    EXPECT_EQ(Odpowiedz(w, Dane{6}, 200), P::Pominiete);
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
    // A dead line: each time-out doubles the next, up to the ceiling.
    int razem = 0;
    int poprzedni = 0;
    for (int i = 0; i < 11; ++i) {
        const int limit = w.LimitStrony(LimitLacza);
        EXPECT_GE(limit, poprzedni) << i;
        EXPECT_LE(limit, w.Sufit(LimitLacza)) << i;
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
    // A slow one: room beyond its slowest answer, and a ceiling above it.
    for (int ms : {600, 1000, 1500, 2200, 3500}) {
        w = NaStronie(3, ms);
        w.PrzygotujStrone();
        EXPECT_GT(w.LimitStrony(LimitLacza), ms + ms / 5) << ms;
        EXPECT_GE(w.Sufit(LimitLacza), w.LimitStrony(LimitLacza)) << ms;
    }
    // An answer seen long after it came (the program held up) teaches nothing.
    w = NaStronie(3, 190);
    w.PrzygotujStrone();
    EXPECT_EQ(Odpowiedz(w, Dane{3}, 8000, false), P::Nastepna);
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), LimitLacza);
    EXPECT_EQ(w.Sufit(LimitLacza), TWgrywanieFirmware::MaksLimit);
    // After a time-out the next page keeps the doubled limit until a page is answered
    // at its first send.
    w = NaStronie(3, 190);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(LimitLacza, LimitLacza);
    EXPECT_EQ(w.LimitStrony(LimitLacza), 2 * LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(Odpowiedz(w, Dane{3}, 100), P::Nastepna);
    ASSERT_TRUE(w.Sprawdzanie());
    EXPECT_FALSE(w.SprawdzenieZakonczone());
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), 2 * LimitLacza);
    EXPECT_EQ(Odpowiedz(w, Dane{4}, 700), P::Nastepna);
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), 700 + 700 / 4 + 100);
}

// A page taken after a resend bounds the controller's write time by the time since
// its first send. A controller that became slower is learnt from it, so its next pages
// are not sent twice; an answer at the known pace (the first send's answer was lost)
// teaches nothing, so lost answers never lengthen the time-out.
TEST(WgrywanieFirmware, ResentPageTeachesOnlyWhatItProves) {
    // From 190 ms to 3500 ms a page: time-outs at 400, 800, 1600, then the answer to
    // the first send 3500 ms after it, 700 ms after the last.
    TWgrywanieFirmware w = NaStronie(3, 190);
    w.PrzygotujStrone();
    int odPierwszego = 0;
    while (odPierwszego + w.LimitStrony(LimitLacza) < 3500) {
        const int limit = w.LimitStrony(LimitLacza);
        odPierwszego += limit;
        w.BrakOdpowiedzi(limit, LimitLacza);
        w.PrzygotujStrone();
    }
    EXPECT_EQ(Odpowiedz(w, Dane{3}, 3500 - odPierwszego), P::Nastepna);
    ASSERT_TRUE(w.Sprawdzanie());
    w.SprawdzenieZakonczone();
    w.PrzygotujStrone();
    EXPECT_GT(w.LimitStrony(LimitLacza), 3500 + 3500 / 5) << "the next slow page would time out again";

    // Every fifth answer lost: each costs one time-out, never a longer one.
    w = NaStronie(3, 190);
    for (int s = 3; s < 60; ++s) {
        w.PrzygotujStrone();
        if (s % 5 == 0) {
            EXPECT_EQ(w.LimitStrony(LimitLacza), LimitLacza) << s;
            w.BrakOdpowiedzi(LimitLacza, LimitLacza);
            w.PrzygotujStrone();
        }
        ASSERT_EQ(Odpowiedz(w, Dane{static_cast<std::uint8_t>(s)}, 190), P::Nastepna) << s;
        if (w.Sprawdzanie()) w.SprawdzenieZakonczone();
    }
    w.PrzygotujStrone();
    EXPECT_EQ(w.LimitStrony(LimitLacza), LimitLacza);
    EXPECT_EQ(w.Sufit(LimitLacza), TWgrywanieFirmware::MaksLimit);
}

// A page sent more than once and then taken: one more answer may come for each
// further send, at any time. Nothing goes until the boot loader answered the check,
// and every page answer before that reply is passed over.
struct PowtorzonaStrona {
    const char* Nazwa;
    int Wyslania;  // sends of page 9 before one is taken
    int Pozostale; // further answers that come before the check's reply
    bool Ostatnia; // the last page rather than page 9
};
void PrintTo(const PowtorzonaStrona& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PowtorzoneWyslanie : public ::testing::TestWithParam<PowtorzonaStrona> {};

TEST_P(PowtorzoneWyslanie, NothingGoesUntilTheBootLoaderAnsweredEverything) {
    const PowtorzonaStrona& p = GetParam();
    const int strona = p.Ostatnia ? Strony - 1 : 9;
    TWgrywanieFirmware w = NaStronie(strona);
    for (int i = 0; i < p.Wyslania; ++i) {
        if (i > 0) w.BrakOdpowiedzi(w.LimitStrony(LimitLacza), LimitLacza);
        w.PrzygotujStrone();
    }
    // An answer to whichever send.
    const Dane echo{static_cast<std::uint8_t>(strona)};
    EXPECT_EQ(Odpowiedz(w, echo, 150), p.Ostatnia ? P::Sprawdzenie : P::Nastepna);
    ASSERT_TRUE(w.Sprawdzanie());
    EXPECT_EQ(w.StronaSprawdzana(), strona);
    EXPECT_TRUE(w.Trwa()) << "the upload ended before the check";
    // Echoes of this very page are passed over too: they answer its other sends.
    for (int i = 0; i < p.Pozostale; ++i)
        EXPECT_EQ(Odpowiedz(w, echo, 50 * i), P::Pozostale) << i;
    EXPECT_EQ(w.SprawdzenieZakonczone(), p.Ostatnia);
    EXPECT_FALSE(w.Sprawdzanie());
    EXPECT_FALSE(w.Nadmiar()) << "answers to resends are not extra answers";
    if (p.Ostatnia) return;
    EXPECT_EQ(w.Strona(), strona + 1);
    // The next page, sent once and answered once, needs no check.
    EXPECT_EQ(w.PrzygotujStrone(), strona + 1);
    EXPECT_EQ(Odpowiedz(w, Dane{static_cast<std::uint8_t>(strona + 1)}, 200), P::Nastepna);
    EXPECT_FALSE(w.Sprawdzanie());
}

INSTANTIATE_TEST_SUITE_P(Wyslania, PowtorzoneWyslanie,
                         ::testing::Values(PowtorzonaStrona{"TwiceBothAnswered", 2, 1, false},
                                           PowtorzonaStrona{"TwiceOneAnswerLost", 2, 0, false},
                                           PowtorzonaStrona{"FourTimes", 4, 3, false},
                                           PowtorzonaStrona{"LastPageTwice", 2, 1, true},
                                           PowtorzonaStrona{"LastPageThreeTimesDeaf", 3, 0, true}),
                         [](const ::testing::TestParamInfo<PowtorzonaStrona>& p) {
                             return std::string(p.param.Nazwa);
                         });

// Answers that do not name their page: the boot loader is checked once after page 1,
// so a controller that answers every page twice shows itself there; from then on it
// is checked after every page. One answering once is never checked again.
TEST(WgrywanieFirmware, ControllerAnsweringTwiceIsCheckedAfterEveryPage) {
    for (const bool podwojnie : {false, true}) {
        TWgrywanieFirmware w;
        w.Rozpocznij(Obraz(Strony * 256));
        w.PrzygotujStrone();
        ASSERT_EQ(Odpowiedz(w, Status, 200), P::Nastepna);
        EXPECT_FALSE(w.Sprawdzanie());
        w.PrzygotujStrone();
        // Page 0's second answer comes in page 1's exchange: a status byte cannot tell.
        ASSERT_EQ(Odpowiedz(w, Status, 200), P::Nastepna);
        ASSERT_TRUE(w.Sprawdzanie()) << podwojnie;
        EXPECT_EQ(w.StronaSprawdzana(), 1);
        if (podwojnie) {
            // Page 1's own two answers come before the check's reply.
            EXPECT_EQ(Odpowiedz(w, Status, 20), P::Pozostale);
            EXPECT_EQ(Odpowiedz(w, Status, 40), P::Pozostale);
        }
        EXPECT_FALSE(w.SprawdzenieZakonczone());
        EXPECT_EQ(w.Nadmiar(), podwojnie);
        for (int s = 2; s < 10; ++s) {
            EXPECT_EQ(w.PrzygotujStrone(), s);
            ASSERT_EQ(Odpowiedz(w, Status, 200), P::Nastepna);
            EXPECT_EQ(w.Sprawdzanie(), podwojnie) << s;
            if (podwojnie) {
                EXPECT_EQ(Odpowiedz(w, Status, 20), P::Pozostale);
                EXPECT_FALSE(w.SprawdzenieZakonczone());
            }
        }
    }
}

// An answer already waiting when a page went out cannot be that page's: it is passed
// over and the controller checked after every page from then on. Sent again, an
// answer waiting since before the resend may well be the first send's, and takes it.
TEST(WgrywanieFirmware, AnswerWaitingBeforeTheSendIsAnExtraOne) {
    TWgrywanieFirmware w = NaStronie(20);
    w.PrzygotujStrone();
    EXPECT_EQ(Odpowiedz(w, Dane{20}, 0, true, true), P::Nadmiarowe);
    EXPECT_TRUE(w.Nadmiar());
    EXPECT_EQ(w.Strona(), 20);
    EXPECT_EQ(Odpowiedz(w, Dane{20}, 200), P::Nastepna);
    EXPECT_TRUE(w.Sprawdzanie());
    EXPECT_FALSE(w.SprawdzenieZakonczone());

    w = NaStronie(20);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(LimitLacza, LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(Odpowiedz(w, Dane{20}, 0, true, true), P::Nastepna);
    EXPECT_FALSE(w.Nadmiar());
}

// Answers that name their page (its number, its bytes, or both): once the first two
// pages' answers did, an answer naming another page takes nothing. Answers that name
// nothing, or a status byte that happens to equal page 0, take the page in flight.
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
            ASSERT_EQ(Odpowiedz(w, rodzaje[r](s), 200), P::Nastepna) << r << " " << s;
        }
        w.PrzygotujStrone();
        EXPECT_EQ(Odpowiedz(w, rodzaje[r](2), 200), P::InnaStrona) << r;
        EXPECT_EQ(Odpowiedz(w, rodzaje[r](7), 200), P::InnaStrona) << r;
        EXPECT_EQ(Odpowiedz(w, rodzaje[r](3), 200), P::Nastepna) << r;
    }
    for (const Dane& status : {Dane{0}, Dane{}, Dane{0xAA, 0x55, 0}}) {
        TWgrywanieFirmware w;
        w.Rozpocznij(obraz);
        for (int s = 0; s < 5; ++s) {
            w.PrzygotujStrone();
            ASSERT_EQ(Odpowiedz(w, status, 200), P::Nastepna) << s;
            if (w.Sprawdzanie()) w.SprawdzenieZakonczone();
        }
    }
}

TEST(WgrywanieFirmware, IdleIgnoresAcknowledgementsAndCutKeepsThePage) {
    TWgrywanieFirmware w;
    EXPECT_EQ(Odpowiedz(w, Status, 200), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    w = NaStronie(2);
    w.PrzygotujStrone();
    w.BrakOdpowiedzi(800, LimitLacza);
    w.PrzygotujStrone();
    EXPECT_EQ(Odpowiedz(w, Dane{2}, 200), P::Nastepna);
    ASSERT_TRUE(w.Sprawdzanie());
    EXPECT_TRUE(w.Przerwij());
    EXPECT_FALSE(w.Trwa());
    EXPECT_FALSE(w.Sprawdzanie());
    EXPECT_EQ(w.Strona(), 3);
    EXPECT_EQ(Odpowiedz(w, Status, 200), P::Pominiete);
    EXPECT_FALSE(w.Przerwij());
    // A new upload after a cut starts clean: page 0, nothing to check.
    w.Rozpocznij(Obraz(Strony * 256));
    EXPECT_FALSE(w.Sprawdzanie());
    EXPECT_EQ(w.PrzygotujStrone(), 0);
    EXPECT_EQ(w.Wyslania(), 1);
}

TEST(WgrywanieFirmware, ShortImageIsZeroFilledAndLongOneCut) {
    TWgrywanieFirmware w;
    w.Rozpocznij(Obraz(300));
    w.PrzygotujStrone();
    Odpowiedz(w, Dane{0}, 200);
    w.PrzygotujStrone();
    EXPECT_EQ(w.BuforStrony()[43], Obraz(300)[299]);
    EXPECT_EQ(w.BuforStrony()[44], 0);
    w.Rozpocznij(Obraz(Strony * 256 + 512));
    for (int s = 0; s < Strony - 1; ++s) {
        w.PrzygotujStrone();
        Odpowiedz(w, Dane{static_cast<std::uint8_t>(s)}, 200);
    }
    EXPECT_EQ(w.PrzygotujStrone(), Strony - 1);
    EXPECT_EQ(w.BuforStrony()[255], Obraz(Strony * 256)[Strony * 256 - 1]);
    EXPECT_EQ(Odpowiedz(w, Dane{Strony - 1}, 200), P::Ostatnia);
}

} // namespace
