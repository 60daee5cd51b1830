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

// The highest row a trace reaches: the status traces' bands above the plot.
constexpr int GornyWiersz = 20;
// Columns left of the new ones drawn again on the scratch picture: a segment
// reaches the column before its point, a polyline's start its cap.
constexpr int Zakladka = 8;

void KopiujKolumny(const QImage& z, QImage& do_, int x, int bajtyNaPiksel) {
    const int szer = z.width() - x;
    if (szer <= 0) return;
    for (int y = 0; y < z.height(); ++y)
        std::memcpy(do_.scanLine(y) + static_cast<std::size_t>(x) * bajtyNaPiksel,
                    z.constScanLine(y) + static_cast<std::size_t>(x) * bajtyNaPiksel,
                    static_cast<std::size_t>(szer) * bajtyNaPiksel);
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
    Przyrost_ = {true, KluczObrazu(), Pokolenie_, PoczatekObrazu(), lewa};
}

// Where each row's trace pixels lie, from column `od` of the mask on; with
// `dolacz` added to what the rows held left of it.
void TScope::ZasiegWierszy(const QImage& maska, int od, bool dolacz) {
    const int H = maska.height();
    const int koniec = std::min(maska.width(), width() - 99);
    LewaWiersza_.resize(static_cast<std::size_t>(H), 0);
    PrawaWiersza_.resize(static_cast<std::size_t>(H), 0);
    for (int y = 0; y < H; ++y) {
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
    const int x0 = std::min({W - 100 - d - 2, lewa - 2, poprzedni.LewaEtykiet - d - 2});
    if (x0 < 10 + Zakladka + 2) return false;
    const int dolnyWiersz = H - 40;

    if (d > 0) {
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
            const int z0 = std::max(L, 10 + d);
            const int z1 = std::min(R, x0 + d);
            if (z1 > z0) {
                std::memmove(w + z0 - d, w + z0, static_cast<std::size_t>(z1 - z0) * sizeof(quint32));
                std::memmove(m + z0 - d, m + z0, static_cast<std::size_t>(z1 - z0));
            }
            // What held traces and was not moved onto shows the background.
            const int r0 = z1 > z0 ? std::max(L, z1 - d) : std::max(L, 10);
            const int r1 = std::min(R, x0);
            if (r1 > r0) {
                std::memcpy(w + r0, reinterpret_cast<const quint32*>(tlo + y * bplTla) + r0,
                            static_cast<std::size_t>(r1 - r0) * sizeof(quint32));
                std::memset(m + r0, 0, static_cast<std::size_t>(r1 - r0));
            }
            if (pasOd < 0) pasOd = y;
            lewaPasa = std::min(lewaPasa, std::max(10, z0 - d));
            prawaPasa = std::max(prawaPasa, std::max(r1, z1 - d));
            LewaWiersza_[i] = std::max(10, L - d);
            PrawaWiersza_[i] = std::min(R, x0 + d) - d;
        }
        zglos(dolnyWiersz + 1);
        if (PoprawkiDla_ != d) {
            Poprawki_.clear();
            for (int y = GornyWiersz; y <= dolnyWiersz; ++y) {
                const auto* t = reinterpret_cast<const quint32*>(Tlo_.constScanLine(y));
                for (int x = 10; x + d < W - 100; ++x)
                    if (t[x] != t[x + d]) Poprawki_.emplace_back(x, y);
            }
            PoprawkiDla_ = d;
        }
        // Moved background pixels: the grid and the zero lines stay put.
        for (const QPoint& q : Poprawki_) {
            if (q.x() >= x0 || maska[q.y() * bplMaski + q.x()] != 0) continue;
            reinterpret_cast<quint32*>(obraz + q.y() * bplObrazu)[q.x()] =
                reinterpret_cast<const quint32*>(tlo + q.y() * bplTla)[q.x()];
        }
    }

    // The new columns over the background, as a whole rendering draws them.
    if (Skrawek_.size() != size()) {
        Skrawek_ = QImage(size(), QImage::Format_RGB32);
        SkrawekMaski_ = QImage(size(), QImage::Format_Grayscale8);
    }
    const int xs = x0 - Zakladka;
    KopiujKolumny(Tlo_, Skrawek_, xs, 4);
    for (int y = 0; y < H; ++y)
        std::memset(SkrawekMaski_.scanLine(y) + xs, 0, static_cast<std::size_t>(W - xs));
    const int pierwsza = xs + 2 - 10;
    const TZakresKolumn zakres =
        KolumnyOscyloskopu::Oblicz(Nagranie_, PierwszaKolumna_ + pierwsza, P, SzerokoscPrzebiegu_ - pierwsza,
                                   KanalyRysowania_, Kolumny_);
    {
        QPainter p(&Skrawek_);
        QPainter m(&SkrawekMaski_);
        RysujPrzebiegi(p, &m, kanaly, zakres, pierwsza + 10);
        p.setFont(font());
        RysujEtykiety(p, etykiety);
    }
    KopiujKolumny(Skrawek_, Bitmapa_, x0, 4);
    KopiujKolumny(SkrawekMaski_, Maska_, x0, 1);
    ZasiegWierszy(Maska_, x0, true);
    RysujRamke(Bitmapa_);
    ++LiczbaPrzyrostow_;
    ZapamietajObraz(etykiety);
    update(QRect(x0, 0, W - x0, H));
    return true;
}
