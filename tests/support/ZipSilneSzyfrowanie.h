#pragma once
// A hand-made ZIP archive whose one entry is flagged for strong encryption
// (general purpose bits 0 and 6), which no ZIP library here can decrypt. Made
// byte by byte because no writer produces it on purpose.
#include "BajtyLE.h"

#include <QByteArray>
#include <cstdint>

inline QByteArray ZipZSilnymSzyfrowaniem(const QByteArray& nazwa,
                                         const QByteArray& dane = QByteArray(32, '\x5A')) {
    QByteArray z;
    const TBajtyLE le(z);
    const std::uint16_t flagi = 0x0041; // encrypted, strong encryption
    const auto rozmiar = static_cast<std::uint32_t>(dane.size());
    const auto dlugoscNazwy = static_cast<std::uint16_t>(nazwa.size());

    le.u32(0x04034b50); // local header
    le.u16(50);
    le.u16(flagi);
    le.u16(0); // stored
    le.u16(0);
    le.u16(0);
    le.u32(0); // CRC
    le.u32(rozmiar);
    le.u32(rozmiar);
    le.u16(dlugoscNazwy);
    le.u16(0);
    z += nazwa;
    z += dane;

    const auto katalog = static_cast<std::uint32_t>(z.size());
    le.u32(0x02014b50); // central directory
    le.u16(50);
    le.u16(50);
    le.u16(flagi);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u32(0);
    le.u32(rozmiar);
    le.u32(rozmiar);
    le.u16(dlugoscNazwy);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u32(0);
    le.u32(0); // local header at 0
    z += nazwa;
    const auto dlugoscKatalogu = static_cast<std::uint32_t>(z.size()) - katalog;

    le.u32(0x06054b50); // end of central directory
    le.u16(0);
    le.u16(0);
    le.u16(1);
    le.u16(1);
    le.u32(dlugoscKatalogu);
    le.u32(katalog);
    le.u16(0);
    return z;
}
