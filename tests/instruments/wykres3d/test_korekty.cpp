// Correction curves: the shared lookup, sorting, point changes, erasing and
// choosing a curve.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// One curve point to set with PunktK before the lookup is rebuilt: point K of the case's curve,
// then its x and y.
struct Punkt {
    int K, X, Y;
};
// One expected lookup entry, checked as TablicaKorekty[X] == Wartosc.
struct Wpis {
    int X, Wartosc;
};

struct TablicaCase {
    const char* Nazwa;
    int Krzywa; // 128, 144 or 160
    std::vector<Punkt> Punkty;
    std::vector<Wpis> Wpisy;
};
// Makes gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TablicaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class TablicaKorekty : public testing::TestWithParam<TablicaCase> {};

// Every entry starts at 7, so an entry the rebuild leaves unwritten shows up as 7 rather than as a
// plausible value.
TEST_P(TablicaKorekty, Wpisy) {
    const TablicaCase& c = GetParam();
    TObrazyTestowe t;
    t.TablicaKorekty.fill(7);
    for (const Punkt& p : c.Punkty)
        t.PunktK(c.Krzywa, p.K, p.X, p.Y);
    // The curve number passed is the offset's position in steps of 16: 128 gives 0, 144 gives 1
    // and 160 gives 2.
    PrzeliczKrzyweKorekt(t.O(), (c.Krzywa - 128) / 16);
    for (const Wpis& w : c.Wpisy)
        EXPECT_EQ(t.TablicaKorekty[static_cast<std::size_t>(w.X)], w.Wartosc) << "entry " << w.X;
}

// Between two points the entries run in a straight line; below the first used point they take its
// y, and above the last used point they take that point's y. In the first case, entry 114 lies
// halfway between x 98 (y 140) and x 130 (y 128), so it gets 140 - 6 = 134. Entry 179 lies halfway
// between x 130 and x 228, so it gets 124. In the last case, entry 164 lies halfway between x 100
// (y 140) and x 228 (y 120), so it gets 130.
const TablicaCase tablice[] = {
    {"Punkt0Na98WypelniaPonizej",
     160,
     {{0, 98, 140}, {1, 130, 128}, {7, 228, 120}},
     {{0, 140}, {97, 140}, {98, 140}, {114, 134}, {130, 128}, {179, 124}, {228, 120}, {255, 120}}},
    {"Punkt7Na228WypelniaDo255",
     144,
     {{0, 98, 150}, {1, 120, 136}, {2, 150, 128}, {7, 228, 128}},
     {{50, 150}, {109, 143}, {120, 136}, {135, 132}, {200, 128}, {228, 128}, {229, 128}, {255, 128}}},
    {"CisnienieGazuOdZeraDo255",
     128,
     {{0, 0, 128}, {1, 60, 136}, {7, 255, 120}},
     {{0, 128}, {30, 132}, {60, 136}, {255, 120}}},
    // Unused points never put a zero into the lookup.
    {"JedenPunktNeutralnie", 144, {{0, 98, 150}}, {{0, 128}, {98, 128}, {255, 128}}},
    {"BezPunktowNeutralnie", 128, {}, {{0, 128}, {255, 128}}},
    {"NieuzywanyPunkt7PrzedluzaOstatni",
     144,
     {{0, 98, 150}, {1, 120, 136}},
     {{0, 150}, {120, 136}, {121, 136}, {255, 136}}},
    {"NieuzywanyPunkt0ZaczynaOdPierwszego",
     160,
     {{1, 100, 140}, {7, 228, 120}},
     {{0, 140}, {99, 140}, {100, 140}, {164, 130}, {255, 120}}},
};
// The generated test names come from Nazwa, so each name must be a unique valid identifier.
INSTANTIATE_TEST_SUITE_P(Wykres3D, TablicaKorekty, testing::ValuesIn(tablice),
                         [](const testing::TestParamInfo<TablicaCase>& i) { return i.param.Nazwa; });

// Curve numbers 3 and -1 leave the lookup at its fill of 7. Curve 0 rebuilds it from the points at
// offset 128, which here gives 150 at entry 0.
TEST(Wykres3DTablicaKorekty, InneNumeryKrzywejNicNieRobia) {
    TObrazyTestowe t;
    t.TablicaKorekty.fill(7);
    t.PunktK(128, 0, 0, 150);
    t.PunktK(128, 7, 255, 150);
    PrzeliczKrzyweKorekt(t.O(), 3);
    PrzeliczKrzyweKorekt(t.O(), -1);
    EXPECT_EQ(t.TablicaKorekty[0], 7);
    PrzeliczKrzyweKorekt(t.O(), 0);
    EXPECT_EQ(t.TablicaKorekty[0], 150);
}

