#pragma once
// The rules of the calibration and map pages that need no widget: the answer
// Continue gives, setting 55 from the slider, the non-default corrections
// warning, the message window's look, the map sub-tabs' colours and the map
// chart's commands.
#include <functional>
#include <optional>
#include <vector>

class TSterownik;

namespace RegulyKalibracji {

// The answer Continue passes for a waiting reason: engine speed (0 above, 3
// below the window) → 0, MAP (1, 4) → 1, reducer temperature (2, 5) → 2.
std::optional<int> OdpowiedzKontynuacji(int powodOczekiwania);
// The calibration message for a waiting reason ([18] key): 0 RPM too high,
// 1 MAP too high, 2 reducer temperature too low, 3 RPM too low, 4 MAP too low,
// 5 reducer temperature too high.
std::optional<int> KluczPytania(int powodOczekiwania);

// Setting 55 from the slider: its value plus the base, at most 200, at least 70.
int Nastawa55(int wartoscSuwaka, int baza);

// [10] keys of the non-default correction groups, in the warning's order.
std::vector<int> KorektyNiedomyslne(int flagi);

struct TWygladKomunikatu {
    bool Zamknij = false;
    bool Kontynuuj = false;
    bool Przerwij = false;
    unsigned Kolor = 0;
};
// Buttons and colour of the message window for a type; none for an unknown type.
std::optional<TWygladKomunikatu> WygladKomunikatu(int typ);

// --- Map sub-tabs ---
inline constexpr int ZakladkaKorekty = 5;
inline constexpr int FlagiKorektZakladki = 0x100 | 0x200 | 0x400 | 0x800;
bool ZakladkaMapyWidoczna(int indeks);
unsigned KolorZakladkiMapy(int indeks, bool aktywna, int flagiNiedomyslne);

// --- Map chart commands ---
struct TWykonawcaWykresu {
    // Connection check, then a Yes/No warning with [11] text `klucz`; true only for Yes.
    std::function<bool(int klucz)> Zapytaj;
    std::function<void()> OtworzKalibracje;
    std::function<void(int aktywna)> OtworzAdaptacje;
};
// Carries one chart command out on the controller object. Writes go without a
// question (the controller queues them); erasures ask first. Unknown codes do nothing.
void WykonajPolecenieWykresu(TSterownik& sterownik, int kod, int a, int b, const TWykonawcaWykresu& w);

} // namespace RegulyKalibracji
