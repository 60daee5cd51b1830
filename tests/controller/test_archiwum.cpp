// Settings (.dSet) and recording (.dScope) archives: layout, round trips,
// older layouts, refused files and the dialogs around them.
#include "ArchiwumUstawien.h"
#include "InterakcjaTestowa.h"
#include "TSterownik.h"
#include "ZipArchive.h"
#include "ZipOlbrzymiWpis.h"
#include "ZipSilneSzyfrowanie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <map>
#include <ostream>
#include <sys/resource.h>

namespace {

using platform::ZipArchive;
namespace A = ArchiwumUstawien;

// Ten MiB (10 × 1024 × 1024) is the recording length these cases probe: a recording this long
// reads, and one byte more is refused. Wpis_ allows entries one byte over it.
constexpr int Mb10 = 10485760;

// The same seed always gives the same bytes, so expected blocks can be rebuilt. n/4 + 1 words
// cover n bytes even when n is not a multiple of 4, and only the first n are copied.
QByteArray Losowe(int n, quint32 ziarno) {
    std::vector<quint32> slowa(static_cast<std::size_t>(n / 4 + 1));
    QRandomGenerator g(ziarno);
    g.fillRange(slowa.data(), slowa.size());
    return QByteArray(reinterpret_cast<const char*>(slowa.data()), n);
}

// Byte vectors let EXPECT_EQ compare QByteArray, spans and arrays by content and print the
// differing bytes. The template covers any container with begin and end.
std::vector<std::uint8_t> Bajty(const QByteArray& b) {
    return {b.begin(), b.end()};
}
template <typename S> std::vector<std::uint8_t> Bajty(S s) {
    return {s.begin(), s.end()};
}

// Random blocks for a layout; the identification asks for a full multiplier.
std::array<QByteArray, 18> LosoweBloki(A::TUklad uklad, const A::TOpis& opis, quint32 ziarno) {
    // Indexed by block number. Numbers not in the layout stay empty, and each present block gets
    // its own seed (ziarno + number), so no two blocks match.
    std::array<QByteArray, 18> b;
    for (const A::TBlok& k : A::KolejnoscBlokow(uklad, opis))
        b[static_cast<std::size_t>(k.Numer)] = Losowe(k.Rozmiar, ziarno + static_cast<quint32>(k.Numer));
    b[1][0] = 0;  // not a boot-loader identification
    b[1][73] = 0; // multiplier length 512, little-endian
    b[1][74] = 2;
    return b;
}

// Blocks are joined in the layout's order, which for version 2 puts 13 before 12; empty slots add
// nothing.
QByteArray SkladajSet(A::TUklad uklad, const A::TOpis& opis, const std::array<QByteArray, 18>& bloki) {
    QByteArray set;
    for (const A::TBlok& k : A::KolejnoscBlokow(uklad, opis))
        set += bloki[static_cast<std::size_t>(k.Numer)];
    return set;
}

// Entries default to the archive password; the refused-file cases pass another one as the third
// field.
struct Wpis {
    QString Nazwa;
    QByteArray Dane;
    QByteArray Haslo = TSterownik::ZbudujHasloArchiwum();
};

// An ASSERT inside a void helper only leaves the helper, so a failed build shows as a failure
// without stopping the calling test. Truncate replaces any earlier file at the path.
void ZbudujArchiwum(const QString& sciezka, const std::vector<Wpis>& wpisy) {
    auto zip = ZipArchive::openFile(sciezka, ZipArchive::Mode::Truncate);
    ASSERT_TRUE(zip);
    for (const Wpis& w : wpisy)
        ASSERT_TRUE(zip->write(w.Nazwa, w.Dane, w.Haslo)) << w.Nazwa.toStdString();
    ASSERT_TRUE(zip->commit());
}

// Returns an empty array when the archive cannot be opened and "<missing>" when the entry cannot
// be read, so the two outcomes stay distinguishable. The limit lets a full Mb10 recording through.
QByteArray Wpis_(const QString& sciezka, const QString& nazwa) {
    auto zip = ZipArchive::openFile(sciezka, ZipArchive::Mode::Read);
    if (!zip) return {};
    zip->setEntryLimit(Mb10 + 1);
    return zip->read(nazwa, TSterownik::ZbudujHasloArchiwum()).value_or(QByteArray("<missing>"));
}

// A controller object with its events recorded.
struct Obiekt {
    // Events are cleared after the handler and interaction are installed, so a case sees only what
    // its own calls announce. The waiting functions do nothing, so no call blocks.
    Obiekt() {
        S.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { Zdarzenia.push_back(kod); });
        Zdarzenia.clear();
        S.UstawInterakcje(&U);
        S.UstawFunkcjeCzekania([](int) {}, [] {});
    }
    TSterownik S;
    TInterakcjaTestowa U;
    std::vector<TZdarzenie> Zdarzenia;
};

class Archiwum : public ::testing::Test {
protected:
    QString Plik(const QString& nazwa) const { return Katalog.filePath(nazwa); }
    // Every file of a case lives here and is removed when the fixture is destroyed.
    QTemporaryDir Katalog;
    TSterownik Wzor; // for the layout descriptors
    // Block descriptors of layouts 1 and 2, as the controller object defines them.
    const A::TOpis& Opis1() const { return Wzor.OpisUkladuArchiwum(1); }
    const A::TOpis& Opis2() const { return Wzor.OpisUkladuArchiwum(2); }
};

// --- Layout and pure pieces ---

TEST_F(Archiwum, PasswordIsFixedHexBuiltAtRunTime) {
    const QByteArray haslo = TSterownik::ZbudujHasloArchiwum();
    ASSERT_EQ(haslo.size(), 32);
    for (char c : haslo)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << c;
    // Every file ever written depends on this value: it must never change.
    EXPECT_EQ(haslo, QByteArray("5CB03B0176BEED4780FC0F3D7A6AA1E3"));
}

