/*
 * Builds the adaptation window: two named panels and a close button on the settings-window base.
 */
#include "TFrmAdaptacja.h"

TFrmAdaptacja::TFrmAdaptacja(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmAdaptacja"), 6, 543, 360) {
    grdpnl = DodajPanel("grdpnl");
    grdpnlWynikiDzialaniaAdaptacji = DodajPanel("grdpnlWynikiDzialaniaAdaptacji");
    DodajPrzyciskZamknij();
}
