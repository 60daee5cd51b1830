// Keys of the map page per algorithm and view: selections, beeps, point moves
// and the owner events they raise, in order.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// The starting layout: the multiplier curve with setting 63 at 0 or 1, or a correction curve at
// settings offset 144 or 128.
enum class Uklad { Standard, Pro, Korekta, KorektaCisnienia };

struct Punkt {
    int K, X, Y;
};

// Describes one key press from a prepared state, together with all of its expected effects.
// Wybrany and WybranyPo are point indices, with -1 meaning none, and they refer to the multiplier
// or the correction curve according to Start. Sygnaly is the expected beep count, Zdarzenia lists
// the owner events in exact order, and Po lists points whose x and y must hold afterwards.
struct KlawiszCase {
    const char* Nazwa;
    Uklad Start;
    std::vector<Punkt> Zmiany; // multiplier points (Standard, Pro) or curve points (Korekta)
    int Wybrany;
    TKlawisz Klawisz;
    int ZakresX;
    int WybranyPo;
    int Sygnaly;
    std::vector<Z> Zdarzenia;
    std::vector<Punkt> Po; // points checked afterwards
};
// Prints only the case's name in gtest output.
void PrintTo(const KlawiszCase& c, std::ostream* os) {
    *os << c.Nazwa;
}

// Krzywa keeps the correction offset, so the test reads back the same curve that the setup wrote.
struct Stanowisko {
    TObrazyTestowe T;
    TStanWykresu S;
    int Krzywa = 144;

    explicit Stanowisko(const KlawiszCase& c) {
        S.ZakresX = c.ZakresX;
        switch (c.Start) {
        case Uklad::Standard:
        case Uklad::Pro:
            T.KrzywaStandard();
            // Standard and PRO share setting 56 at 128, the WidokMapy2D view and both clickable
            // spins; only setting 63 differs between them.
            T.Nastawy[63] = c.Start == Uklad::Pro ? 1 : 0;
            T.Nastawy[56] = 128;
            S.Widok = WidokMapy2D;
            S.Przyciski[PMnoznik].Klikalny = true;
            S.Przyciski[PBiegJalowy].Klikalny = true;
            for (const Punkt& p : c.Zmiany)
                T.PunktM(p.K, p.X, p.Y);
            S.WybranyPunktMnoznika = c.Wybrany;
            break;
        case Uklad::Korekta:
        case Uklad::KorektaCisnienia:
            Krzywa = c.Start == Uklad::Korekta ? 144 : 128;
            S.Widok = WidokKorekty;
            S.Przyciski[PKorektaObrotow].Zaznaczony = false;
            // The selected button must match the offset (reducer temperature for 144, gas pressure
            // for 128), and the rpm correction stays unselected.
            S.Przyciski[Krzywa == 144 ? PKorektaTempReduktora : PKorektaCisnieniaGazu].Zaznaczony = true;
            S.PrzesuniecieKorekty = Krzywa;
            // At offset 144, points 0, 1, 2 and 7 are set and points 3 to 6 stay zero, so the free
            // slots lie between x 150 and x 228.
            if (Krzywa == 144) {
                T.PunktK(144, 0, 98, 150);
                T.PunktK(144, 1, 120, 136);
                T.PunktK(144, 2, 150, 128);
                T.PunktK(144, 7, 228, 128);
            } else {
                T.PunktK(128, 0, 0, 128);
                T.PunktK(128, 1, 100, 136);
                T.PunktK(128, 7, 255, 128);
            }
            for (const Punkt& p : c.Zmiany)
                T.PunktK(Krzywa, p.K, p.X, p.Y);
            // This runs after the case's changes, so the correction table is derived from the
            // final curve.
            PrzeliczTabliceKorekty(T.O(), Krzywa);
            S.WybranyPunktKorekty = c.Wybrany;
            break;
        }
    }
};

class Klawisze : public testing::TestWithParam<KlawiszCase> {};

TEST_P(Klawisze, SkutkiKlawisza) {
    const KlawiszCase& c = GetParam();
    Stanowisko st(c);
    TSkutki k;
    ObsluzKlawisz(st.S, st.T.O(), c.Klawisz, MBrak, k);
    const bool korekta = c.Start == Uklad::Korekta || c.Start == Uklad::KorektaCisnienia;
    EXPECT_EQ(korekta ? st.S.WybranyPunktKorekty : st.S.WybranyPunktMnoznika, c.WybranyPo);
    EXPECT_EQ(k.Sygnaly, c.Sygnaly);
    // The vectors are compared whole, so the order and count of events matter as well as their
    // presence.
    EXPECT_EQ(k.Zdarzenia, c.Zdarzenia);
    for (const Punkt& p : c.Po) {
        EXPECT_EQ(korekta ? st.T.KX(st.Krzywa, p.K) : st.T.MX(p.K), p.X) << "x of point " << p.K;
        EXPECT_EQ(korekta ? st.T.KY(st.Krzywa, p.K) : st.T.MY(p.K), p.Y) << "y of point " << p.K;
    }
}

