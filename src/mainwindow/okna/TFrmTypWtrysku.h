#pragma once
// The injection-type window: the injection settings, a note on how to detect
// the type, and the type the controller detects.
#include "TOknoNastaw.h"

class QPlainTextEdit;

class TFrmTypWtrysku : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmTypWtrysku(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* pnlWynik = nullptr; // holds the detected type
};
