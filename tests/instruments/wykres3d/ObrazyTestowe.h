/*
 * Owns every byte array the chart reads from a controller and hands them out together as one
 * TObrazyWykresu of spans. Anything the chart writes through those spans therefore lands back in
 * these arrays, where a test can check it. The helpers write and read curve points in Nastawy and
 * map cells by record and byte.
 */
#pragma once
// Controller images for the map chart's tests and benchmarks, owned here, with
// the controller object's starting values.
#include "TObrazyWykresu.h"
#include "Wykres3D.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace testy {

struct TObrazyTestowe {
    using Mapa = std::array<std::uint8_t, TObrazyWykresu::RozmiarMapy>;
    std::array<std::uint8_t, 256> Mnoznik{};
    std::array<std::uint8_t, 256> Nastawy{};
    std::array<std::uint8_t, 256> TablicaKorekty{};
    Mapa KorektaObrotow{};
    std::array<Mapa, 4> MapyObd{};
    Mapa MapaBenzyny{};
    Mapa MapaGazu{};
    std::array<std::uint8_t, 1024> SumyCisnien{};
    std::array<std::uint8_t, 1024> CisnieniaGazu{};
    int Rekordy = 20;
    int BajtyRekordu = 25;

    // Mnoznik and TablicaKorekty start at 128 and KorektaObrotow at 100; every other byte starts
    // at zero.
    TObrazyTestowe() {
        Mnoznik.fill(128);
        TablicaKorekty.fill(128);
        KorektaObrotow.fill(100);
    }
    // With copying deleted, every span O() hands out points into this one object, which must
    // outlive those views.
    TObrazyTestowe(const TObrazyTestowe&) = delete;
    TObrazyTestowe& operator=(const TObrazyTestowe&) = delete;

    TObrazyWykresu O() {
        using M = std::span<std::uint8_t, TObrazyWykresu::RozmiarMapy>;
        return TObrazyWykresu{std::span<std::uint8_t, 256>(Mnoznik),
                              std::span<std::uint8_t, 256>(Nastawy),
                              M(KorektaObrotow),
                              {M(MapyObd[0]), M(MapyObd[1]), M(MapyObd[2]), M(MapyObd[3])},
                              std::span<std::uint8_t, 256>(TablicaKorekty),
                              M(MapaBenzyny),
                              M(MapaGazu),
                              std::span<std::uint8_t, 1024>(SumyCisnien),
                              std::span<std::uint8_t, 1024>(CisnieniaGazu),
                              Rekordy,
                              BajtyRekordu};
    }

    // Multiplier curve point k (x at setting 64 + 2k); point 15 is the end point.
    void PunktM(int k, int x, int y) {
        // Each point takes two bytes starting at 64 + 2k, so k = 15 writes settings 94 and 95.
        Nastawy[static_cast<std::size_t>(64 + 2 * k)] = static_cast<std::uint8_t>(x);
        Nastawy[static_cast<std::size_t>(65 + 2 * k)] = static_cast<std::uint8_t>(y);
    }
    int MX(int k) const { return Nastawy[static_cast<std::size_t>(64 + 2 * k)]; }
    int MY(int k) const { return Nastawy[static_cast<std::size_t>(65 + 2 * k)]; }
    // Correction curve point k of the curve at settings offset c.
    void PunktK(int c, int k, int x, int y) {
        // Same layout from offset c: c = 144 with k = 7 writes settings 158 and 159.
        Nastawy[static_cast<std::size_t>(c + 2 * k)] = static_cast<std::uint8_t>(x);
        Nastawy[static_cast<std::size_t>(c + 1 + 2 * k)] = static_cast<std::uint8_t>(y);
    }
    int KX(int c, int k) const { return Nastawy[static_cast<std::size_t>(c + 2 * k)]; }
    int KY(int c, int k) const { return Nastawy[static_cast<std::size_t>(c + 1 + 2 * k)]; }
    // Records are 32 bytes apart, so record 5, byte 10 is index 170. A reference is returned so
    // that tests can write the cell.
    std::uint8_t& Komorka(Mapa& m, int rekord, int bajt) {
        return m[static_cast<std::size_t>(rekord * 32 + bajt)];
    }

    // A Standard curve: (0,120) (30,118) (60,110) (100,104) (120,102), end (200,98).
    void KrzywaStandard() {
        // Setting 63 is 0 here, and the key tests set it to 1 for PRO. Points 5 to 14 are left as
        // they were, which is zero on a fresh object.
        Nastawy[63] = 0;
        PunktM(0, 0, 120);
        PunktM(1, 30, 118);
        PunktM(2, 60, 110);
        PunktM(3, 100, 104);
        PunktM(4, 120, 102);
        PunktM(15, 200, 98);
    }
};

} // namespace testy

namespace wykres3d {
// Lets gtest print events as (Kod, A, B) in failure messages. Argument-dependent lookup finds it
// because it sits in wykres3d beside the type.
inline void PrintTo(const TZdarzenieWykresu& z, std::ostream* os) {
    *os << "(" << z.Kod << ", " << z.A << ", " << z.B << ")";
}
} // namespace wykres3d
