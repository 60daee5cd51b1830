// The multiplier curve: normalising, its lookup, point changes, the PRO
// multipliers and sliders, and the default curve after a calibration.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

// One point of the multiplier curve: index K and its x and y.
struct PunktCase {
    int K, X, Y;
};

// Wybrany and WybranyPo are the selected point before and after the call. A, B and Zmieniony are
// passed unchanged to NormalizujKrzywaMnoznika.
struct NormalizacjaCase {
    const char* Nazwa;
    std::vector<PunktCase> Zmiany; // applied to the Standard curve
    int Wybrany;
    int A, B;
    bool Zmieniony;
    std::vector<PunktCase> Oczekiwane; // points checked afterwards
    int WybranyPo;
    std::vector<Z> Zdarzenia;
};

void PrintTo(const NormalizacjaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}

class Normalizacja : public testing::TestWithParam<NormalizacjaCase> {};

// Each case starts from the Standard curve, applies its changes, normalises once and then checks
// only the listed points.
TEST_P(Normalizacja, PunktyIZdarzenia) {
    const NormalizacjaCase& c = GetParam();
    TObrazyTestowe t;
    t.KrzywaStandard();
    for (const PunktCase& p : c.Zmiany)
        t.PunktM(p.K, p.X, p.Y);
    TStanWykresu s;
    s.WybranyPunktMnoznika = c.Wybrany;
    TSkutki k;
    NormalizujKrzywaMnoznika(s, t.O(), c.A, c.B, c.Zmieniony, k);
    for (const PunktCase& p : c.Oczekiwane) {
        EXPECT_EQ(t.MX(p.K), p.X) << "x of point " << p.K;
        EXPECT_EQ(t.MY(p.K), p.Y) << "y of point " << p.K;
    }
    EXPECT_EQ(s.WybranyPunktMnoznika, c.WybranyPo);
    EXPECT_EQ(k.Zdarzenia, c.Zdarzenia);
}

// In the cases that alter a point (swap, clamp or clear), the whole curve is reported as {0, 64,
// 32}. The cases that alter none report A and B as given, and every case ends with {3, 0, 256}.
// Example rules: an end x of 230 becomes 255, while 150 becomes 200, and a point beyond the new
// end is cleared to 0,0. A point with y 0 loses its x, and point 0's x returns to 0. Out-of-order
// points are sorted with the selected point followed: in the last case, x 110 goes from index 1 to
// index 4.
const NormalizacjaCase normalizacje[] = {
    {"Punkt3ZaPunktem4Zamienia",
     {{3, 130, 104}},
     3,
     70,
     1,
     false,
     {{3, 120, 102}, {4, 130, 104}},
     4,
     {{0, 64, 32}, {3, 0, 256}}},
    {"WybranyPunkt4IdzieZaZamiana",
     {{3, 130, 104}},
     4,
     70,
     1,
     false,
     {{3, 120, 102}, {4, 130, 104}},
     3,
     {{0, 64, 32}, {3, 0, 256}}},
    {"KoniecX230Na255",
     {{15, 230, 98}, {5, 240, 100}},
     -1,
     95,
     1,
     false,
     {{15, 255, 98}, {5, 240, 100}},
     -1,
     {{0, 64, 32}, {3, 0, 256}}},
    {"KoniecX150Na200PunktZaKoncemZnika",
     {{15, 150, 98}, {5, 180, 100}, {6, 210, 99}},
     -1,
     95,
     1,
     false,
     {{15, 200, 98}, {5, 180, 100}, {6, 0, 0}},
     -1,
     {{0, 64, 32}, {3, 0, 256}}},
    {"BezZmianZdarzenieEdycji", {}, 2, 69, 1, false, {{2, 60, 110}}, 2, {{0, 69, 1}, {3, 0, 256}}},
    {"PunktBezYTraciX", {{5, 150, 0}}, -1, 75, 1, false, {{5, 0, 0}}, -1, {{0, 64, 32}, {3, 0, 256}}},
    {"Punkt0WracaDoZera", {{0, 7, 120}}, -1, 65, 1, false, {{0, 0, 120}}, -1, {{0, 64, 32}, {3, 0, 256}}},
    {"ZmianaPonizej64ZachowujeZakres", {}, -1, 56, 1, true, {}, -1, {{0, 56, 1}, {3, 0, 256}}},
    {"NieposortowaneKilkaZamian",
     {{1, 110, 101}, {2, 30, 118}, {3, 60, 110}, {4, 100, 104}},
     1,
     66,
     2,
     false,
     {{1, 30, 118}, {2, 60, 110}, {3, 100, 104}, {4, 110, 101}},
     4,
     {{0, 64, 32}, {3, 0, 256}}},
};

