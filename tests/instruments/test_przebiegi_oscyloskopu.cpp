// The oscilloscopes' channel lists and the traces' default styles.
#include "PrzebiegiOscyloskopu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace PrzebiegiOscyloskopu;

// Lets gtest print a channel as {id, position, encoding} when a comparison of channel lists fails.
void PrintTo(const TKanal& k, std::ostream* os) {
    *os << "{" << k.Id << ", " << k.Pozycja << ", " << k.Kodowanie << "}";
}

namespace {

// One expected default style for a channel id; Nazwa becomes the test instance's name.
struct PrzypadekStylu {
    const char* Nazwa;
    int Id;
    TStylWykresu Styl;
};

void PrintTo(const PrzypadekStylu& p, std::ostream* os) {
    *os << p.Nazwa;
}

class TabelaStylow : public ::testing::TestWithParam<PrzypadekStylu> {};

// The style is compared field by field, so a failure names the field that differs.
TEST_P(TabelaStylow, DomyslnyStyl) {
    const TStylWykresu s = DomyslnyStylPrzebiegu(GetParam().Id);
    EXPECT_EQ(s.Wzmocnienie, GetParam().Styl.Wzmocnienie);
    EXPECT_EQ(s.Kolor, GetParam().Styl.Kolor);
    EXPECT_EQ(s.PozycjaY, GetParam().Styl.PozycjaY);
    EXPECT_EQ(s.Widoczny, GetParam().Styl.Widoczny);
}

// Ids 13 and 14 are visible with gain 5, while the later injector ids 15 and 28 are hidden. Ids 9
// and 12 are hidden with Y position 0.
INSTANTIATE_TEST_SUITE_P(Przebiegi, TabelaStylow,
                         ::testing::Values(PrzypadekStylu{"Rpm", 1, {1, 0x000000, 85, true}},
                                           PrzypadekStylu{"Reducer", 5, {4, 0x000080, 50, true}},
                                           PrzypadekStylu{"GasTemp", 6, {3, 0x004F00, 40, true}},
                                           PrzypadekStylu{"Lambda2", 8, {1, 0xFF00FF, 20, true}},
                                           PrzypadekStylu{"GasLevelHidden", 9, {1, 0x6EE657, 0, false}},
                                           PrzypadekStylu{"RailHidden", 12, {1, 0x000000, 0, false}},
                                           PrzypadekStylu{"FirstPetrol", 13, {5, 0x0000FF, 10, true}},
                                           PrzypadekStylu{"FirstGas", 14, {5, 0xFF0000, 0, true}},
                                           PrzypadekStylu{"SecondPetrolHidden", 15, {1, 0x000000, 10, false}},
                                           PrzypadekStylu{"LastGasHidden", 28, {1, 0x000000, 10, false}}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// A name is "W", then the id padded to three digits, then a two-digit field number. From these
// cases PozycjaY is 01, Wzmocnienie 02, Kolor 03 and Widoczny 04, so id 13 with Widoczny gives
// "W01304".
TEST(PrzebiegiOscyloskopu, NazwyOpcji) {
    EXPECT_EQ(NazwaOpcji(5, TPole::Wzmocnienie), QStringLiteral("W00502"));
    EXPECT_EQ(NazwaOpcji(13, TPole::Widoczny), QStringLiteral("W01304"));
    EXPECT_EQ(NazwaOpcji(28, TPole::PozycjaY), QStringLiteral("W02801"));
    EXPECT_EQ(NazwaOpcji(1, TPole::Kolor), QStringLiteral("W00103"));
}

struct PrzypadekListy {
    const char* Nazwa;
    TWarunki Warunki;
    std::vector<int> Wtryski; // injector ids after the fixed list
    int PierwszyWtrysk;       // table offset of id 13
};

void PrintTo(const PrzypadekListy& p, std::ostream* os) {
    *os << p.Nazwa;
}

class TabelaList : public ::testing::TestWithParam<PrzypadekListy> {};

// Keeps only the ids, in list order, so list contents can be compared as plain numbers.
std::vector<int> Idy(const std::vector<TKanal>& k) {
    std::vector<int> r;
    for (const TKanal& x : k)
        r.push_back(x.Id);
    return r;
}

// The expected list is a fixed head (-2, -1, 1, 2, 3, 4, 7), then 8 if its flag is set, then 9, 5,
// 6, 10, then 12 and 11 if their flags are set, then the row's injector ids.
TEST_P(TabelaList, KanalyGlowne) {
    const PrzypadekListy& p = GetParam();
    const auto k = KanalyGlowne(p.Warunki);
    std::vector<int> oczekiwane = {-2, -1, 1, 2, 3, 4, 7};
    if (p.Warunki.Parametr8) oczekiwane.push_back(8);
    for (int id : {9, 5, 6, 10})
        oczekiwane.push_back(id);
    if (p.Warunki.Parametr12) oczekiwane.push_back(12);
    if (p.Warunki.Parametr11) oczekiwane.push_back(11);
    oczekiwane.insert(oczekiwane.end(), p.Wtryski.begin(), p.Wtryski.end());
    EXPECT_EQ(Idy(k), oczekiwane);
    // Each injector pair takes four bytes. Odd ids (13 + 2j) sit at PierwszyWtrysk + 4j with
    // encoding 110; even ids sit two bytes further with encoding 11. For example, id 16 gives j =
    // 1 and position 44 + 4 + 2 = 50.
    for (const TKanal& x : k) {
        if (x.Id >= 13) {
            const int j = (x.Id - 13) / 2;
            const bool gaz = x.Id % 2 == 0;
            EXPECT_EQ(x.Pozycja, p.PierwszyWtrysk + 4 * j + (gaz ? 2 : 0)) << x.Id;
            EXPECT_EQ(x.Kodowanie, gaz ? 11 : 110) << x.Id;
        }
    }
}

// Layout 8 puts the first injector at 36, and every other row at 44. With layout 12, a last field
// of 4, 6 or 8 lists 8, 12 or 16 injector ids, and 5 lists none. Layout 8 with 6 lists ids 13 to
// 20 only, and layout 7 lists none.
INSTANTIATE_TEST_SUITE_P(
    Przebiegi, TabelaList,
    ::testing::Values(
        PrzypadekListy{"Layout8", {true, true, false, 8, 6}, {13, 14, 15, 16, 17, 18, 19, 20}, 36},
        PrzypadekListy{"Layout12Four", {false, false, false, 12, 4}, {13, 14, 15, 16, 17, 18, 19, 20}, 44},
        PrzypadekListy{
            "Layout12Six", {true, false, true, 12, 6}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 44},
        PrzypadekListy{"Layout12Eight",
                       {true, true, true, 12, 8},
                       {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28},
                       44},
        PrzypadekListy{"Layout12FiveCylinders", {true, true, true, 12, 5}, {}, 44},
        PrzypadekListy{"OtherLayout", {true, false, false, 7, 8}, {}, 44}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

// With all three flags set, only the first 14 entries, the fixed channels, are compared; the
// injector channels after them are covered above. Both status channels read byte 8 and differ only
// in their encodings, -2 and -1.
TEST(PrzebiegiOscyloskopu, PozycjeIKodowaniaTabeli) {
    const auto k = KanalyGlowne({true, true, true, 12, 4});
    const std::vector<TKanal> stale = {{-2, 8, -2}, {-1, 8, -1},  {1, 12, 11},  {2, 14, 10}, {3, 19, 11},
                                       {4, 21, 11}, {7, 23, 11},  {8, 25, 11},  {9, 27, 10}, {5, 29, 11},
                                       {6, 31, 11}, {10, 33, 11}, {12, 35, 11}, {11, 37, 11}};
    ASSERT_GE(k.size(), stale.size());
    EXPECT_EQ(std::vector<TKanal>(k.begin(), k.begin() + static_cast<long>(stale.size())), stale);
}

// The calibration list keeps the two status channels, ids 1, 7 and 8, and only the first injector,
// 13, at byte 44 with encoding 110. In the second case id 8 is absent.
TEST(PrzebiegiOscyloskopu, KanalyKalibracji) {
    EXPECT_EQ(KanalyKalibracji({true, true, true, 12, 8}),
              (std::vector<TKanal>{
                  {-2, 8, -2}, {-1, 8, -1}, {1, 12, 11}, {7, 23, 11}, {8, 25, 11}, {13, 44, 110}}));
    EXPECT_EQ(Idy(KanalyKalibracji({false, true, true, 8, 4})), (std::vector<int>{-2, -1, 1, 7, 13}));
}

} // namespace