// In the expectations, event 0 with 64 and 32 covers settings 64 to 95, which are all sixteen
// two-byte multiplier points, and event 3 follows it. A move of one value instead expects event 0
// with that setting and 1, such as 68 for point 2's x.
const std::vector<Z> Mnoznik64{{0, 64, 32}, {3, 0, 256}};

// Insert after Standard point 2 expects (70, 110): the selected point's y, with x 10 past its 60,
// while old points 3 and 4 shift up one slot. Insert into an emptied curve expects (100, 109),
// halfway between (0, 120) and the end point (200, 98). Delete leaves (0, 0) in the slot and
// shifts nothing. A correction Insert after point 2 expects x 189, halfway between 150 and point
// 7's 228. An end point at 255, past ZakresX 200, keeps PageDown from reaching it.
const KlawiszCase klawisze[] = {
    // --- Standard, the multiplier curve ---
    {"StdPageUpBezWyboru", Uklad::Standard, {}, -1, TKlawisz::PageUp, 200, -1, 1, {}, {}},
    {"StdPageUpZ3", Uklad::Standard, {}, 3, TKlawisz::PageUp, 200, 2, 0, {}, {}},
    {"StdHomeZ0", Uklad::Standard, {}, 0, TKlawisz::Home, 200, 0, 1, {}, {}},
    {"StdPageDownZ4DoKonca", Uklad::Standard, {}, 4, TKlawisz::PageDown, 200, 15, 0, {}, {}},
    {"StdPageDownZ15", Uklad::Standard, {}, 15, TKlawisz::PageDown, 200, 15, 1, {}, {}},
    {"StdEndBezWyboru", Uklad::Standard, {}, -1, TKlawisz::End, 200, 0, 0, {}, {}},
    {"StdPageDownPomijaZaZakresem",
     Uklad::Standard,
     {{15, 255, 98}},
     4,
     TKlawisz::PageDown,
     200,
     4,
     0,
     {},
     {}},
    {"StdLewoPrzesuwa",
     Uklad::Standard,
     {},
     2,
     TKlawisz::Lewo,
     200,
     2,
     0,
     {{0, 68, 1}, {3, 0, 256}},
     {{2, 59, 110}}},
    {"StdLewoDoSasiada", Uklad::Standard, {{1, 59, 118}}, 2, TKlawisz::Lewo, 200, 1, 0, {}, {{2, 60, 110}}},
    {"StdLewoPunkt0", Uklad::Standard, {}, 0, TKlawisz::Lewo, 200, 0, 1, {}, {}},
    {"StdPrawoPrzesuwa",
     Uklad::Standard,
     {},
     3,
     TKlawisz::Prawo,
     200,
     3,
     0,
     {{0, 70, 1}, {3, 0, 256}},
     {{3, 101, 104}}},
    {"StdPrawoZaPunkt4Zamienia",
     Uklad::Standard,
     {{3, 120, 104}},
     3,
     TKlawisz::Prawo,
     200,
     4,
     0,
     Mnoznik64,
     {{3, 120, 102}, {4, 121, 104}}},
    {"StdPrawoNa255Sygnal",
     Uklad::Standard,
     {{15, 255, 98}, {4, 255, 102}},
     4,
     TKlawisz::Prawo,
     255,
     4,
     1,
     {},
     {{4, 255, 102}}},
    {"StdPrawoPunkt15", Uklad::Standard, {}, 15, TKlawisz::Prawo, 200, 15, 1, {}, {}},
    {"StdGoraWybrany",
     Uklad::Standard,
     {},
     2,
     TKlawisz::Gora,
     200,
     2,
     0,
     {{0, 69, 1}, {3, 0, 256}},
     {{2, 60, 111}, {1, 30, 118}}},
    {"StdDolBezWyboruWszystkie",
     Uklad::Standard,
     {},
     -1,
     TKlawisz::Dol,
     200,
     -1,
     0,
     {{0, 65, 32}, {3, 0, 256}},
     {{0, 0, 119}, {2, 60, 109}, {15, 200, 97}}},
    {"StdInsertPoWybranym",
     Uklad::Standard,
     {},
     2,
     TKlawisz::Insert,
     200,
     3,
     0,
     Mnoznik64,
     {{3, 70, 110}, {4, 100, 104}, {5, 120, 102}}},
    {"StdInsertBezWyboruTylkoZdarzenia",
     Uklad::Standard,
     {},
     -1,
     TKlawisz::Insert,
     200,
     -1,
     0,
     Mnoznik64,
     {{5, 0, 0}}},
    {"StdInsertDoPustejKrzywej",
     Uklad::Standard,
     {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
     -1,
     TKlawisz::Insert,
     200,
     1,
     0,
     Mnoznik64,
     {{1, 100, 109}}},
    {"StdInsertZa255Sygnal",
     Uklad::Standard,
     {{15, 255, 98}, {4, 255, 102}},
     4,
     TKlawisz::Insert,
     255,
     4,
     1,
     {},
     {{5, 0, 0}}},
    {"StdDeleteWybrany",
     Uklad::Standard,
     {},
     3,
     TKlawisz::Delete,
     200,
     2,
     0,
     Mnoznik64,
     {{3, 0, 0}, {4, 120, 102}}},
    {"StdDeletePunkt0", Uklad::Standard, {}, 0, TKlawisz::Delete, 200, 0, 1, {}, {}},
    {"StdInnyKlawisz", Uklad::Standard, {}, 2, TKlawisz::Inny, 200, 2, 0, {}, {}},

    // --- PRO: the spins of the main and idle multiplier ---
    {"ProGoraPotemPrawo", Uklad::Pro, {}, -1, TKlawisz::Gora, 200, -1, 0, {}, {}},
    {"ProPrawoBezZaznaczenia", Uklad::Pro, {}, -1, TKlawisz::Prawo, 200, -1, 0, {}, {{2, 60, 110}}},

    // --- A correction curve ---
    {"KorPageDownDoPunktu7", Uklad::Korekta, {}, 2, TKlawisz::PageDown, 200, 7, 0, {}, {}},
    {"KorPageDownZ7", Uklad::Korekta, {}, 7, TKlawisz::PageDown, 200, 7, 1, {}, {}},
    {"KorPageUpZ2", Uklad::Korekta, {}, 2, TKlawisz::PageUp, 200, 1, 0, {}, {}},
    {"KorPageUpZ0", Uklad::Korekta, {}, 0, TKlawisz::PageUp, 200, 0, 1, {}, {}},
    {"KorLewo",
     Uklad::Korekta,
     {},
     1,
     TKlawisz::Lewo,
     200,
     1,
     0,
     {{0, 146, 2}, {13, 145, 0}},
     {{1, 119, 136}}},
    {"KorLewoNaGranicy98", Uklad::Korekta, {{1, 98, 136}}, 1, TKlawisz::Lewo, 200, 1, 1, {}, {}},
    {"KorPrawoZaGranica228", Uklad::Korekta, {{2, 229, 128}}, 2, TKlawisz::Prawo, 200, 2, 1, {}, {}},
    {"KorPrawoPunkt7", Uklad::Korekta, {}, 7, TKlawisz::Prawo, 200, 7, 1, {}, {}},
    {"KorCisnieniePrawoNa255Sygnal",
     Uklad::KorektaCisnienia,
     {{1, 255, 136}},
     1,
     TKlawisz::Prawo,
     200,
     1,
     1,
     {},
     {{1, 255, 136}}},
    {"KorGora",
     Uklad::Korekta,
     {},
     1,
     TKlawisz::Gora,
     200,
     1,
     0,
     {{0, 146, 2}, {13, 145, 0}},
     {{1, 120, 137}}},
    {"KorInsertMiedzy",
     Uklad::Korekta,
     {},
     2,
     TKlawisz::Insert,
     200,
     3,
     0,
     {{0, 150, 2}, {13, 145, 0}},
     {{3, 189, 128}}},
    {"KorInsertPelna",
     Uklad::Korekta,
     {{3, 160, 128}, {4, 170, 128}, {5, 180, 128}, {6, 190, 128}},
     2,
     TKlawisz::Insert,
     200,
     2,
     1,
     {},
     {}},
    {"KorDelete",
     Uklad::Korekta,
     {},
     2,
     TKlawisz::Delete,
     200,
     1,
     0,
     {{0, 144, 16}, {13, 145, 0}},
     {{2, 0, 0}}},
    {"KorDeletePunkt7", Uklad::Korekta, {}, 7, TKlawisz::Delete, 200, 7, 1, {}, {}},
};
// Cases are named by Nazwa, so every name must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Wykres3D, Klawisze, testing::ValuesIn(klawisze),
                         [](const testing::TestParamInfo<KlawiszCase>& i) { return i.param.Nazwa; });

