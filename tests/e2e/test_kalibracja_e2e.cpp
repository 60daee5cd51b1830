// The calibration procedures against the simulated controller and its engine.
#include "E2e.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using symulator::ModelSilnika;

// The procedures take hundreds of live cycles; a fast protocol tick keeps the
// test short while every exchange still runs the program's own timing in ticks.
struct StanowiskoKalibracji : StanowiskoE2e {
    std::vector<int> Powody; // waiting reason at each event 30

    StanowiskoKalibracji() {
        ObslugaZdarzenia = [this](TZdarzenie kod, const TDaneZdarzenia&) {
            if (kod == TZdarzenie::PytanieKalibracji)
                Powody.push_back(S.PobierzTransmisjeBiezaca().PowodOczekiwania);
        };
        // A reducer that has warmed up already.
        Sim.ZmienSilnik([](ModelSilnika& m) { m.TemperaturaReduktora = 60; });
    }
    bool Polaczony() {
        Polacz();
        if (!CzekajNaPolaczenie()) return false;
        S.TimerProtokolu()->setInterval(4);
        return true;
    }
    bool CzekajNaKoniec(int ms) {
        return CzekajAz([this] { return !S.CzyKalibracjaAktywna(); }, ms);
    }
    int Nastawa(int id) const { return Sim.Pamiec().Nastawy[static_cast<std::size_t>(id)]; }
};

TEST(KalibracjaE2e, IdleCalibrationReachesItsResults) {
    StanowiskoKalibracji st;
    ASSERT_TRUE(st.Polaczony());
    st.S.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.EtapKalibracjiSterownika() == 160; }));
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::KalibracjaZakonczona) > 0; }, 90000))
        << st.S.PobierzTransmisjeBiezaca().KrokKalibracji;
    // The idle multiplier settled where gas matches petrol, and the results are in the controller.
    EXPECT_EQ(st.Nastawa(54), 108);
    EXPECT_TRUE(st.CzekajAz([&] { return (st.Nastawa(61) & 4) == 4; }));
    const double odniesienie = st.S.PobierzWynikiKalibracji().CzasOdniesieniaWolnych;
    EXPECT_NEAR(odniesienie, 3.348, 0.01);
    EXPECT_EQ(st.Nastawa(52) | st.Nastawa(53) << 8, Kalibracja::Nint(2000 * odniesienie));
    EXPECT_EQ(st.Ile(TZdarzenie::KalibracjaPrzerwana), 0);
    // The main window stops the finished procedure: the controller leaves its calibration mode.
    st.S.ZatrzymajKalibracje();
    EXPECT_TRUE(st.CzekajAz([&] {
        return st.Sim.EtapKalibracjiSterownika() == 0 && st.Sim.Pamiec().AktywneWtryskiwacze == 0xFF;
    }));
}

TEST(KalibracjaE2e, SettingsAndConnectionTestsPass) {
    StanowiskoKalibracji st;
    st.Sim.ZmienPamiec([](symulator::PamiecSterownika& p) { p.Nastawy[125] = 1; });
    ASSERT_TRUE(st.Polaczony());
    st.S.RozpocznijKalibracje(true, true, false, false);
    ASSERT_TRUE(st.CzekajAz(
        [&] { return st.S.PobierzTransmisjeBiezaca().KrokKalibracji >= 6 || !st.S.CzyKalibracjaAktywna(); },
        90000));
    ASSERT_TRUE(st.S.CzyKalibracjaAktywna()) << st.S.PobierzTransmisjeBiezaca().KodZakonczeniaKalibracji;
    EXPECT_TRUE(st.CzekajAz([&] { return (st.Nastawa(61) & 3) == 3 && st.Nastawa(125) == 1; }));
    EXPECT_TRUE(st.S.PobierzWynikiKalibracji().NiestabilneWtryskiwacze.empty());
    st.S.ZatrzymajKalibracje();
}

