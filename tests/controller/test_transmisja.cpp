/*
 * Checks how TSterownik decodes live-data replies. The Sterownik helper loads an identification
 * image, fixes the injection-time scales and records event codes. Each test builds frames with
 * RamkaTestowa or raw bytes, passes them to WstawRamkeOdbiorcza and then ObsluzTransmisjeBiezaca,
 * and reads the results back through parameters, TTransmisjaBiezaca state, map images and OBD
 * PIDs. Decoded state persists across frames within one Sterownik, and the dual-mode, gas-level,
 * blinking and trailing-block tests rely on this. The final table calls RamkaBiezaca::ObliczPid
 * directly.
 */
#include "BudowaRamki.h"
#include "TSterownik.h"
#include "TransmisjaBiezaca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using testy::Bajty;
using testy::RamkaTestowa;

namespace {

// A controller identified with petrol times in 0.004 ms and gas times in 0.1 ms.
struct Sterownik {
    TSterownik s;
    std::vector<TZdarzenie> zdarzenia;

    // Byte 3 of the identification image defaults to 3; with 5, no gas level is shown, as
    // GasLevelAndBlink checks. Bytes 82 and 83 give the scales UstawSkaleCzasowWtrysku applies, so
    // a raw 500 decodes to 2.0 petrol and 50.0 gas.
    explicit Sterownik(std::uint8_t bajt3 = 3) {
        Bajty id(512, 0);
        id[3] = bajt3;
        id[82] = 4;
        id[83] = 100;
        s.WczytajObraz(TSterownik::TObraz::Identyfikacja, id);
        s.UstawSkaleCzasowWtrysku();
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { zdarzenia.push_back(kod); });
        zdarzenia.clear();
    }
    void Odbierz(const RamkaTestowa& r) { Odbierz(r.Zbuduj()); }
    // Events are cleared before each frame so the vector holds only what that frame raised.
    void Odbierz(const Bajty& ramka) {
        zdarzenia.clear();
        s.WstawRamkeOdbiorcza(ramka);
        s.ObsluzTransmisjeBiezaca();
    }
    double P(int id) const { return s.PobierzParametrBiezacy(id).Wartosc; }
    const TTransmisjaBiezaca& T() const { return s.PobierzTransmisjeBiezaca(); }
};

// Holds raw values for every live parameter. The five trailing fields come out as P(30) to P(34)
// at 0.005 per unit, so 1000 gives 5.0.
RamkaTestowa RamkaParametrow() {
    RamkaTestowa r;
    r.Parametr16(1, 150);   // MAP
    r.Parametr16(3, 120);   // gas pressure
    r.Parametr16(5, 100);   // lambda 1
    r.Parametr16(7, 200);   // lambda 2
    r.Parametr8(9, 50);     // gas level
    r.Parametr16(11, 163);  // reducer temperature
    r.Parametr16(13, 100);  // gas temperature
    r.Parametr16(15, 2800); // battery
    r.Parametr16(17, 0);    // rail pressure
    r.Parametr16(19, 150);  // ECU temperature
    r.Parametr16(21, 128);  // additional temperature
    for (std::size_t i = 0; i < 5; ++i)
        r.Parametr16(23 + 2 * i, 1000 + static_cast<int>(i));
    return r;
}

