// The chart's layout: rectangles and pitches of each view, the button bar per
// algorithm, view and feature bits, scales, table and grid headers, and the
// font searches, with texts measured by the test tools.
#include "NarzedziaTestowe.h"
#include "ObrazyTestowe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace wykres3d;
using testy::TObrazyTestowe;

namespace {

struct Uklad {
    TObrazyTestowe t;
    TObrazyWykresu o = t.O();
    TTekstyWykresu teksty = testy::TekstyAngielskie();
    testy::TNarzedziaTestowe n;
    TStanWykresu s;

    TUkladSiatki Przelicz(int W, int H, TPlotno& p) {
        const TKontekstRysowania k{o, teksty, W, H};
        return PrzeliczUklad(s, k, p);
    }
    TUkladSiatki Przelicz(int W, int H) {
        TPlotno p(n);
        return Przelicz(W, H, p);
    }
    void Zaznacz(int przycisk, bool z = true) {
        s.Przyciski[static_cast<std::size_t>(przycisk)].Zaznaczony = z;
    }
    // View 5 with one of the correction buttons selected.
    void NaKorekcie(int przycisk) {
        s.Widok = wykres3d::WidokKorekty;
        for (int i = PKorektaObrotow; i <= PKorekta5; ++i)
            Zaznacz(i, i == przycisk);
    }
};

// --- Rectangles ---

struct ProstokatyCase {
    const char* Nazwa;
    int W, H;
    std::function<void(Uklad&)> Ustaw;
    // -1: not checked.
    int ObszarWysokosc, ObszarDol, WysokoscWiersza, SzerokoscKolumny, TabelaDol, SiatkaGora;
};
void PrintTo(const ProstokatyCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class Prostokaty : public testing::TestWithParam<ProstokatyCase> {};

TEST_P(Prostokaty, WymiaryWidoku) {
    const ProstokatyCase& c = GetParam();
    Uklad u;
    c.Ustaw(u);
    u.Przelicz(c.W, c.H);
    const auto sprawdz = [](int oczekiwana, int wartosc, const char* nazwa) {
        if (oczekiwana >= 0) {
            EXPECT_EQ(wartosc, oczekiwana) << nazwa;
        }
    };
    sprawdz(c.ObszarWysokosc, u.s.ObszarWysokosc, "ObszarWysokosc");
    sprawdz(c.ObszarDol, u.s.ObszarDol, "ObszarDol");
    sprawdz(c.WysokoscWiersza, u.s.WysokoscWiersza, "WysokoscWiersza");
    sprawdz(c.SzerokoscKolumny, u.s.SzerokoscKolumny, "SzerokoscKolumny");
    sprawdz(c.TabelaDol, u.s.TabelaDol, "TabelaDol");
    sprawdz(c.SiatkaGora, u.s.SiatkaGora, "SiatkaGora");
}

const ProstokatyCase prostokaty[] = {
    {"Mapa2DWysokosc500", 800, 500, [](Uklad& u) { u.s.Widok = WidokMapy2D; }, 387, 412, -1, -1, -1, -1},
    {"OdchylkaWysokosc500", 800, 500, [](Uklad& u) { u.s.Widok = WidokOdchylki; }, 387, 412, -1, -1, -1, -1},
    {"EdytorKorektyWysokosc500", 800, 500, [](Uklad& u) { u.NaKorekcie(PKorektaTempReduktora); }, 437, 462,
     -1, -1, -1, -1},
    {"Tabela800x480", 800, 480,
     [](Uklad& u) {
         u.s.Widok = WidokTabeli;
         u.Zaznacz(PSlupki, false);
     },
     -1, -1, 18, 32, 472, -1},
    {"TabelaZAdaptacjaZostawiaMiejsceNaNaglowek", 800, 480,
     [](Uklad& u) {
         u.s.Widok = WidokTabeli;
         u.Zaznacz(PSlupki, false);
         u.t.Nastawy[184] = 1;
     },
     -1, -1, 17, 32, 462, -1},
    {"TabelaZWykresemSlupkowym", 800, 480, [](Uklad& u) { u.s.Widok = WidokTabeli; }, 182, 442, 9, 32, 238,
     -1},
    {"SiatkaKorektyPodTabela", 800, 480, [](Uklad& u) { u.NaKorekcie(PKorektaObrotow); }, -1, -1, 9, 32, 238,
     244},
    {"SiatkaKorektyBezTabeli", 800, 480,
     [](Uklad& u) {
         u.NaKorekcie(PKorektaObrotow);
         u.Zaznacz(PTabela, false);
     },
     -1, -1, 18, -1, -1, 4},
};
INSTANTIATE_TEST_SUITE_P(Uklad, Prostokaty, testing::ValuesIn(prostokaty),
                         [](const testing::TestParamInfo<ProstokatyCase>& i) { return i.param.Nazwa; });

TEST(Uklad, SiatkaKorektyMaSwojeMiejsceIRozmiar) {
    Uklad u;
    u.NaKorekcie(PKorektaObrotow);
    const TUkladSiatki g = u.Przelicz(800, 480);
    EXPECT_EQ(g.Akcja, TUkladSiatki::TAkcja::Pokaz);
    EXPECT_EQ(u.s.SiatkaLewa, 118);
    EXPECT_EQ(u.s.SiatkaSzerokoscKolumny, 32);
    EXPECT_EQ(u.s.SiatkaWysokoscWiersza, 9);
    EXPECT_EQ(g.Lewa, 118);
    EXPECT_EQ(g.Gora, 244);
    EXPECT_EQ(g.Szerokosc, 21 * 32 + 4);
    EXPECT_EQ(g.Wysokosc, 26 * 9 + 4);
    EXPECT_EQ(g.SzerokoscKolumny, 31);
    EXPECT_EQ(g.WysokoscWiersza, 8);
    EXPECT_EQ(g.GradientPoczatek, Odcien(u.s.KolorTla, 10));
    EXPECT_EQ(g.GradientKoniec, Odcien(u.s.KolorTla, -10));
    EXPECT_EQ(u.s.KursorSiatkiKolumna, -1);
}

TEST(Uklad, KomorkaTekstuTabeli) {
    // 3 x row height below the column width: the row height decides.
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.Zaznacz(PSlupki, false);
    u.Przelicz(800, 480);
    EXPECT_EQ(u.s.CzcionkaKomorki, static_cast<int>(0.12 * 32 + 4));
    u.Zaznacz(PSlupki);
    u.Przelicz(800, 480);
    EXPECT_EQ(u.s.CzcionkaKomorki, static_cast<int>(0.29 * 9 + 4));
}

TEST(Uklad, PonizejMarginesowNicUjemnego) {
    for (const int widok : {WidokOdchylki, WidokMapy2D, WidokTabeli, WidokKorekty}) {
        Uklad u;
        u.s.Widok = widok;
        TPlotno p(u.n);
        u.Przelicz(40, 20, p);
        EXPECT_GE(u.s.ObszarSzerokosc, 0) << widok;
        EXPECT_GE(u.s.ObszarWysokosc, 0) << widok;
        EXPECT_GE(u.s.WysokoscWiersza, 0) << widok;
        EXPECT_GE(u.s.SzerokoscKolumny, 0) << widok;
        EXPECT_GE(u.s.CzcionkaKomorki, 1) << widok;
        EXPECT_GE(u.s.CzcionkaBloku, 1) << widok;
        EXPECT_GE(u.s.SiatkaCzcionkaNaglowka, 1) << widok;
        EXPECT_GE(u.s.SiatkaCzcionkaKomorki, 1) << widok;
        for (const TRysunek* r : testy::Rysunki(p, TRodzajRysunku::Tekst))
            EXPECT_GE(r->Czcionka.Rozmiar, 1) << r->Tekst;
    }
}

TEST(Uklad, ZakresXZUstawieniaLubRozszerzonejMapy) {
    Uklad u;
    u.s.Widok = WidokOdchylki;
    u.Przelicz(800, 500);
    EXPECT_EQ(u.s.ZakresX, 200);
    u.s.ZakresRozszerzony = true;
    u.Przelicz(800, 500);
    EXPECT_EQ(u.s.ZakresX, 255);
    u.s.ZakresRozszerzony = false;
    u.t.Nastawy[31] = 0x01;
    u.Przelicz(800, 500);
    EXPECT_EQ(u.s.ZakresX, 255);
}

TEST(Uklad, PrzyciskiAlgorytmuIFlagiWidoku) {
    Uklad u;
    u.t.Nastawy[63] = 1;
    u.t.Nastawy[184] = 1;
    u.s.KodUstawienia = 2;
    EXPECT_TRUE(UkladNieaktualny(u.s, u.o));
    u.NaKorekcie(PKorektaObrotow);
    u.Zaznacz(PObd);
    u.Zaznacz(PTabela, false);
    u.Przelicz(800, 500);
    EXPECT_FALSE(UkladNieaktualny(u.s, u.o));
    EXPECT_FALSE(u.s.Przyciski[PStandard].Zaznaczony);
    EXPECT_TRUE(u.s.Przyciski[PPro].Zaznaczony);
    EXPECT_TRUE(u.s.Przyciski[PUstawienie].Zaznaczony);
    EXPECT_TRUE(u.s.Przyciski[PAdaptacja].Zaznaczony);
    EXPECT_FALSE(u.s.TabelaWidoczna);
    EXPECT_TRUE(u.s.TabelaObdWidoczna);
    EXPECT_FALSE(u.s.EdytorKorekty);
    // Neither algorithm: both buttons clear, and the layout is never out of date.
    u.t.Nastawy[63] = 7;
    u.Przelicz(800, 500);
    EXPECT_FALSE(u.s.Przyciski[PStandard].Zaznaczony);
    EXPECT_FALSE(u.s.Przyciski[PPro].Zaznaczony);
    EXPECT_FALSE(UkladNieaktualny(u.s, u.o));
}

// --- Button bar ---

struct PasekCase {
    const char* Nazwa;
    int Algorytm, Widok, Nastawa118, Nastawa119, TrybBankow;
    std::set<int> Umieszczone;
};
void PrintTo(const PasekCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class Pasek : public testing::TestWithParam<PasekCase> {};

TEST_P(Pasek, UmieszczonePrzyciski) {
    const PasekCase& c = GetParam();
    Uklad u;
    u.t.Nastawy[63] = static_cast<std::uint8_t>(c.Algorytm);
    u.t.Nastawy[118] = static_cast<std::uint8_t>(c.Nastawa118);
    u.t.Nastawy[119] = static_cast<std::uint8_t>(c.Nastawa119);
    u.s.Widok = c.Widok;
    u.s.TrybBankowObd = c.TrybBankow;
    u.Przelicz(800, 600);
    std::set<int> umieszczone;
    for (int i = 0; i < LiczbaPrzyciskow; ++i) {
        const przycisk& p = u.s.Przyciski[static_cast<std::size_t>(i)];
        if (p.Lewy != -1) umieszczone.insert(i);
        // Placed and active is clickable; nothing else is.
        EXPECT_EQ(p.Klikalny, p.Lewy != -1 && p.Stan == 1) << "button " << i;
    }
    EXPECT_EQ(umieszczone, c.Umieszczone);
    // Never on the bar: ALGORITHM, Standard, PRO and Lambda probe.
    for (const int i : {PAlgorytm, PStandard, PPro, PSondaLambda})
        EXPECT_FALSE(u.s.Przyciski[static_cast<std::size_t>(i)].Klikalny) << i;
}

const PasekCase paski[] = {
    {"StandardOdchylka", 0, WidokOdchylki, 0x08, 0x20, 0, {PKalibracja, PKasujBenzyne, PKasujGaz}},
    {"ProOdchylkaZeWszystkim",
     1,
     WidokOdchylki,
     0x08,
     0x20,
     0,
     {PKalibracja, PUstawienie, PAdaptacja, PMnoznik, PBiegJalowy, PKasujBenzyne, PKasujGaz}},
    {"ProBezBiegJalowegoIAdaptacji",
     1,
     WidokMapy2D,
     0,
     0,
     0,
     {PKalibracja, PUstawienie, PMnoznik, PKasujBenzyne, PKasujGaz}},
    {"StandardTabela",
     0,
     WidokTabeli,
     0,
     0,
     0,
     {PKalibracja, PBenzyna, PGaz, PSlupki, PKasujBenzyne, PKasujGaz}},
    {"KorektaBezObd",
     0,
     WidokKorekty,
     0,
     0,
     0,
     {PKorektaObrotow, PKorektaTempReduktora, PKorektaTempGazu, PKorektaCisnieniaGazu, PTabela, PJednostka,
      PKasujKorekte}},
    {"KorektaZObdJednegoBanku",
     0,
     WidokKorekty,
     0,
     0,
     1,
     {PKorektaObrotow, PKorektaTempReduktora, PKorektaTempGazu, PKorektaCisnieniaGazu, PTabela, PJednostka,
      PObd, PKasujKorekte}},
    {"KorektaZObdDwochBankow",
     1,
     WidokKorekty,
     0x08,
     0x20,
     2,
     {PKorektaObrotow, PKorektaTempReduktora, PKorektaTempGazu, PKorektaCisnieniaGazu, PTabela, PJednostka,
      PObd, PBank, PKasujKorekte}},
};
INSTANTIATE_TEST_SUITE_P(Uklad, Pasek, testing::ValuesIn(paski),
                         [](const testing::TestParamInfo<PasekCase>& i) { return i.param.Nazwa; });

TEST(Uklad, PasekRzedamiOd4IKasowanieNaDole) {
    Uklad u;
    u.t.Nastawy[63] = 1;
    u.t.Nastawy[118] = 0x08;
    u.s.Widok = WidokOdchylki;
    TPlotno p(u.n);
    u.Przelicz(800, 500, p);
    const auto prostokat = [&](int i) {
        const przycisk& b = u.s.Przyciski[static_cast<std::size_t>(i)];
        return std::array<int, 4>{b.Lewy, b.Gora, b.Prawy, b.Dol};
    };
    EXPECT_EQ(prostokat(PKalibracja), (std::array<int, 4>{4, 4, 114, 24}));
    EXPECT_EQ(prostokat(PUstawienie), (std::array<int, 4>{4, 26, 114, 46}));
    // The mixture label moves down to the middle: H / 2 - 37; its spin follows the caption.
    EXPECT_EQ(prostokat(PMnoznik), (std::array<int, 4>{4, 250 - 37 + 15, 114, 250 - 37 + 35}));
    // ERASE at H - 61, its buttons below.
    EXPECT_EQ(prostokat(PKasujBenzyne), (std::array<int, 4>{4, 454, 114, 474}));
    EXPECT_EQ(prostokat(PKasujGaz), (std::array<int, 4>{4, 476, 114, 496}));
    const TRysunek* kasuj = testy::Tekst(p, "ERASE");
    ASSERT_NE(kasuj, nullptr);
    EXPECT_EQ(kasuj->Y1, 439);
    EXPECT_EQ(kasuj->Czcionka.Kolor, 0x800000u);
    // Centred in 4..114: 5 characters of 6 pixels.
    EXPECT_EQ(kasuj->X1, 4 + (110 - 30) / 2);
    // The spin shows the multiplier and both step boxes.
    u.t.Nastawy[95] = 115;
    u.t.Nastawy[56] = 128;
    TPlotno q(u.n);
    u.Przelicz(800, 500, q);
    EXPECT_NE(testy::Tekst(q, "1.15"), nullptr);
    EXPECT_NE(testy::Tekst(q, "0.00"), nullptr) << "idle multiplier 128 is 0.00";
}

TEST(Uklad, PrzyciskMnoznikaPodpisanyWStandardzie) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    TPlotno p(u.n);
    u.Przelicz(800, 500, p);
    EXPECT_NE(testy::Tekst(p, "Multiplier"), nullptr);
    EXPECT_EQ(testy::Tekst(p, "Bar chart"), nullptr);
    u.t.Nastawy[63] = 1;
    TPlotno q(u.n);
    u.Przelicz(800, 500, q);
    EXPECT_NE(testy::Tekst(q, "Bar chart"), nullptr);
}

TEST(Uklad, BankPokazujeWybor) {
    const std::pair<int, const char*> wybory[] = {
        {0, "Bank  1"}, {1, "Bank  2"}, {2, "Bank  1 + 2"}, {3, "Bank  1 & 2"}};
    for (const auto& [bank, tekst] : wybory) {
        Uklad u;
        u.NaKorekcie(PKorektaObrotow);
        u.s.TrybBankowObd = 2;
        u.s.WybranyBank = bank;
        TPlotno p(u.n);
        u.Przelicz(800, 500, p);
        EXPECT_NE(testy::Tekst(p, tekst), nullptr) << tekst;
    }
}

// --- Scales ---

std::vector<std::string> TekstyMiedzy(const TPlotno& p, int y0, int y1, int x0, int x1) {
    std::vector<const TRysunek*> r;
    for (const TRysunek* t : testy::Rysunki(p, TRodzajRysunku::Tekst))
        if (t->Y1 >= y0 && t->Y1 <= y1 && t->X1 >= x0 && t->X1 <= x1) r.push_back(t);
    std::sort(r.begin(), r.end(), [](const TRysunek* a, const TRysunek* b) {
        return a->X1 != b->X1 ? a->X1 < b->X1 : a->Y1 > b->Y1;
    });
    std::vector<std::string> w;
    for (const TRysunek* t : r)
        w.push_back(t->Tekst);
    return w;
}

TEST(Uklad, SkalaCzasuDo20Lub25) {
    Uklad u;
    u.s.Widok = WidokOdchylki;
    TPlotno p(u.n);
    u.Przelicz(800, 500, p);
    const int D = u.s.ObszarDol;
    EXPECT_EQ(TekstyMiedzy(p, D + 6, D + 6, 0, 800),
              (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}));
    u.t.Nastawy[31] = 0x01;
    TPlotno q(u.n);
    u.Przelicz(800, 500, q);
    EXPECT_EQ(TekstyMiedzy(q, D + 6, D + 6, 0, 800),
              (std::vector<std::string>{"0", "5", "10", "15", "20", "25"}));
    // Grid lines at the 5 ms marks of the 25.5 ms range.
    int pionowe = 0;
    for (const TRysunek* l : testy::Rysunki(q, TRodzajRysunku::Linia))
        if (l->Pioro.Styl == TStylPiora::Kropki && l->X1 == l->X2) {
            ++pionowe;
            const int j = pionowe;
            EXPECT_EQ(l->X1, static_cast<int>(u.s.ObszarSzerokosc * 0.1957 * j + u.s.ObszarLewy));
        }
    EXPECT_EQ(pionowe, 5);
}

struct SkalaCase {
    const char* Nazwa;
    int Algorytm, H;
    std::vector<std::string> Etykiety; // deviation labels, bottom to top
    double ZeroUlamek;                 // zero line at this fraction of the height
    bool PrawaSkala, Mieszanka;
};
void PrintTo(const SkalaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class SkalaOdchylki : public testing::TestWithParam<SkalaCase> {};

TEST_P(SkalaOdchylki, EtykietyLiniaZeraIPodpisy) {
    const SkalaCase& c = GetParam();
    Uklad u;
    u.t.Nastawy[63] = static_cast<std::uint8_t>(c.Algorytm);
    u.s.Widok = WidokOdchylki;
    TPlotno p(u.n);
    u.Przelicz(800, c.H, p);
    const int L = u.s.ObszarLewy, D = u.s.ObszarDol, Hh = u.s.ObszarWysokosc;
    std::vector<std::string> lewe;
    for (const TRysunek* t : testy::Rysunki(p, TRodzajRysunku::Tekst))
        if (t->X1 + static_cast<int>(t->Tekst.size()) * 6 == L - 6) lewe.push_back(t->Tekst);
    EXPECT_EQ(lewe, c.Etykiety);
    const int zero = c.ZeroUlamek == 0.5 ? static_cast<int>(D - Hh * 0.5) : D - Hh * 2 / 5;
    bool linia = false;
    for (const TRysunek* l : testy::Rysunki(p, TRodzajRysunku::Linia))
        linia = linia || (l->Pioro.Kolor == 0x808080 && l->Pioro.Styl == TStylPiora::Ciagly &&
                          l->Y1 == zero && l->Y2 == zero && l->X1 == L);
    EXPECT_TRUE(linia);
    EXPECT_EQ(testy::Tekst(p, "2.5") != nullptr, c.PrawaSkala);
    EXPECT_EQ(testy::Tekst(p, "Multiplier") != nullptr, c.PrawaSkala);
    EXPECT_EQ(testy::Tekst(p, "Rich mixture") != nullptr, c.Mieszanka);
    EXPECT_EQ(testy::Tekst(p, "Lean mixture") != nullptr, c.Mieszanka);
    EXPECT_NE(testy::Tekst(p, "Petrol-Gas[ms]"), nullptr);
}

const SkalaCase skale[] = {
    {"Standard", 0, 500, {"-4", "-2", "0", "+2", "+4"}, 0.4, true, false},
    {"ProWysoki", 1, 500, {"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"}, 0.5, false, true},
    // 240 high: a plot of 153 pixels, too low for the mixture captions.
    {"ProNiski", 1, 240, {"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"}, 0.5, false, false},
};
INSTANTIATE_TEST_SUITE_P(Uklad, SkalaOdchylki, testing::ValuesIn(skale),
                         [](const testing::TestParamInfo<SkalaCase>& i) { return i.param.Nazwa; });

TEST(Uklad, SkalaObciazeniaLubCisnienia) {
    Uklad u;
    u.s.Widok = WidokMapy2D;
    TPlotno p(u.n);
    u.Przelicz(800, 500, p);
    EXPECT_NE(testy::Tekst(p, "Load[%] "), nullptr);
    EXPECT_NE(testy::Tekst(p, "100"), nullptr);
    u.t.Nastawy[31] = 0x02;
    u.t.Nastawy[0] = 1;
    TPlotno q(u.n);
    u.Przelicz(800, 500, q);
    EXPECT_NE(testy::Tekst(q, "Pressure[bar]"), nullptr);
    EXPECT_NE(testy::Tekst(q, "2"), nullptr);
    EXPECT_NE(testy::Tekst(q, "0.6"), nullptr) << "30 x 0.02 in 15 digits";
    EXPECT_EQ(testy::Tekst(q, "100"), nullptr);
}

TEST(Uklad, LegendaTylkoNaSzerokimWykresie) {
    Uklad u;
    u.s.Widok = WidokOdchylki;
    TPlotno p(u.n);
    u.Przelicz(800, 500, p);
    const TRysunek* benzyna = testy::Tekst(p, "----Petrol");
    const TRysunek* gaz = testy::Tekst(p, "----Gas");
    ASSERT_NE(benzyna, nullptr);
    ASSERT_NE(gaz, nullptr);
    EXPECT_EQ(benzyna->Czcionka.Kolor, u.s.KolorBenzyny);
    EXPECT_EQ(gaz->X1, benzyna->X1 + 10 * 6 + 8);
    TPlotno q(u.n);
    u.Przelicz(178 + 150, 500, q);
    EXPECT_EQ(testy::Tekst(q, "----Petrol"), nullptr);
}

// --- Tables and the correction grid ---

TEST(Uklad, NaglowkiTabeli) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.Zaznacz(PSlupki, false);
    u.s.KopiaBenzyny[5 * 32 + 7] = 30;
    TPlotno p(u.n);
    u.Przelicz(800, 480, p);
    EXPECT_NE(testy::Tekst(p, "P-G"), nullptr);
    EXPECT_NE(testy::Tekst(p, "600"), nullptr);
    EXPECT_NE(testy::Tekst(p, "6300"), nullptr);
    const TRysunek* najwyzszy = testy::Tekst(p, "100");
    ASSERT_NE(najwyzszy, nullptr);
    // The header row is row 25, the top one; load 100 is row 24 below it.
    EXPECT_EQ(najwyzszy->X1, 118 + 4);
    EXPECT_TRUE(najwyzszy->Czcionka.Pogrubiona);
    EXPECT_EQ(najwyzszy->Czcionka.Kolor, 0x800000u);
    // Every data cell is drawn and its status kept.
    EXPECT_EQ(u.s.StanKomorek[5 * 32 + 7], 1);
    EXPECT_EQ(std::count(u.s.StanKomorek.begin(), u.s.StanKomorek.begin() + 1024, 0), 1023);

    const std::pair<std::pair<bool, bool>, const char*> narozniki[] = {
        {{true, false}, "Pet"}, {{false, true}, "Gas"}, {{false, false}, ""}};
    for (const auto& [wybor, tekst] : narozniki) {
        u.Zaznacz(PBenzyna, wybor.first);
        u.Zaznacz(PGaz, wybor.second);
        TPlotno q(u.n);
        u.Przelicz(800, 480, q);
        EXPECT_EQ(testy::Tekst(q, "P-G"), nullptr);
        if (*tekst) {
            EXPECT_NE(testy::Tekst(q, tekst), nullptr) << tekst;
        }
    }
}

// Corners and units are texts of the language: a Thai word's first character may be a
// leading vowel, which abbreviates nothing.
TEST(Uklad, NarozaIJednostkiZTekstowJezyka) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.teksty[TekstNaroznikaObu] = "บ.-ก.";
    u.teksty[TekstNaroznikaBenzyny] = "เบนซิน";
    u.teksty[TekstNaroznikaGazu] = "แก๊ส";
    u.teksty[TekstMs] = "[мс]";
    u.teksty[TekstProcent] = "[proc]";
    u.teksty[TekstSiatkiStandard] = "мс/об";
    const std::pair<std::pair<bool, bool>, const char*> narozniki[] = {
        {{true, true}, "บ.-ก."}, {{true, false}, "เบนซิน"}, {{false, true}, "แก๊ส"}};
    for (const auto& [wybor, tekst] : narozniki) {
        u.Zaznacz(PBenzyna, wybor.first);
        u.Zaznacz(PGaz, wybor.second);
        TPlotno p(u.n);
        u.Przelicz(800, 480, p);
        EXPECT_NE(testy::Tekst(p, tekst), nullptr) << tekst;
        EXPECT_EQ(testy::Tekst(p, "P-G"), nullptr);
    }
    // The unit button of the correction view's table.
    u.NaKorekcie(PKorektaObrotow);
    u.Zaznacz(PTabela);
    TPlotno p(u.n);
    u.Przelicz(800, 480, p);
    EXPECT_NE(testy::Tekst(p, "[мс]"), nullptr);
    u.Zaznacz(PJednostka);
    TPlotno q(u.n);
    u.Przelicz(800, 480, q);
    EXPECT_NE(testy::Tekst(q, "[proc]"), nullptr);
    EXPECT_EQ(testy::Tekst(q, "[ms]"), nullptr);

