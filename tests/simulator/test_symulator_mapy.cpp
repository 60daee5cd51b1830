// The driven controller: its map shape, memory and the longer live-frame layout.
#include "StronaProgramu.h"
#include "Symulator.h"

#include <gtest/gtest.h>

using namespace symulator;
using strona_programu::Bajty;
using strona_programu::Wymiana;

namespace {

int Slowo(const Bajty& p, std::size_t i) {
    return p.at(i) | p.at(i + 1) << 8;
}

TEST(SymulatorMapy, IdentyfikacjaIPamiec) {
    for (bool pro : {false, true}) {
        SCOPED_TRACE(pro);
        Symulator sym(KonfiguracjaSymulatora::ZMapami(pro));
        const auto id = Wymiana(sym, 0x00, 0x00, {7});
        ASSERT_TRUE(id);
        EXPECT_EQ(id->Dane[77], 20);
        EXPECT_EQ(id->Dane[78], 25);
        const PamiecSterownika p = sym.Pamiec();
        EXPECT_EQ(p.Nastawy[63], pro ? 1 : 0);
        EXPECT_EQ(p.Nastawy[117], 14);
        EXPECT_EQ(p.Nastawy[119] & 0x0E, 0x0E);
        EXPECT_EQ(p.Nastawy[118], 0x09); // idle spin; injectors can be switched off for good
        // The multiplier table follows the curve: point 0's y at x 0, the end y at 200.
        EXPECT_EQ(p.Mnoznik[0], p.Nastawy[65]);
        EXPECT_EQ(p.Mnoznik[200], p.Nastawy[95]);
        // Correction pages 0x90..0x92 are the tables of the three curves.
        EXPECT_EQ(p.Korekty[0][0], p.Nastawy[129]);
        EXPECT_EQ(p.Korekty[1][0], p.Nastawy[145]);
        EXPECT_EQ(p.Korekty[2][255], p.Nastawy[175]);
        // Partly collected: idle and load cells, none beyond the 20 x 25 shape.
        int petrol = 0, gas = 0, poza = 0, korekta = 0;
        for (int c = 0; c < 32; ++c)
            for (int r = 0; r < 32; ++r) {
                const auto i = static_cast<std::size_t>(c * 32 + r);
                const bool wKsztalcie = c < 20 && r < 25;
                petrol += wKsztalcie && p.MapaBenzyny[i] != 0;
                gas += wKsztalcie && p.MapaGazu[i] != 0;
                poza += !wKsztalcie && p.MapaBenzyny[i] != 0;
                korekta += wKsztalcie && p.KorektaObrotow[i] != 100;
            }
        EXPECT_GT(petrol, 100);
        EXPECT_LT(petrol, 500);
        EXPECT_EQ(gas, petrol);
        EXPECT_EQ(poza, 0);
        EXPECT_GT(korekta, 0);
        // Reads are 20 records of 25 bytes.
        EXPECT_EQ(Wymiana(sym, 0x02, 0xC0)->Dane.size(), 500u);
        EXPECT_EQ(Wymiana(sym, 0x02, 0xA0)->Dane.size(), 500u);
    }
}

// A firmware without permanent injector switch-off, driven or not.
TEST(SymulatorMapy, BezTrwalegoWylaczania) {
    for (bool mapy : {false, true}) {
        KonfiguracjaSymulatora k = mapy ? KonfiguracjaSymulatora::ZMapami() : KonfiguracjaSymulatora{};
        EXPECT_EQ(Symulator(k).Pamiec().Nastawy[118] & 0x01, 1) << mapy;
        k.BezTrwalegoWylaczania = true;
        const PamiecSterownika p = Symulator(k).Pamiec();
        EXPECT_EQ(p.Nastawy[118] & 0x01, 0) << mapy;
        EXPECT_NE(p.Nastawy[118] & 0x08, 0) << mapy; // only bit 0 goes
    }
}

TEST(SymulatorMapy, RamkaZPrzesunieciem10) {
    Symulator sym(KonfiguracjaSymulatora::ZMapami());
    const auto o = Wymiana(sym, 0x06, 0x00);
    ASSERT_TRUE(o);
    const Bajty& p = o->Dane;
    EXPECT_EQ(p[1], 10);
    const int obroty = Slowo(p, 6) * 10;
    // The live cell: engine-speed column and load row, then the petrol time in 0.1 ms.
    EXPECT_EQ(p[9], std::clamp(obroty / 300 - 2, 0, 19));
    EXPECT_EQ(p[10], std::clamp(p[8] / 4 - 1, 0, 24));
    EXPECT_GT(p[11], 20);
    EXPECT_LT(p[11], 60);
    // The parameter block where byte 1 puts it.
    EXPECT_EQ(p[12], 32);
    const std::size_t q2 = 12 + 32 + 1;
    EXPECT_NEAR(Slowo(p, q2 + 1) * 0.004 * 10, p[11], 1.0);
}

TEST(SymulatorMapy, DomyslnaRamkaBezZmian) {
    Symulator sym;
    const auto o = Wymiana(sym, 0x06, 0x00);
    EXPECT_EQ(o->Dane[1], 7);
    EXPECT_EQ(o->Dane[9], 32);
    KonfiguracjaSymulatora k;
    k.PrzesuniecieParametrow = 3;
    k.Popraw();
    EXPECT_EQ(k.PrzesuniecieParametrow, 7);
    k.PrzesuniecieParametrow = 12;
    k.Popraw();
    EXPECT_EQ(k.PrzesuniecieParametrow, 10);
}

TEST(SymulatorMapy, TablicaKrzywej) {
    const auto t = TablicaKrzywej({{98, 150}, {120, 136}, {0, 0}, {228, 128}});
    EXPECT_EQ(t[0], 150);
    EXPECT_EQ(t[98], 150);
    EXPECT_EQ(t[109], 143);
    EXPECT_EQ(t[120], 136);
    EXPECT_EQ(t[228], 128);
    EXPECT_EQ(t[255], 128);
    EXPECT_EQ(TablicaKrzywej({})[10], 128);
}

} // namespace
