// The multiplier curve, the PRO multipliers and the correction curves.
#include "Wykres3D.h"
#include "Wykres3DWewn.h"

#include <vector>

namespace wykres3d {

using namespace wewn;

namespace {

// Sorting swaps only out-of-order used points, so it ends; the cap keeps a
// damaged curve from a file or controller from ever holding the thread.
constexpr int MaksZamian = 256;

int Trunc(double v) {
    return static_cast<int>(v);
}

void ZamienPunktyMnoznika(const TObrazyWykresu& o, int i, int j) {
    const int x = MX(o, i), y = MY(o, i);
    UstawMX(o, i, MX(o, j));
    UstawMY(o, i, MY(o, j));
    UstawMX(o, j, x);
    UstawMY(o, j, y);
}

void ZamienPunktyKorekty(const TObrazyWykresu& o, int c, int i, int j) {
    const int x = KX(o, c, i), y = KY(o, c, i);
    UstawKX(o, c, i, KX(o, c, j));
    UstawKY(o, c, i, KY(o, c, j));
    UstawKX(o, c, j, x);
    UstawKY(o, c, j, y);
}

// Entries from x0 to x1 on the line from (x0, y0) towards (x2, y2).
void Odcinek(std::span<std::uint8_t, 256> tablica, int x0, int y0, int x2, int y2, int x1) {
    // The slope is stored as a drop per step, so y = y0 + (x - x0)(y2 - y0)/(x2 - x0), truncated
    // toward zero and clamped to 0..255. For example, (0,100) towards (100,50) gives 80 at x 40.
    // The callers only pass x2 > x0, and entries past 255 are never written.
    const double nachylenie = static_cast<double>(y0 - y2) / (x2 - x0);
    for (int x = x0; x <= x1 && x <= 255; ++x)
        tablica[static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(std::clamp(Trunc(y0 - (x - x0) * nachylenie), 0, 255));
}

void PrzeliczTabliceMnoznika(const TObrazyWykresu& o) {
    // g is the last point with a nonzero MY, starting at point 0. Each later such point draws its
    // segment from g only when its MX is larger, and point 15 stretches its segment to entry 255.
    int g = 0;
    for (int l = 1; l < PunktyMnoznika; ++l) {
        if (MY(o, l) == 0) continue;
        if (MX(o, l) > MX(o, g))
            Odcinek(o.Mnoznik, MX(o, g), MY(o, g), MX(o, l), MY(o, l), l == 15 ? 255 : MX(o, l));
        g = l;
    }
}

void ZdarzenieTablicyKorekty(const TStanWykresu& s, TSkutki& k) {
    // Reports an event for the first ticked correction option in this order; with none ticked,
    // nothing is reported.
    if (Zaznaczony(s, PKorektaCisnieniaGazu))
        k.Zglos(13, 144, 0);
    else if (Zaznaczony(s, PKorektaTempReduktora))
        k.Zglos(13, 145, 0);
    else if (Zaznaczony(s, PKorektaTempGazu))
        k.Zglos(13, 146, 0);
}

} // namespace

// --- Multiplier curve ---

bool DopasujKrzywaDoZakresu(const TStanWykresu& s, const TObrazyWykresu& o) {
    if (!Standard(o)) return false;
    // A 255 range pulls point 15 out to 255. A 200 range clears every interior point above 199 and
    // pulls point 15 back to 200. The return value tells the caller the curve changed.
    if (s.ZakresX == 255 && MX(o, 15) != 255) {
        UstawMX(o, 15, 255);
        return true;
    }
    if (s.ZakresX == 200 && MX(o, 15) > 200) {
        for (int i = 1; i < 15; ++i)
            if (MX(o, i) > 199) {
                UstawMX(o, i, 0);
                UstawMY(o, i, 0);
            }
        UstawMX(o, 15, 200);
        return true;
    }
    return false;
}

void EdytujKrzywaMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, bool zmieniony,
                          TSkutki& k) {
    // The curve takes the chart's x range when the user edits it, never when
    // it is only shown: a curve read from the controller stays as it is until
    // then.
    if (DopasujKrzywaDoZakresu(s, o)) zmieniony = true;
    NormalizujKrzywaMnoznika(s, o, a, b, zmieniony, k);
}

void NormalizujKrzywaMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, bool zmieniony,
                              TSkutki& k) {
    // Point 0 is pinned at MX 0, and point 15 is snapped to 200 or 255: below 200 becomes 200, and
    // 201 to 254 become 255.
    if (MX(o, 0) != 0) {
        UstawMX(o, 0, 0);
        zmieniony = true;
    }
    const int koniec = MX(o, 15);
    if (koniec < 200) {
        UstawMX(o, 15, 200);
        zmieniony = true;
    } else if (koniec > 200 && koniec < 255) {
        UstawMX(o, 15, 255);
        zmieniony = true;
    }
    const int koniecX = MX(o, 15);
    // Interior points past the end are cleared, and a point with MY 0 loses its MX, so a nonzero
    // MX is left only on points with a nonzero MY.
    for (int i = 1; i < 15; ++i) {
        if (MX(o, i) > koniecX) {
            UstawMX(o, i, 0);
            UstawMY(o, i, 0);
            zmieniony = true;
        } else if (MX(o, i) != 0 && MY(o, i) == 0) {
            UstawMX(o, i, 0);
            zmieniony = true;
        }
    }
    // Bubble sort by MX over the interior. Each pass swaps the first point whose next point with
    // nonzero MX and MY lies lower, carrying the selection along; a pass with no swap ends the
    // sort. Since j must stay below 15, point 15 never moves.
    for (int zamiany = 0; zamiany < MaksZamian;) {
        bool zamiana = false;
        for (int i = 1; i <= 13 && !zamiana; ++i) {
            int j = i + 1;
            while (j <= 15 && (MX(o, j) == 0 || MY(o, j) == 0))
                ++j;
            if (j < 15 && MX(o, i) > MX(o, j)) {
                ZamienPunktyMnoznika(o, i, j);
                if (s.WybranyPunktMnoznika == i)
                    s.WybranyPunktMnoznika = j;
                else if (s.WybranyPunktMnoznika == j)
                    s.WybranyPunktMnoznika = i;
                zmieniony = true;
                zamiana = true;
            }
        }
        if (!zamiana) break;
        ++zamiany;
    }
    PrzeliczTabliceMnoznika(o);
    // A change inside the curve reports all 2 x PunktyMnoznika bytes; otherwise only a and b are
    // reported. The 256-entry table is reported every time.
    if (a >= PoczatekMnoznika && zmieniony)
        k.Zglos(0, PoczatekMnoznika, 2 * PunktyMnoznika);
    else
        k.Zglos(0, a, b);
    k.Zglos(3, 0, 256);
}

void ZmienPunktMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int punkt, int krok, TSkutki& k) {
    // A valid point on a Standard curve steps alone, its MY kept in 1..255 so it never turns into
    // a zero, unused value.
    if (punkt >= 0 && punkt < PunktyMnoznika && Standard(o)) {
        UstawMY(o, punkt, std::clamp(MY(o, punkt) + krok, 1, 255));
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 1 + 2 * punkt, 1, false, k);
        return;
    }
    // Otherwise every point with a nonzero MY steps, and points with MY 0 stay as they are.
    for (int i = 0; i < PunktyMnoznika; ++i)
        if (MY(o, i) != 0) UstawMY(o, i, std::clamp(MY(o, i) + krok, 1, 255));
    if (Pro(o))
        UstawMnoznikGlowny(s, o, N(o, 95), k);
    else
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 1, 2 * PunktyMnoznika, false, k);
}

void UstawMnoznikGlowny(TStanWykresu& s, const TObrazyWykresu& o, int wartosc, TSkutki& k) {
    if (!Pro(o)) return;
    const int v = std::clamp(wartosc, 1, 255);
    // With N(o, 65) nonzero, N(o, 24) becomes a blend weighted by q = N(o, 54)/N(o, 65). For
    // example, 50 and 100 give q 0.5; with N16(o, 52) at 800 and N(o, 28) at 60, this gives 0.5 x
    // 100 + 0.5 x 60 = 80. A zero N(o, 65) skips the division.
    if (N(o, 65) != 0) {
        const double q = static_cast<double>(N(o, 54)) / N(o, 65);
        UstawN(o, 24, Trunc((1 - q) * (N16(o, 52) * 0.125) + q * N(o, 28)));
    }
    // The curve collapses to point 0 alone, at MX 0 with MY v.
    for (int i = 1; i < 15; ++i) {
        UstawMX(o, i, 0);
        UstawMY(o, i, 0);
    }
    UstawMX(o, 0, 0);
    UstawMY(o, 0, v);
    UstawN(o, 94, (N(o, 31) & 1) || s.ZakresRozszerzony ? 255 : 200);
    UstawN(o, 95, v);
    UstawN(o, 185, 128);
    UstawN(o, 186, 128);
    k.Zglos(14, v, 0);
}

