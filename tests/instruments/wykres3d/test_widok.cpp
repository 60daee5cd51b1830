// The view switch: the table view's petrol/gas choice and the correction
// buttons set from the controller's algorithm and feature bytes.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

struct WidokCase {
    const char* Nazwa;
    int Algorytm, Wersja, Funkcje; // settings 63, 117, 119
    int Zaznaczony;                // correction button checked before, -1 none
    // States of buttons 14, 16, 17, 18 afterwards (1 active, 2 grey), and the
    // checked one of 14..18 (-1 none).
    std::array<int, 4> Stany;
    int ZaznaczonyPo;
    std::vector<Z> Zdarzenia;
    int Przesuniecie;
};
void PrintTo(const WidokCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class WidokKorekt : public testing::TestWithParam<WidokCase> {};

TEST_P(WidokKorekt, PrzyciskiZUstawien) {
    const WidokCase& c = GetParam();
    TObrazyTestowe t;
    t.Nastawy[63] = static_cast<std::uint8_t>(c.Algorytm);
    t.Nastawy[117] = static_cast<std::uint8_t>(c.Wersja);
    t.Nastawy[119] = static_cast<std::uint8_t>(c.Funkcje);
    TStanWykresu s;
    s.Widok = WidokOdchylki;
    for (int i = PKorektaObrotow; i <= PKorektaCisnieniaGazu; ++i)
        s.Przyciski[static_cast<std::size_t>(i)].Zaznaczony = i == c.Zaznaczony;
    TSkutki k;
    UstawWidok(s, t.O(), WidokKorekty, k);
    const int przyciski[4] = {PKorektaObrotow, PKorektaTempReduktora, PKorektaTempGazu,
                              PKorektaCisnieniaGazu};
    int zaznaczony = -1;
    for (int i = 0; i < 4; ++i) {
        const przycisk& p = s.Przyciski[static_cast<std::size_t>(przyciski[i])];
        EXPECT_EQ(p.Stan, c.Stany[static_cast<std::size_t>(i)]) << "button " << przyciski[i];
        if (p.Zaznaczony) zaznaczony = przyciski[i];
    }
    EXPECT_EQ(zaznaczony, c.ZaznaczonyPo);
    EXPECT_EQ(k.Zdarzenia, c.Zdarzenia);
    EXPECT_EQ(s.PrzesuniecieKorekty, c.Przesuniecie);
    EXPECT_TRUE(k.Przelicz);
    EXPECT_FALSE(k.UkryjSiatke);
}

const WidokCase widoki[] = {
    {"StandardWszystkieDostepne", 0, 14, 0x0E, -1, {1, 1, 1, 1}, PKorektaObrotow, {}, 0},
    {"TempReduktoraWybrana",
     0,
     14,
     0x0E,
     PKorektaTempReduktora,
     {1, 1, 1, 1},
     PKorektaTempReduktora,
     {{12, 145, 0}},
     144},
    {"TempGazuWybrana", 0, 14, 0x0E, PKorektaTempGazu, {1, 1, 1, 1}, PKorektaTempGazu, {{12, 146, 0}}, 160},
    {"CisnienieGazuWybrane",
     0,
     14,
     0x0E,
     PKorektaCisnieniaGazu,
     {1, 1, 1, 1},
     PKorektaCisnieniaGazu,
     {{12, 144, 0}},
     128},
    // Gas pressure available but the version is 12: grey, unchecked, never chosen.
    {"CisnienieGazuSzareDlaWersji12",
     0,
     12,
     0x08,
     PKorektaCisnieniaGazu,
     {1, 2, 2, 2},
     PKorektaObrotow,
     {},
     0},
    {"TempGazuNiedostepnaSpadaNaObroty", 0, 14, 0x02, PKorektaTempGazu, {1, 1, 2, 2}, PKorektaObrotow, {}, 0},
    // PRO before version 13 has no rpm correction: nothing is checked.
    {"ProWersja12", 1, 12, 0x0E, -1, {2, 1, 1, 2}, -1, {}, 0},
    {"ProWersja12TempReduktora",
     1,
     12,
     0x0E,
     PKorektaTempReduktora,
     {2, 1, 1, 2},
     PKorektaTempReduktora,
     {{12, 145, 0}},
     144},
    {"ProWersja13", 1, 13, 0x0E, -1, {1, 1, 1, 1}, PKorektaObrotow, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, WidokKorekt, testing::ValuesIn(widoki),
                         [](const testing::TestParamInfo<WidokCase>& i) { return i.param.Nazwa; });

TEST(Wykres3DWidok, TabelaPamietaBenzyneIGaz) {
    TObrazyTestowe t;
    TStanWykresu s;
    TSkutki k;
    ASSERT_EQ(s.Widok, WidokTabeli);
    s.Przyciski[PGaz].Zaznaczony = false;
    UstawWidok(s, t.O(), WidokKorekty, k);
    EXPECT_TRUE(s.Przyciski[PBenzyna].Zaznaczony);
    EXPECT_TRUE(s.Przyciski[PGaz].Zaznaczony);
    UstawWidok(s, t.O(), WidokOdchylki, k);
    EXPECT_TRUE(k.UkryjSiatke);
    UstawWidok(s, t.O(), WidokTabeli, k);
    EXPECT_TRUE(s.Przyciski[PBenzyna].Zaznaczony);
    EXPECT_FALSE(s.Przyciski[PGaz].Zaznaczony);
    EXPECT_EQ(s.Widok, WidokTabeli);
}

TEST(Wykres3DStan, PoUtworzeniu) {
    TStanWykresu s;
    EXPECT_EQ(s.Widok, WidokTabeli);
    EXPECT_EQ(s.KolorTla, 0x88BD83u);
    EXPECT_EQ(s.OdcienieTla[0], 0x92C78Du);
    EXPECT_EQ(s.OdcienieTla[1], 0x7EB379u);
    EXPECT_EQ(s.OdcienieBenzyny[0], 0x5050FFu);
    EXPECT_EQ(s.OdcienieBenzyny[1], 0xA0A0FFu);
    EXPECT_EQ(s.KolorKursoraXor, 0xFFFF5Fu);
    EXPECT_EQ(s.TemperaturaReduktora, -128);
    EXPECT_EQ(s.LiczbaSondLambda, 2);
    EXPECT_EQ(s.TrybBankowObd, 2);
    int zaznaczone = 0;
    for (const przycisk& p : s.Przyciski) {
        EXPECT_EQ(p.Stan, 1);
        EXPECT_FALSE(p.Klikalny);
        EXPECT_EQ(p.Lewy, -1);
        zaznaczone += p.Zaznaczony;
    }
    EXPECT_EQ(zaznaczone, 8);
    EXPECT_EQ(s.Przyciski[PModel].MaskaWidokow, MaskaDeweloperska);
    EXPECT_EQ(s.Przyciski[PKasujEtykieta].MaskaWidokow, 0x7F);
    EXPECT_EQ(s.Przyciski[PKasujKorekte].Kolor, 0x0000FFu);
}

TEST(Wykres3DStan, KoloryIOdcienie) {
    EXPECT_EQ(Odcien(0x102030, 10), 0x1A2A3Au);
    EXPECT_EQ(Odcien(0xF0F0F0, 80), 0xFFFFFFu);
    EXPECT_EQ(Odcien(0x050505, -10), 0u);
    TStanWykresu s;
    s.UkladDoPrzeliczenia = false;
    UstawKolorGazu(s, 0x8000);
    EXPECT_EQ(s.Przyciski[PGaz].Kolor, 0x8000u);
    EXPECT_EQ(s.Przyciski[PKasujGaz].Kolor, 0x8000u);
    EXPECT_EQ(s.OdcienieGazu[1], 0xA0FFA0u);
    EXPECT_TRUE(s.UkladDoPrzeliczenia);
    UstawLiczbeSondLambda(s, 5);
    EXPECT_EQ(s.LiczbaSondLambda, 2);
    UstawLiczbeSondLambda(s, 0);
    EXPECT_EQ(s.LiczbaSondLambda, 0);
    s.WybranyBank = 3;
    UstawLiczbeBankowObd(s, 7);
    EXPECT_EQ(s.TrybBankowObd, 0);
    EXPECT_EQ(s.WybranyBank, 0);
}

TEST(Wykres3DStan, TekstyZSekcjiOpisowWykresu) {
    // Text k is key k + 1 up to 10, 11 is key 44, 14 the literal "PRO", ...
    const std::pair<int, int> klucze[] = {{0, 1},   {9, 10},  {10, 11}, {11, 44}, {12, 12}, {13, 13},
                                          {14, 0},  {15, 15}, {34, 34}, {35, 48}, {36, 47}, {37, 49},
                                          {39, 51}, {40, 53}, {41, 35}, {49, 43}, {50, 45}, {51, 46},
                                          {52, 52}, {53, 54}, {59, 60}, {60, 0},  {-1, 0}};
    for (const auto& [indeks, klucz] : klucze)
        EXPECT_EQ(KluczTekstu(indeks), klucz) << indeks;
    // Every button's caption is a text the owner fills.
    for (const przycisk& p : PrzyciskiPoczatkowe())
        EXPECT_TRUE(p.Napis == 14 || KluczTekstu(p.Napis) > 0) << p.Napis;
}

} // namespace
