// The page objects of the main window and the window's operations that are
// theirs: each forwards to the page that owns it.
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

void TFrmGui::OdswiezNastawy(bool blokada) {
    Strony.Nastaw->OdswiezNastawy(blokada);
}
void TFrmGui::OdlozOstrzezenie(int idNastawy) {
    Strony.Nastaw->OdlozOstrzezenie(idNastawy);
}
void TFrmGui::OznaczNiedomyslneKorekty() {
    Strony.Nastaw->OznaczNiedomyslneKorekty();
}
void TFrmGui::PrzelaczOknoPoziomuGazu() {
    Strony.Nastaw->PrzelaczOknoPoziomuGazu();
}
void TFrmGui::PokazBledy() {
    Strony.Bledow->PokazBledy();
}
void TFrmGui::PokazRamkiZamrozone() {
    Strony.Bledow->PokazRamkiZamrozone();
}
void TFrmGui::DodajZdarzenieRejestru(int kod) {
    Strony.Bledow->DodajZdarzenieRejestru(kod);
}
void TFrmGui::OdswiezRejestrStanuPracy() {
    Strony.Bledow->OdswiezRejestrStanuPracy();
}
void TFrmGui::RysujWtryskiwacze() {
    Strony.Parametrow->RysujWtryskiwacze();
}
void TFrmGui::PokazStartyAwaryjne() {
    TlumaczFormularz(*Jezyk, FrmStartyAwaryjne);
    FrmStartyAwaryjne->move(geometry().center() - FrmStartyAwaryjne->rect().center());
    FrmStartyAwaryjne->show();
    FrmStartyAwaryjne->raise();
}

void TFrmGui::UkryjKontrolkiPB() {
    Strony.Parametrow->UkryjKontrolkiPB();
}
void TFrmGui::UstawBlokadeKontrolekCW(bool dostepne) {
    Strony.Parametrow->UstawBlokadeKontrolekCW(dostepne);
}
void TFrmGui::UstawGrzanieWtryskiwaczy(bool grzanie) {
    Strony.Parametrow->UstawGrzanieWtryskiwaczy(grzanie);
}
void TFrmGui::WyczyscWartosciPB() {
    Strony.Parametrow->WyczyscWartosciPB();
}
void TFrmGui::PokazDaneNieaktualne() {
    Strony.Parametrow->WyczyscWartosciPB();
    Strony.Informacji->WyczyscStanProgramu();
}
void TFrmGui::PrzelaczOknoParametru(int id) {
    Strony.Parametrow->PrzelaczOknoParametru(id);
}
void TFrmGui::MenuZamknijOknaParametrow() {
    ZamknijOknaParametrow();
}
void TFrmGui::PokazHistorieZmian() {
    Strony.Informacji->PokazHistorieZmian();
}
void TFrmGui::PokazInformacjeSamochodu() {
    Strony.Informacji->PokazInformacjeSamochodu();
}
void TFrmGui::PokazBledyObd(int rodzaj, bool wyczysc) {
    Strony.Informacji->PokazBledyObd(rodzaj, wyczysc);
}
void TFrmGui::WypelnijUstawieniaObd() {
    Strony.Informacji->WypelnijUstawieniaObd();
}
void TFrmGui::PokazListeFirmware() {
    Strony.Informacji->PokazListeFirmware();
}
void TFrmGui::PokazStanProgramu() {
    Strony.Informacji->PokazStanProgramu();
}
void TFrmGui::UstawTrybFirmware(bool wlacz) {
    Strony.Informacji->UstawTrybFirmware(wlacz);
}
void TFrmGui::UstawTrybKalibracji(bool wlacz) {
    Strony.Kalibracji->UstawTrybKalibracji(wlacz);
}
void TFrmGui::PokazKomunikatKalibracji(int typ, const QString& tekst) {
    Strony.Kalibracji->PokazKomunikatKalibracji(typ, tekst);
}
void TFrmGui::UstawKanalyOscyloskopu(int rodzaj, bool zachowajNagranie) {
    Strony.Oscyloskopu->UstawKanalyOscyloskopu(rodzaj, zachowajNagranie);
}
void TFrmGui::UstawKanalyOscyloskopuKalibracji() {
    Strony.Oscyloskopu->UstawKanalyOscyloskopuKalibracji();
}
void TFrmGui::UstawPrzyciskPauzy(bool wstrzymany) {
    Strony.Oscyloskopu->UstawPrzyciskPauzy(wstrzymany);
}
void TFrmGui::UstawNazwyAfr() {
    Strony.Opcji->UstawNazwyAfr();
}
void TFrmGui::TlumaczMenuWskaznikow() {
    Strony.Opcji->TlumaczMenuWskaznikow();
}
