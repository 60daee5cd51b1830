/*
 * Turns the controller's counters, codes and layout records into the texts, colours and hit
 * results the main window shows, each from its arguments alone. Only KrokLiniiKomunikatow keeps
 * state, in a TLiniaKomunikatow that the caller holds and passes in with every frame. The language
 * module gives every translated text by key.
 */
#include "ReakcjeZdarzen.h"

#include "TFtdi.h"
#include "TModulJezyka.h"

#include <QLocale>
#include <algorithm>

QString LiczbaCyfry(long long liczba, int cyfry) {
    // The digits are padded before the sign is added, so the zeros go between the minus and the
    // digits; a number wider than `cyfry` is not cut.
    const QString cyfryTekst = QString::number(liczba < 0 ? -liczba : liczba).rightJustified(cyfry, u'0');
    return liczba < 0 ? QStringLiteral("-") + cyfryTekst : cyfryTekst;
}

namespace {

// n / d rounded to a whole number, halves to the even one; d > 0, n >= 0.
long long ZaokraglijDoParzystej(long long n, long long d) {
    const long long q = n / d;
    const long long r2 = 2 * (n % d);
    // Rounds up when twice the remainder is above the divisor, or equal to it with an odd
    // quotient: 250/100 gives 2, 350/100 gives 4.
    if (r2 > d || (r2 == d && q % 2 != 0)) return q + 1;
    return q;
}

} // namespace

TUdzialyCzasuPracy UdzialyCzasuPracy(long long minutyBenzyna, long long minutyGaz) {
    // The counters come from the controller; a negative one counts as none.
    const long long p = std::max(0LL, minutyBenzyna);
    const long long g = std::max(0LL, minutyGaz);
    // Both counters at zero after the clamp would divide by zero, so both shares are 0.
    if (p + g <= 0) return {};
    // Each share is rounded on its own: 3 and 5 minutes give 300/8 = 37.5, rounded to 38, and
    // 500/8 = 62.5, rounded to 62.
    return {static_cast<int>(ZaokraglijDoParzystej(p * 100, p + g)),
            static_cast<int>(ZaokraglijDoParzystej(g * 100, p + g))};
}

QString TekstCzasuPracy(int godziny, int minuty, int sekundy, int udzial) {
    return LiczbaCyfry(godziny, 4) + u'-' + LiczbaCyfry(minuty, 2) + u'-' + LiczbaCyfry(sekundy, 2) +
           QStringLiteral("      ") + LiczbaCyfry(udzial, 3) + QStringLiteral(" %");
}

QString OdliczaniePrzegladu(int nastawa121, int nastawa122, int minutyGaz, int sekundyGaz) {
    // Setting 122 is counted in units of 256: 3 and 1 give 259 hours, written "0259".
    const long long godziny = nastawa121 + 256LL * nastawa122;
    return LiczbaCyfry(godziny, 4) + u'-' + LiczbaCyfry(59LL - minutyGaz, 2) + u'-' +
           LiczbaCyfry(59LL - sekundyGaz, 2);
}

QString TekstLiniiKomunikatow(std::span<const TZdarzenia> zdarzenia, TModulJezyka& jezyk) {
    QString tekst;
    for (std::size_t i = 0; i < zdarzenia.size(); ++i) {
        // " / " goes only between texts, so a frame without codes gives an empty line.
        if (i > 0) tekst += QStringLiteral(" / ");
        tekst += jezyk.StanOczekiwania(zdarzenia[i].Kod);
    }
    return tekst;
}

TKrokLiniiKomunikatow KrokLiniiKomunikatow(TLiniaKomunikatow& stan, const QString& tekst, bool bezKodow) {
    TKrokLiniiKomunikatow krok;
    // Only a change is reported. An empty text is remembered but not reported, so when the same
    // text comes back after an empty one, it is shown again.
    if (tekst != stan.Ostatni) {
        stan.Ostatni = tekst;
        if (!tekst.isEmpty()) krok.Nowy = tekst;
    }
    if (bezKodow) {
        // The count stops at a million so that a long idle time cannot overflow it. From the 15th
        // code-less frame in a row, every frame asks for a clear.
        if (stan.PusteRamki < 1000000) ++stan.PusteRamki;
        krok.Wyczysc = stan.PusteRamki >= 15;
    } else {
        // Any frame with a code starts the count again.
        stan.PusteRamki = 0;
    }
    return krok;
}

