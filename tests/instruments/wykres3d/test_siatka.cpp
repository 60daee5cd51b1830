// The rpm-correction grid: Ctrl/Alt steps, the cells reported to the owner,
// cell colours and texts.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// One grid-step case: the map shape, a selection, the starting value of every cell, the key and
// modifiers, and the expected change, events and value of the first selected cell.
struct KrokCase {
    const char* Nazwa;
    int Rekordy, Bajty;      // the controller's map shape
    TZaznaczenieSiatki Zazn; // records and bytes of the selection
    int Wartosc;             // every cell before the step
    TKlawisz Klawisz;
    int Modyfikatory;
    bool Zmiana;
    std::vector<Z> Zdarzenia;
    int Po; // a selected cell afterwards (the first one)
};
void PrintTo(const KrokCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class KrokiSiatki : public testing::TestWithParam<KrokCase> {};

TEST_P(KrokiSiatki, KomorkiIZdarzenie) {
    const KrokCase& c = GetParam();
    TObrazyTestowe t;
    t.Rekordy = c.Rekordy;
    t.BajtyRekordu = c.Bajty;
    t.KorektaObrotow.fill(static_cast<std::uint8_t>(c.Wartosc));
    TSkutki k;
    // The return value tells whether cells changed, and the grid refresh flag follows it in every
    // case.
    EXPECT_EQ(grdKorektyKeyDown(t.O(), c.Klawisz, c.Modyfikatory, c.Zazn, k), c.Zmiana);
    EXPECT_EQ(k.Zdarzenia, c.Zdarzenia);
    EXPECT_EQ(k.OdswiezSiatke, c.Zmiana);
    // Negative selection corners are read as 0, in line with the clipping that the step applies.
    const int r = std::max(c.Zazn.PierwszyRekord, 0), b = std::max(c.Zazn.NajnizszyBajt, 0);
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, r, b), c.Po);
}

// Selections are first record, last record, lowest byte, highest byte; an event {4, first, count}
// has first = record * bytes + byte. For example {2, 4, 5, 7} on 25 bytes gives 2*25+5 = 55 up to
// 4*25+7 = 107, so the count is 53. Alt covers the whole map, 20 * 25 = 500 cells, and steps stop
// at 150 and 50.
const KrokCase kroki[] = {
    {"CtrlGoraJednaKomorka", 20, 25, {3, 3, 7, 7}, 100, TKlawisz::Gora, MCtrl, true, {{4, 82, 1}}, 101},
    {"CtrlGoraZaznaczenie", 20, 25, {2, 4, 5, 7}, 100, TKlawisz::Gora, MCtrl, true, {{4, 55, 53}}, 101},
    {"CtrlGoraNa150BezZdarzenia", 20, 25, {3, 3, 7, 7}, 150, TKlawisz::Gora, MCtrl, false, {}, 150},
    {"CtrlDolNa50BezZdarzenia", 20, 25, {0, 1, 0, 1}, 50, TKlawisz::Dol, MCtrl, false, {}, 50},
    {"CtrlDol", 20, 25, {0, 0, 0, 24}, 120, TKlawisz::Dol, MCtrl, true, {{4, 0, 25}}, 119},
    {"AltGoraCalaTablica", 20, 25, {5, 5, 5, 5}, 100, TKlawisz::Gora, MAlt, true, {{4, 0, 500}}, 101},
    {"AltNa150BezZdarzenia", 20, 25, {5, 5, 5, 5}, 150, TKlawisz::Gora, MAlt, false, {}, 150},
    // Another controller's shape: cells numbered by its own bytes per record.
    {"Sterownik16x16", 16, 16, {2, 4, 5, 7}, 100, TKlawisz::Gora, MCtrl, true, {{4, 37, 35}}, 101},
    {"Sterownik16x16Alt", 16, 16, {0, 0, 0, 0}, 100, TKlawisz::Gora, MAlt, true, {{4, 0, 256}}, 101},
    {"PozaKsztaltemSterownika", 16, 16, {17, 19, 20, 24}, 100, TKlawisz::Gora, MCtrl, true, {}, 101},
    {"BezKsztaltuBezZdarzenia", 0, 0, {0, 0, 0, 0}, 100, TKlawisz::Gora, MAlt, true, {}, 101},
    {"ZaznaczeniePrzycinane", 20, 25, {-1, 0, -3, 0}, 100, TKlawisz::Gora, MCtrl, true, {{4, 0, 1}}, 101},
    {"BezModyfikatora", 20, 25, {3, 3, 7, 7}, 100, TKlawisz::Gora, MBrak, false, {}, 100},
    {"InnyKlawisz", 20, 25, {3, 3, 7, 7}, 100, TKlawisz::Lewo, MCtrl, false, {}, 100},
};
// Each case is named by its Nazwa, so a failure shows which case it was.
INSTANTIATE_TEST_SUITE_P(Wykres3D, KrokiSiatki, testing::ValuesIn(kroki),
                         [](const testing::TestParamInfo<KrokCase>& i) { return i.param.Nazwa; });

