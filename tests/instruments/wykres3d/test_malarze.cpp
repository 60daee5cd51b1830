// The painters from fixture maps: deviation points and status bars, map and
// OBD table values, the multiplier curve and its fix-ups, the correction
// editor, and the paint's order per view.
#include "NarzedziaTestowe.h"
#include "ObrazyTestowe.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// Holds one chart's fixture maps, state, texts and tools at 800 x 500. A test sets s.Widok and the
// buttons, calls Uloz, and then paints into fresh canvases, so each canvas holds only what one
// painter drew.
struct Malarz {
    TObrazyTestowe t;
    // Declared after t, so it is initialised from an already constructed fixture; moving it above
    // t would call O() on an unbuilt object.
    TObrazyWykresu o = t.O();
    TTekstyWykresu teksty = testy::TekstyAngielskie();
    testy::TNarzedziaTestowe n;
    TStanWykresu s;
    int W = 800, H = 500;

    // Built anew on every call, so a change to W, H or o shows at the next paint; focus is off
    // unless asked for.
    TKontekstRysowania K(bool fokus = false) const { return TKontekstRysowania{o, teksty, W, H, fokus}; }
    // Lays out the plot on a throwaway canvas. The tests read ObszarLewy, ObszarDol,
    // ObszarWysokosc, ObszarSzerokosc and ZakresX only after this call.
    void Uloz() {
        TPlotno p(n);
        PrzeliczUklad(s, K(), p);
    }
    void Zaznacz(int przycisk, bool z = true) {
        // Sets only the checked flag; the button's other fields stay as they are.
        s.Przyciski[static_cast<std::size_t>(przycisk)].Zaznaczony = z;
    }
    // Maps are column-major with 32 rows per column, so B(2, 3) is entry 2 x 32 + 3 = 67.
    std::uint8_t& B(int c, int r) { return s.KopiaBenzyny[static_cast<std::size_t>(c * 32 + r)]; }
    std::uint8_t& G(int c, int r) { return s.KopiaGazu[static_cast<std::size_t>(c * 32 + r)]; }
    // Every cell of the 4 x 5 block whose first column and row are given.
    void Blok(int c0, int r0, int benzyna, int gaz) {
        // Twenty cells in all. The casts keep only the low byte, so values must stay within
        // 0..255.
        for (int c = c0; c < c0 + 4; ++c)
            for (int r = r0; r < r0 + 5; ++r) {
                B(c, r) = static_cast<std::uint8_t>(benzyna);
                G(c, r) = static_cast<std::uint8_t>(gaz);
            }
    }
};

// --- Deviation ---

TEST(Malarze, OdchylkaZmniejszonaPrzyMalejLiczbieProbek) {
    Malarz m;
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    TStatystyka& st = m.s.Statystyka;
    // Bin 3: one sample each; bin 5: two petrol, three gas; bin 8: four each.
    st.LiczbaBenzyny[3] = 1, st.SumaBenzyny[3] = 35, st.LiczbaGazu[3] = 1, st.SumaGazu[3] = 5;
    st.LiczbaBenzyny[5] = 2, st.SumaBenzyny[5] = 120, st.LiczbaGazu[5] = 3, st.SumaGazu[5] = 90;
    st.LiczbaBenzyny[8] = 4, st.SumaBenzyny[8] = 400, st.LiczbaGazu[8] = 4, st.SumaGazu[8] = 360;
    // A bin with samples of one fuel only gives no trend point, so this test has three points.
    st.LiczbaBenzyny[10] = 3; // no gas: no point
    TPlotno p(m.n);
    RysujTrendOdchylki(m.s, m.K(), p, 1);
    const int L = m.s.ObszarLewy, D = m.s.ObszarDol, Hh = m.s.ObszarWysokosc, Sz = m.s.ObszarSzerokosc;
    // Twenty bins across the plot, each bar 4 px narrower than its bin and never under 1 px wide.
    const int w = std::max(static_cast<int>(Sz / 20.0 - 4), 1);
    // Turns a bin and a deviation into the screen point of the bar's middle. A deviation of 0 sits
    // 100 x 0.004 = 0.4 of the height above the bottom, and each unit adds 1.25 x 0.004 of the
    // height.
    const auto punkt = [&](int b, int d) {
        return TPunkt{static_cast<int>(b * Sz / 20.0 + L + 2) + w / 2,
                      static_cast<int>(D - (d * 1.25 + 100) * Hh * 0.004)};
    };
    // A third of 30 is 9 (trunc of 9.9); two thirds of 30 is 19; the whole 10.
    EXPECT_EQ(m.s.PunktyTrendu[0], punkt(3, 9));
    // Bin 5: means 120 / 2 = 60 and 90 / 3 = 30 give 30, then two thirds of it.
    EXPECT_EQ(m.s.PunktyTrendu[1], punkt(5, 19));
    // Bin 8: means 100 and 90 give 10, at full weight with four samples.
    EXPECT_EQ(m.s.PunktyTrendu[2], punkt(8, 10));
    // Only the trend is a polyline here, in the difference colour and 2 px wide.
    const auto linie = testy::Rysunki(p, TRodzajRysunku::Lamana);
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_EQ(linie[0]->Pioro.Kolor, m.s.KolorRoznicy);
    EXPECT_EQ(linie[0]->Pioro.Szerokosc, 2);
    // Fewer than two points: no trend.
    st = {};
    st.LiczbaBenzyny[3] = 1, st.LiczbaGazu[3] = 1;
    TPlotno q(m.n);
    RysujTrendOdchylki(m.s, m.K(), q, 1);
    EXPECT_TRUE(testy::Rysunki(q, TRodzajRysunku::Lamana).empty());
}

