/*
 * A tab bar that paints each visible tab through OnDrawTab once it is set, in place of the style's
 * drawing, and counts each such paint.
 */
#include "TZakladkiRysowane.h"

#include <QPainter>

TZakladkiRysowane::TZakladkiRysowane(QWidget* rodzic) : QTabBar(rodzic) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
}

void TZakladkiRysowane::paintEvent(QPaintEvent* e) {
    if (!OnDrawTab) {
        QTabBar::paintEvent(e);
        return;
    }
    ++Malowania_;
    QPainter p(this);
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) OnDrawTab(p, i, tabRect(i), i == currentIndex());
}
