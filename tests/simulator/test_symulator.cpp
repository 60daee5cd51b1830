// Every request the program sends, answered from the controller's side.
#include "StronaProgramu.h"
#include "Symulator.h"

#include "NazwyTestow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <vector>

using namespace symulator;
using strona_programu::Bajty;
using strona_programu::Wymiana;
using strona_programu::ZapisZakresu;

namespace {

// Returns n copies of wartosc; n = 0 gives an empty vector.
Bajty Pelne(std::size_t n, std::uint8_t wartosc) {
    return Bajty(n, wartosc);
}

// Block positions of a live reply, following its length bytes as the program does.
struct UkladRamki {
    // Offsets of the length bytes of the five blocks in a live-data payload. Koncowy tells whether
    // at least one more byte follows the fifth length byte.
    std::size_t q1, q2, q3, q4, q5;
    bool Koncowy;
};

// Each block starts with a byte that counts the bytes after it, so the next block starts at start
// + length + 1. The first block sits at 2 + p[1]. With p[1] = 7 and p[9] = 32, q1 = 9 and q2 = 42.
// at() throws on a short payload, which fails the test instead of reading past the end.
UkladRamki Uklad(const Bajty& p) {
    UkladRamki u{};
    u.q1 = 2 + p.at(1);
    u.q2 = u.q1 + p.at(u.q1) + 1;
    u.q3 = u.q2 + p.at(u.q2) + 1;
    u.q4 = u.q3 + p.at(u.q3) + 1;
    u.q5 = u.q4 + p.at(u.q4) + 1;
    // This is q5 + 1 < size written without subtraction, so it cannot wrap. With a size of 50, q5
    // = 48 is true and q5 = 49 is false.
    u.Koncowy = 6 + u.q5 < p.size() + 6 - 1;
    return u;
}

// Little-endian 16-bit value, low byte first: the bytes 0x10, 0x27 give 10000. Both bytes are
// promoted to int before the shift.
int Slowo(const Bajty& p, std::size_t i) {
    return p.at(i) | p.at(i + 1) << 8;
}

} // namespace

struct PrzypadekZadania {
    const char* Nazwa;
    std::uint8_t Polecenie, Podpolecenie;
    Bajty Dane;
    // In every row the subcommand is carried over unchanged. The command maps 0x00→0x20,
    // 0x02→0x22, 0x04→0x24, 0x06→0x26, 0x08→0x28 and 0x2C→0x8C.
    std::uint16_t KluczOdpowiedzi;
    int Dlugosc; // -1: any
};
void PrintTo(const PrzypadekZadania& p, std::ostream* os) {
    *os << p.Nazwa;
}

class OdpowiedzNaZadanie : public ::testing::TestWithParam<PrzypadekZadania> {};

// Each case gets a fresh Symulator, so its counters start at zero. The count checked at the end is
// under the request key, so each request must be handled exactly once.
TEST_P(OdpowiedzNaZadanie, MaKluczIDlugosc) {
    const auto& p = GetParam();
    Symulator sym; // 4 cylinders, 2 settings pages, 16 x 16 maps, 256-byte multiplier
    // Wymiana sends one request and returns the parsed reply, or an empty value when no reply
    // comes back.
    const auto o = Wymiana(sym, p.Polecenie, p.Podpolecenie, p.Dane);
    ASSERT_TRUE(o) << p.Nazwa;
    EXPECT_EQ(o->Klucz, p.KluczOdpowiedzi) << p.Nazwa;
    if (p.Dlugosc >= 0) {
        EXPECT_EQ(static_cast<int>(o->Dane.size()), p.Dlugosc) << p.Nazwa;
    }
    // The key is built from the request, not the reply: 0x04, 0x8F gives 0x048F.
    EXPECT_EQ(sym.Licznik(static_cast<std::uint16_t>(p.Polecenie << 8 | p.Podpolecenie)), 1) << p.Nazwa;
}

