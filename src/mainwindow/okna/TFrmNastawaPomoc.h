#pragma once
// The setting help window: a setting's name as caption and its description.
// It stays on top; Esc or a double click into the text closes it.
#include "OknaPomocnicze.h"

class QPlainTextEdit;

class TFrmNastawaPomoc : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmNastawaPomoc(QWidget* wlasciciel);

    QPlainTextEdit* Memo1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
