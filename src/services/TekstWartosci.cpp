#include "TekstWartosci.h"

#include <QLatin1StringView>
#include <algorithm>
#include <cmath>

namespace {

// The largest double below 3.0: the AFR texts the controller's users know were
// made with this factor, and 3.0 itself shifts some of them by 0.1.
const double CzynnikAfr = std::nextafter(3.0, 0.0);

// A pattern's single section ("0.00", "#,##0.0", "'x'0 km"): literal text
// before and after the digits, the digits shown always ('0') or when
// significant ('#'), thousands grouping.
struct TWzorzec {
    QString Przed, Po;
    int MinCalkowitych = 0;
    int MinDziesietnych = 0;
    int MaxDziesietnych = 0;
    bool Grupowanie = false;
};

TWzorzec Rozbierz(QStringView w) {
    TWzorzec p;
    const qsizetype srednik = w.indexOf(u';');
    if (srednik >= 0) w = w.first(srednik);
    bool cyfry = false, poKropce = false, koniecCyfr = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QChar c = w[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype koniec = w.indexOf(c, i + 1);
            const QStringView tekst = w.mid(i + 1, (koniec < 0 ? w.size() : koniec) - i - 1);
            (cyfry ? p.Po : p.Przed) += tekst;
            if (cyfry) koniecCyfr = true;
            i = koniec < 0 ? w.size() : koniec;
            continue;
        }
        const bool znakCyfry = c == u'0' || c == u'#' || ((c == u'.' || c == u',') && !koniecCyfr);
        if (znakCyfry && !koniecCyfr) {
            cyfry = true;
            if (c == u'.') {
                poKropce = true;
            } else if (c == u',') {
                if (!poKropce) p.Grupowanie = true;
            } else if (poKropce) {
                ++p.MaxDziesietnych;
                if (c == u'0') p.MinDziesietnych = p.MaxDziesietnych;
            } else if (c == u'0') {
                ++p.MinCalkowitych;
            }
            continue;
        }
        if (cyfry) koniecCyfr = true;
        (cyfry ? p.Po : p.Przed) += c;
    }
    return p;
}

// Small stand-in for the shared pattern formatter: the patterns the settings,
// parameters and PIDs use.
QString Formatuj(QStringView wzorzec, double v) {
    if (wzorzec.isEmpty()) return QString::number(v, 'g', 15);
    const TWzorzec p = Rozbierz(wzorzec);
    QString liczba = QString::number(std::fabs(v), 'f', p.MaxDziesietnych);
    qsizetype kropka = liczba.indexOf(u'.');
    if (kropka >= 0) {
        qsizetype koniec = liczba.size();
        while (koniec - kropka - 1 > p.MinDziesietnych && liczba[koniec - 1] == u'0')
            --koniec;
        if (koniec == kropka + 1) koniec = kropka;
        liczba.truncate(koniec);
    }
    kropka = liczba.indexOf(u'.');
    QString calkowite = kropka >= 0 ? liczba.left(kropka) : liczba;
    const QString ulamek = kropka >= 0 ? liczba.mid(kropka) : QString();
    if (calkowite == QLatin1StringView("0") && p.MinCalkowitych == 0) calkowite.clear();
    while (calkowite.size() < p.MinCalkowitych)
        calkowite.prepend(u'0');
    if (p.Grupowanie)
        for (qsizetype i = calkowite.size() - 3; i > 0; i -= 3)
            calkowite.insert(i, u',');
    QString wynik = calkowite + ulamek;
    const bool zero =
        std::all_of(wynik.cbegin(), wynik.cend(), [](QChar c) { return c == u'0' || !c.isDigit(); });
    if (v < 0 && !zero) wynik.prepend(u'-');
    return p.Przed + wynik + p.Po;
}

} // namespace

QString TekstLiczby(QStringView wzorzec, double wartosc) {
    if (!std::isfinite(wartosc)) return QStringLiteral("-");
    return Formatuj(wzorzec, wartosc);
}

QString TekstWartosciParametru(const TParametrBiezacy& p) {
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
    if (pid.Jednostka != 0) {
        tekst = TekstLiczby(pid.Format, pid.Wartosc) + QStringLiteral(" [") + pid.TekstJednostki +
                QStringLiteral("]");
    } else if (!std::isfinite(pid.Wartosc)) {
        tekst = QStringLiteral("-");
    } else {
        // A value wider than the PID's data bytes cannot have come from them:
        // it is held to what those bytes can carry.
        const int bajty = std::clamp(pid.DlugoscDanych, 1, 4);
        const double najwieksza = std::ldexp(1.0, 8 * bajty) - 1;
        const auto v = static_cast<quint64>(std::clamp(std::trunc(pid.Wartosc), 0.0, najwieksza));
        tekst = QStringLiteral("0x") + QStringLiteral("%1").arg(v, 2 * bajty, 16, QLatin1Char('0')).toUpper();
    }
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
