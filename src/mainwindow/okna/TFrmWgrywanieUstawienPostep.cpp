/*
 * Builds the settings-upload progress window: a dialog kept above other windows whose group box
 * has an empty layout with 8-pixel margins, ready to take the progress bar. Escape closes it;
 * other keys go to the base class.
 */
#include "TFrmWgrywanieUstawienPostep.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

TFrmWgrywanieUstawienPostep::TFrmWgrywanieUstawienPostep(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmWgrywanieUstawienPostep"), 429, 75, true) {
    setProperty("tag", 20);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* uklad = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    (new QVBoxLayout(GroupBox1))->setContentsMargins(8, 8, 8, 8);
    uklad->addWidget(GroupBox1);
}

void TFrmWgrywanieUstawienPostep::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