TEST(Malarze, ZnacznikKalibracjiISlupkiStatusu) {
    Malarz m;
    m.s.Widok = WidokMapy2D;
    m.Uloz();
    // Setting 52 is the low byte and 53 the high byte of 6000.
    m.t.Nastawy[52] = 6000 & 0xFF;
    m.t.Nastawy[53] = 6000 >> 8;
    m.s.PrzedzialMin = 2;
    m.s.PrzedzialMax = 3;
    m.s.Statystyka.LiczbaBenzyny[2] = 7;
    m.s.Statystyka.LiczbaGazu[3] = 2;
    TPlotno p(m.n);
    // The last argument is 2 here, against 1 in the deviation test, and it yields the status label
    // and bars.
    RysujTrendOdchylki(m.s, m.K(), p, 2);
    const TRysunek* etykieta = testy::Tekst(p, " 3.00 ");
    ASSERT_NE(etykieta, nullptr);
    EXPECT_EQ(etykieta->Czcionka.Kolor, m.s.KolorBenzyny);
    EXPECT_NE(testy::Tekst(p, "Maps collecting status"), nullptr);
    std::vector<const TRysunek*> slupki;
    // The status bars are the rectangles whose bottom is 5 px above the chart's bottom edge.
    for (const TRysunek* r : testy::Rysunki(p, TRodzajRysunku::Prostokat))
        if (r->Y1 == m.H - 5) slupki.push_back(r);
    // Bins 2 and 3, petrol then gas for each, as the indices below show: 0 is bin 2 petrol (7
    // samples), 1 is bin 2 gas (none), 3 is bin 3 gas (2).
    ASSERT_EQ(slupki.size(), 4u);
    // The full bar height. Each sample adds a fifth of it, so 7 samples are capped at 5 x 0.2 =
    // the whole bar.
    const int M = m.H - m.s.ObszarDol - 60;
    // Five samples and more fill the bar; two fill two fifths; none leave it empty.
    EXPECT_EQ(slupki[0]->Y2, static_cast<int>(m.H - 5 - 0.2 * M * 5));
    EXPECT_EQ(slupki[1]->Y2, m.H - 5);
    EXPECT_EQ(slupki[3]->Y2, static_cast<int>(m.H - 5 - 0.2 * M * 2));
    // A gas bar is brushed with the gas colour shaded by 160.
    EXPECT_EQ(slupki[3]->Pedzel.Kolor, Odcien(m.s.KolorGazu, 160));
}

// --- Map table ---

