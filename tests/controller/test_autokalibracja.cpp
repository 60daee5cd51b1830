// The autocalibration's state machine alone: a scripted engine and settings in
// place of the controller object, every request it asks for written down.
#include "Autokalibracja.h"
#include "ZadaniaSterownika.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// An engine idling steadily on whichever fuel the calibration asks for; every
// cylinder's petrol time is the same on both fuels, so the idle calibration
// finds its multiplier at once.
struct Skrypt final : TOtoczenieKalibracji {
    std::map<int, int> Nastawy{{1, 4}, {4, 0}, {8, 0}, {55, 120}, {61, 0}, {63, 1}, {125, 0}};
    std::array<double, 256> Parametry{};
    std::array<std::uint8_t, 256> Obraz{};
    TTransmisjaBiezaca T;
    std::vector<std::string> Zadania; // what was asked for, in order
    std::vector<TZdarzenie> Zdarzenia;
    std::vector<QString> Log;

    Skrypt() {
        Parametry[1] = 800;  // rpm
        Parametry[3] = 0.43; // MAP
        Parametry[4] = 1.15; // gas pressure
        Parametry[5] = 60;   // reducer temperature
        Parametry[6] = 30;   // gas temperature
        for (int c = 0; c < 4; ++c)
            Parametry[static_cast<std::size_t>(13 + 2 * c)] = 3.3;
        T.StanStacyjki = 2;
        T.TrybPracy = 1;
    }

