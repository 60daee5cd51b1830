/*
 * Fills a grid row by row from one counter, which both Dodaj and Pomin advance.
 */
#include "UkladKontrolek.h"

#include <QGridLayout>

TPanelKontrolek::TPanelKontrolek(int kolumny, QWidget* rodzic)
    : QWidget(rodzic), Kolumny_(std::max(1, kolumny)), Siatka_(new QGridLayout(this)) {
    Siatka_->setContentsMargins(0, 0, 0, 0);
    Siatka_->setHorizontalSpacing(8);
    Siatka_->setVerticalSpacing(2);
    for (int k = 0; k < Kolumny_; ++k)
        Siatka_->setColumnStretch(k, 1);
}

void TPanelKontrolek::Dodaj(QWidget* w) {
    // With 3 columns, counter 4 gives row 1, column 1.
    Siatka_->addWidget(w, Nastepna_ / Kolumny_, Nastepna_ % Kolumny_);
    ++Nastepna_;
}

void TPanelKontrolek::Pomin() {
    ++Nastepna_;
}
