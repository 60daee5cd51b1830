#pragma once
// The chart's layout, painters, live cursor and trend, without widgets. The
// layout computes the view's geometry into the chart's state and records the
// static picture; the painters record the changing content over it; the widget
// replays both on its bitmaps. Texts are measured and numbers written through
// the TNarzedziaTekstu of the plotno.
#include "Wykres3DPlotno.h"
#include "Wykres3DStan.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wykres3d {

// Caption texts of the chart (UTF-8), indexed like the widget's TekstyWykresu.
using TTekstyWykresu = std::array<std::string, LiczbaTekstow>;

// What the layout and the painters read besides the chart's state.
struct TKontekstRysowania {
    const TObrazyWykresu& O;
    const TTekstyWykresu& Teksty;
    int Szerokosc = 0; // the control's width
    int Wysokosc = 0;  // the control's height
    // The page's focus receiver has the focus (selected points and spins are lit).
    bool Fokus = false;
    // Measures texts in the rpm-correction grid's fonts; null: the plotno's.
    const TNarzedziaTekstu* NarzedziaSiatki = nullptr;
};

// Caption texts of the buttons by their index in the texts, and the fixed ones.
enum NrTekstu : int {
    TekstObciazenia = 1,        // "Load[%] "
    TekstCzasu = 2,             // "Time[ms]"
    TekstCisnienia = 3,         // "Pressure[bar]"
    TekstMnoznika = 5,          // "Multiplier"
    TekstBogatej = 6,           // "Rich mixture"
    TekstUbogiej = 7,           // "Lean mixture"
    TekstAdaptacji = 11,        // "Adaptation"
    TekstBenzyny = 16,          // "Petrol"
    TekstGazu = 17,             // "Gas"
    TekstStatusuMap = 52,       // "Maps collecting status"
    TekstMs = 53,               // "[ms]"
    TekstProcent = 54,          // "[%]"
    TekstNaroznikaObu = 55,     // "P-G": table corner, both maps
    TekstNaroznikaBenzyny = 56, // "Pet": table corner, the petrol map
    TekstNaroznikaGazu = 57,    // "Gas": table corner, the gas map
    TekstSiatkiStandard = 58,   // "ms/rpm": correction grid corner
    TekstSiatkiPro = 59,        // "%/rpm"
};

// Cell kinds of the table-cell painter.
enum RodzajKomorki : int {
    KNaglowek = 0,
    KMapa = 101,       // collected maps: drawn
    KMapaZmiana = 102, // collected maps: drawn only when the status changed
    KObd = 103,        // OBD maps: drawn
    KObdZmiana = 104,  // OBD maps: drawn only when the status changed
};

// --- Layout ---

// How the layout places the rpm-correction grid (made and kept by the widget).
struct TUkladSiatki {
    enum class TAkcja : std::uint8_t { Bez, Pokaz, Ukryj };
    TAkcja Akcja = TAkcja::Bez;
    // Place in the chart's coordinates.
    int Lewa = 0;
    int Gora = 0;
    int Szerokosc = 0;
    int Wysokosc = 0;
    int Kolumny = KolumnyTabeli;
    int Wiersze = WierszeTabeli;
    // Default cell size, without the grid line.
    int SzerokoscKolumny = 0;
    int WysokoscWiersza = 0;
    // Header gradient, top to bottom.
    unsigned GradientPoczatek = 0;
    unsigned GradientKoniec = 0;
    std::string Naroznik;
    // Row headers of grid rows 1..25 (top first) and column headers of grid columns 1..20.
    std::array<std::string, WierszeMap> NaglowkiWierszy{};
    std::array<std::string, KolumnyMap> NaglowkiKolumn{};
    // Columns per column header: above 1 the header row's cells are joined in
    // runs ending at the last column, each showing its last column's rpm.
    int KolumnyNaNaglowek = 1;
};

// Lays the current view out into the state (rectangles, pitches, fonts, x
// range, view flags, button places) and records its static picture on `tlo`.
TUkladSiatki PrzeliczUklad(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo);
// The algorithm buttons disagree with setting 63: the layout is out of date.
bool UkladNieaktualny(const TStanWykresu& s, const TObrazyWykresu& o);
// Font sizes from 3 upward while below `granica`: the size before the first
// one that is too large, `granica` when none is.
int SzukajCzcionki(int granica, const std::function<bool(int)>& zaDuza);
// One table cell: column -1 is the header column, row 25 the header row, row 0
// the bottom row.
// A header cell may span `kolumny` columns from `kolumna`.
void RysujKomorkeTabeli(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, int kolumna,
                        std::string_view tekst, int rodzaj, int wiersz, int kolumny = 1);
