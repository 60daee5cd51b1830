// Keys of the map page and of the rpm-correction grid.
#include "Wykres3D.h"
#include "Wykres3DWewn.h"

namespace wykres3d {

using namespace wewn;

namespace {

// --- Correction curve being edited ---

void KlawiszKorekty(TStanWykresu& s, const TObrazyWykresu& o, TKlawisz klawisz, TSkutki& k) {
    const int c = s.PrzesuniecieKorekty;
    const int w = s.WybranyPunktKorekty;
    const bool temperatura = c != 128;
    // A correction point counts as used when its KY value is nonzero; a KX value alone never marks
    // a point used.
    const auto uzywany = [&](int i) { return KY(o, c, i) != 0; };
    // Moves the selection to the nearest used point below index od, and leaves it unchanged when
    // there is none.
    const auto wybierzPonizej = [&](int od) {
        for (int i = od - 1; i >= 0; --i)
            if (uzywany(i)) {
                s.WybranyPunktKorekty = i;
                return;
            }
    };
    if (!PrawidlowaKorekta(c)) {
        // No curve chosen: nothing to move, whatever the key.
        if (klawisz != TKlawisz::Inny && klawisz != TKlawisz::Jeden) ++k.Sygnaly;
        return;
    }
    switch (klawisz) {
    // Home acts like PageUp here: it moves one used point down, not to the first point. At index
    // 0, or with no selection (-1), it only signals.
    case TKlawisz::PageUp:
    case TKlawisz::Home:
        if (w < 1)
            ++k.Sygnaly;
        else
            wybierzPonizej(w);
        break;
    case TKlawisz::PageDown:
    case TKlawisz::End:
        // From the last slot the key signals. Otherwise the selection steps up to the next used
        // point and stays put when none is found; with no selection the search starts at index 0.
        if (w >= PunktyKorekty - 1) {
            ++k.Sygnaly;
            break;
        }
        for (int i = w + 1; i < PunktyKorekty; ++i)
            if (uzywany(i)) {
                s.WybranyPunktKorekty = i;
                break;
            }
        break;
    case TKlawisz::Lewo: {
        // A KX limit of 0 and 255 applies only at offset 128; any other valid offset is limited to
        // 98 and 228.
        const int granica = temperatura ? 98 : 0;
        // Only interior points 1 to 6 move sideways, and a point at the left limit signals. For
        // example, on a 98-limited curve a point at 98 cannot go left, but one at 99 can.
        if (w < 1 || w > 6 || KX(o, c, w) <= granica) {
            ++k.Sygnaly;
            break;
        }
        // When a used point sits exactly one step to the left, the selection jumps to it instead
        // of moving, so this key never puts two points on one KX value. For example, moving from
        // 120 with a neighbour at 119 selects that neighbour.
        for (int i = 0; i < w; ++i)
            if (uzywany(i) && KX(o, c, i) == KX(o, c, w) - 1) {
                s.WybranyPunktKorekty = i;
                k.Odmaluj = true;
                return;
            }
        // Only this point is reported (a = w, b = 1). Normalization widens the report to the whole
        // curve if the move reorders points.
        UstawKX(o, c, w, KX(o, c, w) - 1);
        NormalizujKrzywaKorekty(s, o, w, 1, k);
        break;
    }
    case TKlawisz::Prawo: {
        const int granica = temperatura ? 228 : 255;
        // x is a byte: a point at 255 has nowhere to go.
        if (w < 1 || w > 6 || KX(o, c, w) > granica || KX(o, c, w) >= 255) {
            ++k.Sygnaly;
            break;
        }
        // This mirrors the left move: scanning from the top finds a used point one step to the
        // right and selects it instead.
        for (int i = PunktyKorekty - 1; i > w; --i)
            if (uzywany(i) && KX(o, c, i) == KX(o, c, w) + 1) {
                s.WybranyPunktKorekty = i;
                k.Odmaluj = true;
                return;
            }
        UstawKX(o, c, w, KX(o, c, w) + 1);
        NormalizujKrzywaKorekty(s, o, w, 1, k);
        break;
    }
    case TKlawisz::Gora:
    case TKlawisz::Dol:
        // Up and Down change KY by one, kept in 64..192 by ZmienPunktKorekty. With no selection
        // (-1), every used point moves.
        ZmienPunktKorekty(s, o, w, klawisz == TKlawisz::Gora ? 1 : -1, k);
        break;
    case TKlawisz::Insert: {
        // Finds the first free slot from index 1. When that is the last slot, or there is none,
        // the key only signals.
        int i = 1;
        while (i < PunktyKorekty && uzywany(i))
            ++i;
        if (i >= PunktyKorekty - 1) {
            ++k.Sygnaly;
            break;
        }
        int j = i;
        while (j < PunktyKorekty - 1 && !uzywany(j))
            ++j;
        // The new point goes halfway between slot i-1 and the next used slot j (for example, 100
        // and 160 give 130). It takes the current TablicaKorekty value at that x, clamped to
        // 64..192, so it starts on the curve as drawn.
        const int x = (KX(o, c, i - 1) + KX(o, c, j)) / 2;
        UstawKX(o, c, i, x);
        UstawKY(o, c, i, std::clamp<int>(o.TablicaKorekty[static_cast<std::size_t>(x)], 64, 192));
        s.WybranyPunktKorekty = i;
        NormalizujKrzywaKorekty(s, o, i, 1, k);
        break;
    }
    case TKlawisz::Delete:
        if (w < 1 || w > 6) {
            ++k.Sygnaly;
            break;
        }
        // Only interior points 1 to 6 can be deleted. Zero KX and KY make the slot unused; the
        // whole curve is then reported, and the selection drops to the next used point below.
        UstawKX(o, c, w, 0);
        UstawKY(o, c, w, 0);
        NormalizujKrzywaKorekty(s, o, 0, PunktyKorekty, k);
        wybierzPonizej(w);
        break;
    default:
        return;
    }
    // Every handled key, including one that only signalled, asks for a redraw; only unknown keys
    // return before this.
    k.Odmaluj = true;
}

// --- PRO: the minus/plus spins ---

void KlawiszPro(TStanWykresu& s, const TObrazyWykresu& o, TKlawisz klawisz, TSkutki& k) {
    // Both spins must be clickable; otherwise every key is ignored, with no signal and no redraw.
    if (!P(s, PMnoznik).Klikalny || !P(s, PBiegJalowy).Klikalny) return;
    switch (klawisz) {
    // Up and Down tick one spin and untick the other, so after either key exactly one is ticked.
    case TKlawisz::Gora:
        P(s, PMnoznik).Zaznaczony = true;
        P(s, PBiegJalowy).Zaznaczony = false;
        break;
    case TKlawisz::Dol:
        P(s, PMnoznik).Zaznaczony = false;
        P(s, PBiegJalowy).Zaznaczony = true;
        break;
    case TKlawisz::Prawo:
    case TKlawisz::Lewo: {
        // Right steps the ticked spin up by one and Left steps it down. Point 15 is passed, so
        // ZmienPunktMnoznika steps only that point when Standard(o) holds and every used point
        // otherwise.
        const int krok = klawisz == TKlawisz::Prawo ? 1 : -1;
        if (Zaznaczony(s, PMnoznik))
            ZmienPunktMnoznika(s, o, 15, krok, k);
        else if (Zaznaczony(s, PBiegJalowy))
            ZmienMnoznikBiegJalowy(s, o, krok, k);
        break;
    }
    default:
        return;
    }
    k.Odmaluj = true;
}

// --- Standard: the multiplier curve ---

void KlawiszMnoznika(TStanWykresu& s, const TObrazyWykresu& o, TKlawisz klawisz, TSkutki& k) {
    const int w = s.WybranyPunktMnoznika;
    // liczy picks the points the selection may land on: those within the chart's x range with a
    // nonzero MY value.
    const auto liczy = [&](int i) { return MX(o, i) <= s.ZakresX && MY(o, i) != 0; };
    // uzywany picks the points a moving point can run into: nonzero MY, and a nonzero MX except at
    // the ends 0 and 15, where MX is not checked.
    const auto uzywany = [&](int i) { return MY(o, i) != 0 && (i == 0 || i == 15 || MX(o, i) != 0); };
    const auto wybierzPonizej = [&](int od) {
        for (int i = od - 1; i >= 0; --i)
            if (liczy(i)) {
                s.WybranyPunktMnoznika = i;
                return;
            }
    };
    switch (klawisz) {
    case TKlawisz::PageUp:
    case TKlawisz::Home:
        if (w < 1)
            ++k.Sygnaly;
        else
            wybierzPonizej(w);
        break;
    case TKlawisz::PageDown:
    case TKlawisz::End:
        if (w > 14) {
            ++k.Sygnaly;
            break;
        }
        for (int i = w + 1; i < PunktyMnoznika; ++i)
            if (liczy(i)) {
                s.WybranyPunktMnoznika = i;
                break;
            }
        break;
    case TKlawisz::Lewo:
        // Only interior points 1 to 14 with a nonzero MX move left.
        if (w <= 0 || w >= 15 || MX(o, w) == 0) {
            ++k.Sygnaly;
            break;
        }
        for (int i = 0; i < w; ++i)
            if (uzywany(i) && MX(o, i) == MX(o, w) - 1) {
                s.WybranyPunktMnoznika = i;
                k.Odmaluj = true;
                return;
            }
        UstawMX(o, w, MX(o, w) - 1);
        // Only the point's own byte (PoczatekMnoznika + 2w, length 1) is reported, unless
        // normalization changes the curve and widens the report to all of it.
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * w, 1, false, k);
        break;
    case TKlawisz::Prawo:
        // x is a byte: a point at 255 has nowhere to go.
        if (w <= 0 || w >= 15 || MX(o, w) > s.ZakresX || MX(o, w) >= 255) {
            ++k.Sygnaly;
            break;
        }
        for (int i = 15; i > w; --i)
            if (uzywany(i) && MX(o, i) == MX(o, w) + 1) {
                s.WybranyPunktMnoznika = i;
                k.Odmaluj = true;
                return;
            }
        UstawMX(o, w, MX(o, w) + 1);
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * w, 1, false, k);
        break;
    case TKlawisz::Gora:
    case TKlawisz::Dol:
        ZmienPunktMnoznika(s, o, w, klawisz == TKlawisz::Gora ? 1 : -1, k);
        break;
    case TKlawisz::Insert: {
        int i = 1;
        // i is the first interior slot whose MX or MY is 0. j is the next slot above it holding
        // both, or 15 when none does.
        while (i < 15 && MX(o, i) != 0 && MY(o, i) != 0)
            ++i;
        int j = i;
        while (j < 15 && (MX(o, j) == 0 || MY(o, j) == 0))
            ++j;
        // An empty interior gets its first point at MX 100, with MY halfway between point 0 and
        // N(o, 95); for example, 120 and 80 give 100.
        if (i == 1 && j == 15) {
            UstawMX(o, 1, 100);
            UstawMY(o, 1, std::clamp((MY(o, 0) + N(o, 95)) / 2, 1, 255));
            s.WybranyPunktMnoznika = 1;
            EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2, 2, true, k);
        } else if (i == 15) {
            ++k.Sygnaly;
        } else if (w < 0 || w >= PunktyMnoznika) {
            // Nothing selected: no point to place the new one after.
            EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * i, 2, true, k);
        } else {
            // The new point goes 10 past the selected one when that stays below the point at j,
            // otherwise 1 past. For example, a selected point at 60 gives 70 with j at 90, and 61
            // with j at 65. It copies the selected MY, and normalization then sorts it into place.
            const int x = MX(o, w) + 10 < MX(o, j) ? MX(o, w) + 10 : MX(o, w) + 1;
            if (x > 255) {
                ++k.Sygnaly;
                break;
            }
            UstawMX(o, i, x);
            UstawMY(o, i, std::clamp(MY(o, w), 1, 255));
            s.WybranyPunktMnoznika = i;
            EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * i, 2, true, k);
        }
        break;
    }
    case TKlawisz::Delete:
        if (w < 1 || w > 14) {
            ++k.Sygnaly;
            break;
        }
        UstawMX(o, w, 0);
        UstawMY(o, w, 0);
        EdytujKrzywaMnoznika(s, o, PoczatekMnoznika + 2 * w, 2, true, k);
        wybierzPonizej(w);
        break;
    default:
        return;
    }
    k.Odmaluj = true;
}

} // namespace

