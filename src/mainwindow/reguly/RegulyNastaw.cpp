/*
 * A fixed table of every setting control, plus the pure rules the settings page uses to place
 * those controls, choose a setting's detail window and turn a control event into a requested
 * change. TabelaKontrolekNastaw exposes the table as a span. KomorkaUstawienAuta maps successive
 * main-grid controls to cells, stepping over the header row. ReakcjaNaZdarzenieNastawy relies on
 * OknoNastawy to pick the window. CzesciWgraneDoSterownika turns acknowledged reply keys into
 * caption tags. Nothing here changes after startup.
 */
#include "RegulyNastaw.h"

#include <algorithm>

#include <array>

namespace {
using P = TPanelNastaw;
// Entries are in creation order. The UstawieniaAuta entries take grid cells in this order, the
// first of them being k = 0. Ids such as 3, 4, 9, 34, 38 and 177 appear on more than one panel,
// because one setting can have a control in the main grid and another in its detail window.
constexpr std::array<TPozycjaNastawy, 75> Tabela{{
    {P::PierwszaKomorka, 0, 1, 0},
    {P::UstawieniaAuta, 4, 0, 0},
    {P::UstawieniaAuta, 1, 2, 0},
    {P::UstawieniaAuta, 5, 0, 0},
    {P::UstawieniaAuta, 2, 2, 0},
    {P::UstawieniaAuta, 6, 0, 0},
    {P::UstawieniaAuta, 3, 3, 0},
    {P::UstawieniaAuta, 7, 2, 0},
    {P::UstawieniaAuta, 8, 0, 0},
    {P::UstawieniaAuta, 63, 0, 0},
    {P::UstawieniaAuta, 9, 0, 0},
    {P::UstawieniaAuta, 15, 1, 0},
    {P::UstawieniaAuta, 32, 2, 0},
    {P::UstawieniaAuta, 41, 2, 0},
    {P::UstawieniaAuta, 36, 2, 0},
    {P::UstawieniaAuta, 42, 2, 0},
    {P::UstawieniaAuta, 34, 2, 0},
    {P::UstawieniaAuta, 44, 2, 0},
    {P::UstawieniaAuta, 38, 2, 0},
    {P::UstawieniaAuta, 45, 2, 0},
    {P::UstawieniaAuta, 177, 0, 0},
    {P::UstawieniaAuta, 183, 2, 0},
    {P::UstawieniaAuta, 125, 0, 0},
    {P::FiltrObrotow, 3, 2, 1},
    {P::FiltrObrotow, 181, 0, 1},
    {P::TypWtrysku, 4, 0, 1},
    {P::TypWtrysku, 1, 2, 1},
    {P::TypWtrysku, 2, 2, 1},
    {P::Wtryskiwacz, 9, 0, 1},
    {P::BlokadaDotryskow, 29, 2, 1},
    {P::Adaptacja, 184, 0, 1},
    {P::Adaptacja, 189, 0, 1},
    {P::WynikiAdaptacji, 185, 4, 1},
    {P::WynikiAdaptacji, 186, 4, 1},
    {P::PoziomGazuCzujnik, 15, 0, 1},
    {P::PoziomGazuProgi, 16, 2, 2},
    {P::PoziomGazuProgi, 17, 2, 2},
    {P::PoziomGazuProgi, 18, 2, 2},
    {P::PoziomGazuProgi, 19, 2, 2},
    {P::DzwiekPrzelaczenia, 39, 0, 1},
    {P::DzwiekPrzelaczenia, 180, 0, 1},
    {P::OpoznieniePrzelaczenia, 34, 2, 1},
    {P::OpoznieniePrzelaczenia, 38, 2, 1},
    {P::SzybkiStart, 177, 0, 1},
    {P::SzybkiStart, 178, 2, 1},
    {P::TypSilnika, 0, 0, 1},
    {P::TypSilnikaTurbo, 7, 2, 1},
    {P::TypSilnikaMAF, 21, 2, 1},
    {P::TypSilnikaMAF, 22, 2, 1},
    {P::KorektyWtryskiwacza, 96, 2, 5},
    {P::KorektyWtryskiwacza, 104, 2, 6},
    {P::KorektyWtryskiwacza, 97, 2, 5},
    {P::KorektyWtryskiwacza, 105, 2, 6},
    {P::KorektyWtryskiwacza, 98, 2, 5},
    {P::KorektyWtryskiwacza, 106, 2, 6},
    {P::KorektyWtryskiwacza, 99, 2, 5},
    {P::KorektyWtryskiwacza, 107, 2, 6},
    {P::KorektyWtryskiwacza, 100, 2, 5},
    {P::KorektyWtryskiwacza, 108, 2, 6},
    {P::KorektyWtryskiwacza, 101, 2, 5},
    {P::KorektyWtryskiwacza, 109, 2, 6},
    {P::KorektyWtryskiwacza, 102, 2, 5},
    {P::KorektyWtryskiwacza, 110, 2, 6},
    {P::KorektyWtryskiwacza, 103, 2, 5},
    {P::KorektyWtryskiwacza, 111, 2, 6},
    {P::Samochod, 9, 0, 4},
    {P::Samochod, 11, 2, 4},
    {P::Administracja, 50, 4, 1},
    {P::Administracja, 51, 4, 1},
    {P::Administracja, 52, 4, 1},
    {P::Administracja, 53, 4, 1},
    {P::Administracja, 54, 4, 1},
    {P::Administracja, 55, 4, 1},
    {P::Administracja, 56, 4, 1},
    {P::Administracja, 24, 4, 1},
}};
} // namespace

