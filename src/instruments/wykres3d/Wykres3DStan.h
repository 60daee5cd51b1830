#pragma once
// The map chart's state and its on-chart buttons, without widgets. The widget
// (TWykres3D) carries this state as its own members and calls the operations of
// Wykres3D.h, which change the controller's images in place and report every
// change as an owner event.
#include "TObrazyWykresu.h"
#include "Wykres3DPlotno.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wykres3d {

inline constexpr int LiczbaPrzyciskow = 36;
inline constexpr int LiczbaTekstow = 60;
// Records (engine-speed columns) and bytes (load rows) of the maps that the
// chart shows and edits.
inline constexpr int KolumnyMap = 20;
inline constexpr int WierszeMap = 25;
inline constexpr int KrokRekordu = static_cast<int>(TObrazyWykresu::KrokRekordu);
inline constexpr int DlugoscHistoriiLambda = 1024;
inline constexpr int MaksPunktowCzasow = 512;
// Background of the chart and its focus receiver.
inline constexpr unsigned KolorPodkladu = 0xFAF1E9;
// The smallest point size of a table's or the correction grid's texts: below it
// digits blur (a small window's computed sizes came to 3 and 4 points).
inline constexpr int NajmniejszaCzcionka = 7;
// Narrower faces tried, in turn, at the smallest size.
inline constexpr int Rozciagniecia[] = {100, 87, 75, 62};
// The table of the table and correction views: a header column and 20 rpm
// columns, 25 load rows and a header row.
inline constexpr int KolumnyTabeli = KolumnyMap + 1;
inline constexpr int WierszeTabeli = WierszeMap + 1;
// Screen points of the drawn curves: 16 multiplier points, then 8 correction points.
inline constexpr int MaksPunktowEkranowych = 24;
inline constexpr int MaksPunktowTrendu = 512;

// Page indexes of the map sub-tabs; the others are never shown.
enum Widok : int {
    WidokOdchylki = 0,
    WidokCzasow = 1,
    WidokMapy2D = 2,
    WidokMapy3D = 3,
    WidokTabeli = 4,
    WidokKorekty = 5,
    WidokObd = 6,
    WidokMocy = 7,
};

// Indexes of the on-chart buttons, in the order they are made.
enum NrPrzycisku : int {
    PKalibracja = 0,
    PUstawienie = 1,
    PAdaptacja = 2,
    PAlgorytm = 3,
    PStandard = 4,
    PPro = 5,
    PWykresy = 6,
    PBenzyna = 7,
    PGaz = 8,
    PModel = 9,
    PSlupki = 10,
    PCisnienieAbs = 11,
    PCisnienie = 12,
    PGtPt = 13,
    PKorektaObrotow = 14,
    PEmulator = 15,
    PKorektaTempReduktora = 16,
    PKorektaTempGazu = 17,
    PKorektaCisnieniaGazu = 18,
    PKorekta4 = 19,
    PKorekta5 = 20,
    PWidokEtykieta = 21,
    PSondaLambda = 22,
    PTabela = 23,
    PJednostka = 24,
    PObd = 25,
    PBank = 26,
    PBenzynaObd = 27,
    PMnoznikEtykieta = 28,
    PMnoznik = 29,
    PBiegJalowyEtykieta = 30,
    PBiegJalowy = 31,
    PKasujEtykieta = 32,
    PKasujBenzyne = 33,
    PKasujGaz = 34,
    PKasujKorekte = 35,
};

// Kinds of on-chart buttons.
enum RodzajPrzycisku : int {
    RPEtykieta = 0,
    RPPrzycisk = 1,
    RPRadio = 3,
    RPPole = 4,
    RPKasowanie = 5,
    RPJednostka = 6,
    RPBank = 7,
    RPMinusPlus = 8,
};

inline constexpr int MaskaDeweloperska = 0x8000;

// One on-chart button, kept by value.
struct przycisk {
    // Index into the caption texts; the text follows a language change without
    // the button being touched. An index, not a pointer, so a copied state
    // never points into another copy's texts.
    int Napis = 0;
    int Rodzaj = RPEtykieta;
    // Placed by the layout; -1 when not placed.
    int Lewy = -1;
    int Gora = -1;
    int Prawy = -1;
    int Dol = -1;
    int Zapas = 0;        // x of a centred caption, kept by the layout
    int MaskaWidokow = 0; // bit n: the button belongs to view n; 0x8000: developer only
    bool Zaznaczony = false;
    int Stan = 1;          // 0 hidden, 1 active, 2 shown inactive
    bool Klikalny = false; // placed and active in the last layout
    unsigned Kolor = 0;    // tick or legend colour, 0x00BBGGRR

    bool Zawiera(int x, int y) const { return Lewy < x && x < Prawy && Gora < y && y < Dol; }
};