// In the rows that give a length, writes sent through ZapisZakresu are acknowledged with one byte,
// and reads return whole pages of 256, 512 or 128 bytes. NazwaTestu turns each description into a
// test name, so the descriptions must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    WszystkieZadania, OdpowiedzNaZadanie,
    ::testing::Values(
        PrzypadekZadania{"one setting", 0x04, 0x8F, ZapisZakresu(5, {7}), 0x248F, 1},
        PrzypadekZadania{"gas-level threshold", 0x04, 0x8F, ZapisZakresu(0x10, {99}), 0x248F, 1},
        PrzypadekZadania{"restore defaults", 0x08, 0x03, {0}, 0x2803, -1},
        PrzypadekZadania{"write selected PIDs", 0x2C, 0x86, {2, 0x0C, 0x0D}, 0x8C86, -1},
        PrzypadekZadania{"petrol/gas switch", 0x08, 0x01, {0}, 0x2801, -1},
        PrzypadekZadania{"buzzer", 0x08, 0x11, {3}, 0x2811, -1},
        PrzypadekZadania{"clear errors", 0x08, 0x09, {0}, 0x2809, -1},
        PrzypadekZadania{"clear OBD codes", 0x2C, 0x04, {}, 0x8C04, -1},
        PrzypadekZadania{"identification", 0x00, 0x00, {17}, 0x2000, 512},
        PrzypadekZadania{"history record", 0x04, 0x5F, ZapisZakresu(64, Pelne(32, 0)), 0x245F, 1},
        PrzypadekZadania{"enter boot loader", 0x08, 0x05, {17}, 0x2805, -1},
        PrzypadekZadania{"leave boot loader", 0x08, 0x0C, {17}, 0x280C, -1},
        PrzypadekZadania{"calibration stage", 0x08, 0x0B, {2}, 0x280B, -1},
        PrzypadekZadania{"calibration start", 0x08, 0x04, {1}, 0x2804, -1},
        PrzypadekZadania{"active injectors", 0x08, 0x02, {0x0F}, 0x2802, -1},
        PrzypadekZadania{"calibration options", 0x08, 0x15, {1}, 0x2815, -1},
        PrzypadekZadania{"leak test", 0x08, 0x14, {0}, 0x2814, -1},
        PrzypadekZadania{"correction page 0x95", 0x04, 0x95, Pelne(256, 130), 0x2495, -1},
        PrzypadekZadania{"gas-pressure correction", 0x04, 0x90, Pelne(256, 130), 0x2490, -1},
        PrzypadekZadania{"settings range", 0x04, 0x8F, ZapisZakresu(32, Pelne(20, 150)), 0x248F, 1},
        PrzypadekZadania{"multiplier value", 0x08, 0x0D, {120}, 0x280D, -1},
        PrzypadekZadania{"multiplier curve", 0x04, 0xB0, Pelne(256, 110), 0x24B0, -1},
        PrzypadekZadania{"petrol map", 0x04, 0xC0, Pelne(256, 50), 0x24C0, -1},
        PrzypadekZadania{"gas map", 0x04, 0xD0, Pelne(256, 60), 0x24D0, -1},
        PrzypadekZadania{"rpm correction", 0x04, 0xAF, ZapisZakresu(0, Pelne(256, 101)), 0x24AF, 1},
        PrzypadekZadania{"OBD settings", 0x2C, 0x8C, Pelne(16, 1), 0x8C8C, -1},
        PrzypadekZadania{"diesel map", 0x04, 0x40, Pelne(256, 9), 0x2440, -1},
        PrzypadekZadania{"clear history", 0x08, 0x12, {17}, 0x2812, -1},
        PrzypadekZadania{"clear petrol times", 0x08, 0x06, {0}, 0x2806, -1},
        PrzypadekZadania{"clear gas times", 0x08, 0x07, {0}, 0x2807, -1},
        PrzypadekZadania{"algorithm", 0x08, 0x0E, {1}, 0x280E, -1},
        PrzypadekZadania{"clear rpm correction", 0x08, 0x10, {100}, 0x2810, -1},
        PrzypadekZadania{"calibration multiplier", 0x08, 0x0F, {125}, 0x280F, -1},
        PrzypadekZadania{"clear OBD petrol maps", 0x2C, 0x88, {}, 0x8C88, -1},
        PrzypadekZadania{"clear OBD gas maps", 0x2C, 0x89, {}, 0x8C89, -1},
        PrzypadekZadania{"session read", 0x06, 0x2A, {}, 0x262A, -1},
        PrzypadekZadania{"settings information 1", 0x02, 0x60, {}, 0x2260, 256},
        PrzypadekZadania{"settings information 2", 0x02, 0x61, {}, 0x2261, 256},
        PrzypadekZadania{"settings information 3", 0x02, 0x62, {}, 0x2262, 256},
        PrzypadekZadania{"settings information 4", 0x02, 0x63, {}, 0x2263, 256},
        PrzypadekZadania{"settings", 0x02, 0x80, {}, 0x2280, 256},
        PrzypadekZadania{"errors", 0x00, 0x02, {}, 0x2002, 128},
        PrzypadekZadania{"car information", 0x02, 0x70, {}, 0x2270, 256},
        PrzypadekZadania{"change history", 0x02, 0x50, {}, 0x2250, 512},
        PrzypadekZadania{"read petrol map", 0x02, 0xC0, {}, 0x22C0, 256},
        PrzypadekZadania{"read gas map", 0x02, 0xD0, {}, 0x22D0, 256},
        PrzypadekZadania{"read rpm correction", 0x02, 0xA0, {}, 0x22A0, 256},
        PrzypadekZadania{"read multiplier", 0x02, 0xB0, {}, 0x22B0, 256},
        PrzypadekZadania{"supported PIDs", 0x2C, 0x87, {}, 0x8C87, 5},
        PrzypadekZadania{"selected PIDs", 0x2C, 0x8D, {}, 0x8C8D, 3},
        PrzypadekZadania{"PID values", 0x2C, 0x81, {}, 0x8C81, -1},
        PrzypadekZadania{"OBD module information", 0x2C, 0x00, {}, 0x8C00, -1},
        PrzypadekZadania{"current OBD codes", 0x2C, 0x03, {}, 0x8C03, 7},
        PrzypadekZadania{"registered OBD codes", 0x2C, 0x07, {}, 0x8C07, 7},
        PrzypadekZadania{"permanent OBD codes", 0x2C, 0x0A, {}, 0x8C0A, 7},
        PrzypadekZadania{"OBD reset", 0x2C, 0x02, {}, 0x8C02, -1},
        PrzypadekZadania{"read OBD settings", 0x2C, 0x8B, {}, 0x8C8B, 16},
        PrzypadekZadania{"read correction 0x92", 0x02, 0x92, {}, 0x2292, 256},
        PrzypadekZadania{"OBD corrections petrol 1", 0x2C, 0x82, {}, 0x8C82, -1},
        PrzypadekZadania{"OBD corrections petrol 2", 0x2C, 0x83, {}, 0x8C83, -1},
        PrzypadekZadania{"OBD corrections gas 1", 0x2C, 0x84, {}, 0x8C84, -1},
        PrzypadekZadania{"OBD corrections gas 2", 0x2C, 0x85, {}, 0x8C85, -1},
        PrzypadekZadania{"freeze frame 1", 0x02, 0x10, {}, 0x2210, 256},
        PrzypadekZadania{"freeze frame 8", 0x02, 0x17, {}, 0x2217, 256},
        PrzypadekZadania{"diesel map read", 0x02, 0x40, {}, 0x2240, 256},
        PrzypadekZadania{"write car information", 0x04, 0x70, Pelne(256, 0x41), 0x2470, -1},
        PrzypadekZadania{"live-data poll", 0x06, 0x00, {}, 0x2600, -1}),
    [](const ::testing::TestParamInfo<PrzypadekZadania>& i) { return NazwaTestu(i.param.Nazwa); });

TEST(Symulator, ZapisyPozaZakresemNieSaPotwierdzane) {
    struct Przypadek {
        const char* nazwa;
        std::uint8_t sub;
        Bajty dane;
    };
    // The payload layout, seen in the rpm-correction test below, is a two-byte start, a two-byte
    // count, then the cells. The cases overrun the 256 settings, send a count of 3 with one byte,
    // cut the header short, pass 512 history bytes, overrun a 16 x 16 map, give a map one cell
    // short, or send a firmware page outside the boot loader.
    const Przypadek przypadki[] = {
        {"settings past the end", 0x8F, ZapisZakresu(250, Pelne(10, 1))},
        {"count differs from the bytes sent", 0x8F, {5, 0, 3, 0, 1}},
        {"header cut short", 0x8F, {5, 0}},
        {"history record past 512", 0x5F, ZapisZakresu(500, Pelne(32, 0))},
        {"rpm correction past the map", 0xAF, ZapisZakresu(250, Pelne(256, 1))},
        {"map of the wrong size", 0xC0, Pelne(255, 1)},
        {"firmware page outside the boot loader", 0xFF, Pelne(257, 0)},
    };
    for (const auto& p : przypadki) {
        Symulator sym;
        // auto deduces a value type, so przed is a copy that later writes cannot change.
        const auto przed = sym.Pamiec();
        // An empty result means no reply at all, not a negative acknowledgement.
        EXPECT_TRUE(sym.Obsluz(strona_programu::Zadanie(0x04, p.sub, p.dane)).empty()) << p.nazwa;
        EXPECT_EQ(sym.Pamiec().Nastawy, przed.Nastawy) << p.nazwa;
        EXPECT_EQ(sym.Pamiec().HistoriaZmian, przed.HistoriaZmian) << p.nazwa;
    }
}

