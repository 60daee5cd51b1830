/*
 * Decodes one live frame. Bloki follows the length bytes to the parameter and injection blocks,
 * and Polozenie turns a channel-table entry into a block-relative position. Skala and NaWykresie
 * turn raw values into pixels, and Stan, KolorStanu and Znacznik read the status bytes.
 */
#include "KanalyOscyloskopu.h"

namespace KanalyOscyloskopu {

namespace {

int Bajt(TRamka r, int i) {
    return r[static_cast<std::size_t>(i)];
}

} // namespace

TBloki Bloki(TRamka ramka) {
    TBloki b;
    const int n = static_cast<int>(ramka.size());
    // A frame of 7 bytes or fewer has no byte 7, so both blocks stay at -1.
    if (n <= 7) return b;
    // Example: byte 7 = 10 puts the parameter length at byte 18; if that length is 20, the
    // injection length sits at 18 + 20 + 1 = 39.
    const int q1 = 8 + Bajt(ramka, 7);
    if (q1 >= n) return b;
    b.Parametry = q1;
    b.DlugoscParametrow = Bajt(ramka, q1);
    const int q2 = q1 + b.DlugoscParametrow + 1;
    if (q2 >= n) return b;
    b.Wtryski = q2;
    b.DlugoscWtryskow = Bajt(ramka, q2);
    return b;
}

int SzerokoscKodowania(int kodowanie) {
    switch (kodowanie) {
    case 11:
    case 19:
    case 110:
        return 2;
    default:
        return 1;
    }
}

TPolozenie Polozenie(int id, int pozycjaWRamce, int kodowanie) {
    TPolozenie p;
    p.Ile = SzerokoscKodowania(kodowanie);
    // Encoding 12 subtracts the preceding byte, so that byte must also lie inside the block.
    p.Wstecz = kodowanie == 12 ? 1 : 0;
    p.Przesuniecie = pozycjaWRamce;
    if (id >= 3 && id <= 12) {
        p.Rodzaj = TRodzajPolozenia::Parametry;
        // Table offsets are counted from byte 18; subtracting 18 makes them relative to this
        // frame's own length byte, so offset 19 becomes 1, the block's first data byte.
        p.Przesuniecie = pozycjaWRamce - PoczatekBlokuWTabeli;
    } else if (id >= 13 && id < 13 + 2 * LiczbaWtryskiwaczy) {
        p.Rodzaj = TRodzajPolozenia::Wtryski;
        // Each injector takes four bytes after the length byte: petrol (odd id) is the first word
        // and gas (even id) the second. For example, id 16 gives 1 + 4 + 2 = 7.
        p.Przesuniecie = 1 + 4 * ((id - 13) / 2) + 2 * ((id - 13) % 2);
    }
    return p;
}

// Bits scale by the amplitude only. The other encodings scale by h x gain over their range, so for
// encoding 11 1024 raw units span h x gain pixels. Unknown encodings give 0 and draw a flat trace.
double Skala(int kodowanie, double h, double g) {
    if (kodowanie >= 0 && kodowanie <= 7) return h;
    switch (kodowanie) {
    case 8:
    case 9:
        return 0.25 * h * g;
    case 10:
    case 12:
        return h * g / 256.0;
    case 11:
        return h * g / 1024.0;
    case 19:
        return h * g / 1024.0 * 0.1;
    case 110:
        return h * g / 1024.0 * 0.04;
    default:
        return 0.0;
    }
}

double NaWykresie(int surowa, int kodowanie, double h, double wzmocnienie) {
    return surowa * Skala(kodowanie, h, wzmocnienie);
}

TStanRamki Stan(TRamka r) {
    TStanRamki s;
    // Bytes past the end of a short frame read as 0.
    const auto bajt = [&r](std::size_t i) { return i < r.size() ? static_cast<int>(r[i]) : 0; };
    s.Bity8 = bajt(8) & 3;
    s.Bit9 = bajt(9) & 1;
    s.Bajt10 = bajt(10);
    s.Bajt11 = bajt(11);
    return s;
}

unsigned KolorStanu(std::uint8_t b) {
    switch (b & 3) {
    case 0:
        return 0x0079F2;
    case 1:
        return 0x800080;
    case 2:
        return 0xFF00FF;
    default:
        return (b & 0x80) ? 0x83D1FC : 0xFFFF00;
    }
}

bool Znacznik(std::uint8_t b) {
    return (b & 0x60) != 0;
}

} // namespace KanalyOscyloskopu
