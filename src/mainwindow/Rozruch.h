#pragma once
// Decisions of the program's start, close and layout, as functions of their
// inputs; the main window holds the state and calls them.
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// What the first command-line argument asks for at start: the extension is
// compared without regard to case.
enum class TPlikStartowy { Brak, Ustawienia, Nagranie };
TPlikStartowy RodzajPlikuStartowego(const QString& argument);
// Kind number the controller object's file reader takes: 0 settings, 1 recording.
inline int NumerRodzajuPliku(TPlikStartowy r) {
    return r == TPlikStartowy::Nagranie ? 1 : 0;
}

// The build's date text ("Mmm dd yyyy", as the compiler gives it) as a date;
// invalid when the month or the numbers cannot be read.
QDate DataKompilacji(const QString& tekst);

// Window caption from the product title, version and release kind
// (0 beta with its number, 1 release, 2 release candidate).
QString TytulOknaTekst(const QString& tytul, const QString& wersja, int rodzajWydania, int numerBety);

// What a close request does.
enum class TDecyzjaZamkniecia {
    Odmowa,              // calibration runs with live data: refused with a message
    PytajPoZamknieciu,   // close the secondary windows, then ask
    ZamknijPoZamknieciu, // close the secondary windows, then close without asking
    Zamknij              // close at once
};
TDecyzjaZamkniecia DecyzjaZamkniecia(bool transmisjaAktywna, bool kalibracjaAktywna, bool potwierdzZamkniecie,
                                     bool zamknijBezPytania);

// Guards of the page switch; a refusal is silent.
struct TStanNawigacji {
    bool UploadFirmware = false; // pending or running
    bool TransmisjaAktywna = false;
    bool KalibracjaAktywna = false;
    bool TrybLaczenia = false;
    bool StronyUkryte = false;
};
constexpr int StronaFirmware = 7;
bool CzyStronaDozwolona(int strona, const TStanNawigacji& stan);

// Layout arithmetic of the relayout; ratios in floating point, truncated.
int SzerokoscPaneluBocznego(int szerokoscOkna);
int WysokoscPaneluParametrow(int wolnaWysokosc);
int RozmiarCzcionkiFirmware(int wysokoscStrony);
int RozmiarCzcionkiEtapu(int wysokoscPanelu);
int WysokoscPaneluWtryskiwaczy(int cylindry, int wysokoscWiersza, int wysokoscNaglowka);
int WysokoscPaneluWartosci(int wybraneParametry, int wysokoscWiersza);

// Top-left corner that centres a window of the given size on the screen's free
// area; a window larger than the area starts at its top-left corner.
QPoint PolozenieNaSrodku(QSize okno, const QRect& obszar);
