#pragma once
// Translation of a whole window from the language module, and the window
// adapter of the options store. Kept apart from the services library so that
// library stays free of widgets.
//
// Components are found among the window's descendants (QObject tree order) by
// their integer dynamic property "tag"; a tag of 0 or none means "not translated".
// What each kind of component receives, by its Qt class:
//   QLabel (panels and labels), QGroupBox, QCheckBox: text := [6] tag "00"
//   QPushButton: text := [6] "00", tool tip := [6] "01"
//   QToolButton: tool tip := [6] "01"
//   a page of a QTabWidget: its tab text := [6] "00"
//   QAction (menu item): text := [5] tag
//   a class inheriting "TKontrolkaNastaw" (setting control): properties
//     IdNastawy and RodzajUkladu, slots UstawNazwe(QString) and
//     UstawPodpowiedzPrzycisku(QString); its tool tip gets the description
//   a class inheriting "TKontrolkaPB" (live value): property IdParametru, slot
//     UstawPodpowiedzNazwy(QString)
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"

class QWidget;

void TlumaczFormularz(TModulJezyka& jezyk, QWidget* forma);

// Pixel width in the default font at size 8, the measure of the trackers.
int SzerokoscTekstu(const QString& tekst);
// Installs SzerokoscTekstu as the module's measurer.
void UstawMiernikCzcionki(TModulJezyka& jezyk);

class TGeometriaOknaQt : public TGeometriaOkna {
public:
    explicit TGeometriaOknaQt(QWidget* okno) : Okno_(okno) {}
    QRect Polozenie() const override;
    bool Zmaksymalizowane() const override;
    QSize RozmiarEkranu() const override;
    QRect ObszarEkranu() const override;
    void UstawPozycje(int lewo, int gora) override;
    void UstawRozmiar(int szerokosc, int wysokosc) override;
    void Maksymalizuj() override;

private:
    QWidget* Okno_;
};
