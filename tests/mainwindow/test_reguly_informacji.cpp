// Rules of the vehicle, controller, OBD and firmware pages.
#include "NazwyTestow.h"
#include "RegulyInformacji.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace RegulyInformacji;

struct PrzypadekPrzegladu {
    const char* Opis;
    int Interwal, KmNaGodzine, Godziny, Minuty, Sekundy;
    const char* Tekst;
};
void PrintTo(const PrzypadekPrzegladu& p, std::ostream* os) {
    *os << p.Opis;
}

class CzasDoPrzegladu : public ::testing::TestWithParam<PrzypadekPrzegladu> {};

// The interval is divided by km per hour using integer division, and the result is added to the
// hours. Minutes and seconds count down from 59. For example, 10000 / 50 = 200 and 1234 + 200 =
// 1434; 59 - 10 = 49 and 59 - 20 = 39.
TEST_P(CzasDoPrzegladu, Tekst) {
    const auto& p = GetParam();
    const int godziny = GodzinyPrzegladu(p.Interwal, p.KmNaGodzine, p.Godziny);
    EXPECT_EQ(TekstCzasuDoPrzegladu(godziny, p.Minuty, p.Sekundy), QString::fromUtf8(p.Tekst));
}

// Zero km per hour is treated as 1, so 1000 / 1 = 1000. For the last case, 1000 / 3 = 333, plus 5
// gives 338, and 59 minutes and 59 seconds leave 00-00.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CzasDoPrzegladu,
    ::testing::Values(PrzypadekPrzegladu{"10000 km at 50 per hour", 10000, 50, 1234, 10, 20, "1434-49-39"},
                      PrzypadekPrzegladu{"simulator gas time", 5000, 50, 987, 12, 30, "1087-47-29"},
                      PrzypadekPrzegladu{"km per hour zero counts as one", 1000, 0, 0, 0, 0, "1000-59-59"},
                      PrzypadekPrzegladu{"integer division", 1000, 3, 5, 59, 59, "0338-00-00"}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// The first period uses the given label with value 0, and the fifth is "10000" with value 10000.
// The hours are read low byte first: 0x05 * 256 + 0x9A = 1280 + 154 = 1434.
TEST(Przeglad, OkresyIGodzinyZNastaw) {
    const auto o = OkresyPrzegladu(QStringLiteral("Switched off"));
    ASSERT_EQ(o.size(), 7u);
    EXPECT_EQ(o[0], (std::pair<QString, int>{QStringLiteral("Switched off"), 0}));
    EXPECT_EQ(o[4], (std::pair<QString, int>{QStringLiteral("10000"), 10000}));
    EXPECT_EQ(GodzinyZNastaw(0x9A, 0x05), 1434);
}

// The records are passed in dated 2020, 2021, 2023, 2022 and come out newest date first: C, D, B,
// A. The top and bottom rows get different colours; the middle colours are not checked. For width
// 600 the columns are 120, 200 and 255.
TEST(HistoriaZmian, PierwszyOstatniReszteOdNajnowszego) {
    auto rekord = [](int rok, int miesiac, int rodzaj, const char* kod) {
        TRekordZmiana r;
        r.Data = QDate(rok, miesiac, 1);
        r.Rodzaj = rodzaj;
        r.KodKomputera = QString::fromLatin1(kod);
        return r;
    };
    const auto w = WierszeHistorii(
        {rekord(2020, 1, 0, "A"), rekord(2021, 5, 1, "B"), rekord(2023, 2, 6, "C"), rekord(2022, 7, 2, "D")});
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].KodKomputera, QStringLiteral("C"));
    EXPECT_EQ(w[1].KodKomputera, QStringLiteral("D"));
    EXPECT_EQ(w[2].KodKomputera, QStringLiteral("B"));
    EXPECT_EQ(w[3].KodKomputera, QStringLiteral("A"));
    EXPECT_EQ(w[0].Kolor, 0xFFFFFFu);
    EXPECT_EQ(w[3].Kolor, 0xD3FFA8u);
    EXPECT_TRUE(WierszeHistorii({}).empty());
    EXPECT_EQ(SzerokosciKolumnHistorii(600), (std::array<int, 3>{120, 200, 255}));
}

