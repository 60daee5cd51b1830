// The chart's buttons, colours, views, presses and focus.
#include "Wykres3D.h"
#include "Wykres3DWewn.h"

#include <cstdlib>

namespace wykres3d {

using namespace wewn;

namespace {

// Each mask is a set of view bits that a button gets as its MaskaWidokow. Some are unions of
// others: MaskaWidokow56 (0x60) is MaskaWidoku5 | MaskaWidoku6, MaskaWidokow0245 (0x7F) is
// MaskaWidokow024 | MaskaWidoku5, and MaskaWidoku4 (0x58) contains MaskaWidoku4Wykres (0x10).
constexpr int MaskaWidokow024 = 0x5F;
constexpr int MaskaWidoku4 = 0x58;
constexpr int MaskaWidoku4Wykres = 0x10;
constexpr int MaskaWidoku5 = 0x20;
constexpr int MaskaWidokow56 = 0x60;
constexpr int MaskaWidoku6 = 0x40;
constexpr int MaskaWidokow0245 = 0x7F;

} // namespace

// Builds the button array from the table below. A row's position is the button's number, so the
// order must match the P… indexes that P(s, …) uses elsewhere. Rows may share a caption: rows 7
// and 27 both use caption 16, and rows 23 and 24 both use caption 36.
std::array<przycisk, LiczbaPrzyciskow> PrzyciskiPoczatkowe() {
    struct Opis {
        int Napis, Rodzaj, Maska;
        bool Zaznaczony;
        unsigned Kolor;
    };
    // Captions are indexes of the caption texts (filled from the language by the owner).
    static constexpr Opis opisy[LiczbaPrzyciskow] = {
        {9, RPPrzycisk, MaskaWidokow024, false, 0},          // 0 Calibration
        {10, RPPrzycisk, MaskaWidokow024, false, 0},         // 1 Set-up
        {11, RPPrzycisk, MaskaWidokow024, false, 0},         // 2 Adaptation
        {12, RPEtykieta, MaskaWidokow024, false, 0},         // 3 ALGORITHM
        {13, RPRadio, MaskaWidokow024, true, 0},             // 4 Standard
        {14, RPRadio, MaskaWidokow024, false, 0},            // 5 PRO
        {15, RPEtykieta, MaskaWidoku4, false, 0},            // 6 CHARTS
        {16, RPPole, MaskaWidoku4, true, 0x0000FF},          // 7 Petrol
        {17, RPPole, MaskaWidoku4, true, 0xFF0000},          // 8 Gas
        {18, RPPole, MaskaDeweloperska, false, 0x1891FE},    // 9 Model
        {39, RPPole, MaskaWidoku4Wykres, true, 0x800080},    // 10 Bar chart
        {19, RPPole, MaskaDeweloperska, false, 0xBB00},      // 11 Gas press. Abs
        {20, RPPole, MaskaDeweloperska, false, 0x808000},    // 12 Gas press.
        {21, RPPole, MaskaDeweloperska, false, 0xFF00FF},    // 13 Gt / Pt
        {23, RPRadio, MaskaWidoku5, true, 0},                // 14 RPM corr.
        {24, RPPole, MaskaDeweloperska, false, 0x00FF00},    // 15 Rail press. emulator
        {25, RPPole, MaskaWidoku5, false, 0x00FF00},         // 16 Red. temp. corr.
        {26, RPPole, MaskaWidoku5, false, 0x00FF00},         // 17 Gas temp. corr.
        {27, RPPole, MaskaWidoku5, false, 0x00FF00},         // 18 Gas press. corr.
        {28, RPPole, MaskaDeweloperska, false, 0x00FF00},    // 19 Corr. 4
        {29, RPPole, MaskaDeweloperska, false, 0x00FF00},    // 20 Corr. 5
        {34, RPEtykieta, MaskaWidoku5, false, 0},            // 21 VIEW
        {35, RPRadio, MaskaWidoku5, false, 0},               // 22 Lambda probe
        {36, RPRadio, MaskaWidoku5, true, 0},                // 23 Table
        {36, RPJednostka, MaskaWidoku5, false, 0},           // 24 Table [%]/[ms]
        {37, RPRadio, MaskaWidoku5, false, 0},               // 25 Obd
        {38, RPBank, MaskaWidokow56, true, 0},               // 26 Bank
        {16, RPRadio, MaskaWidoku6, true, 0},                // 27 Petrol
        {8, RPEtykieta, MaskaWidokow024, false, 0},          // 28 Mixture compos.
        {8, RPMinusPlus, MaskaWidokow024, false, 0},         // 29 Mixture compos. -/+
        {40, RPEtykieta, MaskaWidokow024, false, 0},         // 30 Idle
        {40, RPMinusPlus, MaskaWidokow024, false, 0},        // 31 Idle -/+
        {30, RPEtykieta, MaskaWidokow0245, false, 0},        // 32 ERASE
        {31, RPKasowanie, MaskaWidokow024, false, 0x0000FF}, // 33 Petrol map
        {32, RPKasowanie, MaskaWidokow024, false, 0xFF0000}, // 34 Gas map
        {33, RPKasowanie, MaskaWidoku5, false, 0x0000FF},    // 35 Correction
    };
    // Fields the table does not set, such as the places and Klikalny, keep their value-initialized
    // defaults until the layout fills them.
    std::array<przycisk, LiczbaPrzyciskow> p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i].Napis = opisy[i].Napis;
        p[i].Rodzaj = opisy[i].Rodzaj;
        p[i].MaskaWidokow = opisy[i].Maska;
        p[i].Zaznaczony = opisy[i].Zaznaczony;
        p[i].Kolor = opisy[i].Kolor;
        // Stan 1 is the available state; UstawWidok sets Stan to 2 for correction buttons the
        // device lacks, so every button starts out available.
        p[i].Stan = 1;
    }
    return p;
}

