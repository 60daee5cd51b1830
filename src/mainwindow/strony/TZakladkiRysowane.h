#pragma once
// A tab bar whose tabs its owner draws: each visible tab is handed to
// `OnDrawTab` with its rectangle and whether it is the current one.
#include <QTabBar>
#include <functional>

class TZakladkiRysowane : public QTabBar {
    Q_OBJECT
public:
    explicit TZakladkiRysowane(QWidget* rodzic = nullptr);

    std::function<void(QPainter& p, int indeks, const QRect& prostokat, bool aktywna)> OnDrawTab;
    // How many times the bar was painted (tests see a repaint request land).
    int LiczbaMalowan() const { return Malowania_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int Malowania_ = 0;
};
