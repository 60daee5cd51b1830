// A live picture built on the last one. Between two live pictures the traces
// move left by the columns that came in, while the grid, the zero lines, the
// labels and the frame stay where they are. So the traces' rows of the last
// picture are moved, the pixels the background differs on are put back where
// no trace covers them (Maska_ says which pixels are traces), and the new
// columns, with the labels beside them, are drawn on a scratch picture over the
// background exactly as a whole rendering draws them, then copied in. The
// result has the pixels of a whole rendering; only the changed parts are
// repainted.
#include "KolorWin.h"
#include "TScope.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

int Piksel(double v) {
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

// The highest row a trace reaches: the status traces' bands above the plot.
constexpr int GornyWiersz = 20;
// Columns left of the new ones drawn again on the scratch picture: a segment
// reaches the column before its point, a polyline's start its cap.
constexpr int Zakladka = 8;

// Columns x0 .. x1 - 1 of rows y0 .. y1 - 1 from one picture to another of the
// same size and format.
void KopiujKolumny(const QImage& z, QImage& do_, int x0, int x1, int y0, int y1) {
    const int bajty = z.depth() / 8;
    if (x1 <= x0 || y1 <= y0) return;
    const uchar* zrodlo = z.constBits();
    uchar* cel = do_.bits();
    const qsizetype bpl = z.bytesPerLine();
    for (int y = y0; y < y1; ++y)
        std::memcpy(cel + y * bpl + static_cast<qsizetype>(x0) * bajty,
                    zrodlo + y * bpl + static_cast<qsizetype>(x0) * bajty,
                    static_cast<std::size_t>(x1 - x0) * bajty);
}

bool TeSame(const TScope::TEtykieta& a, const TScope::TEtykieta& b) {
    return a.Pole == b.Pole && a.X == b.X && a.Kolor == b.Kolor && a.Tekst == b.Tekst;
}

bool Nachodza(const std::vector<TScope::TEtykieta>& e) {
    for (std::size_t i = 0; i < e.size(); ++i)
        for (std::size_t j = i + 1; j < e.size(); ++j)
            if (e[i].Pole.adjusted(-4, -4, 4, 4).intersects(e[j].Pole)) return true;
    return false;
}

} // namespace

TScope::TKluczObrazu TScope::KluczObrazu() const {
    TKluczObrazu k;
    k.Rozmiar = size();
    k.ProbekNaPiksel = ProbekNaPiksel_;
    k.Uklad = Uklad_;
    k.LiniaZerowa = LiniaZerowa;
    k.Opis = OpisPodzialkiWidoczny_;
    if (OpisPodzialkiWidoczny_) k.TekstOpisu = OpisPodzialki();
    k.Czcionka = font();
    k.Suma = SumowanieKanalow_;
    k.Suma1 = KanalSumy1_;
    k.Suma2 = KanalSumy2_;
    k.Kanaly.reserve(Wykresy_.size());
    for (const wykres& w : Wykresy_)
        k.Kanaly.push_back({static_cast<double>(w.Id), static_cast<double>(w.PozycjaWRamce),
                            static_cast<double>(w.Kodowanie), static_cast<double>(w.Kolor), w.Wzmocnienie,
                            w.Widoczny ? 1.0 : 0.0, static_cast<double>(w.PozycjaY)});
    return k;
}

long long TScope::PoczatekObrazu() const {
    return DodaneRamki_ - Nagranie_.Liczba() + static_cast<long long>(PierwszaKolumna_) * ProbekNaPiksel_;
}

void TScope::ZapamietajObraz(const std::vector<TEtykieta>& etykiety) {
    int lewa = width();
    for (const TEtykieta& e : etykiety)
        lewa = std::min(lewa, e.Pole.left());
    Przyrost_ = {true, KluczObrazu(), Pokolenie_, PoczatekObrazu(), lewa, etykiety};
}

