#pragma once
// The work-state log window: the same two columns as the main window's log
// grid (event name, oscilloscope time), copied from it cell by cell.
#include "OknaPomocnicze.h"

class QGroupBox;
class QTableWidget;

class TFrmRejestrStanuPracy : public TOknoPomocnicze {
    Q_OBJECT
public:
    TFrmRejestrStanuPracy(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc,
                          bool klient);

    // Both columns half the grid's width less 12.
    void advsgridRejestrStanuPracyResize();
    static Qt::Alignment advsgridRejestrStanuPracyGetAlignment() { return Qt::AlignCenter; }

    QGroupBox* GroupBox1 = nullptr;
    QTableWidget* advsgridRejestrStanuPracy = nullptr;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
