#pragma once
// The main window: it creates and owns the controller object, the services,
// the instrument controls and every secondary window, runs the start-up action,
// switches the pages and lays itself out for the window's size.
#include "OknaPomocnicze.h"
#include "ReakcjeZdarzen.h"
#include "Rozruch.h"
#include "TCzesciOkna.h"
#include "TFrmAdaptacja.h"
#include "TFrmAdministracja.h"
#include "TFrmDzwiekPrzelaczenia.h"
#include "TFrmFiltrObrotow.h"
#include "TFrmJakoscTransmisji.h"
#include "TFrmNastawaPomoc.h"
#include "TFrmOdczytWgrywanieUstawien.h"
#include "TFrmOpoznieniePrzelaczenia.h"
#include "TFrmPGKomunikaty.h"
#include "TFrmStartyAwaryjne.h"
#include "TFrmSzybkiStart.h"
#include "TFrmTypSilnika.h"
#include "TFrmTypWtrysku.h"
#include "TFrmUstawieniaProgramu.h"
#include "TFrmUstawieniaWykresu.h"
#include "TFrmWgrywanieUstawienPostep.h"
#include "TFrmWskaznikPoziomuGazu.h"
#include "TFrmWtryskiwaczGazowy.h"
#include "TFtdi.h"
#include "TInterakcjaUzytkownika.h"
#include "TKomponentyOkna.h"
#include "TKontekstStrony.h"
#include "TOknoStron.h"
#include "TOpcjeOkna.h"
#include "TPanelKlik.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TStrony.h"
#include "TTlumaczeniaQt.h"
#include "ZdarzeniaSterownika.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "Rekordy.h"
#include "TFrmHistoriaZmianSterownik.h"
#include "TFrmKalibracjaPomijanie.h"
#include "TFrmKalibracjaStart.h"
#include "TFrmRamkiZamrozone.h"
#include "TFrmRejestrStanuPracy.h"

class QAction;
class QPushButton;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QUrl;
class QTimer;
class TFolderySpecjalne;
class TGeometriaOknaQt;
class TMachineGUID;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TSterownik;
struct TObslugaSterownika;
class PowerMonitor;
class TVersionInfo;

// What the program was started with; tests point the folders elsewhere.
struct TParametryStartu {
    QStringList Argumenty;         // after the program name
    QString FolderKonfiguracji;    // empty: the user's configuration folder
    QString FolderDokumentow;      // empty: the user's documents folder
    TPytajacy* Pytajacy = nullptr; // null: real message boxes
};

