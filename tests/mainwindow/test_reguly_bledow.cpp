// What the errors page, the freeze-frame window and the work-state log show,
// checked without widgets against the English texts.
#include "RegulyBledow.h"
#include "TModulJezyka.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

namespace R = RegulyBledow;

// Each test gets its own module, loaded with language 2 before it runs. The ASSERT in SetUp skips
// the test body if loading fails.
class Reguly : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(J.WczytajJezyk(2)); }
    TModulJezyka J;
};

// Builds an error record from the four fields the rules read. The cylinder defaults to 0 for
// errors that carry none.
TBladSterownika Blad(int numer, int klasa, int stan, int cylinder = 0) {
    TBladSterownika b;
    b.Numer = numer;
    b.Klasa = klasa;
    b.StanListy = stan;
    b.Cylinder = cylinder;
    return b;
}

// Only classes 0 and 1 with list states 0 to 2 have colours. States 0 and 1 share one colour and
// state 2 has a lighter one. Any other class or state gives no colour.
TEST(KolorBledu, ByClassAndListState) {
    struct Przypadek {
        int klasa, stan;
        std::optional<unsigned> kolor;
    };
    const Przypadek przypadki[] = {
        {0, 0, 0xFFu},        {0, 1, 0xFFu},         {0, 2, 0xB0B0FFu},    {1, 0, 0xFFFFu},
        {1, 1, 0xFFFFu},      {1, 2, 0xBBFFFFu},     {2, 0, std::nullopt}, {-1, 1, std::nullopt},
        {0, 3, std::nullopt}, {1, -1, std::nullopt},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(R::KolorBledu(p.klasa, p.stan), p.kolor) << p.klasa << "/" << p.stan;
}

// Rows follow the input order. Numer is the 1-based row position, not the error number, so the
// seventh error, number 99, shows "7".
TEST_F(Reguly, ErrorRows) {
    EXPECT_TRUE(R::WierszeBledow({}, J).empty());
    // The suffix " - cylinder N" is added only for numbers 19 to 21, so number 18 with cylinder 5
    // gets none. An unknown number falls back to the placeholder text for section 14.
    const auto w = R::WierszeBledow({Blad(9, 0, 1), Blad(19, 0, 2, 3), Blad(20, 0, 0, 3), Blad(21, 1, 2, 8),
                                     Blad(18, 0, 0, 5), Blad(0, 7, 0), Blad(99, 0, 0)},
                                    J);
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[0].Numer, "1");
    EXPECT_EQ(w[0].Nazwa, "Gas solenoid valve error");
    EXPECT_EQ(w[0].Kolor, 0xFFu);
    EXPECT_EQ(w[1].Nazwa, "Petrol injector error - cylinder 3");
    EXPECT_EQ(w[1].Kolor, 0xB0B0FFu);
    EXPECT_EQ(w[2].Nazwa, "Gas injector error - cylinder 3");
    EXPECT_EQ(w[3].Nazwa, "Gas injector short circuit - cylinder 8");
    EXPECT_EQ(w[3].Kolor, 0xBBFFFFu);
    EXPECT_EQ(w[4].Nazwa, "Emergency start used"); // the cylinder belongs to 19..21 only
    EXPECT_EQ(w[5].Nazwa, "General sensor error");
    EXPECT_EQ(w[5].Kolor, std::nullopt); // a class the controller never sends
    EXPECT_EQ(w[6].Numer, "7");
    EXPECT_EQ(w[6].Nazwa, TModulJezyka::BrakTekstu("14", "99"));
}

// The injection times count up from 1.5 in steps of one, so each row can be told apart; the
// sixteenth is 16.5.
TRamkaZamrozona Ramka(int kod) {
    TRamkaZamrozona f;
    f.KodBledu = kod;
    f.Data = QStringLiteral("2024-06-02");
    f.Obroty = 2500;
    f.CisnienieKolektora = 0.456;
    f.CisnienieGazu = 1.2;
    f.Lambda1 = 0.44;
    f.Lambda2 = 0.8;
    f.TemperaturaReduktora = 62;
    f.TemperaturaGazu = -5;
    f.Obciazenie = 37;
    for (std::size_t i = 0; i < f.CzasyWtrysku.size(); ++i)
        f.CzasyWtrysku[i] = 1.5 + static_cast<double>(i);
    return f;
}

