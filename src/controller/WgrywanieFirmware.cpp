#include "WgrywanieFirmware.h"

#include <algorithm>
#include <cstring>

void TWgrywanieFirmware::Rozpocznij(std::span<const std::uint8_t> cialo) {
    Obraz.assign(cialo.begin(), cialo.end());
    Obraz.resize(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0);
    NumerStrony = 0;
    KasujWyslania();
    Aktywne = true;
}

void TWgrywanieFirmware::KasujWyslania() {
    WyslaniaStrony = 0;
    WLocie = false;
    Powtorzenia = 0;
    CiszaPoCzekaniu = false;
}

int TWgrywanieFirmware::PrzygotujStrone() {
    const int strona = std::clamp(NumerStrony, 0, LiczbaStron - 1);
    std::memcpy(Bufor.data(), Obraz.data() + strona * RozmiarStrony, RozmiarStrony);
    ++WyslaniaStrony;
    WLocie = true;
    CiszaPoCzekaniu = false;
    return strona;
}

TWgrywanieFirmware::TPotwierdzenie TWgrywanieFirmware::Potwierdzenie() {
    if (!Aktywne) return TPotwierdzenie::Pominiete;
    if (!WLocie) {
        if (Powtorzenia <= 0) return TPotwierdzenie::Pominiete;
        --Powtorzenia;
        return TPotwierdzenie::Powtorzone;
    }
    // Whichever of the page's sends this answers, the page is taken; the others may
    // still be answered.
    WLocie = false;
    Powtorzenia = WyslaniaStrony - 1;
    return NumerStrony >= LiczbaStron - 1 ? TPotwierdzenie::Ostatnia : TPotwierdzenie::Nastepna;
}

void TWgrywanieFirmware::NastepnaStrona() {
    ++NumerStrony;
    WyslaniaStrony = 0;
    WLocie = false;
    CiszaPoCzekaniu = false;
}

bool TWgrywanieFirmware::CzyCzekac() const {
    return Aktywne && !CiszaPoCzekaniu && (WLocie || Powtorzenia > 0);
}

void TWgrywanieFirmware::CiszaMinela() {
    Powtorzenia = 0;
    CiszaPoCzekaniu = true;
}

void TWgrywanieFirmware::Zakoncz() {
    Aktywne = false;
    NumerStrony = 0;
    KasujWyslania();
}

bool TWgrywanieFirmware::Przerwij() {
    if (!Aktywne) return false;
    Aktywne = false;
    KasujWyslania();
    return true;
}
