// Connecting and disconnecting, the Connection menu with its ports, the three
// status panels, the switch picture with its fuel-switch button, the
// connecting and readout-from-file modes, the info line with its message
// history and the transmission-quality window.
#include "TFrmGui.h"

#include "KolorWin.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TFtdi.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaParametrow.h"
#include "TlumaczFormularz.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The switch picture: reports the mouse moving over it and the button coming up.
class TObrazCentralki : public QLabel {
public:
    using QLabel::QLabel;
    // Called with the pointer position in the picture's own coordinates; an empty function is
    // simply skipped, so the picture works before anything is attached.
    std::function<void(QPoint)> OnRuch;
    std::function<void(QPoint)> OnPuszczenie;

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (OnRuch) OnRuch(e->position().toPoint());
        QLabel::mouseMoveEvent(e);
    }
    // Despite the name of the handler it is wired to, this fires when the button comes up, not
    // when it goes down, and the position passed is where it came up.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (OnPuszczenie) OnPuszczenie(e->position().toPoint());
        QLabel::mouseReleaseEvent(e);
    }
};

} // namespace

// Builds the switch picture and the two image lists it draws from, and hooks up the status panels,
// the Connection menu and the history button. The transmission-quality item is added to the View
// menu here; UlozMenu later moves it to the Controller menu and gives it tag 34.
void TFrmGui::ZbudujPolaczenie() {
    // The panel is the parent and so owns the picture; imgCentralka2 only keeps a pointer to it.
    auto* obraz = new TObrazCentralki(pnlCentralkaStanPolaczenia);
    obraz->setObjectName(QStringLiteral("imgCentralka2"));
    obraz->setAlignment(Qt::AlignCenter);
    // Without mouse tracking, move events would arrive only while a button is held, and the cursor
    // could not change over the fuel-switch button.
    obraz->setMouseTracking(true);
    obraz->OnRuch = [this](QPoint p) { imgCentralkaMouseMove(p); };
    obraz->OnPuszczenie = [this](QPoint p) { imgCentralkaMouseDown(p); };
    // Stays hidden until UstawStanPolaczenia(3) or WyczyscCentralke, with the status panel hidden,
    // shows it.
    obraz->hide();
    imgCentralka2 = obraz;
    static_cast<QVBoxLayout*>(pnlCentralkaStanPolaczenia->layout())->insertWidget(0, imgCentralka2);
    // Six level images, indices 0 to 5; RysujCentralke picks one through ObrazPoziomuGazu and
    // WyczyscCentralke uses index 0.
    for (int i = 0; i <= 5; ++i)
        imglstDornaltPoziomy.emplace_back(QStringLiteral(":/images/switch_%1.png").arg(i));
    // Two LED images, so RysujCentralke accepts only a dioda of 0 or 1.
    for (int i = 0; i <= 1; ++i)
        imglstCentralka2Stany.emplace_back(QStringLiteral(":/images/led_%1.png").arg(i));

    pnlStanPolaczenia->OnKlik = [this] { pnlStanPolaczeniaClick(); };
    pnlTrybPracy->OnKlik = [this] { pnlTrybPracyClick(); };
    pnlTrybPracy->setCursor(Qt::PointingHandCursor);
    // The port list is rebuilt each time the menu is about to open, so ports plugged in meanwhile
    // show up.
    connect(menuPolaczenie, &QMenu::aboutToShow, this, [this] { menuPolaczenieClick(); });
    connect(menuAutowyszukiwanie, &QAction::triggered, this, [this] { menuAutowyszukiwanieClick(); });
    menuJakoscTransmisji = menuWidok->addAction(QString());
    menuJakoscTransmisji->setObjectName(QStringLiteral("menuJakoscTransmisji"));
    menuJakoscTransmisji->setVisible(false);
    connect(menuJakoscTransmisji, &QAction::triggered, this, [this] { menuJakoscTransmisjiClick(); });
    // Created hidden; the code that shows it is elsewhere in the class.
    btnHistoriaKomunikatow = new QPushButton(pnlGlowny);
    btnHistoriaKomunikatow->setObjectName(QStringLiteral("btnHistoriaKomunikatow"));
    btnHistoriaKomunikatow->hide();
    connect(btnHistoriaKomunikatow, &QPushButton::clicked, this, [this] { btnHistoriaKomunikatowClick(); });
}

// ---------------------------------------------------------------------------
// Connect and disconnect.

