#pragma once
// The number texts of the errors page, the freeze-frame window and the
// work-state log: the program's shared number format.
#include "FormatLiczb.h"

#include <QString>
#include <QStringView>

namespace LiczbyStronyBledow {

// A value by a pattern such as "0" or "0.00".
inline QString FormatujLiczbe(QStringView wzorzec, double wartosc) {
    return FormatFloat(wzorzec, wartosc);
}

// The shortest decimal text of a value.
inline QString LiczbaNajkrotsza(double wartosc) {
    return FloatToStr(wartosc);
}

} // namespace LiczbyStronyBledow
