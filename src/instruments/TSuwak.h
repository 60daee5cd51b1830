#pragma once
// The calibration slider: an owner-drawn vertical slider holding -50..50, shown
// as -5.0..5.0. The main window turns each change into a change of one setting;
// it passes every key down to the slider, before the focused control, while the
// slider is visible.
#include "GeometriaSuwaka.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class TSuwak : public QWidget {
    Q_OBJECT
public:
    explicit TSuwak(QWidget* rodzic = nullptr);
    ~TSuwak() override;

    // Clamps, stores, raises the change, repaints.
    void UstawWartosc(int wartosc);
    // Stores a value without raising the change (the owner re-basing the slider).
    void UstawWartoscCicho(int wartosc);
    void SetEnabled(bool wlaczony);
    // A key the main window passes on (Qt::Key_Up / Qt::Key_Down move the knob);
    // true when it was an arrow the slider took.
    bool ObsluzKlawisz(int klawisz);
    // Calls the change handler. It never processes pending events itself: a
    // nested loop inside a drag re-entered the mouse handlers.
    void WywolajOnZmiana();
    void UstawFokus();
    void ObsluzMouseDown(int x, int y);
    void ObsluzMouseMove(int x, int y);
    void ObsluzMouseUp();
    void edtFokusExit();
    // A colour (0x00BBGGRR) with `przesuniecie` added to red, green and blue, each kept in 0..255.
    static unsigned Odcien(unsigned kolor, int przesuniecie);
    // The value as shown under the track: a blank, value / 10 with one decimal, a blank.
    static QString TekstWartosci(int wartosc);

    // The background (face, frame, scale, track) for the current size and state.
    void RysujTlo();
    // The whole slider as it is painted; tests look at it.
    QImage Obraz();
    bool FokusEdycji() const;

    QImage bmpTlo;
    QPointer<QWidget> edtFokus; // focus holder: 1 x 1 on the parent, takes no text
    unsigned KolorJasny = 0;
    unsigned KolorTla = 0;
    unsigned KolorCiemny = 0;
    std::function<void(TSuwak*)> OnZmiana;
    int Minimum = -50;
    int Maksimum = 50;
    int Wartosc = 0;
    bool Wlaczony = true;
    int DolToru = 0;
    int DlugoscToru = 0;
    int PozycjaGalkiY = 0;
    int SrodekX = 0;
    bool Przeciaganie = false;
    int Tag = 0; // free for the owner: the base value of the setting

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void Rysuj(QPainter& p);
    void Przelicz();
    bool TloWlaczone_ = true;
};