// Where each row's trace pixels lie, from column `od` of the mask on; with
// `dolacz` added to what the rows held left of it.
void TScope::ZasiegWierszy(const QImage& maska, int od, bool dolacz, int wierszOd, int wierszDo,
                           const std::vector<char>* tylko) {
    const int H = maska.height();
    if (wierszDo < 0) wierszDo = H;
    const int koniec = std::min(maska.width(), width() - 99);
    LewaWiersza_.resize(static_cast<std::size_t>(H), 0);
    PrawaWiersza_.resize(static_cast<std::size_t>(H), 0);
    for (int y = wierszOd; y < wierszDo; ++y) {
        if (tylko && !(*tylko)[static_cast<std::size_t>(y)]) continue;
        const uchar* m = maska.constScanLine(y);
        int l = koniec, r = od;
        for (int x = std::max(od, 10); x < koniec; ++x)
            if (m[x]) {
                l = std::min(l, x);
                r = x + 1;
            }
        const std::size_t i = static_cast<std::size_t>(y);
        if (!dolacz || PrawaWiersza_[i] <= LewaWiersza_[i]) {
            LewaWiersza_[i] = l;
            PrawaWiersza_[i] = r;
        } else if (r > l) {
            LewaWiersza_[i] = std::min(LewaWiersza_[i], l);
            PrawaWiersza_[i] = std::max(PrawaWiersza_[i], r);
        }
    }
}