    // The deviation scale and the correction grid's corner.
    u.s.Widok = WidokOdchylki;
    TPlotno r(u.n);
    u.Przelicz(800, 500, r);
    EXPECT_NE(testy::Tekst(r, "Petrol-Gas[мс]"), nullptr);
    u.NaKorekcie(PKorektaObrotow);
    u.Zaznacz(PTabela, false);
    EXPECT_EQ(u.Przelicz(800, 480).Naroznik, "мс/об");
}

TEST(Uklad, NaglowkiTabeliObd) {
    Uklad u;
    u.NaKorekcie(PKorektaObrotow);
    u.Zaznacz(PTabela, false);
    u.Zaznacz(PObd);
    TPlotno p(u.n);
    u.Przelicz(800, 480, p);
    EXPECT_NE(testy::Tekst(p, "12"), nullptr) << "3 x 100 x 0.04 in 15 digits";
    EXPECT_NE(testy::Tekst(p, "100"), nullptr);
    // In the correction view the headers are not bold.
    EXPECT_FALSE(testy::Tekst(p, "100")->Czcionka.Pogrubiona);
}

struct SiatkaCase {
    const char* Nazwa;
    int Algorytm;
    const char* Naroznik;
    const char* Gorny;
    const char* Dolny;
};
void PrintTo(const SiatkaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class NaglowkiSiatki : public testing::TestWithParam<SiatkaCase> {};

TEST_P(NaglowkiSiatki, PoAlgorytmie) {
    const SiatkaCase& c = GetParam();
    Uklad u;
    u.t.Nastawy[63] = static_cast<std::uint8_t>(c.Algorytm);
    u.NaKorekcie(PKorektaObrotow);
    const TUkladSiatki g = u.Przelicz(800, 480);
    EXPECT_EQ(g.Naroznik, c.Naroznik);
    EXPECT_EQ(g.NaglowkiWierszy.front(), c.Gorny);
    EXPECT_EQ(g.NaglowkiWierszy.back(), c.Dolny);
    EXPECT_EQ(g.NaglowkiKolumn.front(), "600");
    EXPECT_EQ(g.NaglowkiKolumn.back(), "6300");
}

const SiatkaCase siatki[] = {
    {"Standard", 0, "ms/rpm", "20.0", "0.8"},
    {"Pro", 1, "%/rpm", "100", "4"},
};
INSTANTIATE_TEST_SUITE_P(Uklad, NaglowkiSiatki, testing::ValuesIn(siatki),
                         [](const testing::TestParamInfo<SiatkaCase>& i) { return i.param.Nazwa; });

TEST(Uklad, EdytorKorektyChowaSiatkeIRysujeOsie) {
    Uklad u;
    u.NaKorekcie(PKorektaCisnieniaGazu);
    TPlotno p(u.n);
    EXPECT_EQ(u.Przelicz(800, 500, p).Akcja, TUkladSiatki::TAkcja::Ukryj);
    EXPECT_NE(testy::Tekst(p, "2.5"), nullptr);
    EXPECT_NE(testy::Tekst(p, "Pressure[bar]"), nullptr);
    EXPECT_NE(testy::Tekst(p, "-50"), nullptr);
    EXPECT_NE(testy::Tekst(p, "[%]"), nullptr);
    u.NaKorekcie(PKorektaTempGazu);
    TPlotno q(u.n);
    u.Przelicz(800, 500, q);
    EXPECT_NE(testy::Tekst(q, "-30"), nullptr);
    EXPECT_NE(testy::Tekst(q, "100"), nullptr);
    EXPECT_NE(testy::Tekst(q, "[\u00B0C]"), nullptr);
    // Other views leave the grid as it is.
    u.s.Widok = WidokOdchylki;
    EXPECT_EQ(u.Przelicz(800, 500).Akcja, TUkladSiatki::TAkcja::Bez);
}

// --- Font searches ---

TEST(Uklad, SzukanieCzcionki) {
    EXPECT_EQ(SzukajCzcionki(40, [](int r) { return r >= 10; }), 9);
    EXPECT_EQ(SzukajCzcionki(40, [](int) { return false; }), 40);
    EXPECT_EQ(SzukajCzcionki(34, [](int) { return false; }), 34);
    // Too large from the first size on: size 2.
    EXPECT_EQ(SzukajCzcionki(40, [](int) { return true; }), 2);
}

TEST(Uklad, CzcionkiBlokowISiatki) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.Przelicz(800, 480);
    // Rows of 9: "-0.0" is 2 x size high, more than 45 from size 23 on.
    EXPECT_EQ(u.s.CzcionkaBloku, 22);
    u.Zaznacz(PSlupki, false);
    u.Przelicz(800, 480);
    // "-0.0" and a blank (5 x 3/4 size) are wider than 4 x 32 from size 35: a
    // blank stays between the blocks' texts.
    EXPECT_EQ(u.s.CzcionkaBloku, 34);

    u.NaKorekcie(PKorektaObrotow);
    u.Przelicz(800, 800);
    ASSERT_EQ(u.s.SiatkaSzerokoscKolumny, 32);
    ASSERT_EQ(u.s.SiatkaWysokoscWiersza, 15);
    // "ms/rpm" is wider than 28 from size 7 (6 x 5), which the headers take
    // all the same, the smallest readable size; the corner in a narrower face
    // (6 x 5 x 0.87). "5000" is higher than 15 from size 8.
    EXPECT_EQ(u.s.SiatkaCzcionkaNaglowka, NajmniejszaCzcionka);
    EXPECT_EQ(u.s.SiatkaRozciagniecieNaroznika, 87);
    EXPECT_EQ(u.s.SiatkaRozciagniecieNaglowka, 100);
    EXPECT_EQ(u.s.SiatkaKolumnyNaNaglowek, 1);
    EXPECT_EQ(u.s.SiatkaCzcionkaKomorki, 7);
}

