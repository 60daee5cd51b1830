/*
 * Lists the firmware images offered for upload, from the built-in archive and from a folder, and
 * reads a chosen one back. WpisyArchiwum and WpisyFolderu turn each image's 32-byte header into a
 * list entry, zero-padding a short header. Dopasuj keeps the entries whose identity bytes match
 * the controller's identification and sorts them newest first. CzytajObraz then re-reads the
 * chosen image by its Zrodlo and Nazwa, opening the archive again for each call rather than
 * keeping it open.
 */
#include "ObrazyFirmware.h"

#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ObrazyFirmware {
namespace {

// Firmware entries are tens of kilobytes; anything far larger is not an image
// and is not inflated.
constexpr qint64 LimitWpisu = 4 * 1024 * 1024;

// A bounded read: an index past the span gives 0, so a short header decodes with zero fields
// instead of reading out of range.
int B(std::span<const std::uint8_t> n, std::size_t i) {
    return i < n.size() ? n[i] : 0;
}

std::span<const std::uint8_t> Bajty(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

// An empty archive is refused before opening. The reason is written only when `blad` is non-null,
// and every archive opened here gets LimitWpisu as its entry limit.
std::unique_ptr<platform::ZipArchive> OtworzArchiwum(const QByteArray& archiwum, QString* blad) {
    if (archiwum.isEmpty()) {
        if (blad) *blad = QStringLiteral("brak archiwum");
        return nullptr;
    }
    auto zip = platform::ZipArchive::openMemory(archiwum, blad);
    if (zip) zip->setEntryLimit(LimitWpisu);
    return zip;
}

// A regular file that is not a link; nothing else in the folder is opened.
bool ZwyklyPlik(const QFileInfo& info) {
    return info.exists() && info.isFile() && !info.isSymLink();
}

} // namespace

// Example: bytes 18, 19, 21 = 3, 1, 7 give "3.1.7". Byte 17 = 2 adds ".2", while 0 or 255 adds
// nothing.
QString TekstWersji(std::span<const std::uint8_t> n) {
    QString t = QStringLiteral("%1.%2.%3").arg(B(n, 18)).arg(B(n, 19)).arg(B(n, 21));
    const int b17 = B(n, 17);
    if (b17 != 0 && b17 != 255) t += QStringLiteral(".%1").arg(b17);
    return t;
}

TPlikFimware ZbudujWpis(std::span<const std::uint8_t> n, const QString& nazwa, int zrodlo) {
    TPlikFimware p;
    p.Nazwa = nazwa;
    p.Wersja = TekstWersji(n);
    // An impossible date (month 0, day 31 of February) gives an invalid value,
    // which sorts as the oldest.
    p.Data = QDateTime(QDate(B(n, 22) + 2000, B(n, 23), B(n, 24)), QTime(B(n, 25), B(n, 26), B(n, 27)));
    p.Bajt15 = B(n, 15);
    p.Bajt16 = B(n, 16);
    p.Bajt17 = B(n, 17);
    p.Bajt18 = B(n, 18);
    p.Bajt19 = B(n, 19);
    p.Bajt20 = B(n, 20);
    p.Bajt21 = B(n, 21);
    p.Zrodlo = zrodlo;
    return p;
}

// Header bytes 17..20 must equal identification bytes 2..5 one for one; a mismatch in any of the
// four drops the entry.
bool PasujeDoIdentyfikacji(const TPlikFimware& p, std::span<const std::uint8_t> id) {
    return p.Bajt17 == B(id, 2) && p.Bajt18 == B(id, 3) && p.Bajt19 == B(id, 4) && p.Bajt20 == B(id, 5);
}

std::vector<TPlikFimware> WpisyArchiwum(const QByteArray& archiwum) {
    std::vector<TPlikFimware> wpisy;
    auto zip = OtworzArchiwum(archiwum, nullptr);
    if (!zip) return wpisy;
    const QString folder = QString::fromLatin1(FolderArchiwum);
    for (const QString& wpis : zip->entryNames()) {
        // The folder prefix is matched case-insensitively, and `mid` strips its length so Nazwa is
        // the bare entry name.
        if (!wpis.startsWith(folder, Qt::CaseInsensitive)) continue;
        const QString nazwa = wpis.mid(folder.size());
        // Folder entries and anything deeper than the folder itself are not images.
        if (nazwa.isEmpty() || nazwa.contains(QLatin1Char('/')) || nazwa.contains(QLatin1Char('\\')))
            continue;
        // An entry that cannot be read stays listed with a zero header, so the
        // list names every image the archive holds.
        QByteArray naglowek(RozmiarNaglowka, '\0');
        if (const auto dane = zip->read(wpis)) {
            // At most RozmiarNaglowka bytes are copied; a shorter entry leaves the rest of the
            // header zero.
            const qsizetype n = std::min<qsizetype>(dane->size(), RozmiarNaglowka);
            std::copy_n(dane->constData(), n, naglowek.data());
        }
        wpisy.push_back(ZbudujWpis(Bajty(naglowek), nazwa, ZrodloArchiwum));
    }
    return wpisy;
}

std::vector<TPlikFimware> WpisyFolderu(const QString& folder) {
    std::vector<TPlikFimware> wpisy;
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return wpisy;
    // Hidden files are listed but links are not, and the name order fixes the order that
    // stable_sort in Dopasuj keeps for equal dates.
    const QFileInfoList pliki = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : pliki) {
        if (!ZwyklyPlik(info)) continue;
        QFile f(info.absoluteFilePath());
        // A file that cannot be opened is skipped, unlike an unreadable archive entry, which stays
        // listed.
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray naglowek = f.read(RozmiarNaglowka);
        // Pads a short read up to the header size, so ZbudujWpis always sees 32 bytes.
        naglowek.append(QByteArray(RozmiarNaglowka - naglowek.size(), '\0'));
        // The absolute path is kept as Nazwa because CzytajObraz opens the file again by it.
        wpisy.push_back(ZbudujWpis(Bajty(naglowek), info.absoluteFilePath(), ZrodloPlik));
    }
    return wpisy;
}

