// What the window shows for the controller's state, as tables of inputs and
// texts: working-time shares, the service countdown, the message line, the
// calibration texts, the gas-level colours, the switch picture's hit test and
// the port items of the Connection menu.
#include "NazwyTestow.h"
#include "ReakcjeZdarzen.h"
#include "TFtdi.h"
#include "TModulJezyka.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Returns one module shared by every test in this file. The static initialiser calls
// WczytajJezyk(2) only on the first call, but each call still checks the stored result, so a
// failed load is reported in every test that uses it.
TModulJezyka& Angielski() {
    static TModulJezyka j;
    static const bool wczytany = j.WczytajJezyk(2);
    EXPECT_TRUE(wczytany);
    return j;
}

} // namespace

// --- Working times ---

struct PrzypadekUdzialow {
    const char* Opis;
    long long Benzyna, Gaz;
    int UdzialBenzyny, UdzialGazu;
};
// gtest finds this overload through argument-dependent lookup and uses it in failure messages, so
// a failing case prints only its description instead of a byte dump of the struct.
void PrintTo(const PrzypadekUdzialow& p, std::ostream* os) {
    *os << p.Opis;
}

// Each PrzypadekUdzialow holds two working times and the two shares UdzialyCzasuPracy must give
// for them.
class Udzialy : public ::testing::TestWithParam<PrzypadekUdzialow> {};

// The cases pin down the rounding. 1 and 7 give 12.5 and 87.5, which become 12 and 88. 3 and 5
// give 37.5 and 62.5, which become 38 and 62. A .5 always goes to the even neighbour, and the two
// shares still add up to 100.
TEST_P(Udzialy, ZaokraglaneDoParzystej) {
    const auto& p = GetParam();
    const TUdzialyCzasuPracy u = UdzialyCzasuPracy(p.Benzyna, p.Gaz);
    EXPECT_EQ(u.Benzyna, p.UdzialBenzyny);
    EXPECT_EQ(u.Gaz, p.UdzialGazu);
}