TEST(KalibracjaE2e, UnstableInjectorEndsTheConnectionTest) {
    StanowiskoKalibracji st;
    st.Sim.ZmienPamiec([](symulator::PamiecSterownika& p) { p.Nastawy[125] = 2; });
    st.Sim.ZmienSilnik([](ModelSilnika& m) { m.Warunki.NiestabilnyWtryskiwacz = 2; });
    ASSERT_TRUE(st.Polaczony());
    st.S.RozpocznijKalibracje(false, true, false, false);
    ASSERT_TRUE(st.CzekajNaKoniec(90000));
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().KodZakonczeniaKalibracji, 13);
    EXPECT_EQ(st.S.PobierzWynikiKalibracji().NiestabilneWtryskiwacze, std::vector<int>{3});
    EXPECT_TRUE(st.CzekajAz([&] { return st.Nastawa(125) == 2 && st.Sim.EtapKalibracjiSterownika() == 0; }));
    EXPECT_EQ(st.Nastawa(61) & 2, 0);
}

TEST(KalibracjaE2e, StoppingMidwayRestoresTheController) {
    StanowiskoKalibracji st;
    st.Sim.ZmienPamiec([](symulator::PamiecSterownika& p) { p.Nastawy[125] = 1; });
    ASSERT_TRUE(st.Polaczony());
    st.S.RozpocznijKalibracje(false, true, false, false);
    ASSERT_TRUE(
        st.CzekajAz([&] { return st.Nastawa(125) == 0 && st.Sim.Pamiec().AktywneWtryskiwacze == 0; }, 30000));
    st.S.ZatrzymajKalibracje();
    EXPECT_TRUE(st.CzekajAz([&] {
        const auto p = st.Sim.Pamiec();
        return p.Nastawy[125] == 1 && p.AktywneWtryskiwacze == 0xFF && st.Sim.EtapKalibracjiSterownika() == 0;
    }));
    EXPECT_EQ(st.Ile(TZdarzenie::KalibracjaPrzerwana), 0);
    // Stopped by the user, not ended with a code: only the start's buzzer signal.
    const long ramki = st.Sim.LiczbaRamek();
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.LiczbaRamek() >= ramki + 20; }));
    EXPECT_EQ(st.Sim.SygnalyBuzera(), std::vector<int>{1});
}

struct PrzypadekKonca {
    const char* Nazwa;
    std::function<void(ModelSilnika&)> Usterka;
    int Kod;
    bool PrzedStartem = false; // present from the start (an injector dead all along)
};
void PrintTo(const PrzypadekKonca& p, std::ostream* os) {
    *os << p.Nazwa << ", end code " << p.Kod;
}

class KoniecKalibracjiE2e : public ::testing::TestWithParam<PrzypadekKonca> {};

