/*
 * Builds the injection-type window: a settings panel, a read-only note box at most 80 pixels high,
 * an empty margin-free panel for the detected type, then the close button.
 */
#include "TFrmTypWtrysku.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmTypWtrysku::TFrmTypWtrysku(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmTypWtrysku"), 4, 543, 380) {
    grdpnl = DodajPanel("grdpnl");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    Uklad->addWidget(Memo1);
    pnlWynik = new QWidget(this);
    pnlWynik->setObjectName(QStringLiteral("pnlWynik"));
    (new QVBoxLayout(pnlWynik))->setContentsMargins(0, 0, 0, 0);
    Uklad->addWidget(pnlWynik);
    DodajPrzyciskZamknij();
}