// Test names come from Nazwa.
INSTANTIATE_TEST_SUITE_P(Wykres3D, Normalizacja, testing::ValuesIn(normalizacje),
                         [](const testing::TestParamInfo<NormalizacjaCase>& i) { return i.param.Nazwa; });

TEST(Wykres3DTablicaMnoznika, OstatniOdcinekCiagnieSieDo255) {
    TObrazyTestowe t;
    t.Nastawy[63] = 0;
    t.PunktM(0, 0, 100);
    t.PunktM(15, 200, 80);
    TStanWykresu s;
    TSkutki k;
    NormalizujKrzywaMnoznika(s, t.O(), 95, 1, false, k);
    EXPECT_EQ(t.Mnoznik[0], 100);
    EXPECT_EQ(t.Mnoznik[100], 90);
    EXPECT_EQ(t.Mnoznik[200], 80);
    EXPECT_EQ(t.Mnoznik[201], 79);
    EXPECT_EQ(t.Mnoznik[255], 74); // trunc(74.5)
}

TEST(Wykres3DTablicaMnoznika, OdcinkiMiedzyPunktami) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    TStanWykresu s;
    TSkutki k;
    // The Standard curve's lookup runs straight between used points, with fractions truncated, as
    // the per-entry notes work out.
    NormalizujKrzywaMnoznika(s, t.O(), 65, 32, false, k);
    EXPECT_EQ(t.Mnoznik[0], 120);
    EXPECT_EQ(t.Mnoznik[15], 119); // 120 - 15 * (2 / 30)
    EXPECT_EQ(t.Mnoznik[30], 118);
    EXPECT_EQ(t.Mnoznik[45], 114); // 118 - 15 * (8 / 30)
    EXPECT_EQ(t.Mnoznik[120], 102);
    EXPECT_EQ(t.Mnoznik[160], 100); // 102 - 40 * (4 / 80)
    EXPECT_EQ(t.Mnoznik[255], 95);  // 102 - 135 * 0.05 = 95.25
}

// With point 2 selected, a step of +1 raises only its y, from 110 to 111, and point 1 keeps 118.
TEST(Wykres3DPunktMnoznika, WybranyPunktTylkoWStandardzie) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    TStanWykresu s;
    TSkutki k;
    ZmienPunktMnoznika(s, t.O(), 2, 1, k);
    EXPECT_EQ(t.MY(2), 111);
    EXPECT_EQ(t.MY(1), 118);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 69, 1}, {3, 0, 256}}));

    // Nothing selected: every used point, within 1..255.
    t.PunktM(1, 30, 255);
    k = {};
    // With no point selected, every used y moves by one within 1..255. Point 1 is already at 255
    // and stays there, and point 5 keeps y 0.
    ZmienPunktMnoznika(s, t.O(), -1, 1, k);
    EXPECT_EQ(t.MY(0), 121);
    EXPECT_EQ(t.MY(1), 255);
    EXPECT_EQ(t.MY(15), 99);
    EXPECT_EQ(t.MY(5), 0); // unused stays unused
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 65, 32}, {3, 0, 256}}));
    k = {};
    t.PunktM(2, 60, 1);
    // Starting from y 1, a step of -1 stays at the lower bound of 1.
    ZmienPunktMnoznika(s, t.O(), 2, -1, k);
    EXPECT_EQ(t.MY(2), 1);
}

TEST(Wykres3DPro, KrokMnoznikaGlownegoDajeKrzywaJednopunktowa) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    t.Nastawy[63] = 1;
    t.Nastawy[54] = 110;
    t.Nastawy[52] = 0x40; // 16-bit 1600: 1600 * 0.125 = 200
    t.Nastawy[53] = 0x06;
    t.Nastawy[28] = 80;
    t.Nastawy[185] = 140;
    TStanWykresu s;
    TSkutki k;
    ZmienPunktMnoznika(s, t.O(), 15, 1, k);
    // Every used y went up by one first: q = 110 / 121; (1 - q) * 200 + q * 80 = 90.9
    EXPECT_EQ(t.Nastawy[24], 90);
    EXPECT_EQ(t.MY(0), 99); // the end point's y (98) + 1
    EXPECT_EQ(t.MX(0), 0);
    for (int i = 1; i < 15; ++i)
        EXPECT_EQ(t.MX(i) + t.MY(i), 0) << i;
    EXPECT_EQ(t.MX(15), 200);
    EXPECT_EQ(t.MY(15), 99);
    EXPECT_EQ(t.Nastawy[185], 128);
    EXPECT_EQ(t.Nastawy[186], 128);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{14, 99, 0}}));

    // The wider x range follows setting 31 bit 0 or the collected maps.
    t.Nastawy[31] = 1;
    k = {};
    // Because setting 31 bit 0 is set, the end point's x becomes 255 and its y takes the value
    // given, 130.
    UstawMnoznikGlowny(s, t.O(), 130, k);
    EXPECT_EQ(t.MX(15), 255);
    EXPECT_EQ(t.MY(15), 130);
}

