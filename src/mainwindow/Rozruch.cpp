/*
 * Computes start, close, navigation and layout decisions from plain arguments, with no shared
 * state, so each result depends only on its inputs. The main window supplies its current state and
 * acts on the results.
 */
#include "Rozruch.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

TPlikStartowy RodzajPlikuStartowego(const QString& argument) {
    if (argument.isEmpty()) return TPlikStartowy::Brak;
    // Only the file name is looked at, so a dot in a folder name is ignored. The last dot wins, so
    // "a.b.DSET" gives "*.dset" and is a settings file, while a name with no dot is Brak.
    const QString nazwa = QFileInfo(argument).fileName();
    const qsizetype kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    if (kropka < 0) return TPlikStartowy::Brak;
    const QString wzor = (QStringLiteral("*") + nazwa.mid(kropka)).toLower();
    if (wzor == QStringLiteral("*.dscope")) return TPlikStartowy::Nagranie;
    if (wzor == QStringLiteral("*.dset")) return TPlikStartowy::Ustawienia;
    return TPlikStartowy::Brak;
}

QDate DataKompilacji(const QString& tekst) {
    const QString t = tekst.toLower();
    static const QStringList miesiace = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                         QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                         QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                         QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // An unknown month makes indexOf return -1, so miesiac becomes 0, which the check below
    // rejects.
    const int miesiac = static_cast<int>(miesiace.indexOf(t.left(3).trimmed())) + 1;
    bool okDzien = false, okRok = false;
    // The day is read from characters 4 and 5 and trimmed, so a space-padded single digit still
    // reads; the year is read from characters 7 to 11. A day out of range for the month gives an
    // invalid QDate.
    const int dzien = t.mid(4, 2).trimmed().toInt(&okDzien);
    const int rok = t.mid(7, 5).trimmed().toInt(&okRok);
    if (miesiac == 0 || !okDzien || !okRok) return {};
    return QDate(rok, miesiac, dzien);
}

QString TytulOknaTekst(const QString& tytul, const QString& wersja, int rodzajWydania, int numerBety) {
    QString przyrostek;
    if (rodzajWydania == 0)
        przyrostek = QStringLiteral(" [BETA ") + QString::number(numerBety) + QStringLiteral("]");
    else if (rodzajWydania == 2)
        przyrostek = QStringLiteral(" [RC]");
    // For release kind 1 the suffix is empty, so "T" and "V" give "T ver. V  ", ending in two
    // spaces; beta 3 gives "T ver. V [BETA 3] ".
    return tytul + QStringLiteral(" ver. ") + wersja + QStringLiteral(" ") + przyrostek + QStringLiteral(" ");
}

TDecyzjaZamkniecia DecyzjaZamkniecia(bool transmisjaAktywna, bool kalibracjaAktywna, bool potwierdzZamkniecie,
                                     bool zamknijBezPytania) {
    // A close is refused only when transmission and calibration run together; either one alone
    // still lets the window close.
    if (transmisjaAktywna && kalibracjaAktywna) return TDecyzjaZamkniecia::Odmowa;
    if (!potwierdzZamkniecie) return TDecyzjaZamkniecia::Zamknij;
    return zamknijBezPytania ? TDecyzjaZamkniecia::ZamknijPoZamknieciu
                             : TDecyzjaZamkniecia::PytajPoZamknieciu;
}

bool CzyStronaDozwolona(int strona, const TStanNawigacji& stan) {
    if (stan.UploadFirmware) return false;
    if (stan.TransmisjaAktywna && stan.KalibracjaAktywna) return false;
    // Connecting mode or hidden pages leave only page 7 reachable, but a firmware upload, checked
    // first, blocks every page, page 7 included.
    if (strona != StronaFirmware && (stan.TrybLaczenia || stan.StronyUkryte)) return false;
    return true;
}

int SzerokoscPaneluBocznego(int szerokoscOkna) {
    // For example, a window 1000 wide gives 5000 / 21 = 238.09, truncated to 238.
    return static_cast<int>(szerokoscOkna * 5.0 / 21.0);
}

int WysokoscPaneluParametrow(int wolnaWysokosc) {
    // This rounds up, for example 100 free pixels gives 52.63, which becomes 53.
    return static_cast<int>(std::ceil(wolnaWysokosc * 10.0 / 19.0));
}

int RozmiarCzcionkiFirmware(int wysokoscStrony) {
    // Both divisions are integer ones, for example a height of 900 gives 52 / 3 = 17, and 400
    // gives 23 / 3 = 7, which is raised to the floor of 8.
    const int f = (wysokoscStrony / 17) / 3;
    return f < 8 ? 8 : f;
}

int RozmiarCzcionkiEtapu(int wysokoscPanelu) {
    // For example, a panel 30 high gives ceil(8.57) - 1 = 8.
    return static_cast<int>(std::ceil(wysokoscPanelu * 2.0 / 7.0)) - 1;
}

int WysokoscPaneluWtryskiwaczy(int cylindry, int wysokoscWiersza, int wysokoscNaglowka) {
    // For example, 4 cylinders with rows of 20 and a header of 25 gives 80 + 25 + 4 = 109.
    return cylindry * wysokoscWiersza + wysokoscNaglowka + 4;
}

int WysokoscPaneluWartosci(int wybraneParametry, int wysokoscWiersza) {
    return wybraneParametry * wysokoscWiersza + 4;
}

QPoint PolozenieNaSrodku(QSize okno, const QRect& obszar) {
    // For example, a 651 by 338 window on a free area of 1920 by 1040 at the origin goes to (634,
    // 351); a negative spare is clamped to 0, so the area's corner is used.
    return {obszar.left() + std::max(0, (obszar.width() - okno.width()) / 2),
            obszar.top() + std::max(0, (obszar.height() - okno.height()) / 2)};
}