class TFrmGui : public QMainWindow,
                public TInterakcjaUzytkownika,
                public TOknoStron,
                private TCzesciOkna,
                private TStanOkna,
                private TKomponentyOkna,
                private TOpcjeOkna {
    Q_OBJECT
public:
    explicit TFrmGui(TParametryStartu start = {}, QWidget* rodzic = nullptr);
    ~TFrmGui() override;

    // --- Start-up, caption, close ---
    void FormCreate();
    void tmrRozruchTimer();
    QString TytulOkna() const;
    bool FormCloseQuery();
    // The close without anyone to answer (a signal at logout, a kill, a service
    // stop): the secondary windows close and the window closes, without the
    // close rules' question and without their refusal while a calibration runs.
    // What the window's end does follows as after any close: the options are
    // written, the port closed, a running upload or calibration stopped.
    void ZakonczBezPytan();
    void PokazOProgramie();
    // The About window's texts, the language's name and file version among them.
    void WypelnijOProgramie();
    // The screenshot hook: shows a secondary window by its component name, as
    // its opener would, also those the program offers no opener for.
    void PokazOknoDoZrzutu(const QString& nazwa);
    void ZamknijWszystkieOkna();
    void ZamknijOknaParametrow();
    // Opens a settings (0) or recording (1) file named at start. The archive
    // reader of the controller object reports its own errors.
    void OtworzPlik(const QString& sciezka, int rodzaj);

    // --- Connection menu, status panels, switch picture, message history ---
    void menuPolaczRozlaczClick();
    void Polacz();
    void Rozlacz();
    void OdswiezPolaczRozlacz();
    void menuPolaczenieClick();
    void WybierzPort(int tag);
    void menuAutowyszukiwanieClick();
    void pnlStanPolaczeniaClick();
    void UstawTrybLaczenia(bool wlacz);
    void UstawTrybOdczytuZPliku(bool wlacz);
    void UstawStanPolaczenia(int stan);
    void UstawStanStacyjki(int stan) override;
    void UstawTrybPracy(int tryb) override;
    void RysujCentralke(int poziom, int dioda) override;
    void PokazCentralke(bool pokaz);
    void WyczyscCentralke();
    void imgCentralkaMouseMove(QPoint punkt);
    void imgCentralkaMouseDown(QPoint punkt);
    void pnlTrybPracyClick();
    void PrzelaczPaliwo();
    // Whether live data flows; when not, says so ([11]/025) over `wlasciciel`
    // (the main window when null). Every command to the controller asks first.
    bool SprawdzPolaczenie(QWidget* wlasciciel = nullptr) override;
    // The info line and the message history.
    void DodajKomunikat(const QString& tekst) override;
    void OdswiezHistorieKomunikatow();
    void btnHistoriaKomunikatowClick();
    void menuJakoscTransmisjiClick();
    void UstawJakoscTransmisji(int procent);
    using TZdarzeniaPG = ::TZdarzeniaPG;

    // --- Controller events ---
    // The only road from the controller to the window: the whole reaction
    // table. Never lets an exception out.
    void ObsluzZdarzenieSterownika(TZdarzenie kod, const TDaneZdarzenia& dane);
    void PustaObsluga() {}
    // Idle work: a pending relayout, then a pending firmware upload.
    void ApplicationEvents1Idle();
    // Message processing and the pause of the dispatcher (tests step them).
    void UstawFunkcjeCzekania(std::function<void(int ms)> czekaj, std::function<void()> przetworzKomunikaty);

    // --- Administration ---
    void menuAdministracjaClick();
    void PokazOknoAdministracji();
    // The window's commands go out without the no-connection check: the
    // controller object queues them until the link can carry them.
    void WejdzDoBootloadera();
    void WyjdzZBootloadera();
    void KasujHistorieZmian();
    void ResetujSrednieKalibracji();
    void chbxLogujTransmisjeBiezacaClick(bool zaznaczone);
    void ZmianaZrodlaAfr(int zrodlo);
    void ZmianaObslugiAfr(bool wlacz);
    void ZmianaCisnieniaAbs(bool wlacz);
    void NazwaCisnieniaAbs();
    // Alt+F8: asks for the code; the right one shows the ADM menu for this run.
    void DostepAdministracji();

    // --- Program settings window and hot keys ---
    void menuUstawieniaProgramuClick();
    // Fills the settings window from the options before it shows.
    void PrzygotujOknoUstawien();
    // Writes what the settings window's boxes changed, once it has closed.
    void ZapiszOpcjeOknaUstawien();
    void PokazSkroty();
    void ZapiszSkroty();
    void WczytajSkroty();
    void PrzywrocDomyslneOpcje();

    // --- Language ---
    bool CzyJestZasobJezyka(int numer) const;
    void DodajJezykDoMenu(int numer, const QString& podpis);
    void WybierzJezyk(QAction* pozycja);
    void menuJezykClick();
    void ZapiszJezyk();
    void ZastosujJezyk();

    // --- Program options, working mode, erasing them, documentation, drivers ---
    void PrzekazFolderyDoSterownika();
    void UstawTrybProgramu(int tryb, bool zapisz);
    void ZapiszTrybProgramu();
    void menuTrybPodstawowyClick();
    void menuTrybZaawansowanyClick();
    void menuWizardClick();
    void Skasujustawienia1Click();
    void menuDokumentacjaClick();
    void OtworzDokumentacje();
    void menuInstalujFTDIClick();
    void menuInstalacjaPL2303Click();
    void UruchomInstalatorSterownikow(const QString& plik);

    // --- Controller log ---
    // The callbacks the controller object reaches the window by; installed once.
    TObslugaSterownika ObslugaSterownika();
    void DodajLinieLogu(const QString& tekst, unsigned kolor);
    // The map chart's commands (writes, erasures, its windows).
    void ObsluzPolecenieWykresu3D(TWykres3D* nadawca, int kod, int a, int b);
    void Ostrzezenie(const QString& tekst) override;
    QString WybierzPlikDoZapisu(const TParametryDialoguPliku& parametry) override;
    QString WybierzPlikDoOdczytu(const TParametryDialoguPliku& parametry) override;
    bool PytanieTakNie(const QString& tekst) override;
    std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList& tryby,
                                                               bool trybAktywny) override;
    void BladZapisuPliku(const QString& sciezka, const QString& opis) override;
    // The settings-file window's mode list changed.
    void ZmianaTrybuWgrywaniaUstawien();
    // False, with the mode back to readout and a warning, when an upload is
    // chosen while the car does not run on petrol.
    bool SprawdzTrybWgrywania();

    // --- Navigation ---
    void PokazStrone(int strona) override;
    void UstawStrone(int strona) override;
    void PageControlMainChange();
    void ZgasEtykiete(QLabel* etykieta) override;
    void PodswietlEtykiete(QLabel* etykieta) override;
    // Lights the button of the page shown; none for the firmware and other pages
    // without a button, or while the firmware view replaces the pages.
    void PodswietlEtykieteStrony() override;
    void pnlPrzyciskParametryBiezaceClick();
    void PokazPanelBoczny();
    void menuZakonczClick();
    void UstawUkladKontrolekPB(bool zLegenda);
    TStanNawigacji StanNawigacji() const;
    int IndeksStrony(QWidget* strona) const override;
    QWidget* AktywnaStrona() const override;

    // --- Layout ---
    void ZadajPrzeliczenieUkladu() override;
    void PrzeliczUklad();
    // One pass of the relayout; PrzeliczUklad repeats it until the sizes settle.
    void PrzeliczUkladRaz();
    void DopasujCzcionkePB();
    // What the live values must show whole: the widest name shown (and the
    // language's longest, when `sledzona`) and a value of four digits with the
    // widest unit, each measured with its label's margins.
    std::pair<int, int> WzorcePB(const QFont& nazwa, const QFont& wartosc, bool sledzona) const;
    int NajwezszyPanelBoczny() const;
    void DopasujCzcionkeNastaw() override;
    void UstawRozmiaryNastaw() override;
    void UstawPrzyciskiINaglowek();

    // --- What the window keeps, for tests and the screenshot scene ---
    // The registry key the options are kept under.
    const QString& KluczOpcji() const { return KluczOpcji_; }
    // The message history, oldest first.
    const std::vector<TZdarzeniaPG>& HistoriaKomunikatow() const { return HistoriaKomunikatow_; }
    void WyczyscHistorieKomunikatow() { HistoriaKomunikatow_.clear(); }
    // The time a new message is stamped with (tests fix it).
    void UstawZegar(std::function<QDateTime()> zegar) { Zegar_ = std::move(zegar); }
    // Whether the controller's stored errors were read since the link came up.
    bool BledyZapamietane() const { return BledyZapamietane_; }
    void UstawBledyZapamietane(bool zapamietane) { BledyZapamietane_ = zapamietane; }
    // Whether the supported OBD PIDs were asked for since the link came up.
    bool WspieranePidyZadane() const { return WspieranePidyZadane_; }
    void UstawWspieranePidyZadane(bool zadane) { WspieranePidyZadane_ = zadane; }
    // The rpm showing up is reported once for the whole run.
    static bool PojawienieObrotowZgloszone() { return PojawienieObrotowZgloszone_; }
    static void UstawPojawienieObrotowZgloszone(bool zgloszone) { PojawienieObrotowZgloszone_ = zgloszone; }
    // Whether a relayout waits for the idle work.
    bool PrzeliczenieUkladuOczekuje() const { return PrzeliczenieUkladuOczekuje_; }
    void UstawPrzeliczenieUkladuOczekuje(bool oczekuje) { PrzeliczenieUkladuOczekuje_ = oczekuje; }
    // Whether the window closes without the closing question.
    bool ZamknijBezPytania() const { return ZamknijBezPytania_; }
    void UstawZamknijBezPytania(bool bezPytania) { ZamknijBezPytania_ = bezPytania; }
    // The kind of the file opened at start: 0 settings, 1 recording; -1 none.
    int OstatniRodzajPliku() const { return OstatniRodzajPliku_; }
    // The page last shown.
    int BiezacaStrona() const { return BiezacaStrona_; }
    // The settings window's message caption and duplicate-key message.
    const QString& TytulKomunikatuUstawien() const { return TytulKomunikatuUstawien_; }
    const QString& KomunikatZajetegoKlawisza() const { return KomunikatZajetegoKlawisza_; }
    // Tests answer in place of the administration code dialog.
    void UstawPytajKodAdministracji(std::function<QString()> pytaj) {
        PytajKodAdministracji_ = std::move(pytaj);
    }
    // Opens a folder or address with the desktop; tests see what would open.
    void UstawOtworzWPowloce(std::function<bool(const QUrl&)> otworz) { OtworzWPowloce_ = std::move(otworz); }

    // --- The services the window owns, and its pages ---
    TSterownik* Sterownik() const { return Sterownik_; }
    TModulJezyka* Jezyk() const { return Jezyk_; }
    TOpcjeProgramuRejestr* Opcje() const { return Opcje_; }
    TPytajacy* Pytajacy() const { return Pytajacy_; }
    // Tests put recording pages in place of the real ones here.
    TStrony& Strony() { return Strony_; }
    QWidget* OknoGlowne() override { return this; }
    // The emergency-start window (the "..." beside the emergency-start counter).
    void PokazStartyAwaryjne() override;
    // What a page of this window is made with; tests make their recording pages with it.
    TKontekstStrony KontekstStron();
    // What tests and the screenshot scene look at and click: the components the
    // pages fill, the window's own components, and the state the pages share
    // (tests also set it up).
    const TCzesciOkna& Czesci() const { return *this; }
    const TKomponentyOkna& Komponenty() const { return *this; }
    // The text the Connect/Disconnect item shows: 20 "Connect", 21 "Disconnect".
    int PozycjaPolaczRozlacz() const { return TagPolaczRozlacz; }
    // Tests start from a window whose item already offers the disconnection.
    void UstawPozycjePolaczRozlacz(int tag) { TagPolaczRozlacz = tag; }
    TStanOkna& StanOkna() { return *this; }
    // The options as the window holds them (tests set them up or read them back).
    TOpcjeOkna& OpcjeOkna() { return *this; }
    // A panel's gradient (0x00BBGGRR colours) and its text colour.
    void UstawKolorPanelu(QWidget* panel, unsigned kolor, unsigned kolorNapisu, unsigned kolorKoncowy,
                          bool pionowo = false) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Sees every key of the window's controls before they do (the window's key
    // steps run there, once per key).
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ZbudujFormularz();
    void ZbudujMenu();
    void ZbudujPrzyciski();
    void ZbudujStrony();
    void ZbudujPanelBoczny();
    void ZbudujPolaczenie();
    void UtworzStrony();
    // Rows of the reaction table that take more than a few lines.
    void ZdarzenieFoldery(bool plikWczytany);
    void ZdarzenieNastawy(bool zPliku);
    void ZdarzenieIdentyfikacja(bool zPliku);
    void ZdarzenieDaneBiezace(std::span<const std::uint8_t> ramka);
    void ZdarzenieEtapPolaczenia();
    void ZdarzenieKalibracjaPrzerwana();
    void ZdarzeniePostepKalibracji();
    void ZdarzeniePytanieKalibracji();
    void ZdarzenieKrokWgrywania();
    void ZdarzenieBladFirmware(const QString& powod);
    // A message box raised from inside the link's tick is shown after the tick, so the
    // link never waits for the person reading it; elsewhere it is shown at once.
    void PokazPoTikuLacza(std::function<void()> pokaz);
    // The link is gone or no controller answers: the live values, injection
    // times and firmware state of the last controller are no longer shown as
    // current; the next identification and live frames fill them again.
    void PokazDaneNieaktualne();
    void UstawKolorEtykietyBledow(unsigned kolor);
    void WypelnijMenuWskaznikow();
    void UtworzOkna();
    void UtworzKontrolkiPB();
    void UtworzKontrolkiCW();
    void UtworzKontrolkiNastaw();
    void WczytajOpcje();
    // Puts the items the pages added into the menus' fixed order.
    void UlozMenu();
    void ZbudujMenuJezyka();
    void PolaczOknoAdministracji();
    void PolaczOknoUstawien();
    void WczytajJezykStartowy();
    std::vector<TOknoPomocnicze*> OknaWKolejnosciZamykania() const;
    bool CzyPoleTekstoweMaFokus() const;
    // A key on its way to `odbiorca`: the window's steps run when it reaches the
    // focused control of this window; true when the control must not have it.
    bool PrzejmijKlawisz(QWidget* odbiorca, QKeyEvent* e);
    // The window's key-down and key-up steps; true when the key was taken.
    bool ObsluzKlawiszWcisniety(QKeyEvent* e);
    bool ObsluzKlawiszPuszczony(QKeyEvent* e);

    int TagPolaczRozlacz = 20;
    // --- Owned services (deleted in the destruction order) ---
    TVersionInfo* InfoWersji = nullptr;
    TOpcjeProgramuRejestr* Opcje_ = nullptr;
    TMachineGUID* MachineGuid = nullptr;
    TFolderySpecjalne* Foldery = nullptr;
    TSterownik* Sterownik_ = nullptr;
    // Tells the controller object when the machine sleeps and wakes.
    std::unique_ptr<PowerMonitor> MonitorZasilania;
    TModulJezyka* Jezyk_ = nullptr;
    TStrony Strony_;
    // --- Product constants, state of the dispatcher, layout and menus ---
    QString KluczOpcji_;
    QString SlowoFirmy;
    QString AdresWww;
    QString AdresMail;
    QString FolderDokumentacji;
    QString DataKompilacjiTekst;
    QString GodzinaKompilacji;
    int RodzajWydania = 1;
    int NumerBety = 5;
    QString WersjaProgramu;
    bool PrzeliczenieUkladuOczekuje_ = false;
    bool ZamknijBezPytania_ = false;
    bool KoniecBezPytan_ = false;
    bool UwagaFtdiPokazana = false;
    int WysokoscTworzeniaCW = 19;
    int SzerokoscPaneluBocznegoPx = 0;
    int BiezacaStrona_ = 0;
    bool PrzeliczanieUkladu = false;
    static inline bool StronaKalibracjiWidziana = false;
    QString OstatniOtwartyPlik;
    int OstatniRodzajPliku_ = -1;
    std::vector<TZdarzeniaPG> HistoriaKomunikatow_; // oldest first; shown newest first
    std::function<QDateTime()> Zegar_;              // the time of a new message
    std::vector<TFtdiPorty> AdapteryWMenu;          // adapters of the last opening of the menu
    QPoint PozycjaMyszyCentralki;                   // last mouse point, in picture coordinates
    TLiniaKomunikatow LiniaKomunikatow;
    bool BledyZapamietane_ = false;
    bool UtrataObrotowZgloszona = false;
    static inline bool PojawienieObrotowZgloszone_ = false; // once for the whole run
    bool WspieranePidyZadane_ = false;
    std::function<QString()> PytajKodAdministracji_; // tests answer in place of the dialog
    QString TytulKomunikatuUstawien_;
    QString KomunikatZajetegoKlawisza_;
    std::function<bool(const QUrl&)> OtworzWPowloce_;
    TParametryStartu Start_;
    TPytajacyOkna PytajacyOkna_;
    TPytajacy* Pytajacy_ = nullptr;
    std::unique_ptr<TGeometriaOknaQt> Geometria_;
    std::unique_ptr<TTlumaczeniaQt> TlumaczeniaQt_;
    // Window size, language, visibility and live-value layout (legend or not) the
    // layout was last fitted at.
    std::tuple<QSize, int, bool, bool> StanUkladu_;
    bool Zniszczony_ = false;
    // The options file could not be used at start: why, said once the window shows.
    QString BladPlikuOpcji_;
    // A failed options write is said once for the run; later ones only wait.
    bool BladZapisuOpcjiZgloszony_ = false;
    void ZglosBladZapisuOpcji(const QString& blad);
    void UsunPorzuconePlikiTymczasowe();
    // F8 went down with Alt held and has not come up yet.
    bool AltF8Wcisniety_ = false;
    std::function<void(int)> Czekaj_;
    std::function<void()> PrzetworzKomunikaty_;
};
