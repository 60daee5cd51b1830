/*
 * Turns 0x00BBGGRR values into QColor, with red taken from the low byte, and sets a widget's text
 * or background palette colour.
 */
#include "KolorWin.h"

#include <QPalette>
#include <QWidget>

QColor KolorWin(unsigned kolor) {
    return QColor(static_cast<int>(kolor & 0xFF), static_cast<int>((kolor >> 8) & 0xFF),
                  static_cast<int>((kolor >> 16) & 0xFF));
}

void UstawKolorNapisu(QWidget* w, unsigned kolor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, KolorWin(kolor));
    w->setPalette(p);
}

void UstawTlo(QWidget* w, unsigned kolor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, KolorWin(kolor));
    w->setPalette(p);
    // Without auto-fill the widget does not paint its Window role.
    w->setAutoFillBackground(true);
}
