// The program options of the main window: loading them at start, the working
// mode, erasing all of them, the menus' fixed order, the documentation folder
// and the driver installers.
#include "TFrmGui.h"

#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaOscyloskopu.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <set>

namespace {

// Reads options with the type the option table gives them, and remembers
// which were read, so that the rest of the table can be created afterwards.
class TCzytnikOpcji {
public:
    explicit TCzytnikOpcji(TOpcjeProgramuRejestr& rejestr) : Rejestr_(rejestr) {}

    int Int(const char* nazwa, int domyslna) {
        Sprawdz(nazwa, TTypOpcji::Int);
        return Rejestr_.CzytajInt(QLatin1String(nazwa), domyslna);
    }
    bool Bool(const char* nazwa, bool domyslna) {
        Sprawdz(nazwa, TTypOpcji::Bool);
        return Rejestr_.CzytajBool(QLatin1String(nazwa), domyslna);
    }
    QString Tekst(const char* nazwa, const QString& domyslny) {
        Sprawdz(nazwa, TTypOpcji::Tekst);
        return Rejestr_.CzytajTekst(QLatin1String(nazwa), domyslny);
    }

    // Every option of the table that no step read is created with its
    // default when absent or stored with another type; its own reader (the
    // window geometry, the hot keys) reads it again.
    void Pozostale(const QString& folderDanych) {
        for (const TDefinicjaOpcji& d : DefinicjeOpcji()) {
            if (Przeczytane_.count(d.Nazwa)) continue;
            switch (d.Typ) {
            case TTypOpcji::Int:
                Rejestr_.CzytajInt(d.Nazwa, d.Domyslna.toInt());
                break;
            case TTypOpcji::Bool:
                Rejestr_.CzytajBool(d.Nazwa, d.Domyslna.toBool());
                break;
            case TTypOpcji::Tekst:
                Rejestr_.CzytajTekst(d.Nazwa,
                                     d.Domyslna.toString().isEmpty() ? folderDanych : d.Domyslna.toString());
                break;
            }
        }
    }

private:
    void Sprawdz(const char* nazwa, TTypOpcji typ) {
        const QString n = QLatin1String(nazwa);
        Przeczytane_.insert(n);
        for (const TDefinicjaOpcji& d : DefinicjeOpcji())
            if (d.Nazwa == n) {
                Q_ASSERT(d.Typ == typ);
                return;
            }
        Q_ASSERT_X(false, "TCzytnikOpcji", "an option missing from the table");
        (void)typ;
    }

