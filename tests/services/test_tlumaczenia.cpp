// The translated language archives as the build packs them, checked against English:
// same sections and keys, the same formatting tokens, each language in its own script.
#include "TModulJezyka.h"
#include "ZipArchive.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Every field keeps its empty default when the resource or the archive cannot be opened, and SetUp
// turns that into a failure.
struct PlikJezyka {
    QByteArray Surowy; // the entry's bytes as stored
    QString NazwaWpisu;
    int LiczbaWpisow = 0;
    TModulJezyka::TTeksty Teksty;
};

PlikJezyka WczytajPlik(int numer) {
    PlikJezyka p;
    QFile zasob(TModulJezyka::SciezkaZasobu(numer));
    if (!zasob.open(QIODevice::ReadOnly)) return p;
    auto zip = platform::ZipArchive::openMemory(zasob.readAll());
    if (!zip) return p;
    p.LiczbaWpisow = zip->entryCount();
    // value(0) gives an empty name for an archive with no entries, and value_or gives empty bytes
    // when the read fails.
    p.NazwaWpisu = zip->entryNames().value(0);
    p.Surowy = zip->read(0).value_or(QByteArray());
    p.Teksty = TModulJezyka::ParsujPlik(p.Surowy);
    // Comment lines land under the empty key; no lookup reads them.
    for (auto it = p.Teksty.begin(); it != p.Teksty.end();) {
        it->second.erase(QString());
        // A section left empty after its comment lines are removed is dropped too, so the section
        // comparison never sees it.
        it = it->second.empty() ? p.Teksty.erase(it) : std::next(it);
    }
    return p;
}

const PlikJezyka& Angielski() {
    // English is parsed once and shared by every language case and by the English-only test.
    static const PlikJezyka p = WczytajPlik(2);
    return p;
}

std::string Opis(const QString& sekcja, const QString& klucz) {
    // Appended: "[" + string draws a false -Wrestrict from GCC 12 when optimised.
    std::string w(1, '[');
    // The result reads "[section]/key" and labels each failure message.
    w += sekcja.toStdString();
    w += "]/";
    return w += klucz.toStdString();
}