void TFrmGui::menuPolaczRozlaczClick() {
    // 20 means the next click connects and 21 that it disconnects; the same number picks the
    // caption in OdswiezPolaczRozlacz. Any other value makes the click do nothing.
    if (TagPolaczRozlacz == 20) {
        TagPolaczRozlacz = 21;
        Polacz();
    } else if (TagPolaczRozlacz == 21) {
        TagPolaczRozlacz = 20;
        Rozlacz();
    }
}

void TFrmGui::Polacz() {
    // A controller shown from a file may be another one than the one on the
    // line: the next identification is taken as it comes.
    if (TrybOdczytuZPliku) Sterownik_->UstawPominiecieIdentyfikacji();
    // Set here as well because WybierzPort calls Polacz directly, and the menu caption must then
    // read as disconnect.
    TagPolaczRozlacz = 21;
    OdswiezPolaczRozlacz();
    ZamknijWszystkieOkna();
    {
        // The refresh lock covers only the mode changes; it is released before the controller is
        // asked to connect.
        TBlokadaOdswiezania blokada(this);
        UstawTrybLaczenia(false);
        Strony_.Informacji->UstawTrybFirmware(false);
        // Turning file mode off also restores the plain window title and the status panel from the
        // controller's own state.
        UstawTrybOdczytuZPliku(false);
        PokazDaneNieaktualne();
    }
    BledyZapamietane_ = false;
    // Bluetooth is cleared only in the copy handed to the controller; the stored parameters keep
    // their value.
    TParametryPolaczenia p = ParametryPolaczenia;
    p.Bluetooth = false;
    Sterownik_->Polacz(p);
}

void TFrmGui::Rozlacz() {
    // The tag is not touched here; menuPolaczRozlaczClick has already set it before calling, and
    // the caption follows it.
    Sterownik_->Rozlacz();
    OdswiezPolaczRozlacz();
}

void TFrmGui::OdswiezPolaczRozlacz() {
    // Skipped while no language module exists; the caption is then set by the next call.
    if (Jezyk_) menuPolaczRozlacz->setText(Jezyk_->TekstDodatkowy(TagPolaczRozlacz));
}

// ---------------------------------------------------------------------------
// The Connection menu: four fixed items, then the ports of this opening.

void TFrmGui::menuPolaczenieClick() {
    // A copy of the list is walked, so removing items does not disturb the loop. The first four
    // items (indices 0 to 3) are fixed; for example, with four fixed items and three ports,
    // indices 4, 5 and 6 are removed and deleted.
    const QList<QAction*> pozycje = menuPolaczenie->actions();
    for (qsizetype i = 4; i < pozycje.size(); ++i) {
        menuPolaczenie->removeAction(pozycje[i]);
        delete pozycje[i];
    }
    // Kept so that WybierzPort maps a tag to a serial number using the same adapter list the menu
    // was built from.
    AdapteryWMenu = Sterownik_->WektorPortowFtdi();
    for (const TPozycjaPortu& p : PozycjePortow(Sterownik_->WektorPortowCom(), AdapteryWMenu,
                                                ParametryPolaczenia.Port, ParametryPolaczenia.Tekst)) {
        if (p.Separator) {
            menuPolaczenie->addSeparator();
            continue;
        }
        QAction* a = menuPolaczenie->addAction(p.Tekst);
        a->setData(p.Tag);
        a->setCheckable(true);
        a->setChecked(p.Zaznaczona);
        a->setEnabled(p.Dostepna);
        // The tag is captured by value; the loop variable does not outlive the loop.
        const int tag = p.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { WybierzPort(tag); });
    }
    menuAutowyszukiwanie->setChecked(ParametryPolaczenia.Autoszukanie);
}

void TFrmGui::WybierzPort(int tag) {
    ParametryPolaczenia.Port = tag;
    // Tags below the first FTDI number are COM ports, which carry no adapter text. For an FTDI tag
    // whose serial number cannot be found, the previous text is kept.
    if (tag < TFtdi::PierwszyNumerPolaczenia)
        ParametryPolaczenia.Tekst.clear();
    else if (const auto numer = NumerSeryjnyAdaptera(AdapteryWMenu, tag))
        ParametryPolaczenia.Tekst = *numer;
    Polacz();
}

void TFrmGui::menuAutowyszukiwanieClick() {
    // Each click flips the flag, then stores it in the options and passes it to the controller, so
    // all three agree.
    ParametryPolaczenia.Autoszukanie = !ParametryPolaczenia.Autoszukanie;
    menuAutowyszukiwanie->setChecked(ParametryPolaczenia.Autoszukanie);
    Opcje_->ZapiszBool(QLatin1String(OpcjaProgramu::Autowyszukiwanie), ParametryPolaczenia.Autoszukanie);
    Sterownik_->UstawAutowyszukiwanie(ParametryPolaczenia.Autoszukanie);
}

