#include "WgrywanieFirmware.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Added to every learnt time: the link's clock runs in ticks.
constexpr int Zapas = 100;
// Two answer times closer than two ticks cannot be told apart.
constexpr int Niepewnosc = 60;

int ZZapasem(int czas) {
    return czas + czas / 4 + Zapas;
}
} // namespace

void TWgrywanieFirmware::Rozpocznij(std::span<const std::uint8_t> cialo) {
    Obraz.assign(cialo.begin(), cialo.end());
    Obraz.resize(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0);
    NumerStrony = 0;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
    Najwolniejsza = -1;
    Podwojony = 0;
    Echo = 0;
    Sprawdzac = false;
    SprawdzenieKonczy = false;
    Nadmiarowy = false;
    WyslaneStrony = 0;
    Odpowiedzi = 0;
    Aktywne = true;
}

int TWgrywanieFirmware::PrzygotujStrone() {
    const int strona = std::clamp(NumerStrony, 0, LiczbaStron - 1);
    std::memcpy(Bufor.data(), Obraz.data() + strona * RozmiarStrony, RozmiarStrony);
    ++WyslaniaStrony;
    ++WyslaneStrony;
    return strona;
}

int TWgrywanieFirmware::Sufit(int limitLacza) const {
    return std::max({MaksLimit, 2 * limitLacza, Najwolniejsza < 0 ? 0 : ZZapasem(Najwolniejsza)});
}

int TWgrywanieFirmware::Limit(int limitLacza) const {
    // Before any answer the controller's pace is unknown: twice the link's time-out,
    // so a boot loader a little slower than ours is not sent every page twice.
    const int wyuczony = Najwolniejsza < 0 ? 2 * limitLacza : std::max(limitLacza, ZZapasem(Najwolniejsza));
    return std::min(std::max(wyuczony, Podwojony), Sufit(limitLacza));
}

int TWgrywanieFirmware::LimitStrony(int limitLacza) const {
    return Limit(limitLacza);
}

void TWgrywanieFirmware::BrakOdpowiedzi(int czas, int limitLacza) {
    if (!Sprawdzac) CzasDoOstatniegoWyslania += czas;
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

TWgrywanieFirmware::TPotwierdzenie TWgrywanieFirmware::Ocen(std::span<const std::uint8_t> dane,
                                                            bool zalegla) const {
    if (!Aktywne) return TPotwierdzenie::Pominiete;
    if (Sprawdzac) return TPotwierdzenie::Pozostale;
    if (WyslaniaStrony == 0) return TPotwierdzenie::Pominiete;
    // Sent once, the page can be answered only after it went; sent again, an answer
    // waiting since before the resend may be the first send's.
    if (zalegla && WyslaniaStrony == 1) return TPotwierdzenie::Nadmiarowe;
    if (Echo >= 2 && !Nazywa(dane, NumerStrony)) return TPotwierdzenie::InnaStrona;
    return NumerStrony >= LiczbaStron - 1 ? TPotwierdzenie::Ostatnia : TPotwierdzenie::Nastepna;
}

void TWgrywanieFirmware::Pomin(TPotwierdzenie p) {
    ++Odpowiedzi;
    if (p == TPotwierdzenie::Nadmiarowe) Nadmiarowy = true;
}

TWgrywanieFirmware::TPotwierdzenie TWgrywanieFirmware::Potwierdzenie(std::span<const std::uint8_t> dane,
                                                                     int czas, bool dokladny) {
    ++Odpowiedzi;
    if (Echo >= 0) Echo = Nazywa(dane, NumerStrony) ? Echo + 1 : -1;
    if (WyslaniaStrony == 1) {
        if (dokladny) Najwolniejsza = std::max(Najwolniejsza, czas);
        Podwojony = 0;
    } else if (dokladny && (Najwolniejsza < 0 || czas > Najwolniejsza + Niepewnosc)) {
        // Later after the last send than any answer seen: the controller is slower
        // than learnt, whichever send this answers, and took no longer than the time
        // since the first. Answers at the known pace (the first send's answer lost)
        // teach nothing, or every lost answer would lengthen the time-out further.
        Najwolniejsza = std::max(Najwolniejsza, CzasDoOstatniegoWyslania + czas);
    }
    const bool ostatnia = NumerStrony >= LiczbaStron - 1;
    Sprawdzac = WyslaniaStrony > 1 || Nadmiarowy || (NumerStrony == 1 && Echo < 2);
    if (Sprawdzac && ostatnia) {
        SprawdzenieKonczy = true;
        return TPotwierdzenie::Sprawdzenie;
    }
    if (ostatnia) return TPotwierdzenie::Ostatnia;
    NastepnaStrona();
    return TPotwierdzenie::Nastepna;
}

bool TWgrywanieFirmware::SprawdzenieZakonczone() {
    Sprawdzac = false;
    // Every answer to the pages sent so far came before the check's reply.
    if (Odpowiedzi > WyslaneStrony) Nadmiarowy = true;
    return std::exchange(SprawdzenieKonczy, false);
}

void TWgrywanieFirmware::NastepnaStrona() {
    ++NumerStrony;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
}

void TWgrywanieFirmware::Zakoncz() {
    Aktywne = false;
    Sprawdzac = false;
    SprawdzenieKonczy = false;
    NumerStrony = 0;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
}

bool TWgrywanieFirmware::Przerwij() {
    if (!Aktywne) return false;
    Aktywne = false;
    Sprawdzac = false;
    SprawdzenieKonczy = false;
    WyslaniaStrony = 0;
    CzasDoOstatniegoWyslania = 0;
    return true;
}