// In PRO, the idle multiplier in setting 56 stays within 98..158. A step from 157 reaches 158 and
// reports {0, 56, 1} followed by {14, 115, 0}, where 115 is setting 65. A further step stays at
// 158, and setting it to 20 raises it to 98.
TEST(Wykres3DPro, BiegJalowyWGranicach) {
    TObrazyTestowe t;
    t.Nastawy[63] = 1;
    t.Nastawy[65] = 115;
    t.Nastawy[56] = 157;
    TStanWykresu s;
    TSkutki k;
    ZmienMnoznikBiegJalowy(s, t.O(), 1, k);
    EXPECT_EQ(t.Nastawy[56], 158);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 56, 1}, {14, 115, 0}}));
    k = {};
    ZmienMnoznikBiegJalowy(s, t.O(), 1, k);
    EXPECT_EQ(t.Nastawy[56], 158);
    UstawMnoznikBiegJalowy(s, t.O(), 20, k);
    EXPECT_EQ(t.Nastawy[56], 98);

    // Standard: the PRO multipliers do nothing.
    t.Nastawy[63] = 0;
    k = {};
    UstawMnoznikBiegJalowy(s, t.O(), 120, k);
    UstawMnoznikGlowny(s, t.O(), 120, k);
    EXPECT_EQ(t.Nastawy[56], 98);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

// D is the knob position along a track of length Dlugosc. Wartosc is the expected multiplier from
// the main or idle mapping.
struct SuwakCase {
    const char* Nazwa;
    bool Glowny;
    int D, Dlugosc, Wartosc;
};
void PrintTo(const SuwakCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class Suwaki : public testing::TestWithParam<SuwakCase> {};

TEST_P(Suwaki, PolozenieNaMnoznik) {
    const SuwakCase& c = GetParam();
    EXPECT_EQ(c.Glowny ? WartoscSuwakaGlownego(c.D, c.Dlugosc) : WartoscSuwakaBiegJalowego(c.D, c.Dlugosc),
              c.Wartosc);
}

// The main slider maps 0, ¼, ½, ¾ and the full track to 1, 50, 100, 177 and 255. The idle slider
// maps 0, ½ and the full track to 98, 128 and 158. A track of length 0 gives 0 for both sliders.
const SuwakCase suwaki[] = {
    {"GlownyNaDole", true, 0, 200, 1},       {"GlownyCwierc", true, 50, 200, 50},
    {"GlownyPolowa", true, 100, 200, 100},   {"GlownyTrzyCzwarte", true, 150, 200, 177},
    {"GlownyNaGorze", true, 200, 200, 255},  {"GlownyBezToru", true, 10, 0, 0},
    {"JalowyNaDole", false, 0, 120, 98},     {"JalowyPolowa", false, 60, 120, 128},
    {"JalowyNaGorze", false, 120, 120, 158}, {"JalowyBezToru", false, 5, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, Suwaki, testing::ValuesIn(suwaki),
                         [](const testing::TestParamInfo<SuwakCase>& i) { return i.param.Nazwa; });

// A press away from the knob selects the slider and asks for focus. A press on the knob starts a
// drag, and each move writes setting 95 and reports {14, value, 0}. Moving past the track's top
// gives 255, MouseUp ends the drag, and a press outside deselects the slider.
TEST(Wykres3DPro, PrzeciaganieSuwakaGlownego) {
    TObrazyTestowe t;
    t.Nastawy[63] = 1;
    t.Nastawy[65] = 100;
    TStanWykresu s;
    s.SuwakGlowny = {true, false, false, 50, 300, 400, 200};
    TSkutki k;
    // A press away from the knob selects without dragging.
    MouseDown(s, t.O(), TPrzyciskMyszy::Lewy, 70, 250, k);
    EXPECT_TRUE(s.SuwakGlowny.Wybrany);
    EXPECT_FALSE(s.SuwakGlowny.Przeciagany);
    EXPECT_TRUE(k.Fokus);
    // On the knob: dragging starts; three quarters of the track up gives 177.
    MouseDown(s, t.O(), TPrzyciskMyszy::Lewy, 55, 305, k);
    ASSERT_TRUE(s.SuwakGlowny.Przeciagany);
    k = {};
    MouseMove(s, t.O(), 55, 250, k);
    EXPECT_EQ(t.Nastawy[95], 177);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{14, 177, 0}}));
    // Beyond the track's top the top value.
    MouseMove(s, t.O(), 55, 10, k);
    EXPECT_EQ(t.Nastawy[95], 255);
    MouseUp(s);
    EXPECT_FALSE(s.SuwakGlowny.Przeciagany);
    // A press elsewhere deselects it.
    MouseDown(s, t.O(), TPrzyciskMyszy::Lewy, 500, 500, k);
    EXPECT_FALSE(s.SuwakGlowny.Wybrany);
}

