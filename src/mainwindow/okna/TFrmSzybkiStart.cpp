/*
 * Builds the fast-start window: one panel named grdpnl, then the close button.
 */
#include "TFrmSzybkiStart.h"

TFrmSzybkiStart::TFrmSzybkiStart(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmSzybkiStart"), 10, 543, 300) {
    grdpnl = DodajPanel("grdpnl");
    DodajPrzyciskZamknij();
}
