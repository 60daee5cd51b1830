// Filtering of the collected maps, the statistics and proposals behind the PRO
// Set-up, and the flags of corrections that differ from their defaults.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;

namespace {

// Fills columns c0..c1, rows r0..r1 of both maps.
void Wypelnij(TObrazyTestowe& t, int c0, int c1, int r0, int r1, int benzyna, int gaz) {
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) {
            t.Komorka(t.MapaBenzyny, c, r) = static_cast<std::uint8_t>(benzyna);
            t.Komorka(t.MapaGazu, c, r) = static_cast<std::uint8_t>(gaz);
        }
}

// Idle region (columns 1..5, rows 1..4) petrol 30 / gas 25; load region
// (columns 2..11, rows 14..24) 100 / 100.
struct Mapy : TObrazyTestowe {
    Mapy(int gazBiegu = 25, int gazObciazenia = 100) {
        Nastawy[95] = 100;
        Nastawy[56] = 128;
        Wypelnij(*this, 1, 5, 1, 4, 30, gazBiegu);
        Wypelnij(*this, 2, 11, 14, 24, 100, gazObciazenia);
    }
};

TEST(Wykres3DFiltr, StatystykaINachylenia) {
    Mapy t;
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.Statystyka.LiczbaBenzyny[3], 20);
    EXPECT_EQ(s.Statystyka.SumaBenzyny[3], 600);
    EXPECT_EQ(s.Statystyka.LiczbaGazu[3], 20);
    EXPECT_EQ(s.Statystyka.SumaGazu[3], 500);
    EXPECT_EQ(s.Statystyka.LiczbaBenzyny[10], 110);
    EXPECT_EQ(s.Statystyka.SumaGazu[10], 11000);
    EXPECT_EQ(s.PrzedzialMin, 3);
    EXPECT_EQ(s.PrzedzialMax, 10);
    EXPECT_EQ(s.LiczbaPunktowCzasow, 130);
    EXPECT_EQ(s.PunktyCzasow[0].Benzyna, 30);
    EXPECT_EQ(s.PunktyCzasow[0].Gaz, 25);
    EXPECT_NEAR(s.Nachylenie1, 75.0 / 70.0, 1e-12);
    EXPECT_NEAR(s.Nachylenie2, 1.064377231674018, 1e-12);
    EXPECT_EQ(s.PropozycjaMnoznika, 106);
    EXPECT_EQ(s.LiczbaParBiegJalowy, 20);
    EXPECT_EQ(s.LiczbaParObciazenie, 110);
    // Petrol 5 above gas at idle: one step leaner.
    EXPECT_EQ(s.PropozycjaBiegJalowego, 127);
    EXPECT_EQ(s.KodUstawienia, 1);
    EXPECT_FALSE(s.ZakresRozszerzony);
    EXPECT_EQ(s.SkalaMnoznika, 250);
}

struct KodCase {
    const char* Nazwa;
    int GazBiegu, GazObciazenia, Jalowy;
    int Kod, Propozycja;
};
void PrintTo(const KodCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class KodyUstawienia : public testing::TestWithParam<KodCase> {};

TEST_P(KodyUstawienia, KodIPropozycjaBieguJalowego) {
    const KodCase& c = GetParam();
    Mapy t(c.GazBiegu, c.GazObciazenia);
    t.Nastawy[56] = static_cast<std::uint8_t>(c.Jalowy);
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.KodUstawienia, c.Kod);
    EXPECT_EQ(s.PropozycjaBiegJalowego, c.Propozycja);
}

const KodCase kody[] = {
    {"BiegZaBogaty", 25, 100, 128, 1, 127},     // D = 5
    {"BiegBardzoBogaty", 22, 100, 128, 1, 126}, // D = 8
    {"BiegZaUbogi", 37, 100, 128, 1, 130},      // D = -7
    {"BiegLekkoUbogi", 34, 100, 128, 1, 129},   // D = -4
    {"ObciazenieZaBogate", 28, 94, 128, 2, 128},   {"WszystkoWPorzadku", 28, 100, 128, 0, 128},
    {"PropozycjaPozaZakresem", 22, 100, 99, 1, 0}, // 99 - 2 = 97
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, KodyUstawienia, testing::ValuesIn(kody),
                         [](const testing::TestParamInfo<KodCase>& i) { return i.param.Nazwa; });

