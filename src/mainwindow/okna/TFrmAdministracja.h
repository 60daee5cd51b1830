#pragma once
// The administration window for service staff: the controller object's log,
// the boot-loader, history and calibration-average commands, a few setting
// controls, the calibration figures of the live data, AFR and absolute
// pressure. It is never translated: its texts are the fixed ones of its design.
#include "OknaPomocnicze.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmAdministracja : public TOknoPomocnicze {
    Q_OBJECT
public:
    // The log keeps this many newest lines: a day of logged live data would
    // otherwise fill the memory and slow every append.
    static constexpr int LimitLinii = 20000;
    // The calibration figures of the live data, in the order they are filled.
    static constexpr int LiczbaWartosci = 12;
    static constexpr std::array<const char*, LiczbaWartosci> NazwyWartosci{
        "wolneObrotyOdniesienieSrednia",
        "kwo_arytm_cwb",
        "kwo_wykl_cwb",
        "MnoznikVexa",
        "DeltaCzasowWtryskuBenzyny",
        "MnoznikOdDeltyCzasowWtryskuBenzyny",
        "ZmianaIleKrok",
        "LabeledEdit1",
        "LabeledEdit2",
        "LabeledEdit3",
        "LabeledEdit4",
        "LabeledEdit5",
    };

    TFrmAdministracja(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc, bool klient);

    // One line in its colour (0x00BBGGRR), always as plain text: a log line
    // holding "<" must show as it came from the link.
    void DodajLinie(const QString& tekst, unsigned kolor);
    void memoLogiDblClick();

    std::function<void()> OnBootOn, OnBootOff, OnKasowanieHZS, OnResetSrednich;
    std::function<void(bool)> OnLogujTransmisje, OnObslugaAfr, OnCisnienieAbs;
    std::function<void(int)> OnZrodloAfr;

    QPushButton *btnBootOn, *btnBootOff, *btnKasowanieHZS, *btnResetSrednichKalibracji;
    QGroupBox* grpLogi;
    QPlainTextEdit* memoLogi;
    QCheckBox* chbxLogujTransmisjeBiezaca;
    QTabWidget* pgcKalibracja;
    // Read-only edits named as in NazwyWartosci, on the first three pages.
    std::array<QLineEdit*, LiczbaWartosci> PolaWartosci{};
    QCheckBox *chbxObslugaAFR, *chbxCisnienieABS;
    QComboBox* cbxAFR;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
