// The English archive as the build packs it into the program's resources.
#include "TModulJezyka.h"

#include <gtest/gtest.h>

TEST(JezykAngielski, BuiltArchiveReadsBack) {
    TModulJezyka j;
    // WczytajJezyk(2) loads language number 2 from the packed resources; the test stops here on
    // failure, because every lookup below would then read an empty table.
    ASSERT_TRUE(j.WczytajJezyk(2));
    EXPECT_EQ(j.IdJezyka(), 2);
    EXPECT_EQ(j.PobierzJezyk().Nazwa, "English");
    EXPECT_FALSE(j.PobierzJezyk().Wersja.isEmpty());

    struct Probka {
        QString sekcja, klucz, tekst;
    };
    const Probka probki[] = {
        {"1", "1", "Petrol"},
        {"2", "2", "Ignition"},
        {"3", "2", "Connecting"},
        {"4", "2", "Program settings"},
        {"5", "18", "Controller firmware update"},
        {"6", "014600", "Table"},
        {"7", "4", QStringLiteral("°C")},
        {"7", "12", QStringLiteral("µ")},
        {"8", "00100", "RPM"},
        {"8", "27100", "Intake air temperature"},
        {"9", "05500", "Cal. VEXA multiplier"},
        {"9", "17600", QStringLiteral("Mazda™ leaning")},
        {"10", "075", "s/div"},
        {"11", "052", "Application has already been started!"},
        {"12", "0", "First connection with PC"},
        {"14", "1", ""},
        {"15", "1", ""},
        {"16", "010C", "Engine RPM"},
        {"18", "1", "Minimum gas pressure error"},
        {"19", "44", "Adaptation"},
        {"20", "8", "Injectors heating - switching on"},
    };
    for (const Probka& p : probki) {
        // The third argument is true for every sample. An empty expected text, as for sections 14
        // and 15, only checks that some text comes back, not what it says.
        const QString t = j.PobierzTekst(p.sekcja, p.klucz, true);
        EXPECT_FALSE(t.isEmpty()) << p.sekcja.toStdString() << "/" << p.klucz.toStdString();
        if (!p.tekst.isEmpty()) {
            EXPECT_EQ(t, p.tekst) << p.sekcja.toStdString() << "/" << p.klucz.toStdString();
        }
    }
    // Every one of the 21 sections is present and holds texts.
    for (int s = 0; s <= 20; ++s) {
        // Teksty() is keyed by the section number as text, so the loop from "0" to "20" covers 21
        // sections.
        const auto it = j.Teksty().find(QString::number(s));
        ASSERT_NE(it, j.Teksty().end()) << s;
        EXPECT_GT(it->second.size(), 0u) << s;
    }
    // List settings carry their options.
    TListaPozycji lista;
    // The assertion pins the option count that WypelnijOpcjeNastawy puts into lista for these
    // arguments at seven.
    j.WypelnijOpcjeNastawy(9, 1, 3, 9, lista, false);
    EXPECT_EQ(lista.size(), 7);
}
