#pragma once
// A window that holds setting controls: named panels, stacked from the top,
// into which the main window puts the controls of its settings, and a close
// button. Esc and the close button close it.
#include "OknaPomocnicze.h"

class QGridLayout;
class QPushButton;
class QVBoxLayout;

class TOknoNastaw : public TOknoPomocnicze {
    Q_OBJECT
public:
    // `tag`: the window's caption key in the language module's window section.
    TOknoNastaw(QWidget* wlasciciel, const QString& nazwa, int tag, int szerokosc, int wysokosc);

    QPushButton* btnZamknijOkno = nullptr;

protected:
    // A panel whose controls stand one below the other.
    QWidget* DodajPanel(const char* nazwa);
    // A panel whose controls fill `kolumny` columns row by row.
    QWidget* DodajSiatke(const char* nazwa, int kolumny);
    // The close button under the panels; call last.
    void DodajPrzyciskZamknij();
    void keyPressEvent(QKeyEvent* e) override;

    QVBoxLayout* Uklad = nullptr;
};
