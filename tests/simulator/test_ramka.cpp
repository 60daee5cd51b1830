// The frame layer from the controller's side, checked against the program's rules.
#include "RamkaSterownika.h"
#include "StronaProgramu.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <string>

using namespace symulator;
using strona_programu::Bajty;

namespace {

// Fills n bytes with (i * 37 + ziarno) cut to eight bits, so ziarno 7 gives 7, 44, 81, ... and
// wraps past 255. A shifted or scrambled payload therefore cannot match by chance, and n = 0 gives
// an empty vector.
Bajty Wzor(std::size_t n, int ziarno = 7) {
    Bajty b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + ziarno);
    return b;
}

} // namespace

// One request case: command and subcommand bytes, the payload length fed to Wzor, and the random
// byte passed to strona_programu::Zadanie.
struct PrzypadekRamki {
    std::uint8_t Polecenie, Podpolecenie;
    std::size_t Dlugosc;
    std::uint8_t Losowy;
};

// "04/8F, 260 B, random 0xFC": the frame as the log writes it.
std::string OpisRamki(const PrzypadekRamki& p) {
    // The longest possible text, with a 20-digit size_t, still fits in 64 bytes, and snprintf
    // truncates rather than overflows.
    char tekst[64];
    std::snprintf(tekst, sizeof tekst, "%02X/%02X, %zu B, random 0x%02X", p.Polecenie, p.Podpolecenie,
                  p.Dlugosc, p.Losowy);
    return tekst;
}
void PrintTo(const PrzypadekRamki& p, std::ostream* os) {
    *os << OpisRamki(p);
}

class ZadanieProgramu : public ::testing::TestWithParam<PrzypadekRamki> {};

// Whatever the program scrambles, the controller reads back the plain payload.
TEST_P(ZadanieProgramu, DocieraJakoJawneDane) {
    const auto p = GetParam();
    const Bajty dane = Wzor(p.Dlugosc);
    OdbiornikRamek odbiornik;
    // Zadanie builds the request bytes the way the program sends them, and Dodaj returns every
    // frame that those bytes complete.
    const auto ramki = odbiornik.Dodaj(strona_programu::Zadanie(p.Polecenie, p.Podpolecenie, dane, p.Losowy));
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].Polecenie, p.Polecenie);
    EXPECT_EQ(ramki[0].Podpolecenie, p.Podpolecenie);
    EXPECT_EQ(ramki[0].Dane, dane);
    // A frame that failed to decode would be counted here instead of being returned, so zero shows
    // that the payload was recovered and not dropped.
    EXPECT_EQ(odbiornik.ZleRamki(), 0);
}

// The name generator builds names such as Cmd04_Sub8F_Len260. gtest needs unique names, and the
// two 04/8F rows differ only by their length.
INSTANTIATE_TEST_SUITE_P(Tabela, ZadanieProgramu,
                         ::testing::Values(PrzypadekRamki{0x04, 0x8F, 5, 0x9C},   // scrambled write
                                           PrzypadekRamki{0x04, 0x8F, 260, 0xFC}, // bit 8 of the length
                                           PrzypadekRamki{0x05, 0x10, 3, 0x00},   // command 5 scrambled too
                                           PrzypadekRamki{0x04, 0xFF, 257, 0x40}, // firmware page, plain
                                           PrzypadekRamki{0x08, 0x01, 1, 0x24},   // command, plain
                                           PrzypadekRamki{0x06, 0x00, 0, 0xA8},   // empty live poll
                                           PrzypadekRamki{0x02, 0x80, 0, 0x14}),
                         [](const ::testing::TestParamInfo<PrzypadekRamki>& i) {
                             char nazwa[40];
                             std::snprintf(nazwa, sizeof nazwa, "Cmd%02X_Sub%02X_Len%zu", i.param.Polecenie,
                                           i.param.Podpolecenie, i.param.Dlugosc);
                             return std::string(nazwa);
                         });

TEST(RamkaSterownika, OdpowiedzPrzechodziPrzezOdbiorProgramu) {
    for (std::uint8_t polecenie : {0x20, 0x22, 0x24, 0x26, 0x28, 0x8C}) {
        // Lengths 0 and 1 are the edges, and 256 and 512 need bits 8 and 9 of the length. 1023 is
        // the most that those two bits and one low byte can carry.
        for (std::size_t dlugosc : {0u, 1u, 256u, 512u, 1023u}) {
            const Bajty dane = Wzor(dlugosc, polecenie);
            const Bajty ramka = ZbudujRamke(polecenie, 0x61, dane, 0xB7);
            // Six header bytes come before the payload. Byte 1 keeps the same top six bits
            // whatever the command, with the length's bits 8 and 9 below them.
            ASSERT_EQ(ramka.size(), 6 + dlugosc);
            EXPECT_EQ(ramka[1] & 0xFC, 0xB4);
            // Every byte, checksum included, must add up to a multiple of 256. Summing into an int
            // cannot overflow for 1029 bytes.
            EXPECT_EQ(std::accumulate(ramka.begin(), ramka.end(), 0) & 0xFF, 0);
            const auto o = strona_programu::Odczytaj(ramka);
            ASSERT_TRUE(o) << int(polecenie) << " " << dlugosc;
            // The command goes in the high byte and the subcommand in the low byte, so 0x22 and
            // 0x61 give 0x2261.
            EXPECT_EQ(o->Klucz, polecenie << 8 | 0x61);
            EXPECT_EQ(o->Dane, dane);
        }
    }
}