// Builds a firmware file with only its number in Bajt21 and a name set; the rules under test read
// these two fields.
TPlikFimware Obraz(int numer, const char* nazwa = "img") {
    TPlikFimware p;
    p.Bajt21 = numer;
    p.Nazwa = QString::fromLatin1(nazwa);
    return p;
}

struct PrzypadekZalecenia {
    const char* Opis;
    int NumerObrazu; // -1: no image
    int NumerSterownika;
    bool Bootloader;
    bool Zalecany;
};
void PrintTo(const PrzypadekZalecenia& p, std::ostream* os) {
    *os << p.Opis;
}

class ZalecenieFirmware : public ::testing::TestWithParam<PrzypadekZalecenia> {};

// The list always ends with image 99, yet "older first image" gives false. So only the first image
// is compared with the controller's number. It must be strictly greater, and no boot loader may be
// active. An empty list never recommends.
TEST_P(ZalecenieFirmware, PierwszyObraz) {
    const auto& p = GetParam();
    std::vector<TPlikFimware> lista;
    if (p.NumerObrazu >= 0) lista = {Obraz(p.NumerObrazu), Obraz(99)};
    EXPECT_EQ(FirmwareZalecany(lista, p.NumerSterownika, p.Bootloader), p.Zalecany);
}

INSTANTIATE_TEST_SUITE_P(Tabela, ZalecenieFirmware,
                         ::testing::Values(PrzypadekZalecenia{"newer", 40, 39, false, true},
                                           PrzypadekZalecenia{"equal", 39, 39, false, false},
                                           PrzypadekZalecenia{"older first image", 38, 39, false, false},
                                           PrzypadekZalecenia{"boot loader", 40, 39, true, false},
                                           PrzypadekZalecenia{"none", -1, 39, false, false}),
                         [](const auto& i) { return NazwaTestu(i.param.Opis); });

struct PrzypadekUploadu {
    const char* Opis;
    bool Oczekuje, Bootloader;
    int Tryb;
    TDecyzjaUploadu Decyzja;
};
void PrintTo(const PrzypadekUploadu& p, std::ostream* os) {
    *os << p.Opis;
}

class Upload : public ::testing::TestWithParam<PrzypadekUploadu> {};