TEST(Malarze, KoloryBlokowTabeli) {
    Malarz m;
    m.s.Widok = WidokTabeli;
    // The bars are turned off for the table tests.
    m.Zaznacz(PSlupki, false);
    m.Uloz();
    m.Blok(0, 0, 57, 50); // mean difference 7: petrol colour
    m.Blok(4, 0, 56, 50); // 6: grey
    m.Blok(8, 0, 50, 57); // -7: gas colour
    m.Blok(12, 0, 0, 50); // no pairs
    TPlotno tlo(m.n), p(m.n);
    RysujTabeleMap(m.s, m.K(), tlo, p, 0);
    // A missing label yields 0xDEAD, so it fails the colour check instead of being dereferenced.
    const auto kolor = [&](const char* t) {
        const TRysunek* r = testy::Tekst(p, t);
        return r ? r->Czcionka.Kolor : 0xDEADu;
    };
    EXPECT_EQ(kolor("0.7"), m.s.KolorBenzyny);
    // A mean difference of 6 (0.6) stays grey, while 7 takes a fuel colour; the sign picks the
    // fuel.
    EXPECT_EQ(kolor("0.6"), 0x808080u);
    EXPECT_EQ(kolor("-0.7"), m.s.KolorGazu);
    // Zero cells count as empty, so the block at column 12 and all untouched blocks write nothing.
    EXPECT_EQ(testy::Teksty(p).size(), 3u);
    EXPECT_EQ(testy::Tekst(p, "0.7")->Czcionka.Rozmiar, m.s.CzcionkaBloku);
    // Statuses that changed went on the background.
    EXPECT_FALSE(tlo.Rysunki.empty());
    // Petrol alone: the block means of the petrol map in its colour.
    m.Zaznacz(PGaz, false);
    // Paints the same s again. The statuses stored by the first paint have not changed, so the new
    // background must stay empty.
    TPlotno tlo2(m.n), q(m.n);
    RysujTabeleMap(m.s, m.K(), tlo2, q, 0);
    EXPECT_TRUE(tlo2.Rysunki.empty()) << "no status changed";
    // The petrol block's mean is 57, written in tenths as 5.7.
    ASSERT_NE(testy::Tekst(q, "5.7"), nullptr);
    EXPECT_EQ(testy::Tekst(q, "5.7")->Czcionka.Kolor, m.s.KolorBenzyny);
}

TEST(Malarze, ProcentBlokuIKomorkiWWidokuKorekty) {
    Malarz m;
    m.s.Widok = WidokKorekty;
    // The rpm correction and the unit button are both checked to get the block percentage.
    m.Zaznacz(PKorektaObrotow);
    m.Zaznacz(PJednostka);
    m.Uloz();
    m.Blok(0, 0, 50, 45);
    TPlotno tlo(m.n), p(m.n);
    // Passes 1 as the last argument, while the plain table tests pass 0.
    RysujTabeleMap(m.s, m.K(), tlo, p, 1);
    // (5 x 100 div 1) div 50 = 10 per cent.
    EXPECT_NE(testy::Tekst(p, "10%"), nullptr);
    m.s.PokazSzczegoly = true;
    TPlotno tlo2(m.n), q(m.n);
    RysujTabeleMap(m.s, m.K(), tlo2, q, 1);
    const TRysunek* r = testy::Tekst(q, "10");
    ASSERT_NE(r, nullptr);
    // One bold label per cell of the 4 x 5 block, each (50 - 45) x 100 / 50 = 10.
    EXPECT_EQ(testy::Teksty(q).size(), 20u);
    EXPECT_TRUE(r->Czcionka.Pogrubiona);
    EXPECT_EQ(r->Czcionka.Kolor, 0x808080u) << "10 % is below 11";
}

