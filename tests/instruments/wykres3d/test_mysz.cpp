// Presses on the chart: the curve editors (margins included), the button bar
// and the minus/plus spins.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// A Standard curve in view 2 with its plot at x 100..300, y 44..300 (256 high).
struct Wykres {
    TObrazyTestowe T;
    TStanWykresu S;
    Wykres() {
        T.KrzywaStandard();
        S.Widok = WidokMapy2D;
        S.ObszarLewy = 100;
        S.ObszarSzerokosc = 200;
        S.ObszarDol = 300;
        S.ObszarWysokosc = 256;
        TSkutki k;
        // Fits the fixture curve before any press and throws away its events, so every test starts
        // from the fitted points, such as point 1 at (30, 118).
        NormalizujKrzywaMnoznika(S, T.O(), 65, 32, false, k);
    }
    // Each press gets its own fresh effects.
    TSkutki Nacisnij(TPrzyciskMyszy p, int x, int y) {
        TSkutki k;
        MouseDown(S, T.O(), p, x, y, k);
        return k;
    }
};

struct MarginesCase {
    const char* Nazwa;
    int X, Y;
    bool Fokus;
    int Punkt1X, Punkt1Y; // the new point after sorting (it is the lowest x)
};
void PrintTo(const MarginesCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class Marginesy : public testing::TestWithParam<MarginesCase> {};

// A right press inside the plot or its margin adds a point and gives focus.
TEST_P(Marginesy, PrawyPrzyciskDodajePunkt) {
    const MarginesCase& c = GetParam();
    Wykres w;
    const TSkutki k = w.Nacisnij(TPrzyciskMyszy::Prawy, c.X, c.Y);
    EXPECT_EQ(k.Fokus, c.Fokus);
    EXPECT_EQ(w.T.MX(1), c.Punkt1X);
    EXPECT_EQ(w.T.MY(1), c.Punkt1Y);
}

// Presses 4 or 5 px outside the plot count, and 6 px do not. The cases at 94 and 38 leave point 1
// as it was after the fit, (30, 118).
const MarginesCase marginesy[] = {
    // Left margin: x would be -4; it is brought to the curve's first usable x.
    {"LewyMargines", 96, 200, true, 1, 120},
    {"LewaKrawedz", 100, 200, true, 1, 120},
    {"WObszarze", 120, 200, true, 20, 118},
    // Right margin: x would be 204, past the 200 range; the point lands on 200.
    {"PrawyMargines", 304, 200, true, 30, 118},
    // Bottom margin: y below 0 is clamped; the new point takes the lookup's y.
    {"DolnyMargines", 120, 305, true, 20, 118},
    {"ZaMarginesem", 94, 200, false, 30, 118},
    {"NadMarginesem", 150, 38, false, 30, 118},
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, Marginesy, testing::ValuesIn(marginesy),
                         [](const testing::TestParamInfo<MarginesCase>& i) { return i.param.Nazwa; });

TEST(Wykres3DMysz, PrawyPrzyciskZdarzeniaIZaznaczenie) {
    Wykres w;
    const TSkutki k = w.Nacisnij(TPrzyciskMyszy::Prawy, 304, 200);
    // The point went to slot 5 at x 200; nothing to sort, so only its bytes go.
    EXPECT_EQ(w.T.MX(5), 200);
    EXPECT_EQ(w.T.MY(5), 98);
    EXPECT_EQ(w.S.WybranyPunktMnoznika, 5);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 74, 2}, {3, 0, 256}}));
}

TEST(Wykres3DMysz, LewyPrzyciskWybieraNajblizszy) {
    Wykres w;
    // Point 2 is (60, 110): x 160, y 190 on the plot.
    w.Nacisnij(TPrzyciskMyszy::Lewy, 160, 190);
    EXPECT_EQ(w.S.WybranyPunktMnoznika, 2);
    // 4 px off on both axes still selects the point.
    w.Nacisnij(TPrzyciskMyszy::Lewy, 164, 194);
    EXPECT_EQ(w.S.WybranyPunktMnoznika, 2);
    // 5 px off on either axis selects nothing, and the selection becomes -1.
    w.Nacisnij(TPrzyciskMyszy::Lewy, 165, 190);
    EXPECT_EQ(w.S.WybranyPunktMnoznika, -1);
    w.Nacisnij(TPrzyciskMyszy::Lewy, 160, 185);
    EXPECT_EQ(w.S.WybranyPunktMnoznika, -1);
}

TEST(Wykres3DMysz, BezObszaruTylkoFokus) {
    Wykres w;
    // With no plot width the press gives focus only: no point and no events.
    w.S.ObszarSzerokosc = 0;
    const TSkutki k = w.Nacisnij(TPrzyciskMyszy::Prawy, 100, 200);
    EXPECT_TRUE(k.Fokus);
    EXPECT_TRUE(k.Zdarzenia.empty());
    EXPECT_EQ(w.T.MX(5), 0);
}

