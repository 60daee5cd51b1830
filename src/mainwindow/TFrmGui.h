#pragma once
// The main window: it creates and owns the controller object, the services,
// the instrument controls and every secondary window, runs the start-up action,
// switches the pages and lays itself out for the window's size.
#include "OknaPomocnicze.h"
#include "Rozruch.h"
#include "TInterakcjaUzytkownika.h"
#include "TPanelKlik.h"
#include "TPytajacy.h"
#include "TFrmUstawieniaWykresu.h"
#include "ZdarzeniaSterownika.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "Rekordy.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TFolderySpecjalne;
class TGeometriaOknaQt;
class TKontrolkaCW;
class TKontrolkaNastaw;
class TKontrolkaPB;
class TMachineGUID;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TSterownik;
class TWykres3D;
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

class TFrmGui : public QMainWindow, public TInterakcjaUzytkownika {
    Q_OBJECT
public:
    explicit TFrmGui(TParametryStartu start = {}, QWidget* rodzic = nullptr);
    ~TFrmGui() override;

    // --- Product constants ---
    QString TytulProduktu;
    QString KluczOpcji;
    QString SlowoFirmy;
    QString AdresWww;
    QString AdresMail;
    QString FolderDokumentacji;
    QString DataKompilacjiTekst;
    QString GodzinaKompilacji;
    int RodzajWydania = 1;
    int NumerBety = 5;
    QString WersjaProgramu;
    QString FolderDanych;

    // --- Option mirrors ---
    int JezykProgramu = 2;
    int TrybProgramu = 1;
    bool PotwierdzZamkniecie = true;
    bool Opcja5 = true;
    bool DzwiekBledow = false;
    int KmNaGodzine = 50;
    TParametryPolaczenia ParametryPolaczenia{1, true, QString(), false};
    bool UwagaFtdi = true;
    bool UwagaFtdiZawsze = false;
    bool PokazLambda = true;

    // --- State flags ---
    bool OknoPokazane = false;
    bool TrybOdczytuZPliku = false;
    bool TrybLaczenia = false;
    bool TrybFirmware = false;
    bool ZapisAutaDozwolony = false;
    bool UploadFirmwareOczekuje = false;
    bool UploadFirmwareRozpoczety = false;
    bool PrzeliczenieUkladuOczekuje = false;
    bool ZamknijBezPytania = false;
    bool UwagaFtdiPokazana = false;

    // --- Layout results ---
    int RozmiarCzcionkiPB = 9;
    int WysokoscWierszaPB = 20;
    int WysokoscTworzeniaCW = 19;
    int RozmiarCzcionkiNastaw = 9;
    int SzerokoscNazwNastaw = 100;
    int SzerokoscPaneluBocznegoPx = 0;
    int BiezacaStrona = 0;
    bool PrzeliczanieUkladu = false;
    static inline bool StronaKalibracjiWidziana = false;

    // --- Start-up, caption, close ---
    void FormCreate();
    void tmrRozruchTimer();
    QString TytulOkna() const;
    bool FormCloseQuery();
    void PokazOProgramie();
    void ZamknijWszystkieOkna();
    void ZamknijOknaParametrow();
    // Opens a settings (0) or recording (1) file named at start. The archive
    // reader of the controller object reports its own errors.
    void OtworzPlik(const QString& sciezka, int rodzaj);
    QString OstatniOtwartyPlik;
    int OstatniRodzajPliku = -1;

    // --- Connection (the parts the start-up and the window's modes need) ---
    void menuPolaczRozlaczClick();
    void Polacz();
    void Rozlacz();
    void OdswiezPolaczRozlacz();
    void UstawTrybLaczenia(bool wlacz);
    void UstawStanPolaczenia(int stan);
    void DodajKomunikat(const QString& tekst);

    // --- Controller events and log ---
    void ObsluzZdarzenieSterownika(TZdarzenie kod, const TDaneZdarzenia& dane);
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

