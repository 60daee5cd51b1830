/*
 * Fills each channel's per-column extremes or colours in one pass. The result vectors are sized
 * first. Then, for each pixel column, the frames it covers are read once, every channel is decoded
 * through its prelocated position, and the column's minimum and maximum are stored. The first and
 * past-last columns that held a frame are returned.
 */
#include "KolumnyOscyloskopu.h"

#include "NagranieOscyloskopu.h"

#include <algorithm>

namespace KolumnyOscyloskopu {

using namespace KanalyOscyloskopu;

TZakresKolumn Oblicz(const TNagranieOscyloskopu& nagranie, int pierwszaKolumna, int probekNaPiksel,
                     int szerokosc, std::span<const TKanalKolumn> kanaly,
                     std::vector<TKolumnyKanalu>& wynik) {
    // A negative width gives no columns, and fewer than 1 sample per pixel counts as 1.
    const std::size_t kolumny = static_cast<std::size_t>(std::max(0, szerokosc));
    const int P = std::max(1, probekNaPiksel);
    const long long n = nagranie.Liczba();
    wynik.resize(kanaly.size());
    for (std::size_t k = 0; k < kanaly.size(); ++k) {
        TKolumnyKanalu& w = wynik[k];
        const bool stan = kanaly[k].Kodowanie == -1 || kanaly[k].Kodowanie == -2;
        // Status channels get only colours and value channels only Min and Max, so the copy loop
        // below skips any channel whose Min is empty.
        w.Min.assign(stan ? 0 : kolumny, 0.0);
        w.Max.assign(stan ? 0 : kolumny, 0.0);
        w.Kolory.assign(stan ? kolumny : 0, BrakKoloru);
    }
    std::vector<double> mn(kanaly.size()), mx(kanaly.size());
    TZakresKolumn zakres{-1, -1};
    for (std::size_t B = 0; B < kolumny; ++B) {
        // Example: first column 5, P = 4, B = 2 covers frames 28..31. With a first column of -3,
        // column B = 0 covers -12..-9, so od >= doo and it is skipped.
        const long long s0 = (static_cast<long long>(pierwszaKolumna) + static_cast<long long>(B)) * P;
        const long long s1 = s0 + P;
        const long long od = std::max(0LL, s0);
        const long long doo = std::min(n, s1);
        if (od >= doo) continue; // no frame: values 0, no status colour
        if (zakres.Od < 0) zakres.Od = static_cast<int>(B);
        zakres.Do = static_cast<int>(B) + 1;
        // Frames outside the recording inside this column read as 0.
        const bool czesciowa = s0 < 0 || s1 > n;
        // A column that reaches past the recording starts its extremes at 0, so the missing frames
        // count as value 0. A fully covered column starts at ±1e300 so that its first frame sets
        // both.
        std::fill(mn.begin(), mn.end(), czesciowa ? 0.0 : 1e300);
        std::fill(mx.begin(), mx.end(), czesciowa ? 0.0 : -1e300);
        for (long long s = od; s < doo; ++s) {
            const TRamka ramka = nagranie.Ramka(static_cast<int>(s));
            const TBloki bloki = Bloki(ramka);
            const bool ostatnia = s == doo - 1;
            for (std::size_t k = 0; k < kanaly.size(); ++k) {
                const TKanalKolumn& kanal = kanaly[k];
                if (kanal.Kodowanie == -1 || kanal.Kodowanie == -2) {
                    // A frame without byte 8 leaves the column's colour unchanged.
                    if (ramka.size() <= 8) continue;
                    const std::uint8_t b = ramka[8];
                    unsigned& kolor = wynik[k].Kolory[B];
                    if (kanal.Kodowanie == -1) {
                        // Only the column's last frame sets the state colour, so the column shows
                        // its newest state.
                        if (ostatnia) kolor = KolorStanu(b);
                    } else if (Znacznik(b)) {
                        // A marker in any frame sticks, because the branch below never replaces
                        // KolorZnacznika.
                        kolor = KolorZnacznika;
                    } else if (ostatnia && kolor != KolorZnacznika) {
                        kolor = KolorBezZnacznika;
                    }
                    continue;
                }
                // A channel the frame does not carry adds 0; the absolute-pressure sum is
                // included.
                const double v = Surowa(ramka, bloki, kanal) * kanal.Skala;
                mn[k] = std::min(mn[k], v);
                mx[k] = std::max(mx[k], v);
            }
        }
        for (std::size_t k = 0; k < kanaly.size(); ++k) {
            if (wynik[k].Min.empty()) continue;
            wynik[k].Min[B] = mn[k];
            wynik[k].Max[B] = mx[k];
        }
    }
    // When no column holds frames, the result is an empty range at 0.
    if (zakres.Od < 0) zakres = {0, 0};
    return zakres;
}

} // namespace KolumnyOscyloskopu
