/*
 * Tests a language module that parses .lng text into sections of keyed strings, decodes files by
 * their byte order mark, loads a file from ZIP archive bytes and serves texts through getters that
 * build zero-padded keys. Helpers make UTF-16 files with a BOM and wrap a file into archive bytes
 * through ZipArchive. The cases cover the parse rules, the placeholders for missing texts, failed
 * loads that keep the previous language, skipped faulty lines and the fillers of option lists.
 */
#include "TModulJezyka.h"
#include "ZipArchive.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Little-endian UTF-16 with a leading byte order mark, the encoding most cases feed to the archive
// loader.
QByteArray Utf16ZBom(const QString& tekst) {
    QStringEncoder e(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return e.encode(tekst);
}

// Writes plik as the single entry nazwa into a temporary zip file, commits it and returns the
// file's bytes, read before the temporary folder goes away; a failed write or commit is reported
// through EXPECT_TRUE, yet whatever bytes were read are still returned.
QByteArray Archiwum(const QByteArray& plik, const QString& nazwa = QStringLiteral("English.lng")) {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("j.zip");
    auto zip = platform::ZipArchive::openFile(sciezka, platform::ZipArchive::Mode::Truncate);
    EXPECT_TRUE(zip && zip->write(nazwa, plik) && zip->commit());
    QFile f(sciezka);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Returns a copy of section s, or an empty section when it is absent, so a missing section fails
// the key check instead of throwing.
TModulJezyka::TSekcja Sekcja(const TModulJezyka::TTeksty& t, const QString& s) {
    const auto it = t.find(s);
    return it == t.end() ? TModulJezyka::TSekcja{} : it->second;
}

} // namespace

TEST(ModulJezyka, ParsingRules) {
    struct Przypadek {
        const char* opis;
        QString plik;
        QString sekcja, klucz;
        QString tekst;
    };
    // Without a blank before '=', the character just before it is dropped from the key: "ab=x"
    // gives key "a" and "x=1" an empty key. A line without '=' is stored whole under the empty
    // key, and lines before any section, or under a header lacking ']', land in the empty section.
    const Przypadek przypadki[] = {
        {"entry with blanks", "[9]\n00010_0 = Standard", "9", "00010_0", "Standard"},
        {"CRLF lines", "[1]\r\n1 = Petrol\r\n2 = Gas\r\n", "1", "2", "Gas"},
        {"CR lines", "[1]\r1 = Petrol\r2 = Gas", "1", "1", "Petrol"},
        {"section with trailing blanks", "[6]   \n000100 = Times", "6", "000100", "Times"},
        {"section with a comment", "[10] // Dodatkowe\n001 = x", "10", "001", "x"},
        {"section without ]", "[abc\n5 = y", "", "5", "y"},
        {"= inside the text", "[11]\n001 = a = b", "11", "001", "a = b"},
        {"no blank before =", "[2]\nab=x", "2", "a", "x"},
        {"single char before =", "[2]\nx=1", "2", "", "1"},
        {"line starting with =", "[2]\n= hello", "2", "", "hello"},
        {"empty text", "[9]\n01101 =", "9", "01101", ""},
        {"duplicate key: later wins", "[3]\n1 = One\n1 = Uno", "3", "1", "Uno"},
        {"before any section", "7 = seven\n[1]", "", "7", "seven"},
        {"line without =", "[14]\n// 14 errors", "14", "", "// 14 errors"},
        {"surrogate pair kept", QStringLiteral("[3]\n1 = \U0001D11E ok"), "3", "1",
         QStringLiteral("\U0001D11E ok")},
        {"control characters trimmed", "[5]\n\t 4 = \x01Text\x02 ", "5", "4", "Text"},
    };
    for (const Przypadek& p : przypadki) {
        const auto t = TModulJezyka::ParsujTekst(p.plik);
        const auto s = Sekcja(t, p.sekcja);
        const auto it = s.find(p.klucz);
        ASSERT_NE(it, s.end()) << p.opis;
        EXPECT_EQ(it->second, p.tekst) << p.opis;
    }
}

// The same text in UTF-16 LE and BE with a BOM, UTF-8 with a BOM and UTF-8 without one decodes
// alike, so a file with no mark is read as UTF-8; the degree sign and µ would differ under a wrong
// decoding.
TEST(ModulJezyka, DecodesByByteOrderMark) {
    const QString tekst = QStringLiteral("[7]\n4 = °C\n12 = µ");
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    for (const QByteArray& dane : {Utf16ZBom(tekst), QByteArray(be.encode(tekst)),
                                   QByteArray("\xEF\xBB\xBF" + tekst.toUtf8()), tekst.toUtf8()}) {
        const auto t = TModulJezyka::ParsujPlik(dane);
        EXPECT_EQ(Sekcja(t, "7").at("4"), QStringLiteral("°C"));
        EXPECT_EQ(Sekcja(t, "7").at("12"), QStringLiteral("µ"));
    }
}

// Each getter pads its number to its section's key width: TekstKontrolki(146) reads [6] 014600 and
// its hint 014601, NazwaParametru(1) reads [8] 00100, OpisNastawy(55) reads [9] 05502 and
// OpcjaNastawyObd(3, 2) reads [17] 00312.
TEST(ModulJezyka, GettersUseTheirKeyForms) {
    TModulJezyka j;
    ASSERT_TRUE(j.WczytajArchiwum(
        2, Archiwum(Utf16ZBom("[0]\n2 = English\n1 = 1.0.0.1\n[1]\n1 = Petrol\n[2]\n2 = Ignition\n"
                              "[3]\n3 = Connected\n[5]\n18 = Fw\n[6]\n014600 = Table\n014601 = Hint\n"
                              "[7]\n8 = s\n[8]\n00100 = RPM\n00101 = rpm\n[9]\n05502 = Desc\n"
                              "[10]\n075 = s/div\n[11]\n052 = Started\n[12]\n0 = First\n[14]\n20 = E20\n"
                              "[15]\n9 = W9\n[16]\n010A = Fuel pres.\n[17]\n00300 = Obd3\n00312 = Opt2\n"
                              "[18]\n1 = Cal1\n[19]\n44 = Adaptation\n[20]\n8 = Heating\n"))));
    EXPECT_EQ(j.IdJezyka(), 2);
    EXPECT_EQ(j.PobierzJezyk().Nazwa, "English");
    EXPECT_EQ(j.PobierzJezyk().Wersja, "1.0.0.1");
    EXPECT_EQ(j.TrybPracy(1), "Petrol");
    EXPECT_EQ(j.StanZaplonu(2), "Ignition");
    EXPECT_EQ(j.StanPolaczenia(3), "Connected");
    EXPECT_EQ(j.PozycjaMenu(18), "Fw");
    EXPECT_EQ(j.TekstKontrolki(146), "Table");
    EXPECT_EQ(j.PodpowiedzKontrolki(146), "Hint");
    EXPECT_EQ(j.Jednostka(8), "s");
    EXPECT_EQ(j.NazwaParametru(1), "RPM");
    EXPECT_EQ(j.NazwaSkroconaParametru(1), "rpm");
    EXPECT_EQ(j.OpisNastawy(55), "Desc");
    EXPECT_EQ(j.TekstDodatkowy(75), "s/div");
    EXPECT_EQ(j.Komunikat(52), "Started");
    EXPECT_EQ(j.RodzajZmiany(0), "First");
    EXPECT_EQ(j.BladSterownika(20), "E20");
    EXPECT_EQ(j.StanOczekiwania(9), "W9");
    EXPECT_EQ(j.NazwaPidObd("010A"), "Fuel pres.");
    EXPECT_EQ(j.NazwaNastawyObd(3), "Obd3");
    EXPECT_EQ(j.OpcjaNastawyObd(3, 2), "Opt2");
    EXPECT_EQ(j.KomunikatKalibracji(1), "Cal1");
    EXPECT_EQ(j.OpisWykresu(44), "Adaptation");
    EXPECT_EQ(j.Zdarzenie(8), "Heating");
    // Missing texts show in the "[section] -key" form.
    EXPECT_EQ(j.Komunikat(25), "[11] -025");
    EXPECT_EQ(j.TekstKontrolki(7), "[6] -000700");
    EXPECT_EQ(j.NazwaParametru(1234), "[8] -123400");
    // With the last argument true, a missing text gives an empty string instead of the
    // placeholder.
    EXPECT_EQ(j.PobierzTekst("11", "025", true), "");
}

// A lookup of a missing text inserts an empty entry into the maps, yet later lookups still give
// the placeholder, so an empty text reads as missing; a file line with empty text is stored the
// same way.
TEST(ModulJezyka, MissingLookupsGrowTheMapsButStayMissing) {
    TModulJezyka j;
    EXPECT_EQ(j.PobierzTekst("99", "5", false), "[99] -5");
    ASSERT_EQ(j.Teksty().count("99"), 1u);
    EXPECT_EQ(j.Teksty().at("99").at("5"), "");
    EXPECT_EQ(j.PobierzTekstSurowy("99", "5"), "");
    EXPECT_EQ(j.PobierzTekst("99", "5", false), "[99] -5");
    const auto t = TModulJezyka::ParsujTekst("[9]\n01101 =");
    EXPECT_EQ(Sekcja(t, "9").at("01101"), "");
}

// Each bad input is refused and leaves the id and texts as they were: empty bytes, garbage, an
// archive cut short, one whose .lng entry is empty and one that holds only a folder entry.
TEST(ModulJezyka, MissingOrCorruptArchiveKeepsTheLoadedLanguage) {
    TModulJezyka j;
    ASSERT_TRUE(j.WczytajArchiwum(2, Archiwum(Utf16ZBom("[1]\n1 = Petrol"))));
    const QByteArray dobre = Archiwum(Utf16ZBom("[1]\n1 = Benzyna"));
    const QByteArray zle[] = {QByteArray(), QByteArray("garbage"), dobre.left(dobre.size() - 10),
                              Archiwum(QByteArray(), "English.lng"), Archiwum("x", "folder/")};
    for (const QByteArray& a : zle) {
        EXPECT_FALSE(j.WczytajArchiwum(3, a));
        EXPECT_EQ(j.IdJezyka(), 2);
        EXPECT_EQ(j.TrybPracy(1), "Petrol");
    }
    EXPECT_FALSE(j.WczytajJezyk(77)); // no such resource
    EXPECT_EQ(j.IdJezyka(), 2);
    EXPECT_TRUE(j.WczytajArchiwum(3, dobre));
    EXPECT_EQ(j.IdJezyka(), 3);
    EXPECT_EQ(j.TrybPracy(1), "Benzyna");
}

// A line the decoder could not read, or one with a NUL inside, is skipped; the lines
// around it load.
TEST(ModulJezyka, FaultyLinesAreSkipped) {
    QByteArray utf16 = Utf16ZBom("[1]\n1 = Petrol\n2 = Gas\n3 = Waiting\n");
    // g points at the G in UTF-16 LE; the two bytes at g + 2 are the "a", which become 0xD800 read
    // little-endian.
    const qsizetype g = utf16.indexOf(QByteArray("G\0a\0s\0", 6));
    utf16.replace(g + 2, 2, QByteArray("\x00\xD8", 2)); // a lone high surrogate in place of "a"
    QByteArray nul("[1]\n1 = Petrol\n2 = G#s\n3 = Waiting\n");
    nul.replace('#', '\0');
    struct Przypadek {
        const char* opis;
        QByteArray plik;
    };
    const Przypadek przypadki[] = {
        {"undecodable byte, UTF-8", QByteArray("[1]\n1 = Petrol\n2 = G\xFFs\n3 = Waiting\n")},
        {"lone surrogate, UTF-16", utf16},
        {"NUL inside the line", nul},
    };
    for (const Przypadek& p : przypadki) {
        TModulJezyka j;
        ASSERT_TRUE(j.WczytajArchiwum(3, Archiwum(p.plik))) << p.opis;
        EXPECT_EQ(j.TrybPracy(1), "Petrol") << p.opis;
        EXPECT_EQ(j.TrybPracy(2), "[1] -2") << p.opis;
        EXPECT_EQ(j.TrybPracy(3), "Waiting") << p.opis;
    }
}

// The language file behind thousands of entries that are not files is still found;
// the names are read once, not once per entry.
TEST(ModulJezyka, ArchiveWithManyOtherEntriesFindsItsFile) {
    // The 2000 entries alternate between folder names ending in '/' and plain files without the
    // .lng ending, all ahead of the one .lng entry, whose name need not match the language id it
    // is loaded as.
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("j.zip");
    auto zip = platform::ZipArchive::openFile(sciezka, platform::ZipArchive::Mode::Truncate);
    ASSERT_TRUE(zip);
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(
            zip->write(i % 2 ? QStringLiteral("d%1/").arg(i) : QStringLiteral("README%1").arg(i), "x"));
    ASSERT_TRUE(zip->write("Russian.lng", Utf16ZBom("[1]\n1 = Бензин")) && zip->commit());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));

    TModulJezyka j;
    ASSERT_TRUE(j.WczytajArchiwum(3, f.readAll()));
    EXPECT_EQ(j.IdJezyka(), 3);
    EXPECT_EQ(j.TrybPracy(1), QStringLiteral("Бензин"));
}

