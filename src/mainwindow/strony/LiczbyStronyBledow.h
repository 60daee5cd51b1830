#pragma once
// The number texts of the errors page, the freeze-frame window and the
// work-state log. Every one of them goes through these two functions, so the
// page follows the program's shared number format by changing only them.
#include <QString>
#include <QStringView>
#include <cmath>

namespace LiczbyStronyBledow {

// A value by a pattern of the kind "0" or "0.00": as many decimals as zeros
// after the point, rounded half away from zero.
inline QString FormatujLiczbe(QStringView wzorzec, double wartosc) {
    const qsizetype kropka = wzorzec.indexOf(u'.');
    const int miejsca = kropka < 0 ? 0 : static_cast<int>(wzorzec.size() - kropka - 1);
    const double skala = std::pow(10.0, miejsca);
    double zaokraglona = std::round(wartosc * skala) / skala;
    if (zaokraglona == 0) zaokraglona = 0; // never "-0.00"
    return QString::number(zaokraglona, 'f', miejsca);
}

// The shortest decimal text of a value (15 significant digits at most).
inline QString LiczbaNajkrotsza(double wartosc) {
    return QString::number(wartosc, 'g', 15);
}

} // namespace LiczbyStronyBledow
