#include "TStronaKalibracji.h"

#include "TFrmGui.h"

#include <QProgressBar>

TStronaKalibracji::TStronaKalibracji(TFrmGui& okno) : TStrona(okno) {
    QWidget* schowek = Schowek(Okno.tbsKalibracja);
    pbarAutoKalibracja = Utworz<QProgressBar>(schowek, "pbarAutoKalibracja");
    pbarKalibracjaKrok = Utworz<QProgressBar>(schowek, "pbarKalibracjaKrok");
    pbarAutoKalibracja->setValue(0);
    pbarKalibracjaKrok->setValue(0);
}
