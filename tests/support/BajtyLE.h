#pragma once
// Little-endian fields appended to a byte array, as hand-made ZIP records lay them out.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

class TBajtyLE {
public:
    explicit TBajtyLE(QByteArray& cel) : Cel(cel) {}
    void u16(std::uint16_t v) const { Dopisz(v); }
    void u32(std::uint32_t v) const { Dopisz(v); }
    void u64(std::uint64_t v) const { Dopisz(v); }

private:
    template <typename T> void Dopisz(T v) const {
        char b[sizeof v];
        qToLittleEndian(v, b);
        Cel.append(b, sizeof v);
    }
    QByteArray& Cel;
};