struct KalibracjaCase {
    const char* Nazwa;
    int A;  // x of point 1 (setting 52-53 = A * 200)
    int Y0; // calibrated multiplier (setting 65)
    std::vector<PunktCase> Punkty;
};
void PrintTo(const KalibracjaCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class KrzywaPoKalibracjiT : public testing::TestWithParam<KalibracjaCase> {};

// Point 7 is added at (190, 99) so that a point the default curve leaves out is seen to be
// cleared. Any point missing from the case's list must end up 0,0. The call also sets ZakresX to
// 200, reports the whole curve and asks for a repaint.
TEST_P(KrzywaPoKalibracjiT, PunktyDomyslne) {
    const KalibracjaCase& c = GetParam();
    TObrazyTestowe t;
    t.KrzywaStandard();
    t.PunktM(7, 190, 99);
    t.Nastawy[65] = static_cast<std::uint8_t>(c.Y0);
    t.Nastawy[52] = static_cast<std::uint8_t>((c.A * 200) & 0xFF);
    t.Nastawy[53] = static_cast<std::uint8_t>((c.A * 200) >> 8);
    TStanWykresu s;
    TSkutki k;
    KrzywaPoKalibracji(s, t.O(), k);
    // Each point is expected to be 0,0 unless the case lists it.
    for (int i = 0; i < 16; ++i) {
        PunktCase oczekiwany{i, 0, 0};
        for (const PunktCase& p : c.Punkty)
            if (p.K == i) oczekiwany = p;
        EXPECT_EQ(t.MX(i), oczekiwany.X) << "x of point " << i;
        EXPECT_EQ(t.MY(i), oczekiwany.Y) << "y of point " << i;
    }
    EXPECT_EQ(s.ZakresX, 200);
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 65, 32}, {3, 0, 256}}));
    EXPECT_TRUE(k.Odmaluj);
}

// Point 1 sits at x A with the calibrated y. Point 2's x depends on A: 40 below 30, 48 for 30..45,
// 55 for 46..50 and A + 5 above 50. The remaining points fall to y 90 (the calibrated 120 less 30)
// at the end point x 200. In the A = 80 case, only points 0, 1 and 15 are used, all at y 120.
const KalibracjaCase kalibracje[] = {
    {"PonizejTrzydziestu",
     20,
     120,
     {{0, 0, 120},
      {1, 20, 120},
      {2, 40, 118},
      {3, 60, 108},
      {4, 80, 96},
      {5, 100, 91},
      {6, 120, 90},
      {15, 200, 90}}},
    {"Od30Do45",
     40,
     120,
     {{0, 0, 120},
      {1, 40, 120},
      {2, 48, 118},
      {3, 60, 108},
      {4, 80, 96},
      {5, 100, 91},
      {6, 120, 90},
      {15, 200, 90}}},
    {"Od46Do50",
     50,
     120,
     {{0, 0, 120},
      {1, 50, 120},
      {2, 55, 118},
      {3, 60, 108},
      {4, 80, 96},
      {5, 100, 91},
      {6, 120, 90},
      {15, 200, 90}}},
    {"Powyzej50",
     55,
     120,
     {{0, 0, 120},
      {1, 55, 120},
      {2, 60, 118},
      {3, 70, 108},
      {4, 80, 96},
      {5, 100, 91},
      {6, 120, 90},
      {15, 200, 90}}},
    {"Od60JedenPunkt", 80, 120, {{0, 0, 120}, {1, 80, 120}, {15, 200, 120}}},
    // A calibrated multiplier of 1 keeps every point used: y never falls below 1.
    {"MalyMnoznikNieSpadaPonizejJeden",
     20,
     1,
     {{0, 0, 1}, {1, 20, 1}, {2, 40, 1}, {3, 60, 1}, {4, 80, 1}, {5, 100, 1}, {6, 120, 1}, {15, 200, 1}}},
};
INSTANTIATE_TEST_SUITE_P(Wykres3D, KrzywaPoKalibracjiT, testing::ValuesIn(kalibracje),
                         [](const testing::TestParamInfo<KalibracjaCase>& i) { return i.param.Nazwa; });

// In PRO with setting 31 = 1, calibration only sets ZakresX to 255. Point 1 keeps its x of 30 and
// no event is recorded.
TEST(Wykres3DKalibracja, ProUstawiaTylkoZakres) {
    TObrazyTestowe t;
    t.KrzywaStandard();
    t.Nastawy[63] = 1;
    t.Nastawy[31] = 1;
    TStanWykresu s;
    TSkutki k;
    KrzywaPoKalibracji(s, t.O(), k);
    EXPECT_EQ(s.ZakresX, 255);
    EXPECT_EQ(t.MX(1), 30);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

} // namespace
