/*
 * Runs OnKlik, when it is set, after QLabel has handled any mouse release.
 */
#include "TPanelKlik.h"

void TPanelKlik::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (OnKlik) OnKlik();
}
