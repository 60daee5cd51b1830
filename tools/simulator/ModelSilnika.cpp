#include "ModelSilnika.h"

#include <algorithm>
#include <cmath>

namespace symulator {

void ModelSilnika::Krok(double dt, int cylindry, double temperaturaPrzelaczenia, double mnoznik) {
    Czas += dt;
    // Idle with a slow wander and a small blip every 20 s, so charts have something to show.
    const double blip = std::fmod(Czas, 20.0) < 2.0 ? 1200.0 * std::sin(std::fmod(Czas, 20.0) * 1.5708) : 0.0;
    Obroty = 800.0 + 40.0 * std::sin(Czas * 0.7) + blip;
    Obciazenie = std::clamp(18.0 + blip / 60.0, 0.0, 100.0);
    Cisnienie = 0.32 + Obciazenie * 0.006;
    CisnienieGazu = Tryb == TrybPracy::Benzyna ? 0.2 : 1.15 + 0.02 * std::sin(Czas * 2.0);
    // The reducer warms with the coolant towards 85 deg C; the gas lags behind it.
    TemperaturaReduktora += (85.0 - TemperaturaReduktora) * std::min(1.0, dt / 120.0);
    TemperaturaGazu += (TemperaturaReduktora * 0.6 - TemperaturaGazu) * std::min(1.0, dt / 200.0);

    const bool cieply = TemperaturaReduktora >= temperaturaPrzelaczenia;
    if (!GazZadany) {
        Tryb = TrybPracy::Benzyna;
    } else if (Tryb == TrybPracy::Benzyna || Tryb == TrybPracy::Oczekiwanie) {
        if (cieply) {
            Tryb = TrybPracy::Przelaczanie;
            CzasPrzelaczania = 1.0;
        } else {
            Tryb = TrybPracy::Oczekiwanie;
        }
    } else if (Tryb == TrybPracy::Przelaczanie) {
        CzasPrzelaczania -= dt;
        if (CzasPrzelaczania <= 0) Tryb = TrybPracy::Gaz;
    }

    const double podstawa = 2.4 + Obciazenie * 0.05;
    for (int c = 0; c < 8; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (c >= cylindry) {
            CzasBenzyny[i] = CzasGazu[i] = 0;
            continue;
        }
        CzasBenzyny[i] = podstawa + 0.03 * c;
        CzasGazu[i] = Tryb == TrybPracy::Gaz ? CzasBenzyny[i] * mnoznik + 0.4 : 0.0;
    }
}

} // namespace symulator
