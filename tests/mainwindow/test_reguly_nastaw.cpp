// The settings page's tables and the rules of setting events and the injector strip.
#include "NazwyTestow.h"
#include "RegulyNastaw.h"
#include "RegulyWtryskiwaczy.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the table once and checks its size, its first entry and three per-panel totals. Panels not
// named here are not counted, so only these totals and the overall 75 are pinned.
TEST(TabelaNastaw, SeventyFiveControlsInTheirPanels) {
    const auto t = TabelaKontrolekNastaw();
    ASSERT_EQ(t.size(), 75u);
    EXPECT_EQ(t[0].Panel, TPanelNastaw::PierwszaKomorka);
    EXPECT_EQ(t[0].Id, 0);
    EXPECT_EQ(t[0].Rodzaj, 1);
    // std::map starts a missing panel's count at 0, so a panel with no entries reads as 0 in the
    // checks below instead of failing a lookup.
    std::map<TPanelNastaw, int> liczby;
    for (const TPozycjaNastawy& p : t)
        ++liczby[p.Panel];
    EXPECT_EQ(liczby[TPanelNastaw::UstawieniaAuta], 22);
    EXPECT_EQ(liczby[TPanelNastaw::KorektyWtryskiwacza], 16);
    EXPECT_EQ(liczby[TPanelNastaw::Administracja], 8);
    // Setting 9 stands on the settings page, in the gas-injector window and on the vehicle page.
    std::vector<TPanelNastaw> panele9;
    // Panels are collected in table order, so the vector comparison fixes the order in which the
    // table lists them as well as the three panels.
    for (const TPozycjaNastawy& p : t)
        if (p.Id == 9) panele9.push_back(p.Panel);
    EXPECT_EQ(panele9, (std::vector<TPanelNastaw>{TPanelNastaw::UstawieniaAuta, TPanelNastaw::Wtryskiwacz,
                                                  TPanelNastaw::Samochod}));
    // Kinds and groups: only the three settings-page buttons, display-only fields
    // only where the controller reports results, injector corrections in groups 5 and 6.
    std::set<int> zPrzyciskiem;
    // One pass checks three rules for each entry. Kinds 1 and 3 add the id to a set, so an id
    // listed twice still counts once. Kind 4 may appear only on the two reporting panels. Group
    // numbers follow the panel and the id.
    for (const TPozycjaNastawy& p : t) {
        if (p.Rodzaj == 1 || p.Rodzaj == 3) zPrzyciskiem.insert(p.Id);
        if (p.Rodzaj == 4) {
            EXPECT_TRUE(p.Panel == TPanelNastaw::WynikiAdaptacji || p.Panel == TPanelNastaw::Administracja);
        }
        if (p.Panel == TPanelNastaw::KorektyWtryskiwacza) {
            // Ids up to 103 belong to group 5 and higher ids to group 6. The id is streamed into
            // the failure message to name the entry that broke the rule.
            EXPECT_EQ(p.Grupa, p.Id <= 103 ? 5 : 6) << p.Id;
        }
        if (p.Panel == TPanelNastaw::PierwszaKomorka || p.Panel == TPanelNastaw::UstawieniaAuta) {
            EXPECT_EQ(p.Grupa, 0);
        }
    }
    // Exactly these three ids may carry kind 1 or 3. Any further entry of those kinds, on any
    // panel, fails here.
    EXPECT_EQ(zPrzyciskiem, (std::set<int>{0, 3, 15}));
}

