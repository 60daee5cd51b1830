// The whole link against the controller simulator over a pseudo-terminal.
#include "E2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

using symulator::KlasaZadania;
using symulator::KonfiguracjaSymulatora;
using symulator::Usterka;

// Builds the exact request texts the connection procedure is expected to log after its first line:
// the session read, settings-information pages 1 to strony, then the eight block reads. For
// example, strony = 3 gives "Odczyt Sesji ", pages 1, 2 and 3, then the eight reads, 12 lines in
// all. Page 1 is always listed, so any strony below 2 still yields 10 lines. The texts must match
// the program's log character for character, trailing space included.
std::vector<QString> OczekiwanaProcedura(int strony) {
    std::vector<QString> z = {QStringLiteral("Odczyt Sesji "), QStringLiteral("Odczyt Informacji Nastaw 1")};
    for (int s = 2; s <= strony; ++s)
        z.push_back(QStringLiteral("Odczyt Informacji Nastaw %1").arg(s));
    for (const char* t : {"Odczyt Nastaw", "Odczyt Błędów", "Odczyt Informacji o samochodzie",
                          "Odczyt Histori zmian w sterowniku", "Odczyt Mapy benzyny", "Odczyt Mapy gazu",
                          "Odczyt Korekty po obrotach", "Odczyt Mapy mnożnika"})
        z.push_back(QString::fromUtf8(t));
    return z;
}

// The parameter is the number of settings pages the simulated controller reports.
class ProceduraPolaczenia : public ::testing::TestWithParam<int> {};

TEST_P(ProceduraPolaczenia, ReadsEverythingInOrderThenPolls) {
    const int strony = GetParam();
    // The simulator is configured with that many pages. The identification read must then report
    // the same count, and the procedure must read each page in turn.
    StanowiskoE2e st(KonfiguracjaSymulatora::ZeStronamiNastaw(strony));
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie()) << "no live data";

    std::vector<QString> zadania = st.Zadania();
    ASSERT_FALSE(zadania.empty());
    // The first request line carries the session number the program draws at random, so only its
    // fixed prefix is checked. It is then erased so the rest can be compared exactly.
    EXPECT_TRUE(zadania[0].startsWith("\nOdczyt Informacji ze sterownika sesja: "));
    zadania.erase(zadania.begin());
    EXPECT_EQ(zadania, OczekiwanaProcedura(strony));
    // The stages the procedure reported, in the order it reported them. Stage 9 is not among them.
    EXPECT_EQ(st.Etapy, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(st.Ile(TZdarzenie::IdentyfikacjaOdczytana), 1);
    EXPECT_EQ(st.Ile(TZdarzenie::NastawyOdczytane), 1);

    // The identification decoded into the model, the session echoed by live data.
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().StronyNastaw, strony);
    // The session in the latest live data must equal the one the program set, and so must the one
    // the simulator holds.
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().Sesja, st.S.NumerSesji());
    EXPECT_EQ(st.Sim.Sesja(), st.S.NumerSesji());
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    // Five more live replies after the procedure show that polling goes on once it has ended.
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= polls + 5; }));
    // Time-outs are judged against every exchange of the run: the logged requests plus all live
    // polls counted so far.
    const int timeouty = st.IleLinii("Przekroczony czas odpowiedzi");
    EXPECT_TRUE(
        TimeoutyPrzypadkowe(timeouty, static_cast<int>(zadania.size()) + st.Ile(TZdarzenie::DaneBiezace)))
        << timeouty << " time-outs";
}

INSTANTIATE_TEST_SUITE_P(StronyNastaw, ProceduraPolaczenia, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // Gives test names such as "3SettingsPages".
                             return std::to_string(i.param) + "SettingsPages";
                         });

