#pragma once
// The calibration message window: a waiting question (Continue / Finish), a
// stop or a successful end (Close), each in its own colour. The three buttons
// share one click action, told apart by their names.
#include "OknaPomocnicze.h"

#include <functional>

class QPushButton;
class QTextEdit;

class TFrmKalibracjaPomijanie : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmKalibracjaPomijanie(QWidget* wlasciciel);

    // 0 stopped (Close, red), 1 question (Continue and Finish, yellow), 2 finished
    // (Close, green); any other type changes no button or colour.
    void UstawTyp(int typ);
    int Typ() const { return Typ_; }
    // Replaces the text only when it differs; true when it was replaced.
    bool UstawTekst(const QString& tekst);
    QString Tekst() const;
    // How many times the window's look or text was actually rebuilt.
    int LiczbaPrzebudowan() const { return Przebudowy_; }
    unsigned Kolor() const { return Kolor_; }

    std::function<void(const QString& nazwa)> OnPrzycisk;

    QWidget *pnlGlowny = nullptr, *pnlPrzyciski = nullptr;
    QTextEdit* rchedtKomunikat = nullptr;
    QPushButton *btnZamknijOkno = nullptr, *btnKontynuuj = nullptr, *btnPrzerwijKalibracje = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int Typ_ = -1;
    int Przebudowy_ = 0;
    unsigned Kolor_ = 0xFFFFFF;
};
