// Value texts of live parameters, OBD PIDs and settings.
#include "NazwyTestow.h"
#include "TekstWartosci.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// Only the fields the value text depends on are set. The two flags are stored as 1 or 0.
TParametrBiezacy Parametr(double wartosc, const char* format, const char* jednostka, bool zJednostka,
                          bool afr = false) {
    TParametrBiezacy p;
    p.Wartosc = wartosc;
    p.Format = QString::fromUtf8(format);
    p.TekstJednostki = QString::fromUtf8(jednostka);
    p.ZJednostka = zJednostka ? 1 : 0;
    p.WyswietlanieAFR = afr ? 1 : 0;
    return p;
}

struct PrzypadekParametru {
    const char* opis;
    TParametrBiezacy parametr;
    const char* tekst;
};
// With PrintTo, gtest shows a failing case by its description and expected text instead of its raw
// bytes.
void PrintTo(const PrzypadekParametru& p, std::ostream* os) {
    *os << p.opis << " -> \"" << p.tekst << '"';
}

class TekstParametru : public ::testing::TestWithParam<PrzypadekParametru> {};

TEST_P(TekstParametru, IsTheParametersOwnText) {
    // Comparing as std::string makes a failure print both texts readably.
    EXPECT_EQ(TekstWartosciParametru(GetParam().parametr).toStdString(), GetParam().tekst);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A shown unit adds " [unit] " with a trailing blank, for example 790 with pattern "0" gives "790
// [RPM] ". Without the unit there is no bracket and no blank. An empty pattern prints the shortest
// form, 3.25 or 35. With the AFR flag, 0.45 V prints as 8.7 and the unit is dropped. NaN and
// infinity print "-", and NaN keeps the unit when it is shown.
INSTANTIATE_TEST_SUITE_P(
    Tabela, TekstParametru,
    ::testing::Values(
        PrzypadekParametru{"rpm with unit", Parametr(790, "0", "RPM", true), "790 [RPM] "},
        PrzypadekParametru{"battery two decimals", Parametr(13.8, "0.00", "V", true), "13.80 [V] "},
        PrzypadekParametru{"unit not shown", Parametr(3.3, "0.00", "ms", false), "3.30"},
        PrzypadekParametru{"rounding", Parametr(3.335, "0.0", "ms", false), "3.3"},
        PrzypadekParametru{"negative", Parametr(-12.5, "0.0", "kPa", true), "-12.5 [kPa] "},
        PrzypadekParametru{"empty pattern general form", Parametr(3.25, "", "", false), "3.25"},
        PrzypadekParametru{"empty pattern whole number", Parametr(35, "", "C", true), "35 [C] "},
        PrzypadekParametru{"afr", Parametr(0.45, "0.00", "V", true, true), "8.7"},
        PrzypadekParametru{"afr rich", Parametr(1.02, "0.00", "V", true, true), "10.4"},
        PrzypadekParametru{"not a number", Parametr(NaN, "0.0", "V", true), "- [V] "},
        PrzypadekParametru{"infinity", Parametr(Inf, "0.0", "V", false), "-"}),
    [](const ::testing::TestParamInfo<PrzypadekParametru>& i) { return NazwaTestu(i.param.opis); });

TEST(TekstParametru, RecordedValueHasNoAfrAndNoTrailingBlank) {
    const TParametrBiezacy p = Parametr(0, "0.00", "V", true, true);
    // For a recorded value the AFR flag is ignored and there is no trailing blank: 0.456 with
    // "0.00" and the unit gives "0.46 [V]".
    EXPECT_EQ(TekstWartosciZapisanej(p, 0.456), "0.46 [V]");
    EXPECT_EQ(TekstWartosciZapisanej(Parametr(0, "0", "RPM", false), 812.0), "812");
}

// Wartosc2 comes from the last argument, which only the kinds 10 and 12 below use.
TPidObd Pid(double wartosc, int dlugosc, int jednostka, int wzor, const char* format = "",
            const char* tekst = "", double druga = 0) {
    TPidObd p;
    p.Wartosc = wartosc;
    p.Wartosc2 = druga;
    p.DlugoscDanych = dlugosc;
    p.Jednostka = jednostka;
    p.Wzor = wzor;
    p.Format = QString::fromUtf8(format);
    p.TekstJednostki = QString::fromUtf8(tekst);
    return p;
}

struct PrzypadekPid {
    const char* opis;
    TPidObd pid;
    const char* tekst;
};
void PrintTo(const PrzypadekPid& p, std::ostream* os) {
    *os << p.opis << " -> \"" << p.tekst << '"';
}

class TekstPid : public ::testing::TestWithParam<PrzypadekPid> {};

TEST_P(TekstPid, IsThePidsOwnText) {
    EXPECT_EQ(TekstWartosciPidObd(GetParam().pid).toStdString(), GetParam().tekst);
}

// With Jednostka and Wzor both 0 the value prints as hex, two digits per data byte. Fractions are
// cut off, so 255.9 gives 0xFF. Values are clamped to the byte range, so 70000 in two bytes gives
// 0xFFFF and -3 gives 0x00. Kind 9 prints OL for 1 and CL for 0, and any other value as hex. Kind
// 10 prints Wartosc in volts and Wartosc2 as a percentage. Kind 12 prints a ratio marked N/A
// followed by volts.
INSTANTIATE_TEST_SUITE_P(
    Tabela, TekstPid,
    ::testing::Values(
        PrzypadekPid{"unit and pattern", Pid(812.4, 2, 1, 6, "0", "RPM"), "812 [RPM]"},
        PrzypadekPid{"unit with empty pattern", Pid(2.5, 1, 3, 1, "", "%"), "2.5 [%]"},
        PrzypadekPid{"hex one byte", Pid(10, 1, 0, 0), "0x0A"},
        PrzypadekPid{"hex four bytes", Pid(0xBE1FA813u, 4, 0, 0), "0xBE1FA813"},
        PrzypadekPid{"hex truncated", Pid(255.9, 1, 0, 0), "0xFF"},
        PrzypadekPid{"hex beyond the data length clamped", Pid(70000, 2, 0, 0), "0xFFFF"},
        PrzypadekPid{"hex negative clamped", Pid(-3, 1, 0, 0), "0x00"},
        PrzypadekPid{"hex not a number", Pid(NaN, 2, 0, 0), "-"},
        PrzypadekPid{"kind 9 open loop", Pid(1, 2, 0, 9), "OL"},
        PrzypadekPid{"kind 9 closed loop", Pid(0, 2, 0, 9), "CL"},
        PrzypadekPid{"kind 9 other value keeps its text", Pid(2, 2, 0, 9), "0x0002"},
        PrzypadekPid{"kind 10 volts and trim", Pid(0.456, 2, 0, 10, "", "", -3.12), "0.46 [V] -3.12 [%]"},
        PrzypadekPid{"kind 12 ratio and volts", Pid(1.5, 4, 0, 12, "", "", 0.8), "1.50 [N/A] 0.80 [V]"}),
    [](const ::testing::TestParamInfo<PrzypadekPid>& i) { return NazwaTestu(i.param.opis); });

// The setting's raw integer, offset and scale feed the shown value, and Format and TekstJednostki
// shape the text.
TNastawa Nastawa(int wartosc, int przesuniecie, double skala, const char* format, const char* jednostka) {
    TNastawa n;
    n.Wartosc = wartosc;
    n.Przesuniecie = przesuniecie;
    n.Skala = skala;
    n.Format = QString::fromUtf8(format);
    n.TekstJednostki = QString::fromUtf8(jednostka);
    return n;
}

struct PrzypadekNastawy {
    const char* opis;
    TNastawa nastawa;
    const char* tekst;
};
void PrintTo(const PrzypadekNastawy& p, std::ostream* os) {
    *os << p.opis << " -> \"" << p.tekst << '"';
}

class TekstNastawy : public ::testing::TestWithParam<PrzypadekNastawy> {};

TEST_P(TekstNastawy, IsTheSettingsOwnText) {
    EXPECT_EQ(TekstWartosciNastawy(GetParam().nastawa).toStdString(), GetParam().tekst);
}

// The cases show that the offset is added before scaling: (100 - 128) * 0.5 = -14.0 and (163 -
// 128) * 1 = 35. Scaling alone gives 36 * 0.1 = 3.60 and 250 * 20 = 5,000 with grouping. "0.##"
// drops a trailing zero, giving 2.5. An empty unit text leaves the brackets out.
INSTANTIATE_TEST_SUITE_P(
    Tabela, TekstNastawy,
    ::testing::Values(PrzypadekNastawy{"volts", Nastawa(36, 0, 0.1, "0.00", "V"), "3.60 [V]"},
                      PrzypadekNastawy{"offset temperature", Nastawa(163, -128, 1, "0", "°C"), "35 [°C]"},
                      PrzypadekNastawy{"zero milliseconds", Nastawa(0, 0, 0.1, "0.000", "ms"), "0.000 [ms]"},
                      PrzypadekNastawy{"no unit text", Nastawa(4, 0, 1, "0", ""), "4"},
                      PrzypadekNastawy{"below zero", Nastawa(100, -128, 0.5, "0.0", "%"), "-14.0 [%]"},
                      PrzypadekNastawy{"grouped thousands", Nastawa(250, 0, 20, "#,##0", "RPM"),
                                       "5,000 [RPM]"},
                      PrzypadekNastawy{"optional digits", Nastawa(25, 0, 0.1, "0.##", "s"), "2.5 [s]"}),
    [](const ::testing::TestParamInfo<PrzypadekNastawy>& i) { return NazwaTestu(i.param.opis); });

} // namespace