    TOpcjeProgramuRejestr& Rejestr_;
    std::set<QString> Przeczytane_;
};

// Puts a menu's items in the given order: "-" a separator, "~" a hidden one,
// "*" every item the list does not name, in the order they were added.
// Separators the pages added are dropped.
void Uloz(QMenu* menu, std::initializer_list<const char*> kolejnosc) {
    QList<QAction*> pozycje;
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (!a->isSeparator())
            pozycje << a;
        else if (a->parent() == menu)
            delete a;
    }
    std::set<QString> nazwane;
    for (const char* n : kolejnosc)
        nazwane.insert(QLatin1String(n));
    for (const char* n : kolejnosc) {
        const QLatin1String nazwa(n);
        if (nazwa == QLatin1String("-")) {
            menu->addSeparator();
        } else if (nazwa == QLatin1String("~")) {
            menu->addSeparator()->setVisible(false);
        } else if (nazwa == QLatin1String("*")) {
            for (QAction* a : pozycje)
                if (!nazwane.count(a->objectName())) menu->addAction(a);
        } else {
            for (QAction* a : pozycje)
                if (a->objectName() == nazwa) menu->addAction(a);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Loading the options, each with its mirror as the default.

void TFrmGui::WczytajOpcje() {
    TCzytnikOpcji c(*Opcje_);
    // 1. Language.
    JezykProgramu = c.Int(OpcjaProgramu::Jezyk, JezykProgramu);
    // 2. Folders.
    SciezkiZapisu.Ustawienia = c.Tekst(OpcjaProgramu::FolderUstawien, FolderDanych);
    SciezkiZapisu.Oscyloskop = c.Tekst(OpcjaProgramu::FolderOscylogramow, FolderDanych);
    FolderInnych = c.Tekst(OpcjaProgramu::FolderInnych, FolderDanych);
    // 3. Connection.
    ParametryPolaczenia.Autoszukanie =
        c.Bool(OpcjaProgramu::Autowyszukiwanie, ParametryPolaczenia.Autoszukanie);
    ParametryPolaczenia.Port = c.Int(OpcjaProgramu::OstatniPort, ParametryPolaczenia.Port);
    ParametryPolaczenia.Tekst = c.Tekst(OpcjaProgramu::OstatniAdapter, ParametryPolaczenia.Tekst);
    menuAutowyszukiwanie->setChecked(ParametryPolaczenia.Autoszukanie);
    Sterownik_->UstawAutowyszukiwanie(ParametryPolaczenia.Autoszukanie);
    // 4. Notices and closing.
    UwagaFtdi = c.Bool(OpcjaProgramu::UwagaFtdi, UwagaFtdi);
    UwagaFtdiZawsze = c.Bool(OpcjaProgramu::UwagaFtdiZawsze, UwagaFtdiZawsze);
    PotwierdzZamkniecie = c.Bool(OpcjaProgramu::PotwierdzZamkniecie, PotwierdzZamkniecie);
    Opcja5 = c.Bool(OpcjaProgramu::Opcja5, Opcja5);
    DzwiekBledow = c.Bool(OpcjaProgramu::DzwiekBledow, DzwiekBledow);
    // 5. Mode and speed.
    TrybProgramu = c.Int(OpcjaProgramu::TrybProgramu, TrybProgramu);
    KmNaGodzine = c.Int(OpcjaProgramu::PredkoscSerwisowa, KmNaGodzine);
    // 6. Oscilloscope layout and zero line; other values change nothing.
    const int uklad = c.Int(OpcjaProgramu::UkladOscyloskopu, 1);
    const int liniaZerowa = c.Int(OpcjaProgramu::LiniaZeraOscyloskopu, 1);
    Strony_.Oscyloskopu->ZastosujOpcje(uklad, liniaZerowa);
    // 7. The speed editor shows the speed without writing it back; the mode.
    if (QSpinBox* predkosc = Strony_.Informacji->edtInfoKMH) {
        const QSignalBlocker blokada(predkosc);
        predkosc->setValue(KmNaGodzine);
    }
    UstawTrybProgramu(TrybProgramu, false);
    // 8. Lambda gauges.
    PokazLambda = c.Bool(OpcjaProgramu::WskaznikiLambda, PokazLambda);
    // 9. The sender of problem reports.
    TStronaOscyloskopu& osc = *Strony_.Oscyloskopu;
    osc.edtImieNazwisko->setText(c.Tekst(OpcjaProgramu::ImieNazwisko, QString()));
    osc.edtEmail->setText(c.Tekst(OpcjaProgramu::Email, QString()));
    osc.edtTelefon->setText(c.Tekst(OpcjaProgramu::Telefon, QString()));
    c.Pozostale(FolderDanych);
    // 10. The folders reach the controller object.
    PrzekazFolderyDoSterownika();
}

void TFrmGui::PrzekazFolderyDoSterownika() {
    Sterownik_->UstawSciezkiZapisu(SciezkiZapisu);
    // The dispatcher keeps the folders that are not empty as "12" and "13".
    ObsluzZdarzenieSterownika(TZdarzenie::FolderyZapisu, TDaneZdarzenia());
}

// ---------------------------------------------------------------------------
// Working mode.

void TFrmGui::UstawTrybProgramu(int tryb, bool zapisz) {
    TBlokadaOdswiezania blokada(this);
    TrybProgramu = tryb;
    QWidget* cel = nullptr;
    if (tryb == 1) {
        // The vehicle panel is built on tbsInformacjeAuta and never leaves it,
        // so there is nothing to move back for the advanced mode.
        if (zapisz) ZapiszTrybProgramu();
        menuTrybPodstawowy->setChecked(false);
        menuTrybZaawansowany->setChecked(true);
        cel = tbsTrybZaawansowany;
    } else if (tryb == 0) {
        if (zapisz) ZapiszTrybProgramu();
        menuTrybPodstawowy->setChecked(true);
        menuTrybZaawansowany->setChecked(false);
        cel = tbsTrybProsty;
    } else {
        // An unknown mode (2 is the wizard this build lacks) keeps the value
        // and changes nothing else.
        return;
    }
    menuWizard->setChecked(false);
    // The pages have no tab strip to hide; the page is shown directly, without
    // the side effects of a page switch.
    PageControlMain->setCurrentWidget(cel);
}

void TFrmGui::ZapiszTrybProgramu() {
    Opcje_->ZapiszInt(QLatin1String(OpcjaProgramu::TrybProgramu), TrybProgramu);
}

void TFrmGui::menuTrybPodstawowyClick() {
    UstawTrybProgramu(0, true);
}

void TFrmGui::menuTrybZaawansowanyClick() {
    UstawTrybProgramu(1, true);
    DopasujCzcionkeNastaw();
}

void TFrmGui::menuWizardClick() {
    UstawTrybProgramu(2, true);
    // A checkable item ticks itself when chosen; mode 2 ticks nothing.
    menuWizard->setChecked(false);
}

// ---------------------------------------------------------------------------
// Erasing every option.

void TFrmGui::Skasujustawienia1Click() {
    if (!Pytajacy_->PytanieTakNie(this, TytulProduktu, Jezyk_->Komunikat(38))) return;
    ZamknijWszystkieOkna();
    // The remembered-geometry flags stay as they were for this run, so the
    // window's position and size are written again at this shutdown when they
    // were on; everything else comes back with its default at the next start.
    Opcje_->UsunWszystko();
    ZamknijBezPytania_ = true;
    close();
}

// ---------------------------------------------------------------------------
// Documentation folder and driver installers.

void TFrmGui::menuDokumentacjaClick() {
    OtworzDokumentacje();
}

void TFrmGui::OtworzDokumentacje() {
    // Nothing is reported when the desktop cannot open the folder.
    const QUrl folder = QUrl::fromLocalFile(FolderDokumentacji);
    if (OtworzWPowloce_)
        OtworzWPowloce_(folder);
    else
        QDesktopServices::openUrl(folder);
}

void TFrmGui::menuInstalujFTDIClick() {
    UruchomInstalatorSterownikow(QStringLiteral("Ftdi.exe"));
}

void TFrmGui::menuInstalacjaPL2303Click() {
    UruchomInstalatorSterownikow(QStringLiteral("PL2303_Prolific_DriverInstaller_v1417.exe"));
}

// The installers are Windows programs. Here the kernel's own drivers and
// libftdi1 serve FTDI and PL2303 adapters, so nothing is ever run, whatever
// lies in the program's folder: the user gets what a missing installer gives.
void TFrmGui::UruchomInstalatorSterownikow(const QString& plik) {
    (void)plik;
    Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(40));
}

// ---------------------------------------------------------------------------
// The menus' fixed order, once the pages have added their items.

void TFrmGui::UlozMenu() {
    // The transmission-quality item belongs to the Controller menu.
    if (menuJakoscTransmisji) {
        menuJakoscTransmisji->setProperty("tag", 34);
        menuJakoscTransmisji->setVisible(false);
        menuWidok->removeAction(menuJakoscTransmisji);
        menuSterownik->addAction(menuJakoscTransmisji);
    }
    Uloz(menuProgram, {"menuUstawieniaProgramu", "~", "menuZapiszUstawienia", "menuOdczytajUstawienia", "-",
                       "menuZapiszOscyloskop", "menuOdczytajOscyloskop", "*", "~", "menuWyslijZgloszenie",
                       "~", "Skasujustawienia1", "-", "menuZakoncz"});
    Uloz(menuSterownik, {"menuInformacjeSterownik", "menuAktualizacjaFirmware", "menuTestBuzzera",
                         "menuTestSzczelnosci", "*", "~", "menuJakoscTransmisji"});
    Uloz(menuWidok, {"Oscyloskopwnowymoknie1", "menuHistoriaZmian", "Zamknijwszystkieotwarteokna1", "*", "~",
                     "Pokaukryjwskazaniasondlambda1"});
    Uloz(menuPomoc, {"menuOProgramie", "*", "~", "menuInstalujFTDI", "menuInstalacjaPL2303"});
}
