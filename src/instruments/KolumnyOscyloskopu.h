#pragma once
// The oscilloscope's per-column decimation: one pass over the frames a view
// shows, decoding every drawn channel of each frame, gives each channel its
// smallest and largest value per pixel column and each status trace its colour
// per column. A full 10 MiB ring is thus read once per picture, not once per
// channel, and a zoomed-out view draws two points per column.
#include "KanalyOscyloskopu.h"

#include <algorithm>
#include <span>
#include <vector>

class TNagranieOscyloskopu;

// One channel as the decimation reads it, located once for all frames.
struct TKanalKolumn {
    int Kodowanie = -1; // -1, -2: status traces (colours, no values)
    double Skala = 0.0; // value on the picture = raw x Skala (KanalyOscyloskopu::Skala)
    KanalyOscyloskopu::TPolozenie Polozenie;
    // Absolute pressure: the word of a partner channel in the same frame is added.
    bool Suma = false;
    KanalyOscyloskopu::TPolozenie PolozenieSumy;

    TKanalKolumn() = default;
    TKanalKolumn(int id, int pozycjaWRamce, int kodowanie, double skala)
        : Kodowanie(kodowanie), Skala(skala),
          Polozenie(KanalyOscyloskopu::Polozenie(id, pozycjaWRamce, kodowanie)) {}
    void DodajSume(int id, int pozycjaWRamce) {
        Suma = Kodowanie == 11;
        PolozenieSumy = KanalyOscyloskopu::Polozenie(id, pozycjaWRamce, 11);
    }
};

struct TKolumnyKanalu {
    std::vector<double> Min, Max; // per column; 0 where the column holds no frame
    std::vector<unsigned> Kolory; // status traces: per column, BrakKoloru where no frame
};

// The columns that hold frames: Od .. Do - 1 (none when Od == Do).
struct TZakresKolumn {
    int Od = 0;
    int Do = 0;
};

namespace KolumnyOscyloskopu {

inline constexpr unsigned BrakKoloru = 0xFFFFFFFFu;

// Sample column c = pierwszaKolumna + B (B = 0 .. szerokosc - 1) covers
// frames c x probekNaPiksel .. (c + 1) x probekNaPiksel - 1; frames outside the
// recording count as value 0. `wynik` gets one entry per channel; the answer
// is the run of columns that hold frames. A status column shows the state of
// its newest frame; an event-marker column shows the marker when any of its
// frames carries one, so a zoomed-out view loses no event.
TZakresKolumn Oblicz(const TNagranieOscyloskopu& nagranie, int pierwszaKolumna, int probekNaPiksel,
                     int szerokosc, std::span<const TKanalKolumn> kanaly, std::vector<TKolumnyKanalu>& wynik);

// Screen x of the plot (the trace area starts at x 10) and samples: the first
// sample of the column under x, 0 before the recording's start, and the x of
// the column that shows a sample. A time marker keeps its sample, so it stays
// on its event whichever way the view is zoomed or scrolled.
inline long long ProbkaPodX(long long x, int pierwszaKolumna, int probekNaPiksel) {
    return std::max(0LL, (x - 10 + pierwszaKolumna) * std::max(1, probekNaPiksel));
}
inline long long XProbki(long long probka, int pierwszaKolumna, int probekNaPiksel) {
    return 10 + probka / std::max(1, probekNaPiksel) - pierwszaKolumna;
}

// The raw value of one channel in one frame (0 when the frame does not carry
// it), the absolute-pressure sum included.
inline int Surowa(KanalyOscyloskopu::TRamka ramka, const KanalyOscyloskopu::TBloki& bloki,
                  const TKanalKolumn& k) {
    const int p = KanalyOscyloskopu::Pozycja(ramka, bloki, k.Polozenie);
    if (p < 0) return 0;
    int r = KanalyOscyloskopu::Surowa(ramka, p, k.Kodowanie);
    if (k.Suma) {
        const int q = KanalyOscyloskopu::Pozycja(ramka, bloki, k.PolozenieSumy);
        if (q >= 0) r += KanalyOscyloskopu::Slowo(ramka, q);
    }
    return r;
}

} // namespace KolumnyOscyloskopu
