#pragma once
// Window updates locked for the life of the guard. Guards nest: the count is
// kept on the widget, and only the last guard to go unlocks it, so a step that
// locks inside another locked step never repaints half a change.
#include <QPointer>
#include <QWidget>

class TBlokadaOdswiezania {
public:
    explicit TBlokadaOdswiezania(QWidget* okno) : Okno_(okno) {
        if (!Okno_) return;
        const int n = Okno_->property(Klucz).toInt();
        if (n == 0) Okno_->setUpdatesEnabled(false);
        Okno_->setProperty(Klucz, n + 1);
    }
    ~TBlokadaOdswiezania() {
        if (!Okno_) return;
        const int n = Okno_->property(Klucz).toInt() - 1;
        Okno_->setProperty(Klucz, n > 0 ? n : 0);
        if (n <= 0) Okno_->setUpdatesEnabled(true);
    }
    TBlokadaOdswiezania(const TBlokadaOdswiezania&) = delete;
    TBlokadaOdswiezania& operator=(const TBlokadaOdswiezania&) = delete;

    static int Licznik(const QWidget* okno) { return okno ? okno->property(Klucz).toInt() : 0; }

private:
    static constexpr const char* Klucz = "blokadaOdswiezania";
    QPointer<QWidget> Okno_;
};
