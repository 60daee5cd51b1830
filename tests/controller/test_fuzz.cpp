// Random and truncated blocks and frames for every decoder. The inputs are
// exactly sized heap buffers, so the sanitizers catch any read or write past
// them; the checks below add what must hold whatever the bytes are.
#include "BlokiDanych.h"
#include "BudowaRamki.h"
#include "TSterownik.h"
#include "TransmisjaBiezaca.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using testy::Bajty;

namespace {

// Fixed-seed random source: every run draws the same sequence, so a failing input comes back on
// the next run. Both bounds of Int are inclusive, as with std::uniform_int_distribution.
struct Losowe {
    std::mt19937 gen{20240601u};
    int Int(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(gen); }
    // The length runs from 0 to maks inclusive, so the empty block is one of the inputs. About one
    // byte in four spans 0..255; the rest stay in 0..40.
    Bajty Bloki(std::size_t maks) {
        Bajty b(static_cast<std::size_t>(Int(0, static_cast<int>(maks))));
        // Mostly small values so that lengths and codes hit their valid ranges too.
        for (auto& c : b)
            c = static_cast<std::uint8_t>(Int(0, 3) == 0 ? Int(0, 255) : Int(0, 40));
        return b;
    }
    // Up to maks UTF-16 units. About one in four is drawn from 0..0x17F, which takes in control
    // characters and letters beyond one byte; the rest lie in 0x30..0x46, which holds the digits,
    // a few punctuation marks and A to F.
    QString Tekst(int maks) {
        QString t;
        const int n = Int(0, maks);
        for (int i = 0; i < n; ++i)
            t.append(QChar(static_cast<char16_t>(Int(0, 3) == 0 ? Int(0, 0x17F) : Int(0x30, 0x46))));
        return t;
    }
};

// Each of the 3000 blocks goes to every block decoder in turn. Only properties that must hold for
// any bytes are checked.
TEST(FuzzBloki, RandomAndTruncatedBlocks) {
    Losowe l;
    // 256 targets, but each pass hands the decoder a span cut to 0..256 entries, including none.
    // The decoder has to stay within the count it is given.
    std::vector<TNastawa> nastawy(256);
    for (int i = 0; i < 3000; ++i) {
        const Bajty b = l.Bloki(2100);
        TInformacjeSterownik info;
        BlokiDanych::DekodujIdentyfikacje(b, info);
        // The display name keeps its fixed prefix whatever the identification bytes hold.
        EXPECT_TRUE(info.NazwaWyswietlana.startsWith("Dornalt "));

        BlokiDanych::DekodujInformacjeNastaw(
            b, std::span<TNastawa>(nastawy).first(static_cast<std::size_t>(l.Int(0, 256))));

        const TInformacjeSamochod s = BlokiDanych::DekodujInformacjeSamochodu(b);
        EXPECT_LE(s.Vin.size(), 256);

        for (const TRekordZmiana& z : BlokiDanych::DekodujHistorieZmian(b)) {
            EXPECT_TRUE(z.Data.isValid());
            EXPECT_GE(z.Rodzaj, 0);
            EXPECT_LE(z.Rodzaj, 6);
            EXPECT_LE(z.KodKomputera.size(), 44);
        }

        // The second argument ranges over -3..300, so negative and oversized values reach the
        // decoder too.
        const BlokiDanych::TListyBledow bl = BlokiDanych::DekodujBledy(b, l.Int(-3, 300));
        for (const TBladSterownika& e : bl.Zapamietane) {
            EXPECT_GE(e.Licznik, 1);
            EXPECT_LE(e.Licznik, 254);
            EXPECT_LE(e.Cylinder, 8);
        }

        for (const TRamkaZamrozona& f : BlokiDanych::DekodujRamkiZamrozone(b)) {
            EXPECT_GE(f.KodBledu, 29);
            EXPECT_LE(f.KodBledu, 51);
        }

        std::vector<TBladObd> obd;
        BlokiDanych::DekodujBledyObd(47, b, obd);
        // At most three codes per whole 7 bytes: a 14-byte block may give six codes and a 6-byte
        // block none. Each code has exactly five characters.
        EXPECT_LE(obd.size(), b.size() / 7 * 3);
        for (const TBladObd& k : obd)
            EXPECT_EQ(k.Kod.size(), 5);

        // This decoder takes two plain integers, not the block; each ranges over -5..300.
        for (const TZdarzenia& z : BlokiDanych::DekodujZdarzenia(l.Int(-5, 300), l.Int(-5, 300))) {
            EXPECT_GE(z.Kod, 1);
            EXPECT_LE(z.Kod, 54);
        }
    }
}

// Random car data is written into an image and read back, and random histories are planned and
// written as change records.
TEST(FuzzBloki, WritersStayInsideTheirBlocks) {
    Losowe l;
    for (int i = 0; i < 2000; ++i) {
        TInformacjeSamochod info;
        info.Vin = l.Tekst(300);
        info.Marka = l.Tekst(40);
        info.ModelReduktora = l.Tekst(300);
        info.Moc = l.Int(-100000, 100000);
        const auto obraz = BlokiDanych::ZbudujInformacjeSamochodu(info);
        const TInformacjeSamochod z = BlokiDanych::DekodujInformacjeSamochodu(obraz);
        // The layout field reads back as 2 whatever was put into the other fields.
        EXPECT_EQ(z.Uklad, 2);
        // Only VINs under 200 characters must keep their length; longer ones may come back cut.
        if (info.Vin.size() < 200) {
            EXPECT_EQ(z.Vin.size(), info.Vin.size());
        }

        std::vector<TRekordZmiana> historia;
        const QDate dzis(2024, 1, 1);
        for (int n = l.Int(0, 20); n > 0; --n) {
            TRekordZmiana r;
            r.Numer = l.Int(0, 300);
            r.Rodzaj = l.Int(0, 8);
            // Every record is dated today or yesterday relative to dzis.
            r.Data = dzis.addDays(l.Int(-1, 0));
            r.KodKomputera = l.Int(0, 1) ? QStringLiteral("AB") : l.Tekst(50);
            historia.push_back(r);
        }
        const QString kod = l.Tekst(60);
        // The kind ranges over -2..9, past 0..6 at both ends. An empty result means no change is
        // planned, and the iteration skips the rest.
        const auto plan = BlokiDanych::ZaplanujZmiane(historia, l.Int(-2, 9), dzis, kod);
        if (!plan) continue;
        EXPECT_GE(plan->Numer, 0);
        // Each record takes a 32-byte slot inside 512 bytes, so the number is 0..15: number 15
        // ends at 15 * 32 + 32 = 512.
        EXPECT_LE(plan->Numer * 32 + 32, 512);
        const auto rekord = BlokiDanych::ZbudujRekordZmiany(*plan, dzis, kod);
        unsigned suma = 0;
        for (std::uint8_t c : rekord)
            suma += c;
        // The record's bytes must sum to a multiple of 256, so its checksum byte balances the
        // rest.
        EXPECT_EQ(suma & 0xFF, 0u);
    }
}

// The frame decoder is called directly with fixed targets. State and effects carry over from one
// frame to the next, so damaged frames also meet state left by earlier ones.
TEST(FuzzTransmisja, RandomFramesToThePureDecoder) {
    Losowe l;
    // Deliberately short targets: the decoder must respect whatever it is given.
    std::vector<TParametrBiezacy> parametry(static_cast<std::size_t>(20));
    std::vector<TPidObd> pidy(3);
    // PID numbers are given as 256 plus the PID.
    pidy[0].Numer = 256 + 0x0C;
    pidy[0].DlugoscDanych = 2;
    pidy[0].Wzor = 6;
    pidy[1].Numer = 256 + 0x24;
    pidy[1].DlugoscDanych = 4;
    pidy[1].Wzor = 12;
    pidy[2].Numer = 256 + 0x01;
    pidy[2].DlugoscDanych = 9; // longer than any formula reads
    pidy[2].Wzor = 0;
    // Six 100-byte maps: the first four go to the OBD slots, the fifth to petrol and the sixth to
    // gas.
    std::vector<std::vector<std::uint8_t>> mapy(6, std::vector<std::uint8_t>(100));
    TTransmisjaBiezaca t;
    RamkaBiezaca::TCel cel;
    // The target points at t, so the checks after each frame read what the decoder wrote there.
    cel.Transmisja = &t;
    cel.Parametry = parametry;
    cel.Pidy = pidy;
    for (int m = 0; m < 4; ++m)
        cel.MapyObd[static_cast<std::size_t>(m)] = mapy[static_cast<std::size_t>(m)];
    cel.MapaBenzyny = mapy[4];
    cel.MapaGazu = mapy[5];
    RamkaBiezaca::TStan stan;
    RamkaBiezaca::TSkutki skutki;

    // Half of the frames are pure noise. The other half are built frames that are then corrupted
    // and cut.
    for (int i = 0; i < 20000; ++i) {
        Bajty ramka;
        if (l.Int(0, 1)) {
            ramka = l.Bloki(1100);
        } else {
            // A well-formed frame, then bytes flipped and the end cut off.
            testy::RamkaTestowa r;
            r.Wtryski.assign(static_cast<std::size_t>(l.Int(0, 40)), 1);
            r.Obd = l.Bloki(60);
            r.WierszMapy = l.Bloki(50);
            if (l.Int(0, 1)) r.Koncowy = l.Bloki(20);
            ramka = r.Zbuduj();
            // Up to four bytes are overwritten at random positions.
            for (int n = l.Int(0, 4); n > 0; --n)
                ramka[static_cast<std::size_t>(l.Int(0, static_cast<int>(ramka.size()) - 1))] =
                    static_cast<std::uint8_t>(l.Int(0, 255));
            // The new length runs from 0 to the full size, so the cut can drop the whole frame or
            // nothing.
            ramka.resize(static_cast<std::size_t>(l.Int(0, static_cast<int>(ramka.size()))));
        }
        RamkaBiezaca::TUstawienia ust;
        // Cylinder counts range over -2..12, beyond the valid ones in both directions.
        ust.LiczbaCylindrow = l.Int(-2, 12);
        ust.CisnienieAbsolutne = l.Int(0, 1);
        ust.BajtIdentyfikacji3 = l.Int(0, 9);
        RamkaBiezaca::Dekoduj(ramka, ust, stan, cel, skutki);
        EXPECT_GE(t.WykrytyTypWtrysku, -1);
        EXPECT_LE(t.WykrytyTypWtrysku, 2);
        EXPECT_GE(t.PoziomGazuWyswietlany, -1);
        EXPECT_LE(t.PoziomGazuWyswietlany, 4);
        // skutki is reused across iterations, and its event list must never hold more than two
        // entries.
        EXPECT_LE(skutki.Zdarzenia.size(), 2u);
    }
}

// Random receive buffers and images are fed through the controller's public calls rather than the
// free decoders.
TEST(FuzzTransmisja, RandomReceiveBufferThroughTheControllerObject) {
    Losowe l;
    TSterownik s;
    int zdarzenia = 0;
    // The handler only counts. The final check asks for no particular count; this test is about
    // the calls themselves.
    s.UstawObslugeZdarzen([&](TZdarzenie, const TDaneZdarzenia&) { ++zdarzenia; });
    for (int i = 0; i < 3000; ++i) {
        // Whatever the header says, the frame read stays inside the receive buffer.
        Bajty bufor = l.Bloki(2048);
        // The buffer is padded to 2048 with one random fill byte. Bytes 1 and 3, which hold the
        // frame length, are then set at random.
        bufor.resize(2048, static_cast<std::uint8_t>(l.Int(0, 255)));
        bufor[1] = static_cast<std::uint8_t>(l.Int(0, 255));
        bufor[3] = static_cast<std::uint8_t>(l.Int(0, 255));
        s.WstawRamkeOdbiorcza(bufor);
        s.ObsluzTransmisjeBiezaca();
        // Length = 6 + (low two bits of byte 1) * 256 + byte 3. For example, byte 1 = 0x07 and
        // byte 3 = 10 give 6 + 3 * 256 + 10 = 784. The largest is 6 + 1023 = 1029, which fits in
        // 2048.
        EXPECT_EQ(s.OstatniaRamkaBiezaca().size(), 6u + ((bufor[1] & 3u) << 8) + bufor[3]);

        // Images arrive at any offset; the decoders read them whole.
        const Bajty blok = l.Bloki(600);
        // Any of ten values is cast to the image kind.
        const auto rodzaj = static_cast<TSterownik::TObraz>(l.Int(0, 9));
        const std::size_t przes = static_cast<std::size_t>(l.Int(0, 2200));
        // The offset may lie past the image's end. The return value is the number of bytes taken.
        const std::size_t ile = s.WczytajObraz(rodzaj, blok, przes);
        // The bytes taken must end within the image. An offset at or past its end must take
        // nothing.
        EXPECT_LE(przes + ile, std::max(s.Obraz(rodzaj).size(), przes));
        s.DekodujInformacjeNastaw();
        s.DekodujInformacjeSamochodu();
        s.DekodujHistorieZmian();
        s.DekodujBledy();
        s.DekodujRamkiZamrozone();
        // Codes arrive under one of four numbers, 47..50.
        s.PrzyjmijBledyObd(47 + l.Int(0, 3), blok);
        // Adding a change and re-reading the controller information happen on about one iteration
        // in 21.
        if (l.Int(0, 20) == 0) s.DodajZmiane(l.Int(0, 6));
        if (l.Int(0, 20) == 0) s.DekodujInformacjeSterownika();
    }
    EXPECT_GE(zdarzenia, 0);
}

} // namespace