TEST(TransmisjaBiezaca, ParametersWithTheirScalesAndOffsets) {
    // Only P(4) depends on UstawCisnienieAbsolutne: 1.2 relative and 2.7 absolute, which is the
    // relative figure plus the 1.5 of P(3).
    for (bool absolutne : {false, true}) {
        Sterownik k;
        k.s.UstawCisnienieAbsolutne(absolutne);
        k.Odbierz(RamkaParametrow());
        EXPECT_EQ(k.T().StanPolaczenia, 3);
        EXPECT_EQ(k.T().Sesja, 7);
        EXPECT_DOUBLE_EQ(k.P(1), 800);
        EXPECT_DOUBLE_EQ(k.P(2), 25);
        EXPECT_DOUBLE_EQ(k.P(3), 1.5);
        EXPECT_DOUBLE_EQ(k.P(4), absolutne ? 2.7 : 1.2);
        EXPECT_DOUBLE_EQ(k.P(7), 0.5);
        EXPECT_DOUBLE_EQ(k.P(8), 1.0);
        EXPECT_DOUBLE_EQ(k.P(9), 1.0);
        EXPECT_DOUBLE_EQ(k.P(5), 35);
        EXPECT_DOUBLE_EQ(k.P(6), -28);
        EXPECT_DOUBLE_EQ(k.P(10), 14.0);
        EXPECT_DOUBLE_EQ(k.P(12), 0);
        EXPECT_DOUBLE_EQ(k.P(11), 22);
        EXPECT_DOUBLE_EQ(k.P(29), 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(k.P(30 + i), (1000 + i) * 0.005);
    }
}

// The first frame sets all 16 injection fields to 500, giving 2.0 and 50.0 on every pair from
// P(13)/P(14) to P(27)/P(28). The second frame's block of 16, 24 or 32 bytes rewrites 8, 12 or 16
// fields with 1000, updating 4, 6 or 8 pairs to 4.0 and 100.0. Pairs beyond a shorter block keep
// the earlier frame's values.
TEST(TransmisjaBiezaca, InjectionTimesFor4To8Cylinders) {
    struct Przypadek {
        std::size_t dlugosc;
        int ostatni;
    };
    for (const Przypadek& p : {Przypadek{16, 20}, Przypadek{24, 24}, Przypadek{32, 28}}) {
        Sterownik k;
        RamkaTestowa r;
        r.Wtryski.assign(32, 0);
        for (int i = 0; i < 16; ++i)
            r.Wtrysk(i, 500);
        k.Odbierz(r);
        r.Wtryski.assign(p.dlugosc, 0);
        for (int i = 0; i < static_cast<int>(p.dlugosc) / 2; ++i)
            r.Wtrysk(i, 1000);
        k.Odbierz(r);
        for (int id = 13; id <= 28; id += 2) {
            const bool nowy = id <= p.ostatni;
            EXPECT_DOUBLE_EQ(k.P(id), nowy ? 4.0 : 2.0) << p.dlugosc << " " << id;
            EXPECT_DOUBLE_EQ(k.P(id + 1), nowy ? 100.0 : 50.0) << p.dlugosc << " " << id + 1;
        }
    }
}

TEST(TransmisjaBiezaca, WorkModeAndStatusBits) {
    struct Przypadek {
        std::uint8_t b2, b3;
        int tryb, stacyjka;
    };
    // The low two bits of status byte 2 choose the mode (0 gives 1, 1 gives 3, 2 gives 4, 3 gives
    // 2), and 0xF3 shows the upper bits leave it alone. Bit 0 of status byte 3 gives ignition
    // state 2 when set and 1 when clear.
    const Przypadek przypadki[] = {
        {0x00, 0x01, 1, 2}, {0x01, 0x00, 3, 1}, {0x02, 0x01, 4, 2}, {0x03, 0x01, 2, 2}, {0xF3, 0xFF, 2, 2}};
    for (const Przypadek& p : przypadki) {
        Sterownik k;
        RamkaTestowa r;
        r.Status2 = p.b2;
        r.Status3 = p.b3;
        k.Odbierz(r);
        EXPECT_EQ(k.T().TrybPracy, p.tryb) << int(p.b2);
        EXPECT_EQ(k.T().StanStacyjki, p.stacyjka);
        EXPECT_EQ(k.T().StatusB2Bit5, (p.b2 & 0x20) != 0);
        EXPECT_EQ(k.T().StatusB2Bit6, (p.b2 & 0x40) != 0);
        EXPECT_EQ(k.T().StatusB2Bit5lub6, (p.b2 & 0x60) != 0);
        EXPECT_EQ(k.T().StatusB2Bit4, (p.b2 & 0x10) != 0);
        EXPECT_EQ(k.T().StatusB3Bit1, (p.b3 & 0x02) != 0);
        EXPECT_EQ(k.T().StatusB3Bit2, (p.b3 & 0x04) != 0);
        EXPECT_EQ(k.T().StatusB3Bit5, (p.b3 & 0x20) != 0);
        // Bit 7 of status byte 2 is the program's own dual-mode mark.
        EXPECT_EQ(k.s.OstatniaRamkaBiezaca()[8] & 0x80, 0);
    }
}

// Code 32 in gas mode enters dual mode: TrybPracy 6, bit 7 set in the stored status byte (0x03
// becomes 0x83), and one KomunikatStanuPracy with message 1001. Code 33 keeps it silently. The
// first 40 raises KoniecTrybuDualnego once and a repeat raises nothing. Code 5 clears the mark,
// restoring mode 2 and 0x03.
TEST(TransmisjaBiezaca, DualModeAndItsEvents) {
    Sterownik k;
    RamkaTestowa r;
    r.Status2 = 0x03;
    r.Kod = 32;
    k.Odbierz(r);
    EXPECT_EQ(k.T().TrybPracy, 6);
    EXPECT_EQ(k.s.OstatniaRamkaBiezaca()[8], 0x83);
    EXPECT_EQ(k.zdarzenia, std::vector<TZdarzenie>{TZdarzenie::KomunikatStanuPracy});
    EXPECT_EQ(k.T().KodKomunikatu, 1001);
    EXPECT_EQ(k.T().Zdarzenia.size(), 1u);

    r.Kod = 33;
    k.Odbierz(r);
    EXPECT_EQ(k.T().TrybPracy, 6);
    EXPECT_TRUE(k.zdarzenia.empty());

    r.Kod = 40; // above 32: the flag stays, the dual state has ended
    k.Odbierz(r);
    EXPECT_EQ(k.T().TrybPracy, 6);
    EXPECT_EQ(k.zdarzenia, std::vector<TZdarzenie>{TZdarzenie::KoniecTrybuDualnego});

    r.Kod = 40;
    k.Odbierz(r);
    EXPECT_TRUE(k.zdarzenia.empty());

    r.Kod = 5;
    k.Odbierz(r);
    EXPECT_EQ(k.T().TrybPracy, 2);
    EXPECT_EQ(k.s.OstatniaRamkaBiezaca()[8], 0x03);
}

// The live-data event carries the frame as received, header included, so the
// oscilloscopes and the map chart see exactly what the decoder saw.
TEST(TransmisjaBiezaca, LiveDataEventCarriesTheFrame) {
    Sterownik k;
    std::vector<std::uint8_t> niesiona;
    // This handler replaces the one Sterownik installed, so k.zdarzenia is not filled here. Every
    // event other than DaneBiezace must carry an empty frame.
    k.s.UstawObslugeZdarzen([&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        if (kod == TZdarzenie::DaneBiezace)
            niesiona.assign(dane.RamkaDanychBiezacych().begin(), dane.RamkaDanychBiezacych().end());
        else
            EXPECT_TRUE(dane.RamkaDanychBiezacych().empty()) << kod;
    });
    RamkaTestowa r = RamkaParametrow();
    // The frame carries the controller's own session number and goes through ObsluzOdpowiedz with
    // reply code 0x2600 rather than ObsluzTransmisjeBiezaca.
    r.Sesja = static_cast<std::uint8_t>(k.s.NumerSesji());
    const Bajty ramka = r.Zbuduj();
    k.s.WstawRamkeOdbiorcza(ramka);
    k.s.ObsluzOdpowiedz(0x2600);
    const std::span<const std::uint8_t> ostatnia = k.s.OstatniaRamkaBiezaca();
    EXPECT_EQ(niesiona, Bajty(ostatnia.begin(), ostatnia.end()));
    EXPECT_EQ(niesiona.size(), ramka.size());
}

TEST(TransmisjaBiezaca, StatusCodeActions) {
    struct Przypadek {
        std::uint8_t kod, argument;
        std::vector<TZdarzenie> zdarzenia;
        int komunikat, maska;
        bool odczytNastaw;
        std::vector<int> aktywne;
    };
    // Expected results per code and argument: 10 with 0x21 gives message 1000 and active entries 4
    // and 9. 20 with 0x01 gives entry 10 but no event. 253 with 5 gives message 258 and entry 33.
    // 255 raises AktywneWtryskiwacze with its argument as the injector mask. 252 only sets the
    // OdczytNastaw request flag.
    const std::vector<Przypadek> przypadki = {
        {10, 0x21, {TZdarzenie::KomunikatStanuPracy}, 1000, 0, false, {4, 9}},
        {253, 5, {TZdarzenie::KomunikatStanuPracy}, 258, 0, false, {33}},
        {255, 0x0F, {TZdarzenie::AktywneWtryskiwacze}, 0, 15, false, {}},
        {252, 0, {}, 0, 0, true, {}},
        {20, 0x01, {}, 0, 0, false, {10}},
    };
    for (const Przypadek& p : przypadki) {
        Sterownik k;
        RamkaTestowa r;
        r.Kod = p.kod;
        r.Argument = p.argument;
        k.Odbierz(r);
        EXPECT_EQ(k.zdarzenia, p.zdarzenia) << int(p.kod);
        EXPECT_EQ(k.T().KodKomunikatu, p.komunikat);
        EXPECT_EQ(k.T().MaskaWtryskiwaczy, p.maska);
        EXPECT_EQ(k.s.Flaga(Zadanie::OdczytNastaw) != 0, p.odczytNastaw);
        std::vector<int> aktywne;
        for (const TZdarzenia& z : k.T().Zdarzenia)
            aktywne.push_back(z.Kod);
        EXPECT_EQ(aktywne, p.aktywne);
        EXPECT_EQ(k.s.DekodujZdarzenia().size(), p.aktywne.size());
    }
}

// In gas mode a raw level of 0x1F shows level 4. A raw 0 then leaves that level in place rather
// than dropping it, and 0x04 gives 2.
TEST(TransmisjaBiezaca, GasLevelAndBlink) {
    Sterownik k;
    RamkaTestowa r;
    r.Status2 = 0x03; // gas
    r.Parametr8(10, 0x1F);
    k.Odbierz(r);
    EXPECT_EQ(k.T().PoziomGazuWyswietlany, 4);
    EXPECT_EQ(k.T().PoziomGazu, 4);
    EXPECT_EQ(k.T().Miganie, 1);
    r.Parametr8(10, 0x00);
    k.Odbierz(r);
    EXPECT_EQ(k.T().PoziomGazu, 4);
    r.Parametr8(10, 0x04);
    k.Odbierz(r);
    EXPECT_EQ(k.T().PoziomGazu, 2);

    // Switching over after gas: dark; waiting: lit every third frame.
    r.Status2 = 0x02;
    k.Odbierz(r);
    EXPECT_EQ(k.T().Miganie, 0);
    r.Status2 = 0x01;
    // In waiting mode the lit phase recurs every three frames, so four frames give 1, 0, 0, 1.
    std::vector<int> fazy;
    for (int i = 0; i < 4; ++i) {
        k.Odbierz(r);
        fazy.push_back(k.T().Miganie);
    }
    EXPECT_EQ(fazy, (std::vector<int>{1, 0, 0, 1}));

    // A controller that has never been in gas mode is lit while switching over, unlike the one
    // above that came from gas.
    Sterownik nowy;
    RamkaTestowa przelaczanie;
    przelaczanie.Status2 = 0x02;
    nowy.Odbierz(przelaczanie);
    EXPECT_EQ(nowy.T().Miganie, 1);

    // Petrol on models without the indication; status bit 3.1 blinks every 15th frame.
    Sterownik bez(5);
    RamkaTestowa benzyna;
    benzyna.Status3 = 0x03;
    benzyna.Parametr8(10, 0x01);
    // With byte 3 set to 5, every frame reads -1 for the displayed level and 0 for the stored one,
    // and the lit phase falls on frames 0 and 15.
    fazy.clear();
    for (int i = 0; i < 16; ++i) {
        bez.Odbierz(benzyna);
        fazy.push_back(bez.T().Miganie);
        EXPECT_EQ(bez.T().PoziomGazuWyswietlany, -1);
        EXPECT_EQ(bez.T().PoziomGazu, 0);
    }
    EXPECT_EQ(fazy[0], 1);
    EXPECT_EQ(fazy[1], 0);
    EXPECT_EQ(fazy[15], 1);

    // Status bit 3.2 wins over every mode: every 30th frame.
    Sterownik b32;
    RamkaTestowa r32;
    r32.Status2 = 0x03;
    r32.Status3 = 0x05;
    fazy.clear();
    for (int i = 0; i < 31; ++i) {
        b32.Odbierz(r32);
        fazy.push_back(b32.T().Miganie);
    }
    // Exactly two of the 31 frames are lit, the last being frame 30, even though status byte 2
    // says gas.
    EXPECT_EQ(std::count(fazy.begin(), fazy.end(), 1), 2);
    EXPECT_EQ(fazy[30], 1);
}

// The block reports OBD present with state 1. PID 0x0C decodes 0x1A 0xF8 to 1726, as formula 6
// does in the FormulyPid table, and PIDs 0x14 and 0x24 fill both values. The ten row bytes land in
// row 3 of map 1 at columns 0 to 9, with 32 columns per row, and column 10 stays 0.
TEST(TransmisjaBiezaca, ObdBlockWithPidsAndMapRow) {
    Sterownik k;
    RamkaTestowa r;
    r.Obd = {0, 0, 0, 0, 0, 13, 1, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bajty pidy = {0x0C, 0x1A, 0xF8, 0x05, 0x5A, 0x14, 0xC8, 0x80, 0x24, 0xFF, 0xFF, 0x80, 0x00};
    r.Obd.insert(r.Obd.end(), pidy.begin(), pidy.end());
    k.Odbierz(r);
    EXPECT_TRUE(k.T().ObdObecne);
    EXPECT_EQ(k.T().StanObd, 1);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x0C).Wartosc, 1726);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x05).Wartosc, 50);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x14).Wartosc, 1.0);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x14).Wartosc2, 0.0);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x24).Wartosc, 2.0);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x24).Wartosc2, 0x8000 * 8.0 / 65535.0);
    const auto mapa = k.s.ObrazMapyObd(1);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(mapa[3 * 32 + static_cast<std::size_t>(c)], c + 1);
    EXPECT_EQ(mapa[3 * 32 + 10], 0);

    // An unknown PID ends the list: what follows it is not read out of step.
    RamkaTestowa nieznany;
    nieznany.Obd = {0, 1, 0, 0, 0, 13, 9,    3,    0,    0,    0,    0,
                    0, 0, 0, 0, 0, 0,  0x0C, 0x00, 0x08, 0x7F, 0x05, 0x28};
    // State becomes 2 and 0x0C takes its new value 2. PID 0x05 keeps 50 from the earlier frame
    // because nothing after the unknown entry is read.
    k.Odbierz(nieznany);
    EXPECT_EQ(k.T().StanObd, 2);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x0C).Wartosc, 2);
    EXPECT_DOUBLE_EQ(k.s.PobierzPidObd(256 + 0x05).Wartosc, 50);

    // Rows beyond the map are not written anywhere.
    RamkaTestowa wiersz;
    wiersz.Obd = {0, 7, 0, 0, 0, 13, 0, 40, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // A row index past the map's end gives state 0, and none of the four maps receives the 0xEE
    // marker.
    k.Odbierz(wiersz);
    EXPECT_EQ(k.T().StanObd, 0);
    for (int m = 0; m < 4; ++m)
        for (std::uint8_t v : k.s.ObrazMapyObd(m))
            EXPECT_NE(v, 0xEE);
}