TEST(RamkaSterownika, TylkoOdpowiedz22JestSzyfrowana) {
    const Bajty dane = Wzor(16);
    const Bajty r22 = ZbudujRamke(0x22, 0x80, dane, 0x30);
    const Bajty r20 = ZbudujRamke(0x20, 0x00, dane, 0x30);
    // Both frames use the same payload and random byte, so only the command decides whether the
    // bytes after the six-byte header differ from the plain data.
    EXPECT_NE(Bajty(r22.begin() + 6, r22.end()), dane);
    EXPECT_EQ(Bajty(r20.begin() + 6, r20.end()), dane);
}

TEST(RamkaSterownika, DaneDluzszeNiz1023SaObciete) {
    // The 1100 bytes are cut to MaksymalneDane. The length fields then read 3 in byte 1's low bits
    // and 0xFF in byte 3, which is 3 * 256 + 255 = 1023.
    const Bajty ramka = ZbudujRamke(0x20, 0, Wzor(1100), 0);
    EXPECT_EQ(ramka.size(), 6 + MaksymalneDane);
    EXPECT_EQ(ramka[1] & 3, 3);
    EXPECT_EQ(ramka[3], 0xFF);
}

TEST(OdbiornikRamek, SynchronizujeSieIPomijaZleRamki) {
    const Bajty dobra1 = strona_programu::Zadanie(0x02, 0x80, {});
    Bajty zla = strona_programu::Zadanie(0x04, 0x8F, {1, 0, 1, 0, 9});
    // Flipping one bit of byte 2 breaks the checksum. The receiver must drop this frame, count it,
    // and still find dobra2 right behind it.
    zla[2] ^= 0x01;
    const Bajty dobra2 = strona_programu::Zadanie(0x08, 0x01, {0});
    // Three junk bytes come before the first frame, so the receiver has to search for a frame
    // start instead of assuming one at byte 0.
    Bajty strumien = {0x00, 0x13, 0xFF};
    for (const Bajty* r : std::initializer_list<const Bajty*>{&dobra1, &zla, &dobra2})
        strumien.insert(strumien.end(), r->begin(), r->end());

    OdbiornikRamek odbiornik;
    const auto ramki = odbiornik.Dodaj(strumien);
    ASSERT_EQ(ramki.size(), 2u);
    EXPECT_EQ(ramki[0].Klucz(), 0x0280);
    EXPECT_EQ(ramki[1].Klucz(), 0x0801);
    EXPECT_EQ(odbiornik.ZleRamki(), 1);
    EXPECT_FALSE(odbiornik.CzyNiepelnaRamka());
}

TEST(OdbiornikRamek, SkladaRamkePodawanaBajtPoBajcie) {
    const Bajty dane = Wzor(300);
    const Bajty ramka = strona_programu::Zadanie(0x04, 0x8F, dane);
    OdbiornikRamek odbiornik;
    std::vector<Ramka> ramki;
    for (std::uint8_t b : ramka) {
        // Each call sees a single byte, so the 300-byte frame must be buffered across calls. The
        // span points at the loop variable and is valid only during the call.
        auto nowe = odbiornik.Dodaj(std::span(&b, 1));
        ramki.insert(ramki.end(), nowe.begin(), nowe.end());
    }
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].Dane, dane);
}

TEST(OdbiornikRamek, PrzerwaPorzucaNiedokonczonaRamke) {
    // A stray start byte claiming a long payload would otherwise swallow the next requests.
    OdbiornikRamek odbiornik;
    // These five bytes leave the receiver waiting for a payload that never arrives, which
    // CzyNiepelnaRamka then reports.
    EXPECT_TRUE(odbiornik.Dodaj(Bajty{0x55, 0x03, 0x00, 0xFF, 0x02}).empty());
    EXPECT_TRUE(odbiornik.CzyNiepelnaRamka());
    odbiornik.Przerwa();
    const auto ramki = odbiornik.Dodaj(strona_programu::Zadanie(0x00, 0x00, {42}));
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].Dane, Bajty{42});
}