// A wide table keeps the cell font for its headers; a narrow one takes the smallest
// readable size, a narrower face where the row headers need it, and joins the
// rpm headers in runs of columns ending at the last one, each labelled with its
// last column's rpm, right-aligned with two pixels kept free on its left.
TEST(Uklad, NaglowkiTabeliWWaskiejTabeli) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.Zaznacz(PSlupki, false);
    u.Przelicz(800, 480);
    EXPECT_EQ(u.s.CzcionkaNaglowkow.Rozmiar, u.s.CzcionkaKomorki);
    EXPECT_TRUE(u.s.CzcionkaNaglowkow.Pogrubiona);
    EXPECT_EQ(u.s.CzcionkaNaglowkow.Rozciagniecie, 100);
    EXPECT_EQ(u.s.KolumnyNaNaglowek, 1);

    TPlotno p(u.n);
    u.Przelicz(400, 500, p);
    const int SK = u.s.SzerokoscKolumny, WW = u.s.WysokoscWiersza;
    ASSERT_EQ(SK, 13);
    // "100" in the header column needs the narrowest face (3 x 6 x 0.62 <= 11);
    // "6300" then needs two columns (4 x 6 x 0.62 > 10).
    EXPECT_EQ(u.s.CzcionkaNaglowkow.Rozmiar, NajmniejszaCzcionka);
    EXPECT_EQ(u.s.CzcionkaNaglowkow.Rozciagniecie, 62);
    EXPECT_EQ(u.s.KolumnyNaNaglowek, 2);
    const int gora = u.s.TabelaDol - WierszeTabeli * WW;
    std::vector<std::string> naglowki;
    std::vector<int> prawe;
    for (const TRysunek& r : p.Rysunki)
        if (r.Rodzaj == TRodzajRysunku::Tekst && r.X1 > u.s.TabelaLewa && r.Y1 >= gora && r.Y1 < gora + WW) {
            naglowki.push_back(r.Tekst);
            prawe.push_back(r.X1 + u.n.Zmierz(r.Tekst, r.Czcionka).Szerokosc);
        }
    std::vector<std::string> oczekiwane{"P-G"};
    for (int j = 1; j < KolumnyMap; j += 2)
        oczekiwane.push_back(std::to_string((j + 2) * 300));
    EXPECT_EQ(naglowki, oczekiwane);
    for (std::size_t i = 1; i < prawe.size(); ++i)
        EXPECT_EQ(prawe[i], u.s.TabelaLewa + (2 * static_cast<int>(i) + 1) * SK) << naglowki[i];
    // The joined cells are drawn as one: 10 header cells after the corner.
    int komorki = 0;
    for (const TRysunek& r : p.Rysunki)
        if (r.Rodzaj == TRodzajRysunku::Prostokat && r.Y1 == gora && r.X1 > u.s.TabelaLewa) {
            EXPECT_EQ(r.X2 - r.X1, 2 * SK + 1);
            ++komorki;
        }
    EXPECT_EQ(komorki, KolumnyMap / 2);
}

