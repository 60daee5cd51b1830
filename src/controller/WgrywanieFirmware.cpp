#include "WgrywanieFirmware.h"

#include <algorithm>
#include <cstring>

namespace {
// Added to every learnt time: the link's clock runs in ticks.
constexpr int Zapas = 100;
// Two answer times closer than two ticks cannot be told apart.
constexpr int Niepewnosc = 60;
} // namespace

void TWgrywanieFirmware::Rozpocznij(std::span<const std::uint8_t> cialo) {
    Obraz.assign(cialo.begin(), cialo.end());
    Obraz.resize(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0);
    NumerStrony = 0;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
    Najwolniejsza = -1;
    Najszybsza = -1;
    Podwojony = 0;
    Przedwczesna = -1;
    Echo = 0;
    Nasluchuje = false;
    KoniecNasluchu = 0;
    Aktywne = true;
}

int TWgrywanieFirmware::PrzygotujStrone() {
    const int strona = std::clamp(NumerStrony, 0, LiczbaStron - 1);
    std::memcpy(Bufor.data(), Obraz.data() + strona * RozmiarStrony, RozmiarStrony);
    ++WyslaniaStrony;
    return strona;
}

int TWgrywanieFirmware::Sufit(int limitLacza) const {
    return std::max({MaksLimit, 2 * limitLacza, Najwolniejsza + Najwolniejsza / 4 + Zapas});
}

int TWgrywanieFirmware::Limit(int limitLacza) const {
    // Before any answer the controller's pace is unknown: twice the link's time-out,
    // so a boot loader a little slower than ours is not sent every page twice.
    const int wyuczony =
        Najwolniejsza < 0 ? 2 * limitLacza : std::max(limitLacza, Najwolniejsza + Najwolniejsza / 4 + Zapas);
    return std::min(std::max(wyuczony, Podwojony), Sufit(limitLacza));
}

int TWgrywanieFirmware::LimitStrony(int limitLacza) const {
    return Limit(limitLacza);
}

void TWgrywanieFirmware::BrakOdpowiedzi(int czas, int limitLacza) {
    CzasDoOstatniegoWyslania += czas;
    Podwojony = std::min(2 * Limit(limitLacza), Sufit(limitLacza));
}

bool TWgrywanieFirmware::Nazywa(std::span<const std::uint8_t> dane, int strona) const {
    const std::uint8_t* bajty = Obraz.data() + strona * RozmiarStrony;
    if (dane.size() == 1) return dane[0] == strona;
    if (dane.size() == RozmiarStrony) return std::equal(dane.begin(), dane.end(), bajty);
    if (dane.size() == RozmiarStrony + 1)
        return dane[0] == strona && std::equal(dane.begin() + 1, dane.end(), bajty);
    return false;
}

int TWgrywanieFirmware::Najwczesniej(int czas, int najwczesniej) {
    return najwczesniej < 0 ? czas : std::min(najwczesniej, czas);
}

bool TWgrywanieFirmware::Dokladny(int czas, int najwczesniej) {
    return czas - Najwczesniej(czas, najwczesniej) <= Niepewnosc;
}

TWgrywanieFirmware::TPotwierdzenie TWgrywanieFirmware::Ocen(std::span<const std::uint8_t> dane, int czas,
                                                            int najwczesniej) const {
    if (Nasluchuje) return TPotwierdzenie::Powtorzone;
    if (!Aktywne || WyslaniaStrony == 0) return TPotwierdzenie::Pominiete;
    if (Echo >= 2 && !Nazywa(dane, NumerStrony)) return TPotwierdzenie::InnaStrona;
    // Sent once, right after the page before was taken: only a second answer to that
    // page can come this soon. Sent again, any answer is to one of this page's sends.
    // Judged by the earliest the answer may have come: a program held up (a loaded
    // machine) sees a second answer of the page before long after it came, and taking
    // it put the upload a page out of step. An answer that may have come early is
    // passed over; were it this page's own, the page goes again after its time-out.
    const int od = Najwczesniej(czas, najwczesniej);
    if (WyslaniaStrony == 1 && 4 * od < 3 * Najszybsza && od + Niepewnosc < Najszybsza)
        return TPotwierdzenie::Przedwczesne;
    return NumerStrony >= LiczbaStron - 1 ? TPotwierdzenie::Ostatnia : TPotwierdzenie::Nastepna;
}

TWgrywanieFirmware::TPotwierdzenie TWgrywanieFirmware::Potwierdzenie(std::span<const std::uint8_t> dane,
                                                                     int czas, int najwczesniej) {
    const TPotwierdzenie p = Ocen(dane, czas, najwczesniej);
    if (p != TPotwierdzenie::Nastepna && p != TPotwierdzenie::Ostatnia) return p;
    if (Echo >= 0) Echo = Nazywa(dane, NumerStrony) ? Echo + 1 : -1;
    // The controller's pace is learnt only from answers seen as they came.
    const bool dokladny = Dokladny(czas, najwczesniej);
    // A second answer of the page before comes once; an answer as soon after the
    // resend as the one passed over is the controller's own pace.
    if (WyslaniaStrony == 2 && dokladny && Przedwczesna >= 0 &&
        czas <= Przedwczesna + Przedwczesna / 4 + Zapas / 2)
        Najszybsza = std::max(czas, Przedwczesna);
    if (WyslaniaStrony == 1) {
        Najwolniejsza = std::max(Najwolniejsza, czas);
        if (dokladny) Najszybsza = Najszybsza < 0 ? czas : std::min(Najszybsza, czas);
        Podwojony = 0;
        return p;
    }
    // Which send this answers is unknown: it may be the first, as late as the time
    // since then. Every other send may still be answered, each as late as that or
    // as the slowest answer seen, with room for a write that takes longer still.
    const int odPierwszego = CzasDoOstatniegoWyslania + czas;
    const int sufit = std::max({MaksLimit, Podwojony, Najwolniejsza + Najwolniejsza / 4 + Zapas});
    KoniecNasluchu = std::min(sufit, std::max(Podwojony, 2 * std::max(Najwolniejsza, odPierwszego)) + Zapas);
    Nasluchuje = true;
    return p;
}

void TWgrywanieFirmware::PrzedwczesnaOdpowiedz(int czas, int najwczesniej) {
    if (WyslaniaStrony == 1 && Dokladny(czas, najwczesniej)) Przedwczesna = czas;
}

void TWgrywanieFirmware::NastepnaStrona() {
    Przedwczesna = -1;
    ++NumerStrony;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
}

void TWgrywanieFirmware::Zakoncz() {
    Aktywne = false;
    NumerStrony = 0;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
}

bool TWgrywanieFirmware::Przerwij() {
    Nasluchuje = false;
    if (!Aktywne) return false;
    Aktywne = false;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
    return true;
}