// Choosing curve 1 sets the offset to 128 + 16 = 144, drops the selected point to -1 and records
// the event {12, 145, 0}. Choosing 3 changes neither the offset nor the event list.
TEST(Wykres3DKorekta, WyborKrzywej) {
    TStanWykresu s;
    s.WybranyPunktKorekty = 3;
    TSkutki k;
    WybierzKorekte(s, 1, k);
    EXPECT_EQ(s.PrzesuniecieKorekty, 144);
    EXPECT_EQ(s.WybranyPunktKorekty, -1);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{12, 145, 0}}));
    WybierzKorekte(s, 3, k);
    EXPECT_EQ(s.PrzesuniecieKorekty, 144);
    EXPECT_EQ(k.Zdarzenia.size(), 1u);
}

// Point 1 is moved to x 160, past point 2 at 150. Normalising swaps the two points, and the
// selection follows its point from index 1 to index 2. Entry 98 then carries point 0's y of 150.
TEST(Wykres3DKorekta, SortowanieZaznaczenieIZdarzenia) {
    TObrazyTestowe t;
    TStanWykresu s;
    s.Widok = WidokKorekty;
    s.Przyciski[PKorektaObrotow].Zaznaczony = false;
    s.Przyciski[PKorektaTempReduktora].Zaznaczony = true;
    s.PrzesuniecieKorekty = 144;
    t.PunktK(144, 0, 98, 150);
    t.PunktK(144, 1, 160, 136); // moved past point 2
    t.PunktK(144, 2, 150, 130);
    t.PunktK(144, 7, 228, 128);
    s.WybranyPunktKorekty = 1;
    TSkutki k;
    NormalizujKrzywaKorekty(s, t.O(), 1, 1, k);
    EXPECT_EQ(t.KX(144, 1), 150);
    EXPECT_EQ(t.KX(144, 2), 160);
    EXPECT_EQ(s.WybranyPunktKorekty, 2);
    // A swap reports the whole curve; then the lookup of the checked curve.
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 144, 16}, {13, 145, 0}}));
    EXPECT_EQ(t.TablicaKorekty[98], 150);

    // Without a swap only the edited point.
    k = {};
    // The single-point event sits at the curve offset plus twice the point index, with length 2:
    // here 144 + 2 × 2 = 148. Curve 128 point 1 gives 130 in the same way further down.
    NormalizujKrzywaKorekty(s, t.O(), 2, 1, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 148, 2}, {13, 145, 0}}));

    // The lookup event follows the checked button: gas pressure first.
    s.Przyciski[PKorektaCisnieniaGazu].Zaznaczony = true;
    k = {};
    NormalizujKrzywaKorekty(s, t.O(), 2, 1, k);
    EXPECT_EQ(k.Zdarzenia.back(), (Z{13, 144, 0}));
    s.Przyciski[PKorektaCisnieniaGazu].Zaznaczony = false;
    // With no correction button checked, only the point event is reported and no lookup event
    // follows.
    s.Przyciski[PKorektaTempReduktora].Zaznaczony = false;
    k = {};
    NormalizujKrzywaKorekty(s, t.O(), 2, 1, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 148, 2}}));
}

