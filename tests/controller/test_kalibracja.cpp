// The calibration procedure stepped directly: live frames built here are fed to
// the decoder, which runs one calibration cycle per frame.
#include "BudowaRamki.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using testy::RamkaTestowa;

namespace {

// A car that answers like the simulator's: petrol times on gas follow the
// idle multiplier in the controller's settings image.
struct Auto {
    // The gas mode also sets the low two bits of status byte 2 in each frame.
    int Tryb = 1; // 1 petrol, 2 gas
    bool Zaplon = true;
    int Obroty = 800;
    // Values are sent as value * 100 in parameter 1, so 0.43 goes out as 43.
    double Map = 0.43;
    double CisnienieGazu = 1.15;
    double TemperaturaReduktora = 60;
    double TemperaturaGazu = 30;
    int Cylindry = 4;
    // Gas times are scaled by 1 + 0.4 * (MnoznikIdealny / m - 1), where m is setting 54. They
    // match petrol only when the multiplier equals this value.
    int MnoznikIdealny = 108;
    double Podstawa = 3.3;    // petrol time of cylinder 1, ms
    std::uint8_t Wzor = 0x0E; // sequential: one injector idle
    std::uint8_t Status2 = 0, Status3 = 0;
    // Sent as the stage byte of the closing block.
    int Etap = 0;
    bool SamoZmieniaPaliwo = true;
    // Called last, after any gas scaling, so it can override a cylinder's final time.
    std::function<void(int cylinder, double& czas)> Czas; // extra per-cylinder change
};

// A test bench: one controller, one simulated car, and every event and log line the controller
// reports.
struct Stanowisko {
    TSterownik s;
    Auto a;
    std::vector<TZdarzenie> zdarzenia;
    std::vector<std::pair<QString, unsigned>> log;

    Stanowisko() {
        std::vector<std::uint8_t> id(512, 0);
        id[82] = 4;
        id[83] = 4;
        s.WczytajObraz(TSterownik::TObraz::Identyfikacja, id);
        s.UstawSkaleCzasowWtrysku();
        s.UstawTransmisjeAktywna(true);
        // Baseline settings; setting 54, the multiplier read by Ramka, starts at 100.
        for (auto [nr, v] :
             {std::pair{1, 4}, {4, 0}, {8, 0}, {63, 1}, {125, 0}, {55, 120}, {54, 100}, {61, 0}})
            s.ZapiszJednaNastawe(nr, v);
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { zdarzenia.push_back(kod); });
        s.UstawLog([this](const QString& t, unsigned k) { log.emplace_back(t, k); });
        // Events raised while the bench was being set up are dropped, so counts start at zero.
        zdarzenia.clear();
    }

    RamkaTestowa Ramka() const {
        RamkaTestowa r;
        // The extra status bits are ORed into whatever the mode and ignition set.
        r.Status2 = static_cast<std::uint8_t>((a.Tryb == 2 ? 3 : 0) | a.Status2);
        r.Status3 = static_cast<std::uint8_t>((a.Zaplon ? 1 : 0) | a.Status3);
        r.ObrotySurowe = a.Obroty / 10;
        r.Obciazenie = 18;
        r.Parametr16(1, static_cast<int>(std::lround(a.Map * 100)));
        r.Parametr16(3, static_cast<int>(std::lround(a.CisnienieGazu * 100)));
        // Temperatures are sent offset by 128, so 60 °C goes out as 188.
        r.Parametr16(11, static_cast<int>(std::lround(a.TemperaturaReduktora + 128)));
        r.Parametr16(13, static_cast<int>(std::lround(a.TemperaturaGazu + 128)));
        // Setting 54 is floored at 1 so the gas scaling never divides by zero.
        const int m = std::max<int>(s.ObrazNastaw()[54], 1);
        for (int c = 0; c < a.Cylindry; ++c) {
            // Cylinders differ by 0.032 ms: 3.3, 3.332, 3.364 and 3.396 ms, with a mean of 3.348.
            double czas = a.Podstawa + 0.032 * c;
            // Example: ideal 108 and m = 100 give 1 + 0.4 * 0.08 = 1.032, so 3.3 ms becomes about
            // 3.406 ms.
            if (a.Tryb == 2) czas *= 1 + 0.4 * (double(a.MnoznikIdealny) / m - 1);
            if (a.Czas) a.Czas(c, czas);
            // Each cylinder uses every second injector slot. Times are sent in 0.004 ms units, so
            // 3.3 ms goes out as 825.
            r.Wtrysk(2 * c, static_cast<int>(std::lround(czas / 0.004)));
        }
        r.Koncowy = testy::BlokKoncowy(static_cast<std::uint8_t>(a.Etap), a.Wzor, {0, 0, 0, 0, 0});
        return r;
    }

