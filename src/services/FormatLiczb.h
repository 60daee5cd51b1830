#pragma once
// The program's one way of turning a number into text. Live values, settings,
// legends, the oscilloscope's labels and CSV, and the logs all go through it,
// so a value reads the same wherever it is shown.
//
// Both functions first bring the value to 15 significant digits (the precision
// a double carries), so 0.1 + 0.2 reads 0.3 and 2.675 rounds to 2.68 as a
// person expects. Rounding is half away from zero on those digits.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

// General form: fixed point while the value has at most 15 digits before the
// point and is at least 0.00001, otherwise "d.dddE-x" / "d.dddEx"; no trailing
// zeros and no point without digits after it. NaN and infinities give "NAN",
// "INF" and "-INF".
QString FloatToStr(double wartosc, QChar separatorDziesietny = u'.');

// Pattern form. Up to three sections "positive;negative;zero" (a missing or
// empty negative section puts "-" before the positive one, a missing zero
// section uses the positive one). In a section:
//   0  a digit always shown          #  a digit shown only when significant
//   .  the decimal point (the first one counts; it is left out when no
//      digit follows)                ,  group the integer digits by thousands
//   E+0 E-0 e+0 e-0  scientific form, the zeros giving the exponent's least
//      digits (E+ always writes the sign, E- only a minus)
//   'text' "text"  literal text      anything else  written as it stands
// An empty pattern gives FloatToStr; a value of 1E18 or more without an
// exponent in the pattern does too.
QString FormatFloat(QStringView wzorzec, double wartosc, QChar separatorDziesietny = u'.',
                    QChar separatorTysiecy = u',');

// The same texts appended as UTF-8, for writers of many values (the CSV
// export) that must not build a QString per value.
void DopiszFloatToStr(QByteArray& cel, double wartosc, QChar separatorDziesietny = u'.');
void DopiszFormatFloat(QByteArray& cel, QStringView wzorzec, double wartosc, QChar separatorDziesietny = u'.',
                       QChar separatorTysiecy = u',');
