#pragma once
// The vehicle, controller, OBD and firmware pages.
#include "ObrazyFirmware.h"
#include "TStrona.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QAction;

// What the pages show, for tests.
struct TStanStronyInformacji {
    QString Marka, Model, Vin, KodSilnika, ReduktorProducent, ReduktorModel;
    int Moc = 0, Pojemnosc = 0, Rok = 0, Przebieg = 0;
    bool ListaMarki = false; // the make is chosen from the list (else typed)
    bool ZapisZaplanowany = false;
    QString CzasDoPrzegladu;
    bool CzasDoPrzegladuWidoczny = false;
    int PrzegladGodziny = 0;
    int WierszeHistorii = 0; // rows under the header
    int WierszeFirmware = 0;
    int WybranyWierszFirmware = -1; // 1-based; -1 none
    QString MemoBoot;
    QString StanProgramu;
    bool UploadDostepny = false;
    bool TrybFirmware = false;
    int WierszePidow = 0;
    int WierszeNastawObd = 0;
    QString BledyObd;
};

class TStronaInformacji : public TStrona {
public:
    explicit TStronaInformacji(const TKontekstStrony& kontekst);
    ~TStronaInformacji() override;

    // The controller's change history.
    virtual void PokazHistorieZmian();
    // The vehicle editors from the controller object's vehicle record.
    virtual void PokazInformacjeSamochodu();
    // The OBD trouble codes of one kind (47 current, 48 waiting, 49 permanent).
    virtual void PokazBledyObd(int rodzaj, bool wyczysc);
    // The OBD module's settings grid.
    virtual void WypelnijUstawieniaObd();
    // The firmware images that fit the connected controller.
    virtual void PokazListeFirmware();
    // The controller's program state (OK, CRC error, upload error).
    virtual void PokazStanProgramu();
    // No controller answers: no firmware state is shown as current.
    void WyczyscStanProgramu();
    // Firmware mode: the firmware page fills the window.
    virtual void UstawTrybFirmware(bool wlacz);
    // The firmware image chosen for the upload; none while nothing is chosen.
    virtual std::optional<TPlikFimware> WybranyFirmware() const;

    // --- Vehicle ---
    void ZadajZapisInformacjiSamochodu();
    void tmrZapisInformacjiAutaTimer();
    void ZapiszInformacjeSamochodu();
    // Swaps the list and the edit of one make/model pair (0 make, 1 model, 2 reducer maker, 3 reducer model).
    void PrzelaczListe(int para);
    // --- Service reminder ---
    void WypelnijOkresyPrzegladu();
    // The interval list in the loaded language, the chosen interval kept chosen.
    virtual void OdswiezOkresyPrzegladu();
    void PokazCzasDoPrzegladu();
    void edtInfoKMHChange();
    void spdbtnUstawieniePrzegladuClick();
    // --- Controller ---
    void menuInformacjeSterownikClick();
    void TestBuzzera();
    void menuTestSzczelnosciClick();
    void btnNastawyFabryczneClick();
    // The change-history window (its menu item is hidden in this build).
    void PokazOknoHistoriiZmian();
    // --- Firmware ---
    void Button1Click();
    void menuAktualizacjaFirmwareClick();
    // --- OBD ---
    void WypelnijPidyObd();
    void sgridObdPidyCheckBoxChange();
    // A list choice or a spin click in the OBD settings grid.
    void ZmienNastaweObd(int id, int wartosc);
    // --- Texts and layout ---
    // Texts the language module gives that no component tag reaches.
    void Tlumacz();
    // Column headers of the change-history grids (page and window) and of the
    // firmware grid.
    virtual void TlumaczNaglowkiSiatek();
    // The editors' margins inside their caption panels, for the current sizes.
    void UstawMarginesy();
    TStanStronyInformacji Stan() const;

    int PrzegladGodziny = 0;