    // One frame is one calibration cycle. The car first takes whatever fuel the controller last
    // asked for, and the transmission is marked active again before the frame is handled.
    void Cykl() {
        if (a.SamoZmieniaPaliwo) a.Tryb = s.PobierzWymaganePaliwo();
        s.UstawTransmisjeAktywna(true);
        s.WstawRamkeOdbiorcza(Ramka().Zbuduj());
        s.ObsluzTransmisjeBiezaca();
    }
    void Cykle(int n) {
        for (int i = 0; i < n; ++i)
            Cykl();
    }
    // Runs cycles until the step is reached; false when the calibration ended or the limit ran out.
    bool DoKroku(int krok, int limit = 3000) {
        // The step is checked before each cycle, so a step already reached returns true without
        // running one.
        for (int i = 0; i < limit; ++i) {
            if (T().KrokKalibracji == krok) return true;
            if (!s.CzyKalibracjaAktywna()) return false;
            Cykl();
        }
        return T().KrokKalibracji == krok;
    }
    const TTransmisjaBiezaca& T() const { return s.PobierzTransmisjeBiezaca(); }
    // Counts events of one kind since the last clear.
    int Ile(TZdarzenie kod) const {
        return static_cast<int>(std::count(zdarzenia.begin(), zdarzenia.end(), kod));
    }
    // Counts log lines that contain the text anywhere.
    int Linie(const QString& tekst) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const auto& l) { return l.first.contains(tekst); }));
    }
    int Nastawa(int id) const { return s.PobierzNastawe(id).Wartosc; }
};

// --- Pure pieces ---

TEST(KalibracjaObliczenia, RunningAverageSeedsFromTheFirstSample) {
    double stan = 0;
    // The first sample seeds the sum as 20 times itself, 20 * 4 = 80, and comes back unchanged.
    EXPECT_DOUBLE_EQ(Kalibracja::SredniaKroczaca(4, stan), 4);
    EXPECT_DOUBLE_EQ(stan, 80);
    // r = 80 / 20 = 4, then s = 6 + (80 - 4) = 82
    EXPECT_DOUBLE_EQ(Kalibracja::SredniaKroczaca(6, stan), 4);
    // The third call returns 82 / 20 = 4.1 and leaves the sum at 6 + (82 - 4.1) = 83.9.
    EXPECT_DOUBLE_EQ(Kalibracja::SredniaKroczaca(6, stan), 4.1);
}

TEST(KalibracjaObliczenia, DeviationsAndRounding) {
    // The same gap gives the same deviation in either direction, and a zero second argument gives
    // 0.
    EXPECT_EQ(Kalibracja::Odchylka(90, 100), 10);
    EXPECT_EQ(Kalibracja::Odchylka(110, 100), 10);
    EXPECT_EQ(Kalibracja::Odchylka(5, 0), 0);
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    EXPECT_EQ(Kalibracja::Nint(2.5), 2);
    EXPECT_EQ(Kalibracja::Nint(3.5), 4);
    EXPECT_EQ(Kalibracja::Nint(-2.5), -2);
}