TEST_F(Archiwum, SetSizesAndBlockOrder) {
    // The three layouts are 12416, 6272 and 4608 bytes; the old layout needs no descriptor.
    EXPECT_EQ(A::RozmiarSet(A::TUklad::Wersja2, Opis2()), 12416);
    EXPECT_EQ(A::RozmiarSet(A::TUklad::Wersja1, Opis1()), 6272);
    EXPECT_EQ(A::RozmiarSet(A::TUklad::Stary, {}), 4608);
    std::vector<int> kolejnosc;
    for (const A::TBlok& b : A::KolejnoscBlokow(A::TUklad::Wersja2, Opis2()))
        kolejnosc.push_back(b.Numer);
    // Version 2 has no block 0 or 11, and 13 comes before 12.
    EXPECT_EQ(kolejnosc, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 12, 14, 15, 16, 17}));
    // The header is 100 bytes: four fixed leading bytes followed by 96 zeros.
    EXPECT_EQ(A::ZbudujNaglowek(2).left(4), QByteArray("\x02\x24\x01\x02", 4));
    EXPECT_EQ(A::ZbudujNaglowek(2).size(), 100);
    EXPECT_EQ(A::ZbudujNaglowek(2).mid(4), QByteArray(96, '\0'));
}

TEST_F(Archiwum, WorkStateLogLines) {
    struct Przypadek {
        const char* linia;
        std::vector<std::pair<int, double>> oczekiwane;
    };
    // Each line is "code;time" with a non-negative integer code and a non-negative number. Spaces
    // and a carriage return are trimmed. A negative value, a non-numeric field, a third field or
    // no separator drops the line, and 0;0 is kept.
    const Przypadek przypadki[] = {
        {"12;3.5", {{12, 3.5}}},
        {" 3 ; 2.25 \r", {{3, 2.25}}},
        {"x;3", {}},
        {"5;-1", {}},
        {"-1;4", {}},
        {"7;abc", {}},
        {"4;1;2", {}},
        {"no separator", {}},
        {"", {}},
        {"0;0", {{0, 0}}},
    };
    for (const Przypadek& p : przypadki) {
        std::vector<std::pair<int, double>> wynik;
        // A newline is appended so each case is a complete line.
        for (const auto& z : A::ParsujRejestr(QByteArray(p.linia) + "\n"))
            wynik.emplace_back(z.Kod, z.Czas);
        EXPECT_EQ(wynik, p.oczekiwane) << p.linia;
    }
    // Written values come back exactly, whatever their decimal form.
    const std::vector<TZdarzenieRejestruStanuPracy> rejestr = {
        {1, 0.1}, {2, 1e-7}, {3, 123456.789}, {44, 1.0 / 3}};
    // 0.1, 1e-7 and 1/3 have no short exact decimal form, so they only come back equal if
    // ZbudujRejestr writes enough digits.
    const auto wynik = A::ParsujRejestr(A::ZbudujRejestr(rejestr));
    ASSERT_EQ(wynik.size(), rejestr.size());
    for (std::size_t i = 0; i < wynik.size(); ++i) {
        EXPECT_EQ(wynik[i].Kod, rejestr[i].Kod);
        EXPECT_EQ(wynik[i].Czas, rejestr[i].Czas);
    }
    // A single record is written as plain "3.5" with a CRLF line end.
    EXPECT_EQ(A::ZbudujRejestr({{12, 3.5}}), QByteArray("12;3.5\r\n"));
}

TEST_F(Archiwum, OldWorkStateLogLines) {
    // Old lines split at the first run of several spaces into event and time; a single space does
    // not split. Both parts are trimmed, and a line without such a run gets the time "-".
    const auto r = A::ParsujRejestrOld("Start   12:00:01\r\nplain line\r\n  a b    c   d  \r\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Zdarzenie, "Start");
    EXPECT_EQ(r[0].Czas, "12:00:01");
    EXPECT_EQ(r[1].Zdarzenie, "plain line");
    EXPECT_EQ(r[1].Czas, "-");
    EXPECT_EQ(r[2].Zdarzenie, "a b");
    EXPECT_EQ(r[2].Czas, "c   d");
}

TEST_F(Archiwum, DefaultFileName) {
    const QDateTime t(QDate(2024, 1, 2), QTime(3, 4, 5));
    struct Przypadek {
        const char* marka;
        const char* model;
        const char* nazwa;
    };
    const Przypadek przypadki[] = {
        {"  bmw ", "x5", "BMW_X5_20240102_030405"},
        {"", "   ", "Mark_Model_20240102_030405"},
        {"A/B", "C:D*?", "A_B_C_D___20240102_030405"},
        {"..", "x\\y\"<>|", ".._X_Y_____20240102_030405"},
        {"Škoda", "octavia\t2", "ŠKODA_OCTAVIA_2_20240102_030405"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(A::DomyslnaNazwaPliku(QString::fromUtf8(p.marka), QString::fromUtf8(p.model), t),
                  QString::fromUtf8(p.nazwa))
            << p.marka;
}

// --- Round trips ---

TEST_F(Archiwum, EveryBlockAndTheLogRoundTrip) {
    const auto bloki = LosoweBloki(A::TUklad::Wersja2, Opis2(), 7);
    const QString f1 = Plik("f1.dSet");
    // A version 2 file with a two-record log, every block filled from seed 7.
    ZbudujArchiwum(f1, {{"header", A::ZbudujNaglowek(2)},
                        {"set", SkladajSet(A::TUklad::Wersja2, Opis2(), bloki)},
                        {"rsp", "5;1.25\r\n9;2.5\r\n"}});

    Obiekt a;
    // Mode 0 opens a .dSet; mode 1, used further on, opens a .dScope.
    ASSERT_TRUE(a.S.OdczytajPlikUstawien(0, f1, false));
    // Disconnect first; the file's blocks are announced after the pages' data.
    ASSERT_FALSE(a.Zdarzenia.empty());
    EXPECT_EQ(a.Zdarzenia.front(), TZdarzenie::Rozlaczono);
    using Z = TZdarzenie;
    // Only the tail is pinned: HistoriaZmian appears twice, and PlikWczytany closes the load.
    const std::vector<TZdarzenie> koniec = {Z::HistoriaZmian,       Z::Bledy,         Z::RejestrStanuPracy,
                                            Z::IdentyfikacjaZPliku, Z::NastawyZPliku, Z::MapyZPliku,
                                            Z::InformacjeSamochodu, Z::HistoriaZmian, Z::PlikWczytany};
    ASSERT_GE(a.Zdarzenia.size(), koniec.size());
    EXPECT_EQ(std::vector<TZdarzenie>(a.Zdarzenia.end() - static_cast<std::ptrdiff_t>(koniec.size()),
                                      a.Zdarzenia.end()),
              koniec);
    // A successful load remembers the file name and makes its folder the settings save folder.
    EXPECT_EQ(a.S.PobierzNazwePlikuUstawien(), f1);
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Ustawienia, Katalog.path());

    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Identyfikacja)), Bajty(bloki[1]));
    EXPECT_EQ(Bajty(a.S.ObrazNastaw()), Bajty(bloki[3]));
    // A setting's value is the byte at its id in block 3, checked at both ends and in between.
    for (int id : {0, 1, 63, 200, 255})
        EXPECT_EQ(a.S.PobierzNastawe(id).Wartosc, static_cast<std::uint8_t>(bloki[3][id])) << id;
    EXPECT_EQ(Bajty(a.S.ObrazMapyBenzyny()), Bajty(bloki[4]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyGazu()), Bajty(bloki[5]));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Bledy)), Bajty(bloki[6]));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Samochod)), Bajty(bloki[7]));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Historia)), Bajty(bloki[8]));
    EXPECT_EQ(Bajty(a.S.ObrazKorektyObrotow()), Bajty(bloki[9]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyMnoznika()), Bajty(bloki[10]));
    EXPECT_EQ(Bajty(a.S.TablicaSumCisnienObrotow()), Bajty(bloki[12]));
    EXPECT_EQ(Bajty(a.S.TablicaCisnienGazuObrotow()), Bajty(bloki[13]));
    ASSERT_EQ(a.S.PobierzRejestrStanuPracy().size(), 2u);
    EXPECT_EQ(a.S.PobierzRejestrStanuPracy()[1].Kod, 9);
    EXPECT_EQ(a.S.PobierzRejestrStanuPracy()[1].Czas, 2.5);

    // Saved again, every block the object holds comes back byte for byte; the
    // settings information and the OBD maps are the object's own.
    const QByteArray info = Losowe(1024, 99);
    // Block 2 is loaded directly so the saved file's block 2 can be predicted.
    a.S.WczytajObraz(TSterownik::TObraz::InformacjeNastaw,
                     std::span(reinterpret_cast<const std::uint8_t*>(info.data()), 1024));
    const QString f2 = Plik("f2.dSet");
    ASSERT_TRUE(a.S.ZapiszPlikUstawien(0, f2));
    // A successful save ends with FolderyZapisu.
    EXPECT_EQ(a.Zdarzenia.back(), TZdarzenie::FolderyZapisu);
    auto oczekiwane = bloki;
    oczekiwane[2] = info;
    // OBD maps 0 to 3 fill blocks 14 to 17 at 1024 bytes each, taken from whatever the object
    // holds.
    for (int k = 0; k < 4; ++k) {
        const auto m = a.S.ObrazMapyObd(k);
        oczekiwane[static_cast<std::size_t>(14 + k)] =
            QByteArray(reinterpret_cast<const char*>(m.data()), 1024);
    }
    EXPECT_EQ(Wpis_(f2, "set"), SkladajSet(A::TUklad::Wersja2, Opis2(), oczekiwane));
    EXPECT_EQ(Wpis_(f2, "header"), A::ZbudujNaglowek(2));
    EXPECT_EQ(Wpis_(f2, "rsp"), QByteArray("5;1.25\r\n9;2.5\r\n"));
    // A settings file gets no recording entry.
    EXPECT_EQ(Wpis_(f2, "scope"), QByteArray("<missing>"));
}