void TFrmGui::pnlStanPolaczeniaClick() {
    // State 4 drops the tooltip and hand cursor in UstawStanPolaczenia, and clicks in it are
    // ignored to match.
    if (pnlStanPolaczenia->property("stan").toInt() != 4) tmrRozruchTimer();
}

// ---------------------------------------------------------------------------
// Modes.

void TFrmGui::UstawTrybLaczenia(bool wlacz) {
    // These six menus stay disabled for as long as connecting mode lasts.
    const std::initializer_list<QMenu*> menu = {menuWidok,   menuTrybPracy, menuSterownik,
                                                menuProgram, menuWskazniki, menuKolorystyka};
    if (wlacz) {
        // A repeated switch-on does nothing, so the message, the clearing and the closing of
        // windows happen once. The switch-off branch has no such guard and runs on every call,
        // Polacz included.
        if (TrybLaczenia) return;
        Strony_.Kalibracji->UstawTrybKalibracji(false);
        Strony_.Informacji->UstawTrybFirmware(false);
        TrybLaczenia = true;
        PageControlMain->hide();
        for (QMenu* m : menu)
            m->setEnabled(false);
        Strony_.Parametrow->UstawBlokadeKontrolekCW(false);
        DodajKomunikat(Jezyk_->TekstDodatkowy(34));
        Strony_.Parametrow->WyczyscWartosciPB();
        Strony_.Informacji->PokazListeFirmware();
        ZamknijWszystkieOkna();
        FrmKalibracjaPomijanie->close();
    } else {
        TrybLaczenia = false;
        for (QMenu* m : menu)
            m->setEnabled(true);
        Strony_.Parametrow->UstawBlokadeKontrolekCW(true);
        edtpnlDolnyInfo->clear();
        ZadajPrzeliczenieUkladu();
    }
}

void TFrmGui::UstawTrybOdczytuZPliku(bool wlacz) {
    // A file being uploaded into the controller is not a file being shown.
    if (FrmWgrywanieUstawienPostep->isVisible()) wlacz = false;
    TrybOdczytuZPliku = wlacz;
    // The vehicle editors are disabled while a file is shown and enabled otherwise.
    for (QWidget* w : Strony_.Informacji->EdytoryPojazdu())
        w->setEnabled(!wlacz);
    if (wlacz) {
        // The title gets the settings file name in brackets, and the status panel goes to state 5.
        setWindowTitle(TytulOkna() + u'[' + Sterownik_->PobierzNazwePlikuUstawien() + u']');
        UstawStanPolaczenia(5);
    } else {
        setWindowTitle(TytulOkna());
        UstawStanPolaczenia(Sterownik_->PobierzStanPolaczenia());
    }
}

// ---------------------------------------------------------------------------
// Status panels. The state shown is kept in the panel's "stan" property; a
// state set again changes nothing, so a caption changed meanwhile stays.

void TFrmGui::UstawStanPolaczenia(int stan) {
    // The property starts unset and reads as 0, so a first call with state 0 also returns here.
    if (pnlStanPolaczenia->property("stan").toInt() == stan) return;
    pnlStanPolaczenia->setProperty("stan", stan);
    pnlStanPolaczenia->setText(Jezyk_->StanPolaczenia(stan));
    UstawKolorNapisu(pnlStanPolaczenia, 0);
    pnlStanPolaczenia->setToolTip(Jezyk_->TekstDodatkowy(4));
    pnlStanPolaczenia->setCursor(Qt::PointingHandCursor);
    // Shared by states 1, 2, 4 and 5: it shows the panel, hides the switch picture and sets the
    // background.
    const auto pokaz = [this](unsigned kolor) {
        pnlStanPolaczenia->show();
        PokazCentralke(false);
        UstawTlo(pnlStanPolaczenia, kolor);
    };
    switch (stan) {
    case 1:
        pokaz(255);
        break;
    case 2:
        pokaz(0xC0C0C0);
        break;
    case 3:
        // State 3 swaps the panel for the switch picture in the same place.
        pnlStanPolaczenia->hide();
        PokazCentralke(true);
        break;
    case 4:
        pokaz(0xFF00FF);
        pnlStanPolaczenia->setToolTip(QString());
        pnlStanPolaczenia->setCursor(Qt::ArrowCursor);
        break;
    case 5:
        pokaz(0xFDDCBD);
        break;
    // The background and the visibility of the panel and picture stay as the previous state left
    // them; only the caption, text colour, tooltip and cursor above are reset.
    default: // 6: the caption only
        break;
    }
}

