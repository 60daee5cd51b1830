#pragma once
// Number texts of the instruments and pages that are not live values: a fixed
// count of decimals ("0.0") or of integer digits ("0000"). One place, so the
// program's shared number format replaces it in a single edit.
#include <QString>

inline QString TekstLiczbyStalej(double wartosc, int miejscPoPrzecinku) {
    QString t = QString::number(wartosc, 'f', miejscPoPrzecinku);
    // "-0.0" would show a sign the value does not have.
    if (t.startsWith(u'-') && t.mid(1).remove(u'0').remove(u'.').isEmpty()) t.remove(0, 1);
    return t;
}

inline QString TekstCalkowitej(int wartosc, int cyfr) {
    return wartosc < 0 ? u'-' + QStringLiteral("%1").arg(-wartosc, cyfr, 10, QLatin1Char('0'))
                       : QStringLiteral("%1").arg(wartosc, cyfr, 10, QLatin1Char('0'));
}
