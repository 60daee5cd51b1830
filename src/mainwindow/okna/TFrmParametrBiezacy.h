#pragma once
// A single live parameter in a window of its own, its value as large as the
// window allows. Sizeable; Esc closes it.
#include "OknaPomocnicze.h"

class TFrmParametrBiezacy : public TOknoPomocnicze {
    Q_OBJECT
public:
    static constexpr int NajwiekszaCzcionka = 199;

    explicit TFrmParametrBiezacy(QWidget* wlasciciel);

    // The value and title fonts follow the window's size.
    void FormResize();

    QLabel* pnlTytul = nullptr;
    QLabel* pnlWielkosc = nullptr;
    int Tag = -1; // the live parameter's id

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The largest font height, from 8 up to `najwieksza`, at which `tekst` in the
// given family and weight stays lower than `wysokosc` and narrower than `szerokosc`.
int DopasujWysokoscCzcionki(const QFont& wzor, const QString& tekst, int szerokosc, int wysokosc,
                            int najwieksza);
