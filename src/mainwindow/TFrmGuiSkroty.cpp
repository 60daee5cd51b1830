// The program settings window as the main window opens and closes it, the page
// hot keys and restoring the default options.
#include "TFrmGui.h"

#include "StaleOkna.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TlumaczFormularz.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

QString NazwaSkrotu(int funkcja) {
    return QStringLiteral("H_KEY_%1").arg(funkcja);
}

} // namespace

void TFrmGui::PolaczOknoUstawien() {
    TFrmUstawieniaProgramu* u = FrmUstawieniaProgramu;
    u->Pytajacy = Pytajacy_;
    u->TytulKomunikatu = TytulProduktu;
    u->OnPokaz = [this] { PokazSkroty(); };
    u->OnZamkniecie = [this] {
        if (!Zniszczony_ && Opcje_) ZapiszSkroty();
    };
    u->OnUstawieniaFabryczne = [this] { PrzywrocDomyslneOpcje(); };
    // The Program menu's item (hidden in this build) opens it.
    if (auto* pozycja = findChild<QAction*>(QStringLiteral("menuUstawieniaProgramu")))
        connect(pozycja, &QAction::triggered, this, [this] { menuUstawieniaProgramuClick(); });
}

void TFrmGui::menuUstawieniaProgramuClick() {
    PrzygotujOknoUstawien();
    FrmUstawieniaProgramu->exec();
    // The hot keys were written as the window closed; now the boxes.
    ZapiszOpcjeOknaUstawien();
}

void TFrmGui::PrzygotujOknoUstawien() {
    TFrmUstawieniaProgramu* u = FrmUstawieniaProgramu;
    TlumaczFormularz(*Jezyk_, u);
    u->TytulKomunikatu = TytulKomunikatuUstawien_.isEmpty() ? TytulProduktu : TytulKomunikatuUstawien_;
    u->KomunikatZajetegoKlawisza =
        KomunikatZajetegoKlawisza_.isEmpty() ? Jezyk_->Komunikat(37) : KomunikatZajetegoKlawisza_;
    u->chbxPolozenieOkna->setChecked(Opcje_->CzyPamietacPolozenie());
    u->chbxRozmiarOkna->setChecked(Opcje_->CzyPamietacRozmiar());
    u->chbxKomunikatZamkniecia->setChecked(PotwierdzZamkniecie);
    u->chbxDzwiekBledow->setChecked(DzwiekBledow);
    u->chbxInformacjaSterownikiFtdi->setChecked(UwagaFtdi);
    u->chbxInformujPrzyKazdymPolaczeniu->setChecked(UwagaFtdiZawsze);
    u->PokazAktualizacjeOnline(false);
    u->edtSciezkaUstawienia->setText(SciezkiZapisu.Ustawienia);
    u->edtSciezkaOscyloskop->setText(SciezkiZapisu.Oscyloskop);
    u->edtSciezkaInne->setText(FolderInnych);
    u->chbxInformacjaSterownikiFtdiClick();
    u->adjustSize();
    u->move(geometry().center() - u->rect().center());
}

// Each box is compared with the value the options hold, not with the main
// window's copy: restoring the defaults resets the copies at once, so a box
// back at its default once matched its copy and the old value stayed stored.
void TFrmGui::ZapiszOpcjeOknaUstawien() {
    TFrmUstawieniaProgramu* u = FrmUstawieniaProgramu;
    Opcje_->UstawPamietaniePolozenia(u->chbxPolozenieOkna->isChecked());
    Opcje_->UstawPamietanieRozmiaru(u->chbxRozmiarOkna->isChecked());
    const auto zapisz = [this](const char* nazwa, QCheckBox* pole, bool& kopia) {
        const QString n = QLatin1String(nazwa);
        const bool wartosc = pole->isChecked();
        if (Opcje_->CzytajBool(n, kopia) != wartosc) Opcje_->ZapiszBool(n, wartosc);
        kopia = wartosc;
    };
    zapisz(OpcjaProgramu::PotwierdzZamkniecie, u->chbxKomunikatZamkniecia, PotwierdzZamkniecie);
    zapisz(OpcjaProgramu::DzwiekBledow, u->chbxDzwiekBledow, DzwiekBledow);
    zapisz(OpcjaProgramu::UwagaFtdi, u->chbxInformacjaSterownikiFtdi, UwagaFtdi);
    zapisz(OpcjaProgramu::UwagaFtdiZawsze, u->chbxInformujPrzyKazdymPolaczeniu, UwagaFtdiZawsze);
}

