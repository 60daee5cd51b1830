#pragma once
// The gas-level window: the gas-level sensor, its four thresholds and the five
// level lamps the live data lights.
#include "TOknoNastaw.h"

class TFrmWskaznikPoziomuGazu : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmWskaznikPoziomuGazu(QWidget* wlasciciel);

    QWidget* pnlWPG = nullptr;
    QWidget* grdpnl = nullptr;
    QWidget* pnlLampki = nullptr; // holds the level lamps and the level text
};
