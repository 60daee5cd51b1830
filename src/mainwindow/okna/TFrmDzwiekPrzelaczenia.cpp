/*
 * Builds the switch-over sound window: one named panel and a close button.
 */
#include "TFrmDzwiekPrzelaczenia.h"

TFrmDzwiekPrzelaczenia::TFrmDzwiekPrzelaczenia(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmDzwiekPrzelaczenia"), 8, 543, 300) {
    grdpnl = DodajPanel("grdpnl");
    DodajPrzyciskZamknij();
}