TEST(Symulator, ZapisNastawJestOdczytywanyIPrzywracanyDoDomyslnych) {
    Symulator sym;
    // The acknowledgement carries the start index 32, not the bytes written.
    const auto potw = Wymiana(sym, 0x04, 0x8F, ZapisZakresu(32, {170, 120}));
    ASSERT_TRUE(potw);
    EXPECT_EQ(potw->Dane, Bajty{32});
    auto nastawy = Wymiana(sym, 0x02, 0x80);
    ASSERT_TRUE(nastawy);
    EXPECT_EQ(nastawy->Dane[32], 170);
    EXPECT_EQ(nastawy->Dane[33], 120);
    // The 0x08 0x03 request brings byte 32 back to 163 while byte 1 keeps the cylinder count.
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x03, {0}));
    nastawy = Wymiana(sym, 0x02, 0x80);
    EXPECT_EQ(nastawy->Dane[32], 163);
    EXPECT_EQ(nastawy->Dane[1], 4); // the cylinder count of this controller
}

TEST(Symulator, KorektaObrotowOdKomorkiStart) {
    KonfiguracjaSymulatora k;
    k.Wiersze = 4;
    k.Kolumny = 5;
    Symulator sym(k);
    // The program sends all 20 cells' worth of bytes; the last `start` are filler.
    Bajty komorki = Pelne(20, 0xEE);
    // The header is start 7 and count 13, so cells 7..19 receive 1..13. Cells 0..6 keep their
    // value of 100, and the 0xEE filler lands nowhere. For example, cell 7 reads 1 and cell 19
    // reads 13.
    for (int i = 0; i < 13; ++i)
        komorki[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    Bajty d = {7, 0, 13, 0};
    d.insert(d.end(), komorki.begin(), komorki.end());
    const auto potw = Wymiana(sym, 0x04, 0xAF, d);
    ASSERT_TRUE(potw);
    const auto odczyt = Wymiana(sym, 0x02, 0xA0);
    ASSERT_TRUE(odczyt);
    ASSERT_EQ(odczyt->Dane.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(odczyt->Dane[static_cast<std::size_t>(i)], i < 7 ? 100 : i - 6) << i;
}

TEST(Symulator, KasowanieMapCzasowWtryskuZerujeTylkoSwojaMape) {
    Symulator sym;
    // Clearing one map must leave the other map, read with 0xD0, nonzero.
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x06, {0}));
    EXPECT_EQ(Wymiana(sym, 0x02, 0xC0)->Dane, Pelne(256, 0));
    EXPECT_NE(Wymiana(sym, 0x02, 0xD0)->Dane, Pelne(256, 0));
}

struct PrzypadekKonfiguracji {
    KonfiguracjaSymulatora Konf;
    // The expected cylinder count, settings page count, and the value that identification byte 1
    // must report.
    int Cylindry, Strony, Sprzet;
};
// Used both for printing and as the test name, so no two rows may share a cylinder and page count.
std::string OpisKonfiguracji(const PrzypadekKonfiguracji& p) {
    return std::to_string(p.Cylindry) + " cylinders, " + std::to_string(p.Strony) + " settings pages";
}
void PrintTo(const PrzypadekKonfiguracji& p, std::ostream* os) {
    *os << OpisKonfiguracji(p);
}

class Konfiguracje : public ::testing::TestWithParam<PrzypadekKonfiguracji> {};

TEST_P(Konfiguracje, IdentyfikacjaIDaneBiezace) {
    const auto& p = GetParam();
    Symulator sym(p.Konf);
    // The byte 77 sent with identification comes back as byte 0 of the live payload below.
    const auto id = Wymiana(sym, 0x00, 0x00, {77});
    ASSERT_TRUE(id);
    const Bajty& b = id->Dane;
    // Byte 0 is 0 outside the boot loader and 1 inside it. Bytes 2..5 must repeat at 43..46. The
    // 256 and 16 x 16 products match the multiplier and map sizes. Byte 47 is the firmware number
    // that the upload test reads.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], p.Sprzet);
    EXPECT_EQ(b[4], p.Cylindry);
    EXPECT_TRUE(std::equal(b.begin() + 2, b.begin() + 6, b.begin() + 43)); // firmware matches
    EXPECT_EQ(b[72], p.Strony);
    EXPECT_EQ(b[73] | b[74] << 8, 256);
    EXPECT_EQ(b[77] * b[78], 256);
    EXPECT_LE(b[57], 39);
    EXPECT_GE(b[47], 14);

    // Settings information exists only on the pages this controller has.
    const auto strona = Wymiana(sym, 0x02, static_cast<std::uint8_t>(0x60 + p.Strony - 1));
    const auto zaStrona = Wymiana(sym, 0x02, static_cast<std::uint8_t>(0x60 + p.Strony));
    ASSERT_TRUE(strona);
    if (p.Strony < 4) {
        EXPECT_NE(strona->Dane, Pelne(256, 0));
        EXPECT_EQ(zaStrona->Dane, Pelne(256, 0));
    }

    const auto live = Wymiana(sym, 0x06, 0x00);
    ASSERT_TRUE(live);
    const UkladRamki u = Uklad(live->Dane);
    EXPECT_EQ(live->Dane[0], 77);
    // Each cylinder has two 16-bit words, a petrol time and a gas time, so the block length is 4
    // per cylinder: 6 cylinders give 24.
    EXPECT_EQ(live->Dane[u.q2], 4 * p.Cylindry);
    EXPECT_TRUE(u.Koncowy);
}

// The rows expect Cylindrowy(4/6/8) to report hardware 5/6/7. ZeStronamiNastaw keeps 4 cylinders
// and hardware 5.
INSTANTIATE_TEST_SUITE_P(
    Fabryki, Konfiguracje,
    ::testing::Values(PrzypadekKonfiguracji{KonfiguracjaSymulatora::Cylindrowy(4), 4, 2, 5},
                      PrzypadekKonfiguracji{KonfiguracjaSymulatora::Cylindrowy(6), 6, 2, 6},
                      PrzypadekKonfiguracji{KonfiguracjaSymulatora::Cylindrowy(8), 8, 2, 7},
                      PrzypadekKonfiguracji{KonfiguracjaSymulatora::ZeStronamiNastaw(3), 4, 3, 5},
                      PrzypadekKonfiguracji{KonfiguracjaSymulatora::ZeStronamiNastaw(4), 4, 4, 5}),
    [](const ::testing::TestParamInfo<PrzypadekKonfiguracji>& i) {
        return NazwaTestu(OpisKonfiguracji(i.param));
    });

