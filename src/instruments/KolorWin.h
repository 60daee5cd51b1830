#pragma once
// Colours are stored as they are in the options and the channel tables:
// 0x00BBGGRR, red in the low byte. Every conversion to a QColor goes here.
#include <QColor>

inline QColor KolorWin(unsigned c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline unsigned KolorWin(const QColor& c) {
    return static_cast<unsigned>(c.red()) | static_cast<unsigned>(c.green()) << 8 |
           static_cast<unsigned>(c.blue()) << 16;
}
