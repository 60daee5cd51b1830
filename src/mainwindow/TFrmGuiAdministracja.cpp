// The administration area: access with Alt+F8, the ADM menu and the
// administration window's commands, AFR and absolute pressure.
#include "StaleOkna.h"
#include "TFrmAdminPass.h"
#include "TFrmGui.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

// Wires the administration area: the ADM menu title opens the administration window instead of a
// drop-down, and each callback of FrmAdministracja is routed to a TFrmGui method, so
// FrmAdministracja must already exist when this runs.
void TFrmGui::PolaczOknoAdministracji() {
    menuAdministracja->menuAction()->setText(QStringLiteral("ADM"));
    // The ADM item opens the window at once; it has no items of its own.
    connect(menuAdministracja, &QMenu::aboutToShow, this, [this] {
        // The zero-delay timer runs the hide and the window opening from the event loop, after the
        // aboutToShow handler has returned, so the empty menu is closed again before the window
        // appears.
        QTimer::singleShot(0, this, [this] {
            menuAdministracja->hide();
            menuAdministracjaClick();
        });
    });
    // The window reaches the controller and the options page only through these callbacks; it
    // keeps no link to TFrmGui of its own.
    TFrmAdministracja* a = FrmAdministracja;
    a->OnPokaz = [this] { PokazOknoAdministracji(); };
    a->OnBootOn = [this] { WejdzDoBootloadera(); };
    a->OnBootOff = [this] { WyjdzZBootloadera(); };
    a->OnKasowanieHZS = [this] { KasujHistorieZmian(); };
    a->OnResetSrednich = [this] { ResetujSrednieKalibracji(); };
    a->OnLogujTransmisje = [this](bool b) { chbxLogujTransmisjeBiezacaClick(b); };
    a->OnObslugaAfr = [this](bool b) { ZmianaObslugiAfr(b); };
    a->OnZrodloAfr = [this](int z) { ZmianaZrodlaAfr(z); };
    a->OnCisnienieAbs = [this](bool b) { ZmianaCisnieniaAbs(b); };
}

void TFrmGui::WejdzDoBootloadera() {
    Sterownik_->ZadajWejscieDoBootloadera();
}

void TFrmGui::WyjdzZBootloadera() {
    Sterownik_->ZadajWyjscieZBootloadera();
}

void TFrmGui::KasujHistorieZmian() {
    Sterownik_->ZadajKasowanieHistoriiZmian();
}

void TFrmGui::ResetujSrednieKalibracji() {
    Sterownik_->ResetujSrednieKalibracji();
}

void TFrmGui::chbxLogujTransmisjeBiezacaClick(bool zaznaczone) {
    Sterownik_->UstawLogowanieTransmisjiBiezacej(zaznaczone);
}

void TFrmGui::menuAdministracjaClick() {
    // Centres the window on the main window: its top-left corner goes to the main window's centre
    // minus half its own size, so a 400x300 window lands about 200 left of and 150 above that
    // centre.
    FrmAdministracja->move(geometry().center() - FrmAdministracja->rect().center());
    FrmAdministracja->show();
    FrmAdministracja->raise();
}

void TFrmGui::PokazOknoAdministracji() {
    QComboBox* cbx = FrmAdministracja->cbxAFR;
    cbx->clear();
    // Item data carries the AFR source: 1 is always offered, and 2 only when the controller has
    // parameter 8.
    cbx->addItem(Jezyk_->TekstDodatkowy(81), 1);
    if (Sterownik_->CzyDostepnyParametr8()) cbx->addItem(Jezyk_->TekstDodatkowy(82), 2);
    // With a single item the stored source is not looked up at all; an unknown or unavailable
    // source also gives -1. For example, ZrodloAfr 2 without parameter 8 gives a count of 1, so
    // the index is -1, the source is reset to 1 and the index becomes 0.
    int indeks = cbx->count() < 2 ? -1 : cbx->findData(ZrodloAfr);
    if (indeks < 0) {
        ZrodloAfr = 1;
        indeks = 0;
    }
    cbx->setCurrentIndex(indeks);
    {
        // The blocker keeps the checkbox from emitting its signals while the stored state is
        // copied in.
        const QSignalBlocker blokada(FrmAdministracja->chbxObslugaAFR);
        FrmAdministracja->chbxObslugaAFR->setChecked(ObslugaAfr);
    }
    cbx->setEnabled(ObslugaAfr);
}

void TFrmGui::ZmianaZrodlaAfr(int zrodlo) {
    ZrodloAfr = zrodlo;
    // The options page rebuilds its AFR names only after the stored value has changed, so the
    // assignment has to come first.
    Strony_.Opcji->UstawNazwyAfr();
}

void TFrmGui::ZmianaObslugiAfr(bool wlacz) {
    ObslugaAfr = wlacz;
    FrmAdministracja->cbxAFR->setEnabled(wlacz);
    Strony_.Opcji->UstawNazwyAfr();
}

void TFrmGui::ZmianaCisnieniaAbs(bool wlacz) {
    // The controller is told first, then channel 4 of the main scope is summed with channel 3,
    // then the control is renamed and the scope redrawn; each scope step is skipped when the page
    // or the scope is missing.
    Sterownik_->UstawCisnienieAbsolutne(wlacz);
    // Absolute gas pressure is the gauge reading (4) plus the manifold
    // pressure (3) of the same frame.
    if (Strony_.Oscyloskopu)
        if (TScope* s = Strony_.Oscyloskopu->Oscyloskop(TOscyloskop::Glowny))
            s->UstawSumowanieKanalow(4, 3, wlacz);
    NazwaCisnieniaAbs();
    if (Strony_.Oscyloskopu) Strony_.Oscyloskopu->Odswiez(TOscyloskop::Glowny);
}

// The first control of parameter 4 carries " ABS" while absolute pressure is
// on; the language application renames every control, so it calls this again.
void TFrmGui::NazwaCisnieniaAbs() {
    // Only the first gas-pressure control is renamed; the loop stops there.
    for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB())
        if (k->IdParametru == NumerParametru::CisnienieGazu) {
            const QString nazwa = Jezyk_->NazwaParametru(NumerParametru::CisnienieGazu).trimmed();
            // The suffix follows the checkbox, not a parameter, so a call from the language
            // application gets the same result as one from ZmianaCisnieniaAbs.
            k->UstawNazwe(FrmAdministracja->chbxCisnienieABS->isChecked() ? nazwa + QStringLiteral(" ABS")
                                                                          : nazwa);
            break;
        }
}

void TFrmGui::DostepAdministracji() {
    QString tekst;
    // When PytajKodAdministracji_ is set it supplies the code and no dialog is shown; otherwise a
    // modal dialog is run and deleted once its text has been read.
    if (PytajKodAdministracji_) {
        tekst = PytajKodAdministracji_();
    } else {
        auto* dialog = new TFrmAdminPass(this);
        dialog->adjustSize();
        dialog->move(geometry().center() - dialog->rect().center());
        dialog->exec();
        tekst = dialog->Tekst();
        delete dialog;
    }
    // A wrong code is ignored without a word.
    if (tekst == KodAdministracji()) menuAdministracja->menuAction()->setVisible(true);
}