void TFrmGui::PokazSkroty() {
    WczytajSkroty();
    TFrmUstawieniaProgramu* u = FrmUstawieniaProgramu;
    for (const int funkcja : {1, 2, 3, 5, 4, 6})
        TFrmUstawieniaProgramu::PokazKlawisz(u->EdytorFunkcji(funkcja), u->Skroty[funkcja]);
}

void TFrmGui::ZapiszSkroty() {
    for (const auto& [funkcja, kod] : FrmUstawieniaProgramu->Skroty)
        Opcje_->ZapiszInt(NazwaSkrotu(funkcja), kod);
    WczytajSkroty();
}

void TFrmGui::WczytajSkroty() {
    std::map<int, int>& skroty = FrmUstawieniaProgramu->Skroty;
    skroty.clear();
    for (int n = 0; n <= 6; ++n)
        skroty[n] = Opcje_->CzytajInt(NazwaSkrotu(n), 0);
    SkrotInformacjeAuta = skroty[1];
    SkrotTrybZaawansowany = skroty[2];
    SkrotKalibracja = skroty[3];
    SkrotOscyloskop = skroty[5];
    SkrotMapa = skroty[4];
    SkrotBledy = skroty[6];
}

void TFrmGui::PrzywrocDomyslneOpcje() {
    TFrmUstawieniaProgramu* u = FrmUstawieniaProgramu;
    if (!Pytajacy_->PytanieTakNie(u, TytulProduktu, Jezyk_->Komunikat(39))) return;

    const TOpcjeProgramu domyslne;
    u->chbxKomunikatZamkniecia->setChecked(domyslne.PotwierdzZamkniecie);
    u->chbxDzwiekBledow->setChecked(domyslne.DzwiekBledow);
    u->chbxInformacjaSterownikiFtdi->setChecked(domyslne.UwagaFtdi);
    u->chbxInformujPrzyKazdymPolaczeniu->setChecked(domyslne.UwagaFtdiZawsze);
    u->chbxPolozenieOkna->setChecked(false);
    u->chbxRozmiarOkna->setChecked(false);

    for (QLineEdit* e : {u->edtSciezkaUstawienia, u->edtSciezkaOscyloskop, u->edtSciezkaInne})
        e->setText(FolderDanych);
    SciezkiZapisu = TSciezkiZapisu{FolderDanych, FolderDanych};
    FolderInnych = FolderDanych;

    u->Skroty.clear();
    for (int n = 0; n <= 6; ++n)
        Opcje_->UsunWartosc(NazwaSkrotu(n));
    SkrotInformacjeAuta = SkrotTrybZaawansowany = SkrotKalibracja = SkrotOscyloskop = SkrotMapa = SkrotBledy =
        0;
    for (int f = 1; f <= 6; ++f)
        u->EdytorFunkcji(f)->clear();

    PotwierdzZamkniecie = domyslne.PotwierdzZamkniecie;
    Opcja5 = domyslne.Opcja5;
    DzwiekBledow = domyslne.DzwiekBledow;
    UwagaFtdi = domyslne.UwagaFtdi;
    UwagaFtdiZawsze = domyslne.UwagaFtdiZawsze;
    FrmAdministracja->chbxObslugaAFR->setChecked(false);

    PrzekazFolderyDoSterownika();
    // The folder of other files is stored by nobody else; without this the old
    // one came back at the next start.
    Opcje_->ZapiszTekst(QLatin1String(OpcjaProgramu::FolderInnych), FolderInnych);
}
