#pragma once
// The program options, the language application and the administration window.
#include "TFrmAdministracja.h"
#include "TStrona.h"

#include <QString>
#include <array>

struct TTransmisjaBiezaca;

// The administration window's calibration figures of one live frame, as texts
// in the order of TFrmAdministracja::NazwyWartosci.
std::array<QString, TFrmAdministracja::LiczbaWartosci> WartosciAdministracji(const TTransmisjaBiezaca& t);

class TStronaOpcji : public TStrona {
public:
    explicit TStronaOpcji(const TKontekstStrony& kontekst) : TStrona(kontekst) {}

    // The administration window's figures of the live data (while it is open).
    virtual void PokazWartosciAdministracji(const TTransmisjaBiezaca& transmisja);
    // The lambda names follow the AFR options, on the live-value controls and
    // on both oscilloscopes.
    virtual void UstawNazwyAfr();
    // Captions of the Gauges menu items.
    virtual void TlumaczMenuWskaznikow();
    // One line of the controller object's log, with its colour (0x00BBGGRR):
    // into the administration window's log while that window is shown, else dropped.
    virtual void DodajLinieLogu(const QString& tekst, unsigned kolor);
};
