// Fault injection: what each named fault does to the bytes on the line.
#include "StronaProgramu.h"
#include "Symulator.h"

#include "NazwyTestow.h"

#include <gtest/gtest.h>
#include <numeric>
#include <ostream>

using namespace symulator;
using strona_programu::Bajty;

namespace {

// One row of the fault table: the name goes into the test name and the printed parameter, the
// fault kind is armed on live-data requests, and the check gets the single output the simulator
// returns for that poll.
struct PrzypadekUsterki {
    const char* Nazwa;
    Usterka Rodzaj;
    // Checks the reply to a live poll sent with session 33.
    void (*Sprawdz)(const Wyjscie& w);
};
// GoogleTest calls this overload to print a parameter; printing only the name keeps the function
// pointer out of failure messages.
void PrintTo(const PrzypadekUsterki& p, std::ostream* os) {
    *os << p.Nazwa;
}

// Copies the output bytes minus the last `nadmiar` of them, so a frame with bytes tacked on can be
// tested on its own; `nadmiar` must not exceed the byte count.
Bajty Dobra(const Wyjscie& w, std::size_t nadmiar = 0) {
    return Bajty(w.Bajty.begin(), w.Bajty.end() - static_cast<long>(nadmiar));
}

class Usterki : public ::testing::TestWithParam<PrzypadekUsterki> {};

// Session 33 is set by the identification request, and live replies echo it in data byte 0. That
// makes the later check of the follow-up poll show that the fault did not change the session.
TEST_P(Usterki, ZmieniaOdpowiedzNaLinii) {
    Symulator sym;
    ASSERT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {33}));
    // Count 1 arms the fault for one request; 300 is the delay in milliseconds that the delay case
    // expects back.
    sym.UstawUsterke(KlasaZadania::DaneBiezace, GetParam().Rodzaj, 1, 300);
    const auto wyjscie = sym.Obsluz(strona_programu::Zadanie(0x06, 0x00, {}));
    // Every fault, even a drop or a hang-up, still gives exactly one output entry, possibly with
    // no bytes.
    ASSERT_EQ(wyjscie.size(), 1u);
    GetParam().Sprawdz(wyjscie[0]);
    // Armed once: the next poll is answered normally.
    const auto nastepna = strona_programu::Wymiana(sym, 0x06, 0x00);
    ASSERT_TRUE(nastepna) << GetParam().Nazwa;
    EXPECT_EQ(nastepna->Dane[0], 33);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Usterki,
    ::testing::Values(PrzypadekUsterki{"drop", Usterka::Pominiecie,
                                       [](const Wyjscie& w) {
                                           // A drop sends nothing but keeps the line up, which is
                                           // what tells it apart from the hang-up case below.
                                           EXPECT_TRUE(w.Bajty.empty());
                                           EXPECT_FALSE(w.Rozlacz);
                                       }},
                      PrzypadekUsterki{"delay", Usterka::Opoznienie,
                                       [](const Wyjscie& w) {
                                           EXPECT_EQ(w.OpoznienieMs, 300);
                                           EXPECT_TRUE(strona_programu::Odczytaj(w.Bajty));
                                       }},
                      PrzypadekUsterki{"bad checksum", Usterka::ZlaSuma,
                                       [](const Wyjscie& w) {
                                           // The start byte stays 0x55, so the program still finds
                                           // a frame, but the bytes no longer sum to zero modulo
                                           // 256 as a good frame's do.
                                           EXPECT_EQ(w.Bajty[0], 0x55);
                                           EXPECT_NE(
                                               std::accumulate(w.Bajty.begin(), w.Bajty.end(), 0) & 0xFF, 0);
                                       }},
                      PrzypadekUsterki{"bad start", Usterka::ZlyStart,
                                       [](const Wyjscie& w) { EXPECT_EQ(w.Bajty[0], 0xAA); }},
                      PrzypadekUsterki{"wrong session", Usterka::ZlaSesja,
                                       [](const Wyjscie& w) {
                                           // The frame itself is well formed; only its session
                                           // byte differs from the 33 that was set.
                                           const auto o = strona_programu::Odczytaj(w.Bajty);
                                           ASSERT_TRUE(o);
                                           EXPECT_NE(o->Dane[0], 33);
                                       }},
                      PrzypadekUsterki{"stray bytes", Usterka::NadmiaroweBajty,
                                       [](const Wyjscie& w) {
                                           // Three bytes are appended after a good frame: the
                                           // whole fails to parse, and trimming exactly those
                                           // three gives a valid frame again.
                                           EXPECT_FALSE(strona_programu::Odczytaj(w.Bajty));
                                           EXPECT_TRUE(strona_programu::Odczytaj(Dobra(w, 3)));
                                       }},
                      PrzypadekUsterki{"flood", Usterka::Zalew,
                                       [](const Wyjscie& w) { EXPECT_GT(w.Bajty.size(), 2048u); }},
                      PrzypadekUsterki{"hang-up", Usterka::Rozlaczenie,
                                       [](const Wyjscie& w) {
                                           EXPECT_TRUE(w.Bajty.empty());
                                           EXPECT_TRUE(w.Rozlacz);
                                       }}),
    [](const ::testing::TestParamInfo<PrzypadekUsterki>& i) { return NazwaTestu(i.param.Nazwa); });

} // namespace

