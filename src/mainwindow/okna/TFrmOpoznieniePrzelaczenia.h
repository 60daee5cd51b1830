/*
 * Declares the switch-over delay window, a TOknoNastaw that holds one panel in grdpnl.
 */
#pragma once
// The switch-over delay window.
#include "TOknoNastaw.h"

class TFrmOpoznieniePrzelaczenia : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmOpoznieniePrzelaczenia(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
};
