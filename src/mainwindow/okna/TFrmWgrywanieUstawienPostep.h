#pragma once
// The settings-upload progress window: a frame that holds the progress bar.
#include "OknaPomocnicze.h"

class QGroupBox;

class TFrmWgrywanieUstawienPostep : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmWgrywanieUstawienPostep(QWidget* wlasciciel);

    QGroupBox* GroupBox1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