// A controller that answers one request twice: the same frame again, later.
TEST(UsterkiKlas, PodwojenieDajeTeSamaOdpowiedzPozniej) {
    Symulator sym;
    ASSERT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {33}));
    // Command-class fault, armed once, with 60 ms as the gap before the second copy.
    sym.UstawUsterke(KlasaZadania::Polecenie, Usterka::Podwojenie, 1, 60);
    const auto wyjscie = sym.Obsluz(strona_programu::Zadanie(0x08, 0x11, {3}));
    ASSERT_EQ(wyjscie.size(), 2u);
    EXPECT_EQ(wyjscie[0].OpoznienieMs, 0);
    EXPECT_EQ(wyjscie[1].OpoznienieMs, 60);
    EXPECT_EQ(wyjscie[0].Bajty, wyjscie[1].Bajty);
    const auto o = strona_programu::Odczytaj(wyjscie[0].Bajty);
    ASSERT_TRUE(o);
    // A reply key is the request command with 0x20 set, followed by the subcommand: request
    // 0x08/0x11 gives 0x2811.
    EXPECT_EQ(o->Klucz, 0x2811);
    // Licznik counts requests received under key command<<8 | subcommand, so the request counts
    // once although it was answered twice.
    EXPECT_EQ(sym.Licznik(0x0811), 1);
    // Armed once: the next command is answered once.
    EXPECT_EQ(sym.Obsluz(strona_programu::Zadanie(0x08, 0x11, {3})).size(), 1u);
}

TEST(UsterkiKlas, TrafiajaTylkoSwojaKlase) {
    Symulator sym;
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::Pominiecie);
    EXPECT_TRUE(strona_programu::Wymiana(sym, 0x06, 0x00));      // live: untouched
    EXPECT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {1})); // identification: untouched
    // Key 0x0002 is in the read class, so this request is dropped, and with count 1 the fault is
    // then spent.
    EXPECT_FALSE(strona_programu::Wymiana(sym, 0x00, 0x02));     // errors read is a block read
    EXPECT_TRUE(strona_programu::Wymiana(sym, 0x02, 0x80));      // used up
    // A dropped request is still counted under its key.
    EXPECT_EQ(sym.Licznik(0x0002), 1);                           // the dropped request was still seen
}