TEST(Wykres3DFiltr, ObciazenieOdWiersza14) {
    TObrazyTestowe t;
    Wypelnij(t, 1, 5, 1, 4, 30, 25);
    Wypelnij(t, 2, 7, 13, 13, 100, 80); // row 13 is not load
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.LiczbaParObciazenie, 0);
    EXPECT_EQ(s.KodUstawienia, 0);
    Wypelnij(t, 2, 7, 14, 14, 100, 80);
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.LiczbaParObciazenie, 6);
    EXPECT_EQ(s.KodUstawienia, 1);
}

TEST(Wykres3DFiltr, PusteMapyBezDzieleniaPrzezZero) {
    TObrazyTestowe t;
    t.Nastawy[56] = 128;
    t.Nastawy[95] = 100;
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.LiczbaPunktowCzasow, 0);
    EXPECT_EQ(s.Nachylenie1, 0);
    EXPECT_EQ(s.Nachylenie2, 0);
    EXPECT_EQ(s.PropozycjaMnoznika, 0);
    EXPECT_EQ(s.PropozycjaBiegJalowego, 0);
    EXPECT_EQ(s.KodUstawienia, 0);
    EXPECT_EQ(s.PrzedzialMin, 20);
    EXPECT_EQ(s.PrzedzialMax, 0);
    // Pairs only outside both regions (petrol = gas, a plane the smoothing keeps):
    // still no division; the low-speed slope has its one (0, 0) pair only.
    for (int c = 15; c <= 18; ++c)
        for (int r = 8; r <= 10; ++r)
            Wypelnij(t, c, c, r, r, 5 * c + 2 * r, 5 * c + 2 * r);
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.LiczbaParBiegJalowy, 0);
    EXPECT_EQ(s.PropozycjaBiegJalowego, 0);
    EXPECT_DOUBLE_EQ(s.Nachylenie1, 1.0);
    EXPECT_EQ(s.Nachylenie2, 0);
    EXPECT_EQ(s.PropozycjaMnoznika, 50);
}

TEST(Wykres3DFiltr, KolumnyNiskichObrotowIWiersz0) {
    TObrazyTestowe t;
    Wypelnij(t, 2, 9, 6, 6, 50, 50);
    t.Komorka(t.MapaBenzyny, 0, 6) = 30; // below 0.7 x 50
    t.Komorka(t.MapaBenzyny, 1, 6) = 70; // above 1.3 x 50
    t.Komorka(t.MapaGazu, 0, 6) = 40;
    t.Komorka(t.MapaGazu, 1, 6) = 60;
    t.Komorka(t.MapaBenzyny, 7, 0) = 51;
    t.Komorka(t.MapaGazu, 8, 0) = 50;
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(t.Komorka(t.MapaBenzyny, 0, 6), 0);
    EXPECT_EQ(t.Komorka(t.MapaBenzyny, 1, 6), 0);
    EXPECT_EQ(t.Komorka(t.MapaGazu, 0, 6), 40);
    EXPECT_EQ(t.Komorka(t.MapaGazu, 1, 6), 60);
    EXPECT_EQ(t.Komorka(t.MapaBenzyny, 7, 0), 0);
    EXPECT_EQ(t.Komorka(t.MapaGazu, 8, 0), 50);
}

TEST(Wykres3DFiltr, WygladzanieIDziury) {
    TObrazyTestowe t;
    Wypelnij(t, 3, 7, 9, 11, 60, 60);
    t.Komorka(t.MapaBenzyny, 5, 10) = 80; // a spike
    t.Komorka(t.MapaGazu, 5, 10) = 0;     // a hole
    t.Komorka(t.MapaGazu, 6, 10) = 64;    // within 5 of its neighbours' mean
    TStanWykresu s;
    FiltrujMapy(s, t.O());
    EXPECT_EQ(s.KopiaBenzyny[5 * 32 + 10], 60);
    EXPECT_EQ(t.Komorka(t.MapaBenzyny, 5, 10), 80); // the controller's map keeps it
    EXPECT_EQ(s.KopiaGazu[5 * 32 + 10], 61);        // (h 62 + g 60) / 2
    EXPECT_EQ(s.KopiaGazu[6 * 32 + 10], 64);
    // An edge cell has one neighbour pair only.
    EXPECT_EQ(s.KopiaBenzyny[3 * 32 + 10], 60);
    // Beyond the block nothing is filled.
    EXPECT_EQ(s.KopiaBenzyny[2 * 32 + 10], 0);
}

