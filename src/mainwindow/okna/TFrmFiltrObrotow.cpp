/*
 * Builds the RPM settings window: one named panel and a close button.
 */
#include "TFrmFiltrObrotow.h"

TFrmFiltrObrotow::TFrmFiltrObrotow(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmFiltrObrotow"), 3, 543, 300) {
    grdpnl = DodajPanel("grdpnl");
    DodajPrzyciskZamknij();
}
