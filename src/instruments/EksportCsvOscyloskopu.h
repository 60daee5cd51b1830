#pragma once
// The oscilloscope recording as CSV text: one ";"-separated line per frame,
// UTF-8 with CRLF line ends. QtCore only; the caller hands over a copy of the
// frames taken when the export starts, so live frames arriving meanwhile
// change nothing.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace EksportCsvOscyloskopu {

// Live-parameter ids whose long names head the columns after the first
// ("Working mode"), in column order.
inline constexpr std::array<int, 26> IdKolumn = {1,  2,  3,  4,  7,  8,  9,  5,  6,  10, 13, 14, 15,
                                                 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

struct TUstawienia {
    QStringList Naglowek;      // "Working mode", then the long names of IdKolumn
    double SkalaBenzyny = 0.0; // ms per unit of the petrol injection times (identification byte 82 x 0.001)
    double SkalaGazu = 0.0;    // the same for gas (byte 83 x 0.001)
    QChar SeparatorDziesietny = u'.';
};

// One frame's line without its line end; empty for a frame whose parameter
// block is empty or missing (nothing was measured). A value the frame does
// not carry leaves its field empty; injectors follow as long as the frame and
// its injection block hold them, at most eight.
QByteArray Wiersz(std::span<const std::uint8_t> ramka, const TUstawienia& ustawienia);

enum class TWynik { Zapisano, Przerwano, Blad };
struct TRaport {
    TWynik Wynik = TWynik::Blad;
    QString Blad; // the system's reason when Blad
    int Wiersze = 0;
};

// Writes the header and one line per whole frame of `ramki` (a partial frame
// at the end is left out). The text goes out in blocks through TZapisPliku:
// memory stays bounded, and a failed or cancelled export leaves no file, an
// older file of the same name untouched. `postep` hears (frames done, frames)
// every few thousand frames and at the end; `przerwij` is asked as often and
// cancels the export when it answers true.
TRaport Zapisz(const QString& sciezka, std::span<const std::uint8_t> ramki, int rozmiarRamki,
               const TUstawienia& ustawienia, const std::function<void(int, int)>& postep = {},
               const std::function<bool()>& przerwij = {});

} // namespace EksportCsvOscyloskopu