TEST_F(Archiwum, FullRecordingRoundTrip) {
    Obiekt a;
    // A full Mb10 recording, the largest accepted.
    const QByteArray nagranie = Losowe(Mb10, 3);
    // The test interaction answers the save dialog with this path.
    a.U.PlikDoZapisu = Plik("rec.dScope");
    a.S.UstawRejestrStanuPracy({{31, 0.5}, {32, 12.75}});
    a.S.ZapiszOscyloskop(reinterpret_cast<const std::uint8_t*>(nagranie.constData()), nagranie.size());
    // Saving a recording announces FolderyZapisu alone and opens exactly one dialog.
    ASSERT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu});
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Oscyloskop, Katalog.path());
    ASSERT_EQ(a.U.DialogiZapisu.size(), 1u);
    EXPECT_EQ(a.U.DialogiZapisu[0].DomyslneRozszerzenie, "*.dScope");

    Obiekt b;
    // A second object reads the file back in mode 1, so the two objects share nothing but the
    // file.
    ASSERT_TRUE(b.S.OdczytajPlikUstawien(1, a.U.PlikDoZapisu, false));
    EXPECT_TRUE(b.S.CzyOscyloskopZPliku());
    ASSERT_EQ(b.S.PobierzDlugoscWczytanegoOscyloskopu(), Mb10);
    EXPECT_TRUE(std::equal(nagranie.begin(), nagranie.end(),
                           reinterpret_cast<const char*>(b.S.PobierzBuforOscyloskopu().data())));
    ASSERT_GE(b.Zdarzenia.size(), 2u);
    // OscyloskopZPliku comes just before the closing PlikWczytany.
    EXPECT_EQ(b.Zdarzenia[b.Zdarzenia.size() - 2], TZdarzenie::OscyloskopZPliku);
    EXPECT_EQ(b.Zdarzenia.back(), TZdarzenie::PlikWczytany);
    ASSERT_EQ(b.S.PobierzRejestrStanuPracy().size(), 2u);
    EXPECT_EQ(b.S.PobierzRejestrStanuPracy()[1].Czas, 12.75);
    EXPECT_EQ(b.S.PobierzSciezkiZapisu().Oscyloskop, Katalog.path());

    // A shorter recording read afterwards leaves nothing of the longer one behind.
    Obiekt c;
    const QByteArray krotkie("abc");
    c.U.PlikDoZapisu = Plik("short.dScope");
    c.S.ZapiszOscyloskop(reinterpret_cast<const std::uint8_t*>(krotkie.constData()), 3);
    // b, which holds the Mb10 recording, now reads c's 3-byte file. Byte 3 and the last byte of
    // the buffer must be 0, so the buffer is cleared and not merely overwritten.
    ASSERT_TRUE(b.S.OdczytajPlikUstawien(1, c.U.PlikDoZapisu, false));
    EXPECT_EQ(b.S.PobierzDlugoscWczytanegoOscyloskopu(), 3);
    EXPECT_EQ(b.S.PobierzBuforOscyloskopu()[3], 0);
    EXPECT_EQ(b.S.PobierzBuforOscyloskopu()[Mb10 - 1], 0);
}

