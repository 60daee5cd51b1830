#include "TPytajacy.h"

#include <QMessageBox>

void TPytajacyOkna::Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox::warning(wlasciciel, tytul, tekst);
}

void TPytajacyOkna::Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox::information(wlasciciel, tytul, tekst);
}

bool TPytajacyOkna::PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox box(QMessageBox::Warning, tytul, tekst, QMessageBox::Yes | QMessageBox::No, wlasciciel);
    return box.exec() == QMessageBox::Yes;
}

bool TPytajacyOkna::Pytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
    QMessageBox box(QMessageBox::Question, tytul, tekst, QMessageBox::Yes | QMessageBox::No, wlasciciel);
    return box.exec() == QMessageBox::Yes;
}