// Maps a caption index to a text key piece by piece. For example 5 gives 6, 11 gives 44, 40 gives
// 53, 45 gives 39 and 50 gives 45. Indexes 12, 13, 15..34 and 52 keep their own number. Index 14,
// negative indexes and indexes from LiczbaTekstow up fall through to 0.
int KluczTekstu(int indeks) {
    if (indeks >= 0 && indeks <= 10) return indeks + 1;
    if (indeks == 11) return 44;
    if (indeks == 12 || indeks == 13) return indeks;
    if (indeks >= 15 && indeks <= 34) return indeks;
    if (indeks == 35) return 48;
    if (indeks == 36) return 47;
    if (indeks >= 37 && indeks <= 39) return indeks + 12;
    if (indeks == 40) return 53;
    if (indeks >= 41 && indeks <= 49) return indeks - 6;
    if (indeks == 50 || indeks == 51) return indeks - 5;
    if (indeks == 52) return 52;
    // Units and abbreviations: texts of their own, since a word's first letters
    // make no abbreviation in every script.
    if (indeks >= 53 && indeks < LiczbaTekstow) return indeks + 1;
    return 0;
}

// Passes each colour setter the state's own starting colour so the shades and the button colours
// are derived from it. The sonda colours are not set here.
TStanWykresu::TStanWykresu() : Przyciski(PrzyciskiPoczatkowe()) {
    UstawKolorTla(*this, KolorTla);
    UstawKolorBenzyny(*this, KolorBenzyny);
    UstawKolorGazu(*this, KolorGazu);
    UstawKolorRoznicy(*this, KolorRoznicy);
    UstawKolorKursora(*this, KolorKursora);
    // Every setter except UstawKolorTla raises UkladDoPrzeliczenia. It is cleared here so a new
    // state does not start with a relayout pending in TimerWolny.
    UkladDoPrzeliczenia = false;
}

// --- Colours ---