bool TScope::RenderujPrzyrostowo() {
    if (!Przyrost_.Wazny) return false;
    const TStanPrzyrostu poprzedni = std::move(Przyrost_);
    Przyrost_.Wazny = false;
    if (!NaZywoIBiegnie() || Nagranie_.TrybPliku() || poprzedni.Pokolenie != Pokolenie_) return false;
    const int W = width();
    const int H = height();
    const int P = ProbekNaPiksel_;
    if (Tlo_.size() != size() || Maska_.size() != size() || Bitmapa_.size() != size()) return false;
    if (!(KluczObrazu() == poprzedni.Klucz)) return false;
    // Whole columns moved, and few enough of them.
    const long long roznica = PoczatekObrazu() - poprzedni.Poczatek;
    if (roznica < 0 || roznica % P != 0 || roznica / P > SzerokoscPrzebiegu_ / 2) return false;
    const int d = static_cast<int>(roznica / P);

    int amplituda = 1;
    const std::vector<TKanalObrazu> kanaly = KanalyObrazu(amplituda);
    const std::vector<TEtykieta> etykiety = Etykiety(font(), kanaly);
    // Drawn anew from x0: the new columns, the one before them, and whatever
    // a label will cover; nothing a label covered is moved.
    int lewa = W;
    for (const TEtykieta& e : etykiety)
        lewa = std::min(lewa, e.Pole.left());
    // Labels in the right margin, none over another: the new columns are only
    // the traces' rows, and only the labels that changed are drawn again.
    const bool margines = lewa >= W - 99 && poprzedni.LewaEtykiet >= W - 99 && !Nachodza(etykiety) &&
                          !Nachodza(poprzedni.Etykiety);
    const int x0 =
        margines ? W - 100 - d - 2 : std::min({W - 100 - d - 2, lewa - 2, poprzedni.LewaEtykiet - d - 2});
    if (x0 < 10 + Zakladka + 2) return false;
    const int dolnyWiersz = H - 40;

    // Rows the new columns are drawn on: those that held traces there, and
    // (below) those the new traces reach.
    WierszeSkrawka_.assign(static_cast<std::size_t>(H), margines ? 0 : 1);
    for (int y = GornyWiersz; y <= dolnyWiersz; ++y)
        if (PrawaWiersza_[static_cast<std::size_t>(y)] > x0) WierszeSkrawka_[static_cast<std::size_t>(y)] = 1;

    if (d > 0) {
        // Pixels whose background differs from the one d columns right, by row.
        if (PoprawkiDla_ != d) {
            Poprawki_.clear();
            PoczatkiPoprawek_.assign(static_cast<std::size_t>(H) + 1, 0);
            for (int y = 0; y < H; ++y) {
                PoczatkiPoprawek_[static_cast<std::size_t>(y)] = static_cast<int>(Poprawki_.size());
                if (y < GornyWiersz || y > dolnyWiersz) continue;
                const auto* t = reinterpret_cast<const quint32*>(Tlo_.constScanLine(y));
                for (int x = 10; x + d < W - 100; ++x)
                    if (t[x] != t[x + d]) Poprawki_.push_back(x);
            }
            PoczatkiPoprawek_[static_cast<std::size_t>(H)] = static_cast<int>(Poprawki_.size());
            PoprawkiDla_ = d;
        }
        uchar* obraz = Bitmapa_.bits();
        uchar* maska = Maska_.bits();
        const uchar* tlo = Tlo_.constBits();
        const qsizetype bplObrazu = Bitmapa_.bytesPerLine();
        const qsizetype bplMaski = Maska_.bytesPerLine();
        const qsizetype bplTla = Tlo_.bytesPerLine();
        // Only the rows that hold traces, and only where they do.
        int pasOd = -1, lewaPasa = W, prawaPasa = 0;
        const auto zglos = [&](int y) {
            if (pasOd >= 0) update(QRect(lewaPasa, pasOd, prawaPasa - lewaPasa, y - pasOd));
            pasOd = -1;
            lewaPasa = W;
            prawaPasa = 0;
        };
        for (int y = GornyWiersz; y <= dolnyWiersz; ++y) {
            const std::size_t i = static_cast<std::size_t>(y);
            const int L = LewaWiersza_[i];
            const int R = PrawaWiersza_[i];
            if (R <= L) {
                zglos(y);
                continue;
            }
            auto* w = reinterpret_cast<quint32*>(obraz + y * bplObrazu);
            uchar* m = maska + y * bplMaski;
            const auto* t = reinterpret_cast<const quint32*>(tlo + y * bplTla);
            const int z0 = std::max(L, 10 + d);
            const int z1 = std::min(R, x0 + d);
            if (z1 > z0) {
                std::memmove(w + z0 - d, w + z0, static_cast<std::size_t>(z1 - z0) * sizeof(quint32));
                std::memmove(m + z0 - d, m + z0, static_cast<std::size_t>(z1 - z0));
                // The grid and the zero lines stay put: moved pixels that are
                // no trace show the background of where they are now.
                const int* p = Poprawki_.data() + PoczatkiPoprawek_[i];
                const int* k = Poprawki_.data() + PoczatkiPoprawek_[i + 1];
                for (; p != k; ++p)
                    if (*p >= z0 - d && *p < z1 - d && m[*p] == 0) w[*p] = t[*p];
            }
            // What held traces and was not moved onto shows the background.
            const int r0 = z1 > z0 ? std::max(L, z1 - d) : std::max(L, 10);
            const int r1 = std::min(R, x0);
            if (r1 > r0) {
                std::memcpy(w + r0, t + r0, static_cast<std::size_t>(r1 - r0) * sizeof(quint32));
                std::memset(m + r0, 0, static_cast<std::size_t>(r1 - r0));
            }
            if (pasOd < 0) pasOd = y;
            lewaPasa = std::min(lewaPasa, std::max(10, z0 - d));
            prawaPasa = std::max(prawaPasa, std::max(r1, z1 - d));
            LewaWiersza_[i] = std::max(10, L - d);
            PrawaWiersza_[i] = std::min(R, x0 + d) - d;
        }
        zglos(dolnyWiersz + 1);
    }

    // The new columns over the background, as a whole rendering draws them.
    if (Skrawek_.size() != size()) {
        Skrawek_ = QImage(size(), QImage::Format_RGB32);
        SkrawekMaski_ = QImage(size(), QImage::Format_Grayscale8);
    }
    const int xs = x0 - Zakladka;
    const int x1 = margines ? W - 99 : W;
    const int y0 = margines ? GornyWiersz : 0;
    const int y1 = margines ? dolnyWiersz + 1 : H;
    const int pierwsza = xs + 2 - 10;
    const TZakresKolumn zakres =
        KolumnyOscyloskopu::Oblicz(Nagranie_, PierwszaKolumna_ + pierwsza, P, SzerokoscPrzebiegu_ - pierwsza,
                                   KanalyRysowania_, Kolumny_);
    const auto oznacz = [&](double a, double b) {
        const int od = std::max(y0, Piksel(std::min(a, b)) - 2);
        const int doo = std::min(y1 - 1, Piksel(std::max(a, b)) + 2);
        for (int y = od; y <= doo; ++y)
            WierszeSkrawka_[static_cast<std::size_t>(y)] = 1;
    };
    for (std::size_t k = 0; k < kanaly.size(); ++k) {
        const TKolumnyKanalu& kol = Kolumny_[k];
        if (!kol.Kolory.empty()) {
            // The status traces' bands.
            oznacz(24, 31);
            oznacz(39, 46);
        }
        if (kol.Min.empty() || zakres.Do <= zakres.Od) continue;
        const auto [mn, mx] = std::minmax_element(kol.Min.begin() + zakres.Od, kol.Min.begin() + zakres.Do);
        const auto [mn2, mx2] = std::minmax_element(kol.Max.begin() + zakres.Od, kol.Max.begin() + zakres.Do);
        // A trace's pixels lie between its points' rows (value 0 counts: a
        // column without frames).
        const double baza = kanaly[k].Baza;
        oznacz(baza - std::max({*mx, *mx2, 0.0}), baza - std::min({*mn, *mn2, 0.0}));
    }
    const auto wiersze = [&](auto&& f) {
        for (int y = y0; y < y1; ++y)
            if (WierszeSkrawka_[static_cast<std::size_t>(y)]) f(y);
    };
    {
        const uchar* tlo = Tlo_.constBits();
        uchar* skrawek = Skrawek_.bits();
        uchar* m = SkrawekMaski_.bits();
        const qsizetype bpl = Skrawek_.bytesPerLine();
        const qsizetype bplMaski = SkrawekMaski_.bytesPerLine();
        wiersze([&](int y) {
            std::memcpy(skrawek + y * bpl + xs * 4, tlo + y * bpl + xs * 4,
                        static_cast<std::size_t>(x1 - xs) * 4);
            std::memset(m + y * bplMaski + xs, 0, static_cast<std::size_t>(x1 - xs));
        });
    }
    {
        QPainter p(&Skrawek_);
        QPainter m(&SkrawekMaski_);
        RysujPrzebiegi(p, &m, kanaly, zakres, pierwsza + 10);
        if (!margines) RysujEtykiety(p, etykiety);
    }
    {
        const uchar* skrawek = Skrawek_.constBits();
        const uchar* sm = SkrawekMaski_.constBits();
        uchar* obraz = Bitmapa_.bits();
        uchar* m = Maska_.bits();
        const qsizetype bpl = Skrawek_.bytesPerLine();
        const qsizetype bplMaski = SkrawekMaski_.bytesPerLine();
        wiersze([&](int y) {
            std::memcpy(obraz + y * bpl + x0 * 4, skrawek + y * bpl + x0 * 4,
                        static_cast<std::size_t>(x1 - x0) * 4);
            std::memcpy(m + y * bplMaski + x0, sm + y * bplMaski + x0, static_cast<std::size_t>(x1 - x0));
        });
    }
    ZasiegWierszy(Maska_, x0, true, GornyWiersz, dolnyWiersz + 1, &WierszeSkrawka_);
    update(QRect(x0, y0, x1 - x0, y1 - y0));
    if (margines) {
        // The margin holds only the background and the labels.
        const auto zmieniona = [](const TEtykieta& e, const std::vector<TEtykieta>& inne) {
            return std::none_of(inne.begin(), inne.end(), [&e](const TEtykieta& i) { return TeSame(e, i); });
        };
        const QRect obraz = Bitmapa_.rect();
        for (const TEtykieta& e : poprzedni.Etykiety)
            if (zmieniona(e, etykiety)) {
                // A glyph may reach a pixel past its box.
                QRect r = e.Pole.adjusted(-2, -2, 2, 2).intersected(obraz);
                r.setLeft(std::max(r.left(), W - 99));
                KopiujKolumny(Tlo_, Bitmapa_, r.left(), r.right() + 1, r.top(), r.bottom() + 1);
                update(r);
            }
        std::vector<TEtykieta> nowe;
        for (const TEtykieta& e : etykiety)
            if (zmieniona(e, poprzedni.Etykiety)) {
                nowe.push_back(e);
                update(e.Pole);
            }
        if (!nowe.empty()) {
            QPainter p(&Bitmapa_);
            RysujEtykiety(p, nowe);
        }
    }
    RysujRamke(Bitmapa_);
    ++LiczbaPrzyrostow_;
    ZapamietajObraz(etykiety);
    return true;
}