TEST(UsterkiKlas, LicznikPowtorzenIDowolnaKlasa) {
    Symulator sym;
    // Count 2: the first two commands go unanswered, and the third gets its reply.
    sym.UstawUsterke(KlasaZadania::Polecenie, Usterka::Pominiecie, 2);
    EXPECT_FALSE(strona_programu::Wymiana(sym, 0x08, 0x01, {0}));
    EXPECT_FALSE(strona_programu::Wymiana(sym, 0x08, 0x01, {0}));
    EXPECT_TRUE(strona_programu::Wymiana(sym, 0x08, 0x01, {0}));

    // Count -1 keeps the fault firing until KasujUsterki. The any class hits both 0x0280 and
    // 0x0680, which the loop alternates between.
    sym.UstawUsterke(KlasaZadania::Dowolna, Usterka::ZlaSuma, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(strona_programu::Wymiana(sym, i % 2 ? 0x06 : 0x02, 0x80));
    sym.KasujUsterki();
    EXPECT_TRUE(strona_programu::Wymiana(sym, 0x02, 0x80));
}

// Keys are command<<8 | subcommand. The class is chosen from the whole key, not the command alone:
// 0x048F is a write while 0x04FF is firmware.
TEST(UsterkiKlas, KlasyKluczy) {
    EXPECT_EQ(KlasaKlucza(0x0000), KlasaZadania::Identyfikacja);
    EXPECT_EQ(KlasaKlucza(0x0002), KlasaZadania::Odczyt);
    EXPECT_EQ(KlasaKlucza(0x0260), KlasaZadania::Odczyt);
    EXPECT_EQ(KlasaKlucza(0x048F), KlasaZadania::Zapis);
    EXPECT_EQ(KlasaKlucza(0x04FF), KlasaZadania::Firmware);
    EXPECT_EQ(KlasaKlucza(0x0640), KlasaZadania::DaneBiezace);
    EXPECT_EQ(KlasaKlucza(0x0805), KlasaZadania::Polecenie);
    EXPECT_EQ(KlasaKlucza(0x2C87), KlasaZadania::Obd);
}

TEST(UsterkiKlas, OpoznienieDoNastepnegoZadaniaIdzieTuzPrzedJegoOdpowiedzia) {
    Symulator sym;
    ASSERT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {9}));
    sym.UstawUsterke(KlasaZadania::Zapis, Usterka::Opoznienie, 1, Symulator::DoNastepnegoZadania);
    // Writes value 7 at setting 34, which the memory check below reads back.
    const Bajty zapis = strona_programu::Zadanie(0x04, 0x8F, strona_programu::ZapisZakresu(34, {7}));
    const auto pierwsza = sym.Obsluz(zapis);
    ASSERT_EQ(pierwsza.size(), 1u);
    // The write's reply is held back, so this call gives one empty output with no delay.
    EXPECT_TRUE(pierwsza[0].Bajty.empty());
    EXPECT_EQ(pierwsza[0].OpoznienieMs, 0);
    EXPECT_EQ(sym.Pamiec().Nastawy[34], 7); // taken, only its answer is late

    // The next request brings the held answer out first, then its own.
    const auto druga = sym.Obsluz(strona_programu::Zadanie(0x06, 0x00, {}));
    ASSERT_EQ(druga.size(), 1u);
    const Bajty& b = druga[0].Bajty;
    // Both replies come out in one output: the test takes the first 7 bytes as the held write
    // reply (key 0x248F) and the rest as the live reply (key high byte 0x26).
    const auto zalegla = strona_programu::Odczytaj(Bajty(b.begin(), b.begin() + 7));
    ASSERT_TRUE(zalegla);
    EXPECT_EQ(zalegla->Klucz, 0x248F);
    const auto wlasna = strona_programu::Odczytaj(Bajty(b.begin() + 7, b.end()));
    ASSERT_TRUE(wlasna);
    EXPECT_EQ(wlasna->Klucz >> 8, 0x26);
    // Used up: the one after is answered alone.
    const auto trzecia = sym.Obsluz(strona_programu::Zadanie(0x06, 0x00, {}));
    ASSERT_EQ(trzecia.size(), 1u);
    EXPECT_TRUE(strona_programu::Odczytaj(trzecia[0].Bajty));
}

