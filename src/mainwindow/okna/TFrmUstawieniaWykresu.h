#pragma once
// The trace settings window: name, vertical position, gain, colour and
// visibility of one oscilloscope trace. Every change is reported at once
// through OnZmiana (kind 1 position, 2 gain, 3 colour, 4 visible), except
// while the owner fills the window.
#include "OknaPomocnicze.h"
#include "PrzebiegiOscyloskopu.h"

#include <QColor>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPanelKlik;

class TFrmUstawieniaWykresu : public TOknoPomocnicze {
    Q_OBJECT
public:
    enum TRodzajZmiany { Pozycja = 1, Wzmocnienie = 2, Kolor = 3, Widocznosc = 4 };

    explicit TFrmUstawieniaWykresu(QWidget* wlasciciel);

    // Shows a trace's name and style without raising OnZmiana.
    void Wypelnij(const QString& nazwa, const TStylWykresu& styl);
    TStylWykresu Styl() const;

    std::function<void(int rodzaj, int wartosc)> OnZmiana;
    // "Default settings".
    std::function<void()> OnDomyslne;
    // The colour dialog, started at the current colour; nothing when cancelled.
    // Tests answer it.
    std::function<std::optional<QColor>(const QColor& poczatkowy)> WybierzKolor;

    QLineEdit* edtNazwa = nullptr;
    QLabel *lblPozycja = nullptr, *lblWzmocnienie = nullptr, *lblKolor = nullptr;
    QSpinBox *spnPozycja = nullptr, *spnWzmocnienie = nullptr;
    TPanelKlik* pnlKolor = nullptr;
    QCheckBox* chkWidoczny = nullptr;
    QPushButton *btnDomyslne = nullptr, *btnOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Zglos(int rodzaj, int wartosc);
    void pnlKolorClick();
    void PokazKolor();

    unsigned Kolor_ = 0; // 0x00BBGGRR
    bool Wypelnianie_ = false;
};
