// The live cursor: its position from live frames, and its lines per view.
#include "NarzedziaTestowe.h"
#include "ObrazyTestowe.h"

#include <gtest/gtest.h>

using namespace wykres3d;
using testy::TObrazyTestowe;

namespace {

// A live reply with the parameter block at payload 12 (payload byte 1 = 10).
struct Ramka {
    // Six header bytes followed by a 60-byte zeroed payload.
    std::vector<std::uint8_t> B = std::vector<std::uint8_t>(6 + 60, 0);
    Ramka() {
        // Byte 4 marks the reply kind: 0x26 is read, while 0x27 yields no cursor.
        B[4] = 0x26;
        P(1) = 10;
    }
    // Payload byte i sits at frame byte 6 + i.
    std::uint8_t& P(int i) { return B[static_cast<std::size_t>(6 + i)]; }
    // Stores v as a little-endian 16-bit word, low byte at i.
    void Slowo(int i, int v) {
        P(i) = static_cast<std::uint8_t>(v & 0xFF);
        P(i + 1) = static_cast<std::uint8_t>(v >> 8);
    }
};

// Ustaw adjusts the state, the settings or the frame before the cursor is read, starting from the
// base frame built in the test.
struct KursorCase {
    const char* Nazwa;
    std::function<void(TStanWykresu&, TObrazyTestowe&, Ramka&)> Ustaw;
    TPolozenieKursora Oczekiwane;
};
void PrintTo(const KursorCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class KursorZRamki : public testing::TestWithParam<KursorCase> {};

TEST_P(KursorZRamki, Polozenie) {
    const KursorCase& c = GetParam();
    TObrazyTestowe t;
    TStanWykresu s;
    s.ZakresX = 200;
    Ramka r;
    r.Slowo(6, 250); // 2500 rpm
    r.P(8) = 45;     // load
    r.P(9) = 7;      // map cell
    r.P(10) = 10;
    r.P(11) = 37; // time
    c.Ustaw(s, t, r);
    const auto p = PolozenieKursora(s, t.O(), r.B);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, c.Oczekiwane);
}

// In the base frame, rpm word 250 maps to x 100 and load 45 passes through. Time is capped at
// ZakresX, giving 200 for an input of 250, and rpm 700 maps to 256. With setting 31 = 0x02, the
// pressure word 150 replaces load: it gives 75 when setting 0 is 1 and is capped at 100 otherwise.
// A frame holding only payload 0..8 still yields rpm and load, but time and the map cell read as
// 0.
const KursorCase kursory[] = {
    {"ZwykleWartosci", [](TStanWykresu&, TObrazyTestowe&, Ramka&) {}, {100, 45, 37, 0, {7, 10}}},
    {"CzasDoZakresu",
     [](TStanWykresu&, TObrazyTestowe&, Ramka& r) { r.P(11) = 250; },
     {100, 45, 200, 0, {7, 10}}},
    {"Obroty7000To256",
     [](TStanWykresu&, TObrazyTestowe&, Ramka& r) { r.Slowo(6, 700); },
     {256, 45, 37, 0, {7, 10}}},
    {"CisnienieZamiastObciazenia",
     [](TStanWykresu&, TObrazyTestowe& t, Ramka& r) {
         t.Nastawy[31] = 0x02;
         t.Nastawy[0] = 1;
         r.Slowo(13, 150);
     },
     {100, 75, 37, 0, {7, 10}}},
    {"CisnienieDoStu",
     [](TStanWykresu&, TObrazyTestowe& t, Ramka& r) {
         t.Nastawy[31] = 0x02;
         r.Slowo(13, 150);
     },
     {100, 100, 37, 0, {7, 10}}},
    {"TemperaturaReduktora",
     [](TStanWykresu& s, TObrazyTestowe&, Ramka& r) {
         s.Widok = WidokKorekty;
         s.Przyciski[PKorektaTempReduktora].Zaznaczony = true;
         r.P(23) = 128 + 40; // trunc(70 x 1.98)
     },
     {100, 45, 37, 138, {7, 10}}},
    {"TemperaturaGazuPonizejOsi",
     [](TStanWykresu& s, TObrazyTestowe&, Ramka& r) {
         s.Widok = WidokKorekty;
         s.Przyciski[PKorektaTempGazu].Zaznaczony = true;
         r.P(25) = 90;
     },
     {100, 45, 37, 0, {7, 10}}},
    {"CisnienieGazuDo256",
     [](TStanWykresu& s, TObrazyTestowe&, Ramka& r) {
         s.Widok = WidokKorekty;
         s.Przyciski[PKorektaCisnieniaGazu].Zaznaczony = true;
         r.Slowo(15, 300);
     },
     {100, 45, 37, 256, {7, 10}}},
    {"KrotkaRamkaCzytaZera",
     [](TStanWykresu&, TObrazyTestowe&, Ramka& r) { r.B.resize(6 + 9); },
     {100, 45, 0, 0, {0, 0}}},
};
INSTANTIATE_TEST_SUITE_P(Kursor, KursorZRamki, testing::ValuesIn(kursory),
                         [](const testing::TestParamInfo<KursorCase>& i) { return i.param.Nazwa; });

// Only reply kind 0x26 yields a position, and an empty span yields none.
TEST(Kursor, TylkoOdpowiedzDanychBiezacych) {
    TObrazyTestowe t;
    TStanWykresu s;
    Ramka r;
    r.B[4] = 0x27;
    EXPECT_FALSE(PolozenieKursora(s, t.O(), r.B).has_value());
    EXPECT_FALSE(PolozenieKursora(s, t.O(), std::span<const std::uint8_t>()).has_value());
}

// InnyKursor reports a change until UstawKursor has stored the position. The cross row is time / 8
// in Standard (37 gives 4) and load / 4 in PRO (45 gives 11).
TEST(Kursor, ZmianaIWierszKrzyza) {
    TObrazyTestowe t;
    TStanWykresu s;
    const TPolozenieKursora p{100, 45, 37, 0, {7, 10}};
    EXPECT_TRUE(InnyKursor(s, p));
    UstawKursor(s, p);
    EXPECT_FALSE(InnyKursor(s, p));
    EXPECT_EQ(s.KursorCzas, 37);
    EXPECT_EQ(WierszKrzyza(t.O(), p), 4) << "Standard: time / 8";
    t.Nastawy[63] = 1;
    EXPECT_EQ(WierszKrzyza(t.O(), p), 11) << "PRO: load / 4";
}

// Fixed screen geometry and cursor values shared by the line tests.
struct TStanLinii {
    TStanWykresu S;
    TStanLinii() {
        S.ObszarLewy = 143, S.ObszarDol = 412, S.ObszarWysokosc = 387, S.ObszarSzerokosc = 600;
        S.TabelaLewa = 118, S.TabelaDol = 472, S.WysokoscWiersza = 18, S.SzerokoscKolumny = 32;
        S.ZakresX = 200;
        S.KursorCzas = 100, S.KursorObciazenie = 50, S.KursorObroty = 128, S.KursorKorekty = 64;
    }
};

// The vertical line's x is ObszarLewy + KursorCzas × ObszarSzerokosc / ZakresX = 143 + 300 = 443.
// The 2D map view adds a horizontal line at 412 - 50 × 387 / 100 = 219, using integer division.
TEST(Kursor, LiniePoWidokach) {
    TStanLinii l;
    TStanWykresu& s = l.S;
    s.Widok = WidokOdchylki;
    EXPECT_EQ(LinieKursora(s), (std::vector<TLinia>{{{443, 25}, {443, 412}}}));
    s.Widok = WidokMapy2D;
    EXPECT_EQ(LinieKursora(s), (std::vector<TLinia>{{{443, 25}, {443, 412}}, {{143, 219}, {743, 219}}}));
    s.Widok = WidokTabeli;
    s.TabelaWidoczna = true;
    s.Przyciski[PSlupki].Zaznaczony = false;
    // x = 21 x 32 x 128 div 256 + 118; y = 472 - 50 x 25 x 18 div 100.
    EXPECT_EQ(LinieKursora(s), (std::vector<TLinia>{{{454, 472}, {454, 22}}, {{150, 247}, {790, 247}}}));
    s.Przyciski[PSlupki].Zaznaczony = true;
    EXPECT_EQ(LinieKursora(s).size(), 3u);
    // With the live cell highlighted, the table shows no lines.
    s.PodswietlenieKursora = 1;
    EXPECT_EQ(LinieKursora(s).size(), 1u);
    // The correction view scales its cursor over 256: 143 + 64 × 600 / 256 = 293.
    s.Widok = WidokKorekty;
    s.TabelaWidoczna = false;
    s.EdytorKorekty = true;
    EXPECT_EQ(LinieKursora(s), (std::vector<TLinia>{{{293, 25}, {293, 412}}}));
    // After a paint no cursor is on screen.
    s.KursorCzas = -1;
    EXPECT_TRUE(LinieKursora(s).empty());
}

// For the table lines, rpm 0 is drawn as column 12 and load 0 as 1, so the lines stay inside the
// table.
TEST(Kursor, LinieTabeliWGranicach) {
    TStanLinii l;
    TStanWykresu& s = l.S;
    s.Widok = WidokTabeli;
    s.TabelaWidoczna = true;
    s.Przyciski[PSlupki].Zaznaczony = false;
    s.KursorObroty = 0;
    s.KursorObciazenie = 0;
    const auto linie = LinieKursora(s);
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(linie[0].A.X, 21 * 32 * 12 / 256 + 118);
    EXPECT_EQ(linie[1].A.Y, 472 - 1 * 25 * 18 / 100);
    // The state keeps what the frame said.
    EXPECT_EQ(s.KursorObroty, 0);
}

// The column is held at 254 at most and the row at 1 at least. The horizontal line therefore sits
// at 238 - 9 = 229 and spans x 32 to 21 × 32.
TEST(Kursor, KrzyzSiatki) {
    TStanWykresu s;
    s.SiatkaSzerokoscKolumny = 32;
    s.SiatkaWysokoscWiersza = 9;
    s.KursorSiatkiKolumna = 300;
    s.KursorSiatkiWiersz = 0;
    const auto k = LinieKrzyza(s, 238);
    // Column 254 at most, row 1 at least.
    EXPECT_EQ(k[0], (TLinia{{21 * 32 * 254 / 256, 9}, {21 * 32 * 254 / 256, 238}}));
    EXPECT_EQ(k[1], (TLinia{{32, 229}, {21 * 32, 229}}));
}

} // namespace