unsigned Odcien(unsigned kolor, int krok) {
    // Adds krok to each of the three 8-bit channels and clamps each one to 0..255, so nothing
    // carries into a neighbouring channel and bits above 23 are dropped. For example, 0x0000FF
    // with +80 gives a low byte of 335, clamped to 255, and 0x50 in each of the other two, so the
    // result is 0x5050FF.
    const auto skladowa = [&](int przesuniecie) {
        const int v = static_cast<int>((kolor >> przesuniecie) & 0xFF) + krok;
        return static_cast<unsigned>(std::clamp(v, 0, 255)) << przesuniecie;
    };
    return skladowa(0) | skladowa(8) | skladowa(16);
}

void UstawKolorTla(TStanWykresu& s, unsigned kolor) {
    s.KolorTla = kolor;
    // Background shades are 10 steps lighter and 10 steps darker. This setter does not flag a
    // relayout.
    s.OdcienieTla = {Odcien(kolor, 10), Odcien(kolor, -10)};
}

void UstawKolorBenzyny(TStanWykresu& s, unsigned kolor) {
    s.KolorBenzyny = kolor;
    // The map colours get two lighter shades, at +80 and +160. The show and erase buttons of the
    // petrol map take the same colour, so their captions match the curve.
    s.OdcienieBenzyny = {Odcien(kolor, 80), Odcien(kolor, 160)};
    P(s, PBenzyna).Kolor = kolor;
    P(s, PKasujBenzyne).Kolor = kolor;
    // The flag is consumed on TimerWolny's third tick, which turns it into k.Przelicz.
    s.UkladDoPrzeliczenia = true;
}

void UstawKolorGazu(TStanWykresu& s, unsigned kolor) {
    s.KolorGazu = kolor;
    s.OdcienieGazu = {Odcien(kolor, 80), Odcien(kolor, 160)};
    P(s, PGaz).Kolor = kolor;
    P(s, PKasujGaz).Kolor = kolor;
    s.UkladDoPrzeliczenia = true;
}

void UstawKolorRoznicy(TStanWykresu& s, unsigned kolor) {
    s.KolorRoznicy = kolor;
    s.OdcienieRoznicy = {Odcien(kolor, 80), Odcien(kolor, 160)};
    s.UkladDoPrzeliczenia = true;
}

void UstawKolorSondy1(TStanWykresu& s, unsigned kolor) {
    s.KolorSondy1 = kolor;
    s.UkladDoPrzeliczenia = true;
}

void UstawKolorSondy2(TStanWykresu& s, unsigned kolor) {
    s.KolorSondy2 = kolor;
    s.UkladDoPrzeliczenia = true;
}

void UstawKolorKursora(TStanWykresu& s, unsigned kolor) {
    // The colour is cut to 24 bits. The XOR colour is the per-channel complement, so 0x00FF00
    // gives 0xFF00FF.
    s.KolorKursora = kolor & 0xFFFFFF;
    s.KolorKursoraXor = 0xFFFFFF - s.KolorKursora;
    s.UkladDoPrzeliczenia = true;
}

void UstawLiczbeSondLambda(TStanWykresu& s, int n) {
    // Any count outside 0..2 becomes 2; for example, 5 or -1 both give 2.
    s.LiczbaSondLambda = n >= 0 && n <= 2 ? n : 2;
    s.UkladDoPrzeliczenia = true;
}

void UstawLiczbeBankowObd(TStanWykresu& s, int m) {
    // A mode outside 0..2 becomes 0. Only mode 2 keeps a chosen bank; the lower modes reset it to
    // bank 0.
    s.TrybBankowObd = m >= 0 && m <= 2 ? m : 0;
    if (s.TrybBankowObd < 2) s.WybranyBank = 0;
    s.UkladDoPrzeliczenia = true;
}

void UstawUkrycieKrzywej(TStanWykresu& s, bool ukryj) {
    s.UkryjKrzywa = ukryj;
    s.UkladDoPrzeliczenia = true;
}

// --- Views ---