TEST(Wykres3DFiltr, ZakresRozszerzonyIPrzeliczenieUkladu) {
    TObrazyTestowe t;
    TStanWykresu s;
    EXPECT_FALSE(FiltrujMapy(s, t.O()));
    t.Komorka(t.MapaBenzyny, 10, 10) = 200;
    EXPECT_TRUE(FiltrujMapy(s, t.O()));
    EXPECT_TRUE(s.ZakresRozszerzony);
    EXPECT_FALSE(FiltrujMapy(s, t.O()));
    // Adaptation switched on and the layout not yet showing it.
    t.Nastawy[184] = 1;
    EXPECT_TRUE(FiltrujMapy(s, t.O()));
    s.Przyciski[PAdaptacja].Zaznaczony = true;
    EXPECT_FALSE(FiltrujMapy(s, t.O()));
    // The PRO warnings keep the layout fresh; never in the correction view.
    t.Nastawy[63] = 1;
    EXPECT_TRUE(FiltrujMapy(s, t.O()));
    EXPECT_EQ(s.SkalaMnoznika, 500);
    s.Widok = WidokKorekty;
    EXPECT_FALSE(FiltrujMapy(s, t.O()));
    // A cold reducer without the cold start setting.
    t.Nastawy[63] = 0;
    s.Widok = WidokOdchylki;
    s.TemperaturaReduktora = 30;
    EXPECT_TRUE(FiltrujMapy(s, t.O()));
    t.Nastawy[8] = 1;
    EXPECT_FALSE(FiltrujMapy(s, t.O()));
}

struct FlagaCase {
    const char* Nazwa;
    std::vector<std::pair<int, int>> Nastawy;
    int RekordKorekty; // -1: rpm correction neutral
    int Flagi;
};
void PrintTo(const FlagaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class FlagiKorekt : public testing::TestWithParam<FlagaCase> {};

TEST_P(FlagiKorekt, Bity) {
    const FlagaCase& c = GetParam();
    TObrazyTestowe t;
    t.Nastawy[1] = 4;
    for (int i = 96; i < 112; ++i)
        t.Nastawy[static_cast<std::size_t>(i)] = 128;
    for (const auto& [n, v] : c.Nastawy)
        t.Nastawy[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(v);
    if (c.RekordKorekty >= 0) t.Komorka(t.KorektaObrotow, c.RekordKorekty, 24) = 101;
    EXPECT_EQ(FlagiKorektNiedomyslnych(t.O()), c.Flagi);
}

const FlagaCase flagi[] = {
    {"Domyslne", {}, -1, 0},
    {"WtryskCylindra4", {{99, 130}}, -1, 0x001},
    {"WtryskCylindra5PozaLiczba", {{100, 130}}, -1, 0},
    {"ZeroToDomyslne", {{97, 0}}, -1, 0},
    {"DrugaTablica", {{104, 120}}, -1, 0x002},
    {"Nastawa179", {{179, 1}}, -1, 0x004},
    {"Nastawa29", {{29, 3}}, -1, 0x008},
    {"KorektaObrotow", {}, 19, 0x100},
    {"KorektaObrotowPozaTabela", {}, 20, 0},
    {"CisnienieGazu", {{129, 128}, {133, 140}}, -1, 0x200},
    {"CisnienieGazuBezPunktu0", {{129, 0}, {133, 140}}, -1, 0},
    {"TempReduktora", {{144, 98}, {147, 120}}, -1, 0x400},
    {"TempGazu", {{160, 98}, {175, 130}}, -1, 0x800},
    {"TempGazuBezX0", {{160, 0}, {175, 130}}, -1, 0},
    // A cylinder count beyond 8 reads no further than the eight per-cylinder settings.
    {"Cylindry255", {{1, 255}, {112, 7}, {120, 9}}, -1, 0},
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, FlagiKorekt, testing::ValuesIn(flagi),
                         [](const testing::TestParamInfo<FlagaCase>& i) { return i.param.Nazwa; });

} // namespace
