#pragma once
// Rules of the language application that need no window.
#include <QString>

// Languages the program can carry, with their fixed menu captions (never
// translated: a user lost in a foreign script must still find his own).
struct TJezykMenu {
    int Numer;
    const char16_t* Podpis;
};
inline constexpr TJezykMenu JezykiMenu[] = {
    {2, u"English"},
    {3, u"Russian (\u0420\u0443\u0441\u0441\u043a\u0438\u0439)"},
    {6, u"Turkish (T\u00fcrk\u00e7e)"},
    {8, u"Thai (\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22)"},
};
