#pragma once
// The controller images that the map chart reads and edits in place, each under
// its own name. The chart once reached them as fixed distances from the settings
// image; naming them means no code relies on how the controller object lays its
// members out. Standard library only: the chart's pure code includes this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct TObrazyWykresu {
    static constexpr std::size_t KrokRekordu = 32;
    static constexpr std::size_t RozmiarMapy = KrokRekordu * KrokRekordu;
    static constexpr std::size_t LiczbaPrzedzialow = 256; // per-bin tables: engine speed / 25

    // Multiplier lookup: entry x (0..255) = multiplier of the curve at x.
    std::span<std::uint8_t, 256> Mnoznik;
    // Settings image: byte n = setting n (curves, multipliers, feature bits).
    std::span<std::uint8_t, 256> Nastawy;
    // Rpm correction: 32 records of 32 bytes; records are engine-speed columns,
    // bytes load rows; 100 is neutral.
    std::span<std::uint8_t, RozmiarMapy> KorektaObrotow;
    // The four OBD correction tables, filled from live frames.
    std::array<std::span<std::uint8_t, RozmiarMapy>, 4> MapyObd;
    // The shared 256-entry correction lookup (also where a read correction page lands).
    std::span<std::uint8_t, 256> TablicaKorekty;
    // Collected petrol and gas maps, arranged like the rpm correction; time in 0.1 ms.
    std::span<std::uint8_t, RozmiarMapy> MapaBenzyny;
    std::span<std::uint8_t, RozmiarMapy> MapaGazu;
    // Per engine-speed bin, little-endian int32 each: the last sum of the two
    // pressures, and the last gas pressure. They travel in saved files.
    std::span<std::uint8_t, 4 * LiczbaPrzedzialow> SumyCisnien;
    std::span<std::uint8_t, 4 * LiczbaPrzedzialow> CisnieniaGazu;
    // Map shape from the identification: records kept (byte 77) and bytes used
    // per record (byte 78). Cells sent to the controller are numbered
    // record x BajtyRekordu + byte.
    int Rekordy = 0;
    int BajtyRekordu = 0;
};