// Indices outside a table clamp to its end: -3 reads like 0, 5000 like 767, and 300 in T2 like
// 255.
TEST(KalibracjaObliczenia, TablesAndTheirBounds) {
    struct Przypadek {
        int (*Tablica)(int);
        int Indeks, Wartosc;
    };
    const Przypadek przypadki[] = {
        {Kalibracja::TablicaT1, 0, 255},    {Kalibracja::TablicaT1, 100, 192},
        {Kalibracja::TablicaT1, 511, 37},   {Kalibracja::TablicaT1, 512, 191},
        {Kalibracja::TablicaT1, 570, 128},  {Kalibracja::TablicaT1, 767, 119},
        {Kalibracja::TablicaT1, 5000, 119}, {Kalibracja::TablicaT1, -3, 255},
        {Kalibracja::TablicaT2, 0, 64},     {Kalibracja::TablicaT2, 88, 64},
        {Kalibracja::TablicaT2, 160, 128},  {Kalibracja::TablicaT2, 255, 166},
        {Kalibracja::TablicaT2, 300, 166},  {Kalibracja::TablicaT3, 0, 255},
        {Kalibracja::TablicaT3, 72, 138},   {Kalibracja::TablicaT3, 999, 39},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(p.Tablica(p.Indeks), p.Wartosc) << p.Indeks;
    // Between listed points the curves fall (T1) and rise (T2) monotonically.
    for (int i = 513; i < 768; ++i)
        EXPECT_LE(Kalibracja::TablicaT1(i), Kalibracja::TablicaT1(i - 1)) << i;
    for (int i = 1; i < 256; ++i)
        EXPECT_GE(Kalibracja::TablicaT2(i), Kalibracja::TablicaT2(i - 1)) << i;
}

TEST(KalibracjaObliczenia, IdleReferenceTimeLeavesOutTheExtremes) {
    TKalibracjaWyniki w;
    w.ProbkiCzasow = {3.0, 3.2, 3.4, 3.6, 3.1, 3.3};
    w.MinimumProbek = 3.0;
    w.MaksimumProbek = 3.6;
    // The smallest and largest samples are passed in the two fields above, so the average leaves
    // those samples out.
    EXPECT_DOUBLE_EQ(w.ObliczCzasOdniesieniaWolnych(4), 3.3);
    // Every sample an extreme: the plain mean; no samples or no cylinders: 0.
    w.ProbkiCzasow = {3.0, 3.6};
    EXPECT_DOUBLE_EQ(w.ObliczCzasOdniesieniaWolnych(2), 3.3);
    w.ProbkiCzasow.clear();
    EXPECT_EQ(w.ObliczCzasOdniesieniaWolnych(4), 0);
    w.CzasyBiezace = {1, 2, 3, 4, 5, 6, 7, 8};
    // The mean of the first n current times: 2 gives (1 + 2) / 2 = 1.5, and 40 uses all eight, 36
    // / 8 = 4.5. Zero gives 0.
    EXPECT_EQ(w.ObliczSredniCzasBiezacy(0), 0);
    EXPECT_DOUBLE_EQ(w.ObliczSredniCzasBiezacy(2), 1.5);
    EXPECT_DOUBLE_EQ(w.ObliczSredniCzasBiezacy(40), 4.5);
}

// --- Start, skips, end conditions ---

TEST(Kalibracja, StartRequestsTheStageAndClearsSetting61) {
    // Setting 61 is set to 7 first, to show that the start clears it.
    Stanowisko st;
    st.s.ZapiszJednaNastawe(61, 7);
    st.s.RozpocznijKalibracje(false, false, false, false);
    EXPECT_TRUE(st.s.CzyKalibracjaAktywna());
    EXPECT_NE(st.s.Flaga(Zadanie::EtapKalibracji), 0);
    EXPECT_NE(st.s.Flaga(Zadanie::SygnalBuzera), 0);
    EXPECT_EQ(st.Nastawa(61), 0);
    EXPECT_EQ(st.T().KrokKalibracji, 0);
}

// With every test switched off, steps 1 to 6 are skipped at one step per cycle, and the seventh
// cycle starts idle calibration.
TEST(Kalibracja, OnlyIdleCalibrationPassesTheTestsInSixCycles) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    for (int i = 1; i <= 6; ++i) {
        st.Cykl();
        EXPECT_EQ(st.T().KrokKalibracji, i);
    }
    EXPECT_EQ(st.Linie("TEST NASTAW"), 0);
    EXPECT_EQ(st.Linie("TEST PODŁĄCZENIA"), 0);
    EXPECT_EQ(st.Ile(TZdarzenie::PostepKalibracji), 0); // skipped steps show no progress
    st.Cykl();
    EXPECT_EQ(st.T().FazaKalibracji, 3);
    EXPECT_EQ(st.Linie("KALIBRACJA WOLNE OBROTY - rozpoczęcie"), 1);
}