TEST(Symulator, RamkaBiezacaWedlugUkladu) {
    Symulator sym(KonfiguracjaSymulatora::Cylindrowy(6));
    ASSERT_TRUE(Wymiana(sym, 0x00, 0x00, {200}));
    const auto o = Wymiana(sym, 0x06, 0x00);
    ASSERT_TRUE(o);
    const Bajty& p = o->Dane;
    const UkladRamki u = Uklad(p);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[2] & 3, 0); // petrol
    EXPECT_EQ(p[3] & 1, 1); // ignition on
    // The engine speed word at offset 6 is in units of 10 rpm, and it must show an idle between
    // 600 and 1000.
    const int obroty = Slowo(p, 6) * 10;
    EXPECT_GT(obroty, 600);
    EXPECT_LT(obroty, 1000);
    // The offset byte is 7, so the parameter block starts at 2 + 7 = 9.
    EXPECT_EQ(u.q1, 9u);
    EXPECT_EQ(p[u.q1], 32);
    EXPECT_EQ(Slowo(p, u.q1 + 11) - 128, 18); // cold reducer
    for (int k = 0; k < 6; ++k) {
        // Petrol times are in 4 µs units, so more than 2.0 ms means a word above 500. Gas times
        // stay zero while running on petrol.
        EXPECT_GT(Slowo(p, u.q2 + 1 + 4 * k) * 0.004, 2.0) << "petrol " << k;
        EXPECT_EQ(Slowo(p, u.q2 + 3 + 4 * k), 0) << "gas " << k;
    }
    // OBD block: state, map row sub-header, then the selected PIDs 0x0C (2 bytes), 0x0D, 0x05.
    const std::size_t h = u.q3 + 6;
    EXPECT_EQ(p[h], 13);
    // The block length counts the state, the 13-byte sub-header and three PIDs: 0x0C with two data
    // bytes makes 3, and 0x0D and 0x05 with one data byte each make 2 + 2.
    EXPECT_EQ(p[u.q3], 6 + 13 + 3 + 2 + 2);
    EXPECT_EQ(p[h + 13], 0x0C);
    // Standard OBD-II PID 0x0C encodes rpm as (256A + B) / 4, compared here with the controller's
    // own speed within 10 rpm.
    EXPECT_NEAR((p[h + 14] * 256 + p[h + 15]) / 4.0, obroty, 10);
    // Map row block: kind 2 (petrol), row 0, 16 columns of the petrol map.
    EXPECT_EQ(p[u.q4], 18);
    EXPECT_EQ(p[u.q4 + 1], 2);
    EXPECT_EQ(p[u.q4 + 2], 0);
    const auto mapa = Wymiana(sym, 0x02, 0xC0);
    // Row 0 of the petrol map is the first 16 bytes of the 0xC0 read, and it must match the 16
    // columns after kind and row.
    EXPECT_TRUE(
        std::equal(mapa->Dane.begin(), mapa->Dane.begin() + 16, p.begin() + static_cast<long>(u.q4) + 3));
    // Trailing block: sequential petrol injection, one of six injectors idle in a cycle.
    EXPECT_EQ(p[u.q5], 10);
    // Of six mask bits, 0x3E has only bit 0 clear.
    EXPECT_EQ(p[u.q5 + 5], 0x3E);
    // The ten bytes after the last length byte end the payload exactly.
    EXPECT_EQ(u.q5 + 11, p.size());
}

struct PrzypadekUkladu {
    const char* Nazwa;
    int Uklad;
    int Przesuniecie;
    int DlugoscParametrow;
};

void PrintTo(const PrzypadekUkladu& p, std::ostream* os) {
    *os << p.Nazwa;
}

class UkladRamkiBiezacej : public ::testing::TestWithParam<PrzypadekUkladu> {};

// The frame layout shortens the parameter block; the offset moves it; the
// injection block always follows it by its length byte.
TEST_P(UkladRamkiBiezacej, BlokiWedlugUkladuIPrzesuniecia) {
    const PrzypadekUkladu& p = GetParam();
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::Cylindrowy(8);
    // Popraw runs after the fields change and before the Symulator is built, so the simulator sees
    // the corrected configuration.
    k.UkladRamki = p.Uklad;
    k.PrzesuniecieParametrow = p.Przesuniecie;
    k.Popraw();
    Symulator sym(k);
    const auto id = Wymiana(sym, 0x00, 0x00, {5});
    ASSERT_TRUE(id);
    // Identification byte 68 reports the layout that was chosen.
    EXPECT_EQ(id->Dane[68], p.Uklad);
    const auto o = Wymiana(sym, 0x06, 0x00);
    ASSERT_TRUE(o);
    const Bajty& d = o->Dane;
    const UkladRamki u = Uklad(d);
    EXPECT_EQ(d[1], p.Przesuniecie);
    // The offset alone moves the parameter block. Layouts 0, 8 and 12 give blocks of 32, 16 and 24
    // bytes, and the reducer word and injection block follow wherever the block starts.
    EXPECT_EQ(u.q1, 2u + static_cast<std::size_t>(p.Przesuniecie));
    EXPECT_EQ(d[u.q1], p.DlugoscParametrow);
    EXPECT_EQ(Slowo(d, u.q1 + 11) - 128, 18); // cold reducer, wherever the block starts
    EXPECT_EQ(d[u.q2], 32);                   // eight cylinders
    EXPECT_GT(Slowo(d, u.q2 + 1) * 0.004, 2.0);
    EXPECT_TRUE(u.Koncowy);
}

INSTANTIATE_TEST_SUITE_P(Uklady, UkladRamkiBiezacej,
                         ::testing::Values(PrzypadekUkladu{"Uklad0Przesuniecie7", 0, 7, 32},
                                           PrzypadekUkladu{"Uklad8Przesuniecie7", 8, 7, 16},
                                           PrzypadekUkladu{"Uklad12Przesuniecie10", 12, 10, 24},
                                           PrzypadekUkladu{"Uklad12Przesuniecie7", 12, 7, 24}),
                         [](const ::testing::TestParamInfo<PrzypadekUkladu>& i) {
                             return std::string(i.param.Nazwa);
                         });

TEST(Symulator, BezObdBlokObdMaDlugoscZero) {
    KonfiguracjaSymulatora k;
    k.Obd = false;
    Symulator sym(k);
    const auto o = Wymiana(sym, 0x06, 0x00);
    // A zero length still lets Uklad walk on, with q4 = q3 + 1.
    EXPECT_EQ(o->Dane[Uklad(o->Dane).q3], 0);
}

