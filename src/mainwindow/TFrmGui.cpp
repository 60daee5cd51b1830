#include "TFrmGui.h"

#include "PowerMonitor.h"
#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"

#include "AtomicFile.h"
#include "KolorWin.h"
#include "Narzedzia.h"
#include "SpecialFolders.h"
#include "StaleOkna.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TWykres3D.h"
#include "TlumaczFormularz.h"
#include "Wykres3D.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The product's build moment as the compiler gives it.
const char* const TekstDatyKompilacji = __DATE__;
const char* const TekstGodzinyKompilacji = __TIME__;

} // namespace

// ---------------------------------------------------------------------------
// Construction: product constants, defaults, the form, then the creation order.

TFrmGui::TFrmGui(TParametryStartu start, QWidget* rodzic) : QMainWindow(rodzic), Start_(std::move(start)) {
    setObjectName(QStringLiteral("FrmGui"));
    Pytajacy_ = Start_.Pytajacy ? Start_.Pytajacy : &PytajacyOkna_;

    TytulProduktu = QStringLiteral("DORNALT System");
    KluczOpcji_ = KluczOpcjiProgramu;
    SlowoFirmy = QStringLiteral("Dornalt");
    AdresWww = QStringLiteral("https://www.dornalt.example");
    AdresMail = QStringLiteral("support@dornalt.example");
    FolderDokumentacji = platform::programFolder(QStringLiteral("Docs")) + QLatin1Char('/');
    const QDate data = DataKompilacji(QLatin1String(TekstDatyKompilacji));
    DataKompilacjiTekst = QLocale().toString(data, QLocale::ShortFormat);
    GodzinaKompilacji = QLatin1String(TekstGodzinyKompilacji);
    RodzajWydania = 1;
    NumerBety = 5;

    ZbudujFormularz();
    // The lit page button always names the page shown, however it was reached.
    connect(PageControlMain, &QStackedWidget::currentChanged, this, [this] { PodswietlEtykieteStrony(); });

    tmrRozruch = new QTimer(this);
    tmrRozruch->setSingleShot(true);
    tmrRozruch->setInterval(1000);
    connect(tmrRozruch, &QTimer::timeout, this, [this] { tmrRozruchTimer(); });
    auto timer = [this](int ms) {
        auto* t = new QTimer(this);
        t->setInterval(ms);
        return t;
    };
    tmrZapisInformacjiAuta = timer(5000);
    tmrStartKalibracja = timer(500);
    tmrStopKalibracja = timer(300);
    tmrKalibracjaKomunikatyPrzyciski = timer(200);
    tmrOdczytNastaw = timer(1000);
    connect(tmrOdczytNastaw, &QTimer::timeout, this, [this] {
        tmrOdczytNastaw->stop();
        if (Sterownik_) Sterownik_->ZadajOdczytNastaw();
    });
    tmrDefocus = timer(1);
    // Idle work: a single-shot zero timer, started when there is work, runs once the
    // events already queued are handled.
    tmrBezczynnosc = new QTimer(this);
    tmrBezczynnosc->setSingleShot(true);
    tmrBezczynnosc->setInterval(0);
    connect(tmrBezczynnosc, &QTimer::timeout, this, [this] { ApplicationEvents1Idle(); });
    Zegar_ = [] { return QDateTime::currentDateTime(); };
    Czekaj_ = [](int ms) { QThread::msleep(static_cast<unsigned long>(std::max(0, ms))); };
    PrzetworzKomunikaty_ = [] { QCoreApplication::processEvents(); };

    menuAdministracja->menuAction()->setVisible(false);
    menuPolaczenie->setEnabled(false);
    setMinimumSize(810, 625);
    OknaParametrow.resize(100);

    FormCreate();
}