TEST(TransmisjaBiezaca, MapRowBlock) {
    struct Przypadek {
        std::uint8_t rodzaj, wiersz;
        std::size_t ile;
        bool benzyna, gaz;
    };
    // Kind 2 writes the petrol map and kind 3 the gas map; kind 4 writes neither. Row 31 is
    // accepted and row 32 is dropped. A 40-byte row stores only 32 values and a 3-byte row stores
    // 3, starting at offset row times 32.
    const Przypadek przypadki[] = {
        {2, 5, 32, true, false},   {3, 31, 32, false, true}, {3, 0, 40, false, true},
        {2, 32, 32, false, false}, {4, 5, 32, false, false}, {2, 5, 3, true, false},
    };
    for (const Przypadek& p : przypadki) {
        Sterownik k;
        RamkaTestowa r;
        r.WierszMapy = {p.rodzaj, p.wiersz};
        for (std::size_t i = 0; i < p.ile; ++i)
            r.WierszMapy.push_back(static_cast<std::uint8_t>(i + 1));
        k.Odbierz(r);
        const auto sprawdz = [&](std::span<const std::uint8_t> mapa, bool zapisana) {
            std::size_t niezerowe = 0;
            for (std::uint8_t v : mapa)
                niezerowe += v != 0;
            EXPECT_EQ(niezerowe, zapisana ? std::min<std::size_t>(p.ile, 32) : 0u)
                << int(p.rodzaj) << "/" << int(p.wiersz);
            if (zapisana) {
                EXPECT_EQ(mapa[p.wiersz * 32u], 1);
            }
        };
        sprawdz(k.s.ObrazMapyBenzyny(), p.benzyna);
        sprawdz(k.s.ObrazMapyGazu(), p.gaz);
    }
}

