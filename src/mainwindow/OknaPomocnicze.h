#pragma once
// The splash window, the About window and the secondary windows of the main
// window. Each secondary window is created hidden with the main window as owner;
// the windows whose contents belong to later pages are empty frames for now.
#include "TPanelKlik.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

class QKeyEvent;

// A secondary window: a dialog named after its form, sized once at creation.
class TOknoPomocnicze : public QDialog {
    Q_OBJECT
public:
    // `klient`: the size is the client area of the window's own design, else the outer size.
    TOknoPomocnicze(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc, bool klient);
    std::function<void()> OnPokaz;
    std::function<void()> OnZamkniecie;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

#define DORNALT_OKNO(Klasa)                                                                                  \
    class Klasa : public TOknoPomocnicze {                                                                   \
        Q_OBJECT                                                                                             \
    public:                                                                                                  \
        using TOknoPomocnicze::TOknoPomocnicze;                                                              \
    };

DORNALT_OKNO(TFrmOscyloskop)
DORNALT_OKNO(TFrmWysylanieZgloszenia)

#undef DORNALT_OKNO

// Borderless picture shown while the main window is being made.
class TFrmSplashDornAlt : public QWidget {
    Q_OBJECT
public:
    TFrmSplashDornAlt();
};

class TFrmAbout : public TOknoPomocnicze {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* wlasciciel);
    void lblwwwClick();
    void lblMailClick();
    void UstawWidocznoscBeta(bool widoczna);
    // Opens an address; tests replace it.
    std::function<void(const QString&)> Otworz;

    QLabel *lblNazwaProgramu, *lblWersjaProgramu, *lblDataKompilacji, *lblGodzinaKompilacji;
    QLabel *lblJezykAplikacji, *lblWersjaJezyka, *lblNazwaProducenta, *lblCopyRight;
    TPanelKlik *lblwww, *lblMail; // open their own text (or "mailto:" + text) when clicked
    QLabel *lblWaznoscBetaTitle, *lblWaznoscBeta, *lblWaznoscBetaDwukropek;
    QLabel* imgLogoDornalt;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
