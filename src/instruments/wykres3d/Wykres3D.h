#pragma once
// Operations of the map chart without widgets. Each works on the chart's state
// and the controller's images, changes them in place and tells the widget what
// to do next through TSkutki (owner events in order, beeps, repaint, relayout,
// focus). Every index that comes from a frame, the controller or a press is
// checked before an image byte is read or written.
#include "Wykres3DStan.h"

#include <span>
#include <string>

namespace wykres3d {

// --- Buttons and colours ---
std::array<przycisk, LiczbaPrzyciskow> PrzyciskiPoczatkowe();
// The chart-labels key of the language file for caption text `indeks`
// (0..52); 0 for text 14, which is the literal "PRO", and outside the range.
int KluczTekstu(int indeks);
// Adds the step to each of red, green and blue (0x00BBGGRR), each kept in 0..255.
unsigned Odcien(unsigned kolor, int krok);
void UstawKolorTla(TStanWykresu& s, unsigned kolor);
void UstawKolorBenzyny(TStanWykresu& s, unsigned kolor);
void UstawKolorGazu(TStanWykresu& s, unsigned kolor);
void UstawKolorRoznicy(TStanWykresu& s, unsigned kolor);
void UstawKolorSondy1(TStanWykresu& s, unsigned kolor);
void UstawKolorSondy2(TStanWykresu& s, unsigned kolor);
void UstawKolorKursora(TStanWykresu& s, unsigned kolor);
void UstawLiczbeSondLambda(TStanWykresu& s, int n);
void UstawLiczbeBankowObd(TStanWykresu& s, int m);
void UstawUkrycieKrzywej(TStanWykresu& s, bool ukryj);

// --- Views ---
void UstawWidok(TStanWykresu& s, const TObrazyWykresu& o, int widok, TSkutki& k);
// The multiplier curve is edited by mouse and keys (Standard, views 0 and 2, or
// the table view with the bar chart).
bool EdycjaMnoznika(const TStanWykresu& s, const TObrazyWykresu& o);
// A correction curve is edited (correction view with "RPM corr." not selected).
bool EdycjaKorekty(const TStanWykresu& s);

// --- Multiplier curve and the PRO multipliers ---
// Standard algorithm: the curve's end point takes the chart's x range (255, or
// 200 with the middle points beyond 199 cleared); true when it changed.
bool DopasujKrzywaDoZakresu(const TStanWykresu& s, const TObrazyWykresu& o);
// A user's edit of the curve: the curve first takes the x range, then is
// normalised; sent whole when the range changed it.
void EdytujKrzywaMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, bool zmieniony, TSkutki& k);
void NormalizujKrzywaMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, bool zmieniony,
                              TSkutki& k);
void ZmienPunktMnoznika(TStanWykresu& s, const TObrazyWykresu& o, int punkt, int krok, TSkutki& k);
void UstawMnoznikGlowny(TStanWykresu& s, const TObrazyWykresu& o, int wartosc, TSkutki& k);
void UstawMnoznikBiegJalowy(TStanWykresu& s, const TObrazyWykresu& o, int wartosc, TSkutki& k);
void ZmienMnoznikBiegJalowy(TStanWykresu& s, const TObrazyWykresu& o, int krok, TSkutki& k);
void KrzywaPoKalibracji(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k);
// Slider positions to multipliers: d pixels above the track bottom of a track
// `dlugosc` long. Dlugosc 0 gives 0 (no value).
int WartoscSuwakaGlownego(int d, int dlugosc);
int WartoscSuwakaBiegJalowego(int d, int dlugosc);

// --- Correction curves ---
void WybierzKorekte(TStanWykresu& s, int krzywa, TSkutki& k);
void NormalizujKrzywaKorekty(TStanWykresu& s, const TObrazyWykresu& o, int a, int b, TSkutki& k);
// Rebuilds the shared lookup from curve 0 (gas pressure), 1 (reducer
// temperature) or 2 (gas temperature); other values do nothing. No event.
void PrzeliczKrzyweKorekt(const TObrazyWykresu& o, int krzywa);
// The same for the curve at settings offset 128, 144 or 160.
void PrzeliczTabliceKorekty(const TObrazyWykresu& o, int przesuniecie);
void ZmienPunktKorekty(TStanWykresu& s, const TObrazyWykresu& o, int punkt, int krok, TSkutki& k);
void KasujKorekte(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k);

// --- Button actions ---
void KasujMapeBenzyny(TSkutki& k);
// After the PRO Set-up the gas map is erased with its own question (event 15).
void KasujMapeGazu(bool poUstawieniu, TSkutki& k);
void WykonajUstawienie(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& k);
void Adaptacja(const TObrazyWykresu& o, TSkutki& k);

// --- Input ---
void ObsluzKlawisz(TStanWykresu& s, const TObrazyWykresu& o, TKlawisz klawisz, int modyfikatory, TSkutki& k);
void MouseDown(TStanWykresu& s, const TObrazyWykresu& o, TPrzyciskMyszy przycisk, int x, int y, TSkutki& k);
void MouseMove(TStanWykresu& s, const TObrazyWykresu& o, int x, int y, TSkutki& k);
void MouseUp(TStanWykresu& s);
// Focus came back to the chart: sliders deselected, spins unchecked.
void UstawFokus(TStanWykresu& s, TSkutki& k);

// --- Rpm correction grid ---
void grdKorektySelectCell(TStanWykresu& s);
// Ctrl/Alt + Up/Down on the grid. True when a cell changed.
bool grdKorektyKeyDown(const TObrazyWykresu& o, TKlawisz klawisz, int modyfikatory,
                       const TZaznaczenieSiatki& zaznaczenie, TSkutki& k);
void grdKorektyDblClick(TStanWykresu& s, TSkutki& k);
// Fill colour of a grid cell of value v (white at 100, reds above, blues below).
unsigned KolorKomorkiKorekty(int v);
// Text of one cell: the byte - 100; empty outside the table.
std::string TekstKomorki(const TObrazyWykresu& o, int rekord, int wiersz);

// --- Maps and flags ---
// Filters the collected maps and computes the statistics behind the PRO Set-up.
// True when the layout should be recomputed.
bool FiltrujMapy(TStanWykresu& s, const TObrazyWykresu& o);
int FlagiKorektNiedomyslnych(const TObrazyWykresu& o);

// --- Live data and timer ---
struct TWynikRamki {
    bool Przyjeta = false; // a live-data reply
    bool Odmaluj = false;  // the whole chart is repainted
};
TWynikRamki NoweDaneBiezace(TStanWykresu& s, const TObrazyWykresu& o, std::span<const std::uint8_t> ramka,
                            bool widoczny);
// One slow tick. True on a working tick (every third), after which the widget
// makes its edits, moves the focus and writes the simulator values.
bool TimerWolny(TStanWykresu& s, const TObrazyWykresu* o, TSkutki& k);

} // namespace wykres3d