TEST(Wykres3DSiatka, KrokOmijaKomorkiNaGranicy) {
    TObrazyTestowe t;
    // Cells already at the 150 limit or holding 200 are skipped, so only (0, 1) steps from 100 to
    // 101.
    t.Komorka(t.KorektaObrotow, 1, 1) = 150;
    t.Komorka(t.KorektaObrotow, 2, 1) = 200; // odd value from a controller: left alone
    TSkutki k;
    // The selection covers records 0 to 2 and byte 1 only.
    EXPECT_TRUE(grdKorektyKeyDown(t.O(), TKlawisz::Gora, MCtrl, {0, 2, 1, 1}, k));
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, 0, 1), 101);
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, 1, 1), 150);
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, 2, 1), 200);
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, 0, 2), 100);
    // The rest of the 32-byte records is never touched.
    EXPECT_EQ(t.Komorka(t.KorektaObrotow, 0, 25), 100);
}

TEST(Wykres3DSiatka, KoloryKomorek) {
    struct Przypadek {
        int V;
        unsigned Kolor;
    };
    // A value of 100 is white; values above it turn bluer up to 130 and values below it turn
    // redder down to 70, so 130 and 150 share a colour, as do 70 and 50.
    for (const Przypadek& p : {Przypadek{100, 0xFFFFFF}, Przypadek{101, 0xE7E7FF}, Przypadek{110, 0x9F9FFF},
                               Przypadek{130, 0x0000FF}, Przypadek{150, 0x0000FF}, Przypadek{99, 0xFEE7E8},
                               Przypadek{90, 0xFE9FA0}, Przypadek{70, 0xFE0001}, Przypadek{50, 0xFE0001}})
        EXPECT_EQ(KolorKomorkiKorekty(p.V), p.Kolor) << p.V;
}

TEST(Wykres3DSiatka, TekstIPodswietlenie) {
    TObrazyTestowe t;
    t.Komorka(t.KorektaObrotow, 4, 2) = 95;
    t.Komorka(t.KorektaObrotow, 19, 24) = 150;
    // The text is the cell value minus 100 (95 gives -5, 150 gives 50); record 32 or byte -1 gives
    // empty text.
    EXPECT_EQ(TekstKomorki(t.O(), 0, 0), "0");
    EXPECT_EQ(TekstKomorki(t.O(), 4, 2), "-5");
    EXPECT_EQ(TekstKomorki(t.O(), 19, 24), "50");
    EXPECT_EQ(TekstKomorki(t.O(), 32, 0), "");
    EXPECT_EQ(TekstKomorki(t.O(), 0, -1), "");

    TStanWykresu s;
    // Selecting a cell sets the grid countdown to 2; the first double click turns the cursor
    // highlight on and asks for a recalculation, and the second turns it off.
    grdKorektySelectCell(s);
    EXPECT_EQ(s.OdliczanieSiatki, 2);
    TSkutki k;
    grdKorektyDblClick(s, k);
    EXPECT_EQ(s.PodswietlenieKursora, 1);
    EXPECT_TRUE(k.Przelicz);
    grdKorektyDblClick(s, k);
    EXPECT_EQ(s.PodswietlenieKursora, 0);
}

} // namespace
