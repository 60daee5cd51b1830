#pragma once
// The live values of the side panel, the injector rows and picture, and the
// single-parameter windows.
#include "Rekordy.h"
#include "TStrona.h"

class TStronaParametrow : public TStrona {
public:
    explicit TStronaParametrow(TFrmGui& okno) : TStrona(okno) {}

    // Redraws the injector picture from the active-injector mask.
    virtual void RysujWtryskiwacze() {}
    // Lets the next relayout stack the visible live values in list order.
    virtual void UkryjKontrolkiPB() {}
    // Enables or disables the check box of every injector row.
    virtual void UstawBlokadeKontrolekCW(bool dostepne);
    // Injector heating shown on the gas cells.
    virtual void UstawGrzanieWtryskiwaczy(bool grzanie) { (void)grzanie; }
    // Every live value shows "-".
    virtual void WyczyscWartosciPB();
    // The gas-injector window's panel of injector `numer` (1-based) shows it off or on.
    virtual void UstawStanWtryskiwacza(int numer, bool wylaczony) {
        (void)numer;
        (void)wylaczony;
    }
    // Opens the single-parameter window of a live parameter, or closes it.
    virtual void PrzelaczOknoParametru(int id) { (void)id; }
    // Every live value and injection time shows the controller object's value.
    virtual void OdswiezWartosciPB();
    // Every open single-parameter window shows its parameter's value.
    virtual void OdswiezOknaParametrow() {}

    // The value texts of a live parameter and of an OBD PID.
    virtual QString TekstWartosciParametru(const TParametrBiezacy& parametr) const;
    virtual QString TekstWartosciPidObd(const TPidObd& pid) const;
};
