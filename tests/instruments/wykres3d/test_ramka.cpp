// The live frame's take (bounded by the frame) and the slow timer.
#include "ObrazyTestowe.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

#include <random>

using namespace wykres3d;
using testy::TObrazyTestowe;
using Z = TZdarzenieWykresu;

namespace {

using Bajty = std::vector<std::uint8_t>;

// Stores v little-endian at b[i] and b[i + 1], keeping only its low 16 bits; the caller must leave
// room for both bytes.
void Wpisz16(Bajty& b, std::size_t i, int v) {
    b[i] = static_cast<std::uint8_t>(v & 0xFF);
    b[i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Reads bin przedzial of a 1024-byte table as a little-endian 32-bit value, four bytes per bin, so
// bins run 0..255; the top byte is widened to unsigned before the shift by 24.
int Czytaj32(const std::array<std::uint8_t, 1024>& t, int przedzial) {
    const auto i = static_cast<std::size_t>(przedzial * 4);
    return static_cast<int>(t[i] | t[i + 1] << 8 | t[i + 2] << 16 | static_cast<unsigned>(t[i + 3]) << 24);
}

// A live frame, header included, with the parameter block at frame byte 8 + k.
struct Ramka {
    // K is written to frame byte 7 and is also the count of filler bytes after the 8-byte header,
    // so the parameter block's length byte lands at index 8 + K.
    int K = 10;
    int Obroty = 3000; // the 16 bits after the second block's length
    int Bank = 2, Wiersz = 5;
    int DlugoscCzwartego = 20;

    Bajty Zbuduj() const {
        Bajty r(8 + static_cast<std::size_t>(K), 0);
        r[0] = 0x55;
        r[4] = 0x26;
        r[7] = static_cast<std::uint8_t>(K);
        r.push_back(32); // parameter block
        r.resize(r.size() + 32, 0);
        const auto k = static_cast<std::size_t>(K);
        // Offsets count from the frame start: k + 9 is the parameter block's byte 1, right after
        // its length byte at 8 + k.
        Wpisz16(r, k + 9, 100);   // manifold pressure
        Wpisz16(r, k + 11, 120);  // gas pressure
        Wpisz16(r, k + 13, 400);  // lambda 1
        Wpisz16(r, k + 15, 2000); // lambda 2
        // Stored with an offset of 128, so the parsed temperature is 40; a fresh state holds -128
        // until this byte is read.
        r[k + 19] = 128 + 40;     // reducer temperature
        // Index 8 is fixed, not relative to k: with K of 7 or 10 it falls among the filler bytes
        // after the header.
        r[8] |= 0x02;             // fuel bit
        r.push_back(16);          // second block
        // b indexes the second block's length byte, so the rpm goes to b + 1 and b + 2.
        const std::size_t b = r.size() - 1;
        r.resize(r.size() + 16, 0);
        Wpisz16(r, b + 1, Obroty);
        // 27 is two address bytes plus 25 table values.
        r.push_back(27); // third block: one OBD table row
        // High nibble 0x10 with the bank in the low nibble; banks 4 and 15 are shown to be
        // rejected further down.
        r.push_back(static_cast<std::uint8_t>(0x10 | Bank));
        r.push_back(static_cast<std::uint8_t>(Wiersz));
        for (int i = 0; i < 25; ++i)
            r.push_back(static_cast<std::uint8_t>(60 + i));
        // A fourth-block length of 27 suppresses the repaint, while the default 20 does not.
        r.push_back(static_cast<std::uint8_t>(DlugoscCzwartego)); // fourth block
        r.resize(r.size() + static_cast<std::size_t>(DlugoscCzwartego), 0);
        // A zero-length fifth block ends the frame.
        r.push_back(0); // fifth block
        return r;
    }
};

TEST(Wykres3DRamka, WartosciIPrzedzialy) {
    TObrazyTestowe t;
    TStanWykresu s;
    Ramka r;
    // 7000 / 25 is bin 280, capped at bin 250, the highest bin the parser writes.
    r.Obroty = 7000; // bin 280, kept at 250
    const Bajty b = r.Zbuduj();
    const TWynikRamki w = NoweDaneBiezace(s, t.O(), b, true);
    EXPECT_TRUE(w.Przyjeta);
    EXPECT_TRUE(w.Odmaluj);
    EXPECT_EQ(s.TemperaturaReduktora, 40);
    EXPECT_EQ(s.BitPaliwa, 1);
    // Lambda values are stored divided by 4: 400 gives 100, while 2000 gives 500, which is clamped
    // to 255.
    EXPECT_EQ(s.HistoriaLambda1[0], 100);
    EXPECT_EQ(s.HistoriaLambda2[0], 255); // 500 does not fit the byte ring
    EXPECT_EQ(s.PozycjaLambda, 1);
    EXPECT_EQ(Czytaj32(t.CisnieniaGazu, 250), 120);
    // The sum bin holds manifold plus gas pressure: 100 + 120 = 220.
    EXPECT_EQ(Czytaj32(t.SumyCisnien, 250), 220);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(t.MapyObd[2][static_cast<std::size_t>(5 * 32 + i)], 60 + i);
    // Only the 25 values are copied; byte 25 of the 32-byte row stays zero.
    EXPECT_EQ(t.MapyObd[2][5 * 32 + 25], 0);
}

TEST(Wykres3DRamka, PrzedzialZObrotow) {
    TObrazyTestowe t;
    TStanWykresu s;
    // The bin is rpm / 25, truncated: 24 gives 0, 25 gives 1, 3000 gives 120 and 6274 gives 250.
    for (const auto& [obroty, przedzial] : {std::pair{0, 0}, {24, 0}, {25, 1}, {3000, 120}, {6274, 250}}) {
        Ramka r;
        r.Obroty = obroty;
        NoweDaneBiezace(s, t.O(), r.Zbuduj(), false);
        EXPECT_EQ(Czytaj32(t.CisnieniaGazu, przedzial), 120) << obroty;
    }
    // t is kept across the loop, yet bins 251 to 255 stay empty.
    for (int i = 251; i < 256; ++i)
        EXPECT_EQ(Czytaj32(t.SumyCisnien, i), 0);
}

TEST(Wykres3DRamka, InnePolecenieNicNieZmienia) {
    TObrazyTestowe t;
    TStanWykresu s;
    Bajty b = Ramka{}.Zbuduj();
    // With command byte 0x22 instead of 0x26 the frame is refused, and neither s nor t changes.
    b[4] = 0x22;
    const TWynikRamki w = NoweDaneBiezace(s, t.O(), b, true);
    EXPECT_FALSE(w.Przyjeta);
    EXPECT_FALSE(w.Odmaluj);
    EXPECT_EQ(s.TemperaturaReduktora, -128);
    EXPECT_EQ(s.PozycjaLambda, 0);
    EXPECT_EQ(Czytaj32(t.CisnieniaGazu, 120), 0);
}

TEST(Wykres3DRamka, PierscienLambdyZawija) {
    TObrazyTestowe t;
    TStanWykresu s;
    // Starting at the last slot of the 1024-entry ring, the write lands at 1023 and the position
    // wraps to 0.
    s.PozycjaLambda = 1023;
    NoweDaneBiezace(s, t.O(), Ramka{}.Zbuduj(), false);
    EXPECT_EQ(s.HistoriaLambda1[1023], 100);
    EXPECT_EQ(s.PozycjaLambda, 0);
}

TEST(Wykres3DRamka, WierszObdTylkoGdyWidocznyIWTablicy) {
    struct Przypadek {
        int Bank, Wiersz;
        bool Widoczny, Zapisany;
    };
    // Banks 0..3 and rows 0..31 with the table visible store the row; an invisible table, bank 4
    // or 15, or row 32 or 255 stores nothing.
    for (const Przypadek& p :
         {Przypadek{3, 31, true, true}, Przypadek{0, 0, true, true}, Przypadek{2, 5, false, false},
          Przypadek{4, 5, true, false}, Przypadek{15, 5, true, false}, Przypadek{1, 32, true, false},
          Przypadek{1, 255, true, false}}) {
        SCOPED_TRACE(testing::Message() << p.Bank << "/" << p.Wiersz);
        TObrazyTestowe t;
        TStanWykresu s;
        Ramka r;
        r.Bank = p.Bank;
        r.Wiersz = p.Wiersz;
        NoweDaneBiezace(s, t.O(), r.Zbuduj(), p.Widoczny);
        int zapisane = 0;
        // Counts non-zero bytes over all banks: a stored row adds exactly its 25 values (60..84),
        // none of them zero.
        for (const auto& mapa : t.MapyObd)
            for (std::uint8_t v : mapa)
                zapisane += v != 0;
        EXPECT_EQ(zapisane, p.Zapisany ? 25 : 0);
    }
}

TEST(Wykres3DRamka, CzwartyBlok27BezOdmalowania) {
    TObrazyTestowe t;
    TStanWykresu s;
    Ramka r;
    // A fourth block of 27 bytes means no repaint; 26 repaints only when the table is visible.
    r.DlugoscCzwartego = 27;
    EXPECT_FALSE(NoweDaneBiezace(s, t.O(), r.Zbuduj(), true).Odmaluj);
    r.DlugoscCzwartego = 26;
    EXPECT_TRUE(NoweDaneBiezace(s, t.O(), r.Zbuduj(), true).Odmaluj);
    EXPECT_FALSE(NoweDaneBiezace(s, t.O(), r.Zbuduj(), false).Odmaluj);
}

TEST(Wykres3DRamka, PrzesuniecieBlokuZBajtu7) {
    TObrazyTestowe t;
    TStanWykresu s;
    Ramka r;
    // K of 7 moves every block three bytes earlier, and the unchanged results show the offsets
    // come from byte 7; rpm 500 is bin 20.
    r.K = 7;
    r.Obroty = 500;
    NoweDaneBiezace(s, t.O(), r.Zbuduj(), true);
    EXPECT_EQ(s.TemperaturaReduktora, 40);
    EXPECT_EQ(Czytaj32(t.SumyCisnien, 20), 220);
    EXPECT_EQ(t.MapyObd[2][5 * 32], 60);
}

// Every truncation of a full frame, and frames of random bytes: nothing is read
// past the frame (the sanitizers watch), and what a short frame lacks is left alone.
TEST(Wykres3DRamka, UcieteIPrzypadkoweRamki) {
    const Bajty pelna = Ramka{}.Zbuduj();
    for (std::size_t n = 0; n <= pelna.size(); ++n) {
        TObrazyTestowe t;
        TStanWykresu s;
        const Bajty ucieta(pelna.begin(), pelna.begin() + static_cast<std::ptrdiff_t>(n));
        NoweDaneBiezace(s, t.O(), ucieta, true);
        // With K = 10 the temperature byte is at index 29, so every prefix of up to 29 bytes lacks
        // it.
        if (n <= 10 + 19) { // byte k + 19 is not there
            EXPECT_EQ(s.TemperaturaReduktora, -128) << n;
        }
    }
    std::mt19937 los(7);
    for (int i = 0; i < 2000; ++i) {
        Bajty b(los() % 300);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(los());
        // Half the frames get the accepted command byte, so parsing goes past the command check.
        if (b.size() > 4 && i % 2 == 0) b[4] = 0x26;
        TObrazyTestowe t;
        TStanWykresu s;
        // A random start position checks that the ring index stays in 0..1023 whatever the frame
        // holds.
        s.PozycjaLambda = static_cast<int>(los() % 1024);
        NoweDaneBiezace(s, t.O(), b, true);
        EXPECT_GE(s.PozycjaLambda, 0);
        EXPECT_LT(s.PozycjaLambda, 1024);
    }
}

TEST(Wykres3DTimer, CoTrzecieTykniecie) {
    TObrazyTestowe t;
    TStanWykresu s;
    const TObrazyWykresu o = t.O();
    std::vector<int> pracujace;
    for (int i = 1; i <= 7; ++i) {
        TSkutki k;
        // Returns true only on ticks that do work, every third call: here calls 3 and 6.
        if (TimerWolny(s, &o, k)) pracujace.push_back(i);
    }
    EXPECT_EQ(pracujace, (std::vector<int>{3, 6}));
}

TEST(Wykres3DTimer, OdliczanieSiatkiIPrzeliczenie) {
    TObrazyTestowe t;
    TStanWykresu s;
    const TObrazyWykresu o = t.O();
    // Selecting a cell starts the grid countdown (2) that the working ticks use up.
    grdKorektySelectCell(s);
    s.UkladDoPrzeliczenia = true;
    std::vector<bool> odswiezenia;
    for (int i = 0; i < 9; ++i) {
        TSkutki k;
        const bool pracujace = TimerWolny(s, &o, k);
        if (pracujace) odswiezenia.push_back(k.OdswiezSiatke);
        // i == 2 is the first working tick: the pending layout recalculation is requested there
        // and the flag is cleared.
        if (i == 2) {
            EXPECT_TRUE(k.Przelicz);
            EXPECT_FALSE(s.UkladDoPrzeliczenia);
        }
    }
    // The grid is refreshed on the second working tick after the selection.
    EXPECT_EQ(odswiezenia, (std::vector<bool>{false, true, false}));
}

TEST(Wykres3DTimer, PowtarzanieSpinu) {
    TObrazyTestowe t;
    t.Nastawy[63] = 1;
    t.Nastawy[56] = 128;
    t.Nastawy[65] = 110;
    TStanWykresu s;
    const TObrazyWykresu o = t.O();
    s.TrybPowtarzania = 3;
    TSkutki k;
    // k is not reset between these two calls, so their events add up; the repeat acts on each
    // call, not only on every third, and raises setting 56 from 128 to 130.
    TimerWolny(s, &o, k);
    TimerWolny(s, &o, k);
    EXPECT_EQ(t.Nastawy[56], 130);
    // Each repeat step adds an event for setting 56 and one of kind 14 with value 110.
    EXPECT_EQ(k.Zdarzenia, (std::vector<Z>{{0, 56, 1}, {14, 110, 0}, {0, 56, 1}, {14, 110, 0}}));
    // Mode 2 steps setting 95 down by one.
    s.TrybPowtarzania = 2;
    t.Nastawy[95] = 100;
    k = {};
    TimerWolny(s, &o, k);
    EXPECT_EQ(t.Nastawy[95], 99);
    // MouseUp ends the repeating, so the next tick reports nothing.
    MouseUp(s);
    k = {};
    TimerWolny(s, &o, k);
    EXPECT_TRUE(k.Zdarzenia.empty());
}

} // namespace
