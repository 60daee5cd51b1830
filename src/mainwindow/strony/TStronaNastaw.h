#pragma once
// The settings page, the setting windows and the settings files.
#include "TStrona.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;

class TStronaNastaw : public TStrona {
public:
    explicit TStronaNastaw(TFrmGui& okno);

    // Every setting control shows the controller object's values; `blokada`
    // locks them (a settings file is shown).
    virtual void OdswiezNastawy(bool blokada) { (void)blokada; }
    // The warning about a setting moved to its limit, shown once the current
    // change has finished.
    virtual void OdlozOstrzezenie(int idNastawy) { (void)idNastawy; }
    // Marks the corrections that are not at their defaults.
    virtual void OznaczNiedomyslneKorekty() {}
    // Shows the gas-level window, or closes it when it is open.
    virtual void PrzelaczOknoPoziomuGazu() {}
    // A settings upload did not complete (the link went or was reset).
    virtual void WgrywanieNiedokonczone() {}

    // Gas-level window: the five level shapes and the level text.
    std::array<QFrame*, 5> LED{};
    QLabel* pnlPoziomGazu = nullptr;
    // Injection-type window: the detected type.
    QLabel* pnlWykrytyTypWtrysku = nullptr;
    // Emergency-starts window: the counter.
    QLineEdit* edtLicznikAwaryjnych = nullptr;
    // Upload progress window.
    QProgressBar* pbarWgrywanie = nullptr;
};
