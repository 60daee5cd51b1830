#include "TStronaNastaw.h"

#include "TFrmGui.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

TStronaNastaw::TStronaNastaw(TFrmGui& okno) : TStrona(okno) {
    QWidget* poziom = Schowek(Okno.FrmWskaznikPoziomuGazu);
    static const char* const nazwy[] = {"LED0", "LED1", "LED2", "LED3", "LED4"};
    for (std::size_t i = 0; i < LED.size(); ++i) {
        LED[i] = Utworz<QFrame>(poziom, nazwy[i]);
        LED[i]->setAutoFillBackground(true);
    }
    pnlPoziomGazu = Utworz<QLabel>(poziom, "pnlPoziomGazu");
    pnlWykrytyTypWtrysku = Utworz<QLabel>(Schowek(Okno.FrmTypWtrysku), "pnlWykrytyTypWtrysku");
    edtLicznikAwaryjnych = Utworz<QLineEdit>(Schowek(Okno.FrmStartyAwaryjne), "edtLicznikAwaryjnych");
    edtLicznikAwaryjnych->setReadOnly(true);

    // The upload progress is the whole of its window, which the events show.
    QWidget* wgrywanie = Okno.FrmWgrywanieUstawienPostep;
    wgrywanie->setProperty("tag", 20);
    pbarWgrywanie = Utworz<QProgressBar>(wgrywanie, "pbarWgrywanie");
    pbarWgrywanie->setTextVisible(false);
    auto* uklad = qobject_cast<QVBoxLayout*>(wgrywanie->layout());
    if (!uklad) uklad = new QVBoxLayout(wgrywanie);
    uklad->addWidget(pbarWgrywanie);
}
