#include "TStronaBledow.h"

#include "TFrmGui.h"

#include <QPushButton>

TStronaBledow::TStronaBledow(TFrmGui& okno) : TStrona(okno) {
    QWidget* schowek = Schowek(Okno.tbsBledy);
    btnRamkiZamrozone = Utworz<QPushButton>(schowek, "btnRamkiZamrozone");
    btnRamkiZamrozone->setProperty("tag", 14);
    btnRamkiZamrozone->hide();
}
