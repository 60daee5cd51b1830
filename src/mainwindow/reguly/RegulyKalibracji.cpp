/*
 * Pure rules behind the calibration and map pages: they turn a waiting reason, a slider value, a
 * flag mask or a tab index into the number, colour or key those pages use. WykonajPolecenieWykresu
 * is the one function that acts. It runs a chart command on the controller object and calls back
 * through the optional TWykonawcaWykresu hooks. No function keeps state between calls.
 */
#include "RegulyKalibracji.h"

#include "TSterownik.h"

#include <algorithm>

namespace RegulyKalibracji {

std::optional<int> OdpowiedzKontynuacji(int powodOczekiwania) {
    // Reasons outside 0..5 give no answer, so the caller has nothing to pass on.
    if (powodOczekiwania < 0 || powodOczekiwania > 5) return std::nullopt;
    return powodOczekiwania % 3;
}

std::optional<int> KluczPytania(int powodOczekiwania) {
    if (powodOczekiwania < 0 || powodOczekiwania > 5) return std::nullopt;
    // Example: reason 3 gives key 15, and reason 5 gives key 17.
    return 12 + powodOczekiwania;
}

int Nastawa55(int wartoscSuwaka, int baza) {
    // Clamped to 70..200. Slider 150 with base 80 gives 230, so the result is 200. Slider -20 with
    // base 50 gives 30, so the result is 70.
    return std::max(70, std::min(200, wartoscSuwaka + baza));
}

std::vector<int> KorektyNiedomyslne(int flagi) {
    std::vector<int> w;
    // Either of the two low bits adds 72 once. Each higher bit adds its own key, so the list holds
    // 0 to 5 keys in this bit order.
    if (flagi & 0x3) w.push_back(72);
    if (flagi & 0x100) w.push_back(68);
    if (flagi & 0x200) w.push_back(71);
    if (flagi & 0x400) w.push_back(69);
    if (flagi & 0x800) w.push_back(70);
    return w;
}

std::optional<TWygladKomunikatu> WygladKomunikatu(int typ) {
    switch (typ) {
    case 0:
        return TWygladKomunikatu{true, false, false, 0x4F4FFF};
    case 1:
        return TWygladKomunikatu{false, true, true, 0x91FFFF};
    case 2:
        return TWygladKomunikatu{true, false, false, 0xB75B};
    default:
        return std::nullopt;
    }
}

bool ZakladkaMapyWidoczna(int indeks) {
    return indeks == 0 || indeks == 2 || indeks == 4 || indeks == 5;
}

unsigned KolorZakladkiMapy(int indeks, bool aktywna, int flagiNiedomyslne) {
    if (aktywna) return 0xFFFFFF;
    // Active wins first. The 0x3 bits that KorektyNiedomyslne counts never tint the corrections
    // tab; only bits 0x100 to 0x800 do.
    if (indeks == ZakladkaKorekty && (flagiNiedomyslne & FlagiKorektZakladki)) return 0x5353FF;
    return 0xFAF1E9;
}

void WykonajPolecenieWykresu(TSterownik& s, int kod, int a, int b, const TWykonawcaWykresu& w) {
    // A missing Zapytaj counts as No, so no erasing command runs without an answer.
    const auto zapytaj = [&](int klucz) { return w.Zapytaj && w.Zapytaj(klucz); };
    switch (kod) {
    case 0:
        s.ZapiszNastawyGrupowo(a, b);
        break;
    case 1:
        if (zapytaj(15)) s.ZadajKasowanieMapyWtryskowBenzyna();
        break;
    case 2:
        if (zapytaj(16)) s.ZadajKasowanieMapyWtryskowGaz();
        break;
    case 3:
        s.ZapiszMnoznik2D();
        break;
    case 4:
        s.ZapiszKorekteObrotow(a, b);
        break;
    case 10:
        if (zapytaj(18)) s.ZadajKasowanieKorektyObrotow();
        break;
    case 11:
        // A null hook makes codes 11 and 16 do nothing.
        if (w.OtworzKalibracje) w.OtworzKalibracje();
        break;
    case 12:
        s.ZadajOdczytKorekty(a);
        break;
    case 13:
        s.ZapiszKorekte(a);
        break;
    case 14:
        s.UstawNowyMnoznik(a);
        break;
    case 15:
        // Codes 2 and 15 both request the gas-map erasure but ask with different keys (16 and 19).
        if (zapytaj(19)) s.ZadajKasowanieMapyWtryskowGaz();
        break;
    case 16:
        if (w.OtworzAdaptacje) w.OtworzAdaptacje(a);
        break;
    default:
        break;
    }
}

} // namespace RegulyKalibracji
