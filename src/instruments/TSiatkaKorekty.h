#pragma once
// The rpm-correction grid of the map chart's correction view. It lives on the
// chart's parent beside the chart; row 0 and column 0 are header cells. Every
// cell is drawn by the chart (grdKorektyDrawCell), and the chart's handlers get
// its selection, keys and double clicks. A mouse-transparent layer over the
// cells shows the live cursor's cross.
#include <QPointer>
#include <QTableWidget>

class TWykres3D;

class TSiatkaKorekty : public QTableWidget {
    Q_OBJECT
public:
    TSiatkaKorekty(TWykres3D* wykres, QWidget* rodzic);

    // The cross layer (redrawn by the chart's KursorWTabeli).
    QWidget* Krzyz() const { return Krzyz_; }
    // Header cells get these, top to bottom.
    unsigned GradientPoczatek = 0;
    unsigned GradientKoniec = 0;

protected:
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointer<TWykres3D> Wykres_;
    QWidget* Krzyz_ = nullptr;
};
