/*
 * Gives the chart's tests font-free text tools with fixed results, a full table of English
 * captions, and lookups over a recorded canvas. Because every measure and number string depends
 * only on its input, a test can compare positions and texts exactly. The lookups only read
 * TPlotno::Rysunki and keep its recording order.
 */
#pragma once
// Text tools for the chart's layout and painters without fonts: every
// character is (size x 3 / 4) pixels wide (one more in bold), every text twice
// the size high; numbers as the program writes them for the patterns the chart
// uses. And the chart's English captions.
#include "Wykres3D.h"
#include "Wykres3DRysowanie.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testy {

class TNarzedziaTestowe : public wykres3d::TNarzedziaTekstu {
public:
    using wykres3d::TNarzedziaTekstu::Zmierz;
    // The using-declaration above keeps the base's other Zmierz overloads visible next to this
    // override. UTF-8 continuation bytes (top bits 10) are skipped, so a two-byte "ó" counts as
    // one character. Example: "RPM" at size 10 in bold is 3 x (30 / 4 + 1) = 24 wide and 20 high,
    // because the integer division drops the quarter.
    wykres3d::TRozmiarTekstu Zmierz(std::string_view tekst, int rozmiar, bool pogrubiona) const override {
        int znaki = 0;
        for (const char c : tekst)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++znaki;
        return {znaki * (rozmiar * 3 / 4 + (pogrubiona ? 1 : 0)), 2 * rozmiar};
    }
    // %.15g gives at most 15 significant digits and drops trailing zeros: 2.0 gives "2" and 1e20
    // gives "1e+20".
    std::string TekstLiczby(double v) const override {
        char b[64];
        std::snprintf(b, sizeof b, "%.15g", v);
        return b;
    }
    // Only the count of characters after the pattern's first dot matters, and it sets the number
    // of decimals: "0.00" with 3.14159 gives "3.14". A pattern with no dot gives none.
    std::string FormatFloat(std::string_view wzorzec, double v) const override {
        const auto kropka = wzorzec.find('.');
        const int miejsca =
            kropka == std::string_view::npos ? 0 : static_cast<int>(wzorzec.size() - kropka - 1);
        char b[64];
        std::snprintf(b, sizeof b, "%.*f", miejsca, v);
        return b;
    }
};

// The chart's captions in English, by the language keys the main window uses.
inline wykres3d::TTekstyWykresu TekstyAngielskie() {
    // Keys 14, 35 to 43, 45 and 46 are absent. The trailing spaces in "Load[%] " and "Bank " are
    // part of the captions.
    static const std::map<int, std::string> klucze = {
        {1, "RPM"},
        {2, "Load[%] "},
        {3, "Time[ms]"},
        {4, "Pressure[bar]"},
        {5, "Time"},
        {6, "Multiplier"},
        {7, "Rich mixture"},
        {8, "Lean mixture"},
        {9, "Mixture compos."},
        {10, "Calibration"},
        {11, "Set-up"},
        {12, "ALGORITHM"},
        {13, "Standard"},
        {15, "CHARTS"},
        {16, "Petrol"},
        {17, "Gas"},
        {18, "Model"},
        {19, "Gas press. Abs"},
        {20, "Gas press."},
        {21, "Gt / Pt"},
        {22, "Load"},
        {23, "RPM corr."},
        {24, "Rail press. emulator"},
        {25, "Red. temp. corr."},
        {26, "Gas temp. corr."},
        {27, "Gas press. corr."},
        {28, "Corr. 4"},
        {29, "Corr. 5"},
        {30, "ERASE"},
        {31, "Petrol map"},
        {32, "Gas map"},
        {33, "Correction"},
        {34, "VIEW"},
        {44, "Adaptation"},
        {47, "Table"},
        {48, "Lambda probe"},
        {49, "Obd"},
        {50, "Bank "},
        {51, "Bar chart"},
        {52, "Maps collecting status"},
        {53, "Idle"},
        {54, "[ms]"},
        {55, "[%]"},
        {56, "P-G"},
        {57, "Pet"},
        {58, "Gas"},
        {59, "ms/rpm"},
        {60, "%/rpm"},
    };
    wykres3d::TTekstyWykresu t;
    for (int i = 0; i < wykres3d::LiczbaTekstow; ++i) {
        const int k = wykres3d::KluczTekstu(i);
        const auto it = klucze.find(k);
        // Key 0 always yields "PRO", and a key missing from the table yields an empty caption.
        t[static_cast<std::size_t>(i)] = k == 0 ? "PRO" : it != klucze.end() ? it->second : "";
    }
    return t;
}

// Figures of one kind, or texts, from a recorded list.
inline std::vector<const wykres3d::TRysunek*> Rysunki(const wykres3d::TPlotno& p,
                                                      wykres3d::TRodzajRysunku r) {
    // The pointers point into p.Rysunki, so they stay usable only while that list is alive and
    // unchanged.
    std::vector<const wykres3d::TRysunek*> w;
    for (const wykres3d::TRysunek& x : p.Rysunki)
        if (x.Rodzaj == r) w.push_back(&x);
    return w;
}
inline const wykres3d::TRysunek* Tekst(const wykres3d::TPlotno& p, std::string_view t) {
    // Only the first recording of a repeated text is found.
    for (const wykres3d::TRysunek& x : p.Rysunki)
        if (x.Rodzaj == wykres3d::TRodzajRysunku::Tekst && x.Tekst == t) return &x;
    return nullptr;
}
inline std::vector<std::string> Teksty(const wykres3d::TPlotno& p) {
    std::vector<std::string> w;
    for (const wykres3d::TRysunek& x : p.Rysunki)
        if (x.Rodzaj == wykres3d::TRodzajRysunku::Tekst) w.push_back(x.Tekst);
    return w;
}

} // namespace testy
