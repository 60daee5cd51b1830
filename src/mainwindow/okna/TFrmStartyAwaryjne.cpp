/*
 * Lays out the emergency-start window: a caption label, then a margin-free row panel whose label
 * takes the spare width, then the close button.
 */
#include "TFrmStartyAwaryjne.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFrmStartyAwaryjne::TFrmStartyAwaryjne(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmStartyAwaryjne"), 21, 543, 220) {
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("tag", 177);
    Uklad->addWidget(Label1);
    pnlLicznik = new QWidget(this);
    pnlLicznik->setObjectName(QStringLiteral("pnlLicznik"));
    auto* uklad = new QHBoxLayout(pnlLicznik);
    uklad->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(pnlLicznik);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setProperty("tag", 178);
    // Stretch 1 gives this label the row's spare width.
    uklad->addWidget(Label2, 1);
    Uklad->addWidget(pnlLicznik);
    DodajPrzyciskZamknij();
}
