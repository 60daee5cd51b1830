/*
 * Holds the autocalibration's arithmetic: rounding, percent deviation from a reference, a running
 * average, three byte tables, and the result record that collects times per cylinder. The test
 * steps each have a reset or prepare call that clears their fields. After that they store
 * references taken from CzasyBiezace and then compare CzasyUsrednione with those references
 * through Odchylka.
 */
#include "TKalibracjaWyniki.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kalibracja {

int Nint(double v) {
    return static_cast<int>(std::nearbyint(v));
}

double Odchylka(double v, double r) {
    // A zero, negative or NaN reference gives 0. For example, v 95 and r 100 give (100 - 95) * 100
    // / 100 = 5.
    if (!(r > 0)) return 0;
    return std::abs(Nint((r - v) * 100 / r));
}

double SredniaKroczaca(double x, double& stan, int w) {
    // The first call seeds the state. With x 10 and w 20 the state becomes 200 and 10 is returned,
    // leaving the state at 200. A next x of 30 returns 10 and leaves 220, so the call after that
    // returns 11.
    if (stan == 0) stan = x * w;
    const double r = stan / w;
    stan = x + (stan - r);
    return r;
}

namespace {

// Linear interpolation between listed points (index, value), rounded to the byte.
int Interpoluj(std::initializer_list<std::pair<int, int>> punkty, int i) {
    auto poprzedni = *punkty.begin();
    for (const auto& p : punkty) {
        if (i == p.first) return p.second;
        if (i < p.first) {
            // For example, TablicaT2(95) lies between (89, 65) and (100, 78): t = 6 / 11, giving
            // 65 + 7.09, which rounds to 72. The points must be in ascending index order.
            const double t = double(i - poprzedni.first) / (p.first - poprzedni.first);
            return Nint(poprzedni.second + t * (p.second - poprzedni.second));
        }
        poprzedni = p;
    }
    return poprzedni.second;
}

} // namespace

int TablicaT1(int i) {
    i = std::clamp(i, 0, 767);
    if (i == 0) return 255;
    // For example, 100 gives 192, while 50 gives 384, which is capped at 255.
    if (i < 512) return std::min(255, 19200 / i);
    return Interpoluj({{512, 191},
                       {513, 188},
                       {514, 186},
                       {515, 184},
                       {516, 182},
                       {517, 180},
                       {522, 170},
                       {532, 153},
                       {542, 142},
                       {552, 134},
                       {567, 128},
                       {572, 128},
                       {592, 125},
                       {612, 123},
                       {640, 121},
                       {672, 120},
                       {708, 120},
                       {709, 119},
                       {767, 119}},
                      i);
}

int TablicaT2(int i) {
    i = std::clamp(i, 0, 255);
    if (i <= 88) return 64;
    return Interpoluj({{88, 64},
                       {89, 65},
                       {100, 78},
                       {110, 90},
                       {120, 100},
                       {128, 106},
                       {140, 116},
                       {150, 123},
                       {159, 128},
                       {160, 128},
                       {170, 132},
                       {180, 136},
                       {200, 144},
                       {220, 152},
                       {240, 160},
                       {255, 166}},
                      i);
}

int TablicaT3(int i) {
    i = std::clamp(i, 0, 255);
    if (i == 0) return 255;
    // For example, 40 gives 250, while 39 gives 256, which is capped at 255.
    return std::min(255, 10000 / i);
}

} // namespace Kalibracja

namespace {
int Cylindry(int n) {
    return std::clamp(n, 0, TKalibracjaWyniki::Cylindry);
}
double Srednia(const TKalibracjaWyniki::TCzasy& t, int n) {
    n = Cylindry(n);
    if (n == 0) return 0;
    double suma = 0;
    for (int i = 0; i < n; ++i)
        suma += t[static_cast<std::size_t>(i)];
    return suma / n;
}
} // namespace

void TKalibracjaWyniki::ZerujSumy() {
    CzasyUsrednione.fill(0);
    StanyCzasow.fill(0);
}

void TKalibracjaWyniki::ZerujCzasyBiezace() {
    CzasyBiezace.fill(0);
}

void TKalibracjaWyniki::ZerujSrednieParametrow() {
    SrednieParametrow.fill({});
}

