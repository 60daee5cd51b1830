// The connection procedure's state machine alone: a scripted run of replies.
#include "ProceduraPolaczenia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using E = TProceduraPolaczenia;

// Rozpocznij marks the procedure running and returns the requests to queue, with the
// identification first and every block read somewhere after it.
TEST(EtapyPolaczenia, StartAsksForTheIdentificationAndEveryBlock) {
    TProceduraPolaczenia p;
    EXPECT_FALSE(p.Trwa());
    const auto odczyty = p.Rozpocznij();
    EXPECT_TRUE(p.Trwa());
    // Copied into ints so it can be compared with the Zadanie constants.
    const std::vector<int> z(odczyty.begin(), odczyty.end());
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.front(), Zadanie::Identyfikacja);
    for (int nr : {Zadanie::OdczytSesji, Zadanie::OdczytInformacjiNastaw1, Zadanie::OdczytNastaw,
                   Zadanie::OdczytBledow, Zadanie::OdczytKorektyObrotow, Zadanie::OdczytMapyMnoznika})
        EXPECT_NE(std::find(z.begin(), z.end(), nr), z.end()) << nr;
}

// The replies in the scheduler's order: every stage is reported until the rpm
// correction ends the procedure; the multiplier read after it reports nothing.
TEST(EtapyPolaczenia, StagesUntilTheRpmCorrectionThenNothing) {
    // The stages are fed in the scheduler's order, and Etap is recorded only when OsiagnietoEtap
    // reports that it moved.
    TProceduraPolaczenia p;
    p.Rozpocznij();
    std::vector<int> zgloszone;
    for (int etap : {E::Identyfikacja, E::InformacjeNastaw, E::Nastawy, E::Bledy, E::InformacjeSamochodu,
                     E::HistoriaZmian, E::MapaBenzyny, E::MapaGazu, E::KorektaObrotow, E::MapaMnoznika})
        if (p.OsiagnietoEtap(etap)) zgloszone.push_back(p.Etap());
    // The reported values run 1 to 8 and then 10, so KorektaObrotow reports as 10 and
    // MapaMnoznika, coming after it, adds nothing.
    EXPECT_EQ(zgloszone, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    // Reaching KorektaObrotow ends the procedure, and the stage stays there.
    EXPECT_FALSE(p.Trwa());
    EXPECT_EQ(p.Etap(), E::KorektaObrotow);
    // A block read again later (after a write) moves nothing.
    EXPECT_FALSE(p.OsiagnietoEtap(E::Nastawy));
    EXPECT_EQ(p.Etap(), E::KorektaObrotow);
}

TEST(EtapyPolaczenia, RestartMidwayRunsAgainAndResetForgetsTheStage) {
    TProceduraPolaczenia p;
    p.Rozpocznij();
    p.OsiagnietoEtap(E::Identyfikacja);
    p.OsiagnietoEtap(E::InformacjeNastaw);
    // A second Rozpocznij in mid-run starts over, so the identification is accepted again.
    p.Rozpocznij(); // a wrong session, a link reset
    EXPECT_TRUE(p.Trwa());
    EXPECT_TRUE(p.OsiagnietoEtap(E::Identyfikacja));
    // After the restart, KorektaObrotow still ends the procedure even though the stages between
    // were never reported.
    EXPECT_TRUE(p.OsiagnietoEtap(E::KorektaObrotow));
    EXPECT_FALSE(p.Trwa());
    // Wyzeruj takes the stage back to 0, and no stage is accepted again until Rozpocznij is
    // called.
    p.Wyzeruj();
    EXPECT_EQ(p.Etap(), 0);
    EXPECT_FALSE(p.OsiagnietoEtap(E::Identyfikacja));
}

// DalszeStronyNastaw(n) lists the reads for pages 2 up to n, capped at page 4: 0 or 1 page needs
// none, 3 pages need pages 2 and 3, and 9 gives the same as 4.
TEST(EtapyPolaczenia, SettingsPagesFollowTheIdentification) {
    struct P {
        int strony;
        std::vector<int> dalsze;
    };
    for (const P& c : {P{0, {}}, P{1, {}}, P{2, {Zadanie::OdczytInformacjiNastaw2}},
                       P{3, {Zadanie::OdczytInformacjiNastaw2, Zadanie::OdczytInformacjiNastaw3}},
                       P{4,
                         {Zadanie::OdczytInformacjiNastaw2, Zadanie::OdczytInformacjiNastaw3,
                          Zadanie::OdczytInformacjiNastaw4}},
                       P{9,
                         {Zadanie::OdczytInformacjiNastaw2, Zadanie::OdczytInformacjiNastaw3,
                          Zadanie::OdczytInformacjiNastaw4}}})
        EXPECT_EQ(TProceduraPolaczenia::DalszeStronyNastaw(c.strony), c.dalsze) << c.strony;
}

} // namespace