    // --- Navigation ---
    void PokazStrone(int strona);
    void UstawStrone(int strona);
    void PageControlMainChange();
    void ZgasEtykiete(QLabel* etykieta);
    void PodswietlEtykiete(QLabel* etykieta);
    void pnlPrzyciskParametryBiezaceClick();
    void PokazPanelBoczny();
    void menuZakonczClick();
    void ObsluzKlawiszWcisniety(QKeyEvent* e);
    void ObsluzKlawiszPuszczony(QKeyEvent* e);
    void UstawUkladKontrolekPB(bool zLegenda);
    TStanNawigacji StanNawigacji() const;
    int IndeksStrony(QWidget* strona) const;
    QWidget* AktywnaStrona() const;

    // --- Layout ---
    void ZadajPrzeliczenieUkladu();
    void PrzeliczUklad();
    void DopasujCzcionkePB();
    void DopasujCzcionkeNastaw();
    void UstawRozmiaryNastaw();
    // The idle work: runs a pending relayout (the rest of the idle work lands with
    // the event dispatcher).
    void PracaBezczynna();

    // --- Owned services (deleted in the destruction order) ---
    TVersionInfo* InfoWersji = nullptr;
    TOpcjeProgramuRejestr* Opcje = nullptr;
    TMachineGUID* MachineGuid = nullptr;
    TFolderySpecjalne* Foldery = nullptr;
    TSterownik* Sterownik = nullptr;
    // Tells the controller object when the machine sleeps and wakes.
    std::unique_ptr<PowerMonitor> MonitorZasilania;
    TModulJezyka* Jezyk = nullptr;
    std::vector<TKontrolkaPB*> KontrolkiPB;
    std::vector<TKontrolkaCW*> KontrolkiCW;
    std::vector<TKontrolkaNastaw*> KontrolkiNastaw;
    std::vector<QPointer<QWidget>> OknaParametrow; // 100 single-parameter window slots
    TWykres3D* Wykres3D = nullptr;                 // the map chart, filling the map page

    // --- Secondary windows ---
    TFrmAbout* FrmAbout = nullptr;
    TFrmUstawieniaProgramu* FrmUstawieniaProgramu = nullptr;
    TFrmFiltrObrotow* FrmFiltrObrotow = nullptr;
    TFrmTypWtrysku* FrmTypWtrysku = nullptr;
    TFrmWtryskiwaczGazowy* FrmWtryskiwaczGazowy = nullptr;
    TFrmAdaptacja* FrmAdaptacja = nullptr;
    TFrmWskaznikPoziomuGazu* FrmWskaznikPoziomuGazu = nullptr;
    TFrmDzwiekPrzelaczenia* FrmDzwiekPrzelaczenia = nullptr;
    TFrmOpoznieniePrzelaczenia* FrmOpoznieniePrzelaczenia = nullptr;
    TFrmSzybkiStart* FrmSzybkiStart = nullptr;
    TFrmPGKomunikaty* FrmPGKomunikaty = nullptr;
    TFrmHistoriaZmianSterownik* FrmHistoriaZmianSterownik = nullptr;
    TFrmAdministracja* FrmAdministracja = nullptr;
    TFrmWgrywanieUstawienPostep* FrmWgrywanieUstawienPostep = nullptr;
    TFrmStartyAwaryjne* FrmStartyAwaryjne = nullptr;
    TFrmTypSilnika* FrmTypSilnika = nullptr;
    TFrmKalibracjaStart* FrmKalibracjaStart = nullptr;
    TFrmOscyloskop* FrmOscyloskop = nullptr;
    TFrmKalibracjaPomijanie* FrmKalibracjaPomijanie = nullptr;
    TFrmRamkiZamrozone* FrmRamkiZamrozone = nullptr;
    TFrmUstawieniaWykresu* FrmUstawieniaWykresu = nullptr;
    TFrmJakoscTransmisji* FrmJakoscTransmisji = nullptr;
    TFrmRejestrStanuPracy* FrmRejestrStanuPracy = nullptr;
    TFrmNastawaPomoc* FrmNastawaPomoc = nullptr;
    TFrmWysylanieZgloszenia* FrmWysylanieZgloszenia = nullptr;

