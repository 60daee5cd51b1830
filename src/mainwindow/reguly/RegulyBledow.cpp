/*
 * Builds the texts and colours of the errors page, the freeze-frame table and the work-state log
 * from controller records and language keys, writing numbers through the shared pattern helpers.
 * Only TRegulaRejestru keeps state between calls: the last code it saw.
 */
#include "RegulyBledow.h"

#include "LiczbyStronyBledow.h"
#include "TModulJezyka.h"

#include <algorithm>

namespace RegulyBledow {

using LiczbyStronyBledow::FormatujLiczbe;
using LiczbyStronyBledow::LiczbaNajkrotsza;

std::optional<unsigned> KolorBledu(int klasa, int stan) {
    // The state is checked first, so a state outside 0..2 gives no colour for any class.
    if (stan < 0 || stan > 2) return std::nullopt;
    switch (klasa) {
    case 0:
        // State 2 takes the paler tint of the class colour.
        return stan == 2 ? 0xB0B0FFu : 0xFFu;
    case 1:
        return stan == 2 ? 0xBBFFFFu : 0xFFFFu;
    default:
        return std::nullopt;
    }
}

std::vector<TWierszBledu> WierszeBledow(const std::vector<TBladSterownika>& bledy, TModulJezyka& jezyk) {
    std::vector<TWierszBledu> wiersze;
    wiersze.reserve(bledy.size());
    int r = 0;
    for (const TBladSterownika& b : bledy) {
        TWierszBledu w;
        w.Numer = QString::number(++r);
        w.Nazwa = jezyk.BladSterownika(b.Numer);
        // Errors 19..21 add the cylinder: error 20 on cylinder 3 gives the name, a space and "3".
        if (b.Numer >= 19 && b.Numer <= 21) w.Nazwa += QLatin1Char(' ') + QString::number(b.Cylinder);
        // Stays empty for a class other than 0 or 1.
        w.Kolor = KolorBledu(b.Klasa, b.StanListy);
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

std::vector<QStringList> TabelaRamek(const std::vector<TRamkaZamrozona>& ramki, int liczbaCylindrow,
                                     TModulJezyka& jezyk) {
    // A count above 8 counts as 8; the count only decides which injection-time rows show "-".
    const int cylindry = std::min(liczbaCylindrow, NajwiecejCylindrow);
    auto jednostka = [&jezyk](int u) { return QStringLiteral(" [") + jezyk.Jednostka(u) + QLatin1Char(']'); };
    // All 27 rows are created first. The labels go in first, then one cell per frame, so every row
    // ends with 1 + frames cells.
    std::vector<QStringList> t(WierszeRamek);
    // Rows 3..10: live parameter, the frame's value, pattern and unit.
    struct TWartosc {
        int Parametr;
        const char16_t* Wzorzec;
        int Jednostka;
    };
    // Entry i fills row 3 + i. It must keep the order of the per-frame value array below, since
    // each value takes its pattern and unit from the same index.
    static constexpr TWartosc Wartosci[] = {{1, u"0", 1},    {3, u"0.00", 2}, {4, u"0.00", 2},
                                            {7, u"0.00", 5}, {8, u"0.00", 5}, {5, u"0", 4},
                                            {6, u"0", 4},    {2, u"0", 3}};

    t[0] << jezyk.TekstDodatkowy(61);
    t[1] << jezyk.TekstDodatkowy(62);
    t[2] << jezyk.TekstKontrolki(55);
    for (int i = 0; i < 8; ++i)
        t[static_cast<std::size_t>(3 + i)] << jezyk.NazwaParametru(Wartosci[i].Parametr);
    for (int i = 0; i < 16; ++i)
        t[static_cast<std::size_t>(11 + i)] << jezyk.NazwaParametru(13 + i);

    const QString ms = jednostka(6);
    int k = 0;
    for (const TRamkaZamrozona& f : ramki) {
        t[0] << jezyk.TekstDodatkowy(60) + QStringLiteral(": ") + QString::number(++k);
        t[1] << QString::number(f.KodBledu);
        t[2] << f.Data;
        const double wartosci[] = {f.Obroty,
                                   f.CisnienieKolektora,
                                   f.CisnienieGazu,
                                   f.Lambda1,
                                   f.Lambda2,
                                   static_cast<double>(f.TemperaturaReduktora),
                                   static_cast<double>(f.TemperaturaGazu),
                                   static_cast<double>(f.Obciazenie)};
        for (int i = 0; i < 8; ++i)
            t[static_cast<std::size_t>(3 + i)]
                << FormatujLiczbe(Wartosci[i].Wzorzec, wartosci[i]) + jednostka(Wartosci[i].Jednostka);
        for (int i = 0; i < 16; ++i) {
            const int wiersz = 11 + i;
            const bool brak =
                (wiersz >= 19 && wiersz <= 22 && cylindry < 6) || (wiersz >= 23 && cylindry < 8);
            t[static_cast<std::size_t>(wiersz)]
                << (brak ? QStringLiteral("-")
                         : FormatujLiczbe(u"0.00", f.CzasyWtrysku[static_cast<std::size_t>(i)]) + ms);
        }
    }
    return t;
}

int KodRamki(const QString& tekst) {
    bool ok = false;
    // Spaces around the number are trimmed, so " 12 " gives 12.
    const int kod = tekst.trimmed().toInt(&ok);
    return ok ? kod : 0;
}

QString TekstZdarzenia(int kod, TModulJezyka& jezyk) {
    // Codes below 254 are event keys by number.
    if (kod < 254) return jezyk.Zdarzenie(kod);
    // Dual-fuel work (1001) reads as the general rule's 1000: the rule would
    // give a key the language files do not have.
    if (kod == 1000 || kod == 1001) return jezyk.StanOczekiwania(9);
    // Any other code uses waiting-state key kod - 225: 254 gives 29.
    return jezyk.StanOczekiwania(kod - 225);
}

QString TekstCzasu(double czas, TModulJezyka& jezyk) {
    // Only exactly zero shows "-".
    if (czas == 0) return QStringLiteral("-");
    return LiczbaNajkrotsza(czas) + QStringLiteral(" [") + jezyk.Jednostka(8) + QLatin1Char(']');
}

bool TRegulaRejestru::Przyjmij(int kod, bool daneBiezace) {
    // A repeat of the last code is dropped before the live-data check; the first call's code 0
    // counts as a repeat, because the stored code starts at 0.
    if (kod == OstatniKod_) return false;
    OstatniKod_ = kod;
    // Codes 3 and 7 pass even without live data.
    return daneBiezace || kod == 3 || kod == 7;
}

} // namespace RegulyBledow