// One PRO slider (main or idle multiplier). The layout shows and places it.
struct TSuwakWykresu {
    bool Widoczny = false;
    bool Wybrany = false;
    bool Przeciagany = false;
    int SrodekX = 0;
    int GalkaY = 0;
    int DolToru = 0;
    int DlugoscToru = 0;
};

// Distribution of the filtered map values by value / 10.
struct TStatystyka {
    std::array<int, 32> LiczbaBenzyny{};
    std::array<int, 32> LiczbaGazu{};
    std::array<int, 32> SumaBenzyny{};
    std::array<int, 32> SumaGazu{};
};

struct TPunktCzasu {
    int Benzyna = 0;
    int Gaz = 0;
};

using TMapaKopia = std::array<std::uint8_t, TObrazyWykresu::RozmiarMapy>;

// Everything the chart keeps between calls. Names are those of the chart's members.
struct TStanWykresu {
    TStanWykresu();

    int Widok = WidokTabeli;
    std::array<przycisk, LiczbaPrzyciskow> Przyciski;

    unsigned KolorTla = 0x88BD83;
    unsigned KolorBenzyny = 0x0000FF;
    unsigned KolorGazu = 0xFF0000;
    unsigned KolorRoznicy = 0x00A600;
    unsigned KolorSondy1 = 0x800080;
    unsigned KolorSondy2 = 0xFF00FF;
    unsigned KolorKursora = 0x0000A0;
    // Shades: background +10 / -10; petrol, gas and difference +80 / +160.
    std::array<unsigned, 2> OdcienieTla{};
    std::array<unsigned, 2> OdcienieBenzyny{};
    std::array<unsigned, 2> OdcienieGazu{};
    std::array<unsigned, 2> OdcienieRoznicy{};
    unsigned KolorKursoraXor = 0xFFFFFF - 0x0000A0;

    int LiczbaSondLambda = 2;
    int TrybBankowObd = 2;
    int WybranyBank = 0;
    bool UkryjKrzywa = false;
    int ZakresX = 200;
    int WybranyPunktMnoznika = -1;
    int WybranyPunktKorekty = -1;
    int PrzesuniecieKorekty = 0; // 128, 144 or 160: the correction curve being edited; 0 none
    int TrybPowtarzania = 0;     // 1/2 main multiplier +1/-1, 3/4 idle multiplier +1/-1
    int LicznikTykniec = 0;
    bool UkladDoPrzeliczenia = false;
    int BitPaliwa = 0;
    int TemperaturaReduktora = -128; // -128: no live frame yet
    std::array<std::uint8_t, DlugoscHistoriiLambda> HistoriaLambda1{};
    std::array<std::uint8_t, DlugoscHistoriiLambda> HistoriaLambda2{};
    int PozycjaLambda = 0;
    int OdliczanieSiatki = 0;
    int PodswietlenieKursora = 0;
    bool ZurororadObecny = false;

    // Editing state.
    TSuwakWykresu SuwakGlowny;
    TSuwakWykresu SuwakBiegJalowy;
    TMapaKopia KopiaBenzyny{};
    TMapaKopia KopiaGazu{};
    TStatystyka Statystyka;
    int PrzedzialMin = 20;
    int PrzedzialMax = 0;
    std::array<TPunktCzasu, MaksPunktowCzasow> PunktyCzasow{};
    int LiczbaPunktowCzasow = 0;
    double Nachylenie1 = 0;
    double Nachylenie2 = 0;
    int PropozycjaMnoznika = 0;
    int PropozycjaBiegJalowego = 0;
    int LiczbaParBiegJalowy = 0;
    int LiczbaParObciazenie = 0;
    int KodUstawienia = 0;
    bool ZakresRozszerzony = false;
    int SkalaMnoznika = 250;
    bool PokazSzczegoly = false;

    // Plot rectangle, given by the layout: left x, bottom y, height, width.
    int ObszarLewy = 0;
    int ObszarDol = 0;
    int ObszarWysokosc = 0;
    int ObszarSzerokosc = 0;

