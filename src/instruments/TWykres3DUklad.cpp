// Layout and paint of the map chart. Until the painters draw the views, the
// chart shows its plain background.
#include "TWykres3D.h"

#include <QPainter>

void TWykres3D::PrzeliczUklad() {
    UkladDoPrzeliczenia = false;
    if (TloBitmapa.size() != size()) {
        TloBitmapa = QImage(size(), QImage::Format_RGB32);
        BuforBitmapa = QImage(size(), QImage::Format_RGB32);
    }
    const unsigned c = wykres3d::KolorPodkladu;
    TloBitmapa.fill(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF)));
    UtworzFokus();
}

void TWykres3D::Rysuj() {
    if (Rysowanie) return;
    Rysowanie = true;
    if (TloBitmapa.size() != size()) PrzeliczUklad();
    BuforBitmapa = TloBitmapa;
    Rysowanie = false;
    update();
}

void TWykres3D::Odmaluj() {
    QPainter p(this);
    if (BuforBitmapa.size() == size())
        p.drawImage(0, 0, BuforBitmapa);
    else
        p.fillRect(rect(), QColor(0xE9, 0xF1, 0xFA));
}
