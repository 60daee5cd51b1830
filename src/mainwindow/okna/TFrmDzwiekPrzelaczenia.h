/*
 * Declares the switch-over sound window; its constructor fills grdpnl with the panel it adds.
 */
#pragma once
// The switch-over sound window.
#include "TOknoNastaw.h"

class TFrmDzwiekPrzelaczenia : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmDzwiekPrzelaczenia(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
};