bool EdycjaMnoznika(const TStanWykresu& s, const TObrazyWykresu& o) {
    // Only in the Standard algorithm. It covers the deviation view and the 2D map view, and the
    // table view too while the bar-chart box is checked.
    if (!Standard(o)) return false;
    return s.Widok == WidokOdchylki || s.Widok == WidokMapy2D ||
           (s.Widok == WidokTabeli && Zaznaczony(s, PSlupki));
}

// True in the correction view only while the rpm-correction button is unchecked. MouseDown then
// sends plot presses to NacisniecieKorekty instead of the multiplier editor.
bool EdycjaKorekty(const TStanWykresu& s) {
    return s.Widok == WidokKorekty && !Zaznaczony(s, PKorektaObrotow);
}

void UstawWidok(TStanWykresu& s, const TObrazyWykresu& o, int widok, TSkutki& k) {
    // On leaving the table view, its petrol and gas boxes are saved as bits (1 petrol, 2 gas;
    // petrol alone gives 1). Entering the table view restores them. This way the correction view,
    // which forces both boxes on, does not lose the table's choice.
    if (s.Widok == WidokTabeli)
        s.WyborTabeli = (Zaznaczony(s, PBenzyna) ? 1 : 0) + (Zaznaczony(s, PGaz) ? 2 : 0);
    s.Widok = widok;
    if (widok == WidokTabeli) {
        P(s, PBenzyna).Zaznaczony = (s.WyborTabeli & 1) != 0;
        P(s, PGaz).Zaznaczony = (s.WyborTabeli & 2) != 0;
    }
    if (widok == WidokKorekty) {
        P(s, PBenzyna).Zaznaczony = true;
        P(s, PGaz).Zaznaczony = true;
        // Setting 117 is compared as a version number and setting 119 is read as feature bits. The
        // rpm correction is withheld only when setting 63 is non-zero and the version is below 13.
        const int wersja = N(o, 117);
        const int funkcje = N(o, 119);
        const bool proBezKorektyObrotow = N(o, 63) != 0 && wersja < 13;
        // An unavailable button gets Stan 2 and is unchecked. Availability is recomputed on every
        // entry, so a button comes back with Stan 1 when the settings allow it.
        const auto ustaw = [&](int nr, bool dostepny) {
            przycisk& p = P(s, nr);
            p.Stan = dostepny ? 1 : 2;
            if (!dostepny) p.Zaznaczony = false;
        };
        ustaw(PKorektaObrotow, !proBezKorektyObrotow);
        ustaw(PKorektaTempReduktora, (funkcje & 0x02) != 0);
        ustaw(PKorektaTempGazu, (funkcje & 0x04) != 0);
        ustaw(PKorektaCisnieniaGazu, (funkcje & 0x08) != 0 && wersja >= 13);
        // The first checked button among reductor temperature, gas temperature and gas pressure
        // picks the curve, with 1, 2 and 0 in that order. If none is checked and the rpm
        // correction is available, the rpm button is checked instead.
        if (Zaznaczony(s, PKorektaTempReduktora))
            WybierzKorekte(s, 1, k);
        else if (Zaznaczony(s, PKorektaTempGazu))
            WybierzKorekte(s, 2, k);
        else if (Zaznaczony(s, PKorektaCisnieniaGazu))
            WybierzKorekte(s, 0, k);
        else if (!proBezKorektyObrotow)
            P(s, PKorektaObrotow).Zaznaczony = true;
    } else {
        // Any view other than correction asks the widget to hide the rpm-correction grid.
        k.UkryjSiatke = true;
    }
    k.Przelicz = true;
    k.Odmaluj = true;
}

// --- Button actions ---

void KasujMapeBenzyny(TSkutki& k) {
    // Only raises owner event 1; the map itself is not touched here.
    k.Zglos(1, 0, 0);
}

// After a set-up the gas map erase is reported as event 15 instead of event 2.
void KasujMapeGazu(bool poUstawieniu, TSkutki& k) {
    k.Zglos(poUstawieniu ? 15 : 2, 0, 0);
}