// The table always has 27 rows. Each row has a label column plus one column per frame, with
// headers "Frame: 1" and "Frame: 2" numbered from 1. Row 1 holds the code and row 2 the date.
// Pressures, voltages and injection times are shown with two decimals, so 0.456 shows as "0.46".
// Temperatures and load are shown as whole numbers.
TEST_F(Reguly, FreezeFrameTable) {
    const auto t = R::TabelaRamek({Ramka(31), Ramka(45)}, 6, J);
    ASSERT_EQ(t.size(), 27u);
    for (const QStringList& w : t)
        EXPECT_EQ(w.size(), 3);
    const QStringList kolumna0 = {"Parameter name", "Error code", "Working time - gas"};
    // first(1) keeps only the label column, so the three joined lists give the first three labels.
    EXPECT_EQ(t[0].first(1) + t[1].first(1) + t[2].first(1), kolumna0);
    EXPECT_EQ(t[0][1], "Frame: 1");
    EXPECT_EQ(t[0][2], "Frame: 2");
    EXPECT_EQ(t[1][2], "45");
    EXPECT_EQ(t[2][1], "2024-06-02");
    // Row 3 takes parameter name 1, row 10 name 2, and rows 11 to 26 names 13 to 28.
    EXPECT_EQ(t[3][0], J.NazwaParametru(1));
    EXPECT_EQ(t[3][1], "2500 [RPM]");
    EXPECT_EQ(t[4][1], "0.46 [bar]");
    EXPECT_EQ(t[5][1], "1.20 [bar]");
    EXPECT_EQ(t[6][1], "0.44 [V]");
    EXPECT_EQ(t[7][1], "0.80 [V]");
    EXPECT_EQ(t[8][1], "62 [°C]");
    EXPECT_EQ(t[9][1], "-5 [°C]");
    EXPECT_EQ(t[10][0], J.NazwaParametru(2));
    EXPECT_EQ(t[10][1], "37 [%]");
    EXPECT_EQ(t[11][0], J.NazwaParametru(13));
    EXPECT_EQ(t[11][1], "1.50 [ms]");
    EXPECT_EQ(t[26][0], J.NazwaParametru(28));
}

// Which injection-time rows show "-" by the controller's cylinder count.
TEST_F(Reguly, FreezeFrameRowsByCylinders) {
    struct Przypadek {
        int cylindry;
        int pierwszyBrak; // first row with "-", 27 for none
    };
    for (const Przypadek& p :
         {Przypadek{4, 19}, Przypadek{5, 19}, Przypadek{6, 23}, Przypadek{8, 27}, Przypadek{12, 27}}) {
        const auto t = R::TabelaRamek({Ramka(31)}, p.cylindry, J);
        for (int r = 11; r < 27; ++r) {
            const bool brak = t[static_cast<std::size_t>(r)][1] == "-";
            EXPECT_EQ(brak, r >= p.pierwszyBrak) << p.cylindry << " cylinders, row " << r;
        }
    }
    // The last row at 8 cylinders shows the sixteenth time, 1.5 + 15, with two decimals.
    EXPECT_EQ(R::TabelaRamek({Ramka(31)}, 8, J)[26][1], "16.50 [ms]");
}

// With no frames, every row keeps only its label column, and the 27 rows are still built.
TEST_F(Reguly, NoFramesLeavesTheLabels) {
    const auto t = R::TabelaRamek({}, 4, J);
    ASSERT_EQ(t.size(), 27u);
    for (const QStringList& w : t)
        EXPECT_EQ(w.size(), 1);
}

// Surrounding spaces are ignored. A header text or an empty string yields 0 instead of failing.
TEST(KodRamki, NumberOrZero) {
    EXPECT_EQ(R::KodRamki("31"), 31);
    EXPECT_EQ(R::KodRamki(" 45 "), 45);
    EXPECT_EQ(R::KodRamki("Error code"), 0);
    EXPECT_EQ(R::KodRamki(""), 0);
}

// Codes without a text, here 0 and 253, fall back to the section 20 placeholder. 1000 and 1001
// share one text. A time of 0 shows "-". Other times carry " [s]" with no trailing zeros, so 3
// stays "3" and 12.5 stays "12.5".
TEST_F(Reguly, LogTexts) {
    struct Przypadek {
        int kod;
        QString tekst;
    };
    const Przypadek przypadki[] = {
        {5, "RPM appearance"},
        {253, TModulJezyka::BrakTekstu("20", "253")},
        {254, "Switch-over to petrol: minimum gas pressure"}, // [15]/29
        {276, "Switch-over to petrol: adaptation limit"},     // [15]/51
        {1000, "Dual fuel work"},
        {1001, "Dual fuel work"},
        {0, TModulJezyka::BrakTekstu("20", "0")},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(R::TekstZdarzenia(p.kod, J), p.tekst) << p.kod;
    EXPECT_EQ(R::TekstCzasu(0, J), "-");
    EXPECT_EQ(R::TekstCzasu(12.5, J), "12.5 [s]");
    EXPECT_EQ(R::TekstCzasu(0.1, J), "0.1 [s]");
    EXPECT_EQ(R::TekstCzasu(3, J), "3 [s]");
}

// The logging rule over sequences of (code, live data flowing).
TEST(RegulaRejestru, SequencesOfEvents) {
    struct Krok {
        int kod;
        bool dane;
        bool zapisany;
    };
    struct Przypadek {
        const char* opis;
        std::vector<Krok> kroki;
    };
    const Przypadek przypadki[] = {
        {"same code twice gives one record", {{5, true, true}, {5, true, false}}},
        {"5 6 5 gives three", {{5, true, true}, {6, true, true}, {5, true, true}}},
        {"an offline drop still becomes the last code",
         {{5, false, false}, {5, true, false}, {6, true, true}}},
        {"connection events without live data", {{3, false, true}, {7, false, true}, {5, false, false}}},
        {"code 0 at start equals the initial last code", {{0, true, false}, {1, true, true}}},
    };
    for (const Przypadek& p : przypadki) {
        R::TRegulaRejestru r;
        for (const Krok& k : p.kroki) {
            EXPECT_EQ(r.Przyjmij(k.kod, k.dane), k.zapisany) << p.opis << ", code " << k.kod;
            EXPECT_EQ(r.OstatniKod(), k.kod) << p.opis;
        }
    }
}

} // namespace