void TFrmGui::FormCreate() {
    InfoWersji = new TVersionInfo;
    WersjaProgramu = InfoWersji->PobierzWersjePliku();

    Opcje_ = new TOpcjeProgramuRejestr(Start_.FolderKonfiguracji);
    if (!Opcje_->OtworzKlucz(KluczOpcji_)) BladPlikuOpcji_ = Opcje_->BladKlucza();
    Opcje_->UstawObslugeBleduZapisu([this](const QString& blad) { ZglosBladZapisuOpcji(blad); });
    Geometria_ = std::make_unique<TGeometriaOknaQt>(this);
    resize(810, 625);
    // The flags are "3" (position) and "2" (size); Left, Top, Width and Height
    // are "7" to "10". Given in another order they once put the size flag
    // under "10" and the height under "2".
    const bool zapamietane = Opcje_->PrzywrocPolozenieOkna(
        Geometria_.get(), QLatin1String(OpcjaProgramu::PamietajPolozenie),
        QLatin1String(OpcjaProgramu::PamietajRozmiar), QLatin1String(OpcjaProgramu::OknoLewo),
        QLatin1String(OpcjaProgramu::OknoGora), QLatin1String(OpcjaProgramu::OknoSzerokosc),
        QLatin1String(OpcjaProgramu::OknoWysokosc));
    // Centred unless a remembered position was applied. Set here, not left to a
    // window manager: without one the window would open in the top-left corner.
    const QScreen* ekran = screen();
    if (!zapamietane && !isMaximized() && ekran) move(PolozenieNaSrodku(size(), ekran->availableGeometry()));

    MachineGuid = new TMachineGUID;
    Foldery = new TFolderySpecjalne;

    Sterownik_ = new TSterownik;

    Jezyk_ = new TModulJezyka;
    Jezyk_->FormaGlowna = this;
    UstawMiernikCzcionki(*Jezyk_);
    Jezyk_->UstawOnZmianaJezyka([this] { ZastosujJezyk(); });

    // The pages are made with the controller object and the language module.
    UtworzOkna();
    UtworzStrony();

    UtworzKontrolkiPB();
    UtworzKontrolkiCW();
    UtworzKontrolkiNastaw();
    UstawRozmiaryNastaw();

    // Data folder in the user's documents; a failure to make it is not reported.
    QString dokumenty =
        Start_.FolderDokumentow.isEmpty() ? Foldery->MojeDokumenty() : Start_.FolderDokumentow;
    if (dokumenty.isEmpty()) dokumenty = QDir::homePath();
    FolderDanych = QDir(dokumenty).filePath(NazwaFolderuDanych);
    QDir().mkpath(FolderDanych);
    QDir().mkpath(FolderDanych + QStringLiteral("/Firmware"));

    // The map chart fills the map page.
    Wykres3D = new TWykres3D(tbsMapa, Start_.FolderKonfiguracji);
    // The map page object may have given the page its layout (the sub-tabs) already.
    auto* ukladMapy = qobject_cast<QVBoxLayout*>(tbsMapa->layout());
    if (!ukladMapy) ukladMapy = new QVBoxLayout(tbsMapa);
    ukladMapy->setContentsMargins(0, 0, 0, 0);
    ukladMapy->addWidget(Wykres3D);
    Wykres3D->Sterownik = Sterownik_;
    Wykres3D->OnZdarzenie = [this](TWykres3D* w, int kod, int a, int b) {
        ObsluzPolecenieWykresu3D(w, kod, a, b);
    };
    Wykres3D->UstawLiczbeBankowObd(0);
    Wykres3D->UstawWidok(0);
    Wykres3D->UstawKolorBenzyny(0xFF0000);
    Wykres3D->UstawKolorGazu(0x8000);
    Strony_.Oscyloskopu->UtworzOscyloskopy();
    UlozMenu();
    // Work-state records carry the main oscilloscope's recording time.
    Strony_.Bledow->CzasRejestracji = [this] {
        const TScope* s = Strony_.Oscyloskopu ? Strony_.Oscyloskopu->ScopeMain : nullptr;
        return s ? s->CzasRejestracji() : 0.0;
    };

    WczytajOpcje();
    WczytajJezykStartowy();
    UsunPorzuconePlikiTymczasowe();

    setWindowTitle(TytulOkna());

    // Every callback goes in here, once the window can take events: setting the
    // event callback raises the first two at once.
    Sterownik_->UstawObsluge(ObslugaSterownika());
    Sterownik_->UstawKodStanowiska(MachineGuid->Pobierz().toUpper());
    // Without a system bus this stays silent: suspend and resume are then not followed.
    MonitorZasilania = std::make_unique<PowerMonitor>([this](bool usypianie) {
        if (Sterownik_) Sterownik_->ObsluzKomunikatZasilania(usypianie);
    });

    TlumaczFormularz(*Jezyk_, this);
    PokazStrone(0);

    // Colours.
    UstawTlo(sboxZawartosc, 0xEAF2E5);
    UstawTlo(pnlCzasWtrysku, 0xEAF2E5);
    UstawTlo(PageControlMain, 0xEAF2E5);
    UstawTlo(edtpnlDolnyInfo, 0xEAF2E5);
    UstawKolorPanelu(pnlPrzyciski, 0xECF7EA, 0, 0xA3DA9C, true);
    UstawTlo(pnlGlowny, 0xEAF2E5);
    UstawTlo(pnlInfo, 0xEAF2E5);
    UstawTlo(pnlCentralkaStanPolaczenia, 0xA9DCA2);
    UstawKolorPanelu(pnlCzasWtryskuNaglowek, 0xA3DA9C, 0, 0x8000);
    for (QWidget* p : std::initializer_list<QWidget*>{
             pnlPrzyciskParametry, pnlPrzyciskKalibracja, pnlPrzyciskOscyloskop, pnlPrzyciskMapa,
             pnlPrzyciskBledy, pnlPrzyciskAbout, pnlPrzyciskParametryBiezace})
        UstawKolorPanelu(p, 0xA3DA9C, 0, 0x8000, true);
    ZadajPrzeliczenieUkladu();
    WczytajSkroty();
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Destruction in the fixed order.

TFrmGui::~TFrmGui() {
    Zniszczony_ = true;
    qApp->removeEventFilter(this);
    tmrBezczynnosc->stop();
    tmrRozruch->stop();
    MonitorZasilania.reset();
    // The controller must not call back into a half-destroyed window.
    if (Sterownik_) {
        Sterownik_->WyczyscObsluge();
    }
    // The pages go before the windows that hold some of their components; the
    // controls they made go with them.
    Strony_.Usun();
    delete InfoWersji;
    InfoWersji = nullptr;
    delete Opcje_; // saves the window's position and size
    Opcje_ = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             FrmUstawieniaProgramu, FrmFiltrObrotow, FrmTypWtrysku, FrmWtryskiwaczGazowy, FrmAdaptacja,
             FrmWskaznikPoziomuGazu, FrmOpoznieniePrzelaczenia, FrmSzybkiStart, FrmKalibracjaStart,
             FrmOscyloskop, FrmHistoriaZmianSterownik, FrmPGKomunikaty, FrmAdministracja,
             FrmWgrywanieUstawienPostep, FrmStartyAwaryjne, FrmTypSilnika, FrmUstawieniaWykresu})
        delete w;
    delete MachineGuid;
    delete Foldery;
    delete Sterownik_;
    Sterownik_ = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{FrmKalibracjaPomijanie, Wykres3D, FrmRamkiZamrozone,
                                                      FrmJakoscTransmisji, FrmRejestrStanuPracy,
                                                      FrmNastawaPomoc, FrmWysylanieZgloszenia, FrmAbout})
        delete w;
    Wykres3D = nullptr;
    for (auto& w : OknaParametrow)
        delete w.data();
    delete Jezyk_;
    Jezyk_ = nullptr;
}