void WykonajUstawienie(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k) {
    // Works only for PRO with a positive set-up code. A proposal is applied only if it is non-zero
    // and backed by enough pairs: more than 3 for idle, more than 5 for load. The gas map erase is
    // queued in either case, after any multiplier change.
    if (s.KodUstawienia <= 0 || !Pro(o)) return;
    if (s.PropozycjaBiegJalowego != 0 && s.LiczbaParBiegJalowy > 3)
        UstawMnoznikBiegJalowy(s, o, s.PropozycjaBiegJalowego, k);
    if (s.PropozycjaMnoznika != 0 && s.LiczbaParObciazenie > 5)
        UstawMnoznikGlowny(s, o, s.PropozycjaMnoznika, k);
    KasujMapeGazu(true, k);
}

void Adaptacja(const TObrazyWykresu& o, TSkutki& k) {
    if (!Pro(o)) return;
    // Event 16 carries 0 when setting 184 is non-zero and 1 otherwise.
    k.Zglos(16, N(o, 184) != 0 ? 0 : 1, 0);
}

// --- Presses ---

namespace {

// A visible slider is hit within 34 px of its centre and strictly between the top and bottom of
// its track. The first hit selects that slider and deselects the other one. A press within 14 px
// by 7 px of the knob also starts a drag.
void NacisniecieSuwakow(TStanWykresu& s, int x, int y, TSkutki& k) {
    TSuwakWykresu* suwaki[2] = {&s.SuwakGlowny, &s.SuwakBiegJalowy};
    bool trafiony = false;
    for (int i = 0; i < 2; ++i) {
        TSuwakWykresu& w = *suwaki[i];
        if (!w.Widoczny) continue;
        const int dx = std::abs(x - w.SrodekX);
        if (dx > 34 || y <= w.DolToru - w.DlugoscToru || y >= w.DolToru) continue;
        k.Fokus = true;
        w.Wybrany = true;
        suwaki[1 - i]->Wybrany = false;
        if (dx <= 14 && std::abs(y - w.GalkaY) <= 7) w.Przeciagany = true;
        k.Odmaluj = true;
        trafiony = true;
        break;
    }
    // A press on neither slider deselects both. It asks for a repaint only if one of them was
    // selected.
    if (!trafiony) {
        for (TSuwakWykresu* w : suwaki)
            if (w->Wybrany) {
                w->Wybrany = false;
                k.Odmaluj = true;
            }
    }
}

void NacisniecieMnoznika(TStanWykresu& s, const TObrazyWykresu& o, TPrzyciskMyszy przycisk, int x, int y,
                         TSkutki& k) {
    const int x0 = s.ObszarLewy, w = s.ObszarSzerokosc, yb = s.ObszarDol, h = s.ObszarWysokosc;
    // Presses up to 5 px outside the plot still count and take the focus, even when the plot has
    // no size yet.
    if (x < x0 - 5 || x > x0 + w + 5 || y < yb - h - 5 || y > yb + 5) return;
    k.Fokus = true;
    if (w <= 0 || h <= 0) return;
    // A press in the margin lies outside the curve's range: it is brought back in
    // before the lookup is read.
    const int zakres = std::clamp(s.ZakresX, 0, 255);
    // The x position maps to 0..ZakresX and the y position to 0..255. For example, with x0 = 100,
    // w = 200 and ZakresX = 200, a press at x = 150 gives cx = 50*200/200 = 50.
    const int cx = std::clamp((x - x0) * zakres / w, 0, zakres);
    const int cy = std::clamp((yb - y) * 256 / h, 0, 255);
    // A right press adds a point in the first slot from 1 to 14 where x or y is zero; slot 0 is
    // never taken. Its y is read from the curve's lookup at cx, so the new point lies on the
    // current curve.
    if (przycisk == TPrzyciskMyszy::Prawy) {
        int i = 1;
        while (i < 15 && MX(o, i) != 0 && MY(o, i) != 0)
            ++i;
        if (i >= 15) return;
        // Points 1..14 count only with a non-zero x and y.
        UstawMX(o, i, std::max(cx, 1));
        UstawMY(o, i, std::clamp<int>(o.Mnoznik[static_cast<std::size_t>(cx)], 1, 255));
        s.WybranyPunktMnoznika = i;
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * i, 2, false, k);
        k.Odmaluj = true;
    } else if (przycisk == TPrzyciskMyszy::Lewy) {
        int najblizszy = -1;
        for (int i = 0; i < PunktyMnoznika; ++i) {
            if (MY(o, i) == 0) continue;
            if (najblizszy < 0 || std::abs(MX(o, i) - cx) < std::abs(MX(o, najblizszy) - cx)) najblizszy = i;
        }
        s.WybranyPunktMnoznika =
            najblizszy >= 0 && std::abs(MX(o, najblizszy) - cx) <= 4 && std::abs(MY(o, najblizszy) - cy) <= 4
                ? najblizszy
                : -1;
        k.Odmaluj = true;
    }
}