TEST(TransmisjaBiezaca, TrailingBlockAndInjectionType) {
    struct Przypadek {
        int cylindry;
        std::uint8_t maska;
        int obroty;
        int typ;
    };
    // The type depends on the cylinder count (setting 1), the mask and the raw speed. With 6
    // cylinders and mask 0x38, raw speed 80 gives type 1 but 120 gives -1, while 119 with an empty
    // mask still gives 2. The raw 100, 50, 128, 64 and 200 read as 1.0, 0.5, 1.0, 0.5 and 2.0.
    const Przypadek przypadki[] = {
        {6, 0x38, 80, 1}, {6, 0x38, 120, -1}, {4, 0x0E, 80, 0},  {4, 0x00, 80, 2}, {8, 0x00, 80, 2},
        {8, 0xF0, 80, 1}, {8, 0xFC, 80, 1},   {8, 0xE0, 80, -1}, {2, 0x00, 80, 1}, {6, 0x00, 119, 2},
    };
    for (const Przypadek& p : przypadki) {
        Sterownik k;
        // The assertion accepts a false return only when 8 cylinders is requested.
        ASSERT_TRUE(k.s.UstawWartoscNastawy(1, p.cylindry) || p.cylindry == 8);
        RamkaTestowa r;
        r.ObrotySurowe = p.obroty;
        r.Koncowy = testy::BlokKoncowy(12, p.maska, {100, 50, 128, 64, 200});
        k.Odbierz(r);
        EXPECT_EQ(k.T().WykrytyTypWtrysku, p.typ) << p.cylindry << " " << int(p.maska) << " " << p.obroty;
        EXPECT_EQ(k.T().WartosciDodatkowe, (std::array<double, 5>{1.0, 0.5, 1.0, 0.5, 2.0}));
    }

    Sterownik k;
    RamkaTestowa r;
    r.Koncowy = testy::BlokKoncowy(12, 0, {100, 50, 128, 64, 200});
    k.Odbierz(r);
    r.Koncowy.reset(); // the frame ends right after the map-row block
    k.Odbierz(r);
    // A frame without the trailing block resets the type to -1 and the figures to zero instead of
    // keeping the earlier frame's values.
    EXPECT_EQ(k.T().WykrytyTypWtrysku, -1);
    EXPECT_EQ(k.T().WartosciDodatkowe, (std::array<double, 5>{}));

    // Too short for the type and the figures. Built in place: assigning a vector to
    // the emptied optional trips a false -Wmaybe-uninitialized in GCC 12 at -O2.
    r.Koncowy.emplace(std::initializer_list<std::uint8_t>{12, 0, 0});
    k.Odbierz(r);
    EXPECT_EQ(k.T().WykrytyTypWtrysku, -1);
}