// The table's corner is fitted as the correction grid's: it takes the headers'
// font, the row headers alone setting its size, and narrower letters where it
// needs them; where even the narrowest are too wide it is cut in the narrowest,
// and kept whole for the tooltip of its cell.
TEST(Uklad, NaroznikTabeliJakSiatki) {
    struct TPrzypadek {
        const char* Nazwa;
        int W, H;
        const char* Tekst;
        int Rozciagniecie;
        bool Uciety;
    };
    // At 400 x 500 the columns are 13 wide: 11 for a text of the header column,
    // "100" and a 3-letter corner in the narrowest letters (3 x 6 x 0.62), a
    // 6-letter one not even so (6 x 6 x 0.62).
    const TPrzypadek przypadki[] = {{"wide table", 800, 480, "P-G", 100, false},
                                    {"narrow table", 400, 500, "P-G", 62, false},
                                    {"narrow table, long corner", 400, 500, "เบนซิน", 62, true}};
    for (const TPrzypadek& c : przypadki) {
        SCOPED_TRACE(c.Nazwa);
        Uklad u;
        u.s.Widok = WidokTabeli;
        u.Zaznacz(PSlupki, false);
        u.teksty[TekstNaroznikaObu] = c.Tekst;
        TPlotno p(u.n);
        u.Przelicz(c.W, c.H, p);
        const int SK = u.s.SzerokoscKolumny, WW = u.s.WysokoscWiersza;
        // The row headers alone: the cell font while "100" fits, else the smallest readable size.
        const int rozmiar = c.W == 800 ? u.s.CzcionkaKomorki : NajmniejszaCzcionka;
        EXPECT_EQ(u.s.CzcionkaNaglowkow.Rozmiar, rozmiar);
        EXPECT_EQ(u.s.CzcionkaNaroznika.Rozmiar, rozmiar);
        EXPECT_TRUE(u.s.CzcionkaNaroznika.Pogrubiona);
        EXPECT_EQ(u.s.CzcionkaNaroznika.Rozciagniecie, c.Rozciagniecie);
        const TRysunek* r = testy::Tekst(p, c.Tekst);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Czcionka, (TCzcionka{rozmiar, true, 0x800000u, c.Rozciagniecie}));
        EXPECT_EQ(u.n.Zmierz(c.Tekst, r->Czcionka).Szerokosc > SK - 2, c.Uciety);
        EXPECT_EQ(u.s.PodpowiedzNaroznika, c.Uciety ? c.Tekst : "");

        // The tooltip of the corner's cell, and of no other.
        const int gora = u.s.TabelaDol - WierszeTabeli * WW, lewa = u.s.TabelaLewa;
        const TPodpowiedzTabeli naroznik = PodpowiedzTabeli(u.s, lewa + SK / 2, gora + WW / 2);
        EXPECT_EQ(naroznik.Tekst, c.Uciety ? c.Tekst : "");
        if (c.Uciety) {
            EXPECT_EQ(naroznik.Lewa, lewa);
            EXPECT_EQ(naroznik.Gora, gora);
            EXPECT_EQ(naroznik.Prawa, lewa + SK);
            EXPECT_EQ(naroznik.Dol, gora + WW);
        }
        EXPECT_EQ(PodpowiedzTabeli(u.s, lewa + SK + SK / 2, gora + WW / 2).Tekst, "");
        EXPECT_EQ(PodpowiedzTabeli(u.s, lewa + SK / 2, gora + WW + WW / 2).Tekst, "");
        u.s.Widok = WidokOdchylki;
        u.Przelicz(c.W, c.H);
        EXPECT_EQ(PodpowiedzTabeli(u.s, lewa + SK / 2, gora + WW / 2).Tekst, "");
    }
}