TEST(Symulator, PrzelaczenieNaGazDopieroPoRozgrzaniu) {
    Symulator sym;
    // One time step per poll lets the reducer warm up within the 200-poll limit.
    sym.UstawKrokCzasu(1.0);
    EXPECT_EQ(Wymiana(sym, 0x06, 0x00)->Dane[4], 0); // on petrol: no reason to wait
    // The same 0x08 0x01 request switches to gas here and back to petrol at the end.
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x01, {0}));
    auto tryb = [&sym] { return Wymiana(sym, 0x06, 0x00)->Dane[2] & 3; };
    {
        const auto p = Wymiana(sym, 0x06, 0x00)->Dane;
        EXPECT_EQ(p[2] & 3, 1); // waiting: the reducer is cold
        EXPECT_EQ(p[4], 1);     // and says why: the reducer temperature
        EXPECT_EQ(p[5], 0x01);
    }
    // This starts at 1 because the poll in the block above already counted. Reaching 200 means gas
    // mode 3 was never reached, which the check below catches.
    int odpytan = 1;
    while (tryb() != 3 && odpytan < 200)
        ++odpytan;
    EXPECT_EQ(Wymiana(sym, 0x06, 0x00)->Dane[4], 0); // on gas the reason is gone
    EXPECT_LT(odpytan, 200);
    EXPECT_GE(sym.Silnik().TemperaturaReduktora, 35.0);
    const auto p = Wymiana(sym, 0x06, 0x00)->Dane;
    const UkladRamki u = Uklad(p);
    // Gas time is in 0.1 ms units and petrol time in 4 µs units, so both sides are compared in
    // milliseconds.
    EXPECT_GT(Slowo(p, u.q2 + 3) * 0.1, Slowo(p, u.q2 + 1) * 0.004); // gas time (0.1 ms) above petrol (4 us)
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x01, {0}));
    EXPECT_EQ(tryb(), 0);
}

TEST(Symulator, GrzanieWtryskiwaczyWedlugNastaw37I35) {
    Symulator sym;
    auto grzanie = [&sym] { return (Wymiana(sym, 0x06, 0x00)->Dane[3] & 0x20) != 0; };
    // ZmienPamiec edits the controller memory directly, with no write request. Setting 35 holds
    // the threshold plus 128, so 158 is 30 °C and 138 is 10 °C. The reducer stays at 18 °C.
    sym.ZmienPamiec([](PamiecSterownika& p) {
        p.Nastawy[37] = 0;
        p.Nastawy[35] = 128 + 30;
    });
    EXPECT_FALSE(grzanie()); // switched off
    sym.ZmienPamiec([](PamiecSterownika& p) { p.Nastawy[37] = 1; });
    EXPECT_TRUE(grzanie()); // 18 deg C is below 30
    sym.ZmienPamiec([](PamiecSterownika& p) { p.Nastawy[35] = 128 + 10; });
    EXPECT_FALSE(grzanie()); // warmer than the threshold
}

TEST(Symulator, TrwaleWylaczonyWtryskiwaczNieMaCzasuGazu) {
    Symulator sym;
    sym.UstawKrokCzasu(1.0);
    // A preheated reducer shortens the wait before gas mode.
    sym.ZmienSilnik([](ModelSilnika& m) { m.Warunki.TemperaturaReduktora = 60; });
    // Bit 2 of setting 179 disables the injector with index 2. Its neighbours at indexes 1 and 3
    // must keep a gas time.
    sym.ZmienPamiec([](PamiecSterownika& p) { p.Nastawy[179] = 0x04; }); // injector 3
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x01, {0}));
    Bajty p;
    // The loop polls until gas mode 3 or 20 polls, and the ASSERT below stops the test if gas was
    // never reached.
    for (int i = 0; i < 20 && (p.empty() || (p[2] & 3) != 3); ++i)
        p = Wymiana(sym, 0x06, 0x00)->Dane;
    ASSERT_EQ(p[2] & 3, 3);
    const UkladRamki u = Uklad(p);
    EXPECT_GT(Slowo(p, u.q2 + 3 + 4 * 1), 0);
    EXPECT_EQ(Slowo(p, u.q2 + 3 + 4 * 2), 0);
    EXPECT_GT(Slowo(p, u.q2 + 3 + 4 * 3), 0);
}

TEST(Symulator, FlagaBledowPokiBladJestAktywny) {
    const auto flaga = [](Symulator& sym) { return (Wymiana(sym, 0x06, 0x00)->Dane[2] & 0x20) != 0; };
    {
        Symulator sym; // errors in memory, but the fault is not armed
        EXPECT_FALSE(flaga(sym));
    }
    KonfiguracjaSymulatora k;
    k.FlagaBledow = true;
    Symulator sym(k);
    // The flag is checked twice because it must persist across polls while the error is active. It
    // clears only after the 0x08 0x09 request.
    EXPECT_TRUE(flaga(sym));
    EXPECT_TRUE(flaga(sym));
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x09, {0})); // the installer erases the errors
    EXPECT_FALSE(flaga(sym));
}

TEST(Symulator, MaskaWtryskiwaczyWracaWRamceBiezacej) {
    Symulator sym;
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x02, {0x05}));
    auto p = Wymiana(sym, 0x06, 0x00)->Dane;
    EXPECT_EQ(p[4], 255);
    EXPECT_EQ(p[5], 0x05);
    // The mask report is sent once, so the next poll shows 0 again.
    p = Wymiana(sym, 0x06, 0x00)->Dane;
    EXPECT_EQ(p[4], 0); // reported once
}

TEST(Symulator, SygnalyBuzeraZWzoremWKolejnosci) {
    Symulator sym;
    EXPECT_TRUE(sym.SygnalyBuzera().empty());
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x11, {1}));
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x14, {2})); // the leak test is no buzzer request
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x11, {2}));
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x11, {2}));
    // Each 0x08 0x11 payload byte is recorded in order, with repeats kept.
    EXPECT_EQ(sym.SygnalyBuzera(), (std::vector<int>{1, 2, 2}));
}