TEST(Malarze, SzczegolyTabeli) {
    Malarz m;
    m.s.Widok = WidokTabeli;
    m.Zaznacz(PSlupki, false);
    m.s.PokazSzczegoly = true;
    m.Uloz();
    // 52 - 40 = 12, shown in tenths as 1.2.
    m.B(2, 3) = 52, m.G(2, 3) = 40; // difference 1.2
    m.B(5, 1) = 33;                 // petrol only
    // A gas-only cell writes nothing while petrol is the chosen fuel; only 1.2 and 3.3 are
    // written.
    m.G(6, 1) = 29;                 // gas only: the petrol choice comes first, so nothing
    TPlotno tlo(m.n), p(m.n);
    RysujTabeleMap(m.s, m.K(), tlo, p, 0);
    const TRysunek* r = testy::Tekst(p, "1.2");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Czcionka.Kolor, m.s.KolorBenzyny);
    // Each column adds one column width, and column 2 lies three widths in, past a leading column.
    EXPECT_EQ(r->X1, m.s.SzerokoscKolumny / 10 + 3 * m.s.SzerokoscKolumny + 118 + 1);
    EXPECT_EQ(r->Y1,
              m.s.TabelaDol + (m.s.WysokoscWiersza - 2 * m.s.CzcionkaKomorki) / 2 - 4 * m.s.WysokoscWiersza);
    // The petrol-only cell shows its own value, 33 as 3.3.
    EXPECT_NE(testy::Tekst(p, "3.3"), nullptr);
    EXPECT_EQ(testy::Teksty(p).size(), 2u);
    // Every grid line in detail mode: 19 columns and 24 rows.
    EXPECT_EQ(testy::Rysunki(p, TRodzajRysunku::Linia).size(), 19u + 24u);
}

// --- OBD table ---

struct ObdCase {
    const char* Nazwa;
    int Bank;
    bool Szczegoly;
    std::vector<std::string> Teksty;
};
// gtest shows a failing case by its name instead of its raw bytes.
void PrintTo(const ObdCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class TabelaObd : public testing::TestWithParam<ObdCase> {};

TEST_P(TabelaObd, WyborBanku) {
    const ObdCase& c = GetParam();
    Malarz m;
    m.s.Widok = WidokKorekty;
    m.Zaznacz(PKorektaObrotow);
    m.Zaznacz(PTabela, false);
    m.Zaznacz(PObd);
    // TrybBankowObd 2 enables the bank choice; the test below shows that 0 writes no values at
    // all.
    m.s.TrybBankowObd = 2;
    m.s.WybranyBank = c.Bank;
    m.s.PokazSzczegoly = c.Szczegoly;
    m.Uloz();
    // Cell (1, 2): bank 1 petrol 140, gas 132 (difference 8); bank 2 petrol 130, gas 126 (4).
    const std::size_t i = 1 * 32 + 2;
    // The four OBD maps are, in order, bank 1 petrol, bank 1 gas, bank 2 petrol and bank 2 gas,
    // each indexed like the fuel maps.
    m.t.MapyObd[0][i] = 140, m.t.MapyObd[1][i] = 132, m.t.MapyObd[2][i] = 130, m.t.MapyObd[3][i] = 126;
    // A block where bank 1 has petrol values only: no difference there.
    m.t.MapyObd[0][8 * 32 + 10] = 150;
    TPlotno tlo(m.n), p(m.n);
    // The OBD painter takes the same canvases and last argument as the correction-view map table.
    RysujTabeleObd(m.s, m.K(), tlo, p, 1);
    EXPECT_EQ(testy::Teksty(p), c.Teksty);
    // Positions are checked only for the two-bank block case; the others compare texts alone.
    if (c.Bank != 3 || c.Szczegoly) return;
    const TRysunek* b1 = testy::Tekst(p, "6.2%");
    const TRysunek* b2 = testy::Tekst(p, "3.1%");
    ASSERT_TRUE(b1 && b2);
    // Bank 1 at the block's left edge, bank 2 ending at its right edge, lower.
    EXPECT_EQ(b1->X1, m.s.SzerokoscKolumny + 118);
    // The text's width is taken as its length times three quarters of the font size, so bank 2's
    // label ends on the block's right edge, four column widths past its left.
    EXPECT_EQ(b2->X1 + static_cast<int>(b2->Tekst.size()) * (b2->Czcionka.Rozmiar * 3 / 4),
              5 * m.s.SzerokoscKolumny + 118);
    EXPECT_GT(b2->Y1, b1->Y1);
    // Each bank's label is drawn at 0.7 of the block font, truncated.
    EXPECT_EQ(b1->Czcionka.Rozmiar, static_cast<int>(0.7 * m.s.CzcionkaBloku));
}

// Bank 0 and 1 select a single bank, 2 averages both and 3 shows both. The petrol-only block at
// (8, 10) never appears, because no pairs exist there.
const ObdCase obd[] = {
    {"Bank1Bloki", 0, false, {"6.2%"}},         {"Bank2Bloki", 1, false, {"3.1%"}},
    {"SredniaBankowBloki", 2, false, {"4.7%"}}, {"DwaBankiBloki", 3, false, {"6.2%", "3.1%"}},
    {"Bank1Komorki", 0, true, {"6.2"}},         {"DwaBankiKomorki", 3, true, {"6.2", "3.1"}},
};
// Each instance is named by its Nazwa field, which must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(Malarze, TabelaObd, testing::ValuesIn(obd),
                         [](const testing::TestParamInfo<ObdCase>& i) { return i.param.Nazwa; });