void ObsluzKlawisz(TStanWykresu& s, const TObrazyWykresu& o, TKlawisz klawisz, int modyfikatory, TSkutki& k) {
    // The Ctrl key's own press does not stand between Ctrl+1 and the next "1".
    if (klawisz == TKlawisz::Modyfikator) return;
    // Ctrl+1 arms PoprzedniCtrl1, and every later non-modifier key clears or re-arms it. A 1
    // arriving while armed toggles PokazSzczegoly: Ctrl+1 then 1 toggles, but Ctrl+1, then another
    // key, then 1 does not.
    const bool ctrl1 = klawisz == TKlawisz::Jeden && (modyfikatory & MCtrl) != 0;
    if (klawisz == TKlawisz::Jeden && s.PoprzedniCtrl1) {
        s.PokazSzczegoly = !s.PokazSzczegoly;
        k.Odmaluj = true;
    }
    s.PoprzedniCtrl1 = ctrl1;

    // Only one editor gets the key: correction editing first, then PRO, then the multiplier curve.
    // With none active, the key only affects the Ctrl+1 state.
    if (EdycjaKorekty(s))
        KlawiszKorekty(s, o, klawisz, k);
    else if (Pro(o))
        KlawiszPro(s, o, klawisz, k);
    else if (EdycjaMnoznika(s, o))
        KlawiszMnoznika(s, o, klawisz, k);
}