TEST(Symulator, BootloaderPrzyjmujeStronyFirmware) {
    KonfiguracjaSymulatora k;
    k.NiezgodnaTozsamosc = true;
    Symulator sym(k);
    auto id = Wymiana(sym, 0x00, 0x00, {9})->Dane;
    EXPECT_FALSE(std::equal(id.begin() + 2, id.begin() + 6, id.begin() + 43));

    ASSERT_TRUE(Wymiana(sym, 0x08, 0x05, {9}));
    EXPECT_TRUE(sym.CzyBootloader());
    // In the boot loader, identification reports 1 in byte 0 and 4 in byte 4. Settings get no
    // reply, and a live poll returns only the session byte.
    id = Wymiana(sym, 0x00, 0x00, {9})->Dane;
    EXPECT_EQ(id[0], 1);
    EXPECT_EQ(id[4], 4);
    EXPECT_FALSE(Wymiana(sym, 0x02, 0x80)); // the boot loader has no settings
    EXPECT_EQ(Wymiana(sym, 0x06, 0x00)->Dane, Bajty{9});

    // Each page is 257 bytes: the page number, then 256 data bytes. The acknowledgement echoes the
    // page number.
    for (int strona = 0; strona < StronyFirmware; ++strona) {
        Bajty d = Pelne(257, static_cast<std::uint8_t>(strona));
        d[0] = static_cast<std::uint8_t>(strona);
        const auto potw = Wymiana(sym, 0x04, 0xFF, d);
        ASSERT_TRUE(potw) << strona;
        EXPECT_EQ(potw->Klucz, 0x24FF);
        EXPECT_EQ(potw->Dane, Bajty{static_cast<std::uint8_t>(strona)});
    }
    EXPECT_FALSE(Wymiana(sym, 0x04, 0xFF, Pelne(100, 0))); // a short page is refused
    const auto pamiec = sym.Pamiec();
    ASSERT_EQ(pamiec.Firmware.size(), static_cast<std::size_t>(StronyFirmware));
    // Page 223 must exist, so this relies on StronyFirmware being above 223.
    EXPECT_EQ(pamiec.Firmware.at(223), Pelne(256, 223));

    ASSERT_TRUE(Wymiana(sym, 0x08, 0x0C, {9}));
    EXPECT_FALSE(sym.CzyBootloader());
    id = Wymiana(sym, 0x00, 0x00, {10})->Dane;
    EXPECT_EQ(id[0], 0);
    EXPECT_TRUE(std::equal(id.begin() + 2, id.begin() + 6, id.begin() + 43)); // new firmware matches
}

// After a complete upload of one of the program's own images the
// identification reports the image's firmware number, so the program sees the
// update done; an incomplete upload or a foreign image leaves the number.
TEST(Symulator, PoWgraniuIdentyfikacjaPodajeNumerObrazu) {
    // Enters the boot loader, sends `stron` pages with naglowek copied to the start of page 0's
    // data, leaves, and returns identification byte 47. Re-entering the boot loader forgets the
    // earlier pages, so each upload starts afresh.
    const auto wgraj = [](Symulator& sym, int stron, const std::string& naglowek) {
        EXPECT_TRUE(Wymiana(sym, 0x08, 0x05, {9}));
        for (int strona = 0; strona < stron; ++strona) {
            Bajty d = Pelne(257, static_cast<std::uint8_t>(strona));
            d[0] = static_cast<std::uint8_t>(strona);
            if (strona == 0) std::copy(naglowek.begin(), naglowek.end(), d.begin() + 1);
            EXPECT_TRUE(Wymiana(sym, 0x04, 0xFF, d)) << strona;
        }
        EXPECT_TRUE(Wymiana(sym, 0x08, 0x0C, {9}));
        return static_cast<int>(Wymiana(sym, 0x00, 0x00, {10})->Dane[47]);
    };
    Symulator sym;
    ASSERT_EQ(Wymiana(sym, 0x00, 0x00, {9})->Dane[47], 39);
    // One page short keeps 39. A full image sets 40, then 38, and a header that fails to parse
    // leaves 38.
    EXPECT_EQ(wgraj(sym, StronyFirmware - 1, "SIM HW5 FW40 PAGE 000 "), 39); // incomplete
    EXPECT_EQ(wgraj(sym, StronyFirmware, "SIM HW5 FW40 PAGE 000 "), 40);
    EXPECT_EQ(wgraj(sym, StronyFirmware, "SIM HW5 FW38 PAGE 000 "), 38); // a downgrade too
    EXPECT_EQ(wgraj(sym, StronyFirmware, "FOREIGN IMAGE"), 38);
}

// What a page's acknowledgement carries is the simulator's choice, as it is each real
// controller's: the page number, nothing, or a fixed status byte. The page is taken
// the same way whatever the acknowledgement says.
TEST(Symulator, PotwierdzenieStronyFirmwareWybranegoRodzaju) {
    struct P {
        int rodzaj;
        Bajty dane;
    };
    for (const P& p :
         {P{KonfiguracjaSymulatora::PotwierdzenieEcho, Bajty{7}},
          P{KonfiguracjaSymulatora::PotwierdzeniePuste, Bajty{}}, P{0, Bajty{0}}, P{0xA5, Bajty{0xA5}}}) {
        KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
        k.PotwierdzenieFirmware = p.rodzaj;
        Symulator sym(k);
        ASSERT_TRUE(sym.CzyBootloader());
        Bajty d = Pelne(257, 0x3C);
        d[0] = 7;
        const auto potw = Wymiana(sym, 0x04, 0xFF, d);
        ASSERT_TRUE(potw) << p.rodzaj;
        EXPECT_EQ(potw->Klucz, 0x24FF) << p.rodzaj;
        EXPECT_EQ(potw->Dane, p.dane) << p.rodzaj;
        // Page 7 must be stored whatever the acknowledgement kind.
        EXPECT_EQ(sym.PrzyjeteStronyFirmware(), std::vector<int>{7}) << p.rodzaj;
        EXPECT_EQ(sym.Pamiec().Firmware.at(7), Pelne(256, 0x3C)) << p.rodzaj;
    }
}

TEST(Symulator, NumerFirmwareObrazuZPierwszejStrony) {
    const std::pair<std::string, std::optional<int>> przypadki[] = {
        {"SIM HW5 FW40 PAGE 000 ", 40},   {"SIM HW7 FW0 PAGE 000 ", 0}, {"SIM HW5 FW255 PAGE 000 ", 255},
        {"SIM HW5 FW256 PAGE 000 ", {}},  {"SIM HW5 FW PAGE 000 ", {}}, {"SIM HW5 FW4x PAGE 000 ", {}},
        {"SIM HW5 FW1234 PAGE 000 ", {}}, {"XSIM HW5 FW40 PAGE ", {}},  {"", {}}};
    for (const auto& [tekst, numer] : przypadki) {
        std::map<int, std::vector<std::uint8_t>> strony;
        strony[0] = std::vector<std::uint8_t>(tekst.begin(), tekst.end());
        // Pads page 0 to 256 bytes with 0x41, so every case is a full-size page.
        strony[0].resize(256, 0x41);
        EXPECT_EQ(symulator::NumerFirmwareObrazu(strony), numer) << tekst;
    }
    // An empty page map has no page 0, so there is no number.
    EXPECT_EQ(symulator::NumerFirmwareObrazu({}), std::nullopt);
}

TEST(Symulator, FabrykaBootloaderaIdentyfikujeSieJakBootloader) {
    Symulator sym(KonfiguracjaSymulatora::WBootloaderze());
    EXPECT_EQ(Wymiana(sym, 0x00, 0x00, {1})->Dane[0], 1);
}

