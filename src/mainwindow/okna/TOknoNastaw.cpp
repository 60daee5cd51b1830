/*
 * Builds the frame of a settings window: a vertical layout with 8-pixel margins. DodajPanel and
 * DodajSiatke stack named TPanelKontrolek panels into it from the top. DodajPrzyciskZamknij adds
 * the close button under them. Esc is caught here before the base class sees it.
 */
#include "TOknoNastaw.h"

#include "UkladKontrolek.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TOknoNastaw::TOknoNastaw(QWidget* wlasciciel, const QString& nazwa, int tag, int szerokosc, int wysokosc)
    : TOknoPomocnicze(wlasciciel, nazwa, szerokosc, wysokosc, false) {
    setProperty("tag", tag);
    Uklad = new QVBoxLayout(this);
    Uklad->setContentsMargins(8, 8, 8, 8);
    Uklad->setSpacing(6);
}

QWidget* TOknoNastaw::DodajPanel(const char* nazwa) {
    // A one-column grid, so each control that Dodaj adds takes a row of its own.
    return DodajSiatke(nazwa, 1);
}

QWidget* TOknoNastaw::DodajSiatke(const char* nazwa, int kolumny) {
    auto* panel = new TPanelKontrolek(kolumny, this);
    panel->setObjectName(QLatin1String(nazwa));
    Uklad->addWidget(panel);
    return panel;
}

void TOknoNastaw::DodajPrzyciskZamknij() {
    // The stretch takes the spare height, so the panels stay at the top and the button at the
    // bottom; a panel added after this call would go below the button.
    Uklad->addStretch(1);
    btnZamknijOkno = new QPushButton(this);
    btnZamknijOkno->setObjectName(QStringLiteral("btnZamknijOkno"));
    btnZamknijOkno->setProperty("tag", 137);
    btnZamknijOkno->setAutoDefault(false);
    connect(btnZamknijOkno, &QPushButton::clicked, this, &QDialog::close);
    Uklad->addWidget(btnZamknijOkno, 0, Qt::AlignRight);
}

void TOknoNastaw::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
