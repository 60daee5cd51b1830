// The painters: collected maps as curves, the deviation trend and collection
// bars, table values of the collected and OBD maps, the multiplier curve and
// the correction-curve editor; and the paint that runs them per view.
#include "Wykres3D.h"
#include "Wykres3DRysowanie.h"
#include "Wykres3DWewn.h"

#include <cmath>
#include <optional>

namespace wykres3d {

using namespace wewn;

namespace {

constexpr unsigned Czarny = 0x000000;
constexpr unsigned Bialy = 0xFFFFFF;
constexpr unsigned Szary = 0x808080;
constexpr unsigned JasnoSzary = 0xC0C0C0;
constexpr unsigned Fioletowy = 0x800080;
constexpr unsigned Pomaranczowy = 0x00A0FF;
constexpr unsigned TloEtykiety = 0xC4FFFF;
// One OBD unit is this many percent.
constexpr double JednostkaObd = 0.78125;

int Trunc(double v) {
    return static_cast<int>(v);
}

// Appended, not "+" + string: GCC 12 warns falsely (-Wrestrict) on the latter
// in optimised builds.
std::string ZPlusem(int v, bool plus) {
    // The caller decides the plus sign; a negative value keeps the minus from std::to_string, so
    // ZPlusem(5, true) is "+5" and ZPlusem(-3, false) is "-3".
    std::string w = plus ? std::string(1, '+') : std::string();
    return w += std::to_string(v);
}

// A label with a blank on each side.
std::string ZOdstepami(const std::string& t) {
    std::string w(1, ' ');
    w += t;
    return w += ' ';
}

using TMapa = std::span<const std::uint8_t, TObrazyWykresu::RozmiarMapy>;

// The span is only a view of the copy, so the copy must outlive every use of the returned map.
TMapa Mapa(const TMapaKopia& m) {
    return TMapa(m);
}

// Reads the byte of column c and row r; every caller treats 0 as a cell without a value.
int Wartosc(TMapa m, int c, int r) {
    return m[Komorka(c, r)];
}

// The correction editor is drawn (a correction curve is chosen).
bool RysujeEdytor(const TStanWykresu& s) {
    // Requires the correction view, the speed-correction option off and a valid curve offset; both
    // PoprawkiPrzedRysowaniem and Rysuj use this same test.
    return s.Widok == WidokKorekty && !Zaznaczony(s, PKorektaObrotow) &&
           PrawidlowaKorekta(s.PrzesuniecieKorekty);
}

// Details show a line at every column and row; otherwise lines fall every 4 columns and every 5
// rows, the 4×5 blocks the table painters average. Cells start one column right of TabelaLewa, so
// with a step of 4 the first vertical line is at TL + 5 * SK. Rows count upward from TabelaDol.
void SiatkaTabeli(const TStanWykresu& s, TPlotno& p) {
    const int TL = s.TabelaLewa, TD = s.TabelaDol, WW = s.WysokoscWiersza, SK = s.SzerokoscKolumny;
    p.Pioro = {JasnoSzary, 1, TStylPiora::Ciagly};
    const int krokKolumn = s.PokazSzczegoly ? 1 : 4, krokWierszy = s.PokazSzczegoly ? 1 : 5;
    for (int a = krokKolumn; a < KolumnyMap; a += krokKolumn) {
        const int x = (a + 1) * SK + TL;
        p.Linia(x, TD, x, TD - WierszeMap * WW);
    }
    for (int b = krokWierszy; b < WierszeMap; b += krokWierszy) {
        const int y = TD - WW * b;
        p.Linia(TL + SK, y, TL + KolumnyTabeli * SK, y);
    }
}

// Colour of a difference: petrol when above `gora`, gas when below `dol`, grey between.
unsigned KolorRoznicy(const TStanWykresu& s, double v, double gora, double dol) {
    // Both tests are strict: with gora = 6, a value of 6 is grey and 7 is petrol.
    return v > gora ? s.KolorBenzyny : v < dol ? s.KolorGazu : Szary;
}

// Centres the text in cell (c, r). Column c begins at TL + (c + 1) * SK, and row r's top is TD -
// (r + 1) * WW because rows grow upward.
void TekstWKomorce(const TStanWykresu& s, TPlotno& p, int c, int r, const std::string& t) {
    const int lewy = s.TabelaLewa + (c + 1) * s.SzerokoscKolumny;
    const int gora = s.TabelaDol - (r + 1) * s.WysokoscWiersza;
    const TRozmiarTekstu w = p.Rozmiar(t);
    p.TextOut(lewy + (s.SzerokoscKolumny - w.Szerokosc) / 2,
              gora + (s.WysokoscWiersza - p.TextHeight("A")) / 2, t);
}

// --- OBD values ---

// One bank's value of a cell or block: a difference or a single series.
struct TWartoscObd {
    // Each field is empty when that bank has no value for the chosen series.
    std::optional<double> Bank1;
    std::optional<double> Bank2;
};

// Choice 0 is bank 1 and 1 is bank 2. Choice 2 is the mean of both, or whichever exists: 4 and -2
// give 1. Any other choice gives nothing; the callers draw choice 3 themselves, one value per
// bank.
std::optional<double> WyborBanku(int wybor, const TWartoscObd& w) {
    switch (wybor) {
    case 0:
        return w.Bank1;
    case 1:
        return w.Bank2;
    case 2:
        if (w.Bank1 && w.Bank2) return (*w.Bank1 + *w.Bank2) * 0.5;
        return w.Bank1 ? w.Bank1 : w.Bank2;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------------------

void PoprawkiPrzedRysowaniem(TStanWykresu& s, const TObrazyWykresu& o, TSkutki& z) {
    // The multiplier curve is not fitted to the x range here: a paint follows
    // live frames, page switches and the range the map filter finds, none of
    // them an edit of the curve, and a controller's curve that reaches beyond
    // the range was cut and sent back without the user touching it. The curve
    // takes the range when it is edited (EdytujKrzywaMnoznika); until then
    // what lies beyond the range is only left undrawn.
    if (RysujeEdytor(s)) {
        // Points count only when their Y is non-zero, the same test the editor uses. With fewer
        // than two points, the curve goes to KasujKorekte, which receives z.
        int punkty = 0;
        for (int i = 0; i < PunktyKorekty; ++i)
            if (KY(o, s.PrzesuniecieKorekty, i) != 0) ++punkty;
        if (punkty < 2) KasujKorekte(s, o, z);
    }
}

void RysujNaglowekObd(const TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    const TObrazyWykresu& o = k.O;
    // The header needs a Pro controller, bit 0x20 of byte 119 and a non-zero byte 184, and is
    // never shown in the correction view.
    if (!Pro(o) || (N(o, 119) & 0x20) == 0 || N(o, 184) == 0 || s.Widok == WidokKorekty) return;
    std::string t = k.Teksty[TekstAdaptacji];
    if (N(o, 184) == 2) t += " OBD";
    t += "   ";
    // Bytes 185 and 186 carry an offset of 128 and a scale of hundredths, so 150 shows as +0.22.
    // Only values above 128 get an explicit "+"; 128 shows as 0.
    if (N(o, 185) > 128) t += "+";
    t += p.Liczba((N(o, 185) - 128) * 0.01);
    t += "    ";
    if (N(o, 186) > 128) t += "+";
    t += p.Liczba((N(o, 186) - 128) * 0.01);
    p.Czcionka = {8, false, Czarny};
    p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
    p.TextOut(s.ObszarLewy + (s.ObszarSzerokosc - p.TextWidth(t)) / 2, 4, t);
}

// The pen and brush are reset before any painter runs, so each view starts from black on white.
// tlo is handed only to the table painters for cell backgrounds. Views not listed get only the
// header.
void Rysuj(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& bufor) {
    TPlotno& p = bufor;
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    p.Pedzel = {Bialy, TStylPedzla::Pelny};
    RysujNaglowekObd(s, k, p);
    switch (s.Widok) {
    case WidokMapy2D:
        // Flag 2 draws only the collection bars here; the deviation view passes 3 to draw the
        // trend as well.
        RysujTrendOdchylki(s, k, p, 2);
        RysujKrzywe(s, k, p, 0);
        RysujKrzywe(s, k, p, 1);
        RysujKrzywaMnoznika(s, k, p);
        break;
    case WidokOdchylki:
        RysujTrendOdchylki(s, k, p, 3);
        RysujKrzywaMnoznika(s, k, p);
        break;
    case WidokTabeli:
        RysujTabeleMap(s, k, tlo, p, 0);
        if (Zaznaczony(s, PSlupki)) {
            RysujTrendOdchylki(s, k, p, 1);
            RysujKrzywaMnoznika(s, k, p);
        }
        break;
    // RysujKrzywaMnoznika does not run in this view, so the editor stores its points after
    // whatever LiczbaPunktow the last multiplier paint left.
    case WidokKorekty:
        if (Zaznaczony(s, PKorektaObrotow)) {
            if (Zaznaczony(s, PTabela)) RysujTabeleMap(s, k, tlo, p, 1);
            if (Zaznaczony(s, PObd)) RysujTabeleObd(s, k, tlo, p, 1);
        } else if (RysujeEdytor(s)) {
            RysujEdytorKorekty(s, k, p);
        }
        break;
    default:
        break;
    }
}

// --- Collected maps as curves ---

void RysujKrzywe(TStanWykresu& s, const TKontekstRysowania&, TPlotno& p, int seria) {
    const TMapa m = Mapa(seria == 0 ? s.KopiaBenzyny : s.KopiaGazu);
    const int L = s.ObszarLewy, D = s.ObszarDol, Sz = s.ObszarSzerokosc;
    // The plot height is split into 25 row steps, so row r sits at D - r * ObszarWysokosc / 25.
    const double wiersz = s.ObszarWysokosc / 25.0;
    // A range of zero or less falls back to 200 for the x scale.
    const int zakres = s.ZakresX > 0 ? s.ZakresX : 200;
    int n = 0;
    const auto dodaj = [&](int v, int r) {
        s.PunktyTrendu[static_cast<std::size_t>(n++)] = {v * Sz / zakres + L, Trunc(D - wiersz * r)};
    };
    // Rows 0–21 each give one point at the integer mean of their non-zero cells. The first column
    // grows with the row: rows 0–5 start at column 0, 6–11 at 1, 12–17 at 2 and 18–21 at 3. Values
    // 100, 0 and 120 give 110.
    for (int r = 0; r <= 21; ++r) {
        int suma = 0, ile = 0;
        for (int c = r / 6; c <= 10; ++c) {
            const int v = Wartosc(m, c, r);
            if (v == 0) continue;
            suma += v;
            ++ile;
        }
        if (ile > 0) dodaj(suma / ile, r);
    }
    // Without any row point, nothing is drawn, not even the tail.
    if (n == 0) return;
    // The tail takes, from column 10 on, the largest of rows 22–24 in each column and places all
    // of them at the height of row 24. PunktyTrendu must hold 22 points plus one per such column.
    for (int c = 10; c < KolumnyMap; ++c) {
        const int v = std::max({Wartosc(m, c, 22), Wartosc(m, c, 23), Wartosc(m, c, 24)});
        if (v != 0) dodaj(v, 24);
    }
    p.Pioro = {seria == 0 ? s.KolorBenzyny : s.KolorGazu, 3, TStylPiora::Ciagly};
    RysujTrend(s, p, s.PunktyTrendu, n, 3, TStylPiora::Ciagly, 3);
}

// --- Deviation trend and collection status ---

void RysujTrendOdchylki(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p, int flagi) {
    const TObrazyWykresu& o = k.O;
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    const int H = k.Wysokosc;
    // The x axis has 25.6 bins when ZakresX is 255, otherwise 20. Bars are Sz / n - 4 wide, at
    // least 1: with Sz 400 and 20 bins, bars are 16 wide and bin b starts at L + 2 + 20 * b.
    const double n = s.ZakresX == 255 ? 25.6 : 20;
    const int w = std::max(Trunc(Sz / n - 4), 1);
    const auto xPrzedzialu = [&](int b) { return Trunc(b * Sz / n + L + 2); };
    const bool pro = Pro(o);
    // y = D - (d * skala + podstawa) * Hh * 0.004 puts a value of 250 at the top. A zero deviation
    // therefore sits at 40 % of the height, or 50 % on a Pro controller.
    const double podstawa = pro ? 125 : 100, skala = pro ? 2.5 : 1.25;
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    p.Czcionka = {8, false, Czarny};

    // A non-zero N16(o, 52) draws a dashed marker at t * 0.0005 bin units, so t = 20000 marks bin
    // 10. The marker is labelled "10.00" only when the plot is wider than 400.
    const int t = N16(o, 52);
    if (t != 0) {
        const int x = Trunc(t * 0.0005 * Sz / n + L);
        p.Pioro = {s.OdcienieBenzyny[1], 1, TStylPiora::Kreski};
        p.Pedzel = {Bialy, TStylPedzla::Pelny};
        p.Linia(x, D + 5, x, D - Hh);
        if (Sz > 400) {
            const std::string etykieta = ZOdstepami(p.Format("0.00", t * 0.0005));
            p.Czcionka.Kolor = s.KolorBenzyny;
            p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
            p.TextOut(x - p.TextWidth(etykieta) / 2, D + 6, etykieta);
            p.Czcionka.Kolor = Czarny;
        }
        p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    }

    const TStatystyka& st = s.Statystyka;
    // The bin count comes from LiczbaBenzyny alone; the sums and the gas counts are indexed with
    // the same bound, so they must be at least as long.
    const int przedzialy = static_cast<int>(st.LiczbaBenzyny.size());
    if (flagi & 1) {
        int ile = 0;
        for (int b = 0; b < Trunc(n) && b < przedzialy; ++b) {
            const auto i = static_cast<std::size_t>(b);
            const int lb = st.LiczbaBenzyny[i], lg = st.LiczbaGazu[i];
            if (lb < 1 || lg < 1) continue;
            // This is the truncated difference of the two means. Petrol 300 over 3 samples and gas
            // 190 over 2 give 100 - 95 = 5; two gas samples then cut it to Trunc(3.3) = 3.
            int d =
                Trunc(static_cast<double>(st.SumaBenzyny[i]) / lb - static_cast<double>(st.SumaGazu[i]) / lg);
            // Few samples are less sure: a third of the deviation for one, two thirds for two.
            if (lb == 1 || lg == 1)
                d = Trunc(d * 0.33);
            else if (lb == 2 || lg == 2)
                d = Trunc(d * 0.66);
            // Each point sits at the middle of its bin's bar, and only bins with samples in both
            // series give a point.
            s.PunktyTrendu[static_cast<std::size_t>(ile++)] = {
                xPrzedzialu(b) + w / 2, Trunc(D - (d * skala + podstawa) * Hh * 0.004)};
        }
        // A single point is not drawn; a trend needs two.
        if (ile >= 2) {
            p.Pioro = {s.KolorRoznicy, 2, TStylPiora::Ciagly};
            RysujTrend(s, p, s.PunktyTrendu, ile, 2, TStylPiora::Ciagly, 3);
            p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
        }
    }

    if (flagi & 2) {
        p.Pioro = {Szary, 1, TStylPiora::Ciagly};
        p.Pedzel = {Bialy, TStylPedzla::Pelny};
        // The panel spans from D + 40 down to H - 4, below the plot, and its caption sits on its
        // top edge.
        p.Rectangle(L, H - 4, L + Sz + 2, D + 40);
        const std::string& podpis = k.Teksty[TekstStatusuMap];
        p.Czcionka = {8, false, Czarny};
        p.Pedzel.Styl = TStylPedzla::Pusty;
        p.TextOut(L + (Sz - p.TextWidth(podpis)) / 2, D + 40, podpis);
        // Bars grow upward from H - 5 by a fifth of M per sample, capped at 5 samples, so five or
        // more samples fill M = H - D - 60. Petrol takes the left half of the bin and gas the
        // right.
        const int y0 = H - 5, M = H - D - 60;
        // The range is clipped to existing bins; a minimum above the maximum draws no bars.
        const int od = std::max(s.PrzedzialMin, 0), doKonca = std::min(s.PrzedzialMax, przedzialy - 1);
        for (int b = od; b <= doKonca; ++b) {
            const auto i = static_cast<std::size_t>(b);
            const int x = xPrzedzialu(b);
            p.Pioro = {s.KolorBenzyny, 1, TStylPiora::Ciagly};
            p.Pedzel = {s.OdcienieBenzyny[1], TStylPedzla::Pelny};
            p.Rectangle(x, y0, x + w / 2, Trunc(y0 - 0.2 * M * std::min(st.LiczbaBenzyny[i], 5)));
            p.Pioro = {s.KolorGazu, 1, TStylPiora::Ciagly};
            p.Pedzel = {s.OdcienieGazu[1], TStylPedzla::Pelny};
            p.Rectangle(x + w / 2 + 1, y0, x + w + 1, Trunc(y0 - 0.2 * M * std::min(st.LiczbaGazu[i], 5)));
        }
    }
}

// --- Map table values ---

void RysujTabeleMap(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& p, int tryb) {
    SiatkaTabeli(s, p);
    // Unless PModel is selected, every cell's background is passed to RysujKomorkeTabeli on tlo as
    // a map change.
    if (!Zaznaczony(s, PModel))
        for (int c = 0; c < KolumnyMap; ++c)
            for (int r = 0; r < WierszeMap; ++r)
                RysujKomorkeTabeli(s, k, tlo, c, {}, KMapaZmiana, r);

    const bool benzyna = Zaznaczony(s, PBenzyna), gaz = Zaznaczony(s, PGaz);
    // The correction view (tryb 1) always shows differences, and percent only there with
    // PJednostka. Elsewhere differences need both series selected.
    const bool roznica = tryb == 1 || (benzyna && gaz);
    const bool procent = tryb == 1 && Zaznaczony(s, PJednostka);
    const TMapa mb = Mapa(s.KopiaBenzyny), mg = Mapa(s.KopiaGazu);
    const int TL = s.TabelaLewa, TD = s.TabelaDol, WW = s.WysokoscWiersza, SK = s.SzerokoscKolumny;
    p.Pedzel.Styl = TStylPedzla::Pusty;

    if (s.PokazSzczegoly) {
        p.Czcionka = {s.CzcionkaKomorki, true, Czarny};
        const int wysokoscA = p.TextHeight("A");
        for (int c = 0; c < KolumnyMap; ++c)
            for (int r = 0; r < WierszeMap; ++r) {
                const int pb = Wartosc(mb, c, r), pg = Wartosc(mg, c, r);
                std::string t;
                // When one of the two bytes is zero, a difference cannot be taken and the cell
                // falls back to the selected single series, if any. pb 120 and pg 100 give "2.0",
                // or 16 in percent: 20 * 100 / 120 truncated. Either way the cell is petrol, since
                // 20 and 16 are both at least 11.
                if (roznica && pb != 0 && pg != 0) {
                    const int n = procent ? (pb - pg) * 100 / pb : pb - pg;
                    p.Czcionka.Kolor = n >= 11 ? s.KolorBenzyny : n < -10 ? s.KolorGazu : Szary;
                    t = procent ? std::to_string(n) : p.Format("0.0", n * 0.1);
                } else if (benzyna) {
                    p.Czcionka.Kolor = s.KolorBenzyny;
                    // Bytes are tenths: 123 shows as 12.3.
                    if (pb != 0) t = p.Format("0.0", pb * 0.1);
                } else if (gaz) {
                    p.Czcionka.Kolor = s.KolorGazu;
                    if (pg != 0) t = p.Format("0.0", pg * 0.1);
                }
                if (t.empty()) continue;
                // Cell text is left-aligned a tenth of a column inside the cell.
                p.TextOut(SK / 10 + (c + 1) * SK + TL + 1, TD + (WW - wysokoscA) / 2 - (r + 1) * WW,
                          std::move(t));
            }
        return;
    }

    p.Czcionka = {s.CzcionkaBloku, false, Czarny};
    const int wysokoscA = p.TextHeight("A");
    for (int c0 = 0; c0 < KolumnyMap; c0 += 4)
        for (int r0 = 0; r0 < WierszeMap; r0 += 5) {
            // Per 4×5 block: D is the difference sum over cells where both series are non-zero
            // (count kk), P the petrol sum (count l) and G the gas sum (count q).
            int D = 0, P = 0, G = 0, kk = 0, l = 0, q = 0;
            for (int c = c0; c < c0 + 4; ++c)
                for (int r = r0; r < r0 + 5; ++r) {
                    const int pb = Wartosc(mb, c, r), pg = Wartosc(mg, c, r);
                    if (pb != 0 && pg != 0) {
                        D += pb - pg;
                        ++kk;
                    }
                    if (pb != 0) {
                        P += pb;
                        ++l;
                    }
                    if (pg != 0) {
                        G += pg;
                        ++q;
                    }
                }
            std::string t;
            if (roznica && procent) {
                if (kk >= 2 && l >= 2) {
                    // This is the mean difference as a percent of the mean petrol value. D 40 over
                    // kk 4 gives 1000, P 480 over l 4 gives 120, so v is 8, shown as "8%" in
                    // petrol because 8 is above 6. Only non-zero bytes enter P, so P / l is at
                    // least 1.
                    const int v = (D * 100 / kk) / (P / l);
                    t = std::to_string(v) + "%";
                    p.Czcionka.Kolor = KolorRoznicy(s, v, 6, -6);
                }
            } else {
                int wartosc = 0, ile = 0;
                if (roznica) {
                    wartosc = D;
                    ile = kk;
                } else if (benzyna) {
                    wartosc = P;
                    ile = l;
                } else if (gaz) {
                    wartosc = G;
                    ile = q;
                }
                // At least two cells are needed; the mean is integer, then shown in tenths.
                if (ile >= 2) {
                    wartosc /= ile;
                    t = p.Format("0.0", wartosc * 0.1);
                    p.Czcionka.Kolor = roznica   ? KolorRoznicy(s, wartosc, 6, -6)
                                       : benzyna ? s.KolorBenzyny
                                                 : s.KolorGazu;
                }
            }
            if (t.empty()) continue;
            // A block spans table columns c0 + 1 to c0 + 4, so its centre is at (c0 + 3) * SK;
            // vertically, its centre is 2.5 rows above the block's bottom.
            p.TextOut((c0 + 3) * SK + TL - p.TextWidth(t) / 2, Trunc(TD - (r0 + 2.5) * WW - wysokoscA / 2),
                      std::move(t));
        }
}

// --- OBD table values ---

void RysujTabeleObd(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& tlo, TPlotno& p, int tryb) {
    const TObrazyWykresu& o = k.O;
    SiatkaTabeli(s, p);
    // The grid and the backgrounds are drawn even when TrybBankowObd is 0, in which case no values
    // follow.
    if (!Zaznaczony(s, PModel))
        for (int c = 0; c < KolumnyMap; ++c)
            for (int r = 0; r < WierszeMap; ++r)
                RysujKomorkeTabeli(s, k, tlo, c, {}, KObdZmiana, r);
    if (s.TrybBankowObd == 0) return;

    const bool benzyna = Zaznaczony(s, PBenzyna), gaz = Zaznaczony(s, PGaz);
    const bool roznica = tryb == 1 || (benzyna && gaz);
    const int TL = s.TabelaLewa, TD = s.TabelaDol, WW = s.WysokoscWiersza, SK = s.SzerokoscKolumny;
    // banki[bank][series] holds MapyObd 0 and 1 as bank 1 petrol and gas, and 2 and 3 as bank 2.
    const TMapa banki[2][2] = {{o.MapyObd[0], o.MapyObd[1]}, {o.MapyObd[2], o.MapyObd[3]}};
    const int wybor = s.WybranyBank;
    p.Pedzel.Styl = TStylPedzla::Pusty;

    const auto kolor = [&](double v) {
        return roznica ? KolorRoznicy(s, v, 2, -2) : benzyna ? s.KolorBenzyny : s.KolorGazu;
    };
    // A cell of one bank: the difference, or the single series (byte - 128).
    const auto komorka = [&](int bank, int c, int r) -> std::optional<double> {
        const int pb = Wartosc(banki[bank][0], c, r), pg = Wartosc(banki[bank][1], c, r);
        if (roznica) {
            if (pb == 0 || pg == 0) return std::nullopt;
            // Both bytes carry the 128 offset, so the difference needs no correction: 140 and 130
            // give 10, shown as 10 * 0.78125 = 7.8.
            return pb - pg;
        }
        if (benzyna) return pb != 0 ? std::optional<double>(pb - 128) : std::nullopt;
        if (gaz) return pg != 0 ? std::optional<double>(pg - 128) : std::nullopt;
        return std::nullopt;
    };
    // A block of one bank: means of byte - 128 over the non-zero bytes; a map
    // without values in the block has no mean.
    const auto srednia = [&](TMapa m, int c0, int r0) -> std::optional<int> {
        int suma = 0, ile = 0;
        for (int c = c0; c < c0 + 4; ++c)
            for (int r = r0; r < r0 + 5; ++r)
                if (const int v = Wartosc(m, c, r); v != 0) {
                    suma += v - 128;
                    ++ile;
                }
        if (ile == 0) return std::nullopt;
        // An integer mean that truncates toward zero: values -3 and -2 give -2.
        return suma / ile;
    };
    const auto blok = [&](int bank, int c0, int r0) -> std::optional<double> {
        const auto sb = srednia(banki[bank][0], c0, r0), sg = srednia(banki[bank][1], c0, r0);
        if (roznica) {
            if (!sb || !sg) return std::nullopt;
            return *sb - *sg;
        }
        if (benzyna) return sb ? std::optional<double>(*sb) : std::nullopt;
        if (gaz) return sg ? std::optional<double>(*sg) : std::nullopt;
        return std::nullopt;
    };

    if (s.PokazSzczegoly) {
        p.Czcionka = {s.CzcionkaKomorki, true, Czarny};
        const int wysokoscA = p.TextHeight("A");
        for (int c = 0; c < KolumnyMap; ++c)
            for (int r = 0; r < WierszeMap; ++r) {
                const TWartoscObd w{komorka(0, c, r), komorka(1, c, r)};
                // Choice 3 draws both banks in one cell: bank 1 at the upper left and bank 2
                // right-aligned in the lower half.
                if (wybor == 3) {
                    const int lewy = (c + 1) * SK + TL, gora = TD - (r + 1) * WW;
                    if (w.Bank1) {
                        p.Czcionka.Kolor = kolor(*w.Bank1);
                        p.TextOut(lewy + 2, TD + WW / 2 - (r + 1) * WW - wysokoscA,
                                  p.Format("0.0", *w.Bank1 * JednostkaObd));
                    }
                    if (w.Bank2) {
                        p.Czcionka.Kolor = kolor(*w.Bank2);
                        const std::string t = p.Format("0.0", *w.Bank2 * JednostkaObd);
                        p.TextOut(lewy + SK - 2 - p.TextWidth(t), gora + WW / 2, t);
                    }
                    continue;
                }
                const auto v = WyborBanku(wybor, w);
                if (!v) continue;
                p.Czcionka.Kolor = kolor(*v);
                TekstWKomorce(s, p, c, r, p.Format("0.0", *v * JednostkaObd));
            }
        return;
    }

    for (int c0 = 0; c0 < KolumnyMap; c0 += 4)
        for (int r0 = 0; r0 < WierszeMap; r0 += 5) {
            const TWartoscObd w{blok(0, c0, r0), blok(1, c0, r0)};
            // Block values get a "%" sign; cell values in detail mode do not.
            const auto tekst = [&](double v) { return p.Format("0.0", v * JednostkaObd) + "%"; };
            if (wybor == 3) {
                // Two values share a block here, in a font 70 % of the block font and at least 1.
                // Bank 1 is left-aligned in the block's second row and bank 2 right-aligned at the
                // block's right edge in its first row.
                p.Czcionka = {std::max(Trunc(0.7 * s.CzcionkaBloku), 1), false, Czarny};
                const int wysokosc = p.TextHeight("A");
                if (w.Bank1) {
                    p.Czcionka.Kolor = kolor(*w.Bank1);
                    p.TextOut((c0 + 1) * SK + TL, TD - (r0 + 1) * WW - WW / 2 - wysokosc / 2,
                              tekst(*w.Bank1));
                }
                if (w.Bank2) {
                    p.Czcionka.Kolor = kolor(*w.Bank2);
                    const std::string t = tekst(*w.Bank2);
                    p.TextOut((c0 + 5) * SK + TL - p.TextWidth(t), TD - r0 * WW - WW / 2 - wysokosc / 2, t);
                }
                continue;
            }
            const auto v = WyborBanku(wybor, w);
            if (!v) continue;
            p.Czcionka = {s.CzcionkaBloku, false, kolor(*v)};
            const std::string t = tekst(*v);
            p.TextOut((c0 + 3) * SK + TL - p.TextWidth(t) / 2, TD - (r0 + 2) * WW - p.TextHeight("A") / 2, t);
        }
}

// --- Multiplier curve ---

void RysujKrzywaMnoznika(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    const TObrazyWykresu& o = k.O;
    const bool pro = Pro(o);
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    const int zakres = s.ZakresX > 0 ? s.ZakresX : 200;
    // A selected point with Y zero falls back to point 0, and a Pro controller always selects
    // point 15.
    if (s.WybranyPunktMnoznika >= 0 && s.WybranyPunktMnoznika < PunktyMnoznika &&
        MY(o, s.WybranyPunktMnoznika) == 0)
        s.WybranyPunktMnoznika = 0;
    if (pro) s.WybranyPunktMnoznika = 15;

    std::array<int, PunktyMnoznika> indeksy{};
    s.LiczbaPunktow = 0;
    // Only points with X within the range and a non-zero Y are kept. indeksy maps each kept
    // position to the original point index, so the selection is matched against the original
    // index.
    for (int i = 0; i < PunktyMnoznika; ++i) {
        if (MX(o, i) > zakres || MY(o, i) == 0) continue;
        indeksy[static_cast<std::size_t>(s.LiczbaPunktow)] = i;
        s.PunktyEkranowe[static_cast<std::size_t>(s.LiczbaPunktow++)] = {
            Trunc(static_cast<double>(MX(o, i)) * Sz / zakres + L + 1), Trunc(D - MY(o, i) * Hh * 0.004 + 1)};
    }
    // On a Pro controller only PunktyEkranowe and LiczbaPunktow are filled; nothing is drawn.
    if (pro) return;

    if (!s.UkryjKrzywa) {
        std::vector<TPunkt> krzywa;
        krzywa.reserve(static_cast<std::size_t>(zakres));
        // The grey reference curve has one sample per x unit, at most 256 of Mnoznik.
        for (int i = 0; i < zakres && i < 256; ++i)
            krzywa.push_back({Trunc(static_cast<double>(i) * Sz / zakres + L + 2),
                              Trunc(D - o.Mnoznik[static_cast<std::size_t>(i)] * Hh * 0.004 + 1)});
        p.Pioro = {JasnoSzary, 1, TStylPiora::Ciagly};
        p.Polyline(krzywa);
    }

    const int wybrany = s.WybranyPunktMnoznika;
    // With focus, the line is orange only when no point is selected (-1); a selected point's box
    // is orange instead.
    p.Pioro = {wybrany == -1 && k.Fokus ? Pomaranczowy : Fioletowy, 3, TStylPiora::Ciagly};
    p.Polyline(std::span<const TPunkt>(s.PunktyEkranowe.data(), static_cast<std::size_t>(s.LiczbaPunktow)));
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    std::optional<TPunkt> ekranWybranego;
    for (int j = 0; j < s.LiczbaPunktow; ++j) {
        const TPunkt e = s.PunktyEkranowe[static_cast<std::size_t>(j)];
        const bool ten = indeksy[static_cast<std::size_t>(j)] == wybrany;
        if (ten) ekranWybranego = e;
        p.Pedzel = {ten && k.Fokus ? Pomaranczowy : Fioletowy, TStylPedzla::Pelny};
        p.Rectangle(e.X - 3, e.Y - 3, e.X + 3, e.Y + 3);
    }
    // The label needs focus and a selected point that passed the filter above: X in tenths and Y
    // in hundredths.
    if (wybrany >= 0 && wybrany < PunktyMnoznika && k.Fokus && ekranWybranego) {
        p.Czcionka = {8, false, Czarny};
        p.Pedzel = {TloEtykiety, TStylPedzla::Pelny};
        std::string x = p.Format("0.0", MX(o, wybrany) * 0.1);
        // A three-character value such as "5.0" gets two leading spaces.
        if (x.size() == 3) x = "  " + x;
        p.TextOut(ekranWybranego->X + 3, ekranWybranego->Y + 3, x);
        p.TextOut(ekranWybranego->X + 3, ekranWybranego->Y + 15, p.Format("0.00", MY(o, wybrany) * 0.01));
    }
}

// --- Correction-curve editor ---

void RysujEdytorKorekty(TStanWykresu& s, const TKontekstRysowania& k, TPlotno& p) {
    const TObrazyWykresu& o = k.O;
    const int c = s.PrzesuniecieKorekty;
    // The count is cleared first, so an invalid offset leaves no correction points for later use.
    s.LiczbaPunktowKorekty = 0;
    if (!PrawidlowaKorekta(c)) return;
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    // Offset 128 uses a pressure axis of 0–255 over the width. Any other offset uses raw values
    // 98–228, which the labels show as -30 to 100 °C after subtracting 128.
    const bool cisnienie = c == 128;
    const auto xOsi = [&](int v) { return cisnienie ? v * Sz / 256 + L : (v - 98) * Sz / 130 + L; };
    // Y 64 lies at the bottom and 192 at the top, over 128 units.
    const auto yOsi = [&](int v) { return Trunc(D - Hh * (v - 64) / 128.0 + 1); };

    // Where the car is now: gas pressure or reducer temperature.
    if (c == 128 || c == 144) {
        // Only offsets 128 and 144 show where the car is now: pressure from byte 41 or temperature
        // from byte 32.
        const int x = c == 128 ? N(o, 41) * Sz / 255 + L : (N(o, 32) - 98) * Sz / 130 + L;
        p.Pioro = {s.OdcienieBenzyny[1], 1, TStylPiora::Kreski};
        p.Pedzel = {Bialy, TStylPedzla::Pelny};
        p.Linia(x, D + 5, x, D - Hh);
        if (Sz > 400) {
            const std::string t =
                ZOdstepami(c == 128 ? p.Format("0.00", N(o, 41) * 0.01) : std::to_string(N(o, 32) - 128));
            p.Czcionka = {8, false, s.KolorBenzyny};
            p.Pedzel = {KolorPodkladu, TStylPedzla::Pelny};
            p.TextOut(x - p.TextWidth(t) / 2, D + 6, t);
        }
    }

    std::array<int, PunktyKorekty> indeksy{};
    // Correction points are stored after the multiplier points in the same PunktyEkranowe, so the
    // array must hold PunktyMnoznika plus PunktyKorekty entries.
    const int start = std::clamp(s.LiczbaPunktow, 0, PunktyMnoznika);
    int ile = 0;
    for (int i = 0; i < PunktyKorekty; ++i) {
        if (KY(o, c, i) == 0) continue;
        indeksy[static_cast<std::size_t>(ile)] = i;
        s.PunktyEkranowe[static_cast<std::size_t>(start + ile++)] = {xOsi(KX(o, c, i)) + 1,
                                                                     yOsi(KY(o, c, i))};
    }
    s.LiczbaPunktowKorekty = ile;
    // A curve of fewer than two points was reset before the paint.
    if (ile < 2) return;

    if (!s.UkryjKrzywa) {
        std::vector<TPunkt> krzywa;
        if (cisnienie)
            for (int i = 0; i <= 255; ++i)
                krzywa.push_back({xOsi(i) + 1, yOsi(o.TablicaKorekty[static_cast<std::size_t>(i)])});
        else
            for (int i = 0; i <= 130; ++i)
                krzywa.push_back(
                    {i * Sz / 130 + L + 1, yOsi(o.TablicaKorekty[static_cast<std::size_t>(98 + i)])});
        p.Pioro = {JasnoSzary, 1, TStylPiora::Ciagly};
        p.Polyline(krzywa);
    }

    const int wybrany = s.WybranyPunktKorekty;
    const std::span<const TPunkt> punkty(s.PunktyEkranowe.data() + start, static_cast<std::size_t>(ile));
    p.Pioro = {wybrany == -1 && k.Fokus ? Pomaranczowy : Fioletowy, 3, TStylPiora::Ciagly};
    p.Polyline(punkty);
    p.Pioro = {Czarny, 1, TStylPiora::Ciagly};
    std::optional<TPunkt> ekranWybranego;
    for (int j = 0; j < ile; ++j) {
        const TPunkt e = punkty[static_cast<std::size_t>(j)];
        const bool ten = indeksy[static_cast<std::size_t>(j)] == wybrany;
        if (ten) ekranWybranego = e;
        p.Pedzel = {ten && k.Fokus ? Pomaranczowy : Fioletowy, TStylPedzla::Pelny};
        p.Rectangle(e.X - 3, e.Y - 3, e.X + 3, e.Y + 3);
    }
    if (wybrany >= 0 && wybrany < PunktyKorekty && k.Fokus && ekranWybranego) {
        const int x = KX(o, c, wybrany), y = KY(o, c, wybrany);
        p.Czcionka = {8, false, Czarny};
        p.Pedzel = {TloEtykiety, TStylPedzla::Pelny};
        // Pressure X is shown in hundredths with "Bar"; temperature X is shown as the byte minus
        // 128, in °C.
        p.TextOut(ekranWybranego->X + 3, ekranWybranego->Y + 3,
                  cisnienie ? p.Format("0.00", x * 0.01) + "Bar" : std::to_string(x - 128) + "\u00B0C");
        // Y 128 is 0 %: Y 140 gives Trunc(109.375 - 100) = 9, so "+9%". Only Y 129 and above get
        // the plus sign.
        p.TextOut(ekranWybranego->X + 3, ekranWybranego->Y + 15,
                  ZPlusem(Trunc(y * 0.78125 - 100), y >= 129) + "%");
    }
}

void RysujPasekLambda(const TStanWykresu&, TPlotno&, int) {
    // The layout never gives the lambda strip a height, so there is nothing to
    // draw; the lambda history is still kept from every live frame.
}

} // namespace wykres3d