TEST(PolaczenieE2e, ModelHoldsWhatTheSimulatorHolds) {
    // A six-cylinder controller, so the channel count checked below is 6 rather than the default.
    StanowiskoE2e st(KonfiguracjaSymulatora::Cylindrowy(6));
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const auto pamiec = st.Sim.Pamiec();
    // A sample of setting ids spread across the settings block, each read back through the model.
    // Only the first 16 bytes of the petrol map are compared.
    for (int id : {1, 3, 32, 63, 96})
        EXPECT_EQ(st.S.PobierzNastawe(id).Wartosc, pamiec.Nastawy[static_cast<std::size_t>(id)]) << id;
    EXPECT_EQ(
        std::vector<std::uint8_t>(st.S.ObrazMapyBenzyny().begin(), st.S.ObrazMapyBenzyny().begin() + 16),
        std::vector<std::uint8_t>(pamiec.MapaBenzyny.begin(), pamiec.MapaBenzyny.begin() + 16));
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().Kanaly, 6);
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().TekstIdentyfikacji, "SYM-00000001");
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().NumerFirmware, 39);
    EXPECT_FALSE(st.S.PobierzInformacjeSterownik().NazwaWyswietlana.isEmpty());
    // Errors block: error 0 active, error 9 stored, error 19 on cylinder 3.
    const auto biezace = st.S.PobierzBledyBiezace();
    const auto zapamietane = st.S.PobierzBledyZapamietane();
    EXPECT_TRUE(std::any_of(biezace.begin(), biezace.end(),
                            [](const TBladSterownika& b) { return b.Numer == 0 && b.Aktywny; }));
    EXPECT_TRUE(std::any_of(zapamietane.begin(), zapamietane.end(),
                            [](const TBladSterownika& b) { return b.Numer == 9; }));
    EXPECT_FALSE(st.S.PobierzHistorieZmian().empty());
    // Live values flow into the parameters.
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzWartoscParametru(1) > 0; }));
    EXPECT_GT(st.S.PobierzWartoscParametru(13), 0.0); // petrol injection time of cylinder 1
    EXPECT_EQ(st.S.PobierzParametrBiezacy(24).Dostepny, 1);
    EXPECT_EQ(st.S.PobierzParametrBiezacy(25).Dostepny, 0);
}

TEST(PolaczenieE2e, SettingChangeReachesTheController) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // Two changes between two sends are both written.
    st.S.UstawWartoscNastawy(34, 7);
    st.S.UstawWartoscNastawy(38, 20);
    // Each check takes a fresh copy of the simulator's memory, so the wait sees the writes as soon
    // as they land.
    ASSERT_TRUE(st.CzekajAz([&] {
        const auto p = st.Sim.Pamiec();
        return p.Nastawy[34] == 7 && p.Nastawy[38] == 20;
    }));
}

TEST(PolaczenieE2e, WrongSessionRestartsTheProcedure) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // The count of identification reads before the fault. A later rise in it shows the procedure
    // ran again.
    const int identyfikacje = st.Ile(TZdarzenie::IdentyfikacjaOdczytana);
    // Spoils the session number in one live-data answer. The program must log the mismatch and
    // reconnect.
    st.Sim.UstawUsterke(KlasaZadania::DaneBiezace, Usterka::ZlaSesja, 1);
    ASSERT_TRUE(
        st.CzekajAz([&] { return st.IleLinii("\n\nSesja nie zgodna - ponowne połączenie\n\n") == 1; }));
    ASSERT_TRUE(st.CzekajAz([&] {
        return st.Ile(TZdarzenie::IdentyfikacjaOdczytana) > identyfikacje && !st.S.ProceduraPolaczeniaTrwa();
    }));
    // After the rerun, live data flows again and echoes the session the program now holds.
    EXPECT_TRUE(st.CzekajNaPolaczenie());
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().Sesja, st.S.NumerSesji());
}

struct PrzypadekUsterki {
    const char* nazwa;
    Usterka usterka;
    const char* linia; // the line the fault leaves in the log; nullptr: none
};
void PrintTo(const PrzypadekUsterki& p, std::ostream* os) {
    *os << p.nazwa;
}