// A log entry far longer than any recording makes keeps the records a full
// recording can make, says in red what it dropped, and the file still opens.
// Empty lines of an older file are records too, so its log is bounded alike.
TEST_F(Archiwum, OversizedLogIsBoundedAndTheFileStillOpens) {
    const qsizetype nadmiar = 1000;
    // NajwiecejRekordowRejestru + 1000 records, so exactly 1000 must be dropped and the red line
    // names " 1000 ".
    QByteArray rsp;
    for (qsizetype i = 0; i < A::NajwiecejRekordowRejestru + nadmiar; ++i)
        rsp += "5;1\n";
    const auto bloki = LosoweBloki(A::TUklad::Wersja2, Opis2(), 5);
    const QString nowy = Plik("long.dSet");
    ZbudujArchiwum(nowy, {{"header", A::ZbudujNaglowek(2)},
                          {"set", SkladajSet(A::TUklad::Wersja2, Opis2(), bloki)},
                          {"rsp", rsp}});
    const auto stare = LosoweBloki(A::TUklad::Stary, {}, 6);
    const QString stary = Plik("long-old.dSet");
    // The old layout's log is Mb10 − 1 bare newlines, each an empty record, far above the limit.
    ZbudujArchiwum(
        stary, {{"set", SkladajSet(A::TUklad::Stary, {}, stare)}, {"rsp.rsp", QByteArray(Mb10 - 1, '\n')}});

    Obiekt a;
    std::vector<std::pair<QString, unsigned>> log;
    // The second argument is the line's colour; 0x0000FF is the value counted as red here.
    a.S.UstawLog([&log](const QString& t, unsigned k) { log.emplace_back(t, k); });
    ASSERT_TRUE(a.S.OdczytajPlikUstawien(0, nowy, false));
    EXPECT_EQ(static_cast<qsizetype>(a.S.PobierzRejestrStanuPracy().size()), A::NajwiecejRekordowRejestru);
    EXPECT_EQ(a.Zdarzenia.back(), TZdarzenie::PlikWczytany);
    const auto czerwone = [&log] {
        return std::count_if(log.begin(), log.end(), [](const auto& l) { return l.second == 0x0000FFu; });
    };
    ASSERT_EQ(czerwone(), 1);
    EXPECT_TRUE(std::find_if(log.begin(), log.end(), [](const auto& l) {
                    return l.second == 0x0000FFu && l.first.contains(QStringLiteral(" 1000 "));
                }) != log.end());

    ASSERT_TRUE(a.S.OdczytajPlikUstawien(0, stary, false));
    EXPECT_EQ(static_cast<qsizetype>(a.S.PobierzRejestrStanuPracyOld().size()), A::NajwiecejRekordowRejestru);
    // The old file adds exactly one more red line.
    EXPECT_EQ(czerwone(), 2);
}

// The report's save: the recording is set without a dialog, replacing all of
// an earlier, longer one.
TEST_F(Archiwum, RecordingSetWithoutDialog) {
    Obiekt a;
    // 5000 bytes, then 300: byte 300 reading 0 shows that the longer recording's tail was cleared.
    a.S.UstawNagranie(Bajty(Losowe(5000, 8)));
    const QByteArray krotkie = Losowe(300, 9);
    a.S.UstawNagranie(Bajty(krotkie));
    EXPECT_EQ(a.S.PobierzBuforOscyloskopu()[300], 0);
    EXPECT_TRUE(a.U.DialogiZapisu.empty());
    // Mode 1 writes the recording set by UstawNagranie as the "scope" entry.
    ASSERT_TRUE(a.S.ZapiszPlikUstawien(1, Plik("raport.dScope")));
    EXPECT_EQ(Wpis_(Plik("raport.dScope"), "scope"), krotkie);
    // Files written before the recording was deflated at its fastest level
    // still read back.
    ZbudujArchiwum(Plik("stary.dScope"), {{"header", A::ZbudujNaglowek(2)},
                                          {"set", QByteArray(A::RozmiarSet(A::TUklad::Wersja2, Opis2()), 0)},
                                          {"scope", krotkie},
                                          {"rsp", QByteArray()}});
    Obiekt b;
    // An archive written through ZipArchive::write, with a 300-byte "scope" entry, must load in
    // full.
    ASSERT_TRUE(b.S.OdczytajPlikUstawien(1, Plik("stary.dScope"), false));
    EXPECT_EQ(b.S.PobierzDlugoscWczytanegoOscyloskopu(), 300);
}

// --- Older layouts ---

TEST_F(Archiwum, VersionOneReadsBlocksOneToTenOnly) {
    const auto bloki = LosoweBloki(A::TUklad::Wersja1, Opis1(), 11);
    const QString f = Plik("v1.dSet");
    ZbudujArchiwum(f, {{"header", A::ZbudujNaglowek(1)},
                       {"set", SkladajSet(A::TUklad::Wersja1, Opis1(), bloki)},
                       {"rsp", "4;8\r\n"}});
    Obiekt a;
    // 0x5A marks the table. Version 1 has no block 12, so this table must survive the load.
    std::fill(a.S.TablicaSumCisnienObrotow().begin(), a.S.TablicaSumCisnienObrotow().end(), 0x5A);
    ASSERT_TRUE(a.S.OdczytajPlikUstawien(0, f, false));
    EXPECT_EQ(Bajty(a.S.ObrazMapyGazu()), Bajty(bloki[5]));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Historia)), Bajty(bloki[8]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyMnoznika()), Bajty(bloki[10]));
    EXPECT_EQ(a.S.TablicaSumCisnienObrotow()[1023], 0x5A);
    // The other table reads 0 after a version 1 load.
    EXPECT_EQ(a.S.TablicaCisnienGazuObrotow()[0], 0);
    ASSERT_EQ(a.S.PobierzRejestrStanuPracy().size(), 1u);
    EXPECT_EQ(a.S.PobierzRejestrStanuPracy()[0].Kod, 4);
}

class StaryUklad : public Archiwum, public ::testing::WithParamInterface<bool> {};