    // --- Components ---
    QTimer* tmrRozruch = nullptr;
    QTimer* tmrZapisInformacjiAuta = nullptr;
    QTimer* tmrStartKalibracja = nullptr;
    QTimer* tmrStopKalibracja = nullptr;
    QTimer* tmrKalibracjaKomunikatyPrzyciski = nullptr;
    QTimer* tmrOdczytNastaw = nullptr;
    QTimer* tmrDefocus = nullptr;
    QTimer* tmrBezczynnosc = nullptr;

    QMenu *menuProgram, *menuPolaczenie, *menuWidok, *menuTrybPracy, *menuSterownik, *menuWskazniki,
        *menuKolorystyka, *menuAdministracja, *menuPomoc;
    QAction *menuPolaczRozlacz, *menuAutowyszukiwanie, *menuZakoncz, *Zamknijwszystkieotwarteokna1,
        *menuOProgramie;
    int TagPolaczRozlacz = 20;

    QWidget* pnlPrzyciski = nullptr;
    TPanelKlik *pnlPrzyciskParametry, *pnlPrzyciskKalibracja, *pnlPrzyciskOscyloskop, *pnlPrzyciskMapa,
        *pnlPrzyciskBledy, *pnlPrzyciskAbout, *pnlPrzyciskParametryBiezace;
    QLabel *Label5, *Label6, *Label7, *Label8, *lblBledy, *Label11, *lblDisplay;
    TPanelKlik *pnlStanStacyjki, *pnlTrybPracy, *pnlStanPolaczenia;
    QWidget* pnlCentralkaStanPolaczenia = nullptr;
    QLabel* imgLogoMale = nullptr;
    TPanelKlik* Label21 = nullptr;

    QWidget* pnlGlowny = nullptr;
    QLabel* imgDornaltLogo = nullptr;
    QLabel* pnlInfo = nullptr;
    QStackedWidget* PageControlMain = nullptr;
    QWidget *tbsTrybZaawansowany, *tbsKalibracja, *tbsMapa, *tbsOscyloskop, *tbsBledy, *tbsFirmware,
        *tbsInformacjeAuta, *tbsTrybProsty, *tbsOBD, *atbsSterownikInformacje;
    QWidget *pnlNastawyPierwszy, *pnlKalibracja, *pnlOscyloskop, *pnlNazwaEtapu;
    QLineEdit* edtpnlDolnyInfo = nullptr;

    QWidget* pnlBoczny = nullptr;
    QWidget* pnlParametryBiezace = nullptr;
    QScrollArea* sboxParametryBiezace = nullptr;
    QWidget* sboxZawartosc = nullptr;
    QWidget* pnlWtryskiwacze = nullptr;
    QWidget* pnlCzasWtrysku = nullptr;
    QLabel* pnlCzasWtryskuNaglowek = nullptr;

    // Firmware page, controller block.
    QLabel *pnlInfoBSterownik, *pnlInfoBWersjaOprogramowania, *pnlInfoBNumerSeryjny, *pnlInfoBStanProgramu,
        *pnlStanProgramu;
    QLineEdit *edtInfoBSterownik, *edtInfoBWersjaOprogramowania, *edtInfoBNumerSeryjny;
    QWidget* memoInfoBoot = nullptr;

    TPytajacy* Pytajacy() const { return Pytajacy_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ZbudujFormularz();
    void ZbudujMenu();
    void ZbudujPrzyciski();
    void ZbudujStrony();
    void ZbudujPanelBoczny();
    void UtworzOkna();
    void UtworzKontrolkiPB();
    void UtworzKontrolkiCW();
    void UtworzKontrolkiNastaw();
    void WczytajOpcje();
    void ZastosujJezyk();
    void UstawKolorPanelu(QWidget* panel, unsigned kolor, unsigned kolorNapisu, unsigned kolorKoncowy,
                          bool pionowo = false);
    std::vector<TOknoPomocnicze*> OknaWKolejnosciZamykania() const;
    bool CzyPoleTekstoweMaFokus() const;

    TParametryStartu Start_;
    TPytajacyOkna PytajacyOkna_;
    TPytajacy* Pytajacy_ = nullptr;
    std::unique_ptr<TGeometriaOknaQt> Geometria_;
    bool Zniszczony_ = false;
};