    double Parametr(int id) const override { return Parametry[static_cast<std::size_t>(id)]; }
    int Nastawa(int id) const override {
        const auto it = Nastawy.find(id);
        return it == Nastawy.end() ? 0 : it->second;
    }
    std::span<std::uint8_t> ObrazUstawien() override { return Obraz; }
    TTransmisjaBiezaca& Transmisja() override { return T; }
    void Loguj(const QString& tekst, unsigned) override { Log.push_back(tekst); }
    void Zglos(TZdarzenie kod) override { Zdarzenia.push_back(kod); }
    void ZapiszNastawe(int id, int wartosc) override {
        Nastawy[id] = wartosc;
        Obraz[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(wartosc & 0xFF);
        Zadania.push_back("nastawa " + std::to_string(id) + "=" + std::to_string(wartosc));
    }
    void ZapiszWszystkieNastawy() override { Zadania.push_back("nastawy"); }
    void Zadaj(int nr) override { Zadania.push_back("zadanie " + std::to_string(nr)); }
    void ZadajAktywneWtryskiwacze(int maska) override {
        Zadania.push_back("wtryskiwacze " + std::to_string(maska));
    }
    void ZadajEtap(int etap) override { Zadania.push_back("etap " + std::to_string(etap)); }
    void ZadajMnoznikKalibracji(int m) override { Zadania.push_back("mnoznik " + std::to_string(m)); }
    void ZadajNowyMnoznik(int m) override { Zadania.push_back("nowy mnoznik " + std::to_string(m)); }
    void ZadajSygnalStartu() override { Zadania.push_back("sygnal"); }
    void DodajZmiane(int rodzaj) override { Zadania.push_back("zmiana " + std::to_string(rodzaj)); }

    // One live reply: the engine runs on the fuel asked for.
    void Cykl(TAutokalibracja& k, bool zmieniaPaliwo = true) {
        if (zmieniaPaliwo) T.TrybPracy = k.WymaganePaliwo();
        k.Cykl(0);
    }
    int Ile(TZdarzenie kod) const {
        return static_cast<int>(std::count(Zdarzenia.begin(), Zdarzenia.end(), kod));
    }
    bool Zadano(const std::string& z) const {
        return std::find(Zadania.begin(), Zadania.end(), z) != Zadania.end();
    }
    int Linie(const QString& tekst) const {
        return static_cast<int>(
            std::count_if(Log.begin(), Log.end(), [&](const QString& l) { return l.contains(tekst); }));
    }
};

TAutokalibracja::TOpcje TylkoWolneObroty() {
    return {};
}

TEST(AutokalibracjaMaszyna, StartAsksForTheStageTheSignalAndClearsSetting61) {
    Skrypt o;
    TAutokalibracja k(o);
    EXPECT_FALSE(k.Trwa());
    k.Rozpocznij(TylkoWolneObroty());
    EXPECT_TRUE(k.Trwa());
    EXPECT_EQ(o.Zadania, (std::vector<std::string>{"etap 160", "sygnal", "nastawa 61=0", "zmiana 6"}));
    EXPECT_EQ(k.WymaganePaliwo(), TAutokalibracja::Benzyna);
    EXPECT_EQ(o.T.KrokKalibracji, 0);
}

// The whole idle calibration: its steps in order, the writes of its results, and
// its end; then one more calibration from the same object starts from nothing.
TEST(AutokalibracjaMaszyna, IdleCalibrationRunsToItsEndAndWritesItsResults) {
    Skrypt o;
    TAutokalibracja k(o);
    k.Rozpocznij(TylkoWolneObroty());
    std::vector<int> kroki;
    for (int i = 0; i < 3000 && o.Ile(TZdarzenie::KalibracjaZakonczona) == 0; ++i) {
        o.Cykl(k);
        if (kroki.empty() || kroki.back() != o.T.KrokKalibracji) kroki.push_back(o.T.KrokKalibracji);
    }
    ASSERT_EQ(o.Ile(TZdarzenie::KalibracjaZakonczona), 1);
    EXPECT_EQ(kroki, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(o.Ile(TZdarzenie::KalibracjaPrzerwana), 0);
    EXPECT_NEAR(k.Wyniki().CzasOdniesieniaWolnych, 3.3, 1e-9);
    // The reference time in settings 52/53 (1/2000 ms), the multiplier and the stage bit.
    EXPECT_EQ(o.Obraz[52] | o.Obraz[53] << 8, 6600);
    EXPECT_TRUE(o.Zadano("nastawy"));
    EXPECT_TRUE(o.Zadano("mnoznik 100"));
    EXPECT_TRUE(o.Zadano("nowy mnoznik 100")); // algorithm 1
    EXPECT_EQ(o.Nastawa(61) & 4, 4);
    EXPECT_GE(o.Linie("LicznikZgosnośći > 10"), 2);

    o.Zadania.clear();
    k.Zatrzymaj();
    EXPECT_FALSE(k.Trwa());
    EXPECT_EQ(o.Zadania, (std::vector<std::string>{
                             "etap 0", "zadanie " + std::to_string(Zadanie::OdczytNastaw),
                             "zadanie " + std::to_string(Zadanie::OdczytMapyMnoznika), "wtryskiwacze 255"}));
    k.Rozpocznij(TylkoWolneObroty());
    EXPECT_TRUE(k.Trwa());
    EXPECT_EQ(o.T.KrokKalibracji, 0);
    EXPECT_EQ(k.Mnoznik2D(), 0);
}

// End conditions read from the live state: the last that holds gives the code.
TEST(AutokalibracjaMaszyna, EndConditionsEndWithTheirCode) {
    struct Przypadek {
        const char* Nazwa;
        void (*Usterka)(Skrypt&);
        int Kod;
    };
    const Przypadek przypadki[] = {
        {"ignition off", [](Skrypt& o) { o.T.StanStacyjki = 1; }, 3},
        {"engine stopped", [](Skrypt& o) { o.Parametry[1] = 0; }, 2},
        {"status bit", [](Skrypt& o) { o.T.StatusB3Bit2 = true; }, 0},
        {"both: the last wins",
         [](Skrypt& o) {
             o.T.StanStacyjki = 1;
             o.T.StatusB2Bit5 = true;
         },
         5},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        Skrypt o;
        TAutokalibracja k(o);
        k.Rozpocznij(TylkoWolneObroty());
        o.Cykl(k);
        p.Usterka(o);
        o.Cykl(k);
        EXPECT_FALSE(k.Trwa());
        EXPECT_EQ(o.T.KodZakonczeniaKalibracji, p.Kod);
        EXPECT_EQ(o.Ile(TZdarzenie::KalibracjaPrzerwana), 1);
        EXPECT_EQ(o.Linie("KALIBRACJA STOP"), 1);
    }
}

// A waiting reason stops the steps until the user answers it; the wrong fuel
// asks for the change once and again after two hundred cycles.
TEST(AutokalibracjaMaszyna, WaitingReasonsTheUsersAnswerAndTheFuelChange) {
    Skrypt o;
    TAutokalibracja k(o);
    k.Rozpocznij(TylkoWolneObroty());
    o.Parametry[1] = 1500;
    o.Cykl(k);
    EXPECT_EQ(o.T.PowodOczekiwania, 0);
    EXPECT_EQ(o.T.KrokKalibracji, 0);
    EXPECT_EQ(o.Ile(TZdarzenie::PytanieKalibracji), 1);
    k.UstawOdpowiedz(0);
    EXPECT_TRUE(k.IgnorujeObroty());
    o.Cykl(k);
    EXPECT_EQ(o.T.PowodOczekiwania, -1);
    EXPECT_EQ(o.T.KrokKalibracji, 1);

    // Step 7 collects on petrol, step 8 asks for gas: a car that stays on petrol.
    for (int i = 0; i < 300 && k.WymaganePaliwo() != TAutokalibracja::Gaz; ++i)
        o.Cykl(k);
    ASSERT_EQ(k.WymaganePaliwo(), TAutokalibracja::Gaz);
    o.Zadania.clear();
    const std::string zmiana = "zadanie " + std::to_string(Zadanie::ZmianaTrybuPracy);
    const int krok = o.T.KrokKalibracji;
    for (int i = 0; i < 201; ++i)
        o.Cykl(k, false);
    EXPECT_EQ(std::count(o.Zadania.begin(), o.Zadania.end(), zmiana), 2);
    EXPECT_EQ(o.T.KrokKalibracji, krok) << "no step on the wrong fuel";
    EXPECT_EQ(o.Linie("Oczekiwanie na poprawne paliwo kalibracji"), 1);
    o.Cykl(k);
    EXPECT_TRUE(k.Trwa());
}

// A calibration cut by a lost link: the controller still reports its own stage,
// and the first live reply takes it out of it.
TEST(AutokalibracjaMaszyna, ControllerLeftCalibratingIsTakenOutOfIt) {
    Skrypt o;
    TAutokalibracja k(o);
    k.Rozpocznij(TylkoWolneObroty());
    k.Porzuc();
    o.Zadania.clear();
    k.Cykl(0);
    EXPECT_TRUE(o.Zadania.empty());
    k.Cykl(TAutokalibracja::EtapSterownika);
    EXPECT_FALSE(k.Trwa());
    EXPECT_TRUE(o.Zadano("etap 0"));
    EXPECT_EQ(o.Linie("KALIBRACJA STOP"), 1);
}

} // namespace