TEST(Symulator, LicznikiWedlugKluczy) {
    Symulator sym;
    Bajty strumien;
    for (int i = 0; i < 3; ++i) {
        const Bajty r = strona_programu::Zadanie(0x06, 0x00, {});
        strumien.insert(strumien.end(), r.begin(), r.end());
    }
    Bajty zla = strona_programu::Zadanie(0x00, 0x00, {1});
    // This corrupts the frame. The receiver then counts it in ZleRamki, and it is not handled as a
    // 0x0000 request.
    zla[2] ^= 0x10;
    strumien.insert(strumien.end(), zla.begin(), zla.end());
    const Bajty id = strona_programu::Zadanie(0x00, 0x00, {2});
    strumien.insert(strumien.end(), id.begin(), id.end());

    // There are four answers, three polls and the good identification, and Sesja takes the byte 2
    // from that identification.
    EXPECT_EQ(sym.Obsluz(strumien).size(), 4u);
    EXPECT_EQ(sym.Licznik(0x0600), 3);
    EXPECT_EQ(sym.Licznik(0x0000), 1);
    EXPECT_EQ(sym.ZleRamki(), 1);
    EXPECT_EQ(sym.Sesja(), 2);
    sym.KasujLiczniki();
    EXPECT_TRUE(sym.Liczniki().empty());
}

TEST(Konfiguracja, PoprawMiesciMapeWJednejOdpowiedzi) {
    KonfiguracjaSymulatora k;
    k.Wiersze = 40;
    k.Kolumny = 32;
    k.Cylindry = 5;
    k.StronyNastaw = 9;
    k.Popraw();
    // 40 x 32 = 1280 cells is too many, so the rows drop to 31, because 31 x 32 = 992 and 32 x 32
    // = 1024. The cylinders go from 5 to 6 and the settings pages from 9 to 4.
    EXPECT_LE(k.Wiersze * k.Kolumny, 1023);
    EXPECT_EQ(k.Wiersze, 31);
    EXPECT_EQ(k.Kolumny, 32);
    EXPECT_EQ(k.Cylindry, 6);
    EXPECT_EQ(k.StronyNastaw, 4);
    // A map larger than one program write stays as asked: its maps are read whole.
    KonfiguracjaSymulatora duza;
    duza.Wiersze = 22;
    duza.Kolumny = 25;
    duza.Popraw();
    EXPECT_EQ(duza.Wiersze * duza.Kolumny, 550);
}

namespace {
// The answer to one firmware page sent to a boot loader.
Wyjscie OdpowiedzNaStrone(Symulator& sym, int strona) {
    // The page number goes in byte 0 and the page number is repeated as data. The EXPECT records a
    // missing answer, and an empty Wyjscie is returned so the caller can go on.
    Bajty d = Pelne(257, static_cast<std::uint8_t>(strona));
    d[0] = static_cast<std::uint8_t>(strona);
    const auto w = sym.Obsluz(strona_programu::Zadanie(0x04, 0xFF, d));
    EXPECT_EQ(w.size(), 1u) << strona;
    return w.empty() ? Wyjscie{} : w.front();
}
} // namespace

// The boot loader's write time before it answers a page: fixed, drawn from a range
// (the same for the same seed), longer on every n-th page; every n-th answer lost
// while its page is written; deafness travels with each answer to the transport.
TEST(Symulator, CzasZapisuStronyFirmware) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 250;
    k.GluchyPodczasZapisu = true;
    {
        Symulator sym(k);
        const Wyjscie w = OdpowiedzNaStrone(sym, 0);
        // With GluchyPodczasZapisu set, the fixed 250 ms comes back as the delay, the answer is
        // marked deaf, and it still carries bytes.
        EXPECT_EQ(w.OpoznienieMs, 250);
        EXPECT_TRUE(w.Gluchy);
        EXPECT_FALSE(w.Bajty.empty());
    }
    k.GluchyPodczasZapisu = false;
    k.StronaMs = 50;
    k.StronaDoMs = 1500;
    k.ZiarnoStron = 7;
    auto czasy = [&] {
        Symulator sym(k);
        std::vector<int> v;
        for (int s = 0; s < 40; ++s)
            v.push_back(OdpowiedzNaStrone(sym, s).OpoznienieMs);
        return v;
    };
    const std::vector<int> pierwsze = czasy();
    // The same seed must give the same 40 times. More than 20 distinct values show that the times
    // are really drawn from 50..1500 and not fixed.
    EXPECT_EQ(czasy(), pierwsze);
    EXPECT_GE(*std::min_element(pierwsze.begin(), pierwsze.end()), 50);
    EXPECT_LE(*std::max_element(pierwsze.begin(), pierwsze.end()), 1500);
    EXPECT_GT(std::set<int>(pierwsze.begin(), pierwsze.end()).size(), 20u);
    k.ZiarnoStron = 8;
    EXPECT_NE(czasy(), pierwsze);

    // With the base time at zero, only the periodic slow-page time shows in the delays.
    k.StronaMs = k.StronaDoMs = 0;
    k.WolnaCoIle = 8;
    k.WolnaMs = 750;
    k.GubionaCoIle = 10;
    Symulator sym(k);
    for (int s = 0; s < 24; ++s) {
        const Wyjscie w = OdpowiedzNaStrone(sym, s);
        // WolnaCoIle 8 slows s = 7, 15 and 23, the 8th, 16th and 24th pages. GubionaCoIle 10
        // empties the answers at s = 9 and 19.
        EXPECT_EQ(w.OpoznienieMs, s % 8 == 7 ? 750 : 0) << s;
        EXPECT_EQ(w.Bajty.empty(), (s + 1) % 10 == 0) << s;
        EXPECT_FALSE(w.Gluchy);
    }
    // Lost answers still leave their pages written, so all 24 pages are stored.
    EXPECT_EQ(sym.PrzyjeteStronyFirmware().size(), 24u);
    EXPECT_EQ(sym.Pamiec().Firmware.size(), 24u);
}

// A duplicated answer comes after the page is written, behind the first one.
TEST(Symulator, PodwojonaOdpowiedzPoZapisieStrony) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 300;
    Symulator sym(k);
    // The duplicated answer comes 60 ms after the first one, which itself waits for the 300 ms
    // write: 300 + 60 = 360.
    sym.UstawUsterke(KlasaZadania::Firmware, Usterka::Podwojenie, 1, 60);
    Bajty d = Pelne(257, 3);
    d[0] = 3;
    const auto w = sym.Obsluz(strona_programu::Zadanie(0x04, 0xFF, d));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].OpoznienieMs, 300);
    EXPECT_EQ(w[1].OpoznienieMs, 360);
    EXPECT_EQ(w[0].Bajty, w[1].Bajty);
}

namespace {
// Leaves the boot loader and enters it again: it forgets the pages it took before.
void WejdzPonownieDoBootloadera(Symulator& sym) {
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x0C, {9}));
    ASSERT_TRUE(Wymiana(sym, 0x08, 0x05, {9}));
    ASSERT_TRUE(sym.CzyBootloader());
}
} // namespace

