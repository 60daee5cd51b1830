#pragma once
// A flat label that reports clicks: the side buttons, the status panels and the
// web and mail links.
#include <QLabel>
#include <functional>

class TPanelKlik : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> OnKlik;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