TEST(Wykres3DMysz, KrzywaTylkoWStandardzieIWidokachJejEdycji) {
    Wykres w;
    // Setting 63 at 1 blocks curve edits.
    w.T.Nastawy[63] = 1;
    EXPECT_TRUE(w.Nacisnij(TPrzyciskMyszy::Prawy, 150, 200).Zdarzenia.empty());
    w.T.Nastawy[63] = 0;
    // In the table view the curve can be edited only while the bars are checked.
    w.S.Widok = WidokTabeli;
    w.S.Przyciski[PSlupki].Zaznaczony = false;
    EXPECT_TRUE(w.Nacisnij(TPrzyciskMyszy::Prawy, 150, 200).Zdarzenia.empty());
    w.S.Przyciski[PSlupki].Zaznaczony = true;
    EXPECT_FALSE(w.Nacisnij(TPrzyciskMyszy::Prawy, 150, 200).Zdarzenia.empty());
}

TEST(Wykres3DMysz, EdytorKorekty) {
    TObrazyTestowe t;
    TStanWykresu s;
    s.Widok = WidokKorekty;
    s.Przyciski[PKorektaObrotow].Zaznaczony = false;
    s.Przyciski[PKorektaCisnieniaGazu].Zaznaczony = true;
    s.PrzesuniecieKorekty = 128;
    s.ObszarLewy = 100;
    s.ObszarSzerokosc = 256;
    s.ObszarDol = 300;
    s.ObszarWysokosc = 128;
    t.PunktK(128, 0, 0, 128);
    t.PunktK(128, 1, 100, 160);
    t.PunktK(128, 7, 255, 128);
    // Builds the shared lookup from the gas pressure curve; the new points below take their y from
    // it.
    PrzeliczTabliceKorekty(t.O(), 128);
    TSkutki k;
    // Right: a new point on the lookup at x 50 (lookup 144).
    MouseDown(s, t.O(), TPrzyciskMyszy::Prawy, 150, 250, k);
    EXPECT_TRUE(k.Fokus);
    EXPECT_EQ(t.KX(128, 1), 50);
    EXPECT_EQ(t.KY(128, 1), 144);
    // The old point 1 moves up to slot 2 to keep x in order, so the left press below selects slot
    // 2.
    EXPECT_EQ(t.KX(128, 2), 100);
    EXPECT_EQ(s.WybranyPunktKorekty, 1);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 128, 16}, {13, 144, 0}}));
    // Left near (100, 160): x 200, y 204 on the plot.
    MouseDown(s, t.O(), TPrzyciskMyszy::Lewy, 203, 207, k);
    EXPECT_EQ(s.WybranyPunktKorekty, 2);
    // No margin for the correction editor.
    k = {};
    // 2 px left of the plot is already outside, so the correction editor has no margin.
    MouseDown(s, t.O(), TPrzyciskMyszy::Prawy, 98, 250, k);
    EXPECT_FALSE(k.Fokus);
    EXPECT_TRUE(k.Zdarzenia.empty());

    // Temperature curves: x = (px - x0) * 130 / w + 98.
    s.PrzesuniecieKorekty = 144;
    t.PunktK(144, 0, 98, 128);
    t.PunktK(144, 7, 228, 128);
    k = {};
    // The right edge: 256 x 130 / 256 + 98 = 228.
    MouseDown(s, t.O(), TPrzyciskMyszy::Prawy, 356, 250, k);
    // Its y comes from the shared lookup, last built from the gas pressure curve.
    EXPECT_EQ(t.KX(144, 1), 228);
    EXPECT_EQ(t.KY(144, 1), 133);
}

// --- The button bar ---

struct Pasek {
    TObrazyTestowe T;
    TStanWykresu S;
    Pasek() {
        // These settings give the spins and the setup their starting values.
        T.Nastawy[63] = 1;
        T.Nastawy[56] = 128;
        T.Nastawy[65] = 110;
        T.Nastawy[95] = 110;
        // Rows of the bar, 22 apart.
        for (int i = 0; i < LiczbaPrzyciskow; ++i) {
            przycisk& p = S.Przyciski[static_cast<std::size_t>(i)];
            p.Lewy = 4;
            // Each button spans x 4..114 and is 20 px high.
            p.Prawy = 114;
            p.Gora = 4 + 22 * i;
            p.Dol = p.Gora + 20;
            p.Klikalny = true;
        }
    }
    // The middle row of a button, 10 px below its top.
    int Y(int przycisk) const { return 4 + 22 * przycisk + 10; }
    TSkutki Kliknij(int przycisk, int x = 60) {
        TSkutki k;
        MouseDown(S, T.O(), TPrzyciskMyszy::Lewy, x, Y(przycisk), k);
        return k;
    }
};

