// The oscilloscope's CSV export: its text, its reading of every frame by the
// frame's own block lengths, and a write that never leaves half a file.
#include "EksportCsvOscyloskopu.h"
#include "NagraniaSymulatora.h"
#include "PelnyDysk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace EksportCsvOscyloskopu;

namespace {

std::vector<std::uint8_t> Polacz(const testy::Ramki& ramki) {
    std::vector<std::uint8_t> b;
    for (const auto& r : ramki) {
        std::vector<std::uint8_t> k(r.begin(), r.begin() + std::min<std::ptrdiff_t>(128, std::ssize(r)));
        k.resize(128, 0);
        b.insert(b.end(), k.begin(), k.end());
    }
    return b;
}

TUstawienia Ustawienia() {
    TUstawienia u;
    u.Naglowek = {"Working mode", "RPM",       "Engine load",   "MAP",       "Gas pres.", "Lambda 1",
                  "Lambda 2",     "Gas level", "Reducer temp.", "Gas temp.", "Battery"};
    for (int j = 1; j <= 8; ++j)
        u.Naglowek << QString("Petrol injection %1").arg(j) << QString("Gas injection %1").arg(j);
    u.SkalaBenzyny = 0.004;
    u.SkalaGazu = 0.1;
    return u;
}

QByteArray Czytaj(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Eight cylinders, frame layout 12, the offset that matches the channel table;
// running on gas, so the gas times show their scale.
TEST(EksportCsv, PlikWzorcowy) {
    QTemporaryDir katalog;
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 10), 12, true);
    const QString plik = katalog.filePath("eksport.csv");
    const TRaport r = Zapisz(plik, Polacz(ramki), 128, Ustawienia());
    ASSERT_EQ(r.Wynik, TWynik::Zapisano) << r.Blad.toStdString();
    EXPECT_EQ(r.Wiersze, 12);
    const QByteArray wzorzec = Czytaj(QStringLiteral(DANE_TESTOW "/eksport.csv"));
    ASSERT_FALSE(wzorzec.isEmpty());
    EXPECT_EQ(Czytaj(plik), wzorzec);
}

// The simulator's own offset (7) moves every block three bytes; the lines are
// the same, because each frame is read by its own length bytes.
TEST(EksportCsv, KazdaRamkaWedlugWlasnychBlokow) {
    const auto przy10 = testy::RamkiSymulatora(testy::Konfiguracja(12, 10), 5);
    const auto przy7 = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 5);
    for (std::size_t i = 0; i < przy10.size(); ++i)
        EXPECT_EQ(Wiersz(przy7[i], Ustawienia()), Wiersz(przy10[i], Ustawienia())) << i;
    // Layout 8's shorter parameter block still reaches the battery, and the
    // injection block follows it.
    const auto uklad8 = testy::RamkiSymulatora(testy::Konfiguracja(8, 7), 1);
    const QList<QByteArray> pola = Wiersz(uklad8[0], Ustawienia()).split(';');
    EXPECT_EQ(pola.size(), 11 + 2 * 8);
    EXPECT_FALSE(pola[10].isEmpty()); // battery
}