class UsterkiLacza : public ::testing::TestWithParam<PrzypadekUsterki> {};

TEST_P(UsterkiLacza, LinkRecovers) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // The delay is long in real time: under load the engine's ticks come late,
    // and it counts ticks, not milliseconds.
    st.Sim.UstawUsterke(KlasaZadania::DaneBiezace, GetParam().usterka, 1, 2000);
    // When the fault leaves a log line, waiting for it first means recovery is measured only after
    // the fault took effect.
    if (GetParam().linia) {
        ASSERT_TRUE(st.CzekajAz([&] { return st.IleLinii(QString::fromUtf8(GetParam().linia)) >= 1; }))
            << GetParam().linia;
    }
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    // Three more live replies after the fault show that the link is working again.
    EXPECT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= polls + 3; }));
    if (!GetParam().linia) {
        // Stray bytes behind a good reply cost nothing: the reply is taken as it is.
        EXPECT_EQ(st.IleLinii("Przekroczony czas odpowiedzi"), 0);
        EXPECT_EQ(st.S.LicznikBledowLacza(), 0);
    }
}

// Each fault paired with the first log line it is expected to produce. Stray bytes expect none.
INSTANTIATE_TEST_SUITE_P(
    Usterki, UsterkiLacza,
    ::testing::Values(PrzypadekUsterki{"Drop", Usterka::Pominiecie, "Przekroczony czas odpowiedzi"},
                      PrzypadekUsterki{"Delay", Usterka::Opoznienie, "Przekroczony czas odpowiedzi"},
                      PrzypadekUsterki{"BadChecksum", Usterka::ZlaSuma, "Błędna suma kontrolna == 0"},
                      PrzypadekUsterki{"BadStart", Usterka::ZlyStart, "Brak bajtu startowego"},
                      PrzypadekUsterki{"StrayBytes", Usterka::NadmiaroweBajty, nullptr},
                      PrzypadekUsterki{"Flood", Usterka::Zalew, "Przekroczony rozmiar bufora odbiorczego"}),
    [](const ::testing::TestParamInfo<PrzypadekUsterki>& p) { return std::string(p.param.nazwa); });

TEST(PolaczenieE2e, HangUpAndRestartOfTheSimulator) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // Hanging up the pseudo-terminal makes every exchange fail. The program counts these errors
    // until it raises the too-many-errors event and resets the link.
    st.Pty.hangUp();
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::ZaDuzoBledowLacza) >= 1; }, 30000))
        << "no link reset";
    ASSERT_TRUE(st.Pty.restart()) << st.Pty.errorText();
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    // After the restart, polling must resume and the connection procedure must have finished
    // running again.
    EXPECT_TRUE(st.CzekajAz(
        [&] { return st.Ile(TZdarzenie::DaneBiezace) > polls + 3 && !st.S.ProceduraPolaczeniaTrwa(); },
        30000));
}

// Live polls keep coming, one after another, and the link is never reset. How many
// come in a second is a figure of bench_line (BM_OdpytywanieBezLinii).
TEST(PolaczenieE2e, LivePollsKeepComingWithoutTimeOuts) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const int przed = st.Ile(TZdarzenie::DaneBiezace);
    // Fifteen further polls must arrive within 30 s.
    EXPECT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= przed + 15; }, 30000))
        << st.Ile(TZdarzenie::DaneBiezace) - przed << " polls";
    const int timeouty = st.IleLinii("Przekroczony czas odpowiedzi");
    EXPECT_TRUE(TimeoutyPrzypadkowe(timeouty, st.Ile(TZdarzenie::DaneBiezace))) << timeouty << " time-outs";
    // A zero count of the too-many-errors event shows that the link was never reset.
    EXPECT_EQ(st.Ile(TZdarzenie::ZaDuzoBledowLacza), 0);
}

} // namespace
