#pragma once
// The transmission-quality window: the share of the controller's replies that
// come in time, as a bar.
#include "OknaPomocnicze.h"

class QGroupBox;
class QProgressBar;

class TFrmJakoscTransmisji : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmJakoscTransmisji(QWidget* wlasciciel);

    QGroupBox* GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
