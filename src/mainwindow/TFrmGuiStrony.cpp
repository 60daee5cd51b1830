// The page objects of the main window: the context they are made with, and
// the window's operations that span pages.
#include "TFrmGui.h"
#include "TModulJezyka.h"
#include "TlumaczFormularz.h"

#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"

TKontekstStrony TFrmGui::KontekstStron() {
    return {*Sterownik, *Jezyk, *Opcje, *Pytajacy_, *this, *this, *this, Strony};
}

void TFrmGui::UtworzStrony() {
    const TKontekstStrony k = KontekstStron();
    Strony.Bledow = std::make_unique<TStronaBledow>(k);
    Strony.Nastaw = std::make_unique<TStronaNastaw>(k);
    Strony.Parametrow = std::make_unique<TStronaParametrow>(k);
    Strony.Informacji = std::make_unique<TStronaInformacji>(k);
    Strony.Kalibracji = std::make_unique<TStronaKalibracji>(k);
    Strony.Oscyloskopu = std::make_unique<TStronaOscyloskopu>(k);
    Strony.Opcji = std::make_unique<TStronaOpcji>(k);
}

void TFrmGui::PokazStartyAwaryjne() {
    TlumaczFormularz(*Jezyk, FrmStartyAwaryjne);
    FrmStartyAwaryjne->move(geometry().center() - FrmStartyAwaryjne->rect().center());
    FrmStartyAwaryjne->show();
    FrmStartyAwaryjne->raise();
}

void TFrmGui::PokazDaneNieaktualne() {
    Strony.Parametrow->WyczyscWartosciPB();
    Strony.Informacji->WyczyscStanProgramu();
}