TEST_P(StaryUklad, ReadsFixedLayoutWithItsLogAndRecording) {
    const bool zNaglowkiem = GetParam(); // a header with version 0 means the same
    const auto bloki = LosoweBloki(A::TUklad::Stary, {}, 21);
    // The old layout names its log "rsp.rsp" and its recording "trs.trs".
    std::vector<Wpis> wpisy = {{"set", SkladajSet(A::TUklad::Stary, {}, bloki)},
                               {"rsp.rsp", "Gas on   00:01\r\nOdd line\r\n"},
                               {"trs.trs", "recording"}};
    if (zNaglowkiem) wpisy.insert(wpisy.begin(), {"header", A::ZbudujNaglowek(0)});
    const QString f = Plik("old.dScope");
    ZbudujArchiwum(f, wpisy);

    Obiekt a;
    // A record placed in the new log beforehand must still be there afterwards.
    a.S.UstawRejestrStanuPracy({{1, 1}});
    ASSERT_TRUE(a.S.OdczytajPlikUstawien(1, f, false));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Identyfikacja)), Bajty(bloki[1]));
    EXPECT_EQ(Bajty(a.S.ObrazNastaw()), Bajty(bloki[3]));
    EXPECT_EQ(Bajty(a.S.Obraz(TSterownik::TObraz::Samochod)), Bajty(bloki[7]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyBenzyny()), Bajty(bloki[4]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyGazu()), Bajty(bloki[5]));
    EXPECT_EQ(Bajty(a.S.ObrazKorektyObrotow()), Bajty(bloki[9]));
    EXPECT_EQ(Bajty(a.S.ObrazMapyMnoznika()), Bajty(bloki[10]));
    const auto& stary = a.S.PobierzRejestrStanuPracyOld();
    ASSERT_EQ(stary.size(), 2u);
    EXPECT_EQ(stary[0].Zdarzenie, "Gas on");
    EXPECT_EQ(stary[1].Czas, "-");
    EXPECT_EQ(a.S.PobierzRejestrStanuPracy().size(), 1u); // the new log is not touched
    // 9 is the length of "recording".
    EXPECT_EQ(a.S.PobierzDlugoscWczytanegoOscyloskopu(), 9);
    // An old file announces the old log once, and announces neither the new log nor errors.
    EXPECT_EQ(std::count(a.Zdarzenia.begin(), a.Zdarzenia.end(), TZdarzenie::RejestrStanuPracyOld), 1);
    EXPECT_EQ(std::count(a.Zdarzenia.begin(), a.Zdarzenia.end(), TZdarzenie::RejestrStanuPracy), 0);
    EXPECT_EQ(std::count(a.Zdarzenia.begin(), a.Zdarzenia.end(), TZdarzenie::Bledy), 0);
}

INSTANTIATE_TEST_SUITE_P(BezNaglowkaLubWersja0, StaryUklad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "HeaderVersion0" : "NoHeader");
                         });

// --- Refused files ---

struct ZlyPlik {
    // A case name and a builder that writes the bad file from a valid set.
    const char* nazwa;
    std::function<void(const QString& sciezka, const QByteArray& dobrySet)> zbuduj;
};
// Lets gtest print a case by its name instead of raw bytes.
void PrintTo(const ZlyPlik& p, std::ostream* os) {
    *os << p.nazwa;
}

class OdrzuconyPlik : public Archiwum, public ::testing::WithParamInterface<ZlyPlik> {};

TEST_P(OdrzuconyPlik, EventFortySixAndNothingChanges) {
    // A model with a loaded file and a recording of its own.
    const auto bloki = LosoweBloki(A::TUklad::Wersja2, Opis2(), 5);
    // Seed 5 fills the good file's blocks, and its recording is "12345".
    const QByteArray set = SkladajSet(A::TUklad::Wersja2, Opis2(), bloki);
    const QString dobry = Plik("good.dScope");
    ZbudujArchiwum(dobry,
                   {{"header", A::ZbudujNaglowek(2)}, {"set", set}, {"scope", "12345"}, {"rsp", "1;2\r\n"}});
    Obiekt a;
    ASSERT_TRUE(a.S.OdczytajPlikUstawien(1, dobry, false));
    const auto mapa = Bajty(a.S.ObrazMapyBenzyny());
    const auto nastawy = Bajty(a.S.ObrazNastaw());
    const auto sciezki = a.S.PobierzSciezkiZapisu();

    const QString zly = Plik("bad.dScope");
    QByteArray innySet = set;
    // XOR with 0x55 changes every byte, so a bad file wrongly accepted would visibly change the
    // maps and settings.
    for (char& c : innySet)
        c = static_cast<char>(c ^ 0x55);
    GetParam().zbuduj(zly, innySet);
    // Cleared so the failed load's events are seen alone.
    a.Zdarzenia.clear();
    EXPECT_FALSE(a.S.OdczytajPlikUstawien(1, zly, false));
    // A refusal yields exactly one BladOdczytuPliku and leaves the good file's name, folders,
    // recording and log in place.
    EXPECT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::BladOdczytuPliku});
    EXPECT_EQ(Bajty(a.S.ObrazMapyBenzyny()), mapa);
    EXPECT_EQ(Bajty(a.S.ObrazNastaw()), nastawy);
    EXPECT_EQ(a.S.PobierzNazwePlikuUstawien(), dobry);
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Oscyloskop, sciezki.Oscyloskop);
    EXPECT_EQ(a.S.PobierzDlugoscWczytanegoOscyloskopu(), 5);
    EXPECT_EQ(a.S.PobierzBuforOscyloskopu()[0], '1');
    EXPECT_TRUE(a.S.CzyOscyloskopZPliku());
    ASSERT_EQ(a.S.PobierzRejestrStanuPracy().size(), 1u);
}

// Built once for all the lambdas of the cases below.
const QByteArray Naglowek2 = A::ZbudujNaglowek(2);

