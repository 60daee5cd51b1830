#pragma once
// The freeze-frame window: one column per frame the controller stored, the
// parameter names in column 0 and the frame's heading in row 0, both fixed
// label cells that cannot be chosen. Choosing a cell of a frame tells the
// owner that frame's code, so it can show the reason in Panel1.
#include "OknaPomocnicze.h"

#include <QStringList>
#include <functional>
#include <vector>

class QTableWidget;

class TFrmRamkiZamrozone : public TOknoPomocnicze {
    Q_OBJECT
public:
    TFrmRamkiZamrozone(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc, bool klient);

    // The cells by row, each row holding one text per column.
    void UstawTabele(const std::vector<QStringList>& komorki);
    // A new cell was chosen: with a callback set, the frame code of its
    // column (row 1, 0 when not a number) goes to the callback.
    void asgridRamkiZamrozoneCellChanging(int wiersz, int kolumna);
    static Qt::Alignment asgridRamkiZamrozoneGetAlignment() { return Qt::AlignCenter; }

    // Owner and frame code of the chosen column.
    std::function<void(QObject* wlasciciel, int kod)> OnWyborRamki;
    int KodRamki = 0;

    QLabel* Panel1 = nullptr;
    QTableWidget* asgridRamkiZamrozone = nullptr;
};
