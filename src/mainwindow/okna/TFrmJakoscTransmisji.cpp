/*
 * Builds the transmission-quality window at a fixed 469 by 104 pixels, kept on top: a group box
 * holding a bar that runs from 0 to 100, with three labels under it aligned left, centre and
 * right.
 */
#include "TFrmJakoscTransmisji.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmJakoscTransmisji::TFrmJakoscTransmisji(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmJakoscTransmisji"), 469, 104, true) {
    setProperty("tag", 18);
    setFixedSize(469, 104);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* uklad = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setProperty("tag", 152);
    uklad->addWidget(GroupBox1);
    auto* ug = new QGridLayout(GroupBox1);
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The bar spans all three grid columns of row 0, so the three labels in row 1 sit under its
    // left end, its middle and its right end.
    ug->addWidget(ProgressBar1, 0, 0, 1, 3);
    auto podpis = [this](const char* nazwa, int tag, Qt::Alignment wyrownanie) {
        auto* l = new QLabel(GroupBox1);
        l->setObjectName(QLatin1String(nazwa));
        l->setProperty("tag", tag);
        l->setAlignment(wyrownanie);
        return l;
    };
    Label1 = podpis("Label1", 149, Qt::AlignLeft);
    Label2 = podpis("Label2", 150, Qt::AlignHCenter);
    Label3 = podpis("Label3", 151, Qt::AlignRight);
    ug->addWidget(Label1, 1, 0);
    ug->addWidget(Label2, 1, 1);
    ug->addWidget(Label3, 1, 2);
}

// Esc closes the window; every other key goes on to the base class's handling.
void TFrmJakoscTransmisji::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