// Replays the layout function over the vehicle-settings entries and rebuilds the grid they
// describe, so one comparison checks every placement at once.
TEST(TabelaNastaw, SettingsGridStandsAsTheInstallerKnowsIt) {
    // Left | right, row by row; the seventh row carries the two switch-over captions.
    const std::vector<std::pair<int, int>> oczekiwane = {{0, 4},   {1, 5},     {2, 6},   {3, 7},   {8, 63},
                                                         {9, 15},  {-1, -1},   {32, 41}, {36, 42}, {34, 44},
                                                         {38, 45}, {177, 183}, {125, -1}};
    // Every cell starts at -1, so a cell no entry reaches stays -1. The expected grid has 13 rows,
    // so WierszeUstawienAuta must be 13 for the comparison to hold.
    std::vector<std::pair<int, int>> siatka(WierszeUstawienAuta, {-1, -1});
    // Row 0's left cell shows id 0, which the table lists under PierwszaKomorka and the loop
    // skips, so the cell is seeded here. The count works out: 26 cells, less the three -1 cells
    // and this seeded one, leave 22, the vehicle-settings total from the test above.
    siatka[0].first = 0;
    // k counts vehicle-settings entries only, in table order, and is the index KomorkaUstawienAuta
    // takes.
    int k = 0;
    for (const TPozycjaNastawy& p : TabelaKontrolekNastaw()) {
        if (p.Panel != TPanelNastaw::UstawieniaAuta) continue;
        const TKomorka c = KomorkaUstawienAuta(k++);
        // Keeps the row a valid vector index and forbids any entry from landing on the row named
        // WierszNaglowkaUstawienAuta.
        ASSERT_LT(c.Wiersz, WierszeUstawienAuta);
        ASSERT_NE(c.Wiersz, WierszNaglowkaUstawienAuta);
        (c.Kolumna == 0 ? siatka[static_cast<std::size_t>(c.Wiersz)].first
                        : siatka[static_cast<std::size_t>(c.Wiersz)].second) = p.Id;
    }
    // Compares all 13 rows at once, so a swapped, missing or doubled placement changes at least
    // one pair.
    EXPECT_EQ(siatka, oczekiwane);
}

// One row of the event table: the control's id and kind, the direction passed to the rule, and the
// five parts of the expected reaction.
struct PrzypadekZdarzenia {
    const char* opis;
    // In the cases below, kierunek 0 raises, 1 lowers, 2 sets and 7 matches none. rodzaj 0 is a
    // value edit, 1 a button, and 2 and 3 are the other kinds tried.
    int id, rodzaj, kierunek;
    TReakcjaNastawy::TZmiana zmiana;
    TOknoNastawy okno;
    // Expected flags: redraw the switch, refresh the chart, highlight the control.
    bool przelacznik, wykres, podswietl;
};
// gtest finds this overload by argument-dependent lookup in this namespace when it prints a
// parameter, so failures show the case's description instead of raw bytes.
void PrintTo(const PrzypadekZdarzenia& p, std::ostream* os) {
    *os << p.opis;
}

class ZdarzenieNastawy : public ::testing::TestWithParam<PrzypadekZdarzenia> {};

// Calls the rule once with the case's id, kind and direction, then compares every field of the
// returned reaction.
TEST_P(ZdarzenieNastawy, GivesItsAction) {
    const PrzypadekZdarzenia& p = GetParam();
    const TReakcjaNastawy r = ReakcjaNaZdarzenieNastawy(p.id, p.rodzaj, p.kierunek);
    EXPECT_EQ(r.Zmiana, p.zmiana);
    EXPECT_EQ(r.Okno, p.okno);
    EXPECT_EQ(r.RysujPrzelacznik, p.przelacznik);
    EXPECT_EQ(r.OdswiezWykres, p.wykres);
    EXPECT_EQ(r.Podswietl, p.podswietl);
}

