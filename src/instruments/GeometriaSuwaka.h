#pragma once
// The arithmetic of the calibration slider: where the knob sits for a value,
// which value a mouse position gives, whether a press catches the knob, and
// the arrow-key step. Plain integers, so it is tested without a widget.
#include <optional>

namespace GeometriaSuwaka {

inline constexpr int OdstepDolu = 34; // track bottom above the control's bottom edge
inline constexpr int OdstepToru = 58; // control height less the track length
inline constexpr int PolSzerokosciGalki = 14;
inline constexpr int PolWysokosciGalki = 7;

struct TTor {
    int Dol = 0;     // y of the track's bottom
    int Dlugosc = 0; // track length in pixels; 0 or less: no usable track
};

TTor Tor(int wysokosc);
// y of the knob's centre (computed in floating point and truncated).
int PozycjaGalki(int wartosc, TTor tor, int minimum, int maksimum);
// The value a dragging mouse at `y` gives: y clamped to the track, the quotient
// truncated towards zero, the result clamped to the range. None when the track
// has no length (a slider 58 pixels high or less), so dragging changes nothing.
std::optional<int> WartoscZPolozenia(int y, TTor tor, int minimum, int maksimum);
// A press strictly within the knob's 28 x 14 box starts dragging.
bool TrafiaGalke(int x, int y, int srodekX, int galkaY);

enum class TKlawisz { Gora, Dol, Inny };
// The value after an arrow key; other keys leave it.
int PoKlawiszu(int wartosc, TKlawisz klawisz, int minimum, int maksimum);

} // namespace GeometriaSuwaka