// With no point selected (-1), every used point moves by the step and is held within 64..192. Here
// 191 + 2 stops at 192, while the unused point 3 keeps y 0. Any such change reports the whole
// 16-byte curve.
TEST(Wykres3DKorekta, ZmianaPunktowWGranicach) {
    TObrazyTestowe t;
    TStanWykresu s;
    s.PrzesuniecieKorekty = 128;
    t.PunktK(128, 0, 0, 191);
    t.PunktK(128, 1, 100, 120);
    t.PunktK(128, 7, 255, 128);
    TSkutki k;
    ZmienPunktKorekty(s, t.O(), -1, 2, k);
    EXPECT_EQ(t.KY(128, 0), 192);
    EXPECT_EQ(t.KY(128, 1), 122);
    EXPECT_EQ(t.KY(128, 7), 130);
    EXPECT_EQ(t.KY(128, 3), 0);
    EXPECT_EQ(k.Zdarzenia.front(), (Z{0, 128, 16}));
    k = {};
    // Starting from y 65, a step of -5 stops at the lower bound of 64.
    t.PunktK(128, 1, 100, 65);
    ZmienPunktKorekty(s, t.O(), 1, -5, k);
    EXPECT_EQ(t.KY(128, 1), 64);
    EXPECT_EQ(k.Zdarzenia.front(), (Z{0, 130, 2}));
    // A selected unused point does nothing.
    k = {};
    ZmienPunktKorekty(s, t.O(), 4, 1, k);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

TEST(Wykres3DKorekta, BezWybranejKrzywejUstawieniaNietkniete) {
    // With no curve chosen the points would be the first settings bytes
    // (cylinder count and the like): nothing may change them.
    TObrazyTestowe t;
    // Marker values 10..25 in the first 16 settings bytes, so that any write there shows up.
    for (int i = 0; i < 16; ++i)
        t.Nastawy[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(10 + i);
    TStanWykresu s;
    s.Widok = WidokKorekty;
    s.Przyciski[PKorektaObrotow].Zaznaczony = false;
    TSkutki k;
    ZmienPunktKorekty(s, t.O(), -1, 1, k);
    NormalizujKrzywaKorekty(s, t.O(), 0, 8, k);
    // After the two direct calls and these four keys, no setting has changed, no event has been
    // recorded and four signals have been counted in total.
    for (TKlawisz klawisz : {TKlawisz::PageDown, TKlawisz::Lewo, TKlawisz::Gora, TKlawisz::Insert})
        ObsluzKlawisz(s, t.O(), klawisz, MBrak, k);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.Nastawy[static_cast<std::size_t>(i)], 10 + i);
    EXPECT_TRUE(k.Zdarzenia.empty());
    EXPECT_EQ(k.Sygnaly, 4);
}

// Erasing the checked curve puts the end points 0 and 7 at the curve's x limits with y 128 and
// gives points 1..6 y 0. The whole 16-byte curve is reported, and the lookup is rebuilt to 128
// (checked at entry 200). Curves 144 and 160 span x 98..228, while curve 128 spans x 0..255.
TEST(Wykres3DKorekta, KasowanieKrzywych) {
    struct Przypadek {
        int Przycisk, Krzywa, X0, X7;
    };
    for (const Przypadek& p :
         {Przypadek{PKorektaTempReduktora, 144, 98, 228}, Przypadek{PKorektaTempGazu, 160, 98, 228},
          Przypadek{PKorektaCisnieniaGazu, 128, 0, 255}}) {
        // Labels any failure inside the loop with the curve offset under test.
        SCOPED_TRACE(p.Krzywa);
        TObrazyTestowe t;
        TStanWykresu s;
        s.Przyciski[PKorektaObrotow].Zaznaczony = false;
        s.Przyciski[static_cast<std::size_t>(p.Przycisk)].Zaznaczony = true;
        s.PrzesuniecieKorekty = p.Krzywa;
        for (int i = 0; i < 8; ++i)
            t.PunktK(p.Krzywa, i, 20 * i + 100, 140);
        TSkutki k;
        KasujKorekte(s, t.O(), k);
        EXPECT_EQ(t.KX(p.Krzywa, 0), p.X0);
        EXPECT_EQ(t.KY(p.Krzywa, 0), 128);
        EXPECT_EQ(t.KX(p.Krzywa, 7), p.X7);
        EXPECT_EQ(t.KY(p.Krzywa, 7), 128);
        for (int i = 1; i < 7; ++i)
            EXPECT_EQ(t.KY(p.Krzywa, i), 0);
        EXPECT_EQ(k.Zdarzenia.front(), (Z{0, p.Krzywa, 16}));
        EXPECT_EQ(t.TablicaKorekty[200], 128);
    }
    // With "RPM corr." the rpm correction is reset by the owner.
    TObrazyTestowe t;
    TStanWykresu s;
    TSkutki k;
    // A default TStanWykresu produces only the event {10, 100, 0}.
    KasujKorekte(s, t.O(), k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{10, 100, 0}}));
    // Nothing checked: nothing.
    s.Przyciski[PKorektaObrotow].Zaznaczony = false;
    k = {};
    KasujKorekte(s, t.O(), k);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

} // namespace
