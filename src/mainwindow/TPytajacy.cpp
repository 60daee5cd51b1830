/*
 * Shows the dialogs with real Qt boxes. Warnings and information only show a modal box. The two
 * yes/no questions differ only in their icon, and each returns true only when Yes closes the box.
 * A cancelled colour dialog becomes an empty optional.
 */
#include "TPytajacy.h"

#include <QColorDialog>
#include <QMessageBox>

void TPytajacyOkna::Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox::warning(wlasciciel, tytul, tekst);
}

void TPytajacyOkna::Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox::information(wlasciciel, tytul, tekst);
}

bool TPytajacyOkna::PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    // A box object is built so that the icon can be chosen; closing it with Esc or the title-bar
    // button gives a code other than Yes, so the call returns false.
    QMessageBox box(QMessageBox::Warning, tytul, tekst, QMessageBox::Yes | QMessageBox::No, wlasciciel);
    return box.exec() == QMessageBox::Yes;
}

bool TPytajacyOkna::PytanieTakNieZapytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox box(QMessageBox::Question, tytul, tekst, QMessageBox::Yes | QMessageBox::No, wlasciciel);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QColor> TPytajacyOkna::WybierzKolor(QWidget* wlasciciel, const QColor& poczatkowy) {
    const QColor c = QColorDialog::getColor(poczatkowy, wlasciciel);
    // QColorDialog::getColor returns an invalid colour when cancelled, and that becomes nullopt.
    if (!c.isValid()) return std::nullopt;
    return c;
}