void NacisniecieKorekty(TStanWykresu& s, const TObrazyWykresu& o, TPrzyciskMyszy przycisk, int x, int y,
                        TSkutki& k) {
    const int c = s.PrzesuniecieKorekty;
    // The press must be strictly inside the plot, with no margin. PrawidlowaKorekta screens the
    // curve offset first.
    if (!PrawidlowaKorekta(c)) return;
    const int x0 = s.ObszarLewy, w = s.ObszarSzerokosc, yb = s.ObszarDol, h = s.ObszarWysokosc;
    if (x < x0 || x > x0 + w || y < yb - h || y > yb) return;
    k.Fokus = true;
    if (w <= 0 || h <= 0) return;
    // Offset 128 spreads 0..256 across the width; every other curve spreads 98..228. For example,
    // with w = 260 and x - x0 = 130, the result is 130*130/260 + 98 = 163. The y position covers
    // 64..192.
    const int cx = std::clamp(c == 128 ? (x - x0) * 256 / w : (x - x0) * 130 / w + 98, 0, 255);
    const int cy = std::clamp((yb - y) * 128 / h + 64, 64, 192);
    if (przycisk == TPrzyciskMyszy::Prawy) {
        // A new point goes into the first slot from 1 up whose y is zero. Its y is taken from the
        // correction lookup at cx, clamped to 64..192, and the curve is then normalized around it.
        int i = 1;
        while (i < PunktyKorekty && KY(o, c, i) != 0)
            ++i;
        if (i >= PunktyKorekty) return;
        UstawKX(o, c, i, cx);
        UstawKY(o, c, i, std::clamp<int>(o.TablicaKorekty[static_cast<std::size_t>(cx)], 64, 192));
        s.WybranyPunktKorekty = i;
        NormalizujKrzywaKorekty(s, o, i, 1, k);
        k.Odmaluj = true;
    } else if (przycisk == TPrzyciskMyszy::Lewy) {
        int najblizszy = -1;
        for (int i = 0; i < PunktyKorekty; ++i) {
            if (KY(o, c, i) == 0) continue;
            if (najblizszy < 0 || std::abs(KX(o, c, i) - cx) < std::abs(KX(o, c, najblizszy) - cx))
                najblizszy = i;
        }
        s.WybranyPunktKorekty = najblizszy >= 0 && std::abs(KX(o, c, najblizszy) - cx) <= 4 &&
                                        std::abs(KY(o, c, najblizszy) - cy) <= 4
                                    ? najblizszy
                                    : -1;
        k.Odmaluj = true;
    }
}

// The multiplier spin steps point 15, the same point that TimerWolny repeats on.
void KrokSpinu(TStanWykresu& s, const TObrazyWykresu& o, int nr, int krok, TSkutki& k) {
    if (nr == PMnoznik)
        ZmienPunktMnoznika(s, o, 15, krok, k);
    else
        ZmienMnoznikBiegJalowy(s, o, krok, k);
}