using R = TReakcjaNastawy;
using O = TOknoNastawy;
// Id 36 is a plain setting, and the other ids show where a setting departs from it. 63 asks first
// only when set, 112 redraws its switch only when set, and 184 refreshes the chart on set and on
// lower. Buttons open a window only for the listed ids, and kind 3 is the only case that turns
// highlighting off. The lambda turns each description into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ZdarzenieNastawy,
    ::testing::Values(
        PrzypadekZdarzenia{"raise", 36, 0, 0, R::Zwieksz, O::Brak, false, false, true},
        PrzypadekZdarzenia{"lower", 36, 0, 1, R::Zmniejsz, O::Brak, false, false, true},
        PrzypadekZdarzenia{"set", 9, 0, 2, R::Ustaw, O::Brak, false, false, true},
        PrzypadekZdarzenia{"set algorithm asks first", 63, 0, 2, R::ZmienAlgorytm, O::Brak, false, false,
                           true},
        PrzypadekZdarzenia{"raise algorithm steps", 63, 0, 0, R::Zwieksz, O::Brak, false, false, true},
        PrzypadekZdarzenia{"set change over switch redraws it", 112, 0, 2, R::Ustaw, O::Brak, true, false,
                           true},
        PrzypadekZdarzenia{"raise change over switch", 112, 0, 0, R::Zwieksz, O::Brak, false, false, true},
        PrzypadekZdarzenia{"adaptation set refreshes the chart", 184, 0, 2, R::Ustaw, O::Brak, false, true,
                           true},
        PrzypadekZdarzenia{"adaptation lowered refreshes the chart", 184, 0, 1, R::Zmniejsz, O::Brak, false,
                           true, true},
        PrzypadekZdarzenia{"unknown direction", 36, 0, 7, R::BezZmiany, O::Brak, false, false, true},
        PrzypadekZdarzenia{"engine type button", 0, 1, 0, R::BezZmiany, O::TypSilnika, false, false, true},
        PrzypadekZdarzenia{"rpm button", 3, 1, 0, R::BezZmiany, O::FiltrObrotow, false, false, true},
        PrzypadekZdarzenia{"gas level button", 15, 1, 0, R::BezZmiany, O::PoziomGazu, false, false, true},
        PrzypadekZdarzenia{"injection type entry", 4, 1, 0, R::BezZmiany, O::TypWtrysku, false, false, true},
        PrzypadekZdarzenia{"fast start entry", 177, 1, 0, R::BezZmiany, O::SzybkiStart, false, false, true},
        PrzypadekZdarzenia{"button without window", 36, 1, 0, R::BezZmiany, O::Brak, false, false, true},
        PrzypadekZdarzenia{"follow up", 36, 2, 0, R::BezZmiany, O::Brak, false, false, true},
        PrzypadekZdarzenia{"other kind", 36, 3, 0, R::BezZmiany, O::Brak, false, false, false}),
    [](const ::testing::TestParamInfo<PrzypadekZdarzenia>& i) { return NazwaTestu(i.param.opis); });

// --- Injector strip ---

namespace W = RegulyWtryskiwaczy;

// ObrazPodstawowy gives 0, 1 and 2 for four, six and eight injectors. The four- and six-injector
// pictures are 90 and 181 wide.
TEST(PasekWtryskiwaczy, PicturesByInjectorCount) {
    EXPECT_EQ(W::ObrazPodstawowy(4), 0);
    EXPECT_EQ(W::ObrazPodstawowy(6), 1);
    EXPECT_EQ(W::ObrazPodstawowy(8), 2);
    EXPECT_EQ(W::SzerokoscObrazu(4), 90);
    EXPECT_EQ(W::SzerokoscObrazu(6), 181);
    // Four injectors, 2 and 3 working; the other four places switched off.
    EXPECT_EQ((std::vector<int>{W::ObrazWtryskiwacza(4, 0b0110, 0), W::ObrazWtryskiwacza(4, 0b0110, 1),
                                W::ObrazWtryskiwacza(4, 0b0110, 2), W::ObrazWtryskiwacza(4, 0b0110, 3),
                                W::ObrazWtryskiwacza(4, 0xFF, 4), W::ObrazWtryskiwacza(4, 0xFF, 7)}),
              (std::vector<int>{0, 2, 2, 0, 0, 0}));
    // Bit k of the mask stands for slot k. 0xFF lights every slot below the count, so slot 5 of
    // six shows 2 while slot 6 shows 0.
    EXPECT_EQ(W::ObrazWtryskiwacza(6, 0xFF, 5), 2);
    EXPECT_EQ(W::ObrazWtryskiwacza(6, 0xFF, 6), 0);
    // Only bit 7 of 0x80 is set, and it lights slot 7, the last of eight.
    EXPECT_EQ(W::ObrazWtryskiwacza(8, 0x80, 7), 2);
    // Any other count: the rail alone.
    EXPECT_EQ(W::ObrazWtryskiwacza(5, 0xFF, 0), -1);
    // Three, below the smallest count tried, gives -1 as well.
    EXPECT_EQ(W::ObrazWtryskiwacza(3, 0xFF, 0), -1);
}

