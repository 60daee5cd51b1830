#pragma once
// The texts of values as the windows show them: live parameters, OBD PIDs and
// settings. Every value text of the program is made here, over the one number
// formatter, so a value reads the same in the side panel, a setting control,
// a parameter window, the oscilloscope's legend and its CSV.
#include "Rekordy.h"

#include <QString>
#include <QStringView>

// A number in a FormatFloat pattern ("0.00", "#0.0", empty for the general
// form); a value that is not finite shows "-".
QString TekstLiczby(QStringView wzorzec, double wartosc);

// A live parameter: AFR when its flag is set (value x the largest double below
// 3.0 + 7.35, "0.0"), else its own pattern, with " [unit] " when it shows one.
QString TekstWartosciParametru(const TParametrBiezacy& parametr);
// A recorded value of a live parameter: its pattern and " [unit]" when it shows
// one; no AFR conversion.
QString TekstWartosciZapisanej(const TParametrBiezacy& parametr, double wartosc);
// An OBD PID: its pattern with " [unit]", or without a unit "0x" and the
// hexadecimal value in twice its data length of digits; formula kinds 9, 10
// and 12 have texts of their own.
QString TekstWartosciPidObd(const TPidObd& pid);
// A numeric setting: (value + offset) x scale in its pattern, with " [unit]"
// when it has a unit text.
QString TekstWartosciNastawy(const TNastawa& nastawa);
