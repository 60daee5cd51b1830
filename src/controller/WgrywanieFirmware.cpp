#include "WgrywanieFirmware.h"

#include <algorithm>
#include <cstring>

void TWgrywanieFirmware::Rozpocznij(std::span<const std::uint8_t> cialo) {
    Obraz.assign(cialo.begin(), cialo.end());
    Obraz.resize(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0);
    NumerStrony = 0;
    Aktywne = true;
}

int TWgrywanieFirmware::PrzygotujStrone() {
    const int strona = std::clamp(NumerStrony, 0, LiczbaStron - 1);
    std::memcpy(Bufor.data(), Obraz.data() + strona * RozmiarStrony, RozmiarStrony);
    return strona;
}

TWgrywanieFirmware::TPotwierdzenie
TWgrywanieFirmware::Potwierdzenie(std::span<const std::uint8_t> dane) const {
    if (!Aktywne || dane.empty() || dane[0] != NumerStrony) return TPotwierdzenie::Pominiete;
    return NumerStrony >= LiczbaStron - 1 ? TPotwierdzenie::Ostatnia : TPotwierdzenie::Nastepna;
}

void TWgrywanieFirmware::Zakoncz() {
    Aktywne = false;
    NumerStrony = 0;
}

bool TWgrywanieFirmware::Przerwij() {
    if (!Aktywne) return false;
    Aktywne = false;
    return true;
}
