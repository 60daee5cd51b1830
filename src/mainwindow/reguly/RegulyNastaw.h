#pragma once
#include <vector>
// What the settings page is made of and how a setting control's event turns
// into an action: plain data and plain functions, tested without windows.
#include <span>

// The panels that hold setting controls.
enum class TPanelNastaw {
    PierwszaKomorka,        // settings page, pnlNastawyPierwszy
    UstawieniaAuta,         // settings page, grdpnlUstawieniaAuta
    FiltrObrotow,           // RPM settings window, grdpnl
    TypWtrysku,             // injection-type window, grdpnl
    Wtryskiwacz,            // gas-injector window, pnlWtryskiwacz
    BlokadaDotryskow,       // gas-injector window, pnlBlokadaDotryskow
    Adaptacja,              // adaptation window, grdpnl
    WynikiAdaptacji,        // adaptation window, grdpnlWynikiDzialaniaAdaptacji
    PoziomGazuCzujnik,      // gas-level window, pnlWPG
    PoziomGazuProgi,        // gas-level window, grdpnl
    DzwiekPrzelaczenia,     // switch-over sound window, grdpnl
    OpoznieniePrzelaczenia, // switch-over delay window, grdpnl
    SzybkiStart,            // fast-start window, grdpnl
    TypSilnika,             // engine-type window, grdpnl
    TypSilnikaTurbo,        // engine-type window, grdpnlTurbo
    TypSilnikaMAF,          // engine-type window, grdPnlMAF
    KorektyWtryskiwacza,    // gas-injector window, grdPnlKorektyWtryskiwacza
    Samochod,               // vehicle page, GridPanel2
    Administracja,          // administration window, grdpnl
};

// One setting control: where it stands, its setting, its kind (0 list,
// 1 list with "...", 2 number, 3 number with "...", 4 display only) and its
// placement group (0 the main settings grid).
struct TPozycjaNastawy {
    TPanelNastaw Panel;
    int Id;
    int Rodzaj;
    int Grupa;
};

// Every setting control in creation order.
std::span<const TPozycjaNastawy> TabelaKontrolekNastaw();

// The main settings grid: two columns, the seventh row a header; the cells are
// filled row by row, the first cell holding the first control.
inline constexpr int WierszeUstawienAuta = 13;
inline constexpr int WierszNaglowkaUstawienAuta = 6; // 0-based
// The grid cell (row, column) of the k-th control placed in the grid after the
// first cell (k = 0 is the control right of the first cell).
struct TKomorka {
    int Wiersz;
    int Kolumna;
};
TKomorka KomorkaUstawienAuta(int k);

// The detail window a setting's "..." button opens.
enum class TOknoNastawy {
    Brak,
    TypSilnika,
    FiltrObrotow,
    TypWtrysku,
    WtryskiwaczGazowy,
    PoziomGazu,
    OpoznieniePrzelaczenia,
    DzwiekPrzelaczenia,
    SzybkiStart,
    Adaptacja,
};
TOknoNastawy OknoNastawy(int idNastawy);

// What one setting event asks for.
struct TReakcjaNastawy {
    enum TZmiana { BezZmiany, Zwieksz, Zmniejsz, Ustaw, ZmienAlgorytm };
    TZmiana Zmiana = BezZmiany;
    TOknoNastawy Okno = TOknoNastawy::Brak;
    bool RysujPrzelacznik = false; // the change-over switch picture follows setting 112
    bool OdswiezWykres = false;    // the map chart follows the adaptation setting
    bool Podswietl = false;        // the highlight moves to the event's control
};
TReakcjaNastawy ReakcjaNaZdarzenieNastawy(int idNastawy, int rodzaj, int kierunek);

// The parts of a cut settings upload that reached the controller, from the reply keys
// of the writes it acknowledged: the tags of their captions in the upload selection
// window, each once, in the order they arrived. The multiplier goes with the settings.
std::vector<int> CzesciWgraneDoSterownika(const std::vector<int>& potwierdzoneKlucze);
