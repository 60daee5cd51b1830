#pragma once
// Builders of live frames and block records for the decoder, calibration and
// window tests.
#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace testy {

using Bajty = std::vector<std::uint8_t>;

inline void Wpisz16(Bajty& b, std::size_t i, int v) {
    if (b.size() < i + 2) b.resize(i + 2, 0);
    b[i] = static_cast<std::uint8_t>(v & 0xFF);
    b[i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Frame header around a payload: start byte, length bits, checksum, command 0x26.
inline Bajty Opakuj(const Bajty& ladunek, std::uint8_t polecenie = 0x26) {
    Bajty r(6 + ladunek.size(), 0);
    r[0] = 0x55;
    r[1] = static_cast<std::uint8_t>((ladunek.size() >> 8) & 3);
    r[3] = static_cast<std::uint8_t>(ladunek.size() & 0xFF);
    r[4] = polecenie;
    std::copy(ladunek.begin(), ladunek.end(), r.begin() + 6);
    unsigned suma = 0;
    for (std::uint8_t c : r)
        suma += c;
    r[2] = static_cast<std::uint8_t>((0x100 - (suma & 0xFF)) & 0xFF);
    return r;
}

// One live reply. Blocks are given by their contents; the length bytes are added.
struct RamkaTestowa {
    std::uint8_t Sesja = 7;
    std::uint8_t Status2 = 0;
    std::uint8_t Status3 = 0x01; // ignition on
    std::uint8_t Kod = 0;
    std::uint8_t Argument = 0;
    int ObrotySurowe = 80; // x 10 rpm
    std::uint8_t Obciazenie = 25;
    Bajty Parametry = Bajty(32, 0);
    Bajty Wtryski = Bajty(16, 0);
    Bajty Obd;
    Bajty WierszMapy;
    std::optional<Bajty> Koncowy;

    // Parameter block field at block byte `pozycja` (1-based, as the layout table counts).
    void Parametr16(std::size_t pozycja, int v) { Wpisz16(Parametry, pozycja - 1, v); }
    void Parametr8(std::size_t pozycja, std::uint8_t v) {
        if (Parametry.size() < pozycja) Parametry.resize(pozycja, 0);
        Parametry[pozycja - 1] = v;
    }
    void Wtrysk(int k, int v) { Wpisz16(Wtryski, 2 * static_cast<std::size_t>(k), v); }

    Bajty Ladunek() const {
        Bajty p = {Sesja, 7, Status2, Status3, Kod, Argument, 0, 0, Obciazenie};
        Wpisz16(p, 6, ObrotySurowe);
        const auto blok = [&](const Bajty& b) {
            p.push_back(static_cast<std::uint8_t>(b.size()));
            p.insert(p.end(), b.begin(), b.end());
        };
        blok(Parametry);
        blok(Wtryski);
        blok(Obd);
        blok(WierszMapy);
        if (Koncowy) blok(*Koncowy);
        return p;
    }
    Bajty Zbuduj() const { return Opakuj(Ladunek()); }
};

// Trailing block contents: calibration stage, three spare bytes, injector mask, five figures.
inline Bajty BlokKoncowy(std::uint8_t etap, std::uint8_t maska, std::array<std::uint8_t, 5> liczby) {
    // Sized once and filled in place: growing a five-byte vector by insert trips a
    // false -Warray-bounds in GCC 12's optimised copy.
    Bajty b(5 + liczby.size(), 0);
    b[0] = etap;
    b[4] = maska;
    std::copy(liczby.begin(), liczby.end(), b.begin() + 5);
    return b;
}

// One 32-byte change-history record.
inline std::array<std::uint8_t, 32> RekordHistorii(int rok, int miesiac, int dzien, std::uint8_t bity,
                                                   std::uint8_t numer, Bajty kod, std::uint8_t dalsza = 0) {
    std::array<std::uint8_t, 32> r{};
    r[0] = static_cast<std::uint8_t>(rok & 0xFF);
    r[1] = static_cast<std::uint8_t>(rok >> 8);
    r[2] = static_cast<std::uint8_t>(miesiac);
    r[3] = static_cast<std::uint8_t>(dzien);
    r[4] = bity;
    r[5] = numer;
    r[6] = bity ? 0x80 : 92;
    for (std::size_t i = 0; i < kod.size() && i < 22; ++i)
        r[8 + i] = kod[i];
    r[30] = dalsza;
    unsigned s = 0;
    for (int i = 0; i < 31; ++i)
        s += r[static_cast<std::size_t>(i)];
    r[31] = static_cast<std::uint8_t>((0x100 - (s & 0xFF)) & 0xFF);
    return r;
}

inline std::array<std::uint8_t, 32> RekordHistorii(const QDate& d, std::uint8_t bity, std::uint8_t numer,
                                                   Bajty kod) {
    return RekordHistorii(d.year(), d.month(), d.day(), bity, numer, std::move(kod));
}

} // namespace testy
