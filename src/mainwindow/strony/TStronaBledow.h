#pragma once
// The errors page, the freeze frames and the work-state log.
//
// The log is kept twice: RejestrStanuPracy here and the controller object's
// own list, which every saved recording carries; a record goes to both, so
// the two are always equal. In this build nothing shows the log (its page
// AdvTabSheet1 is never activated, its window opens from no control) and the
// freeze frames are never requested, but both are kept working.
#include "RegulyBledow.h"
#include "Rekordy.h"
#include "TStrona.h"

#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class TStronaBledow : public TStrona {
public:
    explicit TStronaBledow(const TKontekstStrony& kontekst);
    ~TStronaBledow() override;

    // Both error grids from the controller object's lists.
    virtual void PokazBledy();
    // One error grid: its header, one row per error (one empty row for none).
    void WypelnijTabeleBledow(QTableWidget* siatka, const std::vector<TBladSterownika>& bledy);
    // Erase the controller's errors after a connection check and a Yes.
    void btnKasujBledyClick();
    void btnRamkiZamrozoneClick() { OdczytajRamkiZamrozone(); }
    // Ask the controller for its freeze frames (connection checked).
    void OdczytajRamkiZamrozone();
    // Fills and shows the freeze-frame window.
    virtual void PokazRamkiZamrozone();
    // Panel1 of the freeze-frame window: the reason of the chosen frame.
    void PokazPowodRamkiZamrozonej(int kod);

    // Logs one work-state event.
    virtual void DodajZdarzenieRejestru(int kod);
    // Column headers of both error grids and of the work-state log grids
    // (page and window).
    virtual void TlumaczNaglowkiSiatek();
    // Refills the log grids from RejestrStanuPracy.
    virtual void OdswiezRejestrStanuPracy();
    // Empties both log lists and the grid.
    void WyczyscRejestrStanuPracy();
    void btnKasujRejestrPracyClick();
    // Closes the log window when shown, else translates, centres and shows it.
    void btRejestrStanuPracyNoweOknoClick();

    void advsgridBledyBiezaceResize();
    void advsgridBledyZarejestrowaneResize();
    // Column widths of one error grid: the name column fills the grid but never
    // cuts a name or a header (the grid then scrolls sideways).
    void DopasujKolumnyBledow(QTableWidget* g);
    void advsgridRejestrStanuPracyResize();
    static Qt::Alignment advsgridBledyBiezaceGetAlignment() { return Qt::AlignCenter; }

    // Looking at the hidden windows: "FrmRamkiZamrozone" asks for the freeze
    // frames (the window follows when they arrive), "FrmRejestrStanuPracy"
    // opens the log window, "btnKasujBledy" erases the errors as a confirmed
    // click would. False for any other name.
    bool PokazDoZrzutu(const QString& nazwa);

    // The main window's work-state log: code and time of each record.
    std::vector<TZdarzenieRejestruStanuPracy> RejestrStanuPracy;
    // The main oscilloscope's recording time in seconds, stamped on each record.
    std::function<double()> CzasRejestracji;
    RegulyBledow::TRegulaRejestru RegulaRejestru;

    QLabel* AdvSmoothPanel1 = nullptr;
    QLabel* AdvSmoothPanel2 = nullptr;
    QTableWidget* advsgridBledyBiezace = nullptr;
    QTableWidget* advsgridBledyZarejestrowane = nullptr;
    QPushButton* btnRamkiZamrozone = nullptr; // hidden in this build; enabled by the events
    QPushButton* btnKasujBledy = nullptr;
    QPushButton* btnKasujRejestrPracy = nullptr; // hidden
    QWidget* AdvTabSheet1 = nullptr;             // never activated
    QTableWidget* advsgridRejestrStanuPracy = nullptr;
    QPushButton* btRejestrStanuPracyNoweOkno = nullptr; // hidden with its page

private:
    // One record appended to both log grids: the same picture a refill gives.
    void DopiszDoSiatek(const TZdarzenieRejestruStanuPracy& z);
    void UstawNaglowkiRejestru(QTableWidget* siatka);
};