TEST(Wykres3DPasek, KlikTylkoWewnatrz) {
    Pasek p;
    TSkutki k;
    // x 4 lies on the left border and does not count.
    MouseDown(p.S, p.T.O(), TPrzyciskMyszy::Lewy, 4, p.Y(PKalibracja), k);
    EXPECT_TRUE(k.Zdarzenia.empty());
    // y 4 lies on the first button's top border.
    MouseDown(p.S, p.T.O(), TPrzyciskMyszy::Lewy, 60, 4, k);
    EXPECT_TRUE(k.Zdarzenia.empty());
    // One pixel inside the border the click counts, and it asks for a relayout and a repaint.
    MouseDown(p.S, p.T.O(), TPrzyciskMyszy::Lewy, 5, p.Y(PKalibracja), k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{11, 0, 0}}));
    EXPECT_TRUE(k.Przelicz);
    EXPECT_TRUE(k.Odmaluj);
}

TEST(Wykres3DPasek, NiepostawionePrzyciskiNieDostajaKliku) {
    Pasek p;
    // Each of these buttons, once made unclickable, keeps its check and sends nothing.
    for (int nr : {PAlgorytm, PStandard, PPro, PSondaLambda}) {
        SCOPED_TRACE(nr);
        p.S.Przyciski[static_cast<std::size_t>(nr)].Klikalny = false;
        const bool przed = p.S.Przyciski[static_cast<std::size_t>(nr)].Zaznaczony;
        const TSkutki k = p.Kliknij(nr);
        EXPECT_EQ(p.S.Przyciski[static_cast<std::size_t>(nr)].Zaznaczony, przed);
        EXPECT_TRUE(k.Zdarzenia.empty());
        EXPECT_FALSE(k.Przelicz);
    }
}

TEST(Wykres3DPasek, KorektyJakRadio) {
    Pasek p;
    p.S.Widok = WidokKorekty;
    // Picking a correction unchecks the rpm correction and selects the curve at offset 144.
    TSkutki k = p.Kliknij(PKorektaTempReduktora);
    EXPECT_TRUE(p.S.Przyciski[PKorektaTempReduktora].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PKorektaObrotow].Zaznaczony);
    EXPECT_EQ(p.S.PrzesuniecieKorekty, 144);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{12, 145, 0}}));
    // A second click keeps it checked.
    k = p.Kliknij(PKorektaTempReduktora);
    EXPECT_TRUE(p.S.Przyciski[PKorektaTempReduktora].Zaznaczony);
    k = p.Kliknij(PKorektaCisnieniaGazu);
    EXPECT_FALSE(p.S.Przyciski[PKorektaTempReduktora].Zaznaczony);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{12, 144, 0}}));
    p.Kliknij(PKorektaObrotow);
    EXPECT_TRUE(p.S.Przyciski[PKorektaObrotow].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PKorektaCisnieniaGazu].Zaznaczony);
}

TEST(Wykres3DPasek, TabelaIObdWykluczajaSie) {
    Pasek p;
    p.S.Widok = WidokKorekty;
    ASSERT_TRUE(p.S.Przyciski[PTabela].Zaznaczony);
    p.Kliknij(PObd);
    EXPECT_TRUE(p.S.Przyciski[PObd].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PTabela].Zaznaczony);
    // Checking either one unchecks the other.
    p.Kliknij(PTabela);
    EXPECT_TRUE(p.S.Przyciski[PTabela].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PObd].Zaznaczony);
}

