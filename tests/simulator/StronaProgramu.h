#pragma once
// A small reference of the program's side of the line, written from the program's
// rules and kept apart from the simulator's code, so that the two cross-check.
#include "Symulator.h"
#include "TablicaKluczy.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace strona_programu {

using Bajty = std::vector<std::uint8_t>;

// A request as the program puts it on the line: byte 1 random with bit 1 clear and
// bit 0 = bit 8 of the length; payload of commands 4 and 5 scrambled (not 04/FF).
inline Bajty Zadanie(std::uint8_t polecenie, std::uint8_t podpolecenie, const Bajty& dane,
                     std::uint8_t losowy = 0x9C) {
    Bajty r(6 + dane.size());
    r[0] = 0x55;
    r[1] = static_cast<std::uint8_t>((losowy & 0xFC) + ((dane.size() >> 8) & 1));
    r[3] = static_cast<std::uint8_t>(dane.size() & 0xFF);
    r[4] = polecenie;
    r[5] = podpolecenie;
    std::copy(dane.begin(), dane.end(), r.begin() + 6);
    if ((polecenie == 4 || polecenie == 5) && podpolecenie != 0xFF) {
        std::uint8_t klucz = TablicaKluczy[r[1]];
        for (std::size_t i = 6; i < r.size(); ++i) {
            const std::uint8_t c = r[i];
            r[i] = static_cast<std::uint8_t>(c ^ klucz);
            klucz = c;
        }
    }
    std::uint8_t suma = 0;
    for (std::uint8_t b : r)
        suma = static_cast<std::uint8_t>(suma + b);
    r[2] = static_cast<std::uint8_t>(-suma);
    return r;
}

struct Odpowiedz {
    std::uint16_t Klucz = 0;
    Bajty Dane;
};

// Reads one reply as the program's receive engine does: start byte, ten length bits,
// zero sum, exact length, 0x22 payloads descrambled. Nothing when any test fails.
inline std::optional<Odpowiedz> Odczytaj(const Bajty& ramka) {
    if (ramka.size() < 6 || ramka[0] != 0x55) return std::nullopt;
    const std::size_t dlugosc = (ramka[1] & 3) * 256u + ramka[3];
    if (ramka.size() != 6 + dlugosc) return std::nullopt;
    std::uint8_t suma = 0;
    for (std::uint8_t b : ramka)
        suma = static_cast<std::uint8_t>(suma + b);
    if (suma != 0) return std::nullopt;
    Odpowiedz o;
    o.Klucz = static_cast<std::uint16_t>(ramka[4] << 8 | ramka[5]);
    o.Dane.assign(ramka.begin() + 6, ramka.end());
    if (ramka[4] == 0x22) {
        std::uint8_t klucz = TablicaKluczy[ramka[1]];
        for (std::size_t i = 0; i < o.Dane.size(); ++i) {
            const std::uint8_t x = static_cast<std::uint8_t>(o.Dane[i] ^ klucz);
            klucz = x;
            o.Dane[i] = static_cast<std::uint8_t>(x ^ ((6 + i) & 0xFF));
        }
    }
    return o;
}

// One exchange with the simulator: the reply the program would accept, if any.
inline std::optional<Odpowiedz> Wymiana(symulator::Symulator& sym, std::uint8_t polecenie,
                                        std::uint8_t podpolecenie, const Bajty& dane = {}) {
    const auto wyjscie = sym.Obsluz(Zadanie(polecenie, podpolecenie, dane));
    if (wyjscie.size() != 1) return std::nullopt;
    return Odczytaj(wyjscie[0].Bajty);
}

// Payload of a settings-range write (04/8F): start, count, bytes.
inline Bajty ZapisZakresu(int start, const Bajty& bajty) {
    // Sized once and filled in place: growing a four-byte vector by insert trips a
    // false -Warray-bounds in GCC 12's optimised copy.
    Bajty d(4 + bajty.size(), 0);
    d[0] = static_cast<std::uint8_t>(start & 0xFF);
    d[1] = static_cast<std::uint8_t>(start >> 8);
    d[2] = static_cast<std::uint8_t>(bajty.size() & 0xFF);
    d[3] = static_cast<std::uint8_t>(bajty.size() >> 8);
    std::copy(bajty.begin(), bajty.end(), d.begin() + 4);
    return d;
}

} // namespace strona_programu
