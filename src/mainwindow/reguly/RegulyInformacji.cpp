/*
 * Applies the rules of the vehicle, controller, OBD and firmware pages as functions of their
 * arguments, with no state kept between calls. They take the callers' lists and give back the
 * rows, indices, keys and decisions that the pages apply.
 */
#include "RegulyInformacji.h"

#include <algorithm>
#include <cstdlib>

namespace RegulyInformacji {

std::vector<std::pair<QString, int>> OkresyPrzegladu(const QString& wylaczony) {
    // The switched-off entry comes first with 0, followed by six steps: seven entries in all.
    std::vector<std::pair<QString, int>> w{{wylaczony, 0}};
    for (int km : {1000, 2000, 5000, 10000, 15000, 20000})
        w.emplace_back(QString::number(km), km);
    return w;
}

int GodzinyPrzegladu(int interwalKm, int kmNaGodzine, int godzinyPracy) {
    // Integer division: 15000 km at 60 km per hour gives 250, plus the hours worked. A rate of 0
    // or less counts as 1.
    return interwalKm / std::max(1, kmNaGodzine) + godzinyPracy;
}

QString TekstCzasuDoPrzegladu(int godziny, int minutyPracy, int sekundyPracy) {
    const auto cyfry = [](int v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); };
    return cyfry(godziny, 4) + u'-' + cyfry(59 - minutyPracy, 2) + u'-' + cyfry(59 - sekundyPracy, 2);
}

std::vector<TWierszHistorii> WierszeHistorii(const std::vector<TRekordZmiana>& rekordy) {
    std::vector<TWierszHistorii> w;
    // No records give no rows, not even the first-change row.
    if (rekordy.empty()) return w;
    for (std::size_t i = 1; i < rekordy.size(); ++i)
        w.push_back({rekordy[i].Data, rekordy[i].Rodzaj, rekordy[i].KodKomputera, KolorHistorii});
    // Stable, so records with the same date keep their order.
    std::stable_sort(w.begin(), w.end(),
                     [](const TWierszHistorii& a, const TWierszHistorii& b) { return a.Data > b.Data; });
    // The first record always goes last, whatever its date.
    w.push_back({rekordy[0].Data, rekordy[0].Rodzaj, rekordy[0].KodKomputera, KolorPierwszejZmiany});
    return w;
}

std::array<int, 3> SzerokosciKolumnHistorii(int szerokosc) {
    // A fifth and a third of the width; the third column gets the rest less 25, never below 0. A
    // width of 300 gives 60, 100 and 115.
    const int a = szerokosc / 5, b = szerokosc / 3;
    return {a, b, std::max(0, szerokosc - a - b - 25)};
}

bool FirmwareZalecany(const std::vector<TPlikFimware>& lista, int numerFirmwareSterownika, bool bootloader) {
    // Only the front image is compared; an empty list or the boot loader never gives a
    // recommendation.
    return !lista.empty() && !bootloader && numerFirmwareSterownika < lista.front().Bajt21;
}

TDecyzjaUploadu DecyzjaUploadu(bool oczekuje, bool bootloader, int trybPracy) {
    // A pending upload is checked first, so it wins over the boot loader and the work mode.
    if (oczekuje) return TDecyzjaUploadu::Pomin;
    if (bootloader) return TDecyzjaUploadu::Oczekuj;
    switch (trybPracy) {
    case 1:
        return TDecyzjaUploadu::Oczekuj;
    case 2:
        return TDecyzjaUploadu::ZmienPaliwo;
    case 3:
    case 4:
        return TDecyzjaUploadu::Odmow;
    default:
        return TDecyzjaUploadu::Nic;
    }
}

std::optional<TStanProgramu> StanProgramu(int stan) {
    switch (stan) {
    case 0:
        return TStanProgramu{39, 0xFF00};
    case 1:
        return TStanProgramu{40, 255};
    case 2:
        return TStanProgramu{41, 255};
    default:
        return std::nullopt;
    }
}

namespace {
bool TenSamObraz(const TPlikFimware& a, const TPlikFimware& b) {
    // An image is matched by name, source and date, not by its place in the list.
    return a.Nazwa == b.Nazwa && a.Zrodlo == b.Zrodlo && a.Data == b.Data;
}
} // namespace

int WierszPoOdswiezeniu(const std::vector<TPlikFimware>& lista, const std::optional<TPlikFimware>& wybrany,
                        bool zalecany) {
    // When the chosen image is gone, the fallback is also row 1.
    if (zalecany || !wybrany) return 1;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (TenSamObraz(lista[i], *wybrany)) return static_cast<int>(i) + 1;
    return 1;
}

QString KluczPid(int numer) {
    // Only the low 16 bits are kept, with upper-case digits: 0x1A2B3 gives "A2B3".
    return QStringLiteral("%1").arg(numer & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

std::vector<int> WybranePidy(const std::vector<std::pair<int, bool>>& wiersze) {
    std::vector<int> w;
    for (const auto& [numer, zaznaczony] : wiersze)
        if (zaznaczony) w.push_back(std::abs(256 - numer));
    return w;
}

std::vector<QString> OpcjeNastawyObd(int id, const std::function<QString(const QString&)>& tekst17) {
    std::vector<QString> w;
    // Without a lookup, or with an id outside 0..999, there are no options; the check keeps the id
    // at three digits.
    if (!tekst17 || id < 0 || id > 999) return w;
    // Two-digit option numbers from 10 up: at most 90 options.
    for (int k = 10; k < 100; ++k) {
        // Id 5 asks for "00510", "00511" and so on. The first empty text ends the list, so no
        // option after a gap is read.
        const QString t = tekst17(QStringLiteral("%1%2").arg(id, 3, 10, QLatin1Char('0')).arg(k));
        if (t.isEmpty()) break;
        w.push_back(t);
    }
    return w;
}

std::optional<std::size_t> IndeksNastawyObd(const std::vector<TNastawaOBD>& nastawy, int id) {
    for (std::size_t i = 0; i < nastawy.size(); ++i)
        if (nastawy[i].Id == id && id != -1) return i;
    return std::nullopt;
}

bool ZnakPojazduDozwolony(QChar znak) {
    // Only codes 0x20..0xFF pass, so control characters and anything outside Latin-1 are refused.
    return znak.unicode() <= 0xFF && znak.unicode() >= 0x20;
}

} // namespace RegulyInformacji