QString TekstZakonczeniaKalibracji(int kod, int cylinder, const std::vector<int>& wtryskiwacze,
                                   TModulJezyka& jezyk) {
    switch (kod) {
    case 0:
    case 1:
    case 2:
    case 3:
        // End code n uses message key n + 1: code 0 gives key 1.
        return jezyk.KomunikatKalibracji(kod + 1);
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return jezyk.KomunikatKalibracji(kod + 1);
    case 11:
        // Codes 11 and 12 use keys 19 and 20, followed by the cylinder: cylinder 3 gives "… : 3".
        return jezyk.KomunikatKalibracji(19) + QStringLiteral(" : ") + QString::number(cylinder);
    case 12:
        return jezyk.KomunikatKalibracji(20) + QStringLiteral(" : ") + QString::number(cylinder);
    case 13: {
        QStringList numery;
        for (int n : wtryskiwacze)
            numery << QString::number(n);
        // The injector numbers follow, joined by commas: {2, 5} gives "… : 2, 5".
        return jezyk.KomunikatKalibracji(5) + QStringLiteral(" : ") + numery.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QString TekstPytaniaKalibracji(int powod, TModulJezyka& jezyk) {
    if (powod < 0 || powod > 5) return {};
    // Reasons 0..5 use keys 12..17.
    return jezyk.KomunikatKalibracji(12 + powod);
}

QString TekstFazyKalibracji(int faza, int podetap, int liczbaPodetapow, TModulJezyka& jezyk) {
    switch (faza) {
    case 1:
        return jezyk.TekstDodatkowy(55);
    case 2:
        return jezyk.TekstDodatkowy(56);
    case 3:
        // Phase 3 adds the step counter, as in " (2/4)".
        return jezyk.TekstDodatkowy(57) + QStringLiteral(" (") + QString::number(podetap) + u'/' +
               QString::number(liczbaPodetapow) + u')';
    default:
        return {};
    }
}

QString TekstTypuWtrysku(int typ, TModulJezyka& jezyk) {
    switch (typ) {
    case -1:
        return QStringLiteral("-");
    case 0:
    case 1:
    case 2:
        // Types 0..2 use keys 52..54.
        return jezyk.TekstDodatkowy(52 + typ);
    default:
        return {};
    }
}

std::optional<std::array<unsigned, 5>> KoloryDiodPoziomuGazu(int poziom) {
    constexpr unsigned Szary = 0xC0C0C0, Zielony = 0x8000, Czerwony = 0xFF;
    if (poziom < 0 || poziom > 4) return std::nullopt;
    // Every shape starts grey. Level 0 turns only the first one red, and level n turns shapes 1..n
    // green, so level 2 gives grey, green, green, grey, grey.
    std::array<unsigned, 5> k{Szary, Szary, Szary, Szary, Szary};
    if (poziom == 0) k[0] = Czerwony;
    for (int i = 1; i <= poziom; ++i)
        k[static_cast<std::size_t>(i)] = Zielony;
    return k;
}

std::optional<int> ObrazPoziomuGazu(int poziom) {
    if (poziom < -1 || poziom > 4) return std::nullopt;
    // Level -1 gives item 0, and level 4 gives item 5.
    return poziom + 1;
}

QPoint PunktNaObrazieCentralki(QPoint mysz, QSize uchwyt, const TUkladCentralki& uklad) {
    // The centring offset is an integer half: in a holder 300 wide with a picture 100 wide, the
    // offset is 100, so mouse x 150 becomes 50.
    return {mysz.x() - (uchwyt.width() - uklad[1]) / 2, mysz.y() - (uchwyt.height() - uklad[2]) / 2};
}

bool PunktNaPrzyciskuPaliwa(QPoint p, const TUkladCentralki& uklad) {
    // Both edges count, so with left 10 and width 20, x from 10 to 30 hits.
    return uklad[3] <= p.x() && p.x() <= uklad[3] + uklad[5] && uklad[4] <= p.y() &&
           p.y() <= uklad[4] + uklad[6];
}

std::vector<TPozycjaPortu> PozycjePortow(std::vector<TPortCom> porty, const std::vector<TFtdiPorty>& adaptery,
                                         int zapamietanyPort, const QString& zapamietanyTekst) {
    // The sort is stable, so ports with equal numbers keep their order; `porty` is taken by value,
    // so the sort works on a local vector.
    std::stable_sort(porty.begin(), porty.end(),
                     [](const TPortCom& a, const TPortCom& b) { return a.Numer < b.Numer; });
    std::vector<TPozycjaPortu> pozycje;
    for (const TPortCom& p : porty)
        pozycje.push_back(
            {false, p.Numer, p.Nazwa + QStringLiteral(" - ") + p.Opis, true, p.Numer == zapamietanyPort});
    // The separator comes after the COM ports whenever there are any, even when no adapter
    // follows.
    if (!porty.empty()) pozycje.push_back({true, 0, QStringLiteral("-"), true, false});
    for (const TFtdiPorty& a : adaptery)
        pozycje.push_back({false, a.NumerPolaczenia, a.NazwaWyswietlana, !a.BezNumeruSeryjnego,
                           !a.BezNumeruSeryjnego && a.NumerSeryjny == zapamietanyTekst});
    return pozycje;
}

std::optional<QString> NumerSeryjnyAdaptera(const std::vector<TFtdiPorty>& adaptery, int numerPolaczenia) {
    // The first adapter with that number wins.
    for (const TFtdiPorty& a : adaptery)
        if (a.NumerPolaczenia == numerPolaczenia) return a.NumerSeryjny;
    return std::nullopt;
}

QString TekstCzasuKomunikatu(const QDateTime& czas) {
    const QString godzina = czas.time().toString(QStringLiteral("HH:mm:ss"));
    // An invalid date leaves the time alone; otherwise the date comes first, in the default
    // locale's short format.
    if (!czas.date().isValid()) return godzina;
    return QLocale().toString(czas.date(), QLocale::ShortFormat) + u' ' + godzina;
}