// ---------------------------------------------------------------------------
// Secondary windows.

void TFrmGui::UtworzOkna() {
    FrmAbout = new TFrmAbout(this);
    FrmUstawieniaProgramu = new TFrmUstawieniaProgramu(this);
    PolaczOknoUstawien();
    FrmFiltrObrotow = new TFrmFiltrObrotow(this);
    FrmTypWtrysku = new TFrmTypWtrysku(this);
    FrmWtryskiwaczGazowy = new TFrmWtryskiwaczGazowy(this);
    FrmAdaptacja = new TFrmAdaptacja(this);
    FrmWskaznikPoziomuGazu = new TFrmWskaznikPoziomuGazu(this);
    FrmDzwiekPrzelaczenia = new TFrmDzwiekPrzelaczenia(this);
    FrmOpoznieniePrzelaczenia = new TFrmOpoznieniePrzelaczenia(this);
    FrmSzybkiStart = new TFrmSzybkiStart(this);
    FrmPGKomunikaty = new TFrmPGKomunikaty(this, HistoriaKomunikatow_);
    FrmHistoriaZmianSterownik = new TFrmHistoriaZmianSterownik(this);
    FrmAdministracja = new TFrmAdministracja(this, QStringLiteral("FrmAdministracja"), 726, 565, true);
    PolaczOknoAdministracji();
    FrmWgrywanieUstawienPostep = new TFrmWgrywanieUstawienPostep(this);
    FrmStartyAwaryjne = new TFrmStartyAwaryjne(this);
    FrmTypSilnika = new TFrmTypSilnika(this);
    FrmKalibracjaStart = new TFrmKalibracjaStart(this);
    FrmOscyloskop = new TFrmOscyloskop(this, QStringLiteral("FrmOscyloskop"), 800, 417, true);
    FrmKalibracjaPomijanie = new TFrmKalibracjaPomijanie(this);
    FrmRamkiZamrozone = new TFrmRamkiZamrozone(this, QStringLiteral("FrmRamkiZamrozone"), 784, 538, true);
    FrmUstawieniaWykresu = new TFrmUstawieniaWykresu(this);
    FrmJakoscTransmisji = new TFrmJakoscTransmisji(this);
    FrmRejestrStanuPracy =
        new TFrmRejestrStanuPracy(this, QStringLiteral("FrmRejestrStanuPracy"), 518, 474, true);
    FrmNastawaPomoc = new TFrmNastawaPomoc(this);
    FrmWysylanieZgloszenia =
        new TFrmWysylanieZgloszenia(this, QStringLiteral("FrmWysylanieZgloszenia"), 495, 362, true);
    FrmOdczytWgrywanieUstawien = new TFrmOdczytWgrywanieUstawien(this);
    FrmOdczytWgrywanieUstawien->OnZmianaTrybu = [this] { ZmianaTrybuWgrywaniaUstawien(); };
    FrmOdczytWgrywanieUstawien->OnDalej = [this] { return SprawdzTrybWgrywania(); };
    // Their wiring (shortcuts, injector panels, calibration buttons, ...) comes with their contents.
}

