#pragma once
// A hand-made ZIP archive of a few bytes whose one entry claims 4 GiB in its
// directory record: either as the 32-bit size 0xFFFFFFFF without the ZIP64 record
// that value announces, or as a well-formed ZIP64 record of exactly 4 GiB. The
// stored bytes are only the few given; no test ever writes 4 GiB.
#include "BajtyLE.h"

#include <QByteArray>
#include <cstdint>

enum class RodzajOlbrzyma {
    Bez64, // 0xFFFFFFFF in the 32-bit fields, no ZIP64 extra field
    Zip64, // ZIP64 extra field saying 4 GiB exactly
};

inline QByteArray ZipZOlbrzymimWpisem(const QByteArray& nazwa, RodzajOlbrzyma rodzaj,
                                      const QByteArray& dane = QByteArray("hello")) {
    QByteArray z;
    const TBajtyLE le(z);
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
        le.u16(0x0001); // ZIP64 extended information
        le.u16(16);
        le.u64(std::uint64_t(1) << 32); // uncompressed: 4 GiB
        le.u64(rozmiar);                // compressed: the bytes stored
    };

    le.u32(0x04034b50); // local header
    le.u16(wersja);
    le.u16(0);
    le.u16(0); // stored
    le.u16(0);
    le.u16(0);
    le.u32(crc);
    le.u32(skompresowany32);
    le.u32(rozmiar32);
    le.u16(dlugoscNazwy);
    le.u16(dlugoscDodatku);
    z += nazwa;
    dodatek();
    z += dane;

    const auto katalog = static_cast<std::uint32_t>(z.size());
    le.u32(0x02014b50); // central directory
    le.u16(wersja);
    le.u16(wersja);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u32(crc);
    le.u32(skompresowany32);
    le.u32(rozmiar32);
    le.u16(dlugoscNazwy);
    le.u16(dlugoscDodatku);
    le.u16(0);
    le.u16(0);
    le.u16(0);
    le.u32(0);
    le.u32(0); // local header at 0
    z += nazwa;
    dodatek();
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
