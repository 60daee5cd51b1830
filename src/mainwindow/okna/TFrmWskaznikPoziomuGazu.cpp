/*
 * Builds the gas-level window from two named panels, a lamp row with 6-pixel vertical margins and
 * spacing but no lamps yet, and a close button.
 */
#include "TFrmWskaznikPoziomuGazu.h"

#include <QHBoxLayout>

TFrmWskaznikPoziomuGazu::TFrmWskaznikPoziomuGazu(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmWskaznikPoziomuGazu"), 7, 440, 440) {
    pnlWPG = DodajPanel("pnlWPG");
    grdpnl = DodajPanel("grdpnl");
    pnlLampki = new QWidget(this);
    pnlLampki->setObjectName(QStringLiteral("pnlLampki"));
    auto* uklad = new QHBoxLayout(pnlLampki);
    uklad->setContentsMargins(0, 6, 0, 6);
    uklad->setSpacing(6);
    Uklad->addWidget(pnlLampki);
    DodajPrzyciskZamknij();
}