INSTANTIATE_TEST_SUITE_P(
    Przypadki, OdrzuconyPlik,
    ::testing::Values(
        ZlyPlik{"SetShort",
                [](const QString& p, const QByteArray& s) {
                    // One byte short of the version 2 size.
                    ZbudujArchiwum(p, {{"header", Naglowek2}, {"set", s.left(s.size() - 1)}});
                }},
        ZlyPlik{"SetLong",
                [](const QString& p, const QByteArray& s) {
                    // One byte over the version 2 size.
                    ZbudujArchiwum(p, {{"header", Naglowek2}, {"set", s + "x"}});
                }},
        ZlyPlik{"SetOfVersionOneUnderVersionTwo",
                [](const QString& p, const QByteArray& s) {
                    // 6272 bytes, the version 1 size, under a version 2 header.
                    ZbudujArchiwum(p, {{"header", Naglowek2}, {"set", s.left(6272)}});
                }},
        ZlyPlik{"SetMissing",
                [](const QString& p, const QByteArray&) {
                    // No set entry at all, only a log.
                    ZbudujArchiwum(p, {{"header", Naglowek2}, {"rsp", "1;1"}});
                }},
        ZlyPlik{
            "RecordingOverTheBuffer",
            [](const QString& p, const QByteArray& s) {
                // Mb10 + 1 bytes, one over the recording limit.
                ZbudujArchiwum(p, {{"header", Naglowek2}, {"set", s}, {"scope", QByteArray(Mb10 + 1, 'r')}});
            }},
        ZlyPlik{"VersionThree",
                [](const QString& p, const QByteArray& s) {
                    // A header of unknown version 3.
                    ZbudujArchiwum(p, {{"header", A::ZbudujNaglowek(3)}, {"set", s}});
                }},
        ZlyPlik{"ShortHeader",
                [](const QString& p, const QByteArray& s) {
                    // A 2-byte header instead of 100 bytes.
                    ZbudujArchiwum(p, {{"header", "\x02\x24"}, {"set", s}});
                }},
        ZlyPlik{"WrongPassword",
                [](const QString& p, const QByteArray& s) {
                    const QByteArray inne = "00000000000000000000000000000000";
                    // All three entries under a password other than the archive's.
                    ZbudujArchiwum(p, {{"header", Naglowek2, inne}, {"set", s, inne}, {"scope", "x", inne}});
                }},
        ZlyPlik{"WrongPasswordWithoutHeader",
                [](const QString& p, const QByteArray& s) {
                    // An old-layout set of 4608 bytes with no header, under a password other than
                    // the archive's.
                    ZbudujArchiwum(p, {{"set", s.left(4608), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}});
                }},
        ZlyPlik{"Truncated",
                [](const QString& p, const QByteArray& s) {
                    ZbudujArchiwum(p, {{"header", Naglowek2}, {"set", s}, {"rsp", "1;1"}});
                    QFile f(p);
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    // Read only to learn the size; cutting to half removes the archive's tail.
                    const QByteArray all = f.readAll();
                    f.resize(all.size() / 2);
                }},
        ZlyPlik{"NotZip",
                [](const QString& p, const QByteArray&) {
                    QFile f(p);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    // Plain text, not an archive.
                    f.write("this is a text file, not an archive\n");
                }},
        ZlyPlik{"StrongEncryption",
                [](const QString& p, const QByteArray& s) {
                    QFile f(p);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    // The set's first 64 bytes in an entry with strong encryption.
                    f.write(ZipZSilnymSzyfrowaniem("set", s.left(64)));
                }},
        ZlyPlik{"EntryClaimingFourGiB",
                [](const QString& p, const QByteArray&) {
                    QFile f(p);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(ZipZOlbrzymimWpisem("set", RodzajOlbrzyma::Bez64));
                }},
        ZlyPlik{"EntryClaimingFourGiBInZip64",
                [](const QString& p, const QByteArray&) {
                    QFile f(p);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(ZipZOlbrzymimWpisem("scope", RodzajOlbrzyma::Zip64));
                }},
        ZlyPlik{"Missing", [](const QString&, const QByteArray&) {}}),
    [](const ::testing::TestParamInfo<ZlyPlik>& i) { return std::string(i.param.nazwa); });

// A file that is there is never said to be missing: an entry claiming 4 GiB is told
// as what it is, in the log line beside the refusal.
TEST_F(Archiwum, EntryClaimingFourGiBIsToldAsDamagedOrTooLarge) {
    struct Przypadek {
        const char* Nazwa;
        QByteArray Dane;
        const char* Przyczyna;
    };
    // Without Zip64 the claim is reported as damage. With Zip64 the entry's own check rejects it:
    // the set as missing or of wrong size, the header as a bad header.
    const Przypadek przypadki[] = {
        {"bez64.dSet", ZipZOlbrzymimWpisem("set", RodzajOlbrzyma::Bez64),
         "damaged archive, or an entry of 4 GiB or more"},
        {"zip64.dSet", ZipZOlbrzymimWpisem("set", RodzajOlbrzyma::Zip64), "\"set\" missing or of wrong size"},
        {"zip64.dScope", ZipZOlbrzymimWpisem("header", RodzajOlbrzyma::Zip64), "bad header"},
    };
    for (const Przypadek& p : przypadki) {
        const QString sciezka = Plik(QString::fromLatin1(p.Nazwa));
        {
            QFile f(sciezka);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(p.Dane);
        }
        Obiekt a;
        std::vector<QString> log;
        a.S.UstawLog([&log](const QString& t, unsigned) { log.push_back(t); });
        // The mode follows the extension: 1 for .dScope, 0 for .dSet.
        EXPECT_FALSE(a.S.OdczytajPlikUstawien(QString(p.Nazwa).endsWith("dScope") ? 1 : 0, sciezka, false));
        EXPECT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::BladOdczytuPliku}) << p.Nazwa;
        // Exactly one log line, ending in ": " and the reason, and never a missing-file message.
        ASSERT_EQ(log.size(), 1u) << p.Nazwa;
        EXPECT_TRUE(log[0].endsWith(QStringLiteral(": ") + QString::fromUtf8(p.Przyczyna)))
            << log[0].toStdString();
        EXPECT_FALSE(log[0].contains(QStringLiteral("No such file"), Qt::CaseInsensitive))
            << log[0].toStdString();
    }
}

TEST_F(Archiwum, UnreadableRecordingLeavesNoStaleLength) {
    const QByteArray set =
        SkladajSet(A::TUklad::Wersja2, Opis2(), LosoweBloki(A::TUklad::Wersja2, Opis2(), 8));
    const QString dobry = Plik("good.dScope");
    ZbudujArchiwum(dobry, {{"header", Naglowek2}, {"set", set}, {"scope", "12345"}});
    const QString bezNagrania = Plik("none.dScope");
    ZbudujArchiwum(bezNagrania, {{"header", Naglowek2}, {"set", set}});
    const QString zleNagranie = Plik("badscope.dScope");
    // The recording entry here is under a password other than the archive's.
    ZbudujArchiwum(zleNagranie, {{"header", Naglowek2}, {"set", set}, {"scope", "12345", "1234"}});
    for (const QString& f : {bezNagrania, zleNagranie}) {
        Obiekt a;
        ASSERT_TRUE(a.S.OdczytajPlikUstawien(1, dobry, false));
        ASSERT_EQ(a.S.PobierzDlugoscWczytanegoOscyloskopu(), 5);
        a.Zdarzenia.clear();
        ASSERT_TRUE(a.S.OdczytajPlikUstawien(1, f, false));
        // A file without a readable recording still loads. The length resets to 0, the buffer is
        // cleared, and OscyloskopZPliku is still announced once.
        EXPECT_EQ(a.S.PobierzDlugoscWczytanegoOscyloskopu(), 0);
        EXPECT_FALSE(a.S.CzyOscyloskopZPliku());
        EXPECT_EQ(a.S.PobierzBuforOscyloskopu()[0], 0);
        EXPECT_EQ(std::count(a.Zdarzenia.begin(), a.Zdarzenia.end(), TZdarzenie::OscyloskopZPliku), 1);
        EXPECT_EQ(a.Zdarzenia.back(), TZdarzenie::PlikWczytany);
    }
}

