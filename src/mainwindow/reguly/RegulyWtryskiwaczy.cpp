#include "RegulyWtryskiwaczy.h"

namespace RegulyWtryskiwaczy {

int ObrazPodstawowy(int n) {
    if (n <= 4) return 0;
    return n <= 6 ? 1 : 2;
}

int SzerokoscObrazu(int n) {
    return n <= 4 ? 90 : 181;
}

int ObrazWtryskiwacza(int n, int maska, int k) {
    if (k < 0 || k >= 8) return -1;
    if (n != 4 && n != 6 && n != 8) return -1;
    // A four-injector rail shows the other four places switched off, as the
    // six-injector rail shows its last two places.
    if (k >= n) return n == 8 ? -1 : 0;
    return (maska >> k & 1) ? 2 : 0;
}

int TrafionyWtryskiwacz(int x, int y, int szerokosc, int wysokosc, int n) {
    const int xp = x + (SzerokoscObrazu(n) - szerokosc) / 2;
    const int yp = y + (WysokoscObrazu - wysokosc) / 2;
    if (yp < 0 || yp >= WysokoscWtryskiwacza - 2) return 0;
    for (int i = 0; i < 8; ++i) {
        const int xn = PozycjeX[static_cast<std::size_t>(i)];
        if (xn < xp && xp < xn + SzerokoscWtryskiwacza - 2) return i + 1;
    }
    return 0;
}

bool KursorReki(int slot, int n) {
    if (slot < 1) return false;
    return n <= 4 ? slot <= 4 : slot <= 8;
}

} // namespace RegulyWtryskiwaczy