// Three normal cycles run before the fault. Combined faults show which code wins: a stopped engine
// outranks ignition off, and byte 2 bit 5 outranks byte 3 bit 2.
TEST(Kalibracja, EndConditionsEndWithTheirCode) {
    struct Przypadek {
        const char* Nazwa;
        std::function<void(Auto&)> Usterka;
        int Kod;
    };
    const Przypadek przypadki[] = {
        {"ignition off", [](Auto& a) { a.Zaplon = false; }, 3},
        {"engine stopped", [](Auto& a) { a.Obroty = 0; }, 2},
        {"ignition off and stopped", [](Auto& a) { a.Zaplon = false, a.Obroty = 0; }, 2},
        {"byte 3 bit 2", [](Auto& a) { a.Status3 = 0x04; }, 0},
        {"byte 2 bit 5", [](Auto& a) { a.Status2 = 0x20; }, 5},
        {"both status bits", [](Auto& a) { a.Status2 = 0x20, a.Status3 = 0x04; }, 5},
    };
    for (const auto& p : przypadki) {
        Stanowisko st;
        st.s.RozpocznijKalibracje(true, false, false, false);
        st.Cykle(3);
        p.Usterka(st.a);
        st.Cykl();
        EXPECT_FALSE(st.s.CzyKalibracjaAktywna()) << p.Nazwa;
        EXPECT_EQ(st.T().KodZakonczeniaKalibracji, p.Kod) << p.Nazwa;
        EXPECT_EQ(st.Ile(TZdarzenie::KalibracjaPrzerwana), 1) << p.Nazwa;
        EXPECT_EQ(st.Linie("KALIBRACJA STOP"), 1) << p.Nazwa;
        EXPECT_EQ(st.T().KrokKalibracji, 0) << p.Nazwa;
        // The controller leaves its calibration mode and gets every gas injector back.
        EXPECT_NE(st.s.Flaga(Zadanie::EtapKalibracji), 0) << p.Nazwa;
        EXPECT_NE(st.s.Flaga(Zadanie::AktywneWtryskiwacze), 0) << p.Nazwa;
        EXPECT_NE(st.s.Flaga(Zadanie::OdczytNastaw), 0) << p.Nazwa;
        EXPECT_NE(st.s.Flaga(Zadanie::OdczytMapyMnoznika), 0) << p.Nazwa;
    }
}

// While a condition is outside its window, each cycle asks the question again and the step stays
// at 0. Answer 0 covers revs, 1 the MAP and 2 the reducer temperature. An answer holds only until
// the calibration stops.
TEST(Kalibracja, WaitingReasonsAndTheUsersAnswers) {
    struct Przypadek {
        const char* Nazwa;
        std::function<void(Auto&)> Warunek;
        int Powod;
        int Odpowiedz; // that lets the procedure go on
    };
    const Przypadek przypadki[] = {
        {"fast idle", [](Auto& a) { a.Obroty = 1250; }, 0, 0},
        {"slow idle", [](Auto& a) { a.Obroty = 400; }, 3, 0},
        {"MAP high", [](Auto& a) { a.Map = 0.9; }, 1, 1},
        {"MAP low", [](Auto& a) { a.Map = 0.05; }, 4, 1},
        {"reducer cold", [](Auto& a) { a.TemperaturaReduktora = 40; }, 2, 2},
        {"reducer hot", [](Auto& a) { a.TemperaturaReduktora = 115; }, 5, 2},
    };
    for (const auto& p : przypadki) {
        Stanowisko st;
        st.s.RozpocznijKalibracje(false, false, false, false);
        p.Warunek(st.a);
        for (int i = 0; i < 3; ++i) {
            st.zdarzenia.clear();
            st.Cykl();
            EXPECT_EQ(st.T().PowodOczekiwania, p.Powod) << p.Nazwa;
            EXPECT_EQ(st.Ile(TZdarzenie::PytanieKalibracji), 1) << p.Nazwa;
            EXPECT_EQ(st.T().KrokKalibracji, 0) << p.Nazwa;
        }
        st.s.UstawOdpowiedzKalibracji(p.Odpowiedz);
        st.Cykl();
        EXPECT_EQ(st.T().PowodOczekiwania, -1) << p.Nazwa;
        EXPECT_EQ(st.T().KrokKalibracji, 1) << p.Nazwa;
        // Until the calibration stops: a new one checks the window again.
        st.s.ZatrzymajKalibracje();
        st.s.RozpocznijKalibracje(false, false, false, false);
        st.Cykl();
        EXPECT_EQ(st.T().PowodOczekiwania, p.Powod) << p.Nazwa;
    }
}