// A pending upload gives Pomin whatever else holds. Otherwise the boot loader gives Oczekuj
// whatever the mode, so a stale mode is ignored. Without it, mode 1 gives Oczekuj, 2 gives
// ZmienPaliwo, 3 and 4 give Odmow, and other modes give Nic.
TEST_P(Upload, DecyzjaPoTak) {
    const auto& p = GetParam();
    EXPECT_EQ(DecyzjaUploadu(p.Oczekuje, p.Bootloader, p.Tryb), p.Decyzja);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Upload,
    ::testing::Values(
        PrzypadekUploadu{"petrol", false, false, 1, TDecyzjaUploadu::Oczekuj},
        PrzypadekUploadu{"gas", false, false, 2, TDecyzjaUploadu::ZmienPaliwo},
        PrzypadekUploadu{"waiting", false, false, 3, TDecyzjaUploadu::Odmow},
        PrzypadekUploadu{"switching", false, false, 4, TDecyzjaUploadu::Odmow},
        PrzypadekUploadu{"other mode", false, false, 5, TDecyzjaUploadu::Nic},
        PrzypadekUploadu{"boot loader with stale gas mode", false, true, 2, TDecyzjaUploadu::Oczekuj},
        PrzypadekUploadu{"boot loader with stale mode 0", false, true, 0, TDecyzjaUploadu::Oczekuj},
        PrzypadekUploadu{"already pending", true, false, 1, TDecyzjaUploadu::Pomin}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// Only states 0 to 2 have a text key and colour. For the row: with the list 41, 40, 39 and image
// "b" numbered 40 at position 1, the result is 2 with false and 1 with true. An image not in the
// list, or none, gives 1.
TEST(Firmware, StanProgramuIWybor) {
    EXPECT_EQ(StanProgramu(0)->KluczTekstu, 39);
    EXPECT_EQ(StanProgramu(0)->Kolor, 0xFF00u);
    EXPECT_EQ(StanProgramu(1)->Kolor, 255u);
    EXPECT_EQ(StanProgramu(2)->KluczTekstu, 41);
    EXPECT_FALSE(StanProgramu(3));
    EXPECT_FALSE(StanProgramu(-1));

    const std::vector<TPlikFimware> lista{Obraz(41, "nowy"), Obraz(40, "b"), Obraz(39, "c")};
    EXPECT_EQ(WierszPoOdswiezeniu(lista, Obraz(40, "b"), false), 2);
    EXPECT_EQ(WierszPoOdswiezeniu(lista, Obraz(40, "b"), true), 1);
    EXPECT_EQ(WierszPoOdswiezeniu(lista, Obraz(1, "gone"), false), 1);
    EXPECT_EQ(WierszPoOdswiezeniu(lista, std::nullopt, false), 1);
}

// The PID number is written as four hex digits: 256 + 0x0C = 0x10C, giving "010C". A default PID
// is not editable until Obslugiwany is set. Chosen PIDs are returned minus 256, keeping only the
// ticked ones.
TEST(Obd, PidyINastawy) {
    EXPECT_EQ(KluczPid(256 + 0x0C), QStringLiteral("010C"));
    TPidObd pid;
    EXPECT_FALSE(PidEdytowalny(pid));
    pid.Obslugiwany = 1;
    EXPECT_TRUE(PidEdytowalny(pid));
    EXPECT_EQ(WybranePidy({{256 + 4, true}, {256 + 5, false}, {256 + 12, true}}), (std::vector<int>{4, 12}));

    // For these numbers the option keys are "00", then the setting number, then "1", then the
    // option index. Setting 1 stops at its third key, and setting 5's first key already gives an
    // empty text, so it has no options.
    const auto tekst = [](const QString& k) {
        if (k == u"00110") return QStringLiteral("Automatic");
        if (k == u"00111") return QStringLiteral("ISO 9141-2");
        if (k == u"00510") return QString();
        return QString();
    };
    EXPECT_EQ(OpcjeNastawyObd(1, tekst), (std::vector<QString>{"Automatic", "ISO 9141-2"}));
    EXPECT_TRUE(OpcjeNastawyObd(5, tekst).empty());

    // The search matches the first field. An entry holding -1 is still not found when searching
    // for -1.
    const std::vector<TNastawaOBD> nastawy{{-1, 0, 0, 255}, {4, 1, 0, 2}, {1, 0, 0, 4}};
    EXPECT_EQ(IndeksNastawyObd(nastawy, 1), 2u);
    EXPECT_EQ(IndeksNastawyObd(nastawy, 4), 1u);
    EXPECT_FALSE(IndeksNastawyObd(nastawy, 7));
    EXPECT_FALSE(IndeksNastawyObd(nastawy, -1));
}

// Characters inside Latin-1 are allowed, such as 0xE9. A character beyond it, such as 0x0142, is
// refused, and so is a control character like carriage return.
TEST(Pojazd, ZnakiLatin1) {
    EXPECT_TRUE(ZnakPojazduDozwolony(u'A'));
    EXPECT_TRUE(ZnakPojazduDozwolony(QChar(0xE9)));
    EXPECT_FALSE(ZnakPojazduDozwolony(QChar(0x0142)));
    EXPECT_FALSE(ZnakPojazduDozwolony(u'\r'));
}

} // namespace