TEST(EksportCsv, PolaWiersza) {
    std::vector<std::uint8_t> r(128, 0);
    r[7] = 10;
    r[8] = 0x83;
    r[12] = 80; // 800 rpm
    r[14] = 18;
    r[18] = 16; // parameter block up to the battery
    const auto slowo = [&r](int p, int v) {
        r[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(v & 0xFF);
        r[static_cast<std::size_t>(p) + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    slowo(19, 105);  // MAP 1.05
    slowo(21, 130);  // gas pressure 1.3
    slowo(23, 90);   // lambda 0.45
    r[27] = 155;     // gas level 3.1
    slowo(29, 213);  // reducer 85
    slowo(31, 100);  // gas -28
    slowo(33, 2760); // battery 13.8
    r[35] = 8;       // two injectors
    slowo(36, 750);  // 3.00 ms
    slowo(38, 250);  // 1.00 ms of gas with the identification's scale
    slowo(40, 751);
    slowo(42, 0);
    TUstawienia u = Ustawienia();
    u.SkalaGazu = 0.004;
    EXPECT_EQ(Wiersz(r, u), QByteArray("3;800;18;1.05;1.3;0.45;0;3.1;85;-28;13.8;3.00;1.00;3.00;0.00"));
    u.SeparatorDziesietny = u',';
    u.SkalaGazu = 0.1;
    EXPECT_EQ(Wiersz(r, u), QByteArray("3;800;18;1,05;1,3;0,45;0;3,1;85;-28;13,8;3,00;25,00;3,00;0,00"));
    // An injection block longer than the frame stops at the frame's end.
    r[35] = 200;
    EXPECT_EQ(Wiersz(std::span(r).first(42), Ustawienia()).split(';').size(), 11 + 2);
    // Nothing measured: no line.
    r[18] = 0;
    EXPECT_TRUE(Wiersz(r, Ustawienia()).isEmpty());
    r[18] = 16;
    r[7] = 250;
    EXPECT_TRUE(Wiersz(r, Ustawienia()).isEmpty());
}

TEST(EksportCsv, RamkiBezPomiaruPominieteReszteOgonaTez) {
    QTemporaryDir katalog;
    auto b = Polacz(testy::RamkiSymulatora(testy::Konfiguracja(12, 10), 4));
    b[128 + 18] = 0;   // the second frame measured nothing
    b.push_back(0x55); // a partial frame at the end
    std::vector<std::pair<int, int>> postep;
    const TRaport r = Zapisz(katalog.filePath("a.csv"), b, 128, Ustawienia(),
                             [&](int i, int n) { postep.emplace_back(i, n); });
    ASSERT_EQ(r.Wynik, TWynik::Zapisano);
    EXPECT_EQ(r.Wiersze, 3);
    const QByteArray tekst = Czytaj(katalog.filePath("a.csv"));
    EXPECT_EQ(tekst.count("\r\n"), 4);
    EXPECT_TRUE(tekst.startsWith("Working mode;RPM;"));
    EXPECT_TRUE(tekst.endsWith("\r\n"));
    ASSERT_FALSE(postep.empty());
    EXPECT_EQ(postep.back(), std::make_pair(4, 4));
}

// A cancelled or failed export leaves no file, and an older file whole.
TEST(EksportCsv, PrzerwanyLubNieudanyNieZostawiaPliku) {
    QTemporaryDir katalog;
    const auto jedna = Polacz(testy::RamkiSymulatora(testy::Konfiguracja(12, 10), 1));
    std::vector<std::uint8_t> duzo;
    for (int i = 0; i < 20000; ++i)
        duzo.insert(duzo.end(), jedna.begin(), jedna.end());
    const QString plik = katalog.filePath("stary.csv");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    int pytania = 0;
    const TRaport r = Zapisz(plik, duzo, 128, Ustawienia(), {}, [&] { return ++pytania == 2; });
    EXPECT_EQ(r.Wynik, TWynik::Przerwano);
    EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{"stary.csv"});

    const QString zly = katalog.filePath("brak/a.csv");
    const TRaport b = Zapisz(zly, duzo, 128, Ustawienia());
    EXPECT_EQ(b.Wynik, TWynik::Blad);
    EXPECT_FALSE(b.Blad.isEmpty());
    EXPECT_FALSE(QFile::exists(zly));
}

// On a full disk the export fails and an older file stays whole, whether a
// full block or only the last short one no longer fits: the disk fills 100
// bytes before the end of the text.
TEST(EksportCsv, PelnyDyskZostawiaStaryPlik) {
    const auto jedna = Polacz(testy::RamkiSymulatora(testy::Konfiguracja(12, 10), 1));
    const qsizetype wiersz = Wiersz(jedna, Ustawienia()).size() + 2;
    // Text is sent in 256 KiB blocks: one block and a short tail after it.
    const int blokIOgon = static_cast<int>((256 * 1024 + 8 * 1024) / wiersz);
    for (const int ramki : {20000, blokIOgon, 600}) {
        SCOPED_TRACE(ramki);
        std::vector<std::uint8_t> b;
        for (int i = 0; i < ramki; ++i)
            b.insert(b.end(), jedna.begin(), jedna.end());
        QTemporaryDir katalog;
        const QString plik = katalog.filePath("stary.csv");
        const QString wzor = katalog.filePath("bez_limitu.csv");
        ASSERT_EQ(Zapisz(wzor, b, 128, Ustawienia()).Wynik, TWynik::Zapisano);
        const qint64 rozmiar = QFileInfo(wzor).size();
        ASSERT_TRUE(QFile::remove(wzor));
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stary");
        }
        TRaport r;
        {
            testy::PelnyDysk pelnyDysk(static_cast<rlim_t>(rozmiar - 100));
            r = Zapisz(plik, b, 128, Ustawienia());
        }
        EXPECT_EQ(r.Wynik, TWynik::Blad);
        EXPECT_FALSE(r.Blad.isEmpty());
        EXPECT_EQ(r.Wiersze, 0);
        EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
        EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{"stary.csv"});
    }
}

} // namespace
