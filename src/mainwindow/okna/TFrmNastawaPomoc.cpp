/*
 * Builds the setting help window: a read-only text area that fills the whole window with no
 * margins. The window stays on top and closes on Esc or on a double click into the text.
 */
#include "TFrmNastawaPomoc.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmNastawaPomoc::TFrmNastawaPomoc(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmNastawaPomoc"), 513, 282, true) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The filter goes on the viewport, because the viewport is the widget that receives the text
    // area's mouse events.
    Memo1->viewport()->installEventFilter(this);
    uklad->addWidget(Memo1);
}

void TFrmNastawaPomoc::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}

bool TFrmNastawaPomoc::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == Memo1->viewport() && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        close();
        // Returning true stops the double click there, so the viewport never gets it.
        return true;
    }
    return TOknoPomocnicze::eventFilter(obiekt, zdarzenie);
}