// The third start argument lets a MAP of 0.05 through, which alone would wait with reason 4.
// Setting 8 = 1 accepts a 30 °C reducer, while the previous test waited at 40 °C with setting 8 =
// 0.
TEST(Kalibracja, PressureCheckOffAndTheSecondTemperatureLimit) {
    Stanowisko st;
    st.a.Map = 0.05;
    st.a.TemperaturaReduktora = 30;
    st.s.ZapiszJednaNastawe(8, 1); // lower limit 20
    st.s.RozpocznijKalibracje(false, false, true, false);
    st.Cykl();
    EXPECT_EQ(st.T().PowodOczekiwania, -1);
    EXPECT_EQ(st.T().KrokKalibracji, 1);
}

// The car ignores fuel requests here. After the first request, the change is asked for again only
// once the wait counter passes its limit: at cycles 201 and 202. Every cycle carries event 19.
TEST(Kalibracja, WaitingForGasRequestsTheChangeAgainAfterTwoHundredCycles) {
    Stanowisko st;
    st.a.SamoZmieniaPaliwo = false;
    st.s.RozpocznijKalibracje(false, true, false, false);
    ASSERT_TRUE(st.DoKroku(4));
    ASSERT_EQ(st.s.PobierzWymaganePaliwo(), 2);
    std::vector<int> zadania;
    for (int i = 1; i <= 202; ++i) {
        const int przed = st.Linie("Zmiana paliwa podczas kalibracji");
        st.Cykl();
        if (st.Linie("Zmiana paliwa podczas kalibracji") > przed) zadania.push_back(i);
        ASSERT_EQ(st.T().Zdarzenia.size(), 1u);
        EXPECT_EQ(st.T().Zdarzenia[0].Kod, 19);
    }
    EXPECT_EQ(zadania, (std::vector<int>{1, 201, 202}));
    EXPECT_EQ(st.Linie("Oczekiwanie na poprawne paliwo kalibracji"), 1);
    EXPECT_EQ(st.Linie("Licznik oczekiwania - przekroczny"), 1);
}

// No calibration is started: a stage byte of 160 in a live frame alone stops one and requests the
// stage, while stage 5 changes nothing.
TEST(Kalibracja, ControllerStillCalibratingIsTakenOutOfIt) {
    Stanowisko st;
    st.a.Etap = 160;
    st.Cykl();
    EXPECT_FALSE(st.s.CzyKalibracjaAktywna());
    EXPECT_EQ(st.Linie("KALIBRACJA STOP"), 1);
    EXPECT_NE(st.s.Flaga(Zadanie::EtapKalibracji), 0);
    // Another stage is left alone.
    Stanowisko inny;
    inny.a.Etap = 5;
    inny.Cykl();
    EXPECT_EQ(inny.Linie("KALIBRACJA STOP"), 0);
}

// --- Settings test ---