// --- Rpm correction grid ---

void grdKorektySelectCell(TStanWykresu& s) {
    s.OdliczanieSiatki = 2;
}

bool grdKorektyKeyDown(const TObrazyWykresu& o, TKlawisz klawisz, int modyfikatory,
                       const TZaznaczenieSiatki& zaznaczenie, TSkutki& k) {
    // Returns false with nothing changed for any key other than Up or Down with Alt or Ctrl, and
    // also when no cell changes.
    if (klawisz != TKlawisz::Gora && klawisz != TKlawisz::Dol) return false;
    const bool alt = (modyfikatory & MAlt) != 0;
    const bool ctrl = (modyfikatory & MCtrl) != 0;
    if (!alt && !ctrl) return false;
    const int krok = klawisz == TKlawisz::Gora ? 1 : -1;
    TZaznaczenieSiatki z = zaznaczenie;
    // Alt covers the whole grid and wins over Ctrl. Ctrl clamps the selection to the grid's
    // columns and rows.
    if (alt) {
        z = TZaznaczenieSiatki{0, KolumnyMap - 1, 0, WierszeMap - 1};
    } else {
        z.PierwszyRekord = std::max(z.PierwszyRekord, 0);
        z.OstatniRekord = std::min(z.OstatniRekord, KolumnyMap - 1);
        z.NajnizszyBajt = std::max(z.NajnizszyBajt, 0);
        z.NajwyzszyBajt = std::min(z.NajwyzszyBajt, WierszeMap - 1);
    }
    bool zmiana = false;
    for (int r = z.PierwszyRekord; r <= z.OstatniRekord; ++r)
        for (int j = z.NajnizszyBajt; j <= z.NajwyzszyBajt; ++j) {
            std::uint8_t& v = o.KorektaObrotow[Komorka(r, j)];
            // Each cell moves by one but stays within 50..150; a cell already at the limit is left
            // as it is.
            if (krok > 0 && v < 150) {
                ++v;
                zmiana = true;
            } else if (krok < 0 && v > 50) {
                --v;
                zmiana = true;
            }
        }
    if (!zmiana) return false;
    // Cells go to the controller numbered record x (bytes per record) + byte, in
    // the controller's own map shape; cells outside it stay here.
    const int bajty = o.BajtyRekordu;
    if (alt) {
        if (o.Rekordy * bajty > 0) k.Zglos(4, 0, o.Rekordy * bajty);
    } else {
        // Ctrl reports one contiguous run from the first selected cell to the last, clipped to the
        // record count and bytes per record. For example, with 16 bytes per record, records 2..3
        // and bytes 4..5 give start 36 and length 18, which includes the cells between the rows.
        const int ostatniRekord = std::min(z.OstatniRekord, o.Rekordy - 1);
        const int najwyzszyBajt = std::min(z.NajwyzszyBajt, bajty - 1);
        if (z.PierwszyRekord <= ostatniRekord && z.NajnizszyBajt <= najwyzszyBajt) {
            const int a = bajty * z.PierwszyRekord + z.NajnizszyBajt;
            k.Zglos(4, a, bajty * ostatniRekord + najwyzszyBajt - a + 1);
        }
    }
    k.OdswiezSiatke = true;
    return true;
}

