#pragma once
// A hand-made ZIP archive of a few bytes whose one entry claims 4 GiB in its
// directory record: either as the 32-bit size 0xFFFFFFFF without the ZIP64 record
// that value announces, or as a well-formed ZIP64 record of exactly 4 GiB. The
// stored bytes are only the few given; no test ever writes 4 GiB.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

enum class RodzajOlbrzyma {
    Bez64, // 0xFFFFFFFF in the 32-bit fields, no ZIP64 extra field
    Zip64, // ZIP64 extra field saying 4 GiB exactly
};

inline QByteArray ZipZOlbrzymimWpisem(const QByteArray& nazwa, RodzajOlbrzyma rodzaj,
                                      const QByteArray& dane = QByteArray("hello")) {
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
    const auto u64 = [&z](std::uint64_t v) {
        char b[8];
        qToLittleEndian(v, b);
        z.append(b, 8);
    };
    const bool zip64 = rodzaj == RodzajOlbrzyma::Zip64;
    // No reader gets as far as the bytes: the size is refused first.
    const std::uint32_t crc = 0;
    const auto rozmiar = static_cast<std::uint32_t>(dane.size());
    const std::uint16_t wersja = zip64 ? 45 : 20;
    const std::uint32_t rozmiar32 = 0xFFFFFFFFu;
    const std::uint32_t skompresowany32 = zip64 ? 0xFFFFFFFFu : rozmiar;
    const auto dlugoscNazwy = static_cast<std::uint16_t>(nazwa.size());
    const std::uint16_t dlugoscDodatku = zip64 ? 20 : 0;
    const auto dodatek = [&] {
        if (!zip64) return;
        u16(0x0001); // ZIP64 extended information
        u16(16);
        u64(std::uint64_t(1) << 32); // uncompressed: 4 GiB
        u64(rozmiar);                // compressed: the bytes stored
    };

    u32(0x04034b50); // local header
    u16(wersja);
    u16(0);
    u16(0); // stored
    u16(0);
    u16(0);
    u32(crc);
    u32(skompresowany32);
    u32(rozmiar32);
    u16(dlugoscNazwy);
    u16(dlugoscDodatku);
    z += nazwa;
    dodatek();
    z += dane;

    const auto katalog = static_cast<std::uint32_t>(z.size());
    u32(0x02014b50); // central directory
    u16(wersja);
    u16(wersja);
    u16(0);
    u16(0);
    u16(0);
    u16(0);
    u32(crc);
    u32(skompresowany32);
    u32(rozmiar32);
    u16(dlugoscNazwy);
    u16(dlugoscDodatku);
    u16(0);
    u16(0);
    u16(0);
    u32(0);
    u32(0); // local header at 0
    z += nazwa;
    dodatek();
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
