#include "TStronaOpcji.h"

#include "TFrmGui.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TSterownik.h"

void TStronaOpcji::DodajLinieLogu(const QString& tekst, unsigned kolor) {
    TFrmAdministracja* okno = Okno.FrmAdministracja;
    if (okno && okno->isVisible()) okno->DodajLinie(tekst, kolor);
}

// Parameter 7 or 8 is named "AFR" while AFR support is on and the source picks
// it (1: parameter 7, 2: parameter 8); otherwise it has its language name.
void TStronaOpcji::UstawNazwyAfr() {
    for (TKontrolkaPB* k : Okno.KontrolkiPB) {
        if (k->IdParametru != 7 && k->IdParametru != 8) continue;
        const bool afr = Okno.ObslugaAfr && k->IdParametru == 6 + Okno.ZrodloAfr;
        k->UstawNazwe(afr ? QStringLiteral("AFR") : Okno.Jezyk->NazwaParametru(k->IdParametru).trimmed());
    }
    if (Okno.Sterownik) Okno.Sterownik->UstawWidocznoscParametruSondy(Okno.ObslugaAfr, Okno.ZrodloAfr);
}
