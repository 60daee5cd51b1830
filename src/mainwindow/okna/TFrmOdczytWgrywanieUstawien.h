#pragma once
// The settings-file window: read a settings file into the window (mode 0) or
// upload chosen parts of it into the controller (mode 1). Made once, run
// modally each time a settings file is opened; stays on top.
#include "OknaPomocnicze.h"
#include "TInterakcjaUzytkownika.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

class TFrmOdczytWgrywanieUstawien : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmOdczytWgrywanieUstawien(QWidget* wlasciciel);

    void FormShow();
    void OdswiezWybor();
    void SprawdzWybor();
    void btnDalejClick();
    // The parts chosen, in the controller object's terms.
    TWyborOdczytuUstawien Wybor() const;

    QComboBox* cbxTrybPracy = nullptr;
    QCheckBox *chbxNastawy = nullptr, *chbxMB = nullptr, *chbxMG = nullptr, *chbxKObroty = nullptr,
              *chbxKTempRed = nullptr, *chbxKTempGazu = nullptr, *chbxKCisGaz = nullptr;
    QPushButton* btnDalej = nullptr;
    QPushButton* btnAnuluj = nullptr;
    int Wynik = 0;          // 1 after Next, 0 after Cancel or Esc
    bool WyborGrup = false; // the parts can be chosen (upload mode)

    // The mode list's change handler, installed by the main window; without one
    // the choice is refreshed directly.
    std::function<void()> OnZmianaTrybu;
    // Asked when Next is pressed; false keeps the window open.
    std::function<bool()> OnDalej;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::array<QCheckBox*, 7> Pola() const;
};
