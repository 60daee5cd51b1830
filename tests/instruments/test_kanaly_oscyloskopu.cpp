// Where oscilloscope channels lie in a recorded frame and how they decode.
#include "KanalyOscyloskopu.h"
#include "NagraniaSymulatora.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace KanalyOscyloskopu;

namespace {

// A 128-byte frame: byte 7 = przesuniecie, a parameter block of dlugoscParametrow
// bytes, then an eight-injector block.
std::vector<std::uint8_t> Ramka(int przesuniecie, int dlugoscParametrow, int dlugoscWtryskow = 32) {
    std::vector<std::uint8_t> r(128, 0);
    r[7] = static_cast<std::uint8_t>(przesuniecie);
    const std::size_t q1 = 8 + static_cast<std::size_t>(przesuniecie);
    r[q1] = static_cast<std::uint8_t>(dlugoscParametrow);
    r[q1 + static_cast<std::size_t>(dlugoscParametrow) + 1] = static_cast<std::uint8_t>(dlugoscWtryskow);
    return r;
}

struct PrzypadekPozycji {
    std::string Nazwa;
    int Id;
    int Pozycja; // table offset
    int Kodowanie;
    int DlugoscParametrow; // 24: frame layout 12, 16: layout 8
    bool Staly;            // fixed offset, not moved by byte 7
};

void PrintTo(const PrzypadekPozycji& p, std::ostream* os) {
    *os << p.Nazwa << ": id " << p.Id << " at " << p.Pozycja;
}

class TabelaPozycji : public ::testing::TestWithParam<PrzypadekPozycji> {};

// With byte 7 = 10 the function gives the table exactly; with the 7 that
// controllers send, every parameter and injector moves three bytes earlier.
TEST_P(TabelaPozycji, WedlugBajtu7) {
    const PrzypadekPozycji& p = GetParam();
    for (int bajt7 : {10, 7}) {
        const auto r = Ramka(bajt7, p.DlugoscParametrow);
        const int oczekiwana = p.Staly ? p.Pozycja : p.Pozycja - (10 - bajt7);
        EXPECT_EQ(Pozycja(r, p.Id, p.Pozycja, p.Kodowanie), oczekiwana) << "byte 7 = " << bajt7;
    }
}

std::vector<PrzypadekPozycji> Tabela() {
    std::vector<PrzypadekPozycji> t = {
        {"Znacznik", -2, 8, -2, 24, true},
        {"Stan", -1, 8, -1, 24, true},
        {"Obroty", 1, 12, 11, 24, true},
        {"Obciazenie", 2, 14, 10, 24, true},
        {"Map", 3, 19, 11, 24, false},
        {"CisnienieGazu", 4, 21, 11, 24, false},
        {"Lambda1", 7, 23, 11, 24, false},
        {"Lambda2", 8, 25, 11, 24, false},
        {"PoziomGazu", 9, 27, 10, 24, false},
        {"TempReduktora", 5, 29, 11, 24, false},
        {"TempGazu", 6, 31, 11, 24, false},
        {"Akumulator", 10, 33, 11, 24, false},
        {"CisnienieListwy", 12, 35, 11, 24, false},
        {"TempSterownika", 11, 37, 11, 24, false},
        {"KalibracjaP1", 13, 44, 110, 24, false},
    };
    for (int j = 0; j < 8; ++j) {
        const std::string n = std::to_string(j + 1);
        t.push_back({"Uklad12P" + n, 13 + 2 * j, 44 + 4 * j, 110, 24, false});
        t.push_back({"Uklad12G" + n, 14 + 2 * j, 46 + 4 * j, 11, 24, false});
    }
    for (int j = 0; j < 4; ++j) {
        const std::string n = std::to_string(j + 1);
        t.push_back({"Uklad8P" + n, 13 + 2 * j, 36 + 4 * j, 110, 16, false});
        t.push_back({"Uklad8G" + n, 14 + 2 * j, 38 + 4 * j, 11, 16, false});
    }
    for (const auto& [nazwa, id, poz, kod] :
         {std::tuple{"Uklad8Map", 3, 19, 11}, std::tuple{"Uklad8Akumulator", 10, 33, 11},
          std::tuple{"Uklad8PoziomGazu", 9, 27, 10}})
        t.push_back({nazwa, id, poz, kod, 16, false});
    return t;
}

INSTANTIATE_TEST_SUITE_P(Kanaly, TabelaPozycji, ::testing::ValuesIn(Tabela()),
                         [](const ::testing::TestParamInfo<PrzypadekPozycji>& i) { return i.param.Nazwa; });

// Every read stays inside the frame and inside its block.
TEST(PozycjaKanalu, PozaBlokiemLubRamkaNicNieDaje) {
    // Frame layout 8 carries no rail pressure or controller temperature.
    EXPECT_EQ(Pozycja(Ramka(10, 16), 12, 35, 11), -1);
    EXPECT_EQ(Pozycja(Ramka(10, 16), 11, 37, 11), -1);
    // The last word of a block fits, one past it does not.
    EXPECT_EQ(Pozycja(Ramka(10, 16), 10, 33, 11), 33);
    EXPECT_EQ(Pozycja(Ramka(10, 15), 10, 33, 11), -1);
    // Injectors beyond the injection block's length.
    EXPECT_EQ(Pozycja(Ramka(10, 24, 16), 19, 56, 110), 56);
    EXPECT_EQ(Pozycja(Ramka(10, 24, 16), 21, 60, 110), -1);
    EXPECT_EQ(Pozycja(Ramka(10, 24, 16), 20, 58, 11), 58);
    // A block pointing past the frame, and a frame cut short.
    auto r = Ramka(10, 24);
    r[7] = 200;
    EXPECT_EQ(Pozycja(r, 3, 19, 11), -1);
    EXPECT_EQ(Pozycja(r, 1, 12, 11), 12); // fixed bytes stay readable
    const auto pelna = Ramka(10, 24);
    const std::vector<std::uint8_t> krotka(pelna.begin(), pelna.begin() + 40);
    EXPECT_EQ(Pozycja(krotka, 11, 37, 11), 37);
    EXPECT_EQ(Pozycja(krotka, 13, 44, 110), -1);
    EXPECT_EQ(Pozycja(std::vector<std::uint8_t>(13, 0), 1, 12, 11), -1);
    EXPECT_EQ(Pozycja(std::vector<std::uint8_t>(7, 0), -1, 8, -1), -1);
    // Encoding 12 reads the byte before its position: not before the block.
    EXPECT_EQ(Pozycja(Ramka(10, 24), 3, 19, 12), -1);
    EXPECT_EQ(Pozycja(Ramka(10, 24), 3, 20, 12), 20);
}

// The simulator sends byte 7 = 7: its rpm, pressures and injector times come
// out where its own frame builder put them.
TEST(PozycjaKanalu, RamkaSymulatoraCzytanaWedlugJejDlugosci) {
    for (int przesuniecie : {7, 10}) {
        const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, przesuniecie), 1);
        ASSERT_EQ(ramki.size(), 1u);
        const auto& r = ramki[0];
        const int q1 = 8 + przesuniecie;
        EXPECT_EQ(Bloki(r).Parametry, q1);
        EXPECT_EQ(Bloki(r).DlugoscParametrow, 24);
        EXPECT_EQ(Pozycja(r, 5, 29, 11), q1 + 11);
        EXPECT_EQ(Slowo(r, Pozycja(r, 5, 29, 11)) - 128, 18); // a cold reducer
        EXPECT_EQ(Pozycja(r, 28, 74, 11), q1 + 25 + 1 + 30);
    }
}