// Zero against zero yields 0 and 0 rather than a division by zero. A negative counter is treated
// as zero, so -5 against 10 gives 0 and 100. NazwaTestu turns each description into the case's
// test name.
INSTANTIATE_TEST_SUITE_P(
    CzasPracy, Udzialy,
    ::testing::Values(PrzypadekUdzialow{"no time at all", 0, 0, 0, 0},
                      PrzypadekUdzialow{"petrol only", 90, 0, 100, 0},
                      PrzypadekUdzialow{"even halves", 1, 1, 50, 50},
                      PrzypadekUdzialow{"thirds", 1, 2, 33, 67},
                      PrzypadekUdzialow{"12.5 and 87.5 go to 12 and 88", 1, 7, 12, 88},
                      PrzypadekUdzialow{"37.5 and 62.5 go to 38 and 62", 3, 5, 38, 62},
                      PrzypadekUdzialow{"a negative counter counts as none", -5, 10, 0, 100},
                      PrzypadekUdzialow{"long working times", 65535LL * 60 + 59, 65535LL * 60 + 59, 50, 50}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// Hours are padded with zeros to four digits, minutes and seconds to two, and the share to three,
// with six spaces before the share. In 12345, the hours are longer than four digits and are
// written whole, not cut.
TEST(CzasPracy, TekstLinii) {
    EXPECT_EQ(TekstCzasuPracy(258, 12, 30, 50), "0258-12-30      050 %");
    EXPECT_EQ(TekstCzasuPracy(12345, 5, 7, 100), "12345-05-07      100 %");
}

// The hours here agree with two bytes read low byte first: 5 + 1 * 256 = 261. Minutes and seconds
// are counted down from 59: 59 - 12 = 47 and 59 - 30 = 29.
TEST(CzasPracy, OdliczaniePrzegladu) {
    // 12 min 30 s of gas: 47 and 29 remain.
    EXPECT_EQ(OdliczaniePrzegladu(5, 1, 12, 30), "0261-47-29");
    // With all counters at zero nothing has been used, so the full 59 minutes and 59 seconds
    // remain.
    EXPECT_EQ(OdliczaniePrzegladu(0, 0, 0, 0), "0000-59-59");
    // A counter past 59 counts into the negative, as the pattern writes it.
    EXPECT_EQ(OdliczaniePrzegladu(0, 0, 62, 59), "0000--03-00");
}

// Zeros pad up to the given width and the sign goes in front of them, so -3 at width 2 becomes
// "-03". A number wider than the width is not truncated.
TEST(CzasPracy, LiczbaCyfry) {
    EXPECT_EQ(LiczbaCyfry(7, 3), "007");
    EXPECT_EQ(LiczbaCyfry(-3, 2), "-03");
    EXPECT_EQ(LiczbaCyfry(12345, 2), "12345");
}

// --- Message line ---

TEST(LiniaKomunikatow, TekstyKodowZlaczone) {
    // Each code's text is looked up in the language module and the texts are joined with " / ". An
    // empty list gives an empty string with no separator.
    const std::vector<TZdarzenia> kody = {{1}, {5}};
    EXPECT_EQ(TekstLiniiKomunikatow(kody, Angielski()),
              "Waiting for reducer temperature / Waiting for gas pressure");
    EXPECT_EQ(TekstLiniiKomunikatow({}, Angielski()), "");
}

// One TLiniaKomunikatow carries state across calls. It holds the last text added and a count of
// consecutive calls with an empty text and true. A text is reported as Nowy only when it differs
// from the last one. Fifteen empty calls in a row raise Wyczysc.
TEST(LiniaKomunikatow, NowyRazGdyInnyICzyszczeniePo15PustychRamkach) {
    TLiniaKomunikatow stan;
    const QString a = QStringLiteral("A");
    TKrokLiniiKomunikatow k = KrokLiniiKomunikatow(stan, a, false);
    ASSERT_TRUE(k.Nowy);
    EXPECT_EQ(*k.Nowy, a);
    EXPECT_FALSE(KrokLiniiKomunikatow(stan, a, false).Nowy); // repeated: stored once
    // Calls 1 to 14 neither add nor clear; the count reaches its limit only on the 15th.
    for (int i = 1; i <= 14; ++i) {
        k = KrokLiniiKomunikatow(stan, QString(), true);
        EXPECT_FALSE(k.Nowy) << i; // an empty text is never added
        EXPECT_FALSE(k.Wyczysc) << i;
    }
    EXPECT_TRUE(KrokLiniiKomunikatow(stan, QString(), true).Wyczysc); // the 15th
    EXPECT_TRUE(KrokLiniiKomunikatow(stan, QString(), true).Wyczysc); // and every one after
    k = KrokLiniiKomunikatow(stan, a, false);                         // a code starts the count again
    ASSERT_TRUE(k.Nowy);                                              // and the text differs from ""
    EXPECT_FALSE(k.Wyczysc);
    // After a text arrives, the count starts from zero again, so a full 14 more empty calls pass
    // before the next clear.
    for (int i = 1; i <= 14; ++i)
        EXPECT_FALSE(KrokLiniiKomunikatow(stan, QString(), true).Wyczysc) << i;
}

// --- Calibration texts ---

struct PrzypadekKoduKalibracji {
    const char* Opis;
    int Kod;
    const char* Tekst;
};
void PrintTo(const PrzypadekKoduKalibracji& p, std::ostream* os) {
    *os << p.Opis;
}

class KodZakonczenia : public ::testing::TestWithParam<PrzypadekKoduKalibracji> {};

// The cylinder number 3 and the list {2, 4} are used only by codes 11 to 13. Codes 11 and 12
// append ": 3", and code 13 appends ": 2, 4". Codes 4 and 14 and -1 give an empty text, as any
// code with nothing to show does.
TEST_P(KodZakonczenia, Tekst) {
    const auto& p = GetParam();
    EXPECT_EQ(TekstZakonczeniaKalibracji(p.Kod, 3, {2, 4}, Angielski()), QString::fromUtf8(p.Tekst));
}

INSTANTIATE_TEST_SUITE_P(
    Kalibracja, KodZakonczenia,
    ::testing::Values(
        PrzypadekKoduKalibracji{"0 minimum gas pressure", 0, "Minimum gas pressure error"},
        PrzypadekKoduKalibracji{"1 petrol times", 1, "Petrol injectors times error"},
        PrzypadekKoduKalibracji{"2 no rpm", 2, "No RPM"},
        PrzypadekKoduKalibracji{"3 no ignition", 3, "No ignition"}, PrzypadekKoduKalibracji{"4 empty", 4, ""},
        PrzypadekKoduKalibracji{"5 erase errors", 5, "Please open errors tab and erase errors."},
        PrzypadekKoduKalibracji{"6 cylinders", 6, "Setting error - Number of cylinders"},
        PrzypadekKoduKalibracji{"7 cylinders per coil", 7, "Setting error - Cylinders per coil"},
        PrzypadekKoduKalibracji{"8 injection type", 8, "Setting error - petrol injection type"},
        PrzypadekKoduKalibracji{"9 multiplier minimum", 9,
                                "Multiplier error - minimum value. Apply nozzles with smaller diameter or "
                                "decrease gas pressure."},
        PrzypadekKoduKalibracji{"10 multiplier maximum", 10,
                                "Multiplier error - maximum value. Apply nozzles with bigger diameter or "
                                "increase gas pressure."},
        PrzypadekKoduKalibracji{"11 unstable cylinder", 11,
                                "Unstable petrol injection time on cylinder no. : 3"},
        PrzypadekKoduKalibracji{"12 no injection time", 12,
                                "No injection time or incorrect injection time on cylinder no. : 3"},
        PrzypadekKoduKalibracji{"13 injector connection", 13, "Check connection of injector no.: : 2, 4"},
        PrzypadekKoduKalibracji{"14 unknown", 14, ""}, PrzypadekKoduKalibracji{"minus 1 unknown", -1, ""}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

class KodPytania : public ::testing::TestWithParam<PrzypadekKoduKalibracji> {};

// Codes 0 to 5 each map to one continue-question. A code of -1 and anything past 5 give an empty
// text.
TEST_P(KodPytania, Tekst) {
    const auto& p = GetParam();
    EXPECT_EQ(TekstPytaniaKalibracji(p.Kod, Angielski()), QString::fromUtf8(p.Tekst));
}

INSTANTIATE_TEST_SUITE_P(
    Kalibracja, KodPytania,
    ::testing::Values(PrzypadekKoduKalibracji{"minus 1 stops waiting", -1, ""},
                      PrzypadekKoduKalibracji{"0 rpm", 0, "RPM too high. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"1 map", 1, "MAP too high. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"2 reducer temperature low", 2,
                                              "Reducer temperature too low. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"3 rpm low", 3, "RPM too low. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"4 map low", 4, "MAP too low. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"5 reducer", 5,
                                              "Reducer temperature too high. Do you want to continue ?"},
                      PrzypadekKoduKalibracji{"6 unknown", 6, ""}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// Phases 1 and 2 have fixed names. Phase 3 appends the two numbers as "(2/5)". Phase 0 gives
// nothing. The injection type handles -1 differently from an unknown value: -1 shows "-", while 3
// shows an empty text.
TEST(Kalibracja, FazyITypWtrysku) {
    TModulJezyka& j = Angielski();
    EXPECT_EQ(TekstFazyKalibracji(1, 0, 0, j), "Settings checking");
    EXPECT_EQ(TekstFazyKalibracji(2, 0, 0, j), "Connection test");
    EXPECT_EQ(TekstFazyKalibracji(3, 2, 5, j), "Idle (2/5)");
    EXPECT_EQ(TekstFazyKalibracji(0, 2, 5, j), "");
    EXPECT_EQ(TekstTypuWtrysku(-1, j), "-");
    EXPECT_EQ(TekstTypuWtrysku(0, j), "Sequential");
    EXPECT_EQ(TekstTypuWtrysku(1, j), "Semi-sequential");
    EXPECT_EQ(TekstTypuWtrysku(2, j), "FullGroup");
    EXPECT_EQ(TekstTypuWtrysku(3, j), "");
}

// --- Gas level and the switch picture ---

TEST(PoziomGazu, KoloryDiod) {
    using K = std::array<unsigned, 5>;
    // Level 0 sets only the first shape to C. Level n from 1 to 4 sets shapes 1 to n to Z and
    // leaves shape 0 and the rest at S. A level outside 0 to 4 returns no array at all.
    constexpr unsigned S = 0xC0C0C0, Z = 0x8000, C = 0xFF;
    EXPECT_EQ(KoloryDiodPoziomuGazu(0), (K{C, S, S, S, S}));
    EXPECT_EQ(KoloryDiodPoziomuGazu(1), (K{S, Z, S, S, S}));
    EXPECT_EQ(KoloryDiodPoziomuGazu(2), (K{S, Z, Z, S, S}));
    EXPECT_EQ(KoloryDiodPoziomuGazu(3), (K{S, Z, Z, Z, S}));
    EXPECT_EQ(KoloryDiodPoziomuGazu(4), (K{S, Z, Z, Z, Z}));
    EXPECT_FALSE(KoloryDiodPoziomuGazu(5)); // the shapes stay as they were
    EXPECT_FALSE(KoloryDiodPoziomuGazu(-1));
}

// The picture index is the level plus one, with 0 kept for -1. So 0 gives 1 and 4 gives 5, and
// anything below -1 or above 4 gives no picture.
TEST(PoziomGazu, ObrazPrzelacznika) {
    EXPECT_EQ(ObrazPoziomuGazu(-1), 0); // no indication: the empty switch
    EXPECT_EQ(ObrazPoziomuGazu(0), 1);
    EXPECT_EQ(ObrazPoziomuGazu(4), 5);
    EXPECT_FALSE(ObrazPoziomuGazu(5));
    EXPECT_FALSE(ObrazPoziomuGazu(-2));
}

struct PrzypadekTrafienia {
    const char* Opis;
    QPoint Mysz;
    bool NaPrzycisku;
};
void PrintTo(const PrzypadekTrafienia& p, std::ostream* os) {
    *os << p.Opis;
}

class TrafienieCentralki : public ::testing::TestWithParam<PrzypadekTrafienia> {};

// The 81 x 81 picture centred in a 101 x 91 holder lies 10 right and 5 down;
// the button is 23..57 by 24..58 in picture coordinates.
TEST_P(TrafienieCentralki, PrzyciskPaliwa) {
    // With the button placed at 23, 24 and sized 34 by 34, the hits cover 23 to 57 and 24 to 58
    // inclusive. The far edge at origin plus 34 still counts as on the button.
    const TUkladCentralki uklad = {1, 81, 81, 23, 24, 34, 34, 4, 7};
    const auto& p = GetParam();
    const QPoint naObrazie = PunktNaObrazieCentralki(p.Mysz, QSize(101, 91), uklad);
    // The offset is half the spare room: (101 - 81) / 2 = 10 and (91 - 81) / 2 = 5. Subtracting it
    // maps holder coordinates to picture coordinates, and a point in the margin comes out
    // negative.
    EXPECT_EQ(naObrazie, p.Mysz - QPoint(10, 5));
    EXPECT_EQ(PunktNaPrzyciskuPaliwa(naObrazie, uklad), p.NaPrzycisku);
}

INSTANTIATE_TEST_SUITE_P(
    Centralka, TrafienieCentralki,
    ::testing::Values(PrzypadekTrafienia{"top left corner of the button", {33, 29}, true},
                      PrzypadekTrafienia{"one left of the button", {32, 29}, false},
                      PrzypadekTrafienia{"one above the button", {33, 28}, false},
                      PrzypadekTrafienia{"bottom right corner of the button", {67, 63}, true},
                      PrzypadekTrafienia{"one right of the button", {68, 63}, false},
                      PrzypadekTrafienia{"one below the button", {67, 64}, false},
                      PrzypadekTrafienia{"the picture's centre", {50, 45}, true},
                      // Left of the picture in the margin: 33 left of the picture's edge would
                      // mirror onto the button if the distance lost its sign.
                      PrzypadekTrafienia{"margin left of the picture", {-23, 45}, false},
                      PrzypadekTrafienia{"margin above the picture", {50, -24}, false}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// --- Port items ---

TEST(PozycjePortow, SortowaneOddzieloneIZaznaczone) {
    // COM ports are passed unsorted as 12, 3, 9 and come out sorted as 3, 9, 12. Each item's text
    // joins the name and description with " - ". The adapters follow in their own order after one
    // separator.
    const std::vector<TPortCom> porty = {
        {12, "Com 12", "USB serial"}, {3, "Com 3", "Built-in"}, {9, "Com 9", "Sim"}};
    // NumerSeryjnyAdaptera below shows that the fourth field holds the serial number and the
    // second the port tag used to find it.
    std::vector<TFtdiPorty> adaptery(2);
    adaptery[0] = {0, 1024, 0, QString(), QString(), QStringLiteral("Ftdi serial port"), true};
    adaptery[1] = {1,
                   1025,
                   0,
                   QStringLiteral("FT12AB"),
                   QStringLiteral("Cable"),
                   QStringLiteral("Cable - Ftdi <FT12AB>"),
                   false};
    // Three COM items, the separator and two adapters make six. Port 9 is current and no serial
    // number is given, so only the COM item tagged 9 is ticked.
    const auto p = PozycjePortow(porty, adaptery, 9, QString());
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].Tekst, "Com 3 - Built-in");
    EXPECT_EQ(p[1].Tag, 9);
    EXPECT_TRUE(p[1].Zaznaczona);
    EXPECT_FALSE(p[0].Zaznaczona);
    EXPECT_EQ(p[2].Tag, 12);
    EXPECT_TRUE(p[3].Separator);
    EXPECT_EQ(p[4].Tag, 1024);
    EXPECT_FALSE(p[4].Dostepna); // no serial number: listed, not offered
    EXPECT_FALSE(p[4].Zaznaczona);
    EXPECT_TRUE(p[5].Dostepna);
    EXPECT_FALSE(p[5].Zaznaczona);

    // An adapter is ticked by its serial number, whatever its number now.
    const auto q = PozycjePortow(porty, adaptery, 1024, QStringLiteral("FT12AB"));
    EXPECT_TRUE(q[5].Zaznaczona);
    EXPECT_FALSE(q[4].Zaznaczona);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(q[i].Zaznaczona) << i; // port 1024 is no COM port
}

// The separator only divides COM items from adapters, so with no COM ports the adapter stands
// alone. With nothing at all the list is empty.
TEST(PozycjePortow, BezPortowComBezSeparatora) {
    std::vector<TFtdiPorty> adaptery(1);
    adaptery[0] = {0, 1024, 0, QStringLiteral("A1"), QString(), QStringLiteral("A - Ftdi <A1>"), false};
    const auto p = PozycjePortow({}, adaptery, 1, QString());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FALSE(p[0].Separator);
    EXPECT_TRUE(PozycjePortow({}, {}, 1, QString()).empty());
    // The serial number is found by the adapter's port tag, and a tag with no adapter gives no
    // value.
    EXPECT_EQ(NumerSeryjnyAdaptera(adaptery, 1024), QStringLiteral("A1"));
    EXPECT_FALSE(NumerSeryjnyAdaptera(adaptery, 1025));
}

// A date-time without a valid date is shown as the time alone, zero-padded. With a date, only the
// time ending is checked, since the date part's format is not pinned here.
TEST(HistoriaKomunikatow, CzasBezDatyToSamaGodzina) {
    EXPECT_EQ(TekstCzasuKomunikatu(QDateTime(QDate(), QTime(7, 5, 9))), "07:05:09");
    EXPECT_TRUE(TekstCzasuKomunikatu(QDateTime(QDate(2025, 3, 14), QTime(7, 5, 9))).endsWith(" 07:05:09"));
}
