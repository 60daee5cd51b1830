#include "TStronaOscyloskopu.h"

#include "TFrmGui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TStronaOscyloskopu::TStronaOscyloskopu(TFrmGui& okno) : TStrona(okno) {
    Okno.FrmWysylanieZgloszenia->setProperty("tag", 25);
    QWidget* zgloszenie = Schowek(Okno.FrmWysylanieZgloszenia);
    edtEmail = Utworz<QLineEdit>(zgloszenie, "edtEmail");
    edtImieNazwisko = Utworz<QLineEdit>(zgloszenie, "edtImieNazwisko");
    edtTelefon = Utworz<QLineEdit>(zgloszenie, "edtTelefon");
    edtZalacznik1 = Utworz<QLineEdit>(zgloszenie, "edtZalacznik1");
    spdbtnZalacznik = Utworz<QToolButton>(zgloszenie, "spdbtnZalacznik");
    memOpis = Utworz<QPlainTextEdit>(zgloszenie, "memOpis");
}