void NacisnieciePaska(TStanWykresu& s, const TObrazyWykresu& o, int x, int y, TSkutki& k) {
    std::array<bool, LiczbaPrzyciskow> trafiony{};
    bool cokolwiek = false;
    // Every clickable button that contains the press is toggled, so overlapping buttons all flip.
    for (int i = 0; i < LiczbaPrzyciskow; ++i) {
        przycisk& p = P(s, i);
        if (!p.Klikalny || !p.Zawiera(x, y)) continue;
        trafiony[static_cast<std::size_t>(i)] = true;
        p.Zaznaczony = !p.Zaznaczony;
        cokolwiek = true;
    }
    // Correction buttons act as a radio group. A pressed one ends up as the only one checked, even
    // if the toggle above had just unchecked it.
    for (int i = PKorektaObrotow; i <= PKorekta5; ++i) {
        if (!trafiony[static_cast<std::size_t>(i)]) continue;
        for (int j = PKorektaObrotow; j <= PKorekta5; ++j)
            P(s, j).Zaznaczony = (j == i);
    }
    // With the rpm correction shown, Table and Obd exclude each other.
    if (s.Widok == WidokKorekty && Zaznaczony(s, PKorektaObrotow)) {
        if (trafiony[PTabela] && Zaznaczony(s, PObd)) P(s, PObd).Zaznaczony = false;
        if (trafiony[PObd] && Zaznaczony(s, PTabela)) P(s, PTabela).Zaznaczony = false;
    }
    bool spin = false;
    for (int i = 0; i < LiczbaPrzyciskow; ++i) {
        if (!trafiony[static_cast<std::size_t>(i)]) continue;
        switch (i) {
        case PKalibracja:
            k.Zglos(11, 0, 0);
            break;
        case PUstawienie:
            WykonajUstawienie(s, o, k);
            break;
        case PAdaptacja:
            Adaptacja(o, k);
            break;
        case PKorektaTempReduktora:
            WybierzKorekte(s, 1, k);
            break;
        case PKorektaTempGazu:
            WybierzKorekte(s, 2, k);
            break;
        case PKorektaCisnieniaGazu:
            WybierzKorekte(s, 0, k);
            break;
        case PBank:
            // The bank cycles 0, 1, 2, 3 and back to 0.
            s.WybranyBank = s.WybranyBank >= 3 ? 0 : s.WybranyBank + 1;
            break;
        case PMnoznik:
        case PBiegJalowy: {
            spin = true;
            const int inny = i == PMnoznik ? PBiegJalowy : PMnoznik;
            P(s, i).Zaznaczony = true;
            P(s, inny).Zaznaczony = false;
            s.TrybPowtarzania = 0;
            const przycisk& p = P(s, i);
            // Only the rightmost 60 px of a spin step its value; the right half adds and the left
            // half subtracts. TrybPowtarzania is set to 1 or 2 for the multiplier (plus or minus)
            // and 3 or 4 for idle. TimerWolny decodes the same values to repeat the step.
            if (p.Prawy - 61 < x && x < p.Prawy - 1) {
                k.RestartTimera = true;
                const bool plus = x > p.Prawy - 31;
                KrokSpinu(s, o, i, plus ? 1 : -1, k);
                s.TrybPowtarzania = (i == PMnoznik ? 1 : 3) + (plus ? 0 : 1);
            }
            break;
        }
        case PKasujBenzyne:
            KasujMapeBenzyny(k);
            break;
        case PKasujGaz:
            KasujMapeGazu(false, k);
            break;
        case PKasujKorekte:
            KasujKorekte(s, o, k);
            break;
        default:
            break;
        }
    }
    if (cokolwiek) {
        k.Przelicz = true;
        k.Odmaluj = true;
    }
    // A press that misses both spins deselects them, so a spin stays lit only while it is the
    // target of the last press.
    if (!spin && (Zaznaczony(s, PMnoznik) || Zaznaczony(s, PBiegJalowy))) {
        P(s, PMnoznik).Zaznaczony = false;
        P(s, PBiegJalowy).Zaznaczony = false;
        k.Przelicz = true;
        k.Odmaluj = true;
    }
}

} // namespace

