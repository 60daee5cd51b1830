/*
 * Maps between slider values and pixel rows. Tor builds the track from the control height, and
 * PozycjaGalki and WartoscZPolozenia convert across it in opposite directions. TrafiaGalke handles
 * presses and PoKlawiszu handles arrow keys.
 */
#include "GeometriaSuwaka.h"

#include <algorithm>

namespace GeometriaSuwaka {

TTor Tor(int wysokosc) {
    // Example: a control 200 high gives a track bottom at 166 and a length of 142.
    return {wysokosc - OdstepDolu, wysokosc - OdstepToru};
}

int PozycjaGalki(int wartosc, TTor tor, int minimum, int maksimum) {
    // An empty or inverted range puts the knob at the track's bottom and avoids a division by
    // zero.
    if (maksimum <= minimum) return tor.Dol;
    // Higher values sit higher. With range 0..100 on that track, value 50 gives 166 - 50 x 142 /
    // 100 = 95.
    const double y = tor.Dol - static_cast<double>(wartosc - minimum) * tor.Dlugosc / (maksimum - minimum);
    return static_cast<int>(y);
}

std::optional<int> WartoscZPolozenia(int y, TTor tor, int minimum, int maksimum) {
    if (tor.Dlugosc <= 0) return std::nullopt;
    y = std::clamp(y, tor.Dol - tor.Dlugosc, tor.Dol);
    const int w = minimum + (maksimum - minimum) * (tor.Dol - y) / tor.Dlugosc;
    return std::clamp(w, minimum, maksimum);
}

bool TrafiaGalke(int x, int y, int srodekX, int galkaY) {
    return x > srodekX - PolSzerokosciGalki && x < srodekX + PolSzerokosciGalki &&
           y > galkaY - PolWysokosciGalki && y < galkaY + PolWysokosciGalki;
}

int PoKlawiszu(int wartosc, TKlawisz klawisz, int minimum, int maksimum) {
    if (klawisz == TKlawisz::Gora && wartosc < maksimum) return wartosc + 1;
    if (klawisz == TKlawisz::Dol && wartosc > minimum) return wartosc - 1;
    return wartosc;
}

} // namespace GeometriaSuwaka