// One click case: the point, the control's size, the injector count, the expected slot (numbered
// from 1, with 0 for no slot) and whether the hand cursor should show.
struct PrzypadekTrafienia {
    const char* opis;
    int x, y, szerokosc, wysokosc, n;
    int slot;
    bool reka;
};
// Prints the description with the point and the expected slot, so a failing case names its
// coordinates.
void PrintTo(const PrzypadekTrafienia& p, std::ostream* os) {
    *os << p.opis << " (" << p.x << ", " << p.y << ") -> " << p.slot;
}

class TrafienieWtryskiwacza : public ::testing::TestWithParam<PrzypadekTrafienia> {};

// The slot from the hit test goes straight into KursorReki, so the cursor rule is checked on
// exactly the value the hit test produced.
TEST_P(TrafienieWtryskiwacza, HitsItsSlot) {
    const PrzypadekTrafienia& p = GetParam();
    const int slot = W::TrafionyWtryskiwacz(p.x, p.y, p.szerokosc, p.wysokosc, p.n);
    EXPECT_EQ(slot, p.slot);
    EXPECT_EQ(W::KursorReki(slot, p.n), p.reka);
}

// In a 181 by 58 control, x from 5 to 19 lands in slot 1 while x 1 and 20 are gaps, and y 24 still
// hits while y 25 is below. In a 281 by 78 control the picture is offset by (281 - 181) / 2 = 50
// and (78 - 58) / 2 = 10, so (55, 20) maps to (5, 10), slot 1, while x 40 or y 5 falls outside.
// Slot 5 on a four-injector rail is still returned, and KursorReki gives no hand for it.
INSTANTIATE_TEST_SUITE_P(Tabela, TrafienieWtryskiwacza,
                         ::testing::Values(
                             // A control as big as the picture: picture and control coordinates agree.
                             PrzypadekTrafienia{"first slot", 5, 10, 181, 58, 8, 1, true},
                             PrzypadekTrafienia{"left edge is a gap", 1, 10, 181, 58, 8, 0, false},
                             PrzypadekTrafienia{"right edge of slot 1", 20, 10, 181, 58, 8, 0, false},
                             PrzypadekTrafienia{"last inside slot 1", 19, 10, 181, 58, 8, 1, true},
                             PrzypadekTrafienia{"gap between 4 and 5", 88, 10, 181, 58, 8, 0, false},
                             PrzypadekTrafienia{"slot 8", 160, 10, 181, 58, 8, 8, true},
                             PrzypadekTrafienia{"below the injectors", 5, 25, 181, 58, 8, 0, false},
                             PrzypadekTrafienia{"lowest row of an injector", 5, 24, 181, 58, 8, 1, true},
                             // A wider, taller control: the picture stands centred in it.
                             PrzypadekTrafienia{"centred picture", 55, 20, 281, 78, 8, 1, true},
                             PrzypadekTrafienia{"above the centred picture", 55, 5, 281, 78, 8, 0, false},
                             PrzypadekTrafienia{"left of the centred picture", 40, 20, 281, 78, 8, 0, false},
                             PrzypadekTrafienia{"four injector rail centred", 55, 20, 190, 78, 4, 1, true},
                             PrzypadekTrafienia{"slot 5 of 4 has the arrow", 143, 20, 190, 78, 4, 5, false},
                             PrzypadekTrafienia{"six injectors slot 6", 120, 10, 181, 58, 6, 6, true}),
                         [](const ::testing::TestParamInfo<PrzypadekTrafienia>& i) {
                             return NazwaTestu(i.param.opis);
                         });

// An empty key list names no parts.
TEST(WgrywanieNiedokonczone, NamesThePartsThatReachedTheController) {
    EXPECT_TRUE(CzesciWgraneDoSterownika({}).empty());
    // Settings and multiplier are one part; unknown keys and repeats add nothing.
    EXPECT_EQ(CzesciWgraneDoSterownika({0x248F, 0x24B0, 0x24D0, 0x2492, 0x2280, 0x24D0}),
              (std::vector<int>{159, 161, 164}));
    // The names come out unsorted, 165 before 163, so the order of the result is part of what is
    // checked.
    EXPECT_EQ(CzesciWgraneDoSterownika({0x24C0, 0x24AF, 0x2490, 0x2491}),
              (std::vector<int>{160, 162, 165, 163}));
}

} // namespace
