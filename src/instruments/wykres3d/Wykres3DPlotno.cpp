/*
 * Records drawing commands in Rysunki instead of painting them. Each command takes a snapshot of
 * the current pen, brush and font through Nowy, so changing Pioro later leaves earlier commands as
 * they were. LineTo draws from the stored position and then moves it. Empty polylines and empty
 * texts are not recorded.
 */
#include "Wykres3DPlotno.h"

namespace wykres3d {

TRysunek TPlotno::Nowy(TRodzajRysunku rodzaj) const {
    TRysunek r;
    r.Rodzaj = rodzaj;
    r.Pioro = Pioro;
    r.Pedzel = Pedzel;
    r.Czcionka = Czcionka;
    return r;
}

// The start point is the previous LineTo's end, so successive calls draw a connected path.
void TPlotno::LineTo(int x, int y) {
    TRysunek r = Nowy(TRodzajRysunku::Linia);
    r.X1 = Pozycja_.X;
    r.Y1 = Pozycja_.Y;
    r.X2 = x;
    r.Y2 = y;
    Rysunki.push_back(std::move(r));
    Pozycja_ = {x, y};
}

void TPlotno::Rectangle(int lewy, int gora, int prawy, int dol) {
    TRysunek r = Nowy(TRodzajRysunku::Prostokat);
    r.X1 = lewy;
    r.Y1 = gora;
    r.X2 = prawy;
    r.Y2 = dol;
    Rysunki.push_back(std::move(r));
}

void TPlotno::RoundRect(int lewy, int gora, int prawy, int dol, int naroznik) {
    TRysunek r = Nowy(TRodzajRysunku::Zaokraglony);
    r.X1 = lewy;
    r.Y1 = gora;
    r.X2 = prawy;
    r.Y2 = dol;
    r.Naroznik = naroznik;
    Rysunki.push_back(std::move(r));
}

void TPlotno::FillRect(int lewy, int gora, int prawy, int dol) {
    TRysunek r = Nowy(TRodzajRysunku::Wypelnienie);
    r.X1 = lewy;
    r.Y1 = gora;
    r.X2 = prawy;
    r.Y2 = dol;
    Rysunki.push_back(std::move(r));
}

// The points are copied into the command, so the caller's span need not outlive the call.
void TPlotno::Polyline(std::span<const TPunkt> punkty) {
    if (punkty.empty()) return;
    TRysunek r = Nowy(TRodzajRysunku::Lamana);
    r.Punkty.assign(punkty.begin(), punkty.end());
    Rysunki.push_back(std::move(r));
}

void TPlotno::TextOut(int x, int y, std::string tekst) {
    if (tekst.empty()) return;
    TRysunek r = Nowy(TRodzajRysunku::Tekst);
    r.X1 = x;
    r.Y1 = y;
    r.Tekst = std::move(tekst);
    Rysunki.push_back(std::move(r));
}

} // namespace wykres3d