// A page written a second time since the boot loader was entered: with a rewrite time
// it takes that (the flash is erased first), whatever its first write took; without
// one, as long as a first write, but never a rare slow page's time again.
TEST(Symulator, PonownyZapisStronyFirmware) {
    constexpr int Wejscie = -1; // leave the boot loader and enter it again
    struct P {
        const char* nazwa;
        int przepisanieMs;
        std::vector<KonfiguracjaSymulatora::RzadkoWolna> rzadkoWolne;
        std::vector<int> strony;
        std::vector<int> czasy;
    };
    // Trace of the first case: pages 0 and 1 take 100 ms each, and 0, 1, 0 again take 900 ms each.
    // After re-entering, page 0 takes 100 ms, then 900 ms. Without a rewrite time, page 7 repeats
    // its 750 ms. A one-in-one rare entry slows every first write to 400 ms, and only the first.
    const P przypadki[] = {
        {"rewrite time", 900, {}, {0, 1, 0, 1, 0, Wejscie, 0, 0}, {100, 100, 900, 900, 900, 100, 900}},
        {"slow page written again", 900, {}, {7, 6, 7, 15}, {750, 100, 900, 750}},
        {"no rewrite time", 0, {}, {7, 7, 3, 3}, {750, 750, 100, 100}},
        {"rare slow page written again", 0, {{1, 400}}, {5, 5, Wejscie, 5}, {400, 100, 400}},
        {"rare slow page, rewrite time", 900, {{1, 400}}, {5, 5}, {400, 900}},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
        k.StronaMs = 100;
        k.WolnaCoIle = 8;
        k.WolnaMs = 750;
        k.PrzepisanieMs = p.przepisanieMs;
        k.RzadkoWolne = p.rzadkoWolne;
        Symulator sym(k);
        std::vector<int> czasy;
        for (int strona : p.strony) {
            if (strona == Wejscie) {
                WejdzPonownieDoBootloadera(sym);
                continue;
            }
            const Wyjscie w = OdpowiedzNaStrone(sym, strona);
            // Without a fault, the write time and the answer delay are the same.
            EXPECT_EQ(w.ZapisMs, w.OpoznienieMs) << strona;
            czasy.push_back(w.OpoznienieMs);
        }
        EXPECT_EQ(czasy, p.czasy);
    }
    // A fault's delay comes on top of the write, which alone keeps the boot loader busy.
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 300;
    Symulator sym(k);
    sym.UstawUsterke(KlasaZadania::Firmware, Usterka::Opoznienie, 1, 200);
    const Wyjscie w = OdpowiedzNaStrone(sym, 2);
    // The 200 ms fault delay adds to the 300 ms write, while ZapisMs keeps the write time alone.
    // An answer that is not a page carries a write time of 0.
    EXPECT_EQ(w.OpoznienieMs, 500);
    EXPECT_EQ(w.ZapisMs, 300);
    EXPECT_EQ(sym.Obsluz(strona_programu::Zadanie(0x00, 0x00, {1})).at(0).ZapisMs, 0);
}

// Rare slow pages: each entry slows a page's first write with a chance of one in n, the
// draw the page's own, so a seed slows the same pages in whatever order they come.
TEST(Symulator, RzadkoWolneStronyFirmware) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 20;
    // Two entries, each a one-in-12 chance, give 350 ms or 1500 ms on top of the 20 ms base.
    k.RzadkoWolne = {{12, 350}, {12, 1500}};
    k.ZiarnoStron = 7;
    const auto czasy = [&k](bool odKonca) {
        Symulator sym(k);
        std::map<int, int> v;
        for (int i = 0; i < StronyFirmware; ++i) {
            const int strona = odKonca ? StronyFirmware - 1 - i : i;
            v[strona] = OdpowiedzNaStrone(sym, strona).OpoznienieMs;
        }
        return v;
    };
    const std::map<int, int> pierwsze = czasy(false);
    // Sending the pages in reverse order must slow the same pages, because each page's draw
    // depends only on the seed and the page.
    EXPECT_EQ(czasy(true), pierwsze);
    std::map<int, int> ile;
    for (const auto& [strona, ms] : pierwsze) {
        ++ile[ms];
        // When RzadkoWolnaMs is not above 20, max leaves the base 20 ms, so only three distinct
        // times can occur.
        EXPECT_EQ(ms, std::max(20, k.RzadkoWolnaMs(strona))) << strona;
    }
    EXPECT_EQ(ile.size(), 3u);
    EXPECT_GE(ile[350], 6);
    EXPECT_LE(ile[350], 40);
    EXPECT_GE(ile[1500], 6);
    EXPECT_LE(ile[1500], 40);
    k.ZiarnoStron = 8;
    EXPECT_NE(czasy(false), pierwsze);

    // A rare slow page written again takes an ordinary time.
    k.ZiarnoStron = 7;
    Symulator sym(k);
    const auto wolna =
        std::find_if(pierwsze.begin(), pierwsze.end(), [](const auto& s) { return s.second == 1500; });
    ASSERT_NE(wolna, pierwsze.end());
    // The first write of a page drawn as 1500 ms keeps that time, and a second write of the same
    // page takes the base 20 ms.
    EXPECT_EQ(OdpowiedzNaStrone(sym, wolna->first).OpoznienieMs, 1500);
    EXPECT_EQ(OdpowiedzNaStrone(sym, wolna->first).OpoznienieMs, 20);
}

// A page's answer split on the line, its duplicate as well; no other answer of the
// boot loader is.
TEST(Symulator, OdpowiedzNaStroneRozdzielona) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.RozdzielenieMs = 40;
    Symulator sym(k);
    // The 40 ms split applies to a page's answer and to both copies of a duplicated one.
    EXPECT_EQ(OdpowiedzNaStrone(sym, 1).RozdzielenieMs, 40);
    sym.UstawUsterke(KlasaZadania::Firmware, Usterka::Podwojenie, 1, 60);
    Bajty d = Pelne(257, 3);
    d[0] = 3;
    const auto w = sym.Obsluz(strona_programu::Zadanie(0x04, 0xFF, d));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].RozdzielenieMs, 40);
    EXPECT_EQ(w[1].RozdzielenieMs, 40);
    for (const Bajty& inne :
         {strona_programu::Zadanie(0x00, 0x00, {1}), strona_programu::Zadanie(0x06, 0x00, {}),
          strona_programu::Zadanie(0x08, 0x0C, {1})}) {
        // Identification, live poll and leaving the boot loader must come back unsplit.
        const auto odp = sym.Obsluz(inne);
        ASSERT_EQ(odp.size(), 1u);
        EXPECT_EQ(odp[0].RozdzielenieMs, 0) << int(inne[4]) << "/" << int(inne[5]);
    }
}