TEST(KalibracjaTestNastaw, PassingSetsBitZeroOfSetting61) {
    // Only the settings test is on, so step 3 is reached once it passes.
    Stanowisko st;
    st.s.RozpocznijKalibracje(true, false, false, false);
    ASSERT_TRUE(st.DoKroku(3));
    EXPECT_EQ(st.Nastawa(61) & 1, 1);
    EXPECT_EQ(st.Linie("TEST NASTAW WYNIKI"), 1);
    EXPECT_EQ(st.Linie("Ilość aktywnych wtryskiwaczy benzynowych - 4"), 1);
    EXPECT_GT(st.Ile(TZdarzenie::PostepKalibracji), 100);
    EXPECT_EQ(st.T().PostepMaksimum, 100);
}

// Each fault is set before the start, and the run must end before step 3. The cylinder is checked
// as reported, 1-based: cylinder index 1 is reported as 2.
TEST(KalibracjaTestNastaw, FailuresEndWithTheirCodes) {
    struct Przypadek {
        const char* Nazwa;
        std::function<void(Stanowisko&)> Usterka;
        int Kod;
        int Cylinder;
    };
    const Przypadek przypadki[] = {
        {"three injectors of four",
         [](Stanowisko& s) {
             // Cylinder index 2 sends no time, so only three of the four injectors look active.
             s.a.Czas = [](int c, double& t) {
                 if (c == 2) t = 0;
             };
         },
         6, 0},
        {"slow idle", [](Stanowisko& s) { s.a.Obroty = 550; }, 7, 0},
        {"time too long",
         [](Stanowisko& s) {
             s.a.Czas = [](int c, double& t) {
                 if (c == 1) t = 50;
             };
         },
         12, 2},
        {"time drifting",
         [](Stanowisko& s) {
             // Captures the bench by reference. Once the cycle counter passes 5, cylinder index 3
             // runs 10% above its base time on every frame.
             s.a.Czas = [&s](int c, double& t) {
                 if (c == 3 && s.T().LicznikCykli > 5) t *= 1.1;
             };
         },
         12, 4},
        {"injection type", [](Stanowisko& s) { s.a.Wzor = 0; }, 8, 0},
    };
    for (const auto& p : przypadki) {
        Stanowisko st;
        p.Usterka(st);
        st.s.RozpocznijKalibracje(true, false, false, false);
        EXPECT_FALSE(st.DoKroku(3)) << p.Nazwa;
        EXPECT_EQ(st.T().KodZakonczeniaKalibracji, p.Kod) << p.Nazwa;
        if (p.Cylinder) {
            EXPECT_EQ(st.s.PobierzCylinderBledu(), p.Cylinder) << p.Nazwa;
        }
        EXPECT_EQ(st.Nastawa(61) & 1, 0) << p.Nazwa;
    }
}

// --- Connection test ---

TEST(KalibracjaTestPodlaczenia, StableInjectorsSetBitOne) {
    // Setting 125 is 1 before the start, to show that it is cleared for the test and put back
    // afterwards.
    Stanowisko st;
    st.s.ZapiszJednaNastawe(125, 1);
    st.s.RozpocznijKalibracje(false, true, false, false);
    ASSERT_TRUE(st.DoKroku(4));
    EXPECT_EQ(st.Nastawa(125), 0); // switched off for the test
    ASSERT_TRUE(st.DoKroku(6));
    EXPECT_EQ(st.Nastawa(61) & 2, 2);
    EXPECT_EQ(st.Nastawa(125), 1); // and back
    EXPECT_EQ(st.Linie("TEST PODŁĄCZENIA WERYFIKACJA WYNIKÓW"), 1);
    EXPECT_EQ(st.Linie(" WG4 - "), 1);
    EXPECT_TRUE(st.s.PobierzWynikiKalibracji().NiestabilneWtryskiwacze.empty());
    // One connection result per cylinder, four here.
    EXPECT_EQ(st.s.PobierzWynikiKalibracji().WynikiPodlaczenia.size(), 4u);
}

