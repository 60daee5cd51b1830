#pragma once
// The change-history window: a copy of the controller information page's
// history grid with this computer's code. Esc closes it.
#include "OknaPomocnicze.h"

class QTableWidget;

class TFrmHistoriaZmianSterownik : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmHistoriaZmianSterownik(QWidget* wlasciciel);

    // Every cell's text and colour, and the header, from the page's grid.
    void KopiujZ(const QTableWidget& zrodlo);
    void UstawKodKomputera(const QString& kod);
    void UstawSzerokosciKolumn();

    QTableWidget* sgridHistoriaZmian = nullptr;
    QLabel *lblKodKomputeraOpis = nullptr, *lblKodKomputera = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