TEST(Malarze, TabelaObdBezBankowNicNiePisze) {
    Malarz m;
    m.s.Widok = WidokKorekty;
    m.Zaznacz(PObd);
    m.s.TrybBankowObd = 0;
    m.Uloz();
    // Values that would give a difference are present, and still no text appears with
    // TrybBankowObd 0.
    m.t.MapyObd[0][0] = 140, m.t.MapyObd[1][0] = 132;
    TPlotno tlo(m.n), p(m.n);
    RysujTabeleObd(m.s, m.K(), tlo, p, 1);
    EXPECT_TRUE(testy::Teksty(p).empty());
    EXPECT_FALSE(tlo.Rysunki.empty()) << "the statuses are still drawn";
}

// --- Multiplier curve ---

TEST(Malarze, KrzywaMnoznikaISzaraKrzywa) {
    Malarz m;
    m.t.KrzywaStandard();
    m.s.Widok = WidokMapy2D;
    m.Uloz();
    // Counts the polylines in the grey 0xC0C0C0.
    const auto szare = [](const TPlotno& p) {
        int n = 0;
        for (const TRysunek* r : testy::Rysunki(p, TRodzajRysunku::Lamana))
            n += r->Pioro.Kolor == 0xC0C0C0;
        return n;
    };
    TPlotno p(m.n);
    RysujKrzywaMnoznika(m.s, m.K(), p);
    EXPECT_EQ(szare(p), 1);
    // The fixture curve has six points.
    EXPECT_EQ(m.s.LiczbaPunktow, 6);
    const int L = m.s.ObszarLewy, D = m.s.ObszarDol, Hh = m.s.ObszarWysokosc, Sz = m.s.ObszarSzerokosc;
    // Point 3 of the fixture, x 100 on the 200 range, lands mid-plot. Its y, 104, is scaled by Hh
    // x 0.004, and both coordinates are shifted by 1 px.
    EXPECT_EQ(m.s.PunktyEkranowe[3], (TPunkt{static_cast<int>(100.0 * Sz / 200 + L + 1),
                                             static_cast<int>(D - 104 * Hh * 0.004 + 1)}));
    // One square per point.
    EXPECT_EQ(testy::Rysunki(p, TRodzajRysunku::Prostokat).size(), 6u);
    // Settings from a file: only the grey curve goes.
    m.s.UkryjKrzywa = true;
    TPlotno q(m.n);
    RysujKrzywaMnoznika(m.s, m.K(), q);
    EXPECT_EQ(szare(q), 0);
    // The polyline left is the curve itself.
    EXPECT_EQ(testy::Rysunki(q, TRodzajRysunku::Lamana).size(), 1u);
    EXPECT_EQ(testy::Rysunki(q, TRodzajRysunku::Prostokat).size(), 6u);
}

TEST(Malarze, WybranyPunktMnoznikaPodpisanyGdyFokus) {
    Malarz m;
    m.t.KrzywaStandard();
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    m.s.WybranyPunktMnoznika = 2;
    TPlotno bez(m.n);
    RysujKrzywaMnoznika(m.s, m.K(false), bez);
    // Without focus the selected point gets no label.
    EXPECT_EQ(testy::Tekst(bez, "  6.0"), nullptr);
    TPlotno p(m.n);
    RysujKrzywaMnoznika(m.s, m.K(true), p);
    // "6.0" is three characters long: two blanks before it.
    const TRysunek* x = testy::Tekst(p, "  6.0");
    ASSERT_NE(x, nullptr);
    // The label starts 3 px right of the point's screen x.
    EXPECT_EQ(x->X1, m.s.PunktyEkranowe[2].X + 3);
    EXPECT_NE(testy::Tekst(p, "1.10"), nullptr);
    const auto kwadraty = testy::Rysunki(p, TRodzajRysunku::Prostokat);
    // The selected point's square is 0x00A0FF and the others are 0x800080.
    EXPECT_EQ(kwadraty[2]->Pedzel.Kolor, 0x00A0FFu);
    EXPECT_EQ(kwadraty[1]->Pedzel.Kolor, 0x800080u);
    // A selected point that is unused becomes point 0.
    m.s.WybranyPunktMnoznika = 9;
    TPlotno q(m.n);
    RysujKrzywaMnoznika(m.s, m.K(true), q);
    EXPECT_EQ(m.s.WybranyPunktMnoznika, 0);
}