void TFrmGui::UstawStanStacyjki(int stan) {
    if (pnlStanStacyjki->property("stan").toInt() == stan) return;
    pnlStanStacyjki->setProperty("stan", stan);
    pnlStanStacyjki->setText(Jezyk_->StanZaplonu(stan));
    UstawKolorNapisu(pnlStanStacyjki, 0);
    // Only states 1 and 2 log an event to the errors page and change the background; any other
    // state changes only the caption.
    if (stan == 1) {
        Strony_.Bledow->DodajZdarzenieRejestru(2);
        UstawTlo(pnlStanStacyjki, 0xCCCCFF);
    } else if (stan == 2) {
        Strony_.Bledow->DodajZdarzenieRejestru(1);
        UstawTlo(pnlStanStacyjki, 0xC9FF93);
    }
}

void TFrmGui::UstawTrybPracy(int tryb) {
    if (pnlTrybPracy->property("stan").toInt() == tryb) return;
    pnlTrybPracy->setProperty("stan", tryb);
    pnlTrybPracy->setText(Jezyk_->TrybPracy(tryb));
    pnlTrybPracy->setToolTip(Jezyk_->TekstDodatkowy(3));
    UstawKolorNapisu(pnlTrybPracy, 0);
    // Modes 1 to 3 get white text on their background. Modes 4 and 6 keep the text colour reset to
    // 0 just above.
    switch (tryb) {
    case 1:
        UstawTlo(pnlTrybPracy, 0xFF0000);
        UstawKolorNapisu(pnlTrybPracy, 0xFFFFFF);
        break;
    case 2:
        UstawTlo(pnlTrybPracy, 0x8000);
        UstawKolorNapisu(pnlTrybPracy, 0xFFFFFF);
        break;
    case 3:
        UstawTlo(pnlTrybPracy, 0x800080);
        UstawKolorNapisu(pnlTrybPracy, 0xFFFFFF);
        break;
    case 4:
        UstawTlo(pnlTrybPracy, 0xFFFF);
        break;
    case 6:
        UstawTlo(pnlTrybPracy, 0x83D1FC);
        break;
    default: // 5 (firmware) and any other keep the colour
        break;
    }
}

// ---------------------------------------------------------------------------
// The switch picture and its fuel-switch button.

void TFrmGui::RysujCentralke(int poziom, int dioda) {
    const std::optional<int> obraz = ObrazPoziomuGazu(poziom);
    // Nothing is drawn for a level with no image or an LED index outside the list.
    if (!obraz || dioda < 0 || dioda >= static_cast<int>(imglstCentralka2Stany.size())) return;
    // A repeat of the last drawn pair costs nothing. WyczyscCentralke sets both to -100, which no
    // valid LED index can equal, so the next call always draws.
    if (poziom == PoziomCentralki && dioda == DiodaCentralki) return; // drawn already
    const TUkladCentralki& uklad = Sterownik_->PobierzStanCentralki();
    // A copy of the list image is painted, so the stored level image stays without the LED.
    QPixmap p = imglstDornaltPoziomy[static_cast<std::size_t>(*obraz)];
    {
        QPainter malarz(&p);
        // Entries 7 and 8 of the controller's layout give the position of the LED on the picture.
        malarz.drawPixmap(uklad[7], uklad[8], imglstCentralka2Stany[static_cast<std::size_t>(dioda)]);
    }
    imgCentralka2->setPixmap(p);
    PoziomCentralki = poziom;
    DiodaCentralki = dioda;
}

void TFrmGui::PokazCentralke(bool pokaz) {
    imgCentralka2->setVisible(pokaz);
}

void TFrmGui::WyczyscCentralke() {
    imgCentralka2->setPixmap(imglstDornaltPoziomy.front());
    PoziomCentralki = DiodaCentralki = -100;
    // The picture is shown only when the status panel is hidden, that is, in state 3.
    if (pnlStanPolaczenia->isHidden()) PokazCentralke(true);
}

