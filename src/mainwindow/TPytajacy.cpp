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

TPytajacy::TOdpowiedz TPytajacyOkna::PytanieTakNieAnuluj(QWidget* wlasciciel, const QString& tytul,
                                                         const QString& tekst) {
    QMessageBox box(QMessageBox::Warning, tytul, tekst,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, wlasciciel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TOdpowiedz::Tak;
    case QMessageBox::No:
        return TOdpowiedz::Nie;
    default:
        return TOdpowiedz::Anuluj;
    }
}