TEST(Malarze, ProBezKrzywejMnoznika) {
    Malarz m;
    // With setting 63 at 1 the painter draws nothing but still places the points.
    m.t.Nastawy[63] = 1;
    m.t.PunktM(0, 0, 115);
    m.t.PunktM(15, 200, 115);
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    TPlotno p(m.n);
    RysujKrzywaMnoznika(m.s, m.K(true), p);
    EXPECT_TRUE(p.Rysunki.empty());
    EXPECT_EQ(m.s.LiczbaPunktow, 2) << "the points are still placed for the mouse";
    // The selection ends on slot 15, the last point placed.
    EXPECT_EQ(m.s.WybranyPunktMnoznika, 15);
}

// A paint never changes the multiplier curve or sends it, whatever the range:
// the curve takes the chart's x range at the user's first edit, and is sent
// whole then.
TEST(Malarze, KoniecKrzywejDopasowanyPrzyEdycjiNiePrzyRysowaniu) {
    Malarz m;
    m.t.KrzywaStandard();
    m.t.PunktM(5, 230, 95);
    m.t.PunktM(15, 255, 90);
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    // The fixture's x range is 200, below the x values of points 5 and 15.
    ASSERT_EQ(m.s.ZakresX, 200);
    // Two rounds prove that repeated corrections and paints leave the points and the events
    // untouched.
    for (int i = 0; i < 2; ++i) {
        TSkutki z;
        PoprawkiPrzedRysowaniem(m.s, m.o, z);
        EXPECT_TRUE(z.Zdarzenia.empty());
        TPlotno p(m.n);
        RysujKrzywaMnoznika(m.s, m.K(), p);
        EXPECT_EQ(m.t.MX(15), 255);
        EXPECT_EQ(m.t.MX(5), 230);
        EXPECT_EQ(m.t.MY(5), 95);
    }
    // The user raises point 1: the curve is fitted to the range and sent whole.
    TSkutki z;
    // Steps point 1 by +1; this first edit also moves point 15 to the range end and clears point
    // 5.
    ZmienPunktMnoznika(m.s, m.o, 1, 1, z);
    EXPECT_EQ(m.t.MX(15), 200);
    EXPECT_EQ(m.t.MX(5), 0);
    EXPECT_EQ(m.t.MY(5), 0);
    EXPECT_EQ(z.Zdarzenia, (std::vector<Z>{{0, 64, 32}, {3, 0, 256}}));

    // A range of 255: shown as it is, the end moves out to 255 at the next edit.
    m.t.Nastawy[31] = 0x01;
    m.Uloz();
    ASSERT_EQ(m.s.ZakresX, 255);
    TSkutki z2;
    PoprawkiPrzedRysowaniem(m.s, m.o, z2);
    EXPECT_TRUE(z2.Zdarzenia.empty());
    EXPECT_EQ(m.t.MX(15), 200);
    TSkutki z3;
    // A step of -1 also triggers the fit, which again sends the whole curve.
    ZmienPunktMnoznika(m.s, m.o, 1, -1, z3);
    EXPECT_EQ(m.t.MX(15), 255);
    EXPECT_EQ(z3.Zdarzenia, (std::vector<Z>{{0, 64, 32}, {3, 0, 256}}));
    // Fitted once: the next edit sends only its own point.
    TSkutki z4;
    ZmienPunktMnoznika(m.s, m.o, 1, 1, z4);
    EXPECT_EQ(z4.Zdarzenia, (std::vector<Z>{{0, 67, 1}, {3, 0, 256}}));
}

