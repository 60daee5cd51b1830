#pragma once
// The emergency-start window: the emergency-start counter.
#include "TOknoNastaw.h"

class TFrmStartyAwaryjne : public TOknoNastaw {
    Q_OBJECT
public:
    explicit TFrmStartyAwaryjne(QWidget* wlasciciel);

    QLabel* Label1 = nullptr;      // "Blocking of emergency start"
    QLabel* Label2 = nullptr;      // "Emergency starts number"
    QWidget* pnlLicznik = nullptr; // holds the counter field
};
