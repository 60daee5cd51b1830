#pragma once
// The adaptation window: its settings, and the results the controller reports.
#include "TOknoNastaw.h"

class TFrmAdaptacja : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmAdaptacja(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
    QWidget* grdpnlWynikiDzialaniaAdaptacji = nullptr;
};
