// Smooth trends through scattered screen points: a least-squares polynomial in
// screen pixels, drawn over the pixel columns between the first and last point.
#include "Wykres3DRysowanie.h"

#include <cmath>
#include <new>

namespace wykres3d {

namespace {

// A trend takes at most this many points.
constexpr int MaksPunktowRegresji = 100;
// Degrees beyond this have no use and would only make the matrix larger.
constexpr int MaksStopien = 10;

} // namespace

void RozwiazUklad(std::span<double* const> wiersze, std::span<double> b, int m, std::span<double> wynik) {
    if (m <= 0 || wiersze.size() < static_cast<std::size_t>(m) || b.size() < static_cast<std::size_t>(m) ||
        wynik.size() < static_cast<std::size_t>(m))
        return;
    const auto A = [&](int i, int j) -> double& { return wiersze[static_cast<std::size_t>(i)][j]; };
    const auto B = [&](int i) -> double& { return b[static_cast<std::size_t>(i)]; };
    // Elimination without pivoting, except that a zero pivot is exchanged for
    // the largest entry below it.
    for (int i = 0; i < m - 1; ++i) {
        if (A(i, i) == 0) {
            int najwiekszy = -1;
            double maks = 0;
            for (int r = i + 1; r < m; ++r)
                if (std::abs(A(r, i)) > maks) {
                    maks = std::abs(A(r, i));
                    najwiekszy = r;
                }
            if (najwiekszy >= 0) {
                for (int c = 0; c < m; ++c)
                    std::swap(A(i, c), A(najwiekszy, c));
                std::swap(B(i), B(najwiekszy));
            }
        }
        for (int j = i + 1; j < m; ++j) {
            const double f = A(i, i) != 0 ? A(j, i) / A(i, i) : 0;
            A(j, i) = 0;
            for (int c = i + 1; c < m; ++c)
                A(j, c) -= f * A(i, c);
            B(j) -= f * B(i);
        }
    }
    const auto a = [&](int i) -> double& { return wynik[static_cast<std::size_t>(i)]; };
    if (A(m - 1, m - 1) != 0) a(m - 1) = B(m - 1) / A(m - 1, m - 1);
    for (int e = m - 2; e >= 0; --e) {
        double suma = 0;
        for (int j = e + 1; j < m; ++j)
            suma += A(e, j) * a(j);
        if (A(e, e) != 0) a(e) = (B(e) - suma) / A(e, e);
    }
}

bool RegresjaWielomianowa(std::span<const double> x, std::span<const double> y, int stopien, int n,
                          std::span<double> a) {
    if (stopien < 0 || stopien > MaksStopien || n < 0) return false;
    const int m = stopien + 1;
    if (a.size() < static_cast<std::size_t>(m)) return false;
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    try {
        std::vector<std::vector<double>> macierz(static_cast<std::size_t>(m),
                                                 std::vector<double>(static_cast<std::size_t>(m)));
        std::vector<double*> wiersze(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i)
            wiersze[static_cast<std::size_t>(i)] = macierz[static_cast<std::size_t>(i)].data();
        std::vector<double> b(static_cast<std::size_t>(m));
        // Powers by repeated products: the sums need x^0 .. x^(2d) of every point,
        // and a paint of several trends must stay well within a frame.
        std::vector<double> sumy(static_cast<std::size_t>(2 * m - 1));
        for (int k = 0; k < n; ++k) {
            const double xk = x[static_cast<std::size_t>(k)], yk = y[static_cast<std::size_t>(k)];
            double potega = 1;
            for (int p = 0; p < 2 * m - 1; ++p) {
                sumy[static_cast<std::size_t>(p)] += potega;
                if (p < m) b[static_cast<std::size_t>(p)] += potega * yk;
                potega *= xk;
            }
        }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                wiersze[static_cast<std::size_t>(i)][j] = sumy[static_cast<std::size_t>(i + j)];
        std::fill(a.begin(), a.begin() + m, 0.0);
        RozwiazUklad(wiersze, b, m, a);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::vector<TPunkt> KolumnyWielomianu(std::span<const double> a, int pierwsza, int ostatnia, int obszarDol,
                                      int obszarWysokosc) {
    std::vector<TPunkt> kolumny;
    if (pierwsza > ostatnia || a.empty()) return kolumny;
    const double gora = obszarDol - obszarWysokosc + 1;
    kolumny.reserve(static_cast<std::size_t>(ostatnia - pierwsza) + 1);
    for (int x = pierwsza; x <= ostatnia; ++x) {
        double y = 0;
        for (std::size_t i = a.size(); i-- > 0;)
            y = y * x + a[i];
        // A column whose value cannot be told (a fit gone wild) is left out like
        // one below the plot: the next drawn column joins the last one.
        if (!std::isfinite(y) || y > obszarDol) continue;
        if (y < gora) y = gora;
        kolumny.push_back({x, static_cast<int>(y)});
    }
    return kolumny;
}

std::vector<TPunkt> KolumnyTrendu(std::span<const TPunkt> punkty, int n, int stopien, int obszarDol,
                                  int obszarWysokosc) {
    std::vector<TPunkt> kolumny;
    if (n <= 0 || stopien < 0 || stopien > MaksStopien) return kolumny;
    n = std::min(n, static_cast<int>(punkty.size()));
    std::array<double, MaksPunktowRegresji> xs{}, ys{};
    int ile = 0;
    for (int i = 0; i < n && ile < MaksPunktowRegresji; ++i) {
        const TPunkt& p = punkty[static_cast<std::size_t>(i)];
        if (p.X == 0 || p.Y == 0) continue;
        xs[static_cast<std::size_t>(ile)] = p.X;
        ys[static_cast<std::size_t>(ile++)] = p.Y;
    }
    if (ile < 2) return kolumny;
    std::array<double, MaksStopien + 1> a{};
    if (!RegresjaWielomianowa(xs, ys, stopien, ile, a)) return kolumny;
    const int pierwsza = static_cast<int>(xs[0]),
              ostatnia = static_cast<int>(xs[static_cast<std::size_t>(ile - 1)]);
    return KolumnyWielomianu(std::span<const double>(a.data(), static_cast<std::size_t>(stopien + 1)),
                             pierwsza, ostatnia, obszarDol, obszarWysokosc);
}

void RysujTrend(const TStanWykresu& s, TPlotno& p, std::span<const TPunkt> punkty, int n, int szerokosc,
                TStylPiora styl, int stopien) {
    if (n <= 0) return;
    p.Pioro.Szerokosc = szerokosc;
    p.Pioro.Styl = styl;
    p.Pedzel.Styl = TStylPedzla::Pusty;
    // The first column only places the pen: a single one draws nothing.
    const std::vector<TPunkt> kolumny = KolumnyTrendu(punkty, n, stopien, s.ObszarDol, s.ObszarWysokosc);
    if (kolumny.size() >= 2) p.Polyline(kolumny);
}

} // namespace wykres3d
