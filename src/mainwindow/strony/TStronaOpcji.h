#pragma once
// The program options, the language application and the administration window.
#include "TStrona.h"

struct TTransmisjaBiezaca;

class TStronaOpcji : public TStrona {
public:
    explicit TStronaOpcji(TFrmGui& okno) : TStrona(okno) {}

    // The administration window's figures of the live data (while it is open).
    virtual void PokazWartosciAdministracji(const TTransmisjaBiezaca& transmisja) { (void)transmisja; }
    // The lambda names follow the AFR options.
    virtual void UstawNazwyAfr() {}
    // Captions of the Gauges menu items.
    virtual void TlumaczMenuWskaznikow() {}
    // One line of the controller object's log, with its colour (0x00BBGGRR).
    virtual void DodajLinieLogu(const QString& tekst, unsigned kolor) {
        (void)tekst;
        (void)kolor;
    }
};
