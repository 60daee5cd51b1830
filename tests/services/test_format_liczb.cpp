// The one number-format function: general form and patterns.
#include "FormatLiczb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// One general-form case: the value, the decimal separator passed to FloatToStr and the exact text
// expected; Nazwa also names the generated test, so each one must be unique and usable as an
// identifier.
struct PrzypadekOgolny {
    const char* Nazwa;
    double Wartosc;
    char Separator;
    const char* Tekst;
};

// gtest prints a failing parameter through this overload, found by argument-dependent lookup
// beside the struct, so a failure shows the case name, the value and the expected text.
void PrintTo(const PrzypadekOgolny& p, std::ostream* os) {
    *os << p.Nazwa << ": " << p.Wartosc << " -> \"" << p.Tekst << '"';
}

class FormaOgolna : public ::testing::TestWithParam<PrzypadekOgolny> {};

// The cases show the fifteen-digit rule: 999999999999999 prints in full while 1e15 takes the E
// form, and 0.1 + 0.2 prints as 0.3 because its binary error lies beyond the fifteenth significant
// digit.
TEST_P(FormaOgolna, PietnascieCyfrZnaczacych) {
    const PrzypadekOgolny& p = GetParam();
    EXPECT_EQ(FloatToStr(p.Wartosc, QChar::fromLatin1(p.Separator)), QString::fromUtf8(p.Tekst));
}

constexpr double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    FloatToStr, FormaOgolna,
    ::testing::Values(PrzypadekOgolny{"Zero", 0.0, '.', "0"}, PrzypadekOgolny{"MinusZero", -0.0, '.', "0"},
                      PrzypadekOgolny{"SumaDziesiatych", 0.1 + 0.2, '.', "0.3"},
                      PrzypadekOgolny{"CzasRejestracji", 3 * 100 * 0.001, '.', "0.3"},
                      PrzypadekOgolny{"Calkowita", 100.0, '.', "100"},
                      PrzypadekOgolny{"Ulamek", 1234.5, '.', "1234.5"},
                      PrzypadekOgolny{"Ujemna", -2.5, '.', "-2.5"},
                      PrzypadekOgolny{"Przecinek", 2.5, ',', "2,5"},
                      PrzypadekOgolny{"PietnascieCyfr", 999999999999999.0, '.', "999999999999999"},
                      PrzypadekOgolny{"SzesnascieCyfr", 1e15, '.', "1E15"},
                      PrzypadekOgolny{"DuzaZaokraglona", 123456789012345678.0, '.', "1.23456789012346E17"},
                      PrzypadekOgolny{"NajmniejszaStala", 0.00001, '.', "0.00001"},
                      PrzypadekOgolny{"MalaWykladnicza", 0.000001, '.', "1E-6"},
                      PrzypadekOgolny{"MalaZUlamkiem", -1.5e-7, ',', "-1,5E-7"},
                      PrzypadekOgolny{"NieLiczba", std::nan(""), '.', "NAN"},
                      PrzypadekOgolny{"Nieskonczonosc", Inf, '.', "INF"},
                      PrzypadekOgolny{"MinusNieskonczonosc", -Inf, '.', "-INF"}),
    [](const ::testing::TestParamInfo<PrzypadekOgolny>& i) { return std::string(i.param.Nazwa); });

// A pattern case; Separator and SeparatorTysiecy default to '.' and ',', so most cases give only
// the name, pattern, value and text.
struct PrzypadekWzorca {
    const char* Nazwa;
    const char* Wzorzec;
    double Wartosc;
    const char* Tekst;
    char Separator = '.';
    char SeparatorTysiecy = ',';
};

void PrintTo(const PrzypadekWzorca& p, std::ostream* os) {
    *os << p.Nazwa << ": \"" << p.Wzorzec << "\" " << p.Wartosc << " -> \"" << p.Tekst << '"';
}

class Wzorzec : public ::testing::TestWithParam<PrzypadekWzorca> {};

TEST_P(Wzorzec, FormatFloat) {
    const PrzypadekWzorca& p = GetParam();
    const QString wzorzec = QString::fromUtf8(p.Wzorzec);
    const QChar sep = QChar::fromLatin1(p.Separator);
    const QChar tys = QChar::fromLatin1(p.SeparatorTysiecy);
    EXPECT_EQ(FormatFloat(wzorzec, p.Wartosc, sep, tys), QString::fromUtf8(p.Tekst));
    // The bulk form writes the same text.
    QByteArray b("x");
    // The buffer already holds "x", so the check also shows that the text is appended after
    // existing bytes, not written over them.
    DopiszFormatFloat(b, wzorzec, p.Wartosc, sep, tys);
    EXPECT_EQ(b, QByteArray("x") + p.Tekst);
}