// Texts with no letters at all, such as numbers or symbols, may stay identical to English.
bool MaLitere(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// Texts that stay as they are in every language: product names, codes, abbreviations the
// trade writes in Latin letters everywhere, and units.
const QSet<QString>& WspolneNazwy() {
    static const QSet<QString> s = {// product, protocol and signal names, codes
                                    "DORNALT System", "PRO", "LPG", "CNG", "OBD", "PID", "MAP", "VIN",
                                    "ISO 9141-2", "KWP2000", "CAN 11 bit", "CAN 29 bit", "ADC11", "ADC15",
                                    "CWBBJ L", "CWBBJ H", "STFT B1", "LTFT B1", "STFT B2", "LTFT B2", "P1",
                                    "P2", "P3", "P4", "P5", "P6", "P7", "P8", "G1", "G2", "G3", "G4", "G5",
                                    "G6", "G7", "G8", "Gt / Pt",
                                    // the oscilloscope's cursor mark
                                    "C",
                                    // units
                                    "kPa", "µ", "°C", "V", "V | %", "g/s", "km/h", "mm", "ms", "bar", "km",
                                    "s", "[ms]", "1 kOhm", "2.2 kOhm", "4.7 kOhm", "6.8 kOhm", "10 kOhm"};
    return s;
}

struct PrzypadekJezyka {
    int Numer;
    const char* Nazwa; // file name and test name
    QString NazwaWlasna;
    // Nazwy adds to WspolneNazwy for one language only.
    QSet<QString> Nazwy; // further texts this language writes as English does
};

void PrintTo(const PrzypadekJezyka& p, std::ostream* os) {
    *os << p.Nazwa << " (" << p.Numer << ")";
}

class Tlumaczenie : public ::testing::TestWithParam<PrzypadekJezyka> {
protected:
    // A failed ASSERT in SetUp skips the test body, so no check runs against a missing archive.
    void SetUp() override {
        ASSERT_FALSE(Angielski().Teksty.empty()) << "the English archive is missing";
        plik_ = WczytajPlik(GetParam().Numer);
        ASSERT_FALSE(plik_.Teksty.empty()) << "archive " << GetParam().Numer << " is missing or empty";
    }

    // Calls f(section, key, English text, translated text) for every key both files hold.
    template <class F> void KazdyKlucz(F f) const {
        // Keys missing on either side are skipped here. SekcjeIKluczeJakWAngielskim is the test
        // that reports them.
        for (const auto& [sekcja, klucze] : Angielski().Teksty) {
            const auto s = plik_.Teksty.find(sekcja);
            if (s == plik_.Teksty.end()) continue;
            for (const auto& [klucz, angielski] : klucze) {
                const auto k = s->second.find(klucz);
                if (k != s->second.end()) f(sekcja, klucz, angielski, k->second);
            }
        }
    }

    PlikJezyka plik_;
};

TEST_P(Tlumaczenie, ArchiwumTrzymaJedenPlikUtf16LeZeZnacznikiem) {
    // The archive must hold exactly one entry, named after the language, starting with the FF FE
    // byte order mark and of even length.
    EXPECT_EQ(plik_.LiczbaWpisow, 1);
    EXPECT_EQ(plik_.NazwaWpisu.toStdString(), std::string(GetParam().Nazwa) + ".lng");
    ASSERT_GE(plik_.Surowy.size(), 2);
    EXPECT_EQ(quint8(plik_.Surowy[0]), 0xFF);
    EXPECT_EQ(quint8(plik_.Surowy[1]), 0xFE);
    EXPECT_EQ(plik_.Surowy.size() % 2, 0);
    QStringDecoder dekoder(QStringConverter::Utf16LE);
    // mid(2) skips the mark before decoding, and the checks below require no decoding error and no
    // replacement character.
    const QString tekst = dekoder.decode(plik_.Surowy.mid(2));
    EXPECT_FALSE(dekoder.hasError());
    EXPECT_FALSE(tekst.contains(QChar::ReplacementCharacter));
}

TEST_P(Tlumaczenie, NaglowekNiesieNumerIWlasnaNazwe) {
    // Header section "0" must carry the language number as text under key "0", a non-empty key
    // "1", and under key "2" the own name that the module then reports as Nazwa.
    const auto& naglowek = plik_.Teksty.at("0");
    EXPECT_EQ(naglowek.at("0").toStdString(), std::to_string(GetParam().Numer));
    EXPECT_FALSE(naglowek.at("1").isEmpty());
    EXPECT_EQ(naglowek.at("2").toStdString(), GetParam().NazwaWlasna.toStdString());

    TModulJezyka modul;
    ASSERT_TRUE(modul.WczytajJezyk(GetParam().Numer));
    EXPECT_EQ(modul.IdJezyka(), GetParam().Numer);
    EXPECT_EQ(modul.PobierzJezyk().Nazwa.toStdString(), GetParam().NazwaWlasna.toStdString());
}

TEST_P(Tlumaczenie, SekcjeIKluczeJakWAngielskim) {
    for (const auto& [sekcja, klucze] : Angielski().Teksty) {
        const auto s = plik_.Teksty.find(sekcja);
        // A missing section stops the test, since none of its keys can be checked.
        ASSERT_NE(s, plik_.Teksty.end()) << "section " << sekcja.toStdString() << " missing";
        for (const auto& [klucz, angielski] : klucze) {
            const auto k = s->second.find(klucz);
            if (k == s->second.end()) {
                ADD_FAILURE() << Opis(sekcja, klucz) << " missing: \"" << angielski.toStdString() << "\"";
            } else if (!angielski.isEmpty() && k->second.isEmpty()) {
                ADD_FAILURE() << Opis(sekcja, klucz) << " empty";
            }
        }
    }
    // The reverse pass flags any translated key that English does not have.
    for (const auto& [sekcja, klucze] : plik_.Teksty) {
        const auto s = Angielski().Teksty.find(sekcja);
        for (const auto& [klucz, tekst] : klucze) {
            if (s == Angielski().Teksty.end() || !s->second.count(klucz))
                ADD_FAILURE() << Opis(sekcja, klucz) << " has no English: \"" << tekst.toStdString() << "\"";
        }
    }
}

TEST_P(Tlumaczenie, TeSameZnakiSpecjalne) {
    // The pattern matches "&&", "|" and "%", and a single "&" is not matched. Sorting lets the
    // tokens move within the sentence, but their counts must agree: "A && B | 5%" gives "% && |".
    static const QRegularExpression znaki(QStringLiteral("&&|\\||%"));
    const auto lista = [](const QString& tekst) {
        QStringList l;
        for (auto it = znaki.globalMatch(tekst); it.hasNext();)
            l << it.next().captured();
        l.sort();
        return l.join(u' ').toStdString();
    };
    KazdyKlucz(
        [&](const QString& sekcja, const QString& klucz, const QString& angielski, const QString& tekst) {
            EXPECT_EQ(lista(tekst), lista(angielski))
                << Opis(sekcja, klucz) << ": \"" << tekst.toStdString() << "\"";
        });
}

// A question stays a question and a label stays a label: when an English text is given a new
// meaning under the same key, a translation left behind shows here.
TEST_P(Tlumaczenie, PytaniaIEtykietyKonczaSieJakWAngielskim) {
    const auto koniec = [](const QString& tekst) {
        // Only "?", ":" and "..." count as endings, and a text ending in none of them gives an
        // empty string, which must then match English.
        for (const char* znak : {"?", ":", "..."}) {
            if (tekst.endsWith(QLatin1String(znak))) return std::string(znak);
        }
        return std::string();
    };
    KazdyKlucz(
        [&](const QString& sekcja, const QString& klucz, const QString& angielski, const QString& tekst) {
            EXPECT_EQ(koniec(tekst), koniec(angielski))
                << Opis(sekcja, klucz) << ": \"" << tekst.toStdString() << "\"";
        });
}

TEST_P(Tlumaczenie, ZadneSlowoNieMieszaLacinkiICyrylicy) {
    for (const auto& [sekcja, klucze] : plik_.Teksty) {
        for (const auto& [klucz, tekst] : klucze) {
            bool lacinka = false, cyrylica = false;
            QString slowo;
            // A trailing blank closes the last word.
            for (const QChar c : tekst + u' ') {
                // Combining marks count as part of a word, so a word is not split at a mark.
                if (c.isLetter() || c.isMark()) {
                    slowo += c;
                    lacinka |= c.script() == QChar::Script_Latin;
                    cyrylica |= c.script() == QChar::Script_Cyrillic;
                    continue;
                }
                // Each non-letter ends the current word, which is checked and reset. Two
                // separators in a row check an empty word with both flags false.
                EXPECT_FALSE(lacinka && cyrylica)
                    << Opis(sekcja, klucz) << ": \"" << slowo.toStdString() << "\"";
                lacinka = cyrylica = false;
                slowo.clear();
            }
        }
    }
}

TEST_P(Tlumaczenie, AngielskiZostajeTylkoWNazwachKodachIJednostkach) {
    KazdyKlucz(
        [&](const QString& sekcja, const QString& klucz, const QString& angielski, const QString& tekst) {
            // The header carries the file version, the same in every language.
            if (sekcja == u"0" || tekst != angielski || !MaLitere(angielski)) return;
            // A text identical to English that contains a letter must be a shared name or one of
            // this language's own exceptions.
            EXPECT_TRUE(WspolneNazwy().contains(angielski) || GetParam().Nazwy.contains(angielski))
                << Opis(sekcja, klucz) << " left in English: \"" << angielski.toStdString() << "\"";
        });
}

// The gas-injector list shows the product name in place of each option's first word.
TEST_P(Tlumaczenie, OpcjeWtryskiwaczaMajaPierwszeSlowoDoZastapienia) {
    const auto cyfry = [](const QString& s) {
        // Only the digits are kept, so the check compares the numbers in the rest of the option
        // text and ignores its words.
        return QString(s).remove(QRegularExpression("[^0-9]")).toStdString();
    };
    int opcje = 0;
    KazdyKlucz(
        [&](const QString& sekcja, const QString& klucz, const QString& angielski, const QString& tekst) {
            // Option keys in section 9 are seven characters starting "009", for example "00910_0",
            // as the English test at the end builds them.
            if (sekcja != u"9" || !klucz.startsWith(u"009") || klucz.size() != 7) return;
            ++opcje;
            // The first blank must come after at least one character, so there is a first word to
            // replace.
            const qsizetype odstep = tekst.indexOf(u' ');
            EXPECT_GT(odstep, 0) << Opis(sekcja, klucz);
            EXPECT_EQ(cyfry(tekst.mid(odstep + 1)), cyfry(angielski.mid(angielski.indexOf(u' ') + 1)))
                << Opis(sekcja, klucz) << ": \"" << tekst.toStdString() << "\"";
        });
    // The English test builds 10 options with 3 variants each, giving 30 keys.
    EXPECT_EQ(opcje, 30);
}

// One thing, one term: a menu item and the button that does the same carry the same words.
TEST_P(Tlumaczenie, TaSamaCzynnoscTeSameSlowa) {
    struct Para {
        const char *SekcjaA, *KluczA, *SekcjaB, *KluczB;
    };
    static const Para pary[] = {
        {"5", "23", "6", "041800"}, // buzzer test
        {"5", "24", "6", "041900"}, // tightness test
    };
    for (const Para& p : pary) {
        // The pair must be equal in English first; otherwise the comparison of the translation
        // would mean nothing.
        ASSERT_EQ(Angielski().Teksty.at(p.SekcjaA).at(p.KluczA),
                  Angielski().Teksty.at(p.SekcjaB).at(p.KluczB));
        // at() throws if the translation lacks the key, and gtest reports the exception as a
        // failure.
        const QString a = plik_.Teksty.at(p.SekcjaA).at(p.KluczA);
        const QString b = plik_.Teksty.at(p.SekcjaB).at(p.KluczB);
        EXPECT_EQ(a.toStdString(), b.toStdString())
            << Opis(p.SekcjaA, p.KluczA) << " / " << Opis(p.SekcjaB, p.KluczB);
    }
}

// Each language case gives its number, its file and test name, its own name as written in the
// header, and its extra shared words.
INSTANTIATE_TEST_SUITE_P(Archiwa, Tlumaczenie,
                         ::testing::Values(PrzypadekJezyka{3, "Russian", QStringLiteral("Русский"), {}},
                                           PrzypadekJezyka{6,
                                                           "Turkish",
                                                           QStringLiteral("Türkçe"),
                                                           // words Turkish shares with English
                                                           {"Program", "Model", "Normal", "Turbo", "TEST",
                                                            "Lambda 1", "Lambda 2", "Lambda1", "Lambda2"}},
                                           PrzypadekJezyka{8, "Thai", QStringLiteral("ภาษาไทย"), {}}),
                         [](const ::testing::TestParamInfo<PrzypadekJezyka>& info) {
                             return std::string(info.param.Nazwa);
                         });

} // namespace

TEST(TlumaczenieAngielskie, OpcjeWtryskiwaczaMajaPierwszeSlowoDoZastapienia) {
    const auto& s = Angielski().Teksty.at("9");
    for (int opcja = 10; opcja <= 19; ++opcja) {
        for (int wariant = 0; wariant <= 2; ++wariant) {
            // Options 10 to 19 with variants 0 to 2 give the keys "00910_0" to "00919_2".
            const QString klucz = QStringLiteral("009%1_%2").arg(opcja).arg(wariant);
            ASSERT_TRUE(s.count(klucz)) << klucz.toStdString();
            // Each English option text must have a blank after its first word.
            EXPECT_GT(s.at(klucz).indexOf(u' '), 0) << klucz.toStdString();
        }
    }
}
