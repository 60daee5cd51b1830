#pragma once
// The main oscilloscope's channel list for an eight-cylinder controller with
// frame layout 12, with the names, units, scales and default styles the main
// window gives them; used by the tests, the benchmark and the screenshots.
#include "TScope.h"

#include <QString>

namespace testy {

inline void DodajKanalyGlowne(TScope& s, int cylindry = 8) {
    s.DodajWykres(-2, QString(), QString(), 8, -2, 0, 1.0, 1.0, true, QString(), 0, 0);
    s.DodajWykres(-1, QString(), QString(), 8, -1, 0, 1.0, 1.0, true, QString(), 0, 0);
    s.DodajWykres(1, "RPM", "rpm", 12, 11, 0x000000, 10.0, 1, true, "0", 0, 85);
    s.DodajWykres(2, "Engine load", "%", 14, 10, 0x804000, 1.0, 1, true, "0", 0, 80);
    s.DodajWykres(3, "MAP", "bar", 19, 11, 0x408000, 0.01, 1, true, "0.00", 0, 70);
    s.DodajWykres(4, "Gas pres.", "bar", 21, 11, 0x0000FF, 0.01, 1, true, "0.00", 0, 60);
    s.DodajWykres(7, "Lambda 1", "V", 23, 11, 0x800080, 0.005, 1, true, "0.00", 0, 30);
    s.DodajWykres(8, "Lambda 2", "V", 25, 11, 0xFF00FF, 0.005, 1, true, "0.00", 0, 20);
    s.DodajWykres(9, "Gas level", "V", 27, 10, 0x6EE657, 0.02, 1, false, "0.00", 0, 0);
    s.DodajWykres(5, "Reducer temp.", "\u00B0C", 29, 11, 0x000080, 1.0, 4, true, "0", -128, 50);
    s.DodajWykres(6, "Gas temp.", "\u00B0C", 31, 11, 0x004F00, 1.0, 3, true, "0", -128, 40);
    s.DodajWykres(10, "Battery", "V", 33, 11, 0xC08080, 0.005, 1, false, "0.0", 0, 0);
    for (int j = 0; j < cylindry; ++j) {
        const QString n = QString::number(j + 1);
        const bool pierwszy = j == 0;
        s.DodajWykres(13 + 2 * j, "P" + n, "ms", 44 + 4 * j, 110, pierwszy ? 0x0000FF : 0x000000, 0.004,
                      pierwszy ? 5 : 1, pierwszy, "0.00", 0, 10);
        s.DodajWykres(14 + 2 * j, "G" + n, "ms", 46 + 4 * j, 11, pierwszy ? 0xFF0000 : 0x000000, 0.004,
                      pierwszy ? 5 : 1, pierwszy, "0.00", 0, pierwszy ? 0 : 10);
    }
}

} // namespace testy
