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

// Dereferences the controller, language, options and asker pointers, so all four must be set
// first; the window itself fills three slots, and Strony_ is passed so a page can reach the
// others.
TKontekstStrony TFrmGui::KontekstStron() {
    return {*Sterownik_, *Jezyk_, *Opcje_, *Pytajacy_, *this, *this, *this, Strony_};
}

// Each page gets the same context; calling this again replaces every page and destroys the
// previous ones.
void TFrmGui::UtworzStrony() {
    const TKontekstStrony k = KontekstStron();
    Strony_.Bledow = std::make_unique<TStronaBledow>(k);
    Strony_.Nastaw = std::make_unique<TStronaNastaw>(k);
    Strony_.Parametrow = std::make_unique<TStronaParametrow>(k);
    Strony_.Informacji = std::make_unique<TStronaInformacji>(k);
    Strony_.Kalibracji = std::make_unique<TStronaKalibracji>(k);
    Strony_.Oscyloskopu = std::make_unique<TStronaOscyloskopu>(k);
    Strony_.Opcji = std::make_unique<TStronaOpcji>(k);
}

void TFrmGui::PokazStartyAwaryjne() {
    // Translated on every showing so a language switch reaches it, then centred over the main
    // window and shown without blocking.
    TlumaczFormularz(*Jezyk_, FrmStartyAwaryjne);
    FrmStartyAwaryjne->move(geometry().center() - FrmStartyAwaryjne->rect().center());
    FrmStartyAwaryjne->show();
    FrmStartyAwaryjne->raise();
}

void TFrmGui::PokazDaneNieaktualne() {
    // Needs UtworzStrony to have run: both pages are dereferenced unchecked.
    Strony_.Parametrow->WyczyscWartosciPB();
    Strony_.Informacji->WyczyscStanProgramu();
}
