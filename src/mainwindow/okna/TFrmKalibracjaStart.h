#pragma once
// The calibration start window: the advice memo, the calibration options and
// Start / Cancel. Start calls the owner's start action; the owner reads the
// boxes by their names.
#include "OknaPomocnicze.h"

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TFrmKalibracjaStart : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmKalibracjaStart(QWidget* wlasciciel);

    void UstawOnStart(std::function<void()> akcja);
    void WywolajOnStart();

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox *chbxSprawdzenieNastaw = nullptr, *chbxTestPodlaczenia = nullptr,
              *chbxWszystkieWtryskiwaczeJednoczesnie = nullptr, *chbxBezKontroliCisnienia = nullptr,
              *chbxKalibracjaWolneObroty = nullptr;
    QPushButton *btnStartKalibracja = nullptr, *btnStopKalibracja = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::function<void()> OnStart_;
};