// Halves round away from zero even where the binary value lies just below, as if rounded on
// fifteen significant digits: 2.675 gives 2.68 and 0.15 gives 0.2. A result that rounds to zero
// loses its sign (-0.4 under "0" gives 0). Sections split by ';' give positive, negative and zero
// forms; a value that rounds to zero takes the zero section (0.01 under "0.0;;'nic'" gives nic),
// and an empty negative section falls back to the first with a minus. An empty pattern, and 1e20
// under "0", give the general form.
INSTANTIATE_TEST_SUITE_P(
    FormatFloat, Wzorzec,
    ::testing::Values(PrzypadekWzorca{"PolowaWGore", "0.0", 1.25, "1.3"},
                      PrzypadekWzorca{"PolowaNaPietnastuCyfrach", "0.00", 2.675, "2.68"},
                      PrzypadekWzorca{"PolowaZDwojkowej", "0.0", 0.15, "0.2"},
                      PrzypadekWzorca{"UjemnaDoZera", "0", -0.4, "0"},
                      PrzypadekWzorca{"UjemnaPolowa", "0", -0.5, "-1"},
                      PrzypadekWzorca{"UjemnaZUlamkiem", "0.0", -1.25, "-1.3"},
                      PrzypadekWzorca{"BardzoMalaUjemna", "0.00", -1e-10, "0.00"},
                      PrzypadekWzorca{"Tysiace", "#,##0.00", 1234567.891, "1,234,567.89"},
                      PrzypadekWzorca{"TysiaceZPrzeniesieniem", "#,##0", 999.5, "1,000"},
                      PrzypadekWzorca{"TysiaceWlasne", "#,##0.0", 12345.67, "12 345,7", ',', ' '},
                      PrzypadekWzorca{"PrzeniesienieDoCalkowitych", "0.000", 0.0005, "0.001"},
                      PrzypadekWzorca{"BezZbednejKropki", "0.##", 1.0, "1"},
                      PrzypadekWzorca{"OpcjonalneCyfry", "0.##", 1.5, "1.5"},
                      PrzypadekWzorca{"WymuszonaIOpcjonalna", "0.0#", 1.257, "1.26"},
                      PrzypadekWzorca{"WymuszonaBezOpcjonalnej", "0.0#", 1.5, "1.5"},
                      PrzypadekWzorca{"ZeraWiodace", "00", 5.0, "05"},
                      PrzypadekWzorca{"TylkoOpcjonalnaZero", "#", 0.0, ""},
                      PrzypadekWzorca{"BezCyfrCalkowitych", "#.##", 0.5, ".5"},
                      PrzypadekWzorca{"DuzaLiczbaWJednymMiejscu", "0", 123456789012.0, "123456789012"},
                      PrzypadekWzorca{"SekcjaUjemna", "0.0;(0.0)", -1.5, "(1.5)"},
                      PrzypadekWzorca{"SekcjaZera", "0.0;-0.0;'zero'", 0.0, "zero"},
                      PrzypadekWzorca{"ZaokraglonaDoZera", "0.0;;'nic'", 0.01, "nic"},
                      PrzypadekWzorca{"PustaSekcjaUjemna", "0.0;", -2.0, "-2.0"},
                      PrzypadekWzorca{"Wykladnik", "0.00E+00", 1234.5, "1.23E+03"},
                      PrzypadekWzorca{"WykladnikUjemny", "0.00E-00", 0.00012345, "1.23E-04"},
                      PrzypadekWzorca{"WykladnikBezPlusa", "0.0E-0", 1234.5, "1.2E3"},
                      PrzypadekWzorca{"WykladnikZera", "0.0E+0", 0.0, "0.0E+0"},
                      PrzypadekWzorca{"DwieCyfryMantysy", "00.0E+0", 1234.5, "12.3E+2"},
                      PrzypadekWzorca{"Literaly", "'x='0", 5.0, "x=5"},
                      PrzypadekWzorca{"LiteralyBezCudzyslowu", "0 [V]", 12.0, "12 [V]"},
                      PrzypadekWzorca{"LiteralNieAscii", "0.0 \"\xC2\xB5s\"", 1.5, "1.5 \xC2\xB5s"},
                      PrzypadekWzorca{"SeparatorDziesietny", "0.0", 2.25, "2,3", ','},
                      PrzypadekWzorca{"PustyWzorzec", "", 0.1 + 0.2, "0.3"},
                      PrzypadekWzorca{"PozaZakresem", "0", 1e20, "1E20"},
                      PrzypadekWzorca{"NieLiczba", "0.0", std::nan(""), "NAN"}),
    [](const ::testing::TestParamInfo<PrzypadekWzorca>& i) { return std::string(i.param.Nazwa); });

// DopiszFloatToStr appends the general form; without a separator argument it uses '.', as the
// -1E-7 part shows, and ',' applies only to the call it is given to.
TEST(FormatLiczb, DopisujeOgolnaFormeDoBufora) {
    QByteArray b;
    DopiszFloatToStr(b, 0.1 + 0.2, u',');
    b += ';';
    DopiszFloatToStr(b, -1e-7);
    EXPECT_EQ(b, QByteArray("0,3;-1E-7"));
}

} // namespace