// In section 9 a key is the setting in three digits, the option in two digits counted from 10,
// then '_' and the variant, so Option i sits at 009(10+i)_1.
TEST(ModulJezyka, SettingOptionFiller) {
    TModulJezyka j;
    QString plik = "[9]\n";
    for (int i = 0; i < 12; ++i)
        plik += QStringLiteral("009%1_1 = Option %2\n").arg(10 + i).arg(i);
    plik += "00910_0 = Other variant\n04510_0 = Only\n";
    ASSERT_TRUE(j.WczytajArchiwum(2, Archiwum(Utf16ZBom(plik))));

    // The stale item shows that the filler clears the list first, even when it finds no options.
    TListaPozycji lista{{"stale", 5}};
    j.WypelnijOpcjeNastawy(33, 0, 0, 99, lista, false); // no options
    EXPECT_TRUE(lista.isEmpty());

    // Variant 1, options 3 to 9: seven items, each carrying its option number as its value.
    j.WypelnijOpcjeNastawy(9, 1, 3, 9, lista, false);
    ASSERT_EQ(lista.size(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(lista[k], (TPozycjaListy{QStringLiteral("Option %1").arg(k + 3), k + 3}));

    j.WypelnijOpcjeNastawy(9, 0, 0, 99, lista, false);
    EXPECT_EQ(lista, (TListaPozycji{{"Other variant", 0}}));

    // The walk stops at the first missing option even inside [first, last].
    j.WypelnijOpcjeNastawy(45, 0, 0, 5, lista, true);
    EXPECT_EQ(lista, (TListaPozycji{{"Only", 0}}));
    EXPECT_EQ(j.NajszerszaOpcjaNastawy(), "Only");
    // With the last argument true, the filler also records the widest option text, which
    // NajszerszaOpcjaNastawy reads back.
    j.WypelnijOpcjeNastawy(9, 1, 0, 99, lista, true);
    EXPECT_EQ(lista.size(), 12);
    EXPECT_EQ(j.NajszerszaOpcjaNastawy(), "Option 10");
}

// Section 17 keys are the setting in three digits and the option in two; the walk stops at the
// empty 00212, so 00213 is never listed, and a setting with no options leaves the list empty.
TEST(ModulJezyka, ObdOptionFillerStopsAtFirstEmpty) {
    TModulJezyka j;
    ASSERT_TRUE(j.WczytajArchiwum(
        2, Archiwum(Utf16ZBom("[17]\n00210 = Off\n00211 = On\n00212 =\n00213 = Never reached\n"))));
    TListaPozycji lista;
    j.WypelnijOpcjeNastawyObd(2, lista);
    EXPECT_EQ(lista, (TListaPozycji{{"Off", 0}, {"On", 1}}));
    j.WypelnijOpcjeNastawyObd(5, lista);
    EXPECT_TRUE(lista.isEmpty());
}

// Cyfry pads with zeros to at least the given width, never cuts a longer number and puts the minus
// before the padding: -5 with width 3 gives -005.
TEST(ModulJezyka, KeyDigits) {
    EXPECT_EQ(TModulJezyka::Cyfry(5, 3), "005");
    EXPECT_EQ(TModulJezyka::Cyfry(1234, 3), "1234");
    EXPECT_EQ(TModulJezyka::Cyfry(146, 4), "0146");
    EXPECT_EQ(TModulJezyka::Cyfry(-5, 3), "-005");
}
