#pragma once
// Which channels the main window gives its two oscilloscopes, and the style of
// each trace: the defaults by live-parameter id and the names of the option
// values that keep the main oscilloscope's styles. Pure code, QtCore only.
#include <QString>
#include <vector>

// A trace's style as the trace settings show it.
struct TStylWykresu {
    int Wzmocnienie = 1;
    unsigned Kolor = 0xFFFFFF; // 0x00BBGGRR
    int PozycjaY = 0;          // percent of the height
    bool Widoczny = false;
    bool operator==(const TStylWykresu&) const = default;
};

namespace PrzebiegiOscyloskopu {

// Default style of a live parameter's trace (ids 1..28); ids outside have
// the style of 15..28.
TStylWykresu DomyslnyStylPrzebiegu(int id);

// The four option values of a main-oscilloscope trace.
enum class TPole { PozycjaY = 1, Wzmocnienie = 2, Kolor = 3, Widoczny = 4 };
// "W%03d%02d": "W00502" is the gain of parameter 5.
QString NazwaOpcji(int id, TPole pole);

// One channel: live-parameter id (-1 and -2 the status traces), its table
// offset in the frame and its encoding.
struct TKanal {
    int Id = 0;
    int Pozycja = 0;
    int Kodowanie = 0;
    bool operator==(const TKanal&) const = default;
};

// What the lists depend on, from the identification and the settings.
struct TWarunki {
    bool Parametr8 = false;  // the controller offers Lambda 2
    bool Parametr11 = false; // the controller offers the ECU temperature
    bool Parametr12 = false; // bit 0 of setting 119: rail pressure measured
    int UkladRamki = 0;      // frame-layout byte of the identification
    int Cylindry = 0;
};

// The main oscilloscope's channels in their order: status traces, the live
// parameters, then the injector pairs (petrol then gas) the frame layout
// carries (layout 8: four; layout 12: four, six or eight by the cylinders).
std::vector<TKanal> KanalyGlowne(const TWarunki& w);
// The calibration page's oscilloscope: status, engine speed, the lambdas and
// the first petrol injector.
std::vector<TKanal> KanalyKalibracji(const TWarunki& w);

} // namespace PrzebiegiOscyloskopu
