#pragma once
// A progress bar that paints itself flat and opaque. The calibration advances
// its bars on every live frame and QProgressBar repaints at once on a visible
// step; painted by the style (gradients, rounded ends, the parent's background
// under it) that cost more than the rest of the frame's work together.
#include <QProgressBar>

class TPasekPostepu : public QProgressBar {
    Q_OBJECT
public:
    explicit TPasekPostepu(QWidget* rodzic = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};
