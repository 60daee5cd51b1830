#include "WgrywanieUstawien.h"

int TWgrywanieUstawien::Rozpocznij() {
    Aktywne = true;
    Licznik = 0;
    PotwierdzoneKlucze.clear();
    const TWyborOdczytuUstawien& w = Grupy;
    Kroki = w.Nastawy + w.MapaBenzyny + w.MapaGazu + w.KorektaObrotow + w.KorektaTempReduktora +
            w.KorektaTempGazu + w.KorektaCisnieniaGazu;
    return Kroki;
}

bool TWgrywanieUstawien::Postep(int klucz) {
    if (!Aktywne) return false;
    PotwierdzoneKlucze.push_back(klucz);
    ++Licznik;
    return true;
}

bool TWgrywanieUstawien::Pilnuj(int nr, bool bezPotwierdzenia) {
    if (!Aktywne) return true;
    int& proby = Proby[nr];
    proby = bezPotwierdzenia ? proby + 1 : 1;
    return proby <= LimitProb;
}

void TWgrywanieUstawien::Zakoncz() {
    Kroki = 0;
    Licznik = 0;
    Proby.clear();
    Aktywne = false;
}

bool TWgrywanieUstawien::Przerwij() {
    if (!Aktywne) return false;
    Zakoncz();
    return true;
}
