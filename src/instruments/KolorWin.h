#pragma once
// Colours are kept as 0x00BBGGRR values, as the controller's log, the settings
// and the charts have always stored them; these turn them into Qt colours.
#include <QColor>

class QWidget;

QColor KolorWin(unsigned kolor);
// The text colour of a label or panel.
void UstawKolorNapisu(QWidget* w, unsigned kolor);
// A filled background of one colour.
void UstawTlo(QWidget* w, unsigned kolor);
