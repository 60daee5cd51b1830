#pragma once
// The live values of the side panel, the injector rows and picture, and the
// single-parameter windows.
#include "Rekordy.h"
#include "TStrona.h"

#include <QImage>
#include <QLabel>
#include <vector>

class TKontrolkaCW;
class TKontrolkaPB;

// The injector picture: reports the mouse in its own coordinates.
class TObrazWtryskiwaczy : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void(QPoint)> OnRuch;
    std::function<void(Qt::MouseButton)> OnKlik;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TStronaParametrow : public TStrona {
public:
    explicit TStronaParametrow(const TKontekstStrony& kontekst);
    // Deletes the live values and injector rows it made (or took over).
    ~TStronaParametrow() override;

    // Redraws the injector picture from the active-injector mask.
    virtual void RysujWtryskiwacze();
    // Stacks the live values of the scroll box again in list order, so that the
    // visible ones follow each other in that order whatever was shown, hidden
    // or added since; a hidden one takes no room.
    virtual void UkryjKontrolkiPB();
    // Enables or disables the check box of every injector row.
    virtual void UstawBlokadeKontrolekCW(bool dostepne);
    // Injector heating shown on the gas cells.
    virtual void UstawGrzanieWtryskiwaczy(bool grzanie);
    // Every live value shows "-".
    virtual void WyczyscWartosciPB();
    // The gas-injector window's panel of injector `numer` (1-based) shows it off or on.
    virtual void UstawStanWtryskiwacza(int numer, bool wylaczony);
    // Opens the single-parameter window of a live parameter, or closes it.
    virtual void PrzelaczOknoParametru(int id);
    // Every live value and injection time shows the controller object's value.
    virtual void OdswiezWartosciPB();
    // Every open single-parameter window shows its parameter's value.
    virtual void OdswiezOknaParametrow();

    // The value texts of a live parameter and of an OBD PID.
    virtual QString TekstWartosciParametru(const TParametrBiezacy& parametr) const;
    virtual QString TekstWartosciPidObd(const TPidObd& pid) const;

    // The names of the live values and injection times and the rows' hints.
    void ZastosujJezyk();

    // --- Controls ---
    // The live values (the injector rows' cells among them) and the injector
    // rows, in the order made; other pages read them here.
    const std::vector<TKontrolkaPB*>& KontrolkiPB() const { return KontrolkiPB_; }
    const std::vector<TKontrolkaCW*>& KontrolkiCW() const { return KontrolkiCW_; }
    // A page put in place of `poprzednia` takes its controls over.
    void PrzejmijKontrolki(TStronaParametrow& poprzednia);
    TKontrolkaPB* UtworzKontrolkePB(int id, QWidget* rodzic);
    TKontrolkaCW* UtworzKontrolkeCW(int idBenzyny, int idGazu, QWidget* rodzic, int numer);
    // The check box of a row changed state (by the user or by the window).
    void PrzelaczWtryskiwacz(TKontrolkaCW* wiersz, bool zaznaczony);
    // A click on a gas cell's name: injector `numer` switched off for good, or back on.
    void PrzelaczTrwaleWylaczenieWtryskiwacza(int numer);
    // A click on the gas-injector window's panel "PW" + `numer`.
    void PrzelaczWtryskiwaczGazowy(int numer);
    void imgWtryskiwaczMouseMove(QPoint punkt);
    void imgWtryskiwaczMouseDown(Qt::MouseButton przycisk);
    // A parameter window's close handler: its slot is freed.
    void PoZamknieciuOknaParametru(int id);
    void ZwolnijOknoParametru(int id);
    void UkladWskazanLambda();
    // The value under the stopped main oscilloscope's cross-hair.
    void PokazWartoscZOscyloskopu(int id, bool znacznik, double wartosc, int bity8, int bit9, int bajt10,
                                  int bajt11);

    TObrazWtryskiwaczy* imgWtryskiwacz = nullptr;
    int WybranyWtryskiwacz = 0;
    bool GrzanieWtryskiwaczy = false;
    QImage ObrazWtryskiwaczy; // the picture last drawn

private:
    std::vector<TKontrolkaPB*> KontrolkiPB_;
    std::vector<TKontrolkaCW*> KontrolkiCW_;
    // The first visible row whose gas cell carries `numer`.
    TKontrolkaCW* WierszWtryskiwacza(int numer) const;
    // The gas cell's name: struck out when switched off for good, coloured while heating.
    void StylNazwyGazu(TKontrolkaCW* wiersz) const;
    void ZapiszTrwaleWylaczenie(int numer, bool wylaczony);
    bool CzyPolecenieMozliwe();
};
