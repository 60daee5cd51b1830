// The settings upload's state machine alone: a scripted run of acknowledgements
// and resends.
#include "WgrywanieUstawien.h"

#include <gtest/gtest.h>

namespace {

TWyborOdczytuUstawien Grupy(bool nastawy, bool mapaBenzyny, bool korekty) {
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = nastawy;
    w.MapaBenzyny = mapaBenzyny;
    w.KorektaCisnieniaGazu = w.KorektaTempGazu = w.KorektaTempReduktora = korekty;
    return w;
}

TEST(WgrywanieUstawienMaszyna, StepsAreTheAcknowledgedWritesThenTheWindowEndsIt) {
    TWgrywanieUstawien u;
    EXPECT_FALSE(u.Trwa());
    EXPECT_FALSE(u.Postep(0x24C0)) << "no upload: nothing counts";
    u.Wybierz(Grupy(true, true, false));
    EXPECT_EQ(u.Rozpocznij(), 2); // two groups
    EXPECT_TRUE(u.Trwa());
    // Counted at the start: one a group, and the settings' second write.
    EXPECT_EQ(u.LiczbaKrokow(), 3);
    for (int klucz : {0x248F, 0x24B0}) {
        EXPECT_FALSE(u.Kompletne());
        EXPECT_TRUE(u.Postep(klucz));
    }
    EXPECT_FALSE(u.Kompletne());
    EXPECT_TRUE(u.Postep(0x24C0));
    EXPECT_TRUE(u.Kompletne()) << "every step acknowledged";
    EXPECT_EQ(u.Krok(), 3);
    EXPECT_EQ(u.Potwierdzone(), (std::vector<int>{0x248F, 0x24B0, 0x24C0}));
    u.Zakoncz();
    EXPECT_FALSE(u.Trwa());
    EXPECT_FALSE(u.Kompletne());
    EXPECT_EQ(u.Krok(), 0);
    EXPECT_EQ(u.LiczbaKrokow(), 0);
    EXPECT_FALSE(u.Przerwij()) << "an ended upload is not given up again";
    // One more upload after the first starts from nothing.
    u.Wybierz(Grupy(false, false, true));
    EXPECT_EQ(u.Rozpocznij(), 3);
    EXPECT_EQ(u.LiczbaKrokow(), 3) << "no settings: one step a group";
    EXPECT_TRUE(u.Potwierdzone().empty());
}

// A write resent without an acknowledgement: the upload holds out LimitProb sends.
TEST(WgrywanieUstawienMaszyna, AWriteSentTooOftenWithoutAnAcknowledgementGivesItUp) {
    TWgrywanieUstawien u;
    u.Wybierz(Grupy(true, false, false));
    u.Rozpocznij();
    EXPECT_TRUE(u.Pilnuj(Zadanie::ZapisNastawGrupowo, false)); // the first send
    for (int i = 2; i <= TWgrywanieUstawien::LimitProb; ++i)
        EXPECT_TRUE(u.Pilnuj(Zadanie::ZapisNastawGrupowo, true)) << i;
    EXPECT_FALSE(u.Pilnuj(Zadanie::ZapisNastawGrupowo, true));
    EXPECT_TRUE(u.Przerwij());
    EXPECT_FALSE(u.Trwa());
    EXPECT_FALSE(u.Przerwij());
    // Without an upload nothing is counted.
    for (int i = 0; i < 2 * TWgrywanieUstawien::LimitProb; ++i)
        EXPECT_TRUE(u.Pilnuj(Zadanie::ZapisNastawGrupowo, true));
}

TEST(WgrywanieUstawienMaszyna, AnAcknowledgementStartsTheCountAgain) {
    TWgrywanieUstawien u;
    u.Wybierz(Grupy(true, true, false));
    u.Rozpocznij();
    for (int i = 0; i < 3 * TWgrywanieUstawien::LimitProb; ++i)
        EXPECT_TRUE(u.Pilnuj(Zadanie::ZapisMapyBenzyny, i % 5 != 0)) << i;
}

TEST(WgrywanieUstawienMaszyna, AFileReadForViewingDropsTheUploadSilently) {
    TWgrywanieUstawien u;
    u.Wybierz(Grupy(true, false, false));
    u.Rozpocznij();
    u.Postep(0x248F);
    u.Porzuc();
    EXPECT_FALSE(u.Trwa());
    EXPECT_FALSE(u.Postep(0x24B0));
    EXPECT_FALSE(u.Przerwij());
}

} // namespace