void UstawMnoznikBiegJalowy(TStanWykresu&, const TObrazyWykresu& o, int wartosc, TSkutki& k) {
    if (!Pro(o)) return;
    // The value is held in 98..158 before it is stored and its single byte reported.
    UstawN(o, 56, std::clamp(wartosc, 98, 158));
    k.Zglos(0, 56, 1);
    UstawN(o, 185, 128);
    UstawN(o, 186, 128);
    k.Zglos(14, N(o, 65), 0);
}

void ZmienMnoznikBiegJalowy(TStanWykresu& s, const TObrazyWykresu& o, int krok, TSkutki& k) {
    UstawMnoznikBiegJalowy(s, o, N(o, 56) + krok, k);
}

void KrzywaPoKalibracji(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k) {
    s.ZakresX = (N(o, 31) & 1) || s.ZakresRozszerzony ? 255 : 200;
    if (Standard(o)) {
        const int y0 = N(o, 65);
        // a is N16(o, 52) x 0.005, truncated and clamped to 0..255; for example, 8000 gives 40.
        const int a = std::clamp(Trunc(N16(o, 52) * 0.005), 0, 255);
        // The computed multipliers stay within the curve's 1..255, so a small
        // calibrated value never wraps or turns a point into an unused one.
        const auto punkt = [&](int i, int x, int y) {
            UstawMX(o, i, x);
            UstawMY(o, i, std::clamp(y, 1, 255));
        };
        for (int i = 1; i < 15; ++i) {
            UstawMX(o, i, 0);
            UstawMY(o, i, 0);
        }
        punkt(1, a, y0);
        punkt(15, s.ZakresX, y0);
        // Below 60 a falling curve is built. For example, a 40 and y0 100 give (40,100), (48,98),
        // (60,90), (80,80), (100,76), (120,75), then the range end at 75. From 60 up, the curve
        // stays flat at y0 from a to the range end.
        if (a < 60) {
            const int c = a < 30 ? 40 : a < 46 ? Trunc(a * 1.2) : Trunc(a * 1.1);
            punkt(2, c, y0 - 2);
            punkt(3, a <= 50 ? 60 : 70, Trunc(y0 * 0.9));
            punkt(4, 80, Trunc(y0 * 0.8));
            punkt(5, 100, Trunc(y0 * 0.76));
            punkt(6, 120, Trunc(y0 * 0.75));
            punkt(15, s.ZakresX, Trunc(y0 * 0.75));
        }
        NormalizujKrzywaMnoznika(s, o, PoczatekMnoznika + 1, 2 * PunktyMnoznika, false, k);
    }
    k.Odmaluj = true;
}

// --- Correction curves ---

void WybierzKorekte(TStanWykresu& s, int krzywa, TSkutki& k) {
    if (krzywa < 0 || krzywa > 2) return;
    k.Zglos(12, 144 + krzywa, 0);
    s.WybranyPunktKorekty = -1;
    // Curves 0, 1 and 2 map to offsets 128, 144 and 160, and the selection is reset to -1.
    s.PrzesuniecieKorekty = 128 + 16 * krzywa;
}