std::span<const TPozycjaNastawy> TabelaKontrolekNastaw() {
    // The span views a namespace-scope constexpr array, so it stays valid for the whole run.
    return Tabela;
}

TKomorka KomorkaUstawienAuta(int k) {
    // Cell 0 holds the first control; the header row's two cells carry the
    // switch-over captions.
    int komorka = k + 1;
    // With header row 6, cells 12 and 13 belong to the header. k = 10 gives cell 11, which is row
    // 5, column 1. k = 11 gives cell 12, which becomes 14, so row 7, column 0.
    if (komorka >= 2 * WierszNaglowkaUstawienAuta) komorka += 2;
    return {komorka / 2, komorka % 2};
}

TOknoNastawy OknoNastawy(int idNastawy) {
    switch (idNastawy) {
    case 0:
        return TOknoNastawy::TypSilnika;
    case 3:
        return TOknoNastawy::FiltrObrotow;
    case 4:
        return TOknoNastawy::TypWtrysku;
    case 9:
        return TOknoNastawy::WtryskiwaczGazowy;
    case 15:
        return TOknoNastawy::PoziomGazu;
    case 34:
        return TOknoNastawy::OpoznieniePrzelaczenia;
    case 39:
        return TOknoNastawy::DzwiekPrzelaczenia;
    case 177:
        return TOknoNastawy::SzybkiStart;
    case 184:
        return TOknoNastawy::Adaptacja;
    default:
        return TOknoNastawy::Brak;
    }
}

TReakcjaNastawy ReakcjaNaZdarzenieNastawy(int id, int rodzaj, int kierunek) {
    // An unknown kind returns this default: no change, no window and no highlight.
    TReakcjaNastawy r;
    switch (rodzaj) {
    case 0:
        if (kierunek == 0)
            r.Zmiana = TReakcjaNastawy::Zwieksz;
        else if (kierunek == 1)
            r.Zmiana = TReakcjaNastawy::Zmniejsz;
        else if (kierunek == 2) {
            // Direction 2 sets the value, except for setting 63, which asks for an algorithm
            // change instead. Other directions leave Zmiana at BezZmiany but still highlight.
            r.Zmiana = id == 63 ? TReakcjaNastawy::ZmienAlgorytm : TReakcjaNastawy::Ustaw;
            r.RysujPrzelacznik = id == 112;
        }
        // Set for setting 184 on every kind-0 event, even when the direction asks for no change.
        r.OdswiezWykres = id == 184;
        r.Podswietl = true;
        break;
    case 1:
        // Settings without a detail window give Brak, so the caller opens nothing.
        r.Okno = OknoNastawy(id);
        r.Podswietl = true;
        break;
    case 2:
        r.Podswietl = true;
        break;
    default:
        break;
    }
    return r;
}

std::vector<int> CzesciWgraneDoSterownika(const std::vector<int>& potwierdzoneKlucze) {
    std::vector<int> tagi;
    // Unknown keys are skipped, and a repeated tag keeps its first position. For example, {0x24B0,
    // 0x24C0, 0x248F} gives {159, 160}.
    for (int klucz : potwierdzoneKlucze) {
        int tag = 0;
        switch (klucz) {
        case 0x248F:
        case 0x24B0:
            tag = 159; // settings
            break;
        case 0x24C0:
            tag = 160; // petrol map
            break;
        case 0x24D0:
            tag = 161; // gas map
            break;
        case 0x24AF:
            tag = 162; // rpm correction
            break;
        case 0x2491:
            tag = 163; // reducer temperature correction
            break;
        case 0x2492:
            tag = 164; // gas temperature correction
            break;
        case 0x2490:
            tag = 165; // gas pressure correction
            break;
        default:
            // Continues the for loop (not the switch), so an unknown key never reaches the dedupe
            // and push below.
            continue;
        }
        // A linear search is enough: at most seven distinct tags can occur.
        if (std::find(tagi.begin(), tagi.end(), tag) == tagi.end()) tagi.push_back(tag);
    }
    return tagi;
}
