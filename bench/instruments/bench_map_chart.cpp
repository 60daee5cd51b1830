// The map chart's paint on a workshop monitor (1920 x 1080, offscreen): every
// view's paint with full maps, the live-cell path (layout and paint of the
// table) and the trend's fit and columns over the widest plot. A paint has one
// frame (16 ms); the trend a small part of it.
#include "TSterownik.h"
#include "TWykres3D.h"
#include "Wykres3DRysowanie.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The chart on a hidden page, with a controller whose maps are collected in
// every cell and whose curves and statistics are those of a car that drove.
struct Wykres {
    TSterownik S;
    QWidget Strona;
    TWykres3D* W;

    Wykres() : W(new TWykres3D(&Strona)) {
        Strona.resize(1920, 1080);
        W->setGeometry(0, 0, 1920, 1080);
        W->Sterownik = &S;
        for (int i = 0; i < wykres3d::LiczbaTekstow; ++i)
            W->TekstyWykresu[static_cast<std::size_t>(i)] = QStringLiteral("Caption %1").arg(i);
        const TObrazyWykresu o = S.ObrazyWykresu();
        for (int c = 0; c < wykres3d::KolumnyMap; ++c)
            for (int r = 0; r < wykres3d::WierszeMap; ++r) {
                const int benzyna = 20 + 6 * r + c + (c * 7 + r * 3) % 11;
                o.MapaBenzyny[static_cast<std::size_t>(c * 32 + r)] = static_cast<std::uint8_t>(benzyna);
                o.MapaGazu[static_cast<std::size_t>(c * 32 + r)] =
                    static_cast<std::uint8_t>(benzyna + (c * 5 + r) % 9 - 4);
                for (auto& m : o.MapyObd)
                    m[static_cast<std::size_t>(c * 32 + r)] = static_cast<std::uint8_t>(110 + (c + r) % 30);
            }
        o.Nastawy[63] = 0;
        const int punkty[][2] = {{0, 120}, {30, 118}, {60, 110}, {100, 104}, {120, 102}, {160, 100}};
        for (int i = 0; i < 6; ++i) {
            o.Nastawy[static_cast<std::size_t>(64 + 2 * i)] = static_cast<std::uint8_t>(punkty[i][0]);
            o.Nastawy[static_cast<std::size_t>(65 + 2 * i)] = static_cast<std::uint8_t>(punkty[i][1]);
        }
        o.Nastawy[94] = 200;
        o.Nastawy[95] = 98;
        o.Nastawy[52] = 6000 & 0xFF;
        o.Nastawy[53] = 6000 >> 8;
        W->NormalizujKrzywaMnoznika(65, 32, false);
        W->TrybBankowObd = 2;
        W->WybranyBank = 3;
        W->FiltrujMapy();
    }
    void Widok(int widok) {
        W->UstawWidok(widok);
        W->Rysuj();
    }
};

void BM_RysujMapa2D(benchmark::State& state) {
    Wykres w;
    w.Widok(wykres3d::WidokMapy2D);
    for (auto _ : state)
        w.W->Rysuj();
}
BENCHMARK(BM_RysujMapa2D)->Unit(benchmark::kMillisecond);

void BM_RysujTabelaSzczegoly(benchmark::State& state) {
    Wykres w;
    w.W->Przyciski[wykres3d::PSlupki].Zaznaczony = false;
    w.W->PokazSzczegoly = true;
    w.Widok(wykres3d::WidokTabeli);
    for (auto _ : state)
        w.W->Rysuj();
}
BENCHMARK(BM_RysujTabelaSzczegoly)->Unit(benchmark::kMillisecond);

void BM_RysujTabelaZWykresemSlupkowym(benchmark::State& state) {
    Wykres w;
    w.Widok(wykres3d::WidokTabeli);
    for (auto _ : state)
        w.W->Rysuj();
}
BENCHMARK(BM_RysujTabelaZWykresemSlupkowym)->Unit(benchmark::kMillisecond);

void BM_RysujKorektaZSiatkaITabela(benchmark::State& state) {
    Wykres w;
    w.Widok(wykres3d::WidokKorekty);
    for (auto _ : state)
        w.W->Rysuj();
}
BENCHMARK(BM_RysujKorektaZSiatkaITabela)->Unit(benchmark::kMillisecond);

// The live cell moved: the table is laid out and painted again.
void BM_UkladIRysujTabeli(benchmark::State& state) {
    Wykres w;
    w.W->Przyciski[wykres3d::PSlupki].Zaznaczony = false;
    w.W->PodswietlenieKursora = 1;
    w.Widok(wykres3d::WidokTabeli);
    int i = 0;
    for (auto _ : state) {
        w.W->KomorkaKursora = {i % 20, i % 25};
        ++i;
        w.W->PrzeliczUklad();
        w.W->Rysuj();
    }
}
BENCHMARK(BM_UkladIRysujTabeli)->Unit(benchmark::kMillisecond);

// What a view costs on screen: the layout (static picture and the correction
// grid's rows and columns), the paint, and the repaint of the chart and of the
// grid on the shown page. Goal: under 8 ms each.
void BM_UkladRysujIOdmalujWidok(benchmark::State& state) {
    Wykres w;
    w.Strona.show();
    w.Widok(static_cast<int>(state.range(0)));
    QApplication::processEvents();
    for (auto _ : state) {
        w.W->PrzeliczUklad();
        w.W->Rysuj();
        w.Strona.repaint();
    }
}
BENCHMARK(BM_UkladRysujIOdmalujWidok)
    ->ArgName("widok")
    ->DenseRange(wykres3d::WidokOdchylki, wykres3d::WidokMocy)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The live cell of the correction view moved with the highlight on, as a
// frame of a drive does: the chart and its grid show the new cell.
void BM_KomorkaNaZywoWKorekcie(benchmark::State& state) {
    Wykres w;
    w.Strona.show();
    w.W->PodswietlenieKursora = 1;
    w.Widok(wykres3d::WidokKorekty);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        w.W->PrzesunKomorkeKursora({i % 20, i % 25});
        ++i;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KomorkaNaZywoWKorekcie)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The most a trend takes: 100 points at degree 3, then its columns over the
// plot of a 1920-pixel chart (1742 columns).
void BM_RegresjaITrend(benchmark::State& state) {
    std::array<double, 100> x{}, y{};
    for (int k = 0; k < 100; ++k) {
        x[static_cast<std::size_t>(k)] = 145 + k * 17.4;
        y[static_cast<std::size_t>(k)] = 600 - 0.2 * k + 40 * std::sin(k * 0.1);
    }
    for (auto _ : state) {
        std::array<double, 4> a{};
        benchmark::DoNotOptimize(wykres3d::RegresjaWielomianowa(x, y, 3, 100, a));
        const auto kolumny = wykres3d::KolumnyWielomianu(a, 143, 143 + 1742 - 1, 975, 950);
        benchmark::DoNotOptimize(kolumny.data());
    }
}
BENCHMARK(BM_RegresjaITrend)->Unit(benchmark::kMicrosecond);

} // namespace