void TFrmGui::imgCentralkaMouseMove(QPoint punkt) {
    const TUkladCentralki& uklad = Sterownik_->PobierzStanCentralki();
    // The point is mapped from widget coordinates to the image, using the widget size, and stored
    // for the release handler.
    PozycjaMyszyCentralki = PunktNaObrazieCentralki(punkt, imgCentralka2->size(), uklad);
    pnlCentralkaStanPolaczenia->setCursor(
        PunktNaPrzyciskuPaliwa(PozycjaMyszyCentralki, uklad) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFrmGui::imgCentralkaMouseDown(QPoint punkt) {
    // Where the button came up counts, not where the mouse last moved.
    imgCentralkaMouseMove(punkt);
    if (PunktNaPrzyciskuPaliwa(PozycjaMyszyCentralki, Sterownik_->PobierzStanCentralki()))
        PrzelaczPaliwo();
    else
        Strony_.Nastaw->PrzelaczOknoPoziomuGazu();
}

void TFrmGui::pnlTrybPracyClick() {
    PrzelaczPaliwo();
}

void TFrmGui::PrzelaczPaliwo() {
    // Ignored silently in connecting or firmware mode; without an active transmission, a warning
    // is shown instead.
    if (TrybLaczenia || TrybFirmware) return;
    if (!SprawdzPolaczenie()) return;
    Sterownik_->ZadajZmianeTrybuPracy();
}

bool TFrmGui::SprawdzPolaczenie(QWidget* wlasciciel) {
    // A missing controller counts as no connection and gives the same warning.
    const bool jest = Sterownik_ && Sterownik_->PobierzTransmisjeBiezaca().TransmisjaAktywna;
    if (!jest) Pytajacy_->Ostrzezenie(wlasciciel ? wlasciciel : this, TytulProduktu, Jezyk_->Komunikat(25));
    return jest;
}

// ---------------------------------------------------------------------------
// The info line and the message history.

void TFrmGui::DodajKomunikat(const QString& tekst) {
    edtpnlDolnyInfo->setText(tekst);
    // The time comes from Zegar_ when one is set, otherwise from the system clock.
    TZdarzeniaPG z{Zegar_ ? Zegar_() : QDateTime::currentDateTime(), tekst};
    std::unique_ptr<TBlokadaOdswiezania> blokada;
    // The lock is taken only when the history window is visible; the pointer releases it at the
    // end of the function.
    if (FrmPGKomunikaty->isVisible()) blokada = std::make_unique<TBlokadaOdswiezania>(FrmPGKomunikaty);
    // Newest first: a message is normally the newest, and then costs the same at
    // any length of the history; one from a clock set back takes its place by time.
    if (HistoriaKomunikatow_.empty() || !(z.Czas < HistoriaKomunikatow_.back().Czas)) {
        HistoriaKomunikatow_.push_back(std::move(z));
        FrmPGKomunikaty->Model->DodanoNajnowszy();
    } else {
        const auto miejsce =
            std::upper_bound(HistoriaKomunikatow_.begin(), HistoriaKomunikatow_.end(), z.Czas,
                             [](const QDateTime& c, const TZdarzeniaPG& e) { return c < e.Czas; });
        HistoriaKomunikatow_.insert(miejsce, std::move(z));
        OdswiezHistorieKomunikatow();
    }
}

void TFrmGui::OdswiezHistorieKomunikatow() {
    TBlokadaOdswiezania blokada(FrmPGKomunikaty);
    FrmPGKomunikaty->Model->Odswiez();
}

void TFrmGui::btnHistoriaKomunikatowClick() {
    // The button toggles the window. The captions and headers are translated again on each
    // opening, so a language changed meanwhile shows up.
    if (FrmPGKomunikaty->isVisible()) {
        FrmPGKomunikaty->close();
        return;
    }
    TlumaczFormularz(*Jezyk_, FrmPGKomunikaty);
    FrmPGKomunikaty->UstawNaglowki(*Jezyk_);
    OdswiezHistorieKomunikatow();
    FrmPGKomunikaty->show();
}

// ---------------------------------------------------------------------------
// Transmission quality.

void TFrmGui::menuJakoscTransmisjiClick() {
    // If the window is already open, nothing changes. Without a connection it is not shown; the
    // warning comes from SprawdzPolaczenie and the bar is reset to 0.
    if (FrmJakoscTransmisji->isVisible()) return;
    FrmJakoscTransmisji->move(geometry().center() - FrmJakoscTransmisji->rect().center());
    TlumaczFormularz(*Jezyk_, FrmJakoscTransmisji);
    if (SprawdzPolaczenie())
        FrmJakoscTransmisji->show();
    else
        FrmJakoscTransmisji->ProgressBar1->setValue(0);
}

void TFrmGui::UstawJakoscTransmisji(int procent) {
    QProgressBar* p = FrmJakoscTransmisji->ProgressBar1;
    // The value is clamped to the bar's range, so with 0 to 100 a value of 130 shows as 100, and
    // it is set only when it changes.
    const int v = std::clamp(procent, p->minimum(), p->maximum());
    if (p->value() != v) p->setValue(v);
}
