#pragma once
// Message boxes of the main window, behind an interface tests answer.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

class TPytajacy {
public:
    virtual ~TPytajacy() = default;
    virtual void Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    virtual void Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    // Yes/No question with a warning icon; true only for Yes.
    virtual bool PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) = 0;
    // Yes/No question with a question icon; true only for Yes.
    virtual bool PytanieTakNieZapytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) {
        return PytanieTakNie(wlasciciel, tytul, tekst);
    }
    // The colour dialog starting at `poczatkowy`; none when cancelled.
    virtual std::optional<QColor> WybierzKolor(QWidget* wlasciciel, const QColor& poczatkowy) {
        (void)wlasciciel;
        (void)poczatkowy;
        return std::nullopt;
    }
};

// Real message boxes.
class TPytajacyOkna : public TPytajacy {
public:
    void Ostrzezenie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    void Informacja(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    bool PytanieTakNie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    bool PytanieTakNieZapytanie(QWidget* wlasciciel, const QString& tytul, const QString& tekst) override;
    std::optional<QColor> WybierzKolor(QWidget* wlasciciel, const QColor& poczatkowy) override;
};