TEST_P(KoniecKalibracjiE2e, SimulatorFaultGivesItsEndCode) {
    const PrzypadekKonca& p = GetParam();
    StanowiskoKalibracji st;
    if (p.PrzedStartem) st.Sim.ZmienSilnik(p.Usterka);
    ASSERT_TRUE(st.Polaczony());
    st.S.RozpocznijKalibracje(true, false, false, false);
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzTransmisjeBiezaca().LicznikCykli >= 3; }));
    st.Sim.ZmienSilnik(p.Usterka);
    ASSERT_TRUE(st.CzekajNaKoniec(30000));
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().KodZakonczeniaKalibracji, p.Kod);
    EXPECT_EQ(st.Ile(TZdarzenie::KalibracjaPrzerwana), 1);
    EXPECT_EQ(st.IleLinii(QStringLiteral("\n\nKALIBRACJA STOP")), 1);
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.EtapKalibracjiSterownika() == 0; }));
    // The installer stands at the car: the end sounds the controller's buzzer with the
    // end pattern (2), after the start's pattern (1), and only once however long the
    // link runs on afterwards.
    const auto zakonczenie = [&] {
        const auto w = st.Sim.SygnalyBuzera();
        return std::count(w.begin(), w.end(), 2);
    };
    EXPECT_TRUE(st.CzekajAz([&] { return zakonczenie() > 0; }));
    const long ramki = st.Sim.LiczbaRamek();
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.LiczbaRamek() >= ramki + 20; }));
    EXPECT_EQ(st.Sim.SygnalyBuzera(), (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Usterki, KoniecKalibracjiE2e,
    ::testing::Values(
        PrzypadekKonca{"IgnitionOff", [](ModelSilnika& m) { m.Warunki.BezZaplonu = true; }, 3},
        PrzypadekKonca{"EngineStopped", [](ModelSilnika& m) { m.Warunki.Zgaszony = true; }, 2},
        PrzypadekKonca{"StatusByte3Bit2", [](ModelSilnika& m) { m.Warunki.StatusB3Bit2 = true; }, 0},
        PrzypadekKonca{"StatusByte2Bit5", [](ModelSilnika& m) { m.Warunki.StatusB2Bit5 = true; }, 5},
        PrzypadekKonca{"DeadPetrolInjector", [](ModelSilnika& m) { m.Warunki.MartwyWtryskiwaczBenzyny = 1; },
                       6, true},
        PrzypadekKonca{"SlowIdle", [](ModelSilnika& m) { m.Warunki.ObrotyBiegu = 560; }, 7},
        PrzypadekKonca{"InjectionType", [](ModelSilnika& m) { m.Warunki.TypWtrysku = 2; }, 8},
        PrzypadekKonca{"LongPetrolTime", [](ModelSilnika& m) { m.Warunki.DlugiCzasBenzyny = 0; }, 12}),
    [](const auto& info) { return std::string(info.param.Nazwa); });

struct PrzypadekOczekiwania {
    const char* Nazwa;
    std::function<void(ModelSilnika&)> Warunek;
    int Powod;
};
void PrintTo(const PrzypadekOczekiwania& p, std::ostream* os) {
    *os << p.Nazwa << ", waiting reason " << p.Powod;
}

class OczekiwanieKalibracjiE2e : public ::testing::TestWithParam<PrzypadekOczekiwania> {};

TEST_P(OczekiwanieKalibracjiE2e, SimulatorConditionGivesItsWaitingReason) {
    const PrzypadekOczekiwania& p = GetParam();
    StanowiskoKalibracji st;
    st.Sim.ZmienSilnik(p.Warunek);
    ASSERT_TRUE(st.Polaczony());
    // Until the controller holds the engine at idle for its calibration, the simulated
    // engine blips its speed in the first 2 s of every 20: a live frame of the blip still
    // on its way when the calibration starts would meet the speed window and let step 0
    // pass. The calibration starts well clear of a blip, so the condition holds throughout.
    ASSERT_TRUE(st.CzekajAz([&] {
        double czas = 0;
        st.Sim.ZmienSilnik([&](ModelSilnika& m) { czas = m.Czas; });
        const double wCyklu = std::fmod(czas, 20.0);
        return wCyklu > 3.0 && wCyklu < 12.0;
    }));
    st.S.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Powody.size() >= 5; }));
    // The procedure waits on step 0 as long as the condition lasts.
    for (std::size_t i = 1; i < st.Powody.size(); ++i)
        EXPECT_EQ(st.Powody[i], p.Powod) << i;
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().KrokKalibracji, 0);
    st.S.ZatrzymajKalibracje();
}

INSTANTIATE_TEST_SUITE_P(
    Warunki, OczekiwanieKalibracjiE2e,
    ::testing::Values(
        PrzypadekOczekiwania{"FastIdle", [](ModelSilnika& m) { m.Warunki.ObrotyBiegu = 1300; }, 0},
        PrzypadekOczekiwania{"SlowIdle", [](ModelSilnika& m) { m.Warunki.ObrotyBiegu = 450; }, 3},
        PrzypadekOczekiwania{"HighMap", [](ModelSilnika& m) { m.Warunki.Cisnienie = 0.9; }, 1},
        PrzypadekOczekiwania{"LowMap", [](ModelSilnika& m) { m.Warunki.Cisnienie = 0.05; }, 4},
        PrzypadekOczekiwania{"ColdReducer", [](ModelSilnika& m) { m.Warunki.TemperaturaReduktora = 30; }, 2},
        PrzypadekOczekiwania{"HotReducer", [](ModelSilnika& m) { m.Warunki.TemperaturaReduktora = 115; }, 5}),
    [](const auto& info) { return std::string(info.param.Nazwa); });

} // namespace
