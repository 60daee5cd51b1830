/*
 * Supplies the default trace style for each parameter id, the names of the options that store
 * these styles, and the channel lists of the two oscilloscopes. Both lists start with the two
 * status traces and engine speed, then add entries according to TWarunki.
 */
#include "PrzebiegiOscyloskopu.h"

#include <array>

namespace PrzebiegiOscyloskopu {

TStylWykresu DomyslnyStylPrzebiegu(int id) {
    static constexpr std::array<TStylWykresu, 14> Pierwsze = {{
        {1, 0x000000, 85, true},
        {1, 0x804000, 80, true},
        {1, 0x408000, 70, true},
        {1, 0x0000FF, 60, true},
        {4, 0x000080, 50, true},
        {3, 0x004F00, 40, true},
        {1, 0x800080, 30, true},
        {1, 0xFF00FF, 20, true},
        {1, 0x6EE657, 0, false},
        {1, 0xC08080, 0, false},
        {1, 0xFFFF00, 0, false},
        {1, 0x000000, 0, false},
        {5, 0x0000FF, 10, true},
        {5, 0xFF0000, 0, true},
    }};
    // Ids 1..14 index the table. Every other id gets gain 1, black, 10 percent and hidden.
    if (id >= 1 && id <= static_cast<int>(Pierwsze.size())) return Pierwsze[static_cast<std::size_t>(id - 1)];
    return {1, 0x000000, 10, false};
}

QString NazwaOpcji(int id, TPole pole) {
    // The id is padded to three digits and the field to two, so id 5 with Kolor gives "W00503".
    return QStringLiteral("W%1%2")
        .arg(id, 3, 10, QLatin1Char('0'))
        .arg(static_cast<int>(pole), 2, 10, QLatin1Char('0'));
}

namespace {

void Stan(std::vector<TKanal>& k) {
    // Both status traces read frame byte 8; engine speed follows as the word at byte 12.
    k.push_back({-2, 8, -2});
    k.push_back({-1, 8, -1});
    k.push_back({1, 12, 11});
}

} // namespace

std::vector<TKanal> KanalyGlowne(const TWarunki& w) {
    std::vector<TKanal> k;
    Stan(k);
    k.push_back({2, 14, 10});
    k.push_back({3, 19, 11});
    k.push_back({4, 21, 11});
    k.push_back({7, 23, 11});
    if (w.Parametr8) k.push_back({8, 25, 11});
    k.push_back({9, 27, 10});
    k.push_back({5, 29, 11});
    k.push_back({6, 31, 11});
    k.push_back({10, 33, 11});
    if (w.Parametr12) k.push_back({12, 35, 11});
    if (w.Parametr11) k.push_back({11, 37, 11});
    int wtryskiwacze = 0;
    int poczatek = 0;
    // Layout 8 carries four injector pairs from table offset 36, and layout 12 carries one pair
    // per cylinder from 44. Any other layout or cylinder count adds none.
    if (w.UkladRamki == 8) {
        wtryskiwacze = 4;
        poczatek = 36;
    } else if (w.UkladRamki == 12 && (w.Cylindry == 4 || w.Cylindry == 6 || w.Cylindry == 8)) {
        wtryskiwacze = w.Cylindry;
        poczatek = 44;
    }
    for (int j = 0; j < wtryskiwacze; ++j) {
        // Each pair takes four bytes: petrol as encoding 110 at the pair's start and gas as a word
        // two bytes on. For example, layout 12 with j = 1 puts petrol id 15 at 48 and gas id 16 at
        // 50.
        k.push_back({13 + 2 * j, poczatek + 4 * j, 110});
        k.push_back({14 + 2 * j, poczatek + 2 + 4 * j, 11});
    }
    return k;
}

std::vector<TKanal> KanalyKalibracji(const TWarunki& w) {
    std::vector<TKanal> k;
    Stan(k);
    k.push_back({7, 23, 11});
    if (w.Parametr8) k.push_back({8, 25, 11});
    // Only the first petrol injector is added, always at offset 44, whatever the frame layout.
    k.push_back({13, 44, 110});
    return k;
}

} // namespace PrzebiegiOscyloskopu
