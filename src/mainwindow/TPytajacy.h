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
    enum class TOdpowiedz { Tak, Nie, Anuluj };
    // Yes/No/Cancel question with a warning icon. An asker that cannot ask
    // answers Cancel, which changes nothing.
    virtual TOdpowiedz PytanieTakNieAnuluj(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
        (void)wlasciciel;
        (void)tytul;
        (void)tekst;
        return TOdpowiedz::Anuluj;
    }
};

// Real message boxes.
class TPytajacyOkna : public TPytajacy {
public:
    void Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    void Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    bool PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    TOdpowiedz PytanieTakNieAnuluj(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
};
