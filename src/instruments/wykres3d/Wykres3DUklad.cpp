// The chart's layout: the button bar, the rectangles of each view and the
// static picture (frames, grid lines, scales, captions, table headers), the
// correction grid's placement and the table-cell painter.
#include "Wykres3DRysowanie.h"
#include "Wykres3DWewn.h"

#include <string>

namespace wykres3d {

using namespace wewn;

namespace {

// Colours are given in the 0x00BBGGRR order that the state's colour fields use. TekstOkna and
// TekstSzary are the caption colours of clickable and unclickable bar buttons.
constexpr unsigned Czarny = 0x000000;
constexpr unsigned Bialy = 0xFFFFFF;
constexpr unsigned Szary = 0x808080;
constexpr unsigned JasnoSzary = 0xC0C0C0;
constexpr unsigned Granatowy = 0x800000;
constexpr unsigned Zielony = 0x008000;
constexpr unsigned ZielonyJasny = 0x00FF00;
constexpr unsigned Pomaranczowy = 0x00A0FF;
constexpr unsigned TekstOkna = Czarny; // text of an active control
constexpr unsigned TekstSzary = Szary; // text of an inactive one

// The button bar lies between these x.
constexpr int PasekLewy = 4;
// Every drawn bar button spans x from PasekLewy to PasekPrawy. Wysrodkowany centres captions in
// these 110 pixels.
constexpr int PasekPrawy = 114;

// Truncates toward zero, as static_cast does. Trunc(400 - 62.5) gives 337, and a negative value
// moves up: -2.7 gives -2.
int Trunc(double v) {
    return static_cast<int>(v);
}

std::string Calkowita(int v) {
    return std::to_string(v);
}

// Appended, not "+" + string: GCC 12 warns falsely (-Wrestrict) on the latter
// in optimised builds.
std::string ZPlusem(int v) {
    // Only positive values get a '+'. Zero stays "0" and negatives keep their own '-', so -2, 0
    // and 2 give "-2", "0" and "+2".
    std::string w = v > 0 ? std::string(1, '+') : std::string();
    return w += std::to_string(v);
}

// There is no range check here, so indeks must lie inside k.Teksty. Napis checks a button's index
// against LiczbaTekstow before it calls this.
const std::string& Tekst(const TKontekstRysowania& k, int indeks) {
    return k.Teksty[static_cast<std::size_t>(indeks)];
}

// A button whose Napis lies outside 0..LiczbaTekstow-1 gets the static empty string. The returned
// reference therefore stays valid after the call.
const std::string& Napis(const TStanWykresu& s, const TKontekstRysowania& k, int przycisk) {
    const int n = s.Przyciski[static_cast<std::size_t>(przycisk)].Napis;
    static const std::string pusty;
    return n >= 0 && n < LiczbaTekstow ? Tekst(k, n) : pusty;
}

// The tick is a three-point, 3-pixel polyline inside the box that PoleWyboru draws (x 8..20 from
// g+3). The pen is then reset to 1-pixel black, because the caller goes on drawing with the same
// canvas.
void Haczyk(TPlotno& p, int g, unsigned kolor) {
    p.Pioro = {kolor, 3, TStylPiora::Ciagly};
    const TPunkt punkty[] = {{9, g + 7}, {13, g + 14}, {20, g + 1}};
    p.Polyline(punkty);
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
}

// The box is filled with the chart background. The brush is left empty so that later captions on
// the bar are drawn without a filled background.
void PoleWyboru(TPlotno& p, int g) {
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
    p.Rectangle(8, g + 3, 20, g + 16);
    p.Pedzel.Styl = TStylPedzla::Pusty;
}

// Example: a caption 50 wide starts at 4 + (110 - 50) / 2 = 34. A caption wider than 110 pixels
// starts left of PasekLewy.
int Wysrodkowany(const TPlotno& p, std::string_view tekst) {
    return PasekLewy + (PasekPrawy - PasekLewy - p.TextWidth(tekst)) / 2;
}

// --- Button bar ---

void PasekPrzyciskow(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    // Walks the buttons in index order and stacks each shown one below the last. g and d are the
    // top and bottom of the next 20-pixel slot: they advance 22 after a button, and 8 + 15 around
    // a label. Klikalny is cleared for every button first, so only buttons drawn active in this
    // pass can be clicked.
    const TObrazyWykresu& o = k.O;
    const int H = k.Wysokosc;
    const bool pro = Pro(o);
    const bool spinJalowy = (N(o, 118) & 0x08) != 0;
    const bool korektaObrotow = Zaznaczony(s, PKorektaObrotow);
    // Views 0..14 each map to one bit of MaskaWidokow. Any other view gives 0, which hides every
    // button, so the developer bit 0x8000 is never a view's bit.
    const int bitWidoku = s.Widok >= 0 && s.Widok < 15 ? 1 << s.Widok : 0;
    int g = 4, d = 24;
    // Set when PObd is drawn active. PBank has a higher index than PObd, so this is already known
    // when PBank is tested.
    bool obdAktywny = false;
    for (int i = 0; i < LiczbaPrzyciskow; ++i) {
        przycisk& b = P(s, i);
        b.Klikalny = false;
        // Stan 0, or a mask without this view's bit, hides the button. Its rectangle becomes -1 on
        // every side, and Zawiera can never contain a point there because it needs Lewy < x <
        // Prawy.
        if (b.Stan == 0 || (b.MaskaWidokow & bitWidoku) == 0) {
            b.Lewy = b.Gora = b.Prawy = b.Dol = -1;
            continue;
        }
        const std::string& napis = Napis(s, k, i);
        if (b.Rodzaj == RPEtykieta) {
            // The PAlgorytm label is never drawn. The other labels depend on the rpm correction,
            // PRO mode and bit 0x08 of byte 118.
            if (i == PAlgorytm) continue;
            if (i == PWidokEtykieta && !korektaObrotow) continue;
            if (i == PMnoznikEtykieta && !pro) continue;
            if (i == PBiegJalowyEtykieta && !(pro && spinJalowy)) continue;
            // The erase label jumps near the window's bottom: its text goes at H-61, and the first
            // erase button then takes H-46..H-26.
            if (i == PKasujEtykieta) {
                g = H - 61;
                d = g + 20;
            } else if (i == PMnoznikEtykieta && spinJalowy && H / 2 > g + 37) {
                // With the idle multiplier shown, the multiplier label moves to H/2-37. This
                // happens only when that point lies below the running position, so the bar never
                // moves up.
                g = H / 2 - 37;
                d = g + 20;
            } else {
                // Other labels leave an 8-pixel gap above them. After the text, g and d move 15
                // more, so a label takes 23 pixels of the bar.
                g += 8;
                d += 8;
            }
            p.Czcionka = {8, false, Granatowy};
            p.Pedzel.Styl = TStylPedzla::Pusty;
            p.TextOut(Wysrodkowany(p, napis), g, napis);
            g += 15;
            d += 15;
            continue;
        }
        if (i == PStandard || i == PPro || i == PSondaLambda) continue;
        if (i == PMnoznik && !pro) continue;
        if (i == PBiegJalowy && !(pro && spinJalowy)) continue;
        if (i == PUstawienie && !pro) continue;
        if (i == PAdaptacja && !(pro && (N(o, 119) & 0x20) != 0)) continue;
        // Indexes 0 through PPro are never shown on the correction view.
        if (i <= PPro && s.Widok == WidokKorekty) continue;
        if ((i == PTabela || i == PJednostka || i == PObd) && !korektaObrotow) continue;
        if (i == PObd && s.TrybBankowObd == 0) continue;
        // PBank needs PObd drawn active earlier in this same pass, and OBD bank mode 2.
        if (i == PBank && !(obdAktywny && s.TrybBankowObd == 2)) continue;

        // Each button face is a rounded box in the background colour. An 8-pixel stripe in the
        // first background shade runs across its upper part.
        p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
        p.Pedzel = {s.KolorTla, TStylPedzla::Pelny};
        p.RoundRect(PasekLewy, g, PasekPrawy, d, 5);
        p.Pioro = {s.OdcienieTla[0], 8, TStylPiora::Ciagly};
        p.Linia(12, g + 6, 106, g + 6);
        p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
        p.Pedzel.Styl = TStylPedzla::Pusty;
        // Only Stan 1 makes a button clickable. Stan 2 is drawn with grey text and keeps Klikalny
        // false.
        b.Klikalny = b.Stan == 1;
        const unsigned kolor = b.Klikalny ? TekstOkna : TekstSzary;
        if (i == PObd) obdAktywny = b.Stan == 1;
        p.Czcionka = {8, false, kolor};

        switch (b.Rodzaj) {
        case RPPrzycisk: {
            p.Czcionka.Pogrubiona = true;
            // The setting button is drawn grey while it is not selected, even when it is active.
            if (i == PUstawienie && !b.Zaznaczony) p.Czcionka.Kolor = TekstSzary;
            b.Zapas = Wysrodkowany(p, napis);
            p.TextOut(b.Zapas, g + 3, napis);
            p.Czcionka = {8, false, kolor};
            if (i == PAdaptacja) {
                PoleWyboru(p, g);
                if (b.Zaznaczony) Haczyk(p, g, Zielony);
            }
            break;
        }
        case RPKasowanie:
            b.Zapas = Wysrodkowany(p, napis);
            p.TextOut(b.Zapas, g + 3, napis);
            break;
        case RPJednostka:
            if (!Zaznaczony(s, PTabela)) p.Czcionka.Kolor = TekstSzary;
            p.TextOut(24, g + 3, Tekst(k, Zaznaczony(s, PJednostka) ? TekstProcent : TekstMs));
            break;
        case RPBank: {
            static constexpr const char* banki[] = {" 1", " 2", " 1 + 2", " 1 & 2"};
            // WybranyBank 0..2 picks its own suffix. Any other value uses the last one.
            const int bank = s.WybranyBank >= 0 && s.WybranyBank <= 2 ? s.WybranyBank : 3;
            if (!Zaznaczony(s, PObd) && s.Widok == WidokKorekty) p.Czcionka.Kolor = TekstSzary;
            p.TextOut(24, g + 3, napis + banki[bank]);
            break;
        }
        case RPMinusPlus: {
            // The two minus/plus selections exclude each other. When both are set, the idle one is
            // cleared during drawing, so the main multiplier wins.
            if (Zaznaczony(s, PMnoznik) && Zaznaczony(s, PBiegJalowy)) P(s, PBiegJalowy).Zaznaczony = false;
            // The main multiplier shows byte 95 and the idle one shows byte 56 less 128, both
            // times 0.01. For example, byte 56 at 140 shows 0.12.
            const int wartosc = i == PMnoznik ? N(o, 95) : N(o, 56) - 128;
            p.Pedzel = {Bialy, TStylPedzla::Pelny};
            p.Rectangle(5, g + 1, 53, d - 1);
            p.Pedzel.Styl = TStylPedzla::Pusty;
            p.Czcionka = {10, true, kolor};
            p.TextOut(11, g + 2, p.Format("0.00", wartosc * 0.01));
            // Both halves of the minus/plus pair are orange only while the widget has focus and
            // this multiplier is selected.
            p.Pedzel = {k.Fokus && b.Zaznaczony ? Pomaranczowy : s.KolorTla, TStylPedzla::Pelny};
            p.RoundRect(83, g + 1, 113, d - 1, 5);
            p.RoundRect(53, g + 1, 83, d - 1, 5);
            p.Pedzel.Styl = TStylPedzla::Pusty;
            p.TextOut(67, g + 2, "-");
            p.TextOut(93, g + 2, "+");
            p.Czcionka = {8, false, kolor};
            break;
        }
        case RPRadio:
        case RPPole: {
            // In standard mode the bars field shows the multiplier caption instead of its own.
            const std::string& tekst = i == PSlupki && Standard(o) ? Tekst(k, TekstMnoznika) : napis;
            // The correction radios, PKorektaObrotow..PKorekta5, have no checkbox. The selected
            // one gets a greener face, and its text starts at x 9 instead of 24.
            if (i >= PKorektaObrotow && i <= PKorekta5) {
                if (b.Zaznaczony) {
                    p.Pedzel = {0xC3E4C0, TStylPedzla::Pelny};
                    p.RoundRect(PasekLewy, g, PasekPrawy, d, 5);
                    p.Pioro = {0xD6EDD3, 8, TStylPiora::Ciagly};
                    p.Linia(12, g + 6, 106, g + 6);
                    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
                    p.Pedzel.Styl = TStylPedzla::Pusty;
                }
                p.TextOut(9, g + 3, tekst);
            } else {
                p.TextOut(24, g + 3, tekst);
                PoleWyboru(p, g);
                // A field's tick takes the field's own Kolor. A radio's tick is bright green.
                if (b.Zaznaczony) Haczyk(p, g, b.Rodzaj == RPPole ? b.Kolor : ZielonyJasny);
            }
            break;
        }
        default:
            break;
        }
        // Only drawn buttons receive their slot as a rectangle. Labels never get one, so they keep
        // -1 or an old value, and Klikalny stays false for them.
        b.Lewy = PasekLewy;
        b.Gora = g;
        b.Prawy = PasekPrawy;
        b.Dol = d;
        g += 22;
        d += 22;
    }
}

// --- Rectangles ---

void Prostokaty(TStanWykresu& s, const TKontekstRysowania& k) {
    // Sets the plot rectangle and the table and grid pitches from the window size, depending on
    // the view. Fields that the current view does not lay out keep their previous values.
    const TObrazyWykresu& o = k.O;
    const int W = k.Szerokosc, H = k.Wysokosc;
    const bool korektaObrotow = Zaznaczony(s, PKorektaObrotow);
    const bool wykresSlupkowy = s.Widok == WidokTabeli && Zaznaczony(s, PSlupki);
    // Below the fixed margins nothing gets a negative size.
    const auto dodatni = [](int v) { return std::max(v, 0); };
    if (s.Widok == WidokOdchylki || s.Widok == WidokMapy2D || (s.Widok == WidokKorekty && !korektaObrotow)) {
        s.ObszarSzerokosc = dodatni(W - 178);
        // Example, deviation view with H=400: Trunc(337.5) = 337, less 40, gives a height of 297
        // with the bottom at 322. The correction view drops the H/10 term.
        s.ObszarWysokosc = dodatni(Trunc(H - 62.5) - (s.Widok == WidokKorekty ? 0 : H / 10));
        s.ObszarLewy = 143;
        s.ObszarDol = s.ObszarWysokosc + 25;
    }
    if (s.Widok == WidokTabeli || (s.Widok == WidokKorekty && korektaObrotow)) {
        // A non-zero byte 184 leaves 20 pixels free at the top instead of 4.
        const int gora = N(o, 184) != 0 ? 20 : 4;
        // Twenty-six rows share the height. With H=400 and gora 4, rows get 392 / 26 = 15 pixels.
        // With W=800, columns get 678 / 21 = 32 pixels. The remainders are dropped.
        s.WysokoscWiersza = dodatni((H - gora - 4) / WierszeTabeli);
        s.SzerokoscKolumny = dodatni((W - 122) / KolumnyTabeli);
        s.TabelaLewa = 118;
        s.TabelaDol = gora + WierszeTabeli * s.WysokoscWiersza;
        if (wykresSlupkowy) {
            // The bar chart halves the rows, so the table fills the upper half. The plot sits
            // below it, with its bottom at Trunc(H - 37.5).
            s.WysokoscWiersza /= 2;
            s.TabelaDol = gora + WierszeTabeli * s.WysokoscWiersza;
            s.ObszarSzerokosc = dodatni(W - 178);
            s.ObszarWysokosc = dodatni(H / 2 - 58);
            s.ObszarLewy = 143;
            s.ObszarDol = Trunc(H - 37.5);
        }
        if (s.Widok == WidokKorekty) {
            // The correction view recomputes the rows from H-8 and gives the grid the same
            // pitches. With a table or OBD table also shown, both halve.
            s.WysokoscWiersza = dodatni((H - 8) / WierszeTabeli);
            s.SiatkaWysokoscWiersza = s.WysokoscWiersza;
            s.SiatkaSzerokoscKolumny = dodatni((W - 122) / KolumnyTabeli);
            s.SiatkaLewa = 118;
            s.SiatkaGora = 4;
            if (Zaznaczony(s, PTabela) || Zaznaczony(s, PObd)) {
                s.WysokoscWiersza /= 2;
                s.SiatkaWysokoscWiersza /= 2;
                if (s.PolowkiZamienione & 2) {
                    s.TabelaDol = H / 2 + WierszeTabeli * s.WysokoscWiersza + 4;
                } else {
                    // In this branch the grid takes the lower half from H/2+4, and the table ends
                    // 26 rows plus 4 pixels below the top.
                    s.SiatkaGora = H / 2 + 4;
                    s.TabelaDol = WierszeTabeli * s.WysokoscWiersza + 4;
                }
            }
        }
    }
    // The cell font follows the column width when three rows are at least as tall as a column is
    // wide, and the row height otherwise. Example: rows 15 and columns 32 give 45 >= 32, so
    // Trunc(3.84 + 4) = 7. The font is never below 1.
    s.CzcionkaKomorki = 3 * s.WysokoscWiersza >= s.SzerokoscKolumny ? Trunc(0.12 * s.SzerokoscKolumny + 4)
                                                                    : Trunc(0.29 * s.WysokoscWiersza + 4);
    s.CzcionkaKomorki = std::max(s.CzcionkaKomorki, 1);
}

// --- Plot frame and scales ---

void Ramka(const TStanWykresu& s, TPlotno& p) {
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    p.Pioro = {Szary, 1, TStylPiora::Ciagly};
    p.Pedzel = {Bialy, TStylPedzla::Pelny};
    p.Rectangle(L, D - Hh - 1, L + Sz + 2, D + 1);
}

void RamkaWykresu(const TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    const TObrazyWykresu& o = k.O;
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    const bool pro = Pro(o);
    // A non-positive ZakresX falls back to 200, which keeps the divisions by zakres away from
    // zero.
    const int zakres = s.ZakresX > 0 ? s.ZakresX : 200;
    Ramka(s, p);

    p.Pioro = {JasnoSzary, 1, TStylPiora::Kropki};
    for (int j = 1; j <= 4; ++j) {
        const int y = D - j * Hh / 5;
        p.Linia(L, y, L + Sz, y);
    }
    if (zakres == 255) {
        for (int j = 1; j <= 5; ++j) {
            const int x = Trunc(Sz * 0.1957 * j + L);
            p.Linia(x, D - Hh, x, D);
        }
    } else {
        for (int j = 1; j <= 4; ++j) {
            const int x = L + j * Sz / 5;
            p.Linia(x, D - Hh, x, D);
        }
    }
    p.Pioro = {Szary, 1, TStylPiora::Ciagly};
    // In the PRO deviation and table views, the zero line sits half way up, where j=0 of the
    // -4..+4 scale lands. Otherwise it sits at 2/5, the zero of the -2..+2 scale.
    const int zero =
        pro && (s.Widok == WidokOdchylki || s.Widok == WidokTabeli) ? Trunc(D - Hh * 0.5) : D - Hh * 2 / 5;
    p.Linia(L, zero, L + Sz, zero);

    // Time scale.
    p.Czcionka = {8, false, Czarny};
    p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
    const int krok = zakres == 255 ? 50 : 20;
    // Ticks fall every 20, or every 50 at range 255, and are labelled J/10. Range 200 gives 0, 2 …
    // 20. Range 255 gives 0, 5 … 25, with the last tick at 250.
    for (int J = 0; J <= zakres; J += krok) {
        const int x = J * Sz / zakres + L;
        p.Linia(x, D, x, D + 6);
        p.TextOut(x - 4, D + 6, Calkowita(J / 10));
    }
    const std::string& czas = Tekst(k, TekstCzasu);
    p.TextOut(L + Sz - p.TextWidth(czas), D + 20, czas);

    // Left scale.
    const auto etykietaLewa = [&](int y, const std::string& t) {
        p.Linia(L - 6, y, L, y);
        p.TextOut(L - 6 - p.TextWidth(t), y - 6, t);
    };
    std::string podpis;
    if (s.Widok == WidokMapy2D) {
        const bool cisnienie = (N(o, 31) & 0x02) != 0;
        // Left labels run from 0 to 100 in steps of 10. They are scaled by 1 without bit 0x02 of
        // byte 31. With that bit, they are scaled by 0.02 when byte 0 is 1 and by 0.01 otherwise,
        // so 100 shows as 2 or 1.
        const double skala = !cisnienie ? 1 : N(o, 0) == 1 ? 0.02 : 0.01;
        for (int K = 0; K <= 100; K += 10)
            etykietaLewa(D - K * Hh / 100, p.Liczba(K * skala));
        podpis = cisnienie ? Tekst(k, TekstCisnienia) : Tekst(k, TekstObciazenia);
    } else {
        // PRO labels -4..+4 sit at (j+5)/10 of the height. Standard labels -4..+4 step by two and
        // sit at (j+4)/10, so j=-2 puts "-4" at 2/10.
        const int od = pro ? -4 : -2, przesuniecie = pro ? 5 : 4, mnoznik = pro ? 1 : 2;
        for (int j = od; j <= -od; ++j)
            etykietaLewa(D - (j + przesuniecie) * Hh * 10 / 100, ZPlusem(mnoznik * j));
        podpis = Tekst(k, TekstBenzyny) + "-" + Tekst(k, TekstGazu) + Tekst(k, TekstMs);
    }
    p.TextOut(L - 22, D - Hh - 20, podpis);

    // Right scale: the multiplier.
    if (!pro) {
        // Standard mode's right scale reads 0.0..2.5 in steps of 0.5. It doubles to 0.0..5.0 when
        // SkalaMnoznika exceeds 250.
        for (int j = 0; j <= 25; j += 5) {
            const int y = D - j * Hh / 25;
            p.Linia(L + Sz, y, L + Sz + 6, y);
            p.TextOut(L + Sz + 8, y - 6, p.Format("0.0", j * 0.1 * (s.SkalaMnoznika > 250 ? 2 : 1)));
        }
        const std::string& mnoznik = Tekst(k, TekstMnoznika);
        p.TextOut(L + Sz - p.TextWidth(mnoznik), D - Hh - 20, mnoznik);
    }

    // The rich and lean captions are drawn only above 160 pixels of plot height.
    if (pro && (s.Widok == WidokOdchylki || s.Widok == WidokTabeli) && Hh > 160) {
        p.Czcionka.Kolor = Szary;
        p.Pedzel = {Bialy, TStylPedzla::Pelny};
        const std::string& bogata = Tekst(k, TekstBogatej);
        const std::string& uboga = Tekst(k, TekstUbogiej);
        p.TextOut(L + (Sz - p.TextWidth(bogata)) / 2, Trunc(D - 0.75 * Hh + 1), bogata);
        p.TextOut(L + (Sz - p.TextWidth(uboga)) / 2, Trunc(D - 0.25 * Hh - 13), uboga);
    }

    // The legend is drawn only for plots wider than 150 pixels. The gas text starts 8 pixels after
    // the measured petrol text.
    if (Sz > 150) {
        p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
        const std::string benzyna = "----" + Tekst(k, TekstBenzyny);
        p.Czcionka.Kolor = s.KolorBenzyny;
        p.TextOut(L, D + 20, benzyna);
        p.Czcionka.Kolor = s.KolorGazu;
        p.TextOut(L + p.TextWidth(benzyna) + 8, D + 20, "----" + Tekst(k, TekstGazu));
    }
}

// --- Tables ---

struct TDopasowanie {
    TCzcionka Czcionka;
    int Kolumny = 1;
};

// The font of a table's headers. `boczne` (the row headers; the corner is
// fitted to what they leave, by RozciagniecieNaroznika) must fit
// `szerokoscBoczna`; `obroty` (the rpm headers) `szerokoscObrotow` in one
// column, each further column of a run adding `szerokoscKolumny`; all no taller
// than `wysokosc`. The cell font `poczatkowa` is kept while they fit; else
// smaller, not below the smallest readable size, then narrower faces; then the
// rpm headers span columns; only row headers that fit nothing else go below the
// smallest size.
TDopasowanie DopasujNaglowki(const TNarzedziaTekstu& n, TCzcionka poczatkowa,
                             const std::vector<std::string>& boczne, const std::vector<std::string>& obroty,
                             int szerokoscBoczna, int wysokosc, int szerokoscObrotow, int szerokoscKolumny) {
    // Measures the widest and the tallest text of a list separately; the two may come from
    // different texts.
    const auto najszerszy = [&](const std::vector<std::string>& teksty, const TCzcionka& c) {
        TRozmiarTekstu m;
        for (const std::string& t : teksty) {
            const TRozmiarTekstu r = n.Zmierz(t, c);
            m.Szerokosc = std::max(m.Szerokosc, r.Szerokosc);
            m.Wysokosc = std::max(m.Wysokosc, r.Wysokosc);
        }
        return m;
    };
    const auto bocznePasuja = [&](const TCzcionka& c) {
        return najszerszy(boczne, c).Szerokosc <= szerokoscBoczna;
    };
    const auto obrotyPasuja = [&](const TCzcionka& c, int kolumny) {
        return najszerszy(obroty, c).Szerokosc <= szerokoscObrotow + (kolumny - 1) * szerokoscKolumny;
    };
    // A full fit needs both width limits, and both lists no taller than the row.
    const auto pasuja = [&](const TCzcionka& c, int kolumny) {
        return bocznePasuja(c) && obrotyPasuja(c, kolumny) && najszerszy(boczne, c).Wysokosc <= wysokosc &&
               najszerszy(obroty, c).Wysokosc <= wysokosc;
    };
    TDopasowanie d{poczatkowa, 1};
    TCzcionka& c = d.Czcionka;
    // Step one shrinks the size at full width down to NajmniejszaCzcionka. A starting size below
    // it is raised to it.
    while (c.Rozmiar > NajmniejszaCzcionka && !pasuja(c, 1))
        --c.Rozmiar;
    c.Rozmiar = std::max(c.Rozmiar, NajmniejszaCzcionka);
    // Step two tries narrower faces at that size. The first full fit returns, with one rpm column
    // per header.
    for (const int r : Rozciagniecia) {
        c.Rozciagniecie = r;
        if (pasuja(c, 1)) return d;
    }
    // Otherwise the row headers pick the first face that fits their width, or stay on the
    // narrowest if none does. Only if they still overflow does the size go below the minimum.
    for (const int r : Rozciagniecia) {
        c.Rozciagniecie = r;
        if (bocznePasuja(c)) break;
    }
    while (c.Rozmiar > 1 && !bocznePasuja(c))
        --c.Rozmiar;
    // Rpm headers then span more columns until their width fits, up to KolumnyMap. Example: widest
    // rpm 40, szerokoscObrotow 29, columns 32. One column allows 29, which fails; two allow 61, so
    // Kolumny is 2.
    while (d.Kolumny < KolumnyMap && !obrotyPasuja(c, d.Kolumny))
        ++d.Kolumny;
    return d;
}

// The letter width of a table's corner: the headers' font `c`, narrower until
// `tekst` fits `szerokosc`; the narrowest face where none does (the text is
// then cut, and its tooltip shows it).
int RozciagniecieNaroznika(const TNarzedziaTekstu& n, std::string_view tekst, TCzcionka c, int szerokosc) {
    // The loop stops at the first face that fits. When none fits, c keeps the last, narrowest one.
    for (const int r : Rozciagniecia) {
        c.Rozciagniecie = r;
        if (n.Zmierz(tekst, c).Szerokosc <= szerokosc) break;
    }
    return c.Rozciagniecie;
}

// The corner text follows the petrol and gas selection. With neither selected it is empty, which
// always fits, so no tooltip is kept.
std::string TekstNaroznika(const TStanWykresu& s, const TKontekstRysowania& k) {
    const bool benzyna = Zaznaczony(s, PBenzyna), gaz = Zaznaczony(s, PGaz);
    if (benzyna && gaz) return Tekst(k, TekstNaroznikaObu);
    if (benzyna) return Tekst(k, TekstNaroznikaBenzyny);
    if (gaz) return Tekst(k, TekstNaroznikaGazu);
    return {};
}

// Draws the table frame and chooses the header and corner fonts, storing both in s. It then draws
// every header and all 500 map or OBD cells, and sets the 4 x 5 block font.
void RamkaTabeli(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, bool obd) {
    const TObrazyWykresu& o = k.O;
    const int TL = s.TabelaLewa, TD = s.TabelaDol, WW = s.WysokoscWiersza, SK = s.SzerokoscKolumny;
    p.Pioro = {Szary, 1, TStylPiora::Ciagly};
    p.Pedzel = {Bialy, TStylPedzla::Pelny};
    p.Czcionka = {8, false, Czarny};
    p.Rectangle(TL, TD - WierszeTabeli * WW, TL + KolumnyTabeli * SK + 1, TD + 1);

    const bool cisnienie = (N(o, 31) & 0x02) != 0;
    // OBD row headers are (r+1)*4, giving 4..100. Map rows are (r+1)*m/25: m=100 gives 4..100, m=2
    // gives 0.08..2, and m=1 gives 0.04..1.
    const double m = !cisnienie ? 100 : N(o, 0) == 1 ? 2 : 1;
    std::vector<std::string> boczne, obroty;
    for (int r = 0; r < WierszeMap; ++r)
        boczne.push_back(p.Liczba(obd ? (r + 1) * 100 * 0.04 : (r + 1) * m / 25));
    // Rpm headers are (j+2)*300, so column 0 shows 600 and column 19 shows 6300.
    for (int j = 0; j < KolumnyMap; ++j)
        obroty.push_back(Calkowita((j + 2) * 300));
    // An rpm header stands against its cell's right border: two pixels kept
    // free at its left keep it apart from its neighbour. The corner takes the
    // headers' size as the correction grid's does: made narrower where it
    // must, and cut (its tooltip shows it) where even that fails.
    const TDopasowanie d =
        DopasujNaglowki(p.Narzedzia, {s.CzcionkaKomorki, s.Widok != WidokKorekty, Granatowy}, boczne, obroty,
                        SK - 2, WW, SK - 3, SK);
    s.CzcionkaNaglowkow = d.Czcionka;
    s.KolumnyNaNaglowek = d.Kolumny;
    const std::string naroznik = TekstNaroznika(s, k);
    s.CzcionkaNaroznika = d.Czcionka;
    s.CzcionkaNaroznika.Rozciagniecie = RozciagniecieNaroznika(p.Narzedzia, naroznik, d.Czcionka, SK - 2);
    // When even the narrowest face overflows SK-2, the whole corner text becomes the tooltip.
    // Otherwise the tooltip is cleared.
    const bool caly = p.Narzedzia.Zmierz(naroznik, s.CzcionkaNaroznika).Szerokosc <= SK - 2;
    s.PodpowiedzNaroznika = caly ? std::string() : naroznik;

    RysujKomorkeTabeli(s, k, p, -1, naroznik, KNaglowek, WierszeMap);
    // Runs of KolumnyNaNaglowek columns end at the last one; a shorter run is
    // left at the low-rpm end, labelled when its rpm fits.
    const int kn = s.KolumnyNaNaglowek;
    for (int j = 0; j < KolumnyMap;) {
        // Example with kn=3: 20 % 3 = 2, so columns 0-1 form the first run. It is labelled 900
        // only if that fits in 2*SK-3. Then come runs 2-4 (1800) through 17-19 (6300), each
        // labelled with its last column's rpm.
        const int dlugosc = j == 0 && KolumnyMap % kn ? KolumnyMap % kn : kn;
        const std::string& t = obroty[static_cast<std::size_t>(j + dlugosc - 1)];
        const bool miesci = p.Narzedzia.Zmierz(t, s.CzcionkaNaglowkow).Szerokosc <= dlugosc * SK - 3;
        RysujKomorkeTabeli(s, k, p, j, dlugosc == kn || miesci ? t : std::string(), KNaglowek, WierszeMap,
                           dlugosc);
        j += dlugosc;
    }
    for (int r = 0; r < WierszeMap; ++r)
        RysujKomorkeTabeli(s, k, p, -1, boczne[static_cast<std::size_t>(r)], KNaglowek, r);
    // The plain kinds KMapa and KObd are used here, so every cell is repainted and its status
    // stored, whatever StanKomorek held.
    for (int c = 0; c < KolumnyMap; ++c)
        for (int r = 0; r < WierszeMap; ++r)
            RysujKomorkeTabeli(s, k, p, c, {}, obd ? KObd : KMapa, r);

    // With a blank after it: a block's text as wide as its block ran into its
    // neighbours' ("-0.1-0.2-0.2") where the columns are narrow.
    const char* wzor = obd ? "-000 " : "-0.0 ";
    const char* wzorWysokosci = obd ? "-000" : "-0.0";
    // The block font is the largest size below 40 whose pattern fits the blocks. Map blocks are 4
    // columns by 5 rows; OBD blocks are 2 by 2.
    const int bloki = obd ? 2 : 4, wiersze = obd ? 2 : 5;
    s.CzcionkaBloku = SzukajCzcionki(40, [&](int rozmiar) {
        return p.Narzedzia.Zmierz(wzor, rozmiar, false).Szerokosc > bloki * SK ||
               p.Narzedzia.Zmierz(wzorWysokosci, rozmiar, false).Wysokosc > wiersze * WW;
    });
}

// --- Correction grid ---

TUkladSiatki Siatka(TStanWykresu& s, const TKontekstRysowania& k, const TNarzedziaTekstu& n) {
    // Builds the grid's description from the pitches set by Prostokaty, and stores the chosen
    // fonts in s. It also clears the grid cursor's column, so no cross from before the relayout
    // stays set.
    TUkladSiatki u;
    const bool pro = Pro(k.O);
    u.Akcja = TUkladSiatki::TAkcja::Pokaz;
    // A grid cell is one pixel smaller than its pitch, and never negative.
    u.SzerokoscKolumny = std::max(s.SiatkaSzerokoscKolumny - 1, 0);
    u.WysokoscWiersza = std::max(s.SiatkaWysokoscWiersza - 1, 0);
    u.Lewa = s.SiatkaLewa;
    u.Gora = s.SiatkaGora;
    // The grid's outer size adds 4 pixels to the 21 x 26 pitches.
    u.Szerokosc = KolumnyTabeli * s.SiatkaSzerokoscKolumny + 4;
    u.Wysokosc = WierszeTabeli * s.SiatkaWysokoscWiersza + 4;
    u.GradientPoczatek = s.OdcienieTla[0];
    u.GradientKoniec = s.OdcienieTla[1];
    u.Naroznik = Tekst(k, pro ? TekstSiatkiPro : TekstSiatkiStandard);
    for (int j = 0; j < WierszeMap; ++j) {
        // Grid row 25 - j shows byte j: the first byte is at the bottom.
        std::string& t = u.NaglowkiWierszy[static_cast<std::size_t>(WierszeMap - 1 - j)];
        // PRO row headers count 4..100 by 4. Standard ones run from 0.8 to 20.0 in steps of 0.8.
        // Row j shows byte j.
        t = pro ? Calkowita((100 * j + 100) / 25) : n.FormatFloat("0.0", (j + 1) * 20.0 / 25);
    }
    for (int j = 0; j < KolumnyMap; ++j)
        u.NaglowkiKolumn[static_cast<std::size_t>(j)] = Calkowita((j + 2) * 300);
    const int SSK = s.SiatkaSzerokoscKolumny, SWW = s.SiatkaWysokoscWiersza;
    // Returns the largest size that SzukajCzcionki accepts where the text fits SSK-4 wide and the
    // row pitch tall.
    const auto szukaj = [&](const std::string& wzor) {
        return SzukajCzcionki(34, [&](int rozmiar) {
            const TRozmiarTekstu r = n.Zmierz(wzor, rozmiar, false);
            return r.Szerokosc > SSK - 4 || r.Wysokosc > SWW;
        });
    };
    // A cell's text is drawn 2 pixels in from each side of its cell (one pixel
    // narrower than the pitch). The headers keep the corner's size while they
    // fit, never below the smallest readable one; the corner is made narrower
    // where it must, and cut (its tooltip shows it) where even that fails.
    const int naroznik = szukaj(u.Naroznik);
    std::vector<std::string> boczne(u.NaglowkiWierszy.begin(), u.NaglowkiWierszy.end());
    std::vector<std::string> obroty(u.NaglowkiKolumn.begin(), u.NaglowkiKolumn.end());
    // The corner's size is the headers' starting size. Row and rpm headers both fit SSK-3, and
    // header runs grow by whole pitches.
    const TDopasowanie d =
        DopasujNaglowki(n, {naroznik, false, 0}, boczne, obroty, SSK - 3, SWW, SSK - 3, SSK);
    s.SiatkaCzcionkaNaglowka = d.Czcionka.Rozmiar;
    s.SiatkaRozciagniecieNaglowka = d.Czcionka.Rozciagniecie;
    s.SiatkaKolumnyNaNaglowek = d.Kolumny;
    s.SiatkaRozciagniecieNaroznika =
        RozciagniecieNaroznika(n, u.Naroznik, {s.SiatkaCzcionkaNaglowka, false, 0}, SSK - 4);
    u.KolumnyNaNaglowek = d.Kolumny;
    // The values: the size "5000" fits while it is readable, else the smallest
    // readable size, narrower until a two-digit correction with its sign fits.
    s.SiatkaCzcionkaKomorki = std::max(szukaj("5000"), NajmniejszaCzcionka);
    s.SiatkaRozciagniecieKomorki = 100;
    // Example: if "5000" overflows at 5 points, szukaj gives 4 and the maximum lifts it to 7.
    // Faces then narrow through 87, 75 and 62 until "-00" fits, staying at 62 if it never does.
    for (const int r : Rozciagniecia) {
        s.SiatkaRozciagniecieKomorki = r;
        if (n.Zmierz("-00", {s.SiatkaCzcionkaKomorki, false, 0, r}).Szerokosc <= SSK - 4) break;
    }
    s.KursorSiatkiKolumna = -1;
    return u;
}

// --- Correction editor frame ---

void RamkaEdytora(const TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    Ramka(s, p);
    p.Pioro = {JasnoSzary, 1, TStylPiora::Kropki};
    for (int j = 1; j <= 9; ++j) {
        const int y = D - Hh * j / 10;
        p.Linia(L, y, L + Sz, y);
    }
    p.Pioro = {JasnoSzary, 1, TStylPiora::Ciagly};
    p.Linia(L, D - Hh / 2, L + Sz, D - Hh / 2);
    p.Pioro = {Szary, 1, TStylPiora::Ciagly};
    p.Czcionka = {8, false, Czarny};
    p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
    for (int j = 0; j <= 10; ++j) {
        const int y = D - Hh * j / 10;
        p.Linia(L - 6, y, L, y);
        p.TextOut(L - 20, y - 6, Calkowita(10 * j - 50));
    }
    p.TextOut(L - 20, D - Hh - 18, "[%]");

    if (Zaznaczony(s, PKorektaCisnieniaGazu)) {
        p.Pioro = {JasnoSzary, 1, TStylPiora::Kropki};
        for (int K = 25; K <= 250; K += 25) {
            const int x = L + Sz * K / 256;
            p.Linia(x, D - Hh, x, D);
        }
        p.Pioro = {Szary, 1, TStylPiora::Ciagly};
        int x = L;
        for (int K = 0; K <= 250; K += 25) {
            x = L + Sz * K / 256;
            p.Linia(x, D, x, D + 6);
            p.TextOut(x - 4, D + 6, p.Liczba(K * 0.01));
        }
        const std::string& podpis = Tekst(k, TekstCisnienia);
        p.TextOut(x - p.TextWidth(podpis) / 2, D + 18, podpis);
    } else {
        p.Pioro = {JasnoSzary, 1, TStylPiora::Kropki};
        for (int K = 10; K <= 120; K += 10) {
            const int x = L + Sz * K / 130;
            p.Linia(x, D - Hh, x, D);
        }
        p.Pioro = {Szary, 1, TStylPiora::Ciagly};
        int x = L;
        for (int K = 0; K <= 130; K += 10) {
            x = L + Sz * K / 130;
            p.Linia(x, D, x, D + 6);
            p.TextOut(x - 4, D + 6, Calkowita(K - 30));
        }
        p.TextOut(x - 4, D + 18, "[\u00B0C]");
    }
}

} // namespace

// ---------------------------------------------------------------------------

int SzukajCzcionki(int granica, const std::function<bool(int)>& zaDuza) {
    // Tries sizes upward from 3 and returns the one before the first that zaDuza rejects, never
    // below 1. A rejection at 3 gives 2.
    int rozmiar = 3;
    for (; rozmiar < granica; ++rozmiar)
        if (zaDuza(rozmiar)) return std::max(rozmiar - 1, 1);
    return rozmiar;
}

bool UkladNieaktualny(const TStanWykresu& s, const TObrazyWykresu& o) {
    // The layout is stale when byte 63, at 0 or 1, disagrees with the Standard or Pro selection
    // that PrzeliczUklad set from it. Other values of byte 63 never make it stale.
    return (N(o, 63) == 0 && !Zaznaczony(s, PStandard)) || (N(o, 63) == 1 && !Zaznaczony(s, PPro));
}

TPodpowiedzTabeli PodpowiedzTabeli(const TStanWykresu& s, int x, int y) {
    // Only the corner cell has a tooltip, and only while its text was cut.
    if (!s.TabelaWidoczna && !s.TabelaObdWidoczna) return {};
    // The corner cell as RysujKomorkeTabeli draws it.
    TPodpowiedzTabeli p;
    // This is the drawn corner's place: column -1 starts at TabelaLewa, and row WierszeMap lies 26
    // rows above TabelaDol. The bounds are inclusive on all sides.
    p.Lewa = s.TabelaLewa;
    p.Gora = s.TabelaDol - WierszeTabeli * s.WysokoscWiersza;
    p.Prawa = p.Lewa + s.SzerokoscKolumny;
    p.Dol = p.Gora + s.WysokoscWiersza;
    if (x >= p.Lewa && x <= p.Prawa && y >= p.Gora && y <= p.Dol) p.Tekst = s.PodpowiedzNaroznika;
    return p.Tekst.empty() ? TPodpowiedzTabeli{} : p;
}

int StatusKomorki(std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> benzyna,
                  std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy> gaz, int kolumna, int wiersz) {
    // Cells outside 0..KrokRekordu-1 give status 0.
    if (kolumna < 0 || kolumna >= KrokRekordu || wiersz < 0 || wiersz >= KrokRekordu) return 0;
    const std::size_t i = Komorka(kolumna, wiersz);
    // Petrol gives bit 1 and gas gives bit 2. For example, a zero petrol byte with a non-zero gas
    // byte gives 2.
    return (benzyna[i] != 0 ? 1 : 0) | (gaz[i] != 0 ? 2 : 0);
}

// Column -1 is the header column, and rows count upward from TabelaDol, row 25 being the header
// row. Borders overlap the neighbour's by one pixel, and kolumny above 1 widens a header over a
// run.
void RysujKomorkeTabeli(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, int kolumna,
                        std::string_view tekst, int rodzaj, int wiersz, int kolumny) {
    const int SK = s.SzerokoscKolumny, WW = s.WysokoscWiersza;
    const int lewy = s.TabelaLewa + (kolumna + 1) * SK, prawy = lewy + std::max(kolumny, 1) * SK + 1;
    const int gora = s.TabelaDol - (wiersz + 1) * WW, dol = s.TabelaDol - wiersz * WW + 1;
    const bool podswietlona =
        s.PodswietlenieKursora == 1 && s.KomorkaKursora.X == kolumna && s.KomorkaKursora.Y == wiersz;
    const unsigned kolorKomorki = podswietlona ? s.KolorKursora : Bialy;

    if (rodzaj == KNaglowek) {
        p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
        p.Pedzel = {s.KolorTla, TStylPedzla::Pelny};
        p.Rectangle(lewy, gora, prawy, dol);
        if (WW > 8) {
            p.Pioro = {s.OdcienieTla[0], 2, TStylPiora::Ciagly};
            p.Linia(lewy + 1, gora + 2, prawy - 2, gora + 2);
            p.Pioro = {s.OdcienieTla[1], 2, TStylPiora::Ciagly};
            p.Linia(lewy + 1, dol - 2, prawy - 2, dol - 2);
            p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
        }
        const bool naroznik = kolumna < 0 && wiersz == WierszeMap;
        p.Czcionka = naroznik ? s.CzcionkaNaroznika : s.CzcionkaNaglowkow;
        p.Czcionka.Kolor = Granatowy;
        p.Pedzel.Styl = TStylPedzla::Pusty;
        // Example with SK=32: an rpm header 24 wide ends at prawy-1. A row header 20 wide starts
        // at lewy+4, since 20 <= 27. One 30 wide starts at lewy + max(1, 3/2) = lewy+1.
        const int szerokosc = p.TextWidth(tekst);
        // The header column's texts stand 4 pixels in; one too wide for that
        // is centred instead, clear of the borders.
        const int x = kolumna >= 0          ? prawy - 1 - szerokosc
                      : szerokosc <= SK - 5 ? lewy + 4
                                            : lewy + std::max(1, (SK + 1 - szerokosc) / 2);
        // Centred vertically on the height of "A", not on the text's own height.
        p.TextOut(x, gora + (WW - p.TextHeight("A")) / 2, std::string(tekst));
        return;
    }

    const bool obd = rodzaj == KObd || rodzaj == KObdZmiana;
    if (!obd && rodzaj != KMapa && rodzaj != KMapaZmiana) return;
    // A data cell outside the 20 x 25 map draws nothing and stores nothing.
    if (kolumna < 0 || kolumna >= KolumnyMap || wiersz < 0 || wiersz >= WierszeMap) return;
    const int status =
        obd ? StatusKomorki(k.O.MapyObd[0], k.O.MapyObd[1], kolumna, wiersz)
            : StatusKomorki(std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy>(s.KopiaBenzyny),
                            std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy>(s.KopiaGazu), kolumna,
                            wiersz);
    std::uint8_t& zapamietany = s.StanKomorek[Komorka(kolumna, wiersz) + (obd ? 1024 : 0)];
    // The Zmiana kinds redraw only when the status differs from the one drawn last, so a live
    // update touches only changed cells.
    if ((rodzaj == KMapaZmiana || rodzaj == KObdZmiana) && zapamietany == status) return;
    zapamietany = static_cast<std::uint8_t>(status);

    // The cell is cleared first: drawn over an earlier status, a hatch would
    // keep the lines of the old one.
    p.Pedzel = {kolorKomorki, TStylPedzla::Pelny};
    p.FillRect(lewy + 1, gora + 1, prawy - 1, dol - 1);
    // Both fuels give a diagonal cross in the darker difference shade. Gas alone gives forward
    // diagonals and petrol alone backward ones. Status 0 leaves a plain cell in the cell colour.
    switch (status) {
    case 3:
        p.Pioro = {s.OdcienieRoznicy[1], 1, TStylPiora::Ciagly};
        p.Pedzel = {s.OdcienieRoznicy[1], TStylPedzla::KrzyzUkosny};
        break;
    case 2:
        p.Pioro = {s.OdcienieGazu[1], 1, TStylPiora::Ciagly};
        p.Pedzel = {s.OdcienieGazu[0], TStylPedzla::UkosPrzod};
        break;
    case 1:
        p.Pioro = {s.OdcienieBenzyny[1], 1, TStylPiora::Ciagly};
        p.Pedzel = {s.OdcienieBenzyny[0], TStylPedzla::UkosTyl};
        break;
    default:
        p.Pioro = {kolorKomorki, 1, TStylPiora::Ciagly};
        p.Pedzel = {kolorKomorki, TStylPedzla::Pelny};
        break;
    }
    // The pen draws the inner border and the hatch brush fills it over the cleared cell.
    p.Rectangle(lewy + 1, gora + 1, prawy - 1, dol - 1);
}

// Order matters. The mode buttons are set from the images before the bar reads them, and the view
// flags are set before Prostokaty. The rectangles must exist before the frames, which read them.
TUkladSiatki PrzeliczUklad(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo) {
    const TObrazyWykresu& o = k.O;
    TPlotno& p = tlo;
    p.Pioro = {KolorPodkladu, 1, TStylPiora::Ciagly};
    p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
    p.Czcionka = {8, false, Czarny};
    p.FillRect(0, 0, k.Szerokosc, k.Wysokosc);

    P(s, PStandard).Zaznaczony = N(o, 63) == 0;
    P(s, PPro).Zaznaczony = N(o, 63) == 1;
    P(s, PUstawienie).Zaznaczony = s.KodUstawienia != 0;
    P(s, PAdaptacja).Zaznaczony = N(o, 184) != 0;

    PasekPrzyciskow(s, k, p);

    // The range is 255 when bit 0 of byte 31 is set or the extended range is on, and 200
    // otherwise. The time scale and grid lines follow it.
    s.ZakresX = (N(o, 31) & 1) || s.ZakresRozszerzony ? 255 : 200;

    const bool korektaObrotow = Zaznaczony(s, PKorektaObrotow);
    bool krzywaKorekty = false;
    // True when any of the correction curve buttons from PKorektaTempReduktora to PKorekta5 is
    // selected.
    for (int i = PKorektaTempReduktora; i <= PKorekta5; ++i)
        krzywaKorekty = krzywaKorekty || Zaznaczony(s, i);
    const bool widokKorekty = s.Widok == WidokKorekty;
    s.TabelaWidoczna = s.Widok == WidokTabeli || (widokKorekty && korektaObrotow && Zaznaczony(s, PTabela));
    s.TabelaObdWidoczna = widokKorekty && korektaObrotow && Zaznaczony(s, PObd);
    s.EdytorKorekty = widokKorekty && !korektaObrotow && krzywaKorekty;

    Prostokaty(s, k);

    TUkladSiatki siatka;
    const bool wykresSlupkowy = s.Widok == WidokTabeli && Zaznaczony(s, PSlupki);
    if (s.Widok == WidokOdchylki || s.Widok == WidokMapy2D || wykresSlupkowy) RamkaWykresu(s, k, p);
    if (s.TabelaWidoczna) RamkaTabeli(s, k, p, false);
    if (s.TabelaObdWidoczna) RamkaTabeli(s, k, p, true);
    if (widokKorekty && korektaObrotow) {
        // The grid is measured with the separate grid text tools when they are given, and with the
        // canvas's own tools otherwise. The editor case asks for the grid to be hidden, and other
        // views return a default-made TUkladSiatki.
        siatka = Siatka(s, k, k.NarzedziaSiatki ? *k.NarzedziaSiatki : p.Narzedzia);
    } else if (s.EdytorKorekty) {
        siatka.Akcja = TUkladSiatki::TAkcja::Ukryj;
        RamkaEdytora(s, k, p);
    }
    return siatka;
}

} // namespace wykres3d