// --- Saving and its dialogs ---

TEST_F(Archiwum, SaveDialogTextsOverwriteQuestionAndCancel) {
    Obiekt a;
    // Texts in order: settings filter name, recording filter name, open title, save title,
    // overwrite question.
    a.S.UstawTekstyDialogowPlikow({"Settings", "Recording", "Open file", "Save file", "Overwrite?"});
    a.S.UstawSciezkiZapisu({Katalog.path(), "/rec"});

    // Cancel: nothing written, nothing announced, and the caller told so.
    EXPECT_FALSE(a.S.ZapiszUstawienia());
    // The interaction has no path to give yet, so the dialog is cancelled.
    ASSERT_EQ(a.U.DialogiZapisu.size(), 1u);
    const TParametryDialoguPliku& p = a.U.DialogiZapisu[0];
    EXPECT_EQ(p.Tytul, "Save file");
    EXPECT_EQ(p.Folder, Katalog.path());
    // Filters take the form "name (*.ext)|*.ext".
    EXPECT_EQ(p.Filtr, "Settings (*.dSet)|*.dSet");
    EXPECT_EQ(p.DomyslneRozszerzenie, "*.dSet");
    EXPECT_TRUE(p.NazwaPliku.startsWith("Mark_Model_")) << p.NazwaPliku.toStdString();
    // The default name carries the current time, so only its length is compared with a fixed
    // example.
    EXPECT_EQ(p.NazwaPliku.size(), QStringLiteral("Mark_Model_20240102_030405").size());
    EXPECT_TRUE(a.Zdarzenia.empty());

    // An existing file and No: the file stays as it was.
    const QString f = Plik("car.dSet");
    {
        QFile plik(f);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("keep me");
    }
    a.U.PlikDoZapisu = f;
    // Answering No to the overwrite question.
    a.U.Odpowiedz = false;
    EXPECT_FALSE(a.S.ZapiszUstawienia());
    ASSERT_EQ(a.U.Pytania, std::vector<QString>{"Overwrite?"});
    EXPECT_TRUE(a.Zdarzenia.empty());
    QFile plik(f);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), QByteArray("keep me"));
    plik.close();

    // Yes: written, the folder remembered, event 2.
    a.S.UstawSciezkiZapisu({"/elsewhere", "/rec"});
    // The settings folder is set elsewhere to show that a save replaces it with the file's folder
    // while the recording folder stays.
    a.U.Odpowiedz = true;
    EXPECT_TRUE(a.S.ZapiszUstawienia());
    EXPECT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu});
    EXPECT_EQ(Wpis_(f, "header"), Naglowek2);
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Ustawienia, Katalog.path());
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Oscyloskop, "/rec");
    // A settings file carries no recording.
    EXPECT_EQ(Wpis_(f, "scope"), QByteArray("<missing>"));
}

TEST_F(Archiwum, ReportSaveNamesItsFile) {
    Obiekt a;
    // The report flag holds for one save only: that save adds RaportZapisany after FolderyZapisu
    // and names its file.
    a.S.UstawZapisDoRaportu(true);
    ASSERT_TRUE(a.S.ZapiszPlikUstawien(0, Plik("r.dSet")));
    EXPECT_EQ(a.Zdarzenia, (std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu, TZdarzenie::RaportZapisany}));
    EXPECT_EQ(a.S.PobierzPlikRaportu(), Plik("r.dSet"));
    a.Zdarzenia.clear();
    ASSERT_TRUE(a.S.ZapiszPlikUstawien(0, Plik("s.dSet")));
    EXPECT_EQ(a.Zdarzenia,
              std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu}); // the flag was for one save only
}

TEST_F(Archiwum, FailedSaveIsReportedNeverAnnounced) {
    Obiekt a;
    a.S.UstawSciezkiZapisu({"/before", "/before"});
    a.S.UstawZapisDoRaportu(true);
    const QString f = Plik("missing-folder/x.dSet");
    // A missing folder makes the save fail. The path is reported through BledyZapisu, no event is
    // sent, and the folder and report file stay as they were despite the report flag.
    EXPECT_FALSE(a.S.ZapiszPlikUstawien(0, f));
    EXPECT_TRUE(a.Zdarzenia.empty());
    EXPECT_EQ(a.U.BledyZapisu, std::vector<QString>{f});
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Ustawienia, "/before");
    EXPECT_TRUE(a.S.PobierzPlikRaportu().isEmpty());
}

TEST_F(Archiwum, FailedSaveKeepsTheOldFile) {
    // Writes beyond a small file-size limit fail even for a privileged user, so
    // the temporary file cannot be completed.
    Obiekt a;
    const QString f = Plik("keep.dScope");
    const QByteArray stare = Losowe(1000, 1);
    a.U.PlikDoZapisu = f;
    a.S.ZapiszOscyloskop(reinterpret_cast<const std::uint8_t*>(stare.constData()), stare.size());
    ASSERT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu});
    QFile plik(f);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray przed = plik.readAll();
    plik.close();

    // 4 MiB against a 1 MiB file-size limit.
    const QByteArray nowe = Losowe(4 * 1024 * 1024, 2);
    rlimit stary{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &stary), 0);
    rlimit maly = stary;
    maly.rlim_cur = 1024 * 1024;
    // Ignoring SIGXFSZ makes an oversized write return an error instead of ending the process. The
    // limit and the handler are restored right after the save.
    auto poprzedni = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &maly), 0);
    a.Zdarzenia.clear();
    a.U.Odpowiedz = true;
    a.S.ZapiszOscyloskop(reinterpret_cast<const std::uint8_t*>(nowe.constData()), nowe.size());
    setrlimit(RLIMIT_FSIZE, &stary);
    std::signal(SIGXFSZ, poprzedni);

    EXPECT_TRUE(a.Zdarzenia.empty());
    EXPECT_EQ(a.U.BledyZapisu, std::vector<QString>{f});
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), przed);
    // Only the target remains: the temporary file of the failed save is gone.
    EXPECT_EQ(QDir(Katalog.path()).entryList(QDir::Files), QStringList{"keep.dScope"});
}

