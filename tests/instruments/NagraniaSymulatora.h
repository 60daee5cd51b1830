#pragma once
// Recorded live frames for the oscilloscope tests, made by the controller
// simulator run in-process: exactly the replies the program would receive.
#include "StronaProgramu.h"
#include "Symulator.h"

#include <cstdint>
#include <vector>

namespace testy {

using Ramki = std::vector<std::vector<std::uint8_t>>;

// `ile` live replies of a simulated controller after its identification;
// with `naGazie` once the warmed-up engine runs on gas.
inline Ramki RamkiSymulatora(symulator::KonfiguracjaSymulatora k, int ile, bool naGazie = false) {
    k.Popraw();
    symulator::Symulator sym(k);
    sym.Obsluz(strona_programu::Zadanie(0x00, 0x00, {5}));
    if (naGazie) {
        sym.UstawKrokCzasu(1.0);
        sym.Obsluz(strona_programu::Zadanie(0x08, 0x01, {0}));
        for (int i = 0; i < 600; ++i) {
            const auto w = sym.Obsluz(strona_programu::Zadanie(0x06, 0x00, {}));
            if (w.size() == 1 && w[0].Bajty.size() > 8 && (w[0].Bajty[8] & 3) == 3) break;
        }
        sym.UstawKrokCzasu(0.1);
    }
    Ramki r;
    for (int i = 0; i < ile; ++i) {
        const auto wyjscie = sym.Obsluz(strona_programu::Zadanie(0x06, 0x00, {}));
        if (wyjscie.size() == 1) r.push_back(wyjscie[0].Bajty);
    }
    return r;
}

// Eight cylinders with the given frame layout and parameter offset.
inline symulator::KonfiguracjaSymulatora Konfiguracja(int uklad, int przesuniecie) {
    auto k = symulator::KonfiguracjaSymulatora::Cylindrowy(8);
    k.UkladRamki = uklad;
    k.PrzesuniecieParametrow = przesuniecie;
    return k;
}

} // namespace testy
