#pragma once
// A panel that holds setting controls in columns, filled row by row in the
// order the controls are added (the order the main window creates them).
#include <QWidget>

class QGridLayout;

class TPanelKontrolek : public QWidget {
    Q_OBJECT
public:
    explicit TPanelKontrolek(int kolumny, QWidget* rodzic = nullptr);
    // Places `w` in the next free cell.
    void Dodaj(QWidget* w);
    // Leaves the next cell empty.
    void Pomin();
    int Kolumny() const { return Kolumny_; }
    QGridLayout* Siatka() const { return Siatka_; }

private:
    int Kolumny_;
    int Nastepna_ = 0;
    QGridLayout* Siatka_;
};
