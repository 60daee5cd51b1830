#pragma once
// Copies a part of a picture onto a painter in bands of rows. Under a clip of
// several rectangles (a paint event's region) Qt blends an image line by line
// and hands a tall one to its thread pool, whose wake-ups cost far more than the
// copy itself; bands this short stay on the painting thread. The pixels are
// those of one drawImage of the whole part.
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

inline constexpr int WierszePasmaObrazu = 64;

inline void RysujObrazWPasach(QPainter& p, QPoint cel, const QImage& obraz, const QRect& zrodlo) {
    for (int y = 0; y < zrodlo.height(); y += WierszePasmaObrazu) {
        const int h = std::min(WierszePasmaObrazu, zrodlo.height() - y);
        p.drawImage(cel + QPoint(0, y), obraz, QRect(zrodlo.left(), zrodlo.top() + y, zrodlo.width(), h));
    }
}