std::vector<TOknoPomocnicze*> TFrmGui::OknaWKolejnosciZamykania() const {
    return {FrmFiltrObrotow,        FrmTypWtrysku,         FrmWtryskiwaczGazowy,
            FrmWskaznikPoziomuGazu, FrmDzwiekPrzelaczenia, FrmOpoznieniePrzelaczenia,
            FrmSzybkiStart,         FrmAdaptacja,          FrmHistoriaZmianSterownik,
            FrmPGKomunikaty,        FrmJakoscTransmisji,   FrmKalibracjaStart,
            FrmTypSilnika,          FrmOscyloskop,         FrmUstawieniaWykresu,
            FrmNastawaPomoc,        FrmWysylanieZgloszenia};
}

void TFrmGui::ZamknijWszystkieOkna() {
    for (TOknoPomocnicze* o : OknaWKolejnosciZamykania())
        if (o && o->isVisible()) o->close();
    ZamknijOknaParametrow();
}

void TFrmGui::ZamknijOknaParametrow() {
    for (auto& w : OknaParametrow)
        if (w && w->isVisible()) w->close();
}

void TFrmGui::PokazOProgramie() {
    WypelnijOProgramie();
    FrmAbout->show();
    FrmAbout->raise();
}

void TFrmGui::WypelnijOProgramie() {
    TlumaczFormularz(*Jezyk_, FrmAbout);
    FrmAbout->lblNazwaProgramu->setText(TytulProduktu);
    FrmAbout->lblWersjaProgramu->setText(WersjaProgramu);
    FrmAbout->lblDataKompilacji->setText(DataKompilacjiTekst);
    FrmAbout->lblGodzinaKompilacji->setText(GodzinaKompilacji);
    const TJezyk j = Jezyk_->PobierzJezyk();
    FrmAbout->lblJezykAplikacji->setText(j.Nazwa);
    FrmAbout->lblWersjaJezyka->setText(j.Wersja);
    FrmAbout->lblNazwaProducenta->setText(SlowoFirmy);
    FrmAbout->lblwww->setText(AdresWww);
    FrmAbout->lblMail->setText(AdresMail);
    FrmAbout->lblCopyRight->setText(QStringLiteral("Copyright © ") + SlowoFirmy);
    FrmAbout->UstawWidocznoscBeta(RodzajWydania == 0);
    FrmAbout->setWindowTitle(TytulProduktu);
}