    // Table: left x, bottom y, row height, column width; font sizes of per-cell
    // and 4 x 5 block texts. Given by the layout.
    int TabelaLewa = 0;
    int TabelaDol = 0;
    int WysokoscWiersza = 0;
    int SzerokoscKolumny = 0;
    int CzcionkaKomorki = 8;
    int CzcionkaBloku = 8;
    // The table's header texts: CzcionkaKomorki while they fit their cells,
    // else smaller down to NajmniejszaCzcionka, then narrower. Rpm columns per
    // header: above 1 a header spans that many columns (the last one's rpm), as
    // a small window's columns cannot hold four digits readably.
    TCzcionka CzcionkaNaglowkow;
    int KolumnyNaNaglowek = 1;
    // The table's corner: the headers' font, narrower where its text needs it;
    // where even the narrowest face is too wide, the text is cut and kept here
    // whole for its tooltip (empty while it fits).
    TCzcionka CzcionkaNaroznika;
    std::string PodpowiedzNaroznika;
    // The rpm-correction grid's place (in the chart's coordinates), pitches and fonts.
    int SiatkaLewa = 0;
    int SiatkaGora = 0;
    int SiatkaWysokoscWiersza = 0;
    int SiatkaSzerokoscKolumny = 0;
    int SiatkaCzcionkaNaglowka = 8;
    int SiatkaCzcionkaKomorki = 8;
    // Letter widths (percent) of the grid's header and cell fonts, and rpm
    // columns per header, as for the table.
    int SiatkaRozciagniecieNaglowka = 100;
    int SiatkaRozciagniecieKomorki = 100;
    int SiatkaRozciagniecieNaroznika = 100;
    int SiatkaKolumnyNaNaglowek = 1;
    // Bit 1: the correction grid takes the upper half of the correction view.
    // Nothing changes it, so the grid stays in the lower half.
    int PolowkiZamienione = 0;
    // View flags of the last layout.
    bool TabelaWidoczna = false;    // collected-maps table (view 4, or view 5 with "Table")
    bool TabelaObdWidoczna = false; // OBD table (view 5 with "Obd")
    bool EdytorKorekty = false;     // view 5 with one of the correction buttons selected

    // Live cursor as last drawn: rpm position 0..256 (256 = 6400 rpm), load
    // 0..100, time in 0.1 ms (-1: no cursor on screen), position on the
    // correction editor's axis 0..256.
    int KursorObroty = 0;
    int KursorObciazenie = 0;
    int KursorCzas = -1;
    int KursorKorekty = 0;
    // The cross on the correction grid (column -1: none).
    int KursorSiatkiKolumna = -1;
    int KursorSiatkiWiersz = 0;
    // The highlighted live cell (column, row) while PodswietlenieKursora is 1.
    TPunkt KomorkaKursora{-1, -1};
    // Collection status drawn last: map cells at column x 32 + row, OBD cells
    // 1024 further; 0 nothing, 1 petrol only, 2 gas only, 3 both.
    std::array<std::uint8_t, 2048> StanKomorek{};
    // Screen points of the drawn multiplier points, then of the correction points.
    std::array<TPunkt, MaksPunktowEkranowych> PunktyEkranowe{};
    int LiczbaPunktow = 0;
    int LiczbaPunktowKorekty = 0;
    // Work array of the trend drawing.
    std::array<TPunkt, MaksPunktowTrendu> PunktyTrendu{};

    // The petrol/gas choice of the table view, kept while another view is shown.
    int WyborTabeli = 3;
    // The last key was Ctrl+1 (the detail mode toggles on a "1" after it).
    bool PoprzedniCtrl1 = false;
    // Where the last press landed.
    int OstatnieX = 0;
    int OstatnieY = 0;
};

// One owner event: code and its two arguments.
struct TZdarzenieWykresu {
    int Kod = 0;
    int A = 0;
    int B = 0;
    bool operator==(const TZdarzenieWykresu&) const = default;
};

// What one operation asks of the widget. Owner events go out at once, in the
// order they are raised, through Zglaszaj; they are also kept in Zdarzenia.
struct TSkutki {
    std::function<void(const TZdarzenieWykresu&)> Zglaszaj;
    std::vector<TZdarzenieWykresu> Zdarzenia;
    int Sygnaly = 0;            // beeps
    bool Odmaluj = false;       // repaint
    bool Przelicz = false;      // relayout before the repaint
    bool Fokus = false;         // the focus receiver takes the focus
    bool RestartTimera = false; // the slow timer starts again with 1000 ms
    bool OdswiezSiatke = false; // every text of the rpm-correction grid again
    bool UkryjSiatke = false;   // the rpm-correction grid is hidden

    void Zglos(int kod, int a, int b) {
        const TZdarzenieWykresu z{kod, a, b};
        Zdarzenia.push_back(z);
        if (Zglaszaj) Zglaszaj(z);
    }
};

// Keys as the chart tells them apart.
enum class TKlawisz {
    Inny,
    Modyfikator, // Ctrl, Alt or Shift alone
    Jeden,       // the key "1"
    PageUp,
    PageDown,
    Home,
    End,
    Lewo,
    Prawo,
    Gora,
    Dol,
    Insert,
    Delete,
};

enum Modyfikatory : int {
    MBrak = 0,
    MCtrl = 1,
    MAlt = 2,
    MShift = 4,
};

enum class TPrzyciskMyszy { Lewy, Prawy, Inny };

// A rectangular selection of the rpm-correction grid, in records and bytes.
struct TZaznaczenieSiatki {
    int PierwszyRekord = 0;
    int OstatniRekord = -1;
    int NajnizszyBajt = 0;
    int NajwyzszyBajt = -1;
};

} // namespace wykres3d