TEST(Wykres3DPasek, BankPoKolei) {
    Pasek p;
    std::vector<int> banki;
    // The bank steps through 0..3 and wraps, so from 0 it goes 1, 2, 3, 0, 1.
    for (int i = 0; i < 5; ++i) {
        p.Kliknij(PBank);
        banki.push_back(p.S.WybranyBank);
    }
    EXPECT_EQ(banki, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST(Wykres3DPasek, SpinyKrokujaIPowtarzaja) {
    Pasek p;
    // Right half of the 60 pixels left of the right edge: +1.
    TSkutki k = p.Kliknij(PMnoznik, 100);
    EXPECT_TRUE(p.S.Przyciski[PMnoznik].Zaznaczony);
    // The repeat modes are 1 for +1 here, 2 for -1 and 3 for the idle +1; MouseUp sets them to 0.
    EXPECT_EQ(p.S.TrybPowtarzania, 1);
    EXPECT_TRUE(k.RestartTimera);
    EXPECT_EQ(p.T.Nastawy[95], 111);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{14, 111, 0}}));
    // Left half: -1.
    k = p.Kliknij(PMnoznik, 60);
    EXPECT_EQ(p.S.TrybPowtarzania, 2);
    EXPECT_EQ(p.T.Nastawy[95], 110);
    // The value box: checked, no step.
    k = p.Kliknij(PBiegJalowy, 30);
    EXPECT_TRUE(p.S.Przyciski[PBiegJalowy].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PMnoznik].Zaznaczony);
    EXPECT_EQ(p.S.TrybPowtarzania, 0);
    // The value box checks its button but starts no repeat timer.
    EXPECT_FALSE(k.RestartTimera);
    EXPECT_TRUE(k.Zdarzenia.empty());
    k = p.Kliknij(PBiegJalowy, 110);
    EXPECT_EQ(p.S.TrybPowtarzania, 3);
    // 128 + 1; the idle step also sends setting 56.
    EXPECT_EQ(p.T.Nastawy[56], 129);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 56, 1}, {14, 110, 0}}));
    MouseUp(p.S);
    EXPECT_EQ(p.S.TrybPowtarzania, 0);
    // A press anywhere else unchecks both.
    TSkutki poza;
    // A press outside every button and plot unchecks both spins and asks for a relayout.
    MouseDown(p.S, p.T.O(), TPrzyciskMyszy::Lewy, 500, 500, poza);
    EXPECT_FALSE(p.S.Przyciski[PBiegJalowy].Zaznaczony);
    EXPECT_FALSE(p.S.Przyciski[PMnoznik].Zaznaczony);
    EXPECT_TRUE(poza.Przelicz);
}

TEST(Wykres3DPasek, KasowanieMap) {
    Pasek p;
    EXPECT_EQ(p.Kliknij(PKasujBenzyne).Zdarzenia, (std::vector<Z>{{1, 0, 0}}));
    EXPECT_EQ(p.Kliknij(PKasujGaz).Zdarzenia, (std::vector<Z>{{2, 0, 0}}));
    EXPECT_EQ(p.Kliknij(PKasujKorekte).Zdarzenia, (std::vector<Z>{{10, 100, 0}}));
}

TEST(Wykres3DPasek, UstawienieIAdaptacjaWPro) {
    Pasek p;
    // Nothing to set up: no event.
    EXPECT_TRUE(p.Kliknij(PUstawienie).Zdarzenia.empty());
    p.S.KodUstawienia = 1;
    p.S.PropozycjaBiegJalowego = 126;
    p.S.LiczbaParBiegJalowy = 4;
    p.S.PropozycjaMnoznika = 105;
    p.S.LiczbaParObciazenie = 6;
    // With 4 idle pairs and 6 load pairs both proposals are applied and sent, then the erase
    // request follows.
    EXPECT_EQ(p.Kliknij(PUstawienie).Zdarzenia,
              (std::vector<Z>{{0, 56, 1}, {14, 110, 0}, {14, 105, 0}, {15, 0, 0}}));
    EXPECT_EQ(p.T.Nastawy[56], 126);
    EXPECT_EQ(p.T.Nastawy[95], 105);
    // Too few pairs: only the erase request.
    p.S.LiczbaParBiegJalowy = 3;
    p.S.LiczbaParObciazenie = 5;
    EXPECT_EQ(p.Kliknij(PUstawienie).Zdarzenia, (std::vector<Z>{{15, 0, 0}}));

    // The adaptation event's argument is 1 while setting 184 is 0, and 0 once setting 184 is 2.
    EXPECT_EQ(p.Kliknij(PAdaptacja).Zdarzenia, (std::vector<Z>{{16, 1, 0}}));
    p.T.Nastawy[184] = 2;
    EXPECT_EQ(p.Kliknij(PAdaptacja).Zdarzenia, (std::vector<Z>{{16, 0, 0}}));
    // With setting 63 at 0, neither adaptation nor setup does anything.
    p.T.Nastawy[63] = 0;
    EXPECT_TRUE(p.Kliknij(PAdaptacja).Zdarzenia.empty());
    EXPECT_TRUE(p.Kliknij(PUstawienie).Zdarzenia.empty());
}

TEST(Wykres3DFokus, OdznaczaSuwakiISpiny) {
    TStanWykresu s;
    s.SuwakGlowny.Wybrany = true;
    s.Przyciski[PMnoznik].Zaznaczony = true;
    TSkutki k;
    // The focus always unselects the slider.
    UstawFokus(s, k);
    EXPECT_FALSE(s.SuwakGlowny.Wybrany);
    EXPECT_TRUE(s.Przyciski[PMnoznik].Zaznaczony); // not shown: left alone
    s.Przyciski[PBiegJalowy].Klikalny = true;
    UstawFokus(s, k);
    // Once PBiegJalowy is clickable, the focus also unchecks the spin and asks for a repaint.
    EXPECT_FALSE(s.Przyciski[PMnoznik].Zaznaczony);
    EXPECT_TRUE(k.Odmaluj);
}

} // namespace
