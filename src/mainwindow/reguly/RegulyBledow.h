#pragma once
// What the errors page, the freeze-frame window and the work-state log show,
// apart from their widgets: the rows of an error grid, the cells of the
// freeze-frame table, the texts of a log record and the rule that decides
// which work-state events are logged. QtCore only, so it is tested headless.
#include "Rekordy.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TModulJezyka;

namespace RegulyBledow {

// Background of an error's name cell (0x00BBGGRR) by its class (0 red, 1
// yellow) and list state (0 current, 1 stored, 2 stored with a low counter,
// paler). No colour for a class or state the controller never sends.
std::optional<unsigned> KolorBledu(int klasa, int stan);

// One row of an error grid below its header.
struct TWierszBledu {
    QString Numer; // the row's number, from 1
    QString Nazwa; // the error's text; the cylinder follows for errors 19 to 21
    std::optional<unsigned> Kolor;
};
std::vector<TWierszBledu> WierszeBledow(const std::vector<TBladSterownika>& bledy, TModulJezyka& jezyk);

// The freeze-frame table: 27 rows, one label column and one column per frame.
constexpr int WierszeRamek = 27;
// The cylinder count above which a controller is read as having 8.
constexpr int NajwiecejCylindrow = 8;
// Cells by row, each row holding column 0 (labels) and one cell per frame.
std::vector<QStringList> TabelaRamek(const std::vector<TRamkaZamrozona>& ramki, int liczbaCylindrow,
                                     TModulJezyka& jezyk);
// A frame's code as read back from row 1 of its column: 0 when not a number.
int KodRamki(const QString& tekst);

// Texts of one work-state log record.
QString TekstZdarzenia(int kod, TModulJezyka& jezyk);
QString TekstCzasu(double czas, TModulJezyka& jezyk);

// Which work-state events are logged: never the same code twice in a row (the
// code is remembered even when its event is dropped), and only while live data
// flows, except the connection's own events 3 and 7.
class TRegulaRejestru {
public:
    bool Przyjmij(int kod, bool daneBiezace);
    int OstatniKod() const { return OstatniKod_; }

private:
    int OstatniKod_ = 0;
};

} // namespace RegulyBledow