// ---------------------------------------------------------------------------
// First show, start-up action, caption, close rules.

void TFrmGui::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The single-instance test runs in the program entry, before any window exists.
    if (!OknoPokazane) {
        tmrRozruch->start();
        OknoPokazane = true;
        if (!BladPlikuOpcji_.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (Zniszczony_ || !Jezyk_) return;
                Pytajacy_->Ostrzezenie(this, TytulProduktu,
                                       Jezyk_->Komunikat(54) + QStringLiteral("\n\n") + BladPlikuOpcji_);
            });
    }
}

void TFrmGui::ZglosBladZapisuOpcji(const QString& blad) {
    // Told from the options' own timer, or from a write a page asked for: the
    // box waits until that is over. An unusable file was said at start already.
    if (Zniszczony_ || BladZapisuOpcjiZgloszony_ || !BladPlikuOpcji_.isEmpty()) return;
    BladZapisuOpcjiZgloszony_ = true;
    QTimer::singleShot(0, this, [this, blad] {
        if (Zniszczony_ || !Jezyk_) return;
        Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(55) + QStringLiteral("\n\n") + blad);
    });
}

void TFrmGui::UsunPorzuconePlikiTymczasowe() {
    // A save cut by a crash or a kill leaves its temporary file beside the
    // user's files; the program's own ones go at the next start. Those of a save
    // still running are locked and stay.
    QStringList foldery{QFileInfo(Opcje_->Rejestr().fileForKey(KluczOpcji_)).path(), FolderDanych,
                        SciezkiZapisu.Ustawienia, SciezkiZapisu.Oscyloskop, FolderInnych};
    foldery.removeAll(QString());
    foldery.removeDuplicates();
    for (const QString& folder : foldery)
        platform::removeStaleTemporariesIn(folder);
}

void TFrmGui::tmrRozruchTimer() {
    tmrRozruch->stop();
    bool otwarty = false;
    const QString argument = Start_.Argumenty.isEmpty() ? QString() : Start_.Argumenty.first();
    const TPlikStartowy rodzaj = RodzajPlikuStartowego(argument);
    if (rodzaj != TPlikStartowy::Brak) {
        OtworzPlik(argument, NumerRodzajuPliku(rodzaj));
        otwarty = true;
    }
    if (!otwarty) menuPolaczRozlaczClick();
    menuPolaczenie->setEnabled(true);
}

