// A file replaced only by a complete write: on a full disk the save fails and
// the older file stays whole, whether the write that fails is a large one or
// the last small one.
#include "PelnyDysk.h"
#include "ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

QByteArray Czytaj(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return f.readAll();
}

// A failed ASSERT in a void helper ends only this helper, and the calling test goes on.
void Utworz(const QString& sciezka, const QByteArray& tresc) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(tresc), tresc.size());
}

struct Przypadek {
    const char* Nazwa;
    std::vector<int> Zapisy; // sizes of the writes, in order
};
// Lets gtest print a case as its name and count of writes, not as the struct's raw bytes.
void PrintTo(const Przypadek& p, std::ostream* os) {
    *os << p.Nazwa << ": " << p.Zapisy.size() << " writes";
}

class ZapisNaPelnyDysk : public ::testing::TestWithParam<Przypadek> {};

TEST_P(ZapisNaPelnyDysk, StaryPlikZostaje) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("plot.csv");
    Utworz(plik, "old;content\r\n");
    bool wynik = true;
    QString blad;
    {
        // The inner scope destroys the writer and testy::PelnyDysk before the file is read, so
        // anything they do on destruction has already happened.
        testy::PelnyDysk pelny(64 * 1024);
        TZapisPliku z(plik);
        ASSERT_TRUE(z.Otworz());
        // Each result is and-ed on the right of the call, so every write and the commit still run
        // after a failure, and one false makes the whole save false.
        for (int n : GetParam().Zapisy)
            wynik = z.Pisz(QByteArray(n, 'x')) && wynik;
        wynik = z.Zatwierdz() && wynik;
        blad = z.Blad();
    }
    EXPECT_FALSE(wynik);
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_EQ(Czytaj(plik), "old;content\r\n");
    // Only plot.csv is left, so the failed save leaves no other file in the folder.
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{"plot.csv"});
}

// Sizes against 64 * 1024 = 65536: 200000 passes it in one write, 65000 + 1000 = 66000 only with
// the last write, and 65536 + 1 by one byte.
INSTANTIATE_TEST_SUITE_P(Zapisy, ZapisNaPelnyDysk,
                         ::testing::Values(Przypadek{"JedenDuzy", {200000}},
                                           Przypadek{"OstatniMaly", {65000, 1000}},
                                           Przypadek{"WieleMalych", std::vector<int>(100, 1000)},
                                           Przypadek{"DokladniePonadLimit", {65536, 1}}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

TEST(ZapisPliku, PelnyZapisZastepujePlik) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("plot.csv");
    Utworz(plik, "old");
    TZapisPliku z(plik);
    ASSERT_TRUE(z.Otworz());
    EXPECT_TRUE(z.Pisz("new;"));
    EXPECT_TRUE(z.Pisz(QByteArray(100000, 'y')));
    EXPECT_TRUE(z.Zatwierdz());
    EXPECT_EQ(Czytaj(plik), "new;" + QByteArray(100000, 'y'));
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{"plot.csv"});
}

// After Anuluj, Pisz and Zatwierdz fail, and an object dropped without Zatwierdz leaves the file
// alone; a path in a missing folder fails at Otworz with an error text.
TEST(ZapisPliku, AnulowanyLubNieotwartyNicNieZmienia) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("plot.csv");
    Utworz(plik, "old");
    {
        TZapisPliku z(plik);
        ASSERT_TRUE(z.Otworz());
        EXPECT_TRUE(z.Pisz("new"));
        z.Anuluj();
        EXPECT_FALSE(z.Pisz("more"));
        EXPECT_FALSE(z.Zatwierdz());
    }
    {
        TZapisPliku z(plik);
        ASSERT_TRUE(z.Otworz());
        EXPECT_TRUE(z.Pisz("dropped with its object"));
    }
    EXPECT_EQ(Czytaj(plik), "old");
    TZapisPliku brak(katalog.filePath("no/such/folder/plot.csv"));
    EXPECT_FALSE(brak.Otworz());
    EXPECT_FALSE(brak.Blad().isEmpty());
    EXPECT_FALSE(brak.Pisz("x"));
    EXPECT_FALSE(brak.Zatwierdz());
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList{"plot.csv"});
}

} // namespace
