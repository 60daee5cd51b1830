// Start-up, caption, close and layout decisions.
#include "Rozruch.h"

#include <gtest/gtest.h>

namespace {

// The file kind depends only on the extension, compared without regard to case. A folder named
// dset, an extra .txt suffix and an empty argument all give Brak.
TEST(Rozruch, ArgumentStartowy) {
    struct P {
        const char* argument;
        TPlikStartowy rodzaj;
    };
    for (const P& p : {P{"/home/u/Jazda.DSCOPE", TPlikStartowy::Nagranie},
                       P{"auto.dset", TPlikStartowy::Ustawienia}, P{"Auto.DSet", TPlikStartowy::Ustawienia},
                       P{"notatki.txt", TPlikStartowy::Brak}, P{"", TPlikStartowy::Brak},
                       P{"/tmp/dset", TPlikStartowy::Brak}, P{"/tmp/x.dset.txt", TPlikStartowy::Brak}})
        EXPECT_EQ(RodzajPlikuStartowego(QString::fromUtf8(p.argument)), p.rodzaj) << p.argument;
    // NumerRodzajuPliku gives 1 for a recording and 0 for a settings file.
    EXPECT_EQ(NumerRodzajuPliku(TPlikStartowy::Nagranie), 1);
    EXPECT_EQ(NumerRodzajuPliku(TPlikStartowy::Ustawienia), 0);
}

// Parses a month abbreviation, a space-padded day and a year. An unknown month yields an invalid
// QDate rather than a guessed one.
TEST(Rozruch, DataKompilacji) {
    EXPECT_EQ(DataKompilacji(QStringLiteral("Mar  7 2024")), QDate(2024, 3, 7));
    EXPECT_EQ(DataKompilacji(QStringLiteral("Dec 31 1999")), QDate(1999, 12, 31));
    EXPECT_FALSE(DataKompilacji(QStringLiteral("Xyz 01 2024")).isValid());
}

// The third argument picks the suffix: 1 adds nothing, 0 adds [BETA n] with n taken from the last
// argument, and 2 adds [RC]. Each title keeps two spaces after the version.
TEST(Rozruch, TytulOkna) {
    const QString t = QStringLiteral("DORNALT System");
    EXPECT_EQ(TytulOknaTekst(t, QStringLiteral("1.0.0.9"), 1, 5),
              QStringLiteral("DORNALT System ver. 1.0.0.9  "));
    EXPECT_EQ(TytulOknaTekst(t, QStringLiteral("1.0.0.9"), 0, 5),
              QStringLiteral("DORNALT System ver. 1.0.0.9  [BETA 5] "));
    EXPECT_EQ(TytulOknaTekst(t, QStringLiteral("1.0.0.9"), 2, 5),
              QStringLiteral("DORNALT System ver. 1.0.0.9  [RC] "));
}

// Live data and calibration together refuse the close whatever the other flags say, and either one
// alone asks after closing. With neither, the window closes, and it closes only after closing when
// both confirm and no-question are set.
TEST(Rozruch, RegulyZamkniecia) {
    using D = TDecyzjaZamkniecia;
    struct P {
        bool transmisja, kalibracja, potwierdz, bezPytania;
        D decyzja;
    };
    for (const P& p : {P{true, true, true, false, D::Odmowa}, P{true, true, false, false, D::Odmowa},
                       P{false, true, true, false, D::PytajPoZamknieciu},
                       P{true, false, true, false, D::PytajPoZamknieciu},
                       P{false, false, true, true, D::ZamknijPoZamknieciu},
                       P{false, false, false, false, D::Zamknij}, P{false, true, false, true, D::Zamknij}})
        EXPECT_EQ(DecyzjaZamkniecia(p.transmisja, p.kalibracja, p.potwierdz, p.bezPytania), p.decyzja)
            << p.transmisja << p.kalibracja << p.potwierdz << p.bezPytania;
}

// A firmware upload, or live data together with calibration, blocks every page tried, page 0
// included. Connect mode and hidden pages block their own pages but still allow page 7. The
// designated initializers leave every other flag false.
TEST(Rozruch, StraznicyStrony) {
    struct P {
        int strona;
        TStanNawigacji stan;
        bool dozwolona;
    };
    const std::vector<P> tabela = {
        {0, {}, true},
        {4, {}, true},
        {0, {.UploadFirmware = true}, false},
        {7, {.UploadFirmware = true}, false},
        {1, {.TransmisjaAktywna = true, .KalibracjaAktywna = true}, false},
        {7, {.TransmisjaAktywna = true, .KalibracjaAktywna = true}, false},
        {1, {.KalibracjaAktywna = true}, true}, // calibration after the live data stopped
        {2, {.TrybLaczenia = true}, false},
        {7, {.TrybLaczenia = true}, true},
        {3, {.StronyUkryte = true}, false},
        {7, {.StronyUkryte = true}, true},
    };
    for (const P& p : tabela)
        EXPECT_EQ(CzyStronaDozwolona(p.strona, p.stan), p.dozwolona) << "page " << p.strona;
}

// The side-panel widths agree with 23.8 % of the width with the fraction dropped, 810 × 0.238 =
// 192.78 giving 192. The parameter panel agrees with 53 %, 19 × 0.53 = 10.07 giving 10. The
// firmware font keeps 8 even for 0, and the stage font steps from 9 to 10 between 35 and 36.
TEST(Rozruch, ArytmetykaUkladu) {
    EXPECT_EQ(SzerokoscPaneluBocznego(1000), 238);
    EXPECT_EQ(SzerokoscPaneluBocznego(1366), 325);
    EXPECT_EQ(SzerokoscPaneluBocznego(810), 192);
    EXPECT_EQ(WysokoscPaneluParametrow(100), 53);
    EXPECT_EQ(WysokoscPaneluParametrow(19), 10);
    EXPECT_EQ(RozmiarCzcionkiFirmware(340), 8);
    EXPECT_EQ(RozmiarCzcionkiFirmware(510), 10);
    EXPECT_EQ(RozmiarCzcionkiFirmware(0), 8);
    EXPECT_EQ(RozmiarCzcionkiEtapu(35), 9);
    EXPECT_EQ(RozmiarCzcionkiEtapu(36), 10);
    EXPECT_EQ(WysokoscPaneluWtryskiwaczy(4, 20, 22), 106);
    EXPECT_EQ(WysokoscPaneluWartosci(18, 20), 364);
}

// The window's top-left is the area's origin plus half the spare room, rounded down: (1920 - 810)
// / 2 = 555 and (1080 - 625) / 2 = 227.5 → 227. On the second screen this gives 1920 + 278 and 24
// + (744 - 625) / 2 = 24 + 59.
TEST(Rozruch, PolozenieNaSrodku) {
    EXPECT_EQ(PolozenieNaSrodku({810, 625}, {0, 0, 1920, 1080}), QPoint(555, 227));
    EXPECT_EQ(PolozenieNaSrodku({651, 338}, {0, 0, 1366, 768}), QPoint(357, 215));
    EXPECT_EQ(PolozenieNaSrodku({810, 625}, {1920, 24, 1366, 744}), QPoint(1920 + 278, 24 + 59));
    EXPECT_EQ(PolozenieNaSrodku({810, 625}, {0, 0, 800, 600}), QPoint(0, 0)); // larger than the area
}

} // namespace
