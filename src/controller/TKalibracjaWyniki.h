#pragma once
// Measurements and results of the autocalibration (settings test, connection
// test and idle calibration). All times in ms, all deviations in percent.
#include <array>
#include <map>
#include <vector>

// Deviations in percent of RPM, engine load, MAP and gas pressure measured
// with one gas injector enabled.
struct TTestPodlaczeniaBiezaceParametry {
    double Obroty = 0;
    double Obciazenie = 0;
    double Cisnienie = 0;
    double CisnienieGazu = 0;
};

struct TSredniaKroczaca {
    double Srednia = 0;
    double Stan = 0;
};

struct TKalibracjaWyniki {
    static constexpr int Cylindry = 8;
    using TCzasy = std::array<double, Cylindry>;

    TCzasy CzasyBiezace{};
    double StanSredniejMnoznika = 0;
    std::array<TSredniaKroczaca, 5> SrednieParametrow{}; // RPM, load, MAP, gas pressure, reducer temperature
    TCzasy CzasyUsrednione{};
    TCzasy StanyCzasow{};
    TCzasy CzasyOdniesieniaNastaw{};
    TCzasy CzasyKoncoweNastaw{};
    TCzasy OdchylkiNastaw{};
    std::vector<int> NiestabilneWtryskiwacze; // 1-based
    TCzasy CzasyOdniesieniaPodlaczenia{};
    std::array<double, 4> ParametryOdniesienia{};
    std::array<double, 4> OdchylkiParametrow{};
    std::array<TCzasy, Cylindry> OdchylkiPodlaczenia{}; // [gas injector][cylinder]
    std::map<int, TTestPodlaczeniaBiezaceParametry> WynikiPodlaczenia;
    int LiczbaTrafien = 0;
    std::vector<double> ProbkiCzasow;
    double MinimumProbek = 100;
    double MaksimumProbek = -100;
    double SredniUsrednionyCzas = 0;
    double SredniCzasBiezacy = 0;
    double CzasOdniesieniaWolnych = 0;

    void ZerujSumy();
    void ZerujCzasyBiezace();
    void ZerujSrednieParametrow();
    // Means over the first n cylinders (n clamped to 0..8; 0 without cylinders).
    double ObliczSredniCzasBiezacy(int n);
    double ObliczSredniCzasUsredniony(int n);
    // Settings test: the times at its start; final times and deviations cleared.
    void ZapamietajCzasyOdniesienia();
    void ObliczOdchylkiTestuNastaw();
    int LiczbaAktywnychWtryskiwaczy() const;
    // Connection test: references taken with every gas injector off.
    void PrzygotujTestPodlaczenia(const std::array<double, 4>& parametry);
    // Deviations of the averaged times and parameters with gas injector k (0-based) on.
    void ObliczOdchylkiWtryskiwacza(int k);
    void PrzygotujKalibracjeWolnych();
    // Idle reference time from the collected samples (see the .cpp for the rule).
    double ObliczCzasOdniesieniaWolnych(int n) const;
};

namespace Kalibracja {
// Nearest integer, halves to the even neighbour.
int Nint(double v);
// |nint((r - v) * 100 / r)| for r > 0, else 0.
double Odchylka(double v, double r);
// Running average of window w: the state is seeded with x * w when it is exactly 0.
double SredniaKroczaca(double x, double& stan, int w = 20);
// Byte tables of the multiplier tracking; indexes outside a table read its nearest end.
int TablicaT1(int i); // 768 entries, by pressure sum plus offset
int TablicaT2(int i); // 256 entries, by gas temperature + 128
int TablicaT3(int i); // 256 entries, by the corrected ratio
} // namespace Kalibracja
