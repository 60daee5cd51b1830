#pragma once
// Message boxes of the main window, behind an interface tests answer.
#include <QString>

class QWidget;

class TPytajacy {
public:
    virtual ~TPytajacy() = default;
    virtual void Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    virtual void Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    // Yes/No question with a warning icon; true only for Yes.
    virtual bool PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    // Yes/No question with a question icon; answered as PytanieTakNie unless
    // the asker shows its own.
    virtual bool Pytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
        return PytanieTakNie(wlasciciel, tytul, tekst);
    }
};

// Real message boxes.
class TPytajacyOkna : public TPytajacy {
public:
    void Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    void Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    bool PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    bool Pytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
};