// With PRO on in the deviation view, Up and Down choose which spin is checked, and Left and Right
// then step the checked value by one.
TEST(Wykres3DKlawisze, ProStrzalkiKrokujaZaznaczonyPrzycisk) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    t.Nastawy[63] = 1;
    t.Nastawy[56] = 128;
    TStanWykresu s;
    s.Widok = WidokOdchylki;
    s.Przyciski[PMnoznik].Klikalny = true;
    s.Przyciski[PBiegJalowy].Klikalny = true;
    TSkutki k;
    ObsluzKlawisz(s, t.O(), TKlawisz::Gora, MBrak, k);
    EXPECT_TRUE(s.Przyciski[PMnoznik].Zaznaczony);
    EXPECT_FALSE(s.Przyciski[PBiegJalowy].Zaznaczony);
    // Setting 95 holds the end point's y, which is 98 after KrzywaStandard, so one step right
    // gives 99.
    ObsluzKlawisz(s, t.O(), TKlawisz::Prawo, MBrak, k);
    EXPECT_EQ(t.Nastawy[95], 99);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{14, 99, 0}}));
    k = {};
    // Clearing k leaves only the events of Down and Left for the next check, and the expected list
    // shows that Down adds none.
    ObsluzKlawisz(s, t.O(), TKlawisz::Dol, MBrak, k);
    EXPECT_FALSE(s.Przyciski[PMnoznik].Zaznaczony);
    EXPECT_TRUE(s.Przyciski[PBiegJalowy].Zaznaczony);
    // Setting 56 steps from 128 to 127, and {14, 99, 0} is raised again even though only setting
    // 56 changed.
    ObsluzKlawisz(s, t.O(), TKlawisz::Lewo, MBrak, k);
    EXPECT_EQ(t.Nastawy[56], 127);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 56, 1}, {14, 99, 0}}));

    // Without both spins on the bar the keys do nothing.
    s.Przyciski[PBiegJalowy].Klikalny = false;
    k = {};
    ObsluzKlawisz(s, t.O(), TKlawisz::Lewo, MBrak, k);
    EXPECT_EQ(t.Nastawy[56], 127);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