void PrzeliczTabliceKorekty(const TObrazyWykresu& o, int c) {
    if (!PrawidlowaKorekta(c)) return;
    std::array<int, PunktyKorekty> uzywane{};
    int ile = 0;
    for (int i = 0; i < PunktyKorekty; ++i)
        if (KY(o, c, i) != 0) uzywane[static_cast<std::size_t>(ile++)] = i;
    // An unused point has y 0; taken as a curve point it would fill the lookup
    // with zeros. With fewer than two points there is no curve: neutral.
    if (ile < 2) {
        std::fill(o.TablicaKorekty.begin(), o.TablicaKorekty.end(), std::uint8_t{128});
        return;
    }
    // Segments are drawn only where KX rises from one used point to the next used one.
    int g = uzywane[0];
    for (int n = 1; n < ile; ++n) {
        const int l = uzywane[static_cast<std::size_t>(n)];
        if (KX(o, c, l) > KX(o, c, g))
            Odcinek(o.TablicaKorekty, KX(o, c, g), KY(o, c, g), KX(o, c, l), KY(o, c, l), KX(o, c, l));
        g = l;
    }
    const int pierwszy = uzywane[0];
    const int ostatni = uzywane[static_cast<std::size_t>(ile - 1)];
    // Entries before the first used point hold its KY, and entries from the last used point to 255
    // hold the last KY. For example, points at 98 and 228 leave 0..97 and 228..255 flat.
    for (int x = 0; x < KX(o, c, pierwszy); ++x)
        o.TablicaKorekty[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(KY(o, c, pierwszy));
    if (KX(o, c, ostatni) != 255)
        for (int x = KX(o, c, ostatni); x <= 255; ++x)
            o.TablicaKorekty[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(KY(o, c, ostatni));
}

void PrzeliczKrzyweKorekt(const TObrazyWykresu& o, int krzywa) {
    if (krzywa < 0 || krzywa > 2) return;
    PrzeliczTabliceKorekty(o, 128 + 16 * krzywa);
}

void NormalizujKrzywaKorekty(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, TSkutki& k) {
    const int c = s.PrzesuniecieKorekty;
    if (!PrawidlowaKorekta(c)) return;
    // Bubble sort by KX over slots 1 to 6, skipping slots whose KY is 0; slots 0 and 7 never move.
    // Any swap widens the report to the whole curve.
    for (int zamiany = 0; zamiany < MaksZamian;) {
        bool zamiana = false;
        for (int i = 1; i <= 5 && !zamiana; ++i) {
            int n = i + 1;
            while (n < 7 && KY(o, c, n) == 0)
                ++n;
            if (n < 7 && KX(o, c, n) < KX(o, c, i)) {
                ZamienPunktyKorekty(o, c, i, n);
                if (s.WybranyPunktKorekty == i)
                    s.WybranyPunktKorekty = n;
                else if (s.WybranyPunktKorekty == n)
                    s.WybranyPunktKorekty = i;
                a = 0;
                b = PunktyKorekty;
                zamiana = true;
            }
        }
        if (!zamiana) break;
        ++zamiany;
    }
    // The report covers 2b bytes from c + 2a. The lookup table is rebuilt after sorting, and its
    // event is sent last.
    k.Zglos(0, c + 2 * a, 2 * b);
    PrzeliczTabliceKorekty(o, c);
    ZdarzenieTablicyKorekty(s, k);
}

void ZmienPunktKorekty(TStanWykresu& s, const TObrazyWykresu& o, int punkt, int krok, TSkutki& k) {
    // Without a chosen curve the points would be read from the first settings
    // bytes; nothing is changed then.
    const int c = s.PrzesuniecieKorekty;
    if (!PrawidlowaKorekta(c)) return;
    // KY stays within 64..192, so a used point never reaches 0 and becomes unused.
    const auto zmien = [&](int i) { UstawKY(o, c, i, std::clamp(KY(o, c, i) + krok, 64, 192)); };
    // A negative index shifts every used point. An unused or out-of-range index changes and
    // reports nothing.
    if (punkt < 0) {
        for (int i = 0; i < PunktyKorekty; ++i)
            if (KY(o, c, i) != 0) zmien(i);
        NormalizujKrzywaKorekty(s, o, 0, PunktyKorekty, k);
    } else if (punkt < PunktyKorekty && KY(o, c, punkt) != 0) {
        zmien(punkt);
        NormalizujKrzywaKorekty(s, o, punkt, 1, k);
    }
}

void KasujKorekte(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k) {
    // With the rpm correction ticked, only an event with value 100 is sent, and the curves are
    // left alone.
    if (Zaznaczony(s, PKorektaObrotow)) {
        k.Zglos(10, 100, 0);
        return;
    }
    int c = 0;
    if (Zaznaczony(s, PKorektaTempReduktora))
        c = 144;
    else if (Zaznaczony(s, PKorektaTempGazu))
        c = 160;
    else if (Zaznaczony(s, PKorektaCisnieniaGazu))
        c = 128;
    else
        return;
    for (int i = 0; i < PunktyKorekty; ++i) {
        UstawKX(o, c, i, 0);
        UstawKY(o, c, i, 0);
    }
    const bool temperatura = c != 128;
    // After the reset, slots 0 and 7 hold KY 128, spanning 98..228 when c is not 128 and 0..255
    // when it is, so the rebuilt table is 128 everywhere.
    UstawKX(o, c, 0, temperatura ? 98 : 0);
    UstawKY(o, c, 0, 128);
    UstawKX(o, c, 7, temperatura ? 228 : 255);
    UstawKY(o, c, 7, 128);
    NormalizujKrzywaKorekty(s, o, 0, PunktyKorekty, k);
}

} // namespace wykres3d