TEST(UsterkiKlas, ZapisaneRamkiMowiaCoSieStaloZOdpowiedzia) {
    Symulator sym;
    // Recording is switched on before the first request, so the identification is entry 0 of the
    // five.
    sym.ZapisujRamki(true);
    ASSERT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {9}));
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::ZlaSuma);
    sym.Obsluz(strona_programu::Zadanie(0x02, 0x80, {}));
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::Pominiecie);
    sym.Obsluz(strona_programu::Zadanie(0x02, 0x80, {}));
    sym.Obsluz(strona_programu::Zadanie(0x02, 0x7E, {})); // no such block: left unanswered
    sym.UstawUsterke(KlasaZadania::Zapis, Usterka::Opoznienie, 1, Symulator::DoNastepnegoZadania);
    sym.Obsluz(strona_programu::Zadanie(0x04, 0x8F, strona_programu::ZapisZakresu(34, {7})));

    const auto w = sym.OdebraneWymiany();
    // Entries in order: identification, bad-checksum read, dropped read, read of a nonexistent
    // block, delayed write.
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(sym.LiczbaRamek(), 5);
    EXPECT_TRUE(w[0].Odpowiedziano);
    EXPECT_FALSE(w[0].RodzajUsterki);
    EXPECT_TRUE(w[1].Odpowiedziano);
    EXPECT_EQ(w[1].RodzajUsterki, Usterka::ZlaSuma);
    EXPECT_FALSE(w[2].Odpowiedziano);
    EXPECT_EQ(w[2].RodzajUsterki, Usterka::Pominiecie);
    // Not answered, yet no fault is recorded, because the simulator has nothing to answer a block
    // it lacks.
    EXPECT_FALSE(w[3].Odpowiedziano);
    EXPECT_FALSE(w[3].RodzajUsterki);
    // A reply held for the next request counts as answered even though no further request is sent
    // here.
    EXPECT_TRUE(w[4].Odpowiedziano); // later, but it goes
    EXPECT_EQ(w[4].RodzajUsterki, Usterka::Opoznienie);
    EXPECT_EQ(sym.OdebraneRamki().size(), 5u);
    EXPECT_EQ(sym.OdebraneRamki()[2].Podpolecenie, 0x80);
}

// The bytes a fault puts on the line decide what the program finds there (a 0x55
// among them starts a frame): they do not hang on how many polls went before.
TEST(UsterkiKlas, BajtyUsterkiNieZalezaOdLiczbyOdpytan) {
    // Runs a fresh simulator through a varying number of live polls, then takes the bad-checksum
    // bytes of one write.
    const auto zlaSuma = [](int odpytania) {
        Symulator sym;
        EXPECT_TRUE(strona_programu::Wymiana(sym, 0x00, 0x00, {9}));
        for (int i = 0; i < odpytania; ++i)
            EXPECT_TRUE(strona_programu::Wymiana(sym, 0x06, 0x00));
        sym.UstawUsterke(KlasaZadania::Zapis, Usterka::ZlaSuma);
        const auto w =
            sym.Obsluz(strona_programu::Zadanie(0x04, 0x8F, strona_programu::ZapisZakresu(34, {7})));
        EXPECT_EQ(w.size(), 1u);
        // Returns empty when there is no output, so the comparisons fail instead of indexing an
        // empty vector.
        return w.empty() ? Bajty{} : w[0].Bajty;
    };
    const Bajty a = zlaSuma(0);
    EXPECT_FALSE(a.empty());
    // The same bytes after 0, 1 and 5 polls show the corrupted frame does not depend on earlier
    // traffic.
    EXPECT_EQ(a, zlaSuma(1));
    EXPECT_EQ(a, zlaSuma(5));
}
