#pragma once
// The RPM settings window: the rpm-signal settings.
#include "TOknoNastaw.h"

class TFrmFiltrObrotow : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmFiltrObrotow(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
};
