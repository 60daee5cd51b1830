#pragma once
// A small engine model: enough physics for the live data to look like a car idling
// and warming up, and for the petrol/gas switch-over to behave as the installer
// expects (gas only with a warm reducer, a short switching phase in between).
#include <array>
#include <cstdint>
#include <optional>

namespace symulator {

enum class TrybPracy { Benzyna = 0, Oczekiwanie = 1, Przelaczanie = 2, Gaz = 3 };

// The car on the installer's bench and what can be wrong with it. The defaults are a
// healthy, warm-capable engine idling at 800 rpm.
struct WarunkiSilnika {
    double ObrotyBiegu = 800;                   // idle speed, rpm
    bool Zgaszony = false;                      // engine stopped (ignition still on)
    bool BezZaplonu = false;                    // ignition off: the engine runs down
    std::optional<double> TemperaturaReduktora; // held reducer temperature, deg C
    std::optional<double> Cisnienie;            // held manifold pressure, bar
    int NiestabilnyWtryskiwacz = -1;            // 0-based gas injector that upsets the engine
    int MartwyWtryskiwaczBenzyny = -1;          // 0-based cylinder whose petrol injector is dead
    int DlugiCzasBenzyny = -1;                  // 0-based cylinder with a 50 ms petrol time
    int TypWtrysku = 0;                         // petrol injection: 0 sequential, 1 in pairs, 2 all at once
    int MnoznikIdealny = 108;                   // idle multiplier at which gas matches petrol
    bool StatusB2Bit5 = false;                  // controller status bits reported in live frames
    bool StatusB3Bit2 = false;
};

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

    // Calibration side of the model, applied after Krok: the bench conditions, a steady idle
    // while the controller calibrates, and the car's computer answering a lean or rich gas
    // mixture by lengthening or shortening its petrol times. mnoznikWolnych is the idle
    // multiplier written to the controller (setting 54); maskaGazu the active gas injectors.
    WarunkiSilnika Warunki;
    double ObrotyWybiegu = 0; // rpm while the engine runs down after the ignition went off
    void ZastosujWarunki(int cylindry, int mnoznikWolnych, int maskaGazu, bool kalibracja);
    std::uint8_t BajtStatusu2() const; // work mode in bits 0-1, status bit 5
    std::uint8_t BajtStatusu3() const; // ignition in bit 0, status bit 2
    // Petrol injectors idle in a cycle (bit clear), as the controller reports them: one for
    // sequential injection, half for pairs, all for simultaneous injection.
    std::uint8_t WzorWtryskiwaczyBenzyny(int cylindry) const;
};

} // namespace symulator
