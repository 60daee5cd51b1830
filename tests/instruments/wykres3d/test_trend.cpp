// Trend regression in screen pixels: the least-squares fit, the linear-system
// solver and the trend's columns clipped to the plot.
#include "NarzedziaTestowe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wykres3d;

namespace {

double Wielomian(std::span<const double> a, double x) {
    double y = 0;
    for (std::size_t i = a.size(); i-- > 0;)
        y = y * x + a[i];
    return y;
}

TEST(Trend, SzescianPrzezCzteryPunkty) {
    // Four points of a plot 600 pixels wide: the cubic through them is exact.
    const double x[] = {150, 330, 520, 700};
    const double y[] = {300, 250, 280, 120};
    std::array<double, 4> a{};
    ASSERT_TRUE(RegresjaWielomianowa(x, y, 3, 4, a));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Wielomian(a, x[i]), y[i], 1e-3) << "point " << i;

    const TPunkt punkty[] = {{150, 300}, {330, 250}, {520, 280}, {700, 120}};
    const std::vector<TPunkt> k = KolumnyTrendu(punkty, 4, 3, 400, 380);
    ASSERT_EQ(k.size(), 700u - 150u + 1u);
    EXPECT_EQ(k.front().X, 150);
    EXPECT_EQ(k.back().X, 700);
    for (const TPunkt& p : punkty) {
        const TPunkt& c = k[static_cast<std::size_t>(p.X - 150)];
        EXPECT_NEAR(c.Y, p.Y, 1) << "column " << p.X;
    }
}

TEST(Trend, ProstaPrzezPunktyRozproszone) {
    // Points scattered around y = 2x + 10: the fit of degree 1 finds the line.
    const double x[] = {10, 20, 30, 40};
    const double y[] = {31, 49, 71, 89};
    std::array<double, 2> a{};
    ASSERT_TRUE(RegresjaWielomianowa(x, y, 1, 4, a));
    EXPECT_NEAR(a[1], 1.96, 1e-9);
    EXPECT_NEAR(a[0], 11, 1e-9);
}

struct TrendCase {
    const char* Nazwa;
    std::vector<TPunkt> Punkty;
};
void PrintTo(const TrendCase& c, std::ostream* os) {
    *os << c.Nazwa;
}
class TrendBezRysowania : public testing::TestWithParam<TrendCase> {};

TEST_P(TrendBezRysowania, ZadnejKolumny) {
    const TrendCase& c = GetParam();
    EXPECT_TRUE(KolumnyTrendu(c.Punkty, static_cast<int>(c.Punkty.size()), 3, 400, 380).empty());
}

const TrendCase bezRysowania[] = {
    {"Brak", {}},
    {"JedenPunkt", {{200, 200}}},
    {"ZeroweWspolrzedneNieLicza", {{200, 200}, {0, 150}, {300, 0}}},
    {"PierwszyZaOstatnim", {{500, 200}, {400, 220}, {300, 240}, {200, 230}}},
};
INSTANTIATE_TEST_SUITE_P(Trend, TrendBezRysowania, testing::ValuesIn(bezRysowania),
                         [](const testing::TestParamInfo<TrendCase>& i) { return i.param.Nazwa; });

TEST(Trend, PrzerwaPonizejWykresuIGoraWzdluzKrawedzi) {
    // y = (x - 300)^2 / 100 + 100 on a plot from y 21 (top) to 400 (bottom).
    const double a[] = {1000, -6, 0.01};
    const std::vector<TPunkt> k = KolumnyWielomianu(a, 0, 600, 400, 380);
    // Below the plot (y > 400) for |x - 300| > 173: those columns are missing.
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k.front().X, 127);
    EXPECT_EQ(k.back().X, 473);
    const double b[] = {-500};
    for (const TPunkt& p : KolumnyWielomianu(b, 10, 20, 400, 380))
        EXPECT_EQ(p.Y, 21) << "above the plot: its top row";
}