TEST(Malarze, PunktPozaZakresemTylkoNieRysowany) {
    Malarz m;
    m.t.KrzywaStandard();
    m.t.PunktM(5, 210, 95);
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    TSkutki z;
    PoprawkiPrzedRysowaniem(m.s, m.o, z);
    EXPECT_TRUE(z.Zdarzenia.empty());
    // A point past the range is neither moved nor dropped, and it still counts among the six
    // points.
    EXPECT_EQ(m.t.MX(5), 210);
    TPlotno p(m.n);
    RysujKrzywaMnoznika(m.s, m.K(), p);
    EXPECT_EQ(m.s.LiczbaPunktow, 6);
}

// --- Correction editor ---

TEST(Malarze, EdytorKorektyCisnienia) {
    Malarz m;
    m.s.Widok = WidokKorekty;
    m.Zaznacz(PKorektaObrotow, false);
    m.Zaznacz(PKorektaCisnieniaGazu);
    // PrzesuniecieKorekty picks which curve PunktK writes and the editor shows; its slots 0, 1 and
    // 7 are set here.
    m.s.PrzesuniecieKorekty = 128;
    m.t.PunktK(128, 0, 0, 128);
    m.t.PunktK(128, 1, 100, 150);
    m.t.PunktK(128, 7, 255, 128);
    m.t.Nastawy[41] = 60;
    m.Uloz();
    m.s.WybranyPunktKorekty = 1;
    TPlotno p(m.n);
    RysujEdytorKorekty(m.s, m.K(true), p);
    // Only the three slots set above are counted.
    EXPECT_EQ(m.s.LiczbaPunktowKorekty, 3);
    EXPECT_NE(testy::Tekst(p, " 0.60 "), nullptr);
    EXPECT_NE(testy::Tekst(p, "1.00Bar"), nullptr);
    // 150 x 0.78125 - 100 = 17.2: "+17%".
    EXPECT_NE(testy::Tekst(p, "+17%"), nullptr);
    const int L = m.s.ObszarLewy, Sz = m.s.ObszarSzerokosc;
    // The correction points are stored after the multiplier points, so index LiczbaPunktow + 1 is
    // correction point 1. Its x, 100, is on a 256-wide scale.
    EXPECT_EQ(m.s.PunktyEkranowe[static_cast<std::size_t>(m.s.LiczbaPunktow) + 1].X, 100 * Sz / 256 + L + 1);
    // The grey curve over all 256 entries, unless the settings came from a file.
    int szare = 0;
    for (const TRysunek* r : testy::Rysunki(p, TRodzajRysunku::Lamana))
        if (r->Pioro.Kolor == 0xC0C0C0) szare += static_cast<int>(r->Punkty.size());
    EXPECT_EQ(szare, 256);
}

TEST(Malarze, EdytorTemperaturyGazuBezZnacznika) {
    Malarz m;
    m.s.Widok = WidokKorekty;
    m.Zaznacz(PKorektaObrotow, false);
    m.Zaznacz(PKorektaTempGazu);
    m.s.PrzesuniecieKorekty = 160;
    m.t.PunktK(160, 0, 98, 128);
    m.t.PunktK(160, 1, 138, 110);
    // This curve spans x 98..228, not 0..255.
    m.t.PunktK(160, 7, 228, 128);
    m.Uloz();
    m.s.WybranyPunktKorekty = 1;
    TPlotno p(m.n);
    RysujEdytorKorekty(m.s, m.K(true), p);
    // No dashed line is drawn at all.
    for (const TRysunek* r : testy::Rysunki(p, TRodzajRysunku::Linia))
        EXPECT_NE(r->Pioro.Styl, TStylPiora::Kreski) << "no marker for the gas temperature";
    EXPECT_NE(testy::Tekst(p, "10\u00B0C"), nullptr);
    // 110 x 0.78125 - 100 = -14.06, truncated to -14.
    EXPECT_NE(testy::Tekst(p, "-14%"), nullptr);
}

