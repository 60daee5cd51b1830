#pragma once
// What the main window shows for the controller's events and state, as
// functions of their inputs: working times and their shares, the service
// countdown, the message line, the calibration texts, the gas-level colours,
// the switch picture's hit test and the Connection menu's port items. The
// dispatcher and the status panels call them; tests call them directly.
#include "Rekordy.h"

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

class TModulJezyka;
struct TFtdiPorty;

// An integer with at least `cyfry` digits, zero-padded, a minus before the
// digits ("00" gives -03 for -3), as the number patterns "00" and "0000" write it.
QString LiczbaCyfry(long long liczba, int cyfry);

// Shares of petrol and gas in the working time, in percent of the minutes
// counted, each rounded to a whole number with halves going to the even one;
// both 0 when no time was counted.
struct TUdzialyCzasuPracy {
    int Benzyna = 0;
    int Gaz = 0;
};
TUdzialyCzasuPracy UdzialyCzasuPracy(long long minutyBenzyna, long long minutyGaz);

// One working-time line: hours "0000", minutes "00", seconds "00", six blanks
// and the share "000 %".
QString TekstCzasuPracy(int godziny, int minuty, int sekundy, int udzial);

// The service countdown: hours from settings 121 (low) and 122 (high), then
// 59 less the gas working-time minutes and 59 less its seconds.
QString OdliczaniePrzegladu(int nastawa121, int nastawa122, int minutyGaz, int sekundyGaz);

// The message line of the live frames: the waiting-reason texts of the frame's
// active codes, joined with " / ".
QString TekstLiniiKomunikatow(std::span<const TZdarzenia> zdarzenia, TModulJezyka& jezyk);

// What the message line keeps between frames.
struct TLiniaKomunikatow {
    QString Ostatni;    // the text shown last
    int PusteRamki = 0; // consecutive frames without an active code
};
// What one frame does to the info line: a new text for the info line and the
// history, and whether the line is emptied (from the 15th frame without a code).
struct TKrokLiniiKomunikatow {
    std::optional<QString> Nowy;
    bool Wyczysc = false;
};
TKrokLiniiKomunikatow KrokLiniiKomunikatow(TLiniaKomunikatow& stan, const QString& tekst, bool bezKodow);

// Why a calibration stopped (end codes 0..13; any other code: empty).
QString TekstZakonczeniaKalibracji(int kod, int cylinder, const std::vector<int>& wtryskiwacze,
                                   TModulJezyka& jezyk);
// What a waiting calibration asks (reasons 0..5; any other: empty).
QString TekstPytaniaKalibracji(int powod, TModulJezyka& jezyk);
// The calibration phase shown on the stage panel.
QString TekstFazyKalibracji(int faza, int podetap, int liczbaPodetapow, TModulJezyka& jezyk);
// The detected petrol-injection type (-1 unknown "-", 0..2 named, else empty).
QString TekstTypuWtrysku(int typ, TModulJezyka& jezyk);

// Colours (0x00BBGGRR) of the gas-level window's five shapes for a level 0..4;
// none for any other level, which leaves the shapes as they are.
std::optional<std::array<unsigned, 5>> KoloryDiodPoziomuGazu(int poziom);

// Picture of the switch for a gas level: -1 (no indication) is the empty
// switch, item 0; levels 0..4 are items 1..5; none for any other level.
std::optional<int> ObrazPoziomuGazu(int poziom);

// The switch picture's layout record: [1] width, [2] height, [3..6] button
// left, top, width, height, [7..8] the LED's position.
using TUkladCentralki = std::array<int, 9>;
// A mouse point of the picture's holder in picture coordinates; the picture is
// centred in the holder (halves truncated), and a point left of or above it is
// negative.
QPoint PunktNaObrazieCentralki(QPoint mysz, QSize uchwyt, const TUkladCentralki& uklad);
// Whether a point in picture coordinates lies on the fuel-switch button (edges included).
bool PunktNaPrzyciskuPaliwa(QPoint punkt, const TUkladCentralki& uklad);

// One port item of the Connection menu.
struct TPozycjaPortu {
    bool Separator = false;
    int Tag = 0; // port number, or an adapter's connection number (1024 on)
    QString Tekst;
    bool Dostepna = true;
    bool Zaznaczona = false;
};
// The port items: COM ports by number, a separator when there is one, then the
// adapters in list order (without a serial number: listed but not available).
// A COM port is ticked by the remembered port number, an adapter by the
// remembered adapter text, so it keeps its tick when its index changed.
std::vector<TPozycjaPortu> PozycjePortow(std::vector<TPortCom> porty, const std::vector<TFtdiPorty>& adaptery,
                                         int zapamietanyPort, const QString& zapamietanyTekst);
// The serial number of the first adapter with the connection number; none when no adapter has it.
std::optional<QString> NumerSeryjnyAdaptera(const std::vector<TFtdiPorty>& adaptery, int numerPolaczenia);

// One entry of the message history.
struct TZdarzeniaPG {
    QDateTime Czas;
    QString Tekst;
};
// The time column of the message history: date and time, the time alone
// without a date.
QString TekstCzasuKomunikatu(const QDateTime& czas);
