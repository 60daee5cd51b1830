#pragma once
// Small helpers shared by the chart's operations: settings bytes and curve points.
#include "Wykres3DStan.h"

#include <algorithm>
#include <cstdint>

namespace wykres3d::wewn {

// Setting n (byte n of the settings image); n is always a constant or a checked index.
inline int N(const TObrazyWykresu& o, int n) {
    return o.Nastawy[static_cast<std::size_t>(n)];
}
inline void UstawN(const TObrazyWykresu& o, int n, int v) {
    o.Nastawy[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
inline int N16(const TObrazyWykresu& o, int n) {
    return N(o, n) | N(o, n + 1) << 8;
}

// Injection algorithm: setting 63, 0 Standard, 1 PRO.
inline bool Pro(const TObrazyWykresu& o) {
    return N(o, 63) == 1;
}
inline bool Standard(const TObrazyWykresu& o) {
    return N(o, 63) == 0;
}

// Multiplier curve: point k (0..15) at settings 64 + 2k (x) and 65 + 2k (y).
inline constexpr int PoczatekMnoznika = 64;
inline constexpr int PunktyMnoznika = 16;
inline int MX(const TObrazyWykresu& o, int k) {
    return N(o, PoczatekMnoznika + 2 * k);
}
inline int MY(const TObrazyWykresu& o, int k) {
    return N(o, PoczatekMnoznika + 1 + 2 * k);
}
inline void UstawMX(const TObrazyWykresu& o, int k, int v) {
    UstawN(o, PoczatekMnoznika + 2 * k, v);
}
inline void UstawMY(const TObrazyWykresu& o, int k, int v) {
    UstawN(o, PoczatekMnoznika + 1 + 2 * k, v);
}

// Correction curves: 8 points at settings c + 2k, c = 128, 144 or 160.
inline constexpr int PunktyKorekty = 8;
inline bool PrawidlowaKorekta(int c) {
    return c == 128 || c == 144 || c == 160;
}
inline int KX(const TObrazyWykresu& o, int c, int k) {
    return N(o, c + 2 * k);
}
inline int KY(const TObrazyWykresu& o, int c, int k) {
    return N(o, c + 1 + 2 * k);
}
inline void UstawKX(const TObrazyWykresu& o, int c, int k, int v) {
    UstawN(o, c + 2 * k, v);
}
inline void UstawKY(const TObrazyWykresu& o, int c, int k, int v) {
    UstawN(o, c + 1 + 2 * k, v);
}

// Map cell of record (column) c and byte (row) r.
inline std::size_t Komorka(int c, int r) {
    return static_cast<std::size_t>(c * KrokRekordu + r);
}

inline bool Zaznaczony(const TStanWykresu& s, int przycisk) {
    return s.Przyciski[static_cast<std::size_t>(przycisk)].Zaznaczony;
}
inline przycisk& P(TStanWykresu& s, int przycisk) {
    return s.Przyciski[static_cast<std::size_t>(przycisk)];
}

} // namespace wykres3d::wewn
