#pragma once
// The frame layer as the controller sees it. Written apart from the program's own
// frame code on purpose: only the key table is shared, so a mistake on one side shows
// up as a failed exchange instead of cancelling itself out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace symulator {

inline constexpr std::uint8_t BajtStartu = 0x55;
inline constexpr std::size_t DlugoscNaglowka = 6;
// Ten bits of length in byte 1 (bits 0-1) and byte 3.
inline constexpr std::size_t MaksymalneDane = 1023;

// One frame with its payload as the controller understands it (descrambled).
struct Ramka {
    std::uint8_t Bajt1 = 0;
    std::uint8_t Polecenie = 0;
    std::uint8_t Podpolecenie = 0;
    std::vector<std::uint8_t> Dane;

    std::uint16_t Klucz() const { return static_cast<std::uint16_t>(Polecenie << 8 | Podpolecenie); }
};

// Two's complement of the 8-bit sum, so that the sum of the whole frame is zero.
std::uint8_t SumaUzupelniajaca(std::span<const std::uint8_t> bajty);

// Writes of commands 4 and 5 arrive scrambled (firmware pages 04/FF excepted).
bool CzyZapisZaszyfrowany(std::uint8_t polecenie, std::uint8_t podpolecenie);
// Inverse of the program's write scrambling: key = table[byte 1], then each plain
// byte is the received byte XOR key and becomes the next key.
void OdszyfrujZapis(std::uint8_t bajt1, std::span<std::uint8_t> dane);
// Replies with command 0x22 are scrambled so that the program's rule
// x = byte ^ key; key = x; plain = x ^ (offset & 0xFF) gives the plain bytes back.
void ZaszyfrujOdpowiedz22(std::uint8_t bajt1, std::span<std::uint8_t> dane);

// Builds a complete frame on the line: header, payload (scrambled for command 0x22),
// checksum. bajtLosowy supplies bits 2-7 of byte 1. Payloads above 1023 bytes are cut.
std::vector<std::uint8_t> ZbudujRamke(std::uint8_t polecenie, std::uint8_t podpolecenie,
                                      std::span<const std::uint8_t> dane, std::uint8_t bajtLosowy);

// Cuts a byte stream into frames. Bytes before a start byte are skipped; a frame
// whose checksum fails costs only its start byte, and the search goes on from the
// next byte, so a good frame hidden behind garbage is still found.
class OdbiornikRamek {
public:
    // Appends bytes and returns every frame completed by them, payload descrambled.
    std::vector<Ramka> Dodaj(std::span<const std::uint8_t> bajty);
    // A pause on the line: a frame left half-received will never be completed.
    void Przerwa() { Bufor.clear(); }
    bool CzyNiepelnaRamka() const { return !Bufor.empty(); }
    int ZleRamki() const { return LicznikZlych; }
    int PominieteBajty() const { return LicznikPominietych; }

private:
    std::vector<std::uint8_t> Bufor;
    int LicznikZlych = 0;
    int LicznikPominietych = 0;
};

} // namespace symulator
