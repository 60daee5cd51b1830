#pragma once
// Firmware images offered for upload: the archive carried inside the program
// (entries in its folder "Firmware/") and the image files of the "Firmware"
// folder beside the executable. An image is a 32-byte header followed by the
// body written to the controller; only the header fields below are read, the
// body is copied unchanged.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One image that fits the connected controller.
struct TPlikFimware {
    QString Tekst;  // left empty
    QString Nazwa;  // built-in: entry name without its folder; file: full path
    QString Wersja; // "b18.b19.b21" and ".b17" when byte 17 is neither 0 nor 255
    QDateTime Data; // image date from header bytes 22..27
    int Bajt15 = 0;
    int Bajt17 = 0; // identity number 1 .. 4 (bytes 17..20), compared with
    int Bajt18 = 0; // identification bytes 2..5 of the controller
    int Bajt19 = 0;
    int Bajt20 = 0;
    int Bajt21 = 0; // firmware number of the image (third part of the version)
    int Zrodlo = 0; // 0 built-in archive, 1 file
    int Bajt16 = 0;
};

namespace ObrazyFirmware {

inline constexpr int RozmiarNaglowka = 32;
inline constexpr int RozmiarStrony = 256;
inline constexpr int LiczbaStron = 224;
inline constexpr int RozmiarCiala = RozmiarStrony * LiczbaStron; // 0xE000
inline constexpr int ZrodloArchiwum = 0;
inline constexpr int ZrodloPlik = 1;
// The archive's folder of images; entry names are looked up, never used as paths.
inline constexpr char FolderArchiwum[] = "Firmware/";

// List entry from a header; bytes beyond the span read as 0.
TPlikFimware ZbudujWpis(std::span<const std::uint8_t> naglowek, const QString& nazwa, int zrodlo);
QString TekstWersji(std::span<const std::uint8_t> naglowek);
// Header identity numbers equal identification bytes 2..5.
bool PasujeDoIdentyfikacji(const TPlikFimware& plik, std::span<const std::uint8_t> identyfikacja);

// Every image of the archive's folder (one level, no sub-folders); an archive
// that cannot be opened gives none.
std::vector<TPlikFimware> WpisyArchiwum(const QByteArray& archiwum);
// Every regular file of the folder (no sub-folders, no links); the working
// folder is left as it is.
std::vector<TPlikFimware> WpisyFolderu(const QString& folder);
// Images that fit the identification, newest image date first.
std::vector<TPlikFimware> Dopasuj(std::vector<TPlikFimware> wpisy,
                                  std::span<const std::uint8_t> identyfikacja);

// The image (header and body, at most RozmiarNaglowka + RozmiarCiala bytes) of a
// listed entry; a shorter body is returned as it is. Empty with a reason when it is
// missing, unreadable or too short to hold its header.
std::optional<QByteArray> CzytajObraz(const TPlikFimware& plik, const QByteArray& archiwum, QString* blad);

} // namespace ObrazyFirmware