TEST(Malarze, KrzywaKorektyZJednymPunktemResetowanaPrzedRysowaniem) {
    Malarz m;
    m.s.Widok = WidokKorekty;
    m.Zaznacz(PKorektaObrotow, false);
    m.Zaznacz(PKorektaTempReduktora);
    m.s.PrzesuniecieKorekty = 144;
    m.t.PunktK(144, 0, 98, 140);
    m.Uloz();
    TSkutki z;
    // A curve with only point 0 is reset before painting: point 0 goes back to y 128, point 7 is
    // placed at x 228, and the curve is sent.
    PoprawkiPrzedRysowaniem(m.s, m.o, z);
    EXPECT_EQ(m.t.KX(144, 0), 98);
    EXPECT_EQ(m.t.KY(144, 0), 128);
    EXPECT_EQ(m.t.KX(144, 7), 228);
    EXPECT_EQ(z.Zdarzenia, (std::vector<Z>{{0, 144, 16}, {13, 145, 0}}));
    TPlotno p(m.n);
    RysujEdytorKorekty(m.s, m.K(), p);
    // After the reset the curve has points 0 and 7.
    EXPECT_EQ(m.s.LiczbaPunktowKorekty, 2);
}

// --- Collected maps as curves ---

TEST(Malarze, KrzyweZMapZebranych) {
    Malarz m;
    m.s.Widok = WidokMapy2D;
    m.Uloz();
    // All-zero maps draw no curve.
    TPlotno pusta(m.n);
    RysujKrzywe(m.s, m.K(), pusta, 0);
    EXPECT_TRUE(pusta.Rysunki.empty());
    // Column 3 gets every third row from 0 to 21, eight rows, from 30 up to 30 + 84 = 114.
    for (int r = 0; r <= 21; r += 3)
        m.B(3, r) = static_cast<std::uint8_t>(30 + 4 * r);
    // High load takes the largest of rows 22..24, so 160 wins over 150.
    m.B(12, 23) = 150;
    m.B(12, 24) = 160;
    TPlotno p(m.n);
    RysujKrzywe(m.s, m.K(), p, 0);
    const int L = m.s.ObszarLewy, D = m.s.ObszarDol, Hh = m.s.ObszarWysokosc, Sz = m.s.ObszarSzerokosc;
    // Row 0: mean 30; the high-load point takes the largest of rows 22..24.
    EXPECT_EQ(m.s.PunktyTrendu[0], (TPunkt{30 * Sz / 200 + L, D}));
    // The eight rows above fill points 0..7, so the high-load point is point 8, drawn at row 24 of
    // 25.
    EXPECT_EQ(m.s.PunktyTrendu[8], (TPunkt{160 * Sz / 200 + L, static_cast<int>(D - Hh / 25.0 * 24)}));
    const auto linie = testy::Rysunki(p, TRodzajRysunku::Lamana);
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_EQ(linie[0]->Pioro.Kolor, m.s.KolorBenzyny);
    // A collected petrol curve is 3 px wide.
    EXPECT_EQ(linie[0]->Pioro.Szerokosc, 3);
}

// --- The paint ---

TEST(Malarze, NaglowekAdaptacji) {
    Malarz m;
    // These settings make the header text checked below.
    m.t.Nastawy[63] = 1;
    m.t.Nastawy[119] = 0x20;
    m.t.Nastawy[184] = 2;
    m.t.Nastawy[185] = 133;
    m.t.Nastawy[186] = 118;
    m.s.Widok = WidokOdchylki;
    m.Uloz();
    TPlotno tlo(m.n), p(m.n);
    Rysuj(m.s, m.K(), tlo, p);
    const TRysunek* r = testy::Tekst(p, "Adaptation OBD   +0.05    -0.1");
    ASSERT_NE(r, nullptr);
    // The header is written 4 px from the top.
    EXPECT_EQ(r->Y1, 4);
    // The correction view leaves the header out.
    m.s.Widok = WidokKorekty;
    TPlotno tlo2(m.n), q(m.n);
    Rysuj(m.s, m.K(), tlo2, q);
    EXPECT_EQ(testy::Tekst(q, "Adaptation OBD   +0.05    -0.1"), nullptr);
}

TEST(Malarze, LambdaBezWysokosciNicNieRysuje) {
    Malarz m;
    TPlotno p(m.n);
    // A default state has no lambda bar height, so nothing is drawn.
    RysujPasekLambda(m.s, p, 0);
    EXPECT_TRUE(p.Rysunki.empty());
}

} // namespace