// Controllers send trailing blocks of different lengths. Each value is taken when its
// byte lies inside the block; bytes after the block (here 0x80, which with four
// cylinders would give type 2 and non-zero figures) are never read, and nothing of an
// earlier frame's block stays.
TEST(TransmisjaBiezaca, TrailingBlockValuesInsideItsLength) {
    struct Przypadek {
        std::size_t dlugosc; // the block's length byte
        std::size_t wRamce;  // block bytes the frame holds (the frame ends there)
        int typ;
        std::array<double, 5> liczby;
    };
    constexpr std::size_t Cala = 99; // every byte of the block, and more bytes after it
    const Przypadek przypadki[] = {
        {0, Cala, -1, {}},
        {1, Cala, -1, {}},
        {4, Cala, -1, {}},
        {5, Cala, 0, {}},
        {6, Cala, 0, {1.0}},
        {7, Cala, 0, {1.0, 0.5}},
        {9, Cala, 0, {1.0, 0.5, 1.0, 0.5}},
        {10, Cala, 0, {1.0, 0.5, 1.0, 0.5, 2.0}},
        {12, Cala, 0, {1.0, 0.5, 1.0, 0.5, 2.0}},
        {10, 7, 0, {1.0, 0.5}}, // a block that runs past the frame's end
    };
    const Bajty tresc = testy::BlokKoncowy(12, 0x0E, {100, 50, 128, 64, 200});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "length " << p.dlugosc << ", in frame " << p.wRamce);
        Sterownik k;
        ASSERT_TRUE(k.s.UstawWartoscNastawy(1, 4));
        RamkaTestowa r;
        // The first frame establishes type 2, so each case must show that the second frame
        // replaces it.
        r.Koncowy = testy::BlokKoncowy(0, 0x00, {10, 10, 10, 10, 10});
        k.Odbierz(r);
        ASSERT_EQ(k.T().WykrytyTypWtrysku, 2);

        Bajty blok(p.dlugosc, 0x80);
        std::copy_n(tresc.begin(), std::min(p.dlugosc, tresc.size()), blok.begin());
        r.Koncowy = blok;
        Bajty ladunek = r.Ladunek();
        // Either 12 more 0x80 bytes follow the block, or the payload is cut so that only wRamce of
        // the block's bytes remain.
        if (p.wRamce == Cala)
            ladunek.insert(ladunek.end(), 12, 0x80);
        else
            ladunek.resize(ladunek.size() - p.dlugosc + p.wRamce);
        k.Odbierz(testy::Opakuj(ladunek));
        // Up to length 4 nothing is taken, and length 5 yields the type. Each further byte adds
        // one figure, up to five at length 10. A block of 10 with only 7 bytes in the frame yields
        // the type and two figures.
        EXPECT_EQ(k.T().WykrytyTypWtrysku, p.typ);
        EXPECT_EQ(k.T().WartosciDodatkowe, p.liczby);
    }
}