// A text of the table its cell cuts, for a tooltip: the text whole, and its
// cell in the chart's coordinates (borders included).
struct TPodpowiedzTabeli {
    std::string Tekst; // empty: no tooltip
    int Lewa = 0, Gora = 0, Prawa = 0, Dol = 0;
};
// The tooltip of the table at (x, y): the corner's, where its cell cuts it.
TPodpowiedzTabeli PodpowiedzTabeli(const TStanWykresu& s, int x, int y);
// Collection status of a map cell (1 petrol, 2 gas, 3 both) from two maps.
int StatusKomorki(std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> benzyna,
                  std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> gaz, int kolumna, int wiersz);

// --- Paint ---

// Curve fix-ups that the painters of this view need before they draw: the
// multiplier end point against the x range, and a correction curve with fewer
// than two points reset. Their owner events are collected in `z` for the
// widget to send after the paint.
void PoprawkiPrzedRysowaniem(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& z);
// Everything a paint draws: cell statuses that changed on `tlo` (the picture
// the next paints start from), the rest on `bufor`.
void Rysuj(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& bufor);
// The adaptation line above the plot (PRO with adaptation active).
void RysujNaglowekObd(const TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p);
void RysujKrzywe(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, int seria);
void RysujTrendOdchylki(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, int flagi);
void RysujTabeleMap(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& p, int tryb);
void RysujTabeleObd(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& p, int tryb);
void RysujKrzywaMnoznika(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p);
void RysujEdytorKorekty(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p);
// The lambda strip: the layout gives it no height, so it draws nothing.
void RysujPasekLambda(const TStanWykresu& s, TPlotno& p, int wysokosc);

// --- Trend ---

// Least squares of degree `stopien` through the first n points; the
// coefficients, lowest power first, go to `a` (at least stopien + 1 long).
// False when the fit could not be made (no memory, bad arguments).
bool RegresjaWielomianowa(std::span<const double> x, std::span<const double> y, int stopien, int n,
                          std::span<double> a);
// Gaussian elimination of the m x m system in `wiersze` (row pointers) with
// right-hand side `b`, both destroyed; unknowns whose pivot is zero keep their value.
void RozwiazUklad(std::span<double* const> wiersze, std::span<double> b, int m, std::span<double> wynik);
// Columns `pierwsza`..`ostatnia` of the polynomial `a` (lowest power first):
// those below the plot are left out, those above it run along its top row, and
// a column without a finite value is left out too.
std::vector<TPunkt> KolumnyWielomianu(std::span<const double> a, int pierwsza, int ostatnia, int obszarDol,
                                      int obszarWysokosc);
// The trend's columns: one screen point per pixel column between the first and
// the last point with a non-zero x and y, clipped to the plot.
std::vector<TPunkt> KolumnyTrendu(std::span<const TPunkt> punkty, int n, int stopien, int obszarDol,
                                  int obszarWysokosc);
void RysujTrend(const TStanWykresu& s, TPlotno& p, std::span<const TPunkt> punkty, int n, int szerokosc,
                TStylPiora styl, int stopien);

// --- Live cursor ---

struct TLinia {
    TPunkt A;
    TPunkt B;
    bool operator==(const TLinia&) const = default;
};

// What one live frame says about the cursor.
struct TPolozenieKursora {
    int Obroty = 0;     // 0..256
    int Obciazenie = 0; // 0..100
    int Czas = 0;       // 0..ZakresX
    int Korekta = 0;    // 0..256 in the correction view, else 0
    TPunkt Komorka;     // the frame's map cell (column, row)
    bool operator==(const TPolozenieKursora&) const = default;
};
std::optional<TPolozenieKursora> PolozenieKursora(const TStanWykresu& s, const TObrazyWykresu& o,
                                                  std::span<const std::uint8_t> ramka);
bool InnyKursor(const TStanWykresu& s, const TPolozenieKursora& p);
void UstawKursor(TStanWykresu& s, const TPolozenieKursora& p);
// Grid row of the cross: load / 4 in PRO, time / 8 in Standard.
int WierszKrzyza(const TObrazyWykresu& o, const TPolozenieKursora& p);
// The plot cursor's lines for the current view; none while KursorCzas is -1.
std::vector<TLinia> LinieKursora(const TStanWykresu& s);
// The grid cross on a grid `wysokoscSiatki` high (column 12..254, row 1..99).
std::array<TLinia, 2> LinieKrzyza(const TStanWykresu& s, int wysokoscSiatki);

} // namespace wykres3d
