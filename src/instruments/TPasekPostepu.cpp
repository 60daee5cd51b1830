#include "TPasekPostepu.h"

#include <QPainter>

TPasekPostepu::TPasekPostepu(QWidget* rodzic) : QProgressBar(rodzic) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(fontMetrics().height() + 6);
}

// Paints a base fill, then a highlight inset one pixel whose width is in proportion to progress,
// then a one-pixel outline and the centred text.
void TPasekPostepu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Base));
    // The range is computed in 64 bits, so maximum minus minimum cannot overflow. An empty range
    // or a value at or below the minimum draws no fill, and a value above the maximum fills the
    // whole bar. Example: range 0 to 100, value 50 and width 102 give a fill 50 wide.
    const qint64 zakres = qint64(maximum()) - minimum();
    const qint64 postep = qint64(value()) - minimum();
    if (zakres > 0 && postep > 0) {
        const int szerokosc = static_cast<int>((r.width() - 2) * std::min(postep, zakres) / zakres);
        p.fillRect(QRect(r.left() + 1, r.top() + 1, szerokosc, r.height() - 2),
                   pal.color(QPalette::Highlight));
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (isTextVisible()) {
        p.setPen(pal.color(QPalette::Text));
        p.drawText(r, Qt::AlignCenter, text());
    }
}