TEST(KalibracjaTestPodlaczenia, UnstableInjectorEndsWithCode13) {
    // The pre-test value is 2, and it must come back even though the test fails.
    Stanowisko st;
    st.s.ZapiszJednaNastawe(125, 2);
    // Only while injector 1 is under test do all cylinders run 30% longer; the unstable list then
    // names 2.
    st.a.Czas = [&st](int, double& t) {
        if (st.s.PobierzWtryskiwaczTestu() == 1) t *= 1.3;
    };
    st.s.RozpocznijKalibracje(false, true, false, false);
    EXPECT_FALSE(st.DoKroku(6));
    EXPECT_EQ(st.T().KodZakonczeniaKalibracji, 13);
    EXPECT_EQ(st.s.PobierzWynikiKalibracji().NiestabilneWtryskiwacze, std::vector<int>{2});
    EXPECT_EQ(st.Linie("Brak stabilnej pracy"), 1);
    EXPECT_EQ(st.Nastawa(61) & 2, 0);
    EXPECT_EQ(st.Nastawa(125), 2);
}

// The first pass stops the calibration by call, the second by turning the ignition off. Both must
// restore setting 125 and report it as the last setting changed.
TEST(KalibracjaTestPodlaczenia, Setting125IsRestoredHoweverTheTestEnds) {
    for (int sposob = 0; sposob < 2; ++sposob) {
        Stanowisko st;
        st.s.ZapiszJednaNastawe(125, 1);
        st.s.RozpocznijKalibracje(false, true, false, false);
        ASSERT_TRUE(st.DoKroku(4));
        st.Cykle(100);
        ASSERT_EQ(st.Nastawa(125), 0);
        if (sposob == 0) {
            st.s.ZatrzymajKalibracje();
        } else {
            st.a.Zaplon = false;
            st.Cykl();
        }
        EXPECT_FALSE(st.s.CzyKalibracjaAktywna());
        EXPECT_EQ(st.Nastawa(125), 1) << sposob;
        EXPECT_EQ(st.s.OstatnioZmienionaNastawa(), 125) << sposob;
    }
}

// --- Idle calibration ---

TEST(KalibracjaWolneObroty, ReachesTheResultsWithTheIdealMultiplier) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.DoKroku(9));
    const double odniesienie = st.s.PobierzWynikiKalibracji().CzasOdniesieniaWolnych;
    // The mean of the four petrol times from Ramka: (3.3 + 3.332 + 3.364 + 3.396) / 4 = 3.348 ms.
    EXPECT_NEAR(odniesienie, 3.348, 0.002);
    ASSERT_TRUE(st.DoKroku(16));
    // The multiplier settles on the car's ideal value, 108.
    EXPECT_EQ(st.s.ObrazNastaw()[54], 108);
    st.Cykle(6); // the end pause, then the finished step
    EXPECT_EQ(st.Ile(TZdarzenie::KalibracjaZakonczona), 1);
    EXPECT_EQ(st.Nastawa(61) & 4, 4);
    EXPECT_NE(st.s.Flaga(Zadanie::NowyMnoznik), 0); // algorithm 1: new multiplier 100
    // The reference time went into settings 52/53 in 1/2000 ms.
    const int t = st.s.ObrazNastaw()[52] | st.s.ObrazNastaw()[53] << 8;
    EXPECT_EQ(t, Kalibracja::Nint(2000 * odniesienie));
    EXPECT_GE(st.Linie("Zapis kalibracja"), 1);
    EXPECT_GE(st.Linie("LicznikZgosnośći > 10"), 2);
    st.s.ZatrzymajKalibracje();
    EXPECT_FALSE(st.s.CzyKalibracjaAktywna());
}

// For each multiplier, setting 54 must stay within 50..250 on every cycle; the run ends with code
// 9 toward the low side and 10 toward the high side.
TEST(KalibracjaWolneObroty, MultiplierOutsideItsLimitsEndsBeforeItIsWritten) {
    // A short petrol time keeps the first difference below the restart threshold.
    struct Przypadek {
        int Idealny, Kod;
        double Podstawa;
    };
    for (const auto& p : {Przypadek{30, 9, 3.3}, Przypadek{255, 10, 2.0}}) {
        Stanowisko st;
        st.a.MnoznikIdealny = p.Idealny;
        st.a.Podstawa = p.Podstawa;
        int najmniejszy = 255, najwiekszy = 0;
        st.s.RozpocznijKalibracje(false, false, false, false);
        ASSERT_TRUE(st.DoKroku(9));
        // Runs until the calibration ends, with a cap of 20000 cycles.
        for (int i = 0; i < 20000 && st.s.CzyKalibracjaAktywna(); ++i) {
            st.Cykl();
            najmniejszy = std::min(najmniejszy, st.Nastawa(54));
            najwiekszy = std::max(najwiekszy, st.Nastawa(54));
        }
        EXPECT_EQ(st.T().KodZakonczeniaKalibracji, p.Kod) << p.Idealny;
        EXPECT_GE(najmniejszy, 50) << p.Idealny;
        EXPECT_LE(najwiekszy, 250) << p.Idealny;
    }
}

