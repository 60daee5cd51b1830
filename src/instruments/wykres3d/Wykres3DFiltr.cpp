// Filtering of the collected maps, the statistics behind the PRO Set-up, and
// the flags of corrections that differ from their defaults.
#include "Wykres3D.h"
#include "Wykres3DWewn.h"

#include <cstdlib>

namespace wykres3d {

using namespace wewn;

namespace {

// Running sums for a least-squares line of y on x. The slope is (N·ΣXY − ΣX·ΣY) / (N·ΣXX − (ΣX)²),
// or 0 when no points were added or every x is equal. Example: (0,0), (10,10), (20,20) give N=3,
// X=Y=30, XY=XX=500, so 600/600 = 1.
struct TSumyRegresji {
    double N = 0, X = 0, Y = 0, XY = 0, XX = 0;
    void Dodaj(double x, double y) {
        N += 1;
        X += x;
        Y += y;
        XY += x * y;
        XX += x * x;
    }
    double Nachylenie() const {
        const double mianownik = N * XX - X * X;
        return mianownik == 0 ? 0 : (N * XY - X * Y) / mianownik;
    }
};

// Mean of the two neighbours in a row (h) and in a column (g) of the map, each
// 0 unless both neighbours hold a value.
void Sasiedzi(std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> m, int c, int r, int& h, int& g) {
    h = 0;
    g = 0;
    // Cells in the first or last column have only one row neighbour and get h = 0; rows are
    // handled the same way for g. Example: neighbours 60 and 71 give h = 65 (integer division).
    if (c > 0 && c < KolumnyMap - 1) {
        const int l = m[Komorka(c - 1, r)], p = m[Komorka(c + 1, r)];
        if (l != 0 && p != 0) h = (l + p) / 2;
    }
    if (r > 0 && r < WierszeMap - 1) {
        const int d = m[Komorka(c, r - 1)], u = m[Komorka(c, r + 1)];
        if (d != 0 && u != 0) g = (d + u) / 2;
    }
}

void FiltrujMape(std::span<std::uint8_t, TObrazyWykresu::RozmiarMapy> mapa) {
    // Columns 0 and 1 (the lowest engine speeds) far from the row's middle speeds
    // are collection errors.
    for (int r = 0; r < WierszeMap; ++r) {
        int suma = 0, n = 0;
        for (int c = 2; c <= 9; ++c) {
            const int v = mapa[Komorka(c, r)];
            if (v != 0) {
                suma += v;
                ++n;
            }
        }
        // A row with at most two values among columns 2..9 has no trustworthy mean and is left as
        // it is.
        if (n <= 2) continue;
        const int srednia = suma / n;
        // With a mean of 100, values from 70 to 130 stay. An empty cell (0) is below the limit and
        // is cleared, which leaves it 0.
        for (int c = 0; c <= 1; ++c) {
            const int v = mapa[Komorka(c, r)];
            if (v < 0.7 * srednia || v > 1.3 * srednia) mapa[Komorka(c, r)] = 0;
        }
    }
}

// Neighbours are always read from the filtered map and never from the copy, so cells changed
// earlier in the loop do not affect later ones. A filled cell that differs by more than 5 from its
// neighbours' mean takes that mean. An empty cell takes the mean, or whichever single mean exists,
// or stays 0. Example: h=80, g=90 give 85, so a cell of 78 becomes 85.
void WygladzKopie(std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> mapa, TMapaKopia& kopia) {
    for (int c = 0; c < KolumnyMap; ++c)
        for (int r = 0; r < WierszeMap; ++r) {
            int h = 0, g = 0;
            Sasiedzi(mapa, c, r, h, g);
            std::uint8_t& k = kopia[Komorka(c, r)];
            if (k != 0) {
                int hh = h + g;
                if (h != 0 && g != 0) hh /= 2;
                if (hh != 0 && std::abs(mapa[Komorka(c, r)] - hh) > 5) k = static_cast<std::uint8_t>(hh);
            } else {
                k = static_cast<std::uint8_t>(h != 0 && g != 0 ? (h + g) / 2 : h + g);
            }
        }
}

} // namespace

// The filters write into the controller's own maps through the spans. Only the copies are
// smoothed.
bool FiltrujMapy(TStanWykresu& s, const TObrazyWykresu& o) {
    FiltrujMape(o.MapaBenzyny);
    FiltrujMape(o.MapaGazu);
    // Any row-0 value above 50 is cleared in both maps.
    for (int c = 0; c < KolumnyMap; ++c)
        for (auto mapa : {o.MapaBenzyny, o.MapaGazu})
            if (mapa[Komorka(c, 0)] > 50) mapa[Komorka(c, 0)] = 0;
    std::copy(o.MapaBenzyny.begin(), o.MapaBenzyny.end(), s.KopiaBenzyny.begin());
    std::copy(o.MapaGazu.begin(), o.MapaGazu.end(), s.KopiaGazu.begin());
    WygladzKopie(o.MapaBenzyny, s.KopiaBenzyny);
    WygladzKopie(o.MapaGazu, s.KopiaGazu);

    // Statistics of the copies.
    s.Statystyka = TStatystyka{};
    // Min starts at 20 and max at 0, so with no values the range stays empty (min > max).
    s.PrzedzialMin = 20;
    s.PrzedzialMax = 0;
    s.LiczbaPunktowCzasow = 0;
    const auto uzyty = [&](int i) {
        s.PrzedzialMin = std::min(s.PrzedzialMin, i);
        s.PrzedzialMax = std::max(s.PrzedzialMax, i);
    };
    TSumyRegresji wszystkie, niskie;
    // The low-speed fit starts with a point at the origin, which pulls its line toward (0,0).
    niskie.Dodaj(0, 0);
    int sumaBieg = 0, sumaObciazenie = 0;
    s.LiczbaParBiegJalowy = 0;
    s.LiczbaParObciazenie = 0;
    int benzynaBieg = 0, gazBieg = 0, benzynaObciazenie = 0, gazObciazenie = 0;
    bool rozszerzony = false;
    for (int c = 0; c < KolumnyMap; ++c)
        for (int r = 0; r < WierszeMap; ++r) {
            const int b = s.KopiaBenzyny[Komorka(c, r)];
            const int g = s.KopiaGazu[Komorka(c, r)];
            if (b > 199 || g > 199) rozszerzony = true;
            if (b != 0) {
                // Values are counted in buckets of ten: b = 137 goes to bucket 13. When both maps
                // hold a value, the gas value is counted in the petrol value's bucket.
                const auto i = static_cast<std::size_t>(b / 10);
                ++s.Statystyka.LiczbaBenzyny[i];
                s.Statystyka.SumaBenzyny[i] += b;
                if (g != 0) {
                    ++s.Statystyka.LiczbaGazu[i];
                    s.Statystyka.SumaGazu[i] += g;
                }
                uzyty(b / 10);
            } else if (g != 0) {
                const auto i = static_cast<std::size_t>(g / 10);
                ++s.Statystyka.LiczbaGazu[i];
                s.Statystyka.SumaGazu[i] += g;
                uzyty(g / 10);
            }
            // Idle area: columns 1–5, rows 1–4. Load area: columns 2–11, rows 14–24. Occupancy is
            // counted per map here; the pairs below need both maps.
            const bool bieg = c >= 1 && c <= 5 && r >= 1 && r <= 4;
            const bool obciazenie = c >= 2 && c <= 11 && r >= 14 && r <= 24;
            if (bieg) {
                benzynaBieg += b != 0;
                gazBieg += g != 0;
            }
            if (obciazenie) {
                benzynaObciazenie += b != 0;
                gazObciazenie += g != 0;
            }
            if (b == 0 || g == 0) continue;
            // Pairs beyond MaksPunktowCzasow are not stored but still enter the fits and
            // differences.
            if (s.LiczbaPunktowCzasow < MaksPunktowCzasow)
                s.PunktyCzasow[static_cast<std::size_t>(s.LiczbaPunktowCzasow++)] = {b, g};
            wszystkie.Dodaj(b, g);
            if (c <= 9) niskie.Dodaj(b, g);
            if (bieg) {
                ++s.LiczbaParBiegJalowy;
                sumaBieg += b - g;
            }
            if (obciazenie) {
                ++s.LiczbaParObciazenie;
                sumaObciazenie += b - g;
            }
        }
    s.Nachylenie1 = wszystkie.Nachylenie();
    s.Nachylenie2 = niskie.Nachylenie();

    // Mean of the two slopes times byte 95. Example: slopes 1.02 and 0.98 with byte 120 give 120.
    // Any result outside 50..200 gives 0.
    const int mnoznik = static_cast<int>((s.Nachylenie1 + s.Nachylenie2) * 0.5 * N(o, 95));
    s.PropozycjaMnoznika = mnoznik < 50 || mnoznik > 200 ? 0 : mnoznik;

    // Mean petrol-gas difference over the pairs found; without pairs there is none.
    const int d = s.LiczbaParBiegJalowy > 0 ? sumaBieg / s.LiczbaParBiegJalowy : 0;
    const int l = s.LiczbaParObciazenie > 0 ? sumaObciazenie / s.LiczbaParObciazenie : 0;
    // Starting from byte 56, a mean idle difference above 3 moves the value down one step and
    // above 6 down two; the same holds upward below −3 and −6. Example: d = 7 gives byte 56 − 2.
    int bieg = N(o, 56);
    if (d > 3) --bieg;
    if (d > 6) --bieg;
    if (d < -3) ++bieg;
    if (d < -6) ++bieg;
    s.PropozycjaBiegJalowego = s.LiczbaParBiegJalowy == 0 || bieg < 98 || bieg > 158 ? 0 : bieg;

    // Code 1 means an idle difference of 4 or more. Code 2 means a load difference above 5 or a
    // slope outside 0.95..1.05. Code 0 is given both when there are too few pairs (under 4 idle or
    // under 6 load) and when everything is within limits.
    if (s.LiczbaParBiegJalowy < 4 || s.LiczbaParObciazenie < 6)
        s.KodUstawienia = 0;
    else if (std::abs(d) >= 4)
        s.KodUstawienia = 1;
    else if (std::abs(l) > 5 || s.Nachylenie1 < 0.95 || s.Nachylenie1 > 1.05 || s.Nachylenie2 < 0.95 ||
             s.Nachylenie2 > 1.05)
        s.KodUstawienia = 2;
    else
        s.KodUstawienia = 0;

    const bool poprzedniZakres = s.ZakresRozszerzony;
    s.ZakresRozszerzony = rozszerzony;
    // Scale 250 when byte 63 is 0, otherwise 500.
    s.SkalaMnoznika = N(o, 63) == 0 ? 250 : 500;

    // The layout shows the PRO warnings and the button states; it is recomputed
    // only when one of them may have changed.
    const bool pro = Pro(o);
    const bool ostrzezenie =
        (pro && (N(o, 61) & 0x04) == 0) ||
        (pro && (benzynaBieg < 5 || gazBieg < 5 || benzynaObciazenie < 7 || gazObciazenie < 7)) ||
        (s.TemperaturaReduktora < 50 && s.TemperaturaReduktora != -128 && N(o, 8) == 0) ||
        (N(o, 0) == 0 && pro && (N(o, 95) > 130 || N(o, 95) < 80));
    const bool bezZmian = !ostrzezenie && (N(o, 184) != 0) == Zaznaczony(s, PAdaptacja) &&
                          (s.KodUstawienia != 0) == Zaznaczony(s, PUstawienie) &&
                          poprzedniZakres == s.ZakresRozszerzony;
    // In the correction view this never asks for a relayout.
    return !bezZmian && s.Widok != WidokKorekty;
}

int FlagiKorektNiedomyslnych(const TObrazyWykresu& o) {
    // The cylinder count is a controller byte; the per-cylinder settings are 8 wide.
    const int n = std::clamp(N(o, 1), 0, 8);
    // Both 0 and 128 count as default.
    const auto niedomyslna = [&](int v) { return v != 0 && v != 128; };
    int flagi = 0;
    for (int i = 0; i < n; ++i) {
        if (niedomyslna(N(o, 96 + i))) flagi |= 0x001;
        if (niedomyslna(N(o, 104 + i))) flagi |= 0x002;
    }
    if (N(o, 179) != 0) flagi |= 0x004;
    if (N(o, 29) != 0) flagi |= 0x008;
    // Bit 0x100 is set when any rpm-correction cell differs from 100.
    for (int c = 0; c < KolumnyMap; ++c)
        for (int r = 0; r < WierszeMap; ++r)
            if (o.KorektaObrotow[Komorka(c, r)] != 100) flagi |= 0x100;
    // A curve's eight values are read every second byte from `pierwszyY`.
    const auto krzywa = [&](int pierwszyY) {
        for (int i = 0; i < 8; ++i)
            if (niedomyslna(N(o, pierwszyY + 2 * i))) return true;
        return false;
    };
    // Each curve bit needs its gate byte (129, 144 or 160) to be nonzero and one of its values
    // read from 129, 145 or 161 to be non-default.
    if (N(o, 129) != 0 && krzywa(129)) flagi |= 0x200;
    if (N(o, 144) != 0 && krzywa(145)) flagi |= 0x400;
    if (N(o, 160) != 0 && krzywa(161)) flagi |= 0x800;
    return flagi;
}

} // namespace wykres3d