    // Controller information.
    QLineEdit *edtInfoNazwaSterownika, *edtInfWersjaFirmware, *edtInfoNumerSeryjny;
    QLineEdit *edtInfoCzasPracyBenzyna, *edtInfoCzasPracyGaz;
    QComboBox* cbxInfoCzasDoPrzegladu;
    QLineEdit *edtInfoCzasDoPrzegladu, *edtLicznikAwaryjnych;
    // Vehicle editors: disabled while a file is shown.
    QComboBox *cbxInfoMarka, *cbxInfoModel, *cbxInfoReduktorProducent, *cbxInfoReduktorModel;
    QLineEdit *edtInfoMarka, *edtInfoModel, *edtInfoVin, *edtInfoKodSilnika, *edtInfoReduktorProd,
        *edtInfoReduktorModel;
    QSpinBox *edtInfoMocSilnika, *edtInfoPojemnosc, *edtInfoRok, *edtInfoPrzebieg, *edtInfoKMH;
    // Firmware upload progress: the page being written.
    QProgressBar* pbarAktualizacja;

    // Every editor of the vehicle that a shown file disables.
    std::vector<QWidget*> EdytoryPojazdu() const;

private:
    // The firmware memo's text as this page last set it, with its key in the
    // additional texts: a language change shows it again in the new language
    // unless something else has written the memo since.
    void PokazTekstFirmware(int klucz);
    int KluczTekstuFirmware_ = 0;
    QString TekstFirmware_;
    // Connections to the window's own objects live as long as this page (tests
    // put another page in its place while the window lives on).
    std::unique_ptr<QObject> Kontekst_ = std::make_unique<QObject>();
    void ZbudujPojazd();
    void ZbudujSterownik();
    void ZbudujFirmware();
    void ZbudujObd();
    void ZbudujMenu();
    QLabel* Wiersz(QWidget* rodzic, const char* nazwa, int tag);
    void ZapiszPrzeglad(bool wlaczony);
    void SzerokosciHistorii();
    void SzerokosciFirmware();
    void SzerokosciObd();
    bool TransmisjaAktywna() const;

    // Vehicle page.
    std::vector<QLabel*> PanelePojazdu_;    // caption panels holding an editor, in page order
    std::vector<QLabel*> PaneleSterownika_; // the same for the controller page
    std::array<QToolButton*, 4> spdbtnInfo_{};
    QToolButton* spdbtnUstawieniePrzegladu = nullptr;
    QToolButton* spdbtnLicznikAwaryjnyWiecej = nullptr;
    QLabel *pnlInfoUstawieniePrzegladuDol = nullptr, *lblInfoKMWH = nullptr;
    // Controller page.
    QTableWidget* sgridHistoriaZmian = nullptr;
    QPushButton *btnDiagTestBuzzera = nullptr, *btnDiagTestSzczelnosci = nullptr,
                *btnHistoriaZmianNoweOkno = nullptr;
    // Firmware page.
    QWidget* pnlFirmware = nullptr;
    QTableWidget* asgridFirmware = nullptr;
    QPushButton* Button1 = nullptr;
    std::vector<TPlikFimware> ListaFirmware_; // the rows below the header, in order
    // OBD page.
    QTabWidget* pgctrlObd = nullptr;
    QWidget *tbsObdUstawienia = nullptr, *tbsObdBledy = nullptr;
    QTableWidget *sgridObdPidy = nullptr, *sgridUstawieniaOBD = nullptr;
    QPushButton *btnWspieranePidy = nullptr, *btnBledyBiezace = nullptr, *btnObdKasujBledy = nullptr;
    QPlainTextEdit* rchedtBledyObd = nullptr;
    bool WypelnianieObd_ = false;
    // Menu items.
    QPointer<QAction> menuAktualizacjaFirmware, menuInformacjeSterownik, menuTestBuzzera, menuTestSzczelnosci,
        menuHistoriaZmian;
    bool Wypelnianie_ = false; // the editors are being filled: no save follows
};