std::vector<TPlikFimware> Dopasuj(std::vector<TPlikFimware> wpisy,
                                  std::span<const std::uint8_t> identyfikacja) {
    // Entries are filtered before sorting, so only matching images are ordered.
    std::erase_if(wpisy, [&](const TPlikFimware& p) { return !PasujeDoIdentyfikacji(p, identyfikacja); });
    std::stable_sort(wpisy.begin(), wpisy.end(), [](const TPlikFimware& a, const TPlikFimware& b) {
        // Entries with a valid date come before invalid ones; among valid dates the later one
        // comes first.
        if (a.Data.isValid() != b.Data.isValid()) return a.Data.isValid();
        return a.Data > b.Data;
    });
    return wpisy;
}

std::optional<QByteArray> CzytajObraz(const TPlikFimware& plik, const QByteArray& archiwum, QString* blad) {
    auto odmowa = [blad](const QString& t) -> std::optional<QByteArray> {
        if (blad) *blad = t;
        return std::nullopt;
    };
    constexpr int Calosc = RozmiarNaglowka + RozmiarCiala;
    QByteArray dane;
    if (plik.Zrodlo == ZrodloArchiwum) {
        // The entry name is checked again here, because the path inside the archive is rebuilt
        // from FolderArchiwum plus this name.
        if (plik.Nazwa.isEmpty() || plik.Nazwa.contains(QLatin1Char('/')) ||
            plik.Nazwa.contains(QLatin1Char('\\')))
            return odmowa(QStringLiteral("Niepoprawna nazwa obrazu firmware: ") + plik.Nazwa);
        QString powod;
        auto zip = OtworzArchiwum(archiwum, &powod);
        if (!zip) return odmowa(QStringLiteral("Nie można otworzyć archiwum firmware: ") + powod);
        const auto wpis = zip->read(QString::fromLatin1(FolderArchiwum) + plik.Nazwa);
        if (!wpis)
            return odmowa(QStringLiteral("Nie można odczytać obrazu firmware ") + plik.Nazwa + ": " +
                          zip->errorString());
        // Caps the image at header plus body: 32 + 57344 = 57376 bytes; anything beyond that is
        // not returned.
        dane = wpis->left(Calosc);
    } else if (plik.Zrodlo == ZrodloPlik) {
        const QFileInfo info(plik.Nazwa);
        if (!ZwyklyPlik(info)) return odmowa(QStringLiteral("Brak pliku firmware: ") + plik.Nazwa);
        QFile f(info.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return odmowa(QStringLiteral("Nie można otworzyć pliku firmware ") + plik.Nazwa + ": " +
                          f.errorString());
        dane = f.read(Calosc);
    } else {
        // Any Zrodlo other than ZrodloArchiwum or ZrodloPlik is refused with a reason.
        return odmowa(QStringLiteral("Nieznane źródło obrazu firmware"));
    }
    // A shorter body is sent with the rest of its pages zero; without a whole header
    // there is no identity to check it against.
    if (dane.size() < RozmiarNaglowka)
        return odmowa(QStringLiteral("Obraz firmware za krótki na nagłówek (%1 z %2 bajtów): ")
                          .arg(dane.size())
                          .arg(RozmiarNaglowka) +
                      plik.Nazwa);
    return dane;
}

} // namespace ObrazyFirmware
