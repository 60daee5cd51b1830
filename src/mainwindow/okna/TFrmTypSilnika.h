#pragma once
// The engine-type window: the engine type, the boost pressure of a turbo engine and the MAF settings.
#include "TOknoNastaw.h"

class TFrmTypSilnika : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmTypSilnika(QWidget* wlasciciel);

    QWidget* grdpnl = nullptr;
    QWidget* grdpnlTurbo = nullptr;
    QWidget* grdPnlMAF = nullptr;
};