struct PrzypadekKodowania {
    const char* Nazwa;
    int Kodowanie;
    std::uint8_t Poprzedni, Bajt, Nastepny;
    int Surowa;
    double NaWykresie; // h = 50, gain 2
};

void PrintTo(const PrzypadekKodowania& p, std::ostream* os) {
    *os << p.Nazwa << ": encoding " << p.Kodowanie;
}

class TabelaKodowan : public ::testing::TestWithParam<PrzypadekKodowania> {};

TEST_P(TabelaKodowan, SurowaISkalowana) {
    const PrzypadekKodowania& p = GetParam();
    const std::vector<std::uint8_t> r = {p.Poprzedni, p.Bajt, p.Nastepny};
    EXPECT_EQ(Surowa(r, 1, p.Kodowanie), p.Surowa);
    EXPECT_DOUBLE_EQ(NaWykresie(p.Surowa, p.Kodowanie, 50, 2), p.NaWykresie);
    EXPECT_DOUBLE_EQ(NaWykresie(p.Surowa, p.Kodowanie, 50, 2), p.Surowa * Skala(p.Kodowanie, 50, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Kodowania, TabelaKodowan,
    ::testing::Values(
        PrzypadekKodowania{"Bit0", 0, 0, 0x01, 0, 1, 50.0},
        PrzypadekKodowania{"Bit5Ustawiony", 5, 0, 0x20, 0, 1, 50.0}, // no gain
        PrzypadekKodowania{"Bit7Zgaszony", 7, 0, 0x7F, 0, 0, 0.0},
        PrzypadekKodowania{"MlodszaPolowka", 8, 0, 0xA7, 0, 7, 7 * 0.25 * 50 * 2},
        PrzypadekKodowania{"StarszaPolowka", 9, 0, 0xA7, 0, 10, 10 * 0.25 * 50 * 2},
        PrzypadekKodowania{"Bajt", 10, 0, 200, 0, 200, 200 / 256.0 * 50 * 2},
        PrzypadekKodowania{"Slowo", 11, 0, 0x34, 0x12, 0x1234, 0x1234 / 1024.0 * 50 * 2},
        PrzypadekKodowania{"RoznicaUjemna", 12, 30, 10, 0, -20, -20 / 256.0 * 50 * 2},
        PrzypadekKodowania{"SlowoDziesiata", 19, 0, 0x00, 0x04, 1024, 1024 / 1024.0 * 50 * 2 * 0.1},
        PrzypadekKodowania{"CzasWtrysku", 110, 0, 0x00, 0x08, 2048, 2048 / 1024.0 * 50 * 2 * 0.04},
        PrzypadekKodowania{"Stan", -1, 0, 0xFF, 0, 0, 0.0},
        PrzypadekKodowania{"Nieznane", 42, 0, 0xFF, 0xFF, 0, 0.0}),
    [](const ::testing::TestParamInfo<PrzypadekKodowania>& i) { return std::string(i.param.Nazwa); });

TEST(StanRamki, KoloryIZnacznik) {
    struct P {
        std::uint8_t b;
        unsigned kolor;
        bool znacznik;
    };
    for (const P& p : {P{0x00, 0x0079F2, false}, P{0x01, 0x800080, false}, P{0x22, 0xFF00FF, true},
                       P{0x43, 0xFFFF00, true}, P{0x83, 0x83D1FC, false}}) {
        EXPECT_EQ(KolorStanu(p.b), p.kolor) << int(p.b);
        EXPECT_EQ(Znacznik(p.b), p.znacznik) << int(p.b);
    }
    std::vector<std::uint8_t> r(12, 0);
    r[8] = 0xFE;
    r[9] = 0x03;
    r[10] = 33;
    r[11] = 44;
    const TStanRamki s = Stan(r);
    EXPECT_EQ(s.Bity8, 2);
    EXPECT_EQ(s.Bit9, 1);
    EXPECT_EQ(s.Bajt10, 33);
    EXPECT_EQ(s.Bajt11, 44);
}

} // namespace
