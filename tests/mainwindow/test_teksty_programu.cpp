// Every text the program asks for by section and key is in every language file.
// The keys are not listed here again: they come from the program itself, from the
// lookups in its sources whose key is a number written at the call, and from the
// tables its text rules compute the others from. A key a rule computes from
// something outside the program (a controller's code) is left to that rule's own
// tests, which show its missing-text form.
#include "Autokalibracja.h"
#include "ReakcjeZdarzen.h"
#include "TModulJezyka.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

using TGetter = QString (TModulJezyka::*)(int);

// The module's getters by the name the sources call them by; the module builds
// each key form itself.
const std::map<QString, TGetter>& Gettery() {
    static const std::map<QString, TGetter> g = {
        {"TrybPracy", &TModulJezyka::TrybPracy},
        {"StanZaplonu", &TModulJezyka::StanZaplonu},
        {"StanPolaczenia", &TModulJezyka::StanPolaczenia},
        {"PozycjaMenu", &TModulJezyka::PozycjaMenu},
        {"TekstKontrolki", &TModulJezyka::TekstKontrolki},
        {"PodpowiedzKontrolki", &TModulJezyka::PodpowiedzKontrolki},
        {"Jednostka", &TModulJezyka::Jednostka},
        {"NazwaParametru", &TModulJezyka::NazwaParametru},
        {"NazwaSkroconaParametru", &TModulJezyka::NazwaSkroconaParametru},
        {"OpisNastawy", &TModulJezyka::OpisNastawy},
        {"TekstDodatkowy", &TModulJezyka::TekstDodatkowy},
        {"Komunikat", &TModulJezyka::Komunikat},
        {"RodzajZmiany", &TModulJezyka::RodzajZmiany},
        {"BladSterownika", &TModulJezyka::BladSterownika},
        {"StanOczekiwania", &TModulJezyka::StanOczekiwania},
        {"NazwaNastawyObd", &TModulJezyka::NazwaNastawyObd},
        {"KomunikatKalibracji", &TModulJezyka::KomunikatKalibracji},
        {"OpisWykresu", &TModulJezyka::OpisWykresu},
        {"Zdarzenie", &TModulJezyka::Zdarzenie},
    };
    return g;
}

struct Wywolanie {
    TGetter Getter;
    int Klucz;
    std::string Miejsce; // file and getter, for the failure message
};

// Lookups whose key is a number at the call: "Getter(12)", and the two numbers of
// "Getter(flag ? 184 : 183)".
std::vector<Wywolanie> WywolaniaWZrodlach() {
    QString nazwy;
    for (const auto& [nazwa, getter] : Gettery())
        nazwy += (nazwy.isEmpty() ? QString() : QStringLiteral("|")) + nazwa;
    const QRegularExpression wzor(
        QStringLiteral(R"(\b(%1)\(\s*(?:[\w.>-]+\s*\?\s*(\d+)\s*:\s*)?(\d+)\s*\))").arg(nazwy));
    std::vector<Wywolanie> w;
    QDirIterator it(QStringLiteral(DORNALT_ZRODLA), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sciezka = it.next();
        QFile f(sciezka);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << sciezka.toStdString();
            continue;
        }
        const QString tekst = QString::fromUtf8(f.readAll());
        for (auto m = wzor.globalMatch(tekst); m.hasNext();) {
            const auto d = m.next();
            const TGetter g = Gettery().at(d.captured(1));
            const std::string miejsce =
                QDir(QStringLiteral(DORNALT_ZRODLA)).relativeFilePath(sciezka).toStdString() + ": " +
                d.captured(1).toStdString();
            if (!d.captured(2).isEmpty()) w.push_back({g, d.captured(2).toInt(), miejsce});
            w.push_back({g, d.captured(3).toInt(), miejsce});
        }
    }
    return w;
}

// The text rules over the tables they compute their keys from.
void RegulyTekstow(TModulJezyka& j) {
    // The calibration's own event codes, shown on the message line.
    for (const int kod : TAutokalibracja::KodyZdarzen) {
        const TZdarzenia z{kod};
        TekstLiniiKomunikatow(std::span(&z, 1), j);
    }
    // Beyond each rule's range it asks for nothing, so a wider sweep costs nothing.
    for (int kod = -2; kod < 40; ++kod) {
        TekstZakonczeniaKalibracji(kod, 1, {1, 2}, j);
        TekstPytaniaKalibracji(kod, j);
        TekstFazyKalibracji(kod, 1, 2, j);
        TekstTypuWtrysku(kod, j);
    }
}

using TKlucze = std::set<std::pair<QString, QString>>;

TKlucze Klucze(const TModulJezyka::TTeksty& t) {
    TKlucze k;
    for (const auto& [sekcja, klucze] : t)
        for (const auto& [klucz, tekst] : klucze)
            if (!tekst.isEmpty()) k.insert({sekcja, klucz});
    return k;
}

// A lookup of a key the file lacks leaves that key behind, empty.
TKlucze Brakujace(const TModulJezyka& j, const TKlucze& wczytane) {
    TKlucze b;
    for (const auto& [sekcja, klucze] : j.Teksty())
        for (const auto& [klucz, tekst] : klucze)
            if (tekst.isEmpty() && !wczytane.count({sekcja, klucz})) b.insert({sekcja, klucz});
    return b;
}

std::string Opis(const std::pair<QString, QString>& k) {
    std::string s(1, '[');
    s += k.first.toStdString();
    s += "]/";
    return s += k.second.toStdString();
}

class TekstyProgramu : public ::testing::TestWithParam<int> {};

TEST_P(TekstyProgramu, KazdyKluczProgramuJestWPliku) {
    const std::vector<Wywolanie> wywolania = WywolaniaWZrodlach();
    // A scan that finds next to nothing has lost the sources, not the texts.
    ASSERT_GT(wywolania.size(), 100u) << "source folder " << DORNALT_ZRODLA;

    TModulJezyka j;
    ASSERT_TRUE(j.WczytajJezyk(GetParam()));
    const TKlucze wczytane = Klucze(j.Teksty());

    // A getter gives a text the file lacks (or holds empty) in the missing-text form.
    static const QRegularExpression brak(QStringLiteral(R"(^\[\d+\] -)"));
    for (const Wywolanie& w : wywolania) {
        const QString tekst = (j.*w.Getter)(w.Klucz);
        if (brak.match(tekst).hasMatch())
            ADD_FAILURE() << tekst.toStdString() << " missing, asked for in " << w.Miejsce;
    }
    const TKlucze przed = Brakujace(j, wczytane);
    RegulyTekstow(j);
    for (const auto& k : Brakujace(j, wczytane))
        if (!przed.count(k)) ADD_FAILURE() << Opis(k) << " missing, asked for by a text rule";
}

INSTANTIATE_TEST_SUITE_P(Jezyki, TekstyProgramu, ::testing::Values(2, 3, 6, 8),
                         [](const ::testing::TestParamInfo<int>& i) {
                             switch (i.param) {
                             case 2:
                                 return std::string("English");
                             case 3:
                                 return std::string("Russian");
                             case 6:
                                 return std::string("Turkish");
                             default:
                                 return std::string("Thai");
                             }
                         });

} // namespace