void grdKorektyDblClick(TStanWykresu& s, TSkutki& k) {
    // Toggles between 0 and 1; LinieKursora draws the table cross only while the value is 0.
    s.PodswietlenieKursora = s.PodswietlenieKursora == 0 ? 1 : 0;
    k.Przelicz = true;
    k.Odmaluj = true;
}

unsigned KolorKomorkiKorekty(int v) {
    // 100 gives 0xFFFFFF. Above it, the two upper bytes drop by 8 per step plus 16 while the low
    // byte stays 0xFF: 101 gives 0xE7E7FF, and 130 or more gives 0x0000FF.
    if (v == 100) return 0xFFFFFF;
    if (v > 100) {
        const auto g = static_cast<unsigned>(255 - std::min(8 * (v - 100) + 16, 255));
        return 0x0000FF | g << 8 | g << 16;
    }
    const int t = std::max(8 * (v - 100) - 16, -255);
    return static_cast<unsigned>(0xFF0000 + 257 * t);
}

std::string TekstKomorki(const TObrazyWykresu& o, int rekord, int wiersz) {
    // Out-of-range indices give an empty string; otherwise the value is shown relative to 100, so
    // 100 reads 0 and 95 reads -5.
    if (rekord < 0 || rekord >= KrokRekordu || wiersz < 0 || wiersz >= KrokRekordu) return {};
    return std::to_string(static_cast<int>(o.KorektaObrotow[Komorka(rekord, wiersz)]) - 100);
}

} // namespace wykres3d