double TKalibracjaWyniki::ObliczSredniCzasBiezacy(int n) {
    SredniCzasBiezacy = Srednia(CzasyBiezace, n);
    return SredniCzasBiezacy;
}

double TKalibracjaWyniki::ObliczSredniCzasUsredniony(int n) {
    SredniUsrednionyCzas = Srednia(CzasyUsrednione, n);
    return SredniUsrednionyCzas;
}

void TKalibracjaWyniki::ZapamietajCzasyOdniesienia() {
    CzasyOdniesieniaNastaw = CzasyBiezace;
    CzasyKoncoweNastaw.fill(0);
    OdchylkiNastaw.fill(0);
}

void TKalibracjaWyniki::ObliczOdchylkiTestuNastaw() {
    CzasyKoncoweNastaw = CzasyUsrednione;
    // Each cylinder's deviation is measured against the time stored when the test started.
    for (std::size_t i = 0; i < OdchylkiNastaw.size(); ++i)
        OdchylkiNastaw[i] = Kalibracja::Odchylka(CzasyKoncoweNastaw[i], CzasyOdniesieniaNastaw[i]);
}

int TKalibracjaWyniki::LiczbaAktywnychWtryskiwaczy() const {
    return static_cast<int>(
        std::count_if(CzasyKoncoweNastaw.begin(), CzasyKoncoweNastaw.end(), [](double t) { return t != 0; }));
}

void TKalibracjaWyniki::PrzygotujTestPodlaczenia(const std::array<double, 4>& parametry) {
    NiestabilneWtryskiwacze.clear();
    WynikiPodlaczenia.clear();
    for (auto& wiersz : OdchylkiPodlaczenia)
        wiersz.fill(0);
    OdchylkiParametrow.fill(0);
    CzasyOdniesieniaPodlaczenia = CzasyBiezace;
    CzasyUsrednione.fill(0);
    ParametryOdniesienia = parametry;
}

void TKalibracjaWyniki::ObliczOdchylkiWtryskiwacza(int k) {
    for (std::size_t i = 0; i < OdchylkiParametrow.size(); ++i)
        OdchylkiParametrow[i] = Kalibracja::Odchylka(SrednieParametrow[i].Srednia, ParametryOdniesienia[i]);
    // The parameter deviations are updated even for an out-of-range k; only the per-cylinder row
    // and the WynikiPodlaczenia entry need a valid index. A repeated k overwrites its earlier
    // entry.
    if (k < 0 || k >= Cylindry) return;
    auto& wiersz = OdchylkiPodlaczenia[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < wiersz.size(); ++i)
        wiersz[i] = Kalibracja::Odchylka(CzasyUsrednione[i], CzasyOdniesieniaPodlaczenia[i]);
    WynikiPodlaczenia[k] = {OdchylkiParametrow[0], OdchylkiParametrow[1], OdchylkiParametrow[2],
                            OdchylkiParametrow[3]};
}

void TKalibracjaWyniki::PrzygotujKalibracjeWolnych() {
    ZerujSumy();
    ZerujSrednieParametrow();
    ProbkiCzasow.clear();
    LiczbaTrafien = 0;
    MinimumProbek = 100;
    MaksimumProbek = -100;
}

// The mean of the first n samples (one cycle's cylinders) without the samples
// that equal the extremes of the whole collection. When nothing is left, the
// plain mean of those samples; without samples, 0.
double TKalibracjaWyniki::ObliczCzasOdniesieniaWolnych(int n) const {
    const std::size_t ile = std::min(ProbkiCzasow.size(), static_cast<std::size_t>(std::clamp(n, 0, Cylindry)));
    if (ile == 0) return 0;
    double suma = 0, sumaWszystkich = 0;
    int liczba = 0;
    for (std::size_t i = 0; i < ile; ++i) {
        const double p = ProbkiCzasow[i];
        sumaWszystkich += p;
        // For example, samples 10, 12 and 14 with extremes 10 and 14 leave only 12.
        if (p == MaksimumProbek || p == MinimumProbek) continue;
        suma += p;
        ++liczba;
    }
    return liczba > 0 ? suma / liczba : sumaWszystkich / static_cast<double>(ile);
}
