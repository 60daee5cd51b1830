#pragma once
// The map chart's figures on Qt: texts measured in the platform's default font
// family, numbers written by the program's number format, and the recorded
// figures replayed with a QPainter.
#include "Wykres3DPlotno.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <map>
#include <span>
#include <vector>

class QPainter;
class QPaintDevice;

// The chart's number texts: an empty pattern gives the general floating-point
// text (15 significant digits), any other a FormatFloat pattern ("0.0", "0.00").
QString TekstLiczbyWykresu(QStringView wzorzec, double wartosc);

class TNarzedziaQt : public wykres3d::TNarzedziaTekstu {
public:
    // Measures as text drawn on `urzadzenie` would be; null: as on a bitmap.
    explicit TNarzedziaQt(const QPaintDevice* urzadzenie = nullptr);

    wykres3d::TRozmiarTekstu Zmierz(std::string_view tekst, int rozmiar, bool pogrubiona) const override;
    wykres3d::TRozmiarTekstu Zmierz(std::string_view tekst, const wykres3d::TCzcionka& c) const override;
    std::string TekstLiczby(double wartosc) const override;
    std::string FormatFloat(std::string_view wzorzec, double wartosc) const override;

    // rozciagniecie: the letters' width in percent (QFont::setStretch).
    const QFont& Czcionka(int rozmiar, bool pogrubiona, int rozciagniecie = 100) const;
    const QFontMetrics& Miara(int rozmiar, bool pogrubiona, int rozciagniecie = 100) const;

    // A polyline drawn with a pen wider than a pixel (round joins and caps,
    // the costly part of a chart paint) as the pixels its stroke covers: the
    // stroke is made once and kept for the next paints with the same points and
    // pen. Its pixels are those of drawPolyline on the painter itself.
    void RysujLamana(QPainter& p, const std::vector<QPoint>& punkty, const wykres3d::TPioro& pioro) const;

private:
    struct TWpis {
        QFont Czcionka;
        QFontMetrics Miara;
    };
    const TWpis& Wpis(int rozmiar, bool pogrubiona, int rozciagniecie) const;

    QImage Wzorzec_; // the device bitmaps measure on: same resolution as the chart's bitmaps
    const QPaintDevice* Urzadzenie_;
    mutable std::map<int, TWpis> Wpisy_;
    struct TKreska {
        std::vector<QPoint> Punkty;
        wykres3d::TPioro Pioro;
        QPoint Miejsce;           // where the stroke's picture goes
        QImage Obraz;             // the stroke on transparent pixels
        std::vector<QRect> Pasma; // bands of the picture that hold any of it
        unsigned long long Uzycie = 0;
    };
    mutable std::vector<TKreska> Kreski_;
    mutable unsigned long long Uzycia_ = 0;
};

// Every pixel a recorded figure can touch (pen width, round caps and a text's
// overhanging glyphs taken in, with a margin).
QRect ObszarRysunku(const wykres3d::TRysunek& r, const TNarzedziaQt& n);

// Replays recorded figures on the painter, with the canvas's habits.
void WykonajRysunki(QPainter& p, std::span<const wykres3d::TRysunek> rysunki, const TNarzedziaQt& n);