// --- Table cells ---

TEST(Uklad, KomorkaTabeliPoStatusie) {
    Uklad u;
    u.s.Widok = WidokTabeli;
    u.Zaznacz(PSlupki, false);
    u.Przelicz(800, 480);
    const TKontekstRysowania k{u.o, u.teksty, 800, 480};
    const auto komorka = [&](int rodzaj) {
        TPlotno p(u.n);
        RysujKomorkeTabeli(u.s, k, p, 2, {}, rodzaj, 3);
        return p;
    };
    u.s.KopiaBenzyny[2 * 32 + 3] = 40;
    TPlotno p = komorka(KMapaZmiana);
    ASSERT_EQ(p.Rysunki.size(), 2u);
    // Cleared first, then hatched; inset by one pixel within the cell.
    EXPECT_EQ(p.Rysunki[0].Rodzaj, TRodzajRysunku::Wypelnienie);
    EXPECT_EQ(p.Rysunki[0].Pedzel.Kolor, 0xFFFFFFu);
    const TRysunek& r = p.Rysunki[1];
    EXPECT_EQ(r.Pedzel.Styl, TStylPedzla::UkosTyl);
    EXPECT_EQ(r.Pedzel.Kolor, Odcien(u.s.KolorBenzyny, 80));
    EXPECT_EQ(r.Pioro.Kolor, Odcien(u.s.KolorBenzyny, 160));
    EXPECT_EQ(r.X1, 118 + 3 * 32 + 1);
    EXPECT_EQ(r.X2, 118 + 4 * 32);
    EXPECT_EQ(r.Y1, 472 - 4 * 18 + 1);
    EXPECT_EQ(r.Y2, 472 - 3 * 18);
    EXPECT_EQ(u.s.StanKomorek[2 * 32 + 3], 1);
    // Unchanged: nothing drawn; changed again: drawn.
    EXPECT_TRUE(komorka(KMapaZmiana).Rysunki.empty());
    u.s.KopiaGazu[2 * 32 + 3] = 38;
    EXPECT_EQ(komorka(KMapaZmiana).Rysunki.back().Pedzel.Styl, TStylPedzla::KrzyzUkosny);
    u.s.KopiaBenzyny[2 * 32 + 3] = 0;
    EXPECT_EQ(komorka(KMapa).Rysunki.back().Pedzel.Styl, TStylPedzla::UkosPrzod);
    // The highlighted live cell takes the cursor colour.
    u.s.KopiaGazu[2 * 32 + 3] = 0;
    u.s.PodswietlenieKursora = 1;
    u.s.KomorkaKursora = {2, 3};
    EXPECT_EQ(komorka(KMapa).Rysunki.back().Pedzel.Kolor, u.s.KolorKursora);
    // The OBD half is kept apart, from bank 1's petrol and gas tables.
    u.t.MapyObd[1][2 * 32 + 3] = 120;
    komorka(KObd);
    EXPECT_EQ(u.s.StanKomorek[1024 + 2 * 32 + 3], 2);
}

} // namespace
