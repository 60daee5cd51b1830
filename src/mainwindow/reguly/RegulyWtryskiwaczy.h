#pragma once
// The injector strip under the side panel's injection times: which pictures it
// is drawn from and which injector slot a mouse point hits.
#include <array>

namespace RegulyWtryskiwaczy {

inline constexpr int SzerokoscWtryskiwacza = 21;
inline constexpr int WysokoscWtryskiwacza = 27;
inline constexpr int WysokoscObrazu = 58;
inline constexpr std::array<int, 8> PozycjeX{1, 23, 45, 67, 92, 114, 136, 158};

// The base picture: 0 the four-injector rail (90 x 58), 1 the six-injector
// rail, 2 the eight-injector rail (181 x 58).
int ObrazPodstawowy(int liczbaWtryskiwaczy);
int SzerokoscObrazu(int liczbaWtryskiwaczy);

// The picture of slot k (0-based) on the strip: -1 nothing drawn there, 0 the
// switched-off injector, 2 the working one (bit k of the active mask). Counts
// other than 4, 6 and 8 show the rail alone.
int ObrazWtryskiwacza(int liczbaWtryskiwaczy, int maskaAktywnych, int k);

// The slot (1..8) under a point of a `szerokosc` x `wysokosc` control that
// shows the picture centred; 0 for none. A point above the picture hits
// nothing.
int TrafionyWtryskiwacz(int x, int y, int szerokosc, int wysokosc, int liczbaWtryskiwaczy);

// Whether the hand cursor is shown over slot n.
bool KursorReki(int slot, int liczbaWtryskiwaczy);

} // namespace RegulyWtryskiwaczy
