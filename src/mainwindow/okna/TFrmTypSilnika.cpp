/*
 * Builds the engine-type window from three named panels, added in this order, then a close button.
 */
#include "TFrmTypSilnika.h"

TFrmTypSilnika::TFrmTypSilnika(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmTypSilnika"), 22, 543, 380) {
    grdpnl = DodajPanel("grdpnl");
    grdpnlTurbo = DodajPanel("grdpnlTurbo");
    grdPnlMAF = DodajPanel("grdPnlMAF");
    DodajPrzyciskZamknij();
}
