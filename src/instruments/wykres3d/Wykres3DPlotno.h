#pragma once
// What the chart draws, without a painter: the layout and the painters record
// their figures on a TPlotno with the canvas's habits (a current pen, brush and
// font; rectangles whose right and bottom edges are exclusive; a text drawn
// from its top-left corner on the brush unless the brush is clear), and the
// widget replays the list on its bitmaps. Texts are UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wykres3d {

struct TPunkt {
    int X = 0;
    int Y = 0;
    bool operator==(const TPunkt&) const = default;
};

struct TRozmiarTekstu {
    int Szerokosc = 0;
    int Wysokosc = 0;
};

struct TCzcionka {
    int Rozmiar = 8;
    bool Pogrubiona = false;
    unsigned Kolor = 0;
    // Width of the letters in percent: below 100 a narrower (condensed) face,
    // for the few texts that must stay whole in the small window's cells.
    int Rozciagniecie = 100;
    bool operator==(const TCzcionka&) const = default;
};

// Text measuring and number texts, given by the widget: the platform's fonts
// and the program's number-format function.
class TNarzedziaTekstu {
public:
    virtual ~TNarzedziaTekstu() = default;
    // Width and height of a text in the default family at the given point size.
    virtual TRozmiarTekstu Zmierz(std::string_view tekst, int rozmiar, bool pogrubiona) const = 0;
    // The same in a font of the given letter width; without a narrower face the
    // width scales with it.
    virtual TRozmiarTekstu Zmierz(std::string_view tekst, const TCzcionka& czcionka) const {
        TRozmiarTekstu r = Zmierz(tekst, czcionka.Rozmiar, czcionka.Pogrubiona);
        r.Szerokosc = r.Szerokosc * czcionka.Rozciagniecie / 100;
        return r;
    }
    // General floating-point text (15 significant digits).
    virtual std::string TekstLiczby(double wartosc) const = 0;
    // A number by a pattern such as "0.0" or "0.00".
    virtual std::string FormatFloat(std::string_view wzorzec, double wartosc) const = 0;
};

enum class TStylPiora : std::uint8_t { Ciagly, Kropki, Kreski };
enum class TStylPedzla : std::uint8_t { Pelny, Pusty, KrzyzUkosny, UkosPrzod, UkosTyl };

// Colours are 0x00BBGGRR.
struct TPioro {
    unsigned Kolor = 0;
    int Szerokosc = 1;
    TStylPiora Styl = TStylPiora::Ciagly;
    bool operator==(const TPioro&) const = default;
};
struct TPedzel {
    unsigned Kolor = 0xFFFFFF;
    TStylPedzla Styl = TStylPedzla::Pelny;
    bool operator==(const TPedzel&) const = default;
};

enum class TRodzajRysunku : std::uint8_t {
    Linia,       // (X1, Y1) to (X2, Y2) with the pen
    Prostokat,   // (X1, Y1)-(X2, Y2), right and bottom exclusive: brush inside, pen outline
    Zaokraglony, // the same with rounded corners of Naroznik
    Wypelnienie, // the brush alone over the rectangle
    Lamana,      // Punkty joined with the pen
    Tekst,       // Tekst from (X1, Y1) in the font; on the brush unless the brush is clear
};

struct TRysunek {
    TRodzajRysunku Rodzaj = TRodzajRysunku::Linia;
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int Naroznik = 0;
    TPioro Pioro;
    TPedzel Pedzel;
    TCzcionka Czcionka;
    std::string Tekst;
    std::vector<TPunkt> Punkty;
    bool operator==(const TRysunek&) const = default;
};

class TPlotno {
public:
    explicit TPlotno(const TNarzedziaTekstu& narzedzia) : Narzedzia(narzedzia) {}

    const TNarzedziaTekstu& Narzedzia;
    TPioro Pioro;
    TPedzel Pedzel;
    TCzcionka Czcionka;
    std::vector<TRysunek> Rysunki;

    void MoveTo(int x, int y) { Pozycja_ = {x, y}; }
    void LineTo(int x, int y);
    void Linia(int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    void Rectangle(int lewy, int gora, int prawy, int dol);
    void RoundRect(int lewy, int gora, int prawy, int dol, int naroznik);
    void FillRect(int lewy, int gora, int prawy, int dol);
    void Polyline(std::span<const TPunkt> punkty);
    void TextOut(int x, int y, std::string tekst);

    TRozmiarTekstu Rozmiar(std::string_view tekst) const { return Narzedzia.Zmierz(tekst, Czcionka); }
    int TextWidth(std::string_view tekst) const { return Rozmiar(tekst).Szerokosc; }
    int TextHeight(std::string_view tekst) const { return Rozmiar(tekst).Wysokosc; }
    std::string Liczba(double wartosc) const { return Narzedzia.TekstLiczby(wartosc); }
    std::string Format(std::string_view wzorzec, double wartosc) const {
        return Narzedzia.FormatFloat(wzorzec, wartosc);
    }

private:
    TRysunek Nowy(TRodzajRysunku rodzaj) const;
    TPunkt Pozycja_;
};

} // namespace wykres3d
