#include "TStrona.h"

TStrona::~TStrona() {
    // Last made first: the holders go after what they hold.
    for (auto it = Komponenty_.rbegin(); it != Komponenty_.rend(); ++it)
        delete it->data();
}

QWidget* TStrona::Schowek(QWidget* strona) {
    auto* w = Utworz<QWidget>(strona, "pnlSchowek");
    w->hide();
    return w;
}