TEST(TransmisjaBiezaca, ReadsOnlyTheLengthInTheHeader) {
    Sterownik k;
    RamkaTestowa r;
    r.Koncowy = testy::BlokKoncowy(0, 0, {100, 100, 100, 100, 100});
    Bajty ramka = r.Zbuduj();
    // The header says the frame ends before the trailing block; its bytes stay
    // in the buffer but are not part of this reply.
    const std::size_t krotszy = r.Ladunek().size() - r.Koncowy->size() - 1;
    // The payload length is split across the header: its top two bits go in byte 1 and its low
    // eight in byte 3. The stored frame is that length plus 6 bytes.
    ramka[1] = static_cast<std::uint8_t>((krotszy >> 8) & 3);
    ramka[3] = static_cast<std::uint8_t>(krotszy & 0xFF);
    k.Odbierz(ramka);
    EXPECT_EQ(k.s.OstatniaRamkaBiezaca().size(), krotszy + 6);
    EXPECT_EQ(k.T().WykrytyTypWtrysku, -1);
    EXPECT_EQ(k.T().WartosciDodatkowe[0], 0.0);

    // A parameter block longer than the frame: only the fields inside it are read.
    RamkaTestowa ucieta = RamkaParametrow();
    Bajty u = ucieta.Zbuduj();
    const std::size_t ladunek = 14; // fixed part, block length, MAP and gas pressure
    u[1] = 0;
    u[3] = static_cast<std::uint8_t>(ladunek);
    Sterownik kk;
    kk.Odbierz(u);
    // Only the first two fields fit in 14 bytes, so P(3) and P(4) decode while P(7) and P(10) stay
    // 0.
    EXPECT_DOUBLE_EQ(kk.P(3), 1.5);
    EXPECT_DOUBLE_EQ(kk.P(4), 1.2);
    EXPECT_DOUBLE_EQ(kk.P(7), 0.0);
    EXPECT_DOUBLE_EQ(kk.P(10), 0.0);
}

