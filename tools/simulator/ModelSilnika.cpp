#include "ModelSilnika.h"

#include <algorithm>
#include <cmath>

namespace symulator {

namespace {
constexpr double CzescKorekty = 0.4; // share of the mixture error the car's computer trims
}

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

void ModelSilnika::ZastosujWarunki(int cylindry, int mnoznikWolnych, int maskaGazu, bool kalibracja) {
    const WarunkiSilnika& w = Warunki;
    if (kalibracja) {
        // The installer holds the engine at idle while the controller calibrates.
        Obroty = w.ObrotyBiegu + 10.0 * std::sin(Czas * 0.7);
        Obciazenie = 18.0;
        Cisnienie = 0.32 + Obciazenie * 0.006;
    } else {
        Obroty += w.ObrotyBiegu - 800.0;
    }
    if (w.Cisnienie) Cisnienie = *w.Cisnienie;
    if (w.TemperaturaReduktora) TemperaturaReduktora = *w.TemperaturaReduktora;

    // Petrol times on the 4 us grid of the live frame, so equal mixtures give equal times.
    const double podstawa = std::round((2.4 + Obciazenie * 0.05) / 0.004) * 0.004;
    int naGazie = 0;
    for (int c = 0; c < cylindry && c < 8; ++c)
        if (maskaGazu >> c & 1) ++naGazie;
    double wspolczynnik = 1.0;
    if (Tryb == TrybPracy::Gaz && cylindry > 0) {
        // Too little gas (a low multiplier) makes the mixture lean: the car's computer
        // adds petrol time in proportion to the share of cylinders running on gas. Its trim
        // answers only part of the mixture error, as a real one does between two corrections.
        const double stosunek = double(w.MnoznikIdealny) / std::max(mnoznikWolnych, 1);
        wspolczynnik = 1.0 + CzescKorekty * double(naGazie) / cylindry * (stosunek - 1.0);
        if (w.NiestabilnyWtryskiwacz >= 0 && w.NiestabilnyWtryskiwacz < cylindry &&
            (maskaGazu >> w.NiestabilnyWtryskiwacz & 1)) {
            wspolczynnik *= 1.3;
            Obroty *= 0.85;
        }
    }
    for (int c = 0; c < 8; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (c >= cylindry) continue;
        CzasBenzyny[i] = (podstawa + 0.032 * c) * wspolczynnik;
        if (c == w.MartwyWtryskiwaczBenzyny) CzasBenzyny[i] = 0;
        if (c == w.DlugiCzasBenzyny) CzasBenzyny[i] = 50.0;
        if (!(maskaGazu >> c & 1)) CzasGazu[i] = 0;
    }

    if (w.BezZaplonu) {
        Obroty = ObrotyWybiegu = ObrotyWybiegu * 0.5 < 50 ? 0 : ObrotyWybiegu * 0.5;
        Obciazenie = 0;
    } else if (w.Zgaszony) {
        Obroty = ObrotyWybiegu = 0;
        Obciazenie = 0;
    } else {
        ObrotyWybiegu = Obroty;
    }
    if (Obroty == 0) {
        CzasBenzyny.fill(0);
        CzasGazu.fill(0);
    }
}

std::uint8_t ModelSilnika::BajtStatusu2() const {
    return static_cast<std::uint8_t>(static_cast<int>(Tryb) | (Warunki.StatusB2Bit5 ? 0x20 : 0));
}

std::uint8_t ModelSilnika::BajtStatusu3() const {
    return static_cast<std::uint8_t>((Warunki.BezZaplonu ? 0 : 0x01) | (Warunki.StatusB3Bit2 ? 0x04 : 0));
}

std::uint8_t ModelSilnika::WzorWtryskiwaczyBenzyny(int cylindry) const {
    const int wszystkie = (1 << std::clamp(cylindry, 0, 8)) - 1;
    switch (Warunki.TypWtrysku) {
    case 0:
        return static_cast<std::uint8_t>(wszystkie & ~0x01);
    case 1:
        return static_cast<std::uint8_t>(wszystkie & ~0x05);
    default:
        return 0;
    }
}

} // namespace symulator