// In the table view, curve keys act only while the bar chart button is checked; point 2's y of 110
// shows the step as 111.
TEST(Wykres3DKlawisze, WidokTabeliTylkoZWykresemSlupkowym) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    TStanWykresu s;
    s.Widok = WidokTabeli;
    s.WybranyPunktMnoznika = 2;
    s.Przyciski[PSlupki].Zaznaczony = false;
    TSkutki k;
    ObsluzKlawisz(s, t.O(), TKlawisz::Gora, MBrak, k);
    EXPECT_TRUE(k.Zdarzenia.empty());
    EXPECT_EQ(t.MY(2), 110);
    s.Przyciski[PSlupki].Zaznaczony = true;
    // k is not cleared before this call, so only the point's value is checked.
    ObsluzKlawisz(s, t.O(), TKlawisz::Gora, MBrak, k);
    EXPECT_EQ(t.MY(2), 111);
    // The rpm-correction view takes no curve keys.
    s.Widok = WidokKorekty;
    k = {};
    ObsluzKlawisz(s, t.O(), TKlawisz::Gora, MBrak, k);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

// PokazSzczegoly flips on the second key of a pair, so a single Ctrl+1 leaves it off.
TEST(Wykres3DKlawisze, DrugieCtrl1PrzelaczaSzczegoly) {
    TObrazyTestowe t;
    TStanWykresu s;
    TSkutki k;
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MCtrl, k);
    EXPECT_FALSE(s.PokazSzczegoly);
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MCtrl, k);
    EXPECT_TRUE(s.PokazSzczegoly);
    EXPECT_TRUE(k.Odmaluj);
    // Ctrl+1 then a plain 1 toggles too; the Ctrl key alone stands between nothing.
    ObsluzKlawisz(s, t.O(), TKlawisz::Inny, MBrak, k);
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MCtrl, k);
    ObsluzKlawisz(s, t.O(), TKlawisz::Modyfikator, MCtrl, k);
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MBrak, k);
    EXPECT_FALSE(s.PokazSzczegoly);
    // Another key in between breaks the pair.
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MCtrl, k);
    ObsluzKlawisz(s, t.O(), TKlawisz::Lewo, MBrak, k);
    ObsluzKlawisz(s, t.O(), TKlawisz::Jeden, MBrak, k);
    EXPECT_FALSE(s.PokazSzczegoly);
}

} // namespace