// The track's first half maps linearly to 0..100. The second half is stretched by 1.55, so the top
// of the track gives 255. For example, d = 3/4 of the length gives 150, then 50*1.55 + 100 = 177.
// Results are clamped to 1..255, and a zero-length track gives 0.
int WartoscSuwakaGlownego(int d, int dlugosc) {
    if (dlugosc <= 0) return 0;
    int c = static_cast<int>(static_cast<double>(d) * 200 / dlugosc);
    if (c > 100) c = static_cast<int>((c - 100) * 1.55 + 100);
    return std::clamp(c, 1, 255);
}

// The result spans 98..158 for d in 0..dlugosc; it is not clamped here.
int WartoscSuwakaBiegJalowego(int d, int dlugosc) {
    if (dlugosc <= 0) return 0;
    return static_cast<int>(static_cast<double>(d) * 60 / dlugosc + 98);
}

// Each press goes through every stage in order: sliders, then the plot editor (the correction
// editor wins over the multiplier editor), then the button strip.
void MouseDown(TStanWykresu& s, const TObrazyWykresu& o, TPrzyciskMyszy przycisk, int x, int y, TSkutki& k) {
    s.OstatnieX = x;
    s.OstatnieY = y;
    NacisniecieSuwakow(s, x, y, k);
    if (EdycjaKorekty(s))
        NacisniecieKorekty(s, o, przycisk, x, y, k);
    else if (EdycjaMnoznika(s, o))
        NacisniecieMnoznika(s, o, przycisk, x, y, k);
    NacisnieciePaska(s, o, x, y, k);
}

void MouseMove(TStanWykresu& s, const TObrazyWykresu& o, int, int y, TSkutki& k) {
    // Converts y to the distance above the track's bottom, clamped to the track, so the value
    // functions only ever see 0..DlugoscToru. The x position is not used.
    const auto pozycja = [&](const TSuwakWykresu& w) {
        const int yy = std::clamp(y, w.DolToru - w.DlugoscToru, w.DolToru);
        return w.DolToru - yy;
    };
    if (s.SuwakGlowny.Przeciagany && s.SuwakGlowny.DlugoscToru > 0) {
        UstawMnoznikGlowny(s, o, WartoscSuwakaGlownego(pozycja(s.SuwakGlowny), s.SuwakGlowny.DlugoscToru), k);
        k.Odmaluj = true;
    }
    if (s.SuwakBiegJalowy.Przeciagany && s.SuwakBiegJalowy.DlugoscToru > 0) {
        UstawMnoznikBiegJalowy(
            s, o, WartoscSuwakaBiegJalowego(pozycja(s.SuwakBiegJalowy), s.SuwakBiegJalowy.DlugoscToru), k);
        k.Odmaluj = true;
    }
}

// Releasing the mouse ends both drags and stops the spin repeat that TimerWolny performs.
void MouseUp(TStanWykresu& s) {
    s.SuwakGlowny.Przeciagany = false;
    s.SuwakBiegJalowy.Przeciagany = false;
    s.TrybPowtarzania = 0;
}

void UstawFokus(TStanWykresu& s, TSkutki& k) {
    s.SuwakGlowny.Wybrany = false;
    s.SuwakBiegJalowy.Wybrany = false;
    // The spins are deselected only when at least one of them can be clicked in the current
    // layout.
    if (P(s, PMnoznik).Klikalny || P(s, PBiegJalowy).Klikalny) {
        P(s, PMnoznik).Zaznaczony = false;
        P(s, PBiegJalowy).Zaznaczony = false;
    }
    k.Odmaluj = true;
}

} // namespace wykres3d
