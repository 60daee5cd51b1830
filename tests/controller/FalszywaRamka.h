#pragma once
// Replies whose payload hides a short frame of its own: a start byte, a header and
// a payload whose sum is zero, as a 0x55 in a long reply can begin by chance. The
// bytes are those on the line (after any scrambling), so the hidden frame is whole
// and valid for whoever reads the line from its start byte.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testy {

// Where the hidden frame lies in the reply: its first byte and one past its last.
struct FalszywaRamka {
    std::size_t od = 0;
    std::size_t koniec = 0;
};

// Writes an 8-byte frame (command, sub-command, two payload bytes) into `ramka` at
// `od`, inside its payload, and mends the outer frame's checksum so that both sums
// are zero.
inline FalszywaRamka WstawFalszywaRamke(std::vector<std::uint8_t>& ramka, std::size_t od,
                                        std::uint8_t komenda, std::uint8_t podkomenda) {
    const std::uint8_t wstawka[8] = {0x55, 0x00, 0x00, 0x02, komenda, podkomenda, 0x31, 0x07};
    for (std::size_t i = 0; i < 8; ++i)
        ramka.at(od + i) = wstawka[i];
    auto suma = [&](std::size_t a, std::size_t b) {
        std::uint8_t s = 0;
        for (std::size_t i = a; i < b; ++i)
            s = static_cast<std::uint8_t>(s + ramka[i]);
        return s;
    };
    ramka[od + 2] = static_cast<std::uint8_t>(-suma(od, od + 8));
    ramka[2] = 0;
    ramka[2] = static_cast<std::uint8_t>(-suma(0, ramka.size()));
    return FalszywaRamka{od, od + 8};
}

} // namespace testy