// ObliczPid turns a formula number, PID length, scale and bytes into one or two values. Formula 0
// reads 1 to 4 bytes little-endian and gives 0 for lengths 0 and 5. Formula 11 multiplies by the
// scale, so 0x0100 at 0.079 gives 20.224. Formulas 13 and -1 give 0.
TEST(FormulyPid, Table) {
    struct Przypadek {
        int wzor, dlugosc;
        double skala;
        Bajty x;
        double w1, w2;
    };
    const std::vector<Przypadek> przypadki = {
        {0, 4, 1, {0x01, 0x02, 0x03, 0x04}, 0x04030201, 0},
        {0, 2, 1, {0x34, 0x12}, 0x1234, 0},
        {0, 1, 1, {0xAB}, 0xAB, 0},
        {0, 5, 1, {1, 2, 3, 4, 5}, 0, 0},
        {0, 0, 1, {}, 0, 0},
        {1, 1, 1, {255}, 100, 0},
        {2, 1, 1, {0}, -40, 0},
        {3, 1, 1, {0}, -100, 0},
        {3, 1, 1, {192}, 50, 0},
        {4, 1, 1, {10}, 30, 0},
        {5, 1, 1, {77}, 77, 0},
        {6, 2, 1, {0x1A, 0xF8}, 1726, 0},
        {7, 1, 1, {0x85}, 2, 0},
        {7, 1, 1, {0}, -64, 0},
        {8, 2, 1, {0x01, 0x00}, 2.56, 0},
        {9, 2, 1, {0x03, 0}, 0, 0},
        {9, 2, 1, {0x01, 0}, 1, 0},
        {9, 2, 1, {0x0C, 0}, 1, 0},
        {9, 2, 1, {0x11, 0}, 0, 0},
        {9, 2, 1, {0x00, 0}, 0, 0},
        {10, 2, 1, {200, 0x80}, 1.0, 0},
        {10, 2, 1, {0, 0xFF}, 0, (25500.0 - 12800.0) / 128.0},
        {11, 2, 0.079, {0x01, 0x00}, 256 * 0.079, 0},
        {11, 2, 10, {0x00, 0x02}, 20, 0},
        {12, 4, 1, {0xFF, 0xFF, 0xFF, 0xFF}, 2, 8},
        {12, 2, 1, {0xFF, 0xFF, 0xFF, 0xFF}, 2, 0}, // bytes beyond the PID's length count as 0
        {13, 1, 1, {5}, 0, 0},
        {-1, 1, 1, {5}, 0, 0},
    };
    for (const Przypadek& p : przypadki) {
        const RamkaBiezaca::TWartoscPid w = RamkaBiezaca::ObliczPid(p.wzor, p.dlugosc, p.skala, p.x);
        EXPECT_DOUBLE_EQ(w.Wartosc, p.w1) << p.wzor << "/" << p.dlugosc;
        EXPECT_DOUBLE_EQ(w.Wartosc2, p.w2) << p.wzor << "/" << p.dlugosc;
    }
}

} // namespace
