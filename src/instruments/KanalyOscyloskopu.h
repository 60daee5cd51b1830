#pragma once
// Where each oscilloscope channel lies in a recorded live frame and what its
// bytes mean. Pure functions over one frame's bytes; the oscilloscope, its
// drawing and the CSV export all locate channels through them.
//
// A recorded frame is the live-data reply as received: payload byte k is frame
// byte 6 + k. Status, engine speed and load sit at fixed bytes (8..11, 12, 14).
// The parameter block starts at frame byte 8 + byte 7 and the injection block
// follows it by the parameter block's length byte, so the channel table's
// offsets (written for byte 7 = 10, block length at byte 18) hold only for
// that one value; controllers send others, and every frame is read by its own
// length bytes. A read outside the frame or outside its block gives nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace KanalyOscyloskopu {

using TRamka = std::span<const std::uint8_t>;

// Frame byte of the parameter block's length when frame byte 7 is 10; the
// channel table's offsets of ids 3..12 are counted from here.
inline constexpr int PoczatekBlokuWTabeli = 18;
// The status traces, both read from frame byte 8.
inline constexpr int IdStanu = -1;
inline constexpr int IdZnacznika = -2;
inline constexpr int LiczbaWtryskiwaczy = 8;

// The two blocks of one frame; -1 when the frame does not reach them.
struct TBloki {
    int Parametry = -1; // frame byte holding the parameter block's length
    int DlugoscParametrow = 0;
    int Wtryski = -1; // frame byte holding the injection block's length
    int DlugoscWtryskow = 0;
};
TBloki Bloki(TRamka ramka);

// Bytes an encoding reads from its position on (encoding 12 also reads the
// byte before it).
int SzerokoscKodowania(int kodowanie);

// Where a channel lies, apart from any one frame: ids 3..12 inside the
// parameter block at their table offset, injector channels (ids 13..28:
// petrol 13 + 2j, gas 14 + 2j) inside the injection block, every other id at
// its fixed offset.
enum class TRodzajPolozenia : std::uint8_t { Staly, Parametry, Wtryski };
struct TPolozenie {
    TRodzajPolozenia Rodzaj = TRodzajPolozenia::Staly;
    int Przesuniecie = -1; // frame byte, or bytes after the block's length byte
    int Ile = 1;           // bytes read from the position on
    int Wstecz = 0;        // bytes read before it
};
TPolozenie Polozenie(int id, int pozycjaWRamce, int kodowanie);

// Frame byte of a channel's first byte in this frame, or -1 when the frame
// does not carry it (the read would leave the frame or the channel's block).
inline int Pozycja(TRamka ramka, const TBloki& b, const TPolozenie& p) {
    const int rozmiar = static_cast<int>(ramka.size());
    int pozycja = p.Przesuniecie;
    int pierwszy = 0;
    int ostatni = rozmiar - 1;
    if (p.Rodzaj == TRodzajPolozenia::Parametry) {
        if (b.Parametry < 0) return -1;
        pozycja += b.Parametry;
        pierwszy = b.Parametry + 1;
        ostatni = std::min(ostatni, b.Parametry + b.DlugoscParametrow);
    } else if (p.Rodzaj == TRodzajPolozenia::Wtryski) {
        if (b.Wtryski < 0) return -1;
        pozycja += b.Wtryski;
        pierwszy = b.Wtryski + 1;
        ostatni = std::min(ostatni, b.Wtryski + b.DlugoscWtryskow);
    }
    const int od = pozycja - p.Wstecz;
    return (od >= pierwszy && od >= 0 && pozycja + p.Ile - 1 <= ostatni) ? pozycja : -1;
}
inline int Pozycja(TRamka ramka, const TBloki& bloki, int id, int pozycjaWRamce, int kodowanie) {
    return Pozycja(ramka, bloki, Polozenie(id, pozycjaWRamce, kodowanie));
}
inline int Pozycja(TRamka ramka, int id, int pozycjaWRamce, int kodowanie) {
    return Pozycja(ramka, Bloki(ramka), Polozenie(id, pozycjaWRamce, kodowanie));
}

inline int Slowo(TRamka ramka, int pozycja) {
    return ramka[static_cast<std::size_t>(pozycja)] | ramka[static_cast<std::size_t>(pozycja) + 1] << 8;
}

// The raw value of an encoding at a located position (Pozycja's answer, never -1):
// bit n of the byte for 0..7, nibbles for 8 and 9, the byte for 10, the
// little-endian word for 11, 19 and 110, the signed step from the byte before
// for 12; 0 for the status encodings and any other.
inline int Surowa(TRamka r, int p, int kodowanie) {
    const int b = r[static_cast<std::size_t>(p)];
    switch (kodowanie) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return (b >> kodowanie) & 1;
    case 8:
        return b & 0x0F;
    case 9:
        return b >> 4;
    case 10:
        return b;
    case 11:
    case 19:
    case 110:
        return Slowo(r, p);
    case 12:
        return b - r[static_cast<std::size_t>(p) - 1];
    default:
        return 0;
    }
}

// The raw value drawn at amplitude h pixels with a trace gain: bits ignore the
// gain, the others scale as their encoding says.
double NaWykresie(int surowa, int kodowanie, double h, double wzmocnienie);
// Factor k of NaWykresie = surowa * k, for drawing many samples.
double Skala(int kodowanie, double h, double wzmocnienie);

// Status fields of a frame: byte 8 bits 0-1, byte 9 bit 0, bytes 10 and 11.
struct TStanRamki {
    int Bity8 = 0;
    int Bit9 = 0;
    int Bajt10 = 0;
    int Bajt11 = 0;
};
TStanRamki Stan(TRamka ramka);

// Colours (0x00BBGGRR) of the two status traces by frame byte 8.
unsigned KolorStanu(std::uint8_t bajt8);
bool Znacznik(std::uint8_t bajt8); // bit 5 or 6: an event marker
inline constexpr unsigned KolorZnacznika = 0x0000FF;
inline constexpr unsigned KolorBezZnacznika = 0xC0DCC0;

} // namespace KanalyOscyloskopu