void TFrmGui::OtworzPlik(const QString& sciezka, int rodzaj) {
    OstatniOtwartyPlik = sciezka;
    OstatniRodzajPliku_ = rodzaj;
    // The archive reader raises its own events: read, or refused with nothing changed.
    if (Sterownik_) Sterownik_->OdczytajPlikUstawien(rodzaj, sciezka, false);
}

QString TFrmGui::TytulOkna() const {
    return TytulOknaTekst(TytulProduktu, WersjaProgramu, RodzajWydania, NumerBety);
}

bool TFrmGui::FormCloseQuery() {
    if (KoniecBezPytan_) return true;
    const bool transmisja = Sterownik_ && Sterownik_->PobierzTransmisjeBiezaca().TransmisjaAktywna;
    const bool kalibracja = Sterownik_ && Sterownik_->CzyKalibracjaAktywna();
    switch (DecyzjaZamkniecia(transmisja, kalibracja, PotwierdzZamkniecie, ZamknijBezPytania_)) {
    case TDecyzjaZamkniecia::Odmowa:
        Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(29));
        return false;
    case TDecyzjaZamkniecia::ZamknijPoZamknieciu:
        ZamknijWszystkieOkna();
        return true;
    case TDecyzjaZamkniecia::PytajPoZamknieciu:
        ZamknijWszystkieOkna();
        return Pytajacy_->PytanieTakNie(this, TytulProduktu, Jezyk_->Komunikat(28));
    case TDecyzjaZamkniecia::Zamknij:
        return true;
    }
    return true;
}

void TFrmGui::closeEvent(QCloseEvent* e) {
    bool moze = true;
    try {
        moze = FormCloseQuery();
    } catch (...) {
        moze = true;
    }
    if (moze)
        e->accept();
    else
        e->ignore();
}

void TFrmGui::menuZakonczClick() {
    close();
}

void TFrmGui::ZakonczBezPytan() {
    KoniecBezPytan_ = true;
    ZamknijWszystkieOkna();
    close();
}

// ---------------------------------------------------------------------------
// The callbacks the controller object reaches the window by.

TObslugaSterownika TFrmGui::ObslugaSterownika() {
    TObslugaSterownika o;
    o.Zdarzenia = [this](TZdarzenie kod, const TDaneZdarzenia& dane) {
        ObsluzZdarzenieSterownika(kod, dane);
    };
    o.Log = [this](const QString& t, unsigned k) { DodajLinieLogu(t, k); };
    o.Interakcja = this;
    o.Tytul = [this](const QString& t) { setWindowTitle(TytulOkna() + t); };
    o.MenuParametrow = [this](int id) { Strony_.Parametrow->PrzelaczOknoParametru(id); };
    o.Wykres3D = [this](int krzywa) {
        if (Wykres3D) Wykres3D->PrzeliczKrzyweKorekt(krzywa);
    };
    return o;
}

void TFrmGui::ObsluzPolecenieWykresu3D(TWykres3D*, int kod, int a, int b) {
    if (Zniszczony_ || !Strony_.Kalibracji) return;
    try {
        Strony_.Kalibracji->ObsluzPolecenieWykresu3D(kod, a, b);
    } catch (...) {
        // Nothing may leave into the chart's input handling.
    }
}

void TFrmGui::DodajLinieLogu(const QString& tekst, unsigned kolor) {
    if (Zniszczony_ || !Strony_.Opcji) return;
    try {
        Strony_.Opcji->DodajLinieLogu(tekst, kolor);
    } catch (...) {
    }
}

void TFrmGui::Ostrzezenie(const QString& tekst) {
    Pytajacy_->Ostrzezenie(this, TytulProduktu, tekst);
}

void TFrmGui::ZadajPrzeliczenieUkladu() {
    PrzeliczenieUkladuOczekuje_ = true;
    if (tmrBezczynnosc && !tmrBezczynnosc->isActive()) tmrBezczynnosc->start();
}