// --- Opening ---

TEST_F(Archiwum, OpenDialogAndSelectionWindow) {
    Obiekt zrodlo;
    const QString f = Plik("a.dSet");
    // A default object's settings file is the one to open.
    ASSERT_TRUE(zrodlo.S.ZapiszPlikUstawien(0, f));

    Obiekt a;
    a.S.UstawTekstyDialogowPlikow({"Settings", "Recording", "Open file", "Save file", "Overwrite?"});
    a.S.UstawTrybyOdczytuUstawien({"Settings readout", "Settings upload"});
    a.S.UstawSciezkiZapisu({"/sets", "/recs"});

    // Dialog cancelled: no window, nothing read.
    a.S.OdczytajUstawienia();
    // No file is chosen, so the selection window is never shown.
    ASSERT_EQ(a.U.DialogiOdczytu.size(), 1u);
    EXPECT_EQ(a.U.DialogiOdczytu[0].Tytul, "Open file");
    EXPECT_EQ(a.U.DialogiOdczytu[0].Folder, "/sets");
    EXPECT_EQ(a.U.DialogiOdczytu[0].Filtr, "Settings (*.dSet)|*.dSet");
    EXPECT_EQ(a.U.PokazaniaOkna, 0);

    // Window cancelled: nothing read.
    a.U.PlikDoOdczytu = f;
    a.S.OdczytajUstawienia();
    EXPECT_EQ(a.U.PokazaniaOkna, 1);
    EXPECT_EQ(a.U.TrybyOkna, QStringList({"Settings readout", "Settings upload"}));
    EXPECT_FALSE(a.U.TrybAktywny); // no live data: the mode list is locked
    EXPECT_TRUE(a.Zdarzenia.empty());

    // Upload without a running controller: event 57, nothing read.
    TWyborOdczytuUstawien w;
    // Mode 1 uploads; with no running controller it is refused with WgrywanieOdrzucone.
    w.Tryb = 1;
    w.MapaBenzyny = true;
    a.U.Wybor = w;
    a.S.OdczytajUstawienia();
    EXPECT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::WgrywanieOdrzucone});
    EXPECT_TRUE(a.S.PobierzNazwePlikuUstawien().isEmpty());
    EXPECT_FALSE(a.S.CzyWgrywanieUstawien());

    // Readout: the full load.
    a.Zdarzenia.clear();
    // A default choice reads the file out.
    a.U.Wybor = TWyborOdczytuUstawien{};
    a.S.OdczytajUstawienia();
    EXPECT_EQ(a.S.PobierzNazwePlikuUstawien(), f);
    EXPECT_EQ(a.Zdarzenia.back(), TZdarzenie::PlikWczytany);
    EXPECT_EQ(a.S.PobierzSciezkiZapisu().Ustawienia, Katalog.path());

    // A recording opens without the window.
    a.S.OdczytajOscyloskop();
    // The window has been shown three times so far: the cancelled show, the refused upload and the
    // readout. The recording adds none.
    EXPECT_EQ(a.U.PokazaniaOkna, 3);
    EXPECT_EQ(a.U.DialogiOdczytu.back().Folder, "/recs");
    EXPECT_EQ(a.U.DialogiOdczytu.back().DomyslneRozszerzenie, "*.dScope");
}

// --- An independent reader ---

TEST_F(Archiwum, OpensWithAnIndependentAesZipReader) {
    // Skipped when the 7z program is not on the path.
    const QString sevenZip = QStandardPaths::findExecutable("7z");
    if (sevenZip.isEmpty()) GTEST_SKIP() << "7z (p7zip-full) not installed";
    Obiekt a;
    const QByteArray nagranie = Losowe(300000, 4);
    a.U.PlikDoZapisu = Plik("interop.dScope");
    a.S.UstawRejestrStanuPracy({{7, 1.5}});
    a.S.ZapiszOscyloskop(reinterpret_cast<const std::uint8_t*>(nagranie.constData()), nagranie.size());
    ASSERT_EQ(a.Zdarzenia, std::vector<TZdarzenie>{TZdarzenie::FolderyZapisu});

    const QString haslo = QString::fromLatin1(TSterownik::ZbudujHasloArchiwum());
    QProcess lista;
    lista.start(sevenZip, {"l", "-slt", "-p" + haslo, a.U.PlikDoZapisu});
    ASSERT_TRUE(lista.waitForFinished(60000));
    ASSERT_EQ(lista.exitCode(), 0) << lista.readAllStandardError().toStdString();
    const QString wynik = QString::fromLocal8Bit(lista.readAllStandardOutput());
    std::map<QString, QString> rozmiary;
    QString nazwa;
    // -slt prints one "Key = value" line per field. Path starts each entry, so Size and Method
    // belong to the last Path seen.
    for (const QString& l : wynik.split('\n')) {
        if (l.startsWith("Path = ")) nazwa = l.mid(7).trimmed();
        if (l.startsWith("Size = ") && !nazwa.isEmpty()) rozmiary[nazwa] = l.mid(7).trimmed();
        if (l.startsWith("Method = ") && !nazwa.isEmpty()) {
            EXPECT_TRUE(l.contains("AES-256")) << l.toStdString();
        }
    }
    // rsp is "7;1.5\r\n", which is 7 bytes.
    EXPECT_EQ(rozmiary, (std::map<QString, QString>{
                            {"header", "100"}, {"set", "12416"}, {"scope", "300000"}, {"rsp", "7"}}));

    QProcess wypakuj;
    // -so extracts the scope entry to standard output.
    wypakuj.start(sevenZip, {"x", "-so", "-p" + haslo, a.U.PlikDoZapisu, "scope"});
    ASSERT_TRUE(wypakuj.waitForFinished(60000));
    EXPECT_EQ(wypakuj.exitCode(), 0);
    EXPECT_EQ(wypakuj.readAllStandardOutput(), nagranie);

    QProcess zleHaslo;
    // A wrong password must make 7z's test command fail.
    zleHaslo.start(sevenZip, {"t", "-pWRONG", a.U.PlikDoZapisu});
    ASSERT_TRUE(zleHaslo.waitForFinished(60000));
    EXPECT_NE(zleHaslo.exitCode(), 0);
}

} // namespace
