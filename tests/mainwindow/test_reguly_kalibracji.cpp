// Rules of the calibration and map pages, and the map chart's commands carried
// out on a controller object.
#include "NazwyTestow.h"
#include "RegulyKalibracji.h"
#include "TSterownik.h"
#include "ZadaniaSterownika.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace RegulyKalibracji;

// For reasons 0 to 5 the answer repeats 0, 1, 2, which is the reason modulo 3, and the question
// key is 12 plus the reason. Reasons outside 0 to 5 give neither.
TEST(Kalibracja, OdpowiedzKontynuacjiWedlugPowodu) {
    const std::optional<int> oczekiwane[] = {0, 1, 2, 0, 1, 2};
    for (int powod = 0; powod < 6; ++powod) {
        EXPECT_EQ(OdpowiedzKontynuacji(powod), oczekiwane[powod]) << powod;
        EXPECT_EQ(KluczPytania(powod), 12 + powod) << powod;
    }
    EXPECT_FALSE(OdpowiedzKontynuacji(-1));
    EXPECT_FALSE(OdpowiedzKontynuacji(6));
    EXPECT_FALSE(KluczPytania(-1));
}

// The results match the sum held between 70 and 200. For example, 5 + 150 = 155 stays, -50 + 100 =
// 50 rises to 70, and 50 + 180 = 230 falls to 200.
TEST(Kalibracja, Nastawa55) {
    EXPECT_EQ(Nastawa55(5, 150), 155);
    EXPECT_EQ(Nastawa55(-50, 100), 70);
    EXPECT_EQ(Nastawa55(50, 180), 200);
    EXPECT_EQ(Nastawa55(0, 0), 70);
}

// The keys come out in a fixed order, not in the order the bits appear in the mask. Bits 0x1 and
// 0x2 together give a single 72. 0x400 alone gives 69. A mask of 0 gives no warnings.
TEST(Kalibracja, KolejnoscOstrzezenia) {
    EXPECT_TRUE(KorektyNiedomyslne(0).empty());
    EXPECT_EQ(KorektyNiedomyslne(0x800 | 0x100 | 0x2 | 0x400 | 0x200),
              (std::vector<int>{72, 68, 71, 69, 70}));
    EXPECT_EQ(KorektyNiedomyslne(0x1 | 0x2), (std::vector<int>{72}));
    EXPECT_EQ(KorektyNiedomyslne(0x400), (std::vector<int>{69}));
}

// Type 0 offers only closing, type 1 offers continue and abort but not closing, and type 2 has its
// own colour. Types outside 0 to 2 give nothing.
TEST(Kalibracja, WygladKomunikatu) {
    const auto t0 = WygladKomunikatu(0);
    ASSERT_TRUE(t0);
    EXPECT_TRUE(t0->Zamknij);
    EXPECT_FALSE(t0->Kontynuuj || t0->Przerwij);
    EXPECT_EQ(t0->Kolor, 0x4F4FFFu);
    const auto t1 = WygladKomunikatu(1);
    EXPECT_TRUE(t1->Kontynuuj && t1->Przerwij && !t1->Zamknij);
    EXPECT_EQ(t1->Kolor, 0x91FFFFu);
    EXPECT_EQ(WygladKomunikatu(2)->Kolor, 0xB75Bu);
    EXPECT_FALSE(WygladKomunikatu(3));
    EXPECT_FALSE(WygladKomunikatu(-1));
}

// When the second argument is true the tab is white whatever its flags. Tab 5 takes the warning
// colour only for one of the flags 0x100 to 0x800, while tab 2 with 0x100 keeps the plain colour.
// Of tabs 0 to 7, only 0, 2, 4 and 5 are visible.
TEST(Mapa, KoloryIWidocznoscZakladek) {
    EXPECT_EQ(KolorZakladkiMapy(0, true, 0), 0xFFFFFFu);
    EXPECT_EQ(KolorZakladkiMapy(2, false, 0x100), 0xFAF1E9u);
    EXPECT_EQ(KolorZakladkiMapy(5, false, 0), 0xFAF1E9u);
    EXPECT_EQ(KolorZakladkiMapy(5, false, 0x3), 0xFAF1E9u);
    for (int flaga : {0x100, 0x200, 0x400, 0x800})
        EXPECT_EQ(KolorZakladkiMapy(5, false, flaga), 0x5353FFu) << flaga;
    EXPECT_EQ(KolorZakladkiMapy(5, true, 0x800), 0xFFFFFFu);
    const bool widoczne[] = {true, false, true, false, true, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ZakladkaMapyWidoczna(i), widoczne[i]) << i;
}

// --- Chart commands ---

enum class Odpowiedz { Tak, Nie, BezPolaczenia };

