#pragma once
// A hand-made ZIP archive whose one entry is flagged for strong encryption
// (general purpose bits 0 and 6), which no ZIP library here can decrypt. Made
// byte by byte because no writer produces it on purpose.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

inline QByteArray ZipZSilnymSzyfrowaniem(const QByteArray& nazwa,
                                         const QByteArray& dane = QByteArray(32, '\x5A')) {
    QByteArray z;
    const auto u16 = [&z](std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        z.append(b, 2);
    };
    const auto u32 = [&z](std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        z.append(b, 4);
    };
    const std::uint16_t flagi = 0x0041; // encrypted, strong encryption
    const auto rozmiar = static_cast<std::uint32_t>(dane.size());
    const auto dlugoscNazwy = static_cast<std::uint16_t>(nazwa.size());

    u32(0x04034b50); // local header
    u16(50);
    u16(flagi);
    u16(0); // stored
    u16(0);
    u16(0);
    u32(0); // CRC
    u32(rozmiar);
    u32(rozmiar);
    u16(dlugoscNazwy);
    u16(0);
    z += nazwa;
    z += dane;

    const auto katalog = static_cast<std::uint32_t>(z.size());
    u32(0x02014b50); // central directory
    u16(50);
    u16(50);
    u16(flagi);
    u16(0);
    u16(0);
    u16(0);
    u32(0);
    u32(rozmiar);
    u32(rozmiar);
    u16(dlugoscNazwy);
    u16(0);
    u16(0);
    u16(0);
    u16(0);
    u32(0);
    u32(0); // local header at 0
    z += nazwa;
    const auto dlugoscKatalogu = static_cast<std::uint32_t>(z.size()) - katalog;

    u32(0x06054b50); // end of central directory
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    u32(dlugoscKatalogu);
    u32(katalog);
    u16(0);
    return z;
}
