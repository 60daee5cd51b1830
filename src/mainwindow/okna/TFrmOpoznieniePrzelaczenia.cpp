/*
 * Builds the switch-over delay window: one panel kept in grdpnl, then a close button.
 */
#include "TFrmOpoznieniePrzelaczenia.h"

TFrmOpoznieniePrzelaczenia::TFrmOpoznieniePrzelaczenia(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmOpoznieniePrzelaczenia"), 9, 543, 300) {
    grdpnl = DodajPanel("grdpnl");
    DodajPrzyciskZamknij();
}