struct PrzypadekPolecenia {
    const char* Opis;
    int Kod, A, B;
    Odpowiedz Uzytkownik;
    int Pytanie; // [11] key asked, 0 none
    int Zadanie; // request flag set, 0 none
    int Okno;    // 1 calibration window, 2 adaptation window
};
void PrintTo(const PrzypadekPolecenia& p, std::ostream* os) {
    *os << p.Opis;
}

class PolecenieWykresu : public ::testing::TestWithParam<PrzypadekPolecenia> {};

// The controller is set to active transmission and its flags are cleared, so any flag set
// afterwards came from the command. Zapytaj records the key only when it answers, so in the
// offline case the expected key stays 0.
TEST_P(PolecenieWykresu, Zadania) {
    const auto& p = GetParam();
    TSterownik s;
    s.UstawTransmisjeAktywna(true);
    s.KasujFlagi();
    int pytanie = 0, okno = 0, adaptacja = -1;
    TWykonawcaWykresu w;
    w.Zapytaj = [&](int klucz) {
        if (p.Uzytkownik == Odpowiedz::BezPolaczenia) return false; // the check says so and stops
        pytanie = klucz;
        return p.Uzytkownik == Odpowiedz::Tak;
    };
    w.OtworzKalibracje = [&] { okno = 1; };
    w.OtworzAdaptacje = [&](int a) {
        okno = 2;
        adaptacja = a;
    };
    WykonajPolecenieWykresu(s, p.Kod, p.A, p.B, w);
    EXPECT_EQ(pytanie, p.Pytanie);
    EXPECT_EQ(okno, p.Okno);
    if (p.Okno == 2) {
        EXPECT_EQ(adaptacja, p.A);
    }
    // Every request flag from 3 to 319 in steps of 4 is checked. Only the expected one may be set,
    // so a command sets at most one request and a refused question sets none.
    for (int nr = 3; nr <= 319; nr += 4)
        EXPECT_EQ(s.Flaga(nr) != 0, nr == p.Zadanie) << "request " << nr;
}

using O = Odpowiedz;
// Codes 1, 2, 10 and 15 ask first, with keys 15, 16, 18 and 19, and set their request only on yes.
// Codes 11 and 16 open windows, and 16 passes A to the adaptation window. Codes 8 and 17 do
// nothing. The rest set their request without asking.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PolecenieWykresu,
    ::testing::Values(
        PrzypadekPolecenia{"0 settings group", 0, 56, 1, O::Tak, 0, Zadanie::ZapisNastawGrupowo, 0},
        PrzypadekPolecenia{"1 petrol map yes", 1, 0, 0, O::Tak, 15, Zadanie::KasowanieMapyWtryskowBenzyna, 0},
        PrzypadekPolecenia{"1 petrol map no", 1, 0, 0, O::Nie, 15, 0, 0},
        PrzypadekPolecenia{"1 petrol map offline", 1, 0, 0, O::BezPolaczenia, 0, 0, 0},
        PrzypadekPolecenia{"2 gas map yes", 2, 0, 0, O::Tak, 16, Zadanie::KasowanieMapyWtryskowGaz, 0},
        PrzypadekPolecenia{"2 gas map no", 2, 0, 0, O::Nie, 16, 0, 0},
        PrzypadekPolecenia{"3 multiplier table", 3, 0, 256, O::Tak, 0, Zadanie::ZapisMnoznika2D, 0},
        PrzypadekPolecenia{"4 RPM correction", 4, 25, 3, O::Tak, 0, Zadanie::ZapisKorektyObrotow, 0},
        PrzypadekPolecenia{"10 RPM correction erase yes", 10, 100, 0, O::Tak, 18,
                           Zadanie::KasowanieKorektyObrotow, 0},
        PrzypadekPolecenia{"10 RPM correction erase offline", 10, 100, 0, O::BezPolaczenia, 0, 0, 0},
        PrzypadekPolecenia{"11 calibration window", 11, 0, 0, O::Tak, 0, 0, 1},
        PrzypadekPolecenia{"12 read correction", 12, 145, 0, O::Tak, 0, Zadanie::OdczytKorekty, 0},
        PrzypadekPolecenia{"13 write correction", 13, 146, 0, O::Tak, 0, Zadanie::ZapisKorekty, 0},
        PrzypadekPolecenia{"14 new multiplier", 14, 120, 0, O::Tak, 0, Zadanie::NowyMnoznik, 0},
        PrzypadekPolecenia{"15 gas map after set up yes", 15, 0, 0, O::Tak, 19,
                           Zadanie::KasowanieMapyWtryskowGaz, 0},
        PrzypadekPolecenia{"15 gas map after set up no", 15, 0, 0, O::Nie, 19, 0, 0},
        PrzypadekPolecenia{"16 adaptation window", 16, 1, 0, O::Tak, 0, 0, 2},
        PrzypadekPolecenia{"8 is never acted on", 8, 1, 0, O::Tak, 0, 0, 0},
        PrzypadekPolecenia{"17 is never acted on", 17, 0, 0, O::Tak, 0, 0, 0}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

} // namespace
