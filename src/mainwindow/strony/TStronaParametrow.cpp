#include "TStronaParametrow.h"

#include "TFrmGui.h"
#include "TKontrolkaPB.h"
#include "TSterownik.h"

#include <QCheckBox>

void TStronaParametrow::UstawBlokadeKontrolekCW(bool dostepne) {
    for (TKontrolkaCW* k : Okno.KontrolkiCW)
        k->chbxAktywny->setEnabled(dostepne);
}

void TStronaParametrow::WyczyscWartosciPB() {
    for (TKontrolkaPB* k : Okno.KontrolkiPB)
        if (k->IdParametru < 256) k->UstawWartosc(QStringLiteral("-"));
}

void TStronaParametrow::OdswiezWartosciPB() {
    const TSterownik& s = *Okno.Sterownik;
    const auto pokaz = [&](TKontrolkaPB* k) {
        k->UstawWartosc(k->IdParametru < 256
                            ? TekstWartosciParametru(s.PobierzParametrBiezacy(k->IdParametru))
                            : TekstWartosciPidObd(s.PobierzPidObd(k->IdParametru)));
    };
    for (TKontrolkaPB* k : Okno.KontrolkiPB)
        pokaz(k);
    for (TKontrolkaCW* w : Okno.KontrolkiCW) {
        pokaz(w->pbBenzyna);
        pokaz(w->pbGaz);
    }
}

// Until the side panel formats each value by its own pattern and unit, every
// value shows one decimal.
QString TStronaParametrow::TekstWartosciParametru(const TParametrBiezacy& parametr) const {
    return QString::number(parametr.Wartosc, 'f', 1);
}

QString TStronaParametrow::TekstWartosciPidObd(const TPidObd& pid) const {
    return QString::number(pid.Wartosc, 'f', 1);
}
