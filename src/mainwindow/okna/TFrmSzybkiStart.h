/*
 * Declares the fast-start window, which keeps a pointer to its single panel.
 */
#pragma once
// The fast-start window.
#include "TOknoNastaw.h"

class TFrmSzybkiStart : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmSzybkiStart(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
};