TEST(KalibracjaWolneObroty, MultiplierAlreadyPastTheLimitEndsOnThatCycle) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.DoKroku(9));
    // The multiplier is forced to 251, above the bound the previous test observed, before the next
    // frame.
    st.s.ZapiszJednaNastawe(54, 251);
    const double odniesienie = st.s.PobierzWynikiKalibracji().CzasOdniesieniaWolnych;
    // Every cylinder runs 0.05 ms below the petrol reference.
    st.a.Czas = [odniesienie](int, double& t) { t = odniesienie - 0.05; };
    st.Cykl();
    EXPECT_FALSE(st.s.CzyKalibracjaAktywna());
    EXPECT_EQ(st.T().KodZakonczeniaKalibracji, 10);
}

TEST(KalibracjaWolneObroty, ReducerTemperatureDropRestartsAtStepSix) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.DoKroku(9));
    // Three cycles after step 9, so the temperature and pressure have been recorded before the
    // drop.
    st.Cykle(3);
    const int zapisy = st.Linie("Zapis temperatury i ciśnienia kalibracji");
    // From 60 to 54 °C. The run goes back to step 6 with event 900, and the next cycle records
    // temperature and pressure again.
    st.a.TemperaturaReduktora = 54;
    st.Cykl();
    const auto& z = st.T().Zdarzenia;
    EXPECT_TRUE(std::any_of(z.begin(), z.end(), [](TZdarzenia e) { return e.Kod == 900; }));
    EXPECT_EQ(st.T().KrokKalibracji, 6);
    EXPECT_EQ(st.Linie("Temp reduktora spadła"), 1);
    st.Cykl();
    EXPECT_EQ(st.Linie("Zapis temperatury i ciśnienia kalibracji"), zapisy + 1);
}

TEST(KalibracjaWolneObroty, DifferenceAboveFiveMillisecondsRestarts) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.DoKroku(9));
    // Adds 6 ms to every cylinder. Within ten cycles this must send the run back to step 6 with
    // event 902.
    st.a.Czas = [](int, double& t) { t += 6; };
    for (int i = 0; i < 10 && st.Linie("Delta > 5 - restart wolnych obrotów") == 0; ++i)
        st.Cykl();
    EXPECT_EQ(st.Linie("Delta > 5 - restart wolnych obrotów"), 1);
    EXPECT_EQ(st.T().KrokKalibracji, 6);
    const auto& z = st.T().Zdarzenia;
    EXPECT_TRUE(std::any_of(z.begin(), z.end(), [](TZdarzenia e) { return e.Kod == 902; }));
}

// A reference write set at step 8 waits for gas. If the run stops there, that pending write must
// not carry into the next calibration.
TEST(KalibracjaWolneObroty, StartClearsAReferenceWriteLeftByAnEndedCalibration) {
    Stanowisko st;
    st.s.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.DoKroku(8));
    st.a.SamoZmieniaPaliwo = false; // stays on petrol: step 8 sets the write, which waits for gas
    st.Cykl();
    ASSERT_EQ(st.T().KrokKalibracji, 9);
    st.s.ZatrzymajKalibracje();
    st.a.SamoZmieniaPaliwo = true;
    st.s.RozpocznijKalibracje(false, false, false, false);
    // Twelve cycles of the new run may not log any reference write.
    st.Cykle(12);
    EXPECT_EQ(st.Linie("Zapis kalibracja"), 0);
}

} // namespace
