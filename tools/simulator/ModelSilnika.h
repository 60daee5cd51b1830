#pragma once
// A small engine model: enough physics for the live data to look like a car idling
// and warming up, and for the petrol/gas switch-over to behave as the installer
// expects (gas only with a warm reducer, a short switching phase in between).
#include <array>

namespace symulator {

enum class TrybPracy { Benzyna = 0, Oczekiwanie = 1, Przelaczanie = 2, Gaz = 3 };

struct ModelSilnika {
    double Czas = 0;                  // s since start
    double Obroty = 0;                // rpm
    double Obciazenie = 0;            // %
    double Cisnienie = 0;             // manifold pressure, bar
    double CisnienieGazu = 0;         // above the manifold, bar
    double TemperaturaReduktora = 18; // deg C
    double TemperaturaGazu = 15;      // deg C
    double Akumulator = 13.9;         // V
    bool GazZadany = false;           // the driver (08/01) asked for gas
    TrybPracy Tryb = TrybPracy::Benzyna;
    double CzasPrzelaczania = 0;         // s left in the switching phase
    std::array<double, 8> CzasBenzyny{}; // ms per cylinder
    std::array<double, 8> CzasGazu{};    // ms per cylinder, 0 on petrol

    // Advances the model by dt seconds. temperaturaPrzelaczenia is the reducer
    // temperature (deg C) from which gas is allowed; mnoznik scales petrol to gas times.
    void Krok(double dt, int cylindry, double temperaturaPrzelaczenia, double mnoznik);
    void PrzelaczPaliwo() { GazZadany = !GazZadany; }
};

} // namespace symulator
