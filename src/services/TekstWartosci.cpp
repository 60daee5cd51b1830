/*
 * Turns live parameters, recorded values, OBD PIDs and settings into display text. Every number
 * passes through TekstLiczby, which catches non-finite values before FormatFloat. The other
 * functions only choose the number, the pattern and the unit suffix.
 */
#include "TekstWartosci.h"

#include "FormatLiczb.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest double below 3.0: the AFR texts the controller's users know were
// made with this factor, and 3.0 itself shifts some of them by 0.1.
const double CzynnikAfr = std::nextafter(3.0, 0.0);

} // namespace

QString TekstLiczby(QStringView wzorzec, double wartosc) {
    // NaN and infinities never reach FormatFloat; they all read "-".
    if (!std::isfinite(wartosc)) return QStringLiteral("-");
    return FormatFloat(wzorzec, wartosc);
}

QString TekstWartosciParametru(const TParametrBiezacy& p) {
    // AFR ignores the parameter's own pattern and unit. For example, a value of 2.0 gives just
    // under 13.35, which is then shown with one decimal.
    if (p.WyswietlanieAFR) return TekstLiczby(u"0.0", p.Wartosc * CzynnikAfr + 7.35);
    QString tekst = TekstLiczby(p.Format, p.Wartosc);
    if (p.ZJednostka) tekst += QStringLiteral(" [") + p.TekstJednostki + QStringLiteral("] ");
    return tekst;
}

QString TekstWartosciZapisanej(const TParametrBiezacy& p, double wartosc) {
    QString tekst = TekstLiczby(p.Format, wartosc);
    if (p.ZJednostka) tekst += QStringLiteral(" [") + p.TekstJednostki + QStringLiteral("]");
    return tekst;
}

QString TekstWartosciPidObd(const TPidObd& pid) {
    QString tekst;
    // A nonzero unit code takes priority over the hexadecimal form, even for a non-finite value,
    // since TekstLiczby then supplies "-".
    if (pid.Jednostka != 0) {
        tekst = TekstLiczby(pid.Format, pid.Wartosc) + QStringLiteral(" [") + pid.TekstJednostki +
                QStringLiteral("]");
    } else if (!std::isfinite(pid.Wartosc)) {
        tekst = QStringLiteral("-");
    } else {
        // A value wider than the PID's data bytes cannot have come from them:
        // it is held to what those bytes can carry.
        const int bajty = std::clamp(pid.DlugoscDanych, 1, 4);
        // Example: DlugoscDanych 2 gives a ceiling of 65535 and four digits, so 300.7 becomes
        // "0x012C" and 70000 becomes "0xFFFF". A negative value shows "0x0000", and a length of 0
        // counts as one byte.
        const double najwieksza = std::ldexp(1.0, 8 * bajty) - 1;
        const auto v = static_cast<quint64>(std::clamp(std::trunc(pid.Wartosc), 0.0, najwieksza));
        tekst = QStringLiteral("0x") + QStringLiteral("%1").arg(v, 2 * bajty, 16, QLatin1Char('0')).toUpper();
    }
    // The formula kind is checked only after the generic text is built. Kinds 10 and 12 discard
    // that text and show both values with their own fixed units.
    switch (pid.Wzor) {
    case 9:
        if (pid.Wartosc == 1) return QStringLiteral("OL");
        if (pid.Wartosc == 0) return QStringLiteral("CL");
        return tekst;
    case 10:
        return TekstLiczby(u"0.00", pid.Wartosc) + QStringLiteral(" [V] ") +
               TekstLiczby(u"0.00", pid.Wartosc2) + QStringLiteral(" [%]");
    case 12:
        return TekstLiczby(u"0.00", pid.Wartosc) + QStringLiteral(" [N/A] ") +
               TekstLiczby(u"0.00", pid.Wartosc2) + QStringLiteral(" [V]");
    default:
        return tekst;
    }
}

QString TekstWartosciNastawy(const TNastawa& n) {
    QString tekst = TekstLiczby(n.Format, (n.Wartosc + n.Przesuniecie) * n.Skala);
    if (!n.TekstJednostki.isEmpty()) tekst += QStringLiteral(" [") + n.TekstJednostki + QStringLiteral("]");
    return tekst;
}
