/*
 * Keeps the settings upload's step count, the reply keys acknowledged so far and, per request, its
 * sends without an acknowledgement; Zakoncz clears the counters but the acknowledged keys stay
 * until the next start.
 */
#include "WgrywanieUstawien.h"

int TWgrywanieUstawien::Rozpocznij() {
    Aktywne = true;
    KrokWgrywania = 0;
    PotwierdzoneKlucze.clear();
    const TWyborOdczytuUstawien& w = Grupy;
    const int grupy = w.Nastawy + w.MapaBenzyny + w.MapaGazu + w.KorektaObrotow + w.KorektaTempReduktora +
                      w.KorektaTempGazu + w.KorektaCisnieniaGazu;
    // Example: the settings and both maps chosen give 3 groups and 4 steps, the settings' second
    // write being the extra step.
    LiczbaKrokowWgrywania = grupy + (w.Nastawy ? 1 : 0);
    return grupy;
}

bool TWgrywanieUstawien::Postep(int klucz) {
    if (!Aktywne) return false;
    PotwierdzoneKlucze.push_back(klucz);
    ++KrokWgrywania;
    return true;
}

bool TWgrywanieUstawien::Pilnuj(int nr, bool bezPotwierdzenia) {
    if (!Aktywne) return true;
    int& proby = Proby[nr];
    // A send after an acknowledgement restarts the count at 1, so the 12th unacknowledged send in
    // a row returns false.
    proby = bezPotwierdzenia ? proby + 1 : 1;
    return proby <= LimitProb;
}

void TWgrywanieUstawien::Zakoncz() {
    LiczbaKrokowWgrywania = 0;
    KrokWgrywania = 0;
    Proby.clear();
    Aktywne = false;
}

bool TWgrywanieUstawien::Przerwij() {
    if (!Aktywne) return false;
    Zakoncz();
    return true;
}