TEST(Trend, KolumnaBezSkonczonejWartosciPominieta) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double a[] = {nan, 0, 0};
    EXPECT_TRUE(KolumnyWielomianu(a, 0, 10, 400, 380).empty());
    const double inf = std::numeric_limits<double>::infinity();
    const double b[] = {-inf};
    EXPECT_TRUE(KolumnyWielomianu(b, 0, 10, 400, 380).empty());
    // Only the columns where the value overflows are left out: -1e300 x^10 is
    // finite up to |x| = 6 (and above the plot), infinite from 7 on.
    const double c[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1e300};
    const std::vector<TPunkt> k = KolumnyWielomianu(c, -10, 10, 400, 380);
    ASSERT_EQ(k.size(), 13u);
    EXPECT_EQ(k.front(), (TPunkt{-6, 21}));
    EXPECT_EQ(k.back(), (TPunkt{6, 21}));
}

TEST(Trend, UkladOsobliwyZostawiaZera) {
    // Every point in one column: fewer distinct x than unknowns.
    const double x[] = {250, 250, 250};
    const double y[] = {100, 200, 300};
    std::array<double, 4> a{};
    ASSERT_TRUE(RegresjaWielomianowa(x, y, 3, 3, a));
    for (const double v : a)
        EXPECT_TRUE(std::isfinite(v));
    const TPunkt punkty[] = {{250, 100}, {250, 200}, {250, 300}};
    const std::vector<TPunkt> k = KolumnyTrendu(punkty, 3, 3, 400, 380);
    EXPECT_LE(k.size(), 1u);
}

TEST(Trend, RozwiazanieZZamianaWierszyNaZerowymElemencie) {
    // [0 1; 1 0] a = [2; 3]: the zero pivot is exchanged for the row below.
    double w0[] = {0, 1}, w1[] = {1, 0};
    double* const wiersze[] = {w0, w1};
    double b[] = {2, 3};
    double a[] = {0, 0};
    RozwiazUklad(wiersze, b, 2, a);
    EXPECT_DOUBLE_EQ(a[0], 3);
    EXPECT_DOUBLE_EQ(a[1], 2);
    // A column of zeros: its unknown keeps its value.
    double z0[] = {0, 1}, z1[] = {0, 2};
    double* const zera[] = {z0, z1};
    double c[] = {4, 8};
    double r[] = {7, 0};
    RozwiazUklad(zera, c, 2, r);
    EXPECT_DOUBLE_EQ(r[0], 7);
    EXPECT_DOUBLE_EQ(r[1], 4);
}

TEST(Trend, ZleArgumentyNieLicza) {
    const double x[] = {1, 2};
    std::array<double, 2> a{};
    EXPECT_FALSE(RegresjaWielomianowa(x, x, 3, 2, a)) << "too few coefficients";
    EXPECT_FALSE(RegresjaWielomianowa(x, x, -1, 2, a));
}

TEST(Trend, RysowanyJednaLamanaTylkoZDwochKolumn) {
    testy::TNarzedziaTestowe n;
    TStanWykresu s;
    s.ObszarDol = 400;
    s.ObszarWysokosc = 380;
    TPlotno p(n);
    const TPunkt dwa[] = {{100, 200}, {300, 220}};
    RysujTrend(s, p, dwa, 2, 2, TStylPiora::Ciagly, 3);
    ASSERT_EQ(p.Rysunki.size(), 1u);
    EXPECT_EQ(p.Rysunki[0].Rodzaj, TRodzajRysunku::Lamana);
    EXPECT_EQ(p.Rysunki[0].Pioro.Szerokosc, 2);
    EXPECT_EQ(p.Pedzel.Styl, TStylPedzla::Pusty);
    // A single column only places the pen.
    TPlotno q(n);
    const TPunkt jeden[] = {{100, 200}, {100, 220}};
    RysujTrend(s, q, jeden, 2, 2, TStylPiora::Ciagly, 3);
    EXPECT_TRUE(q.Rysunki.empty());
}

} // namespace
