/*
 * Implements the controller's side of the frame layer: a checksum that makes a whole frame sum to
 * zero, XOR chains that undo the program's write scrambling or apply reply scrambling, a frame
 * builder and an incremental frame cutter. Both chains take their first key from the key table at
 * byte 1 of the frame. ZbudujRamke fills the header with a zero checksum, scrambles a 0x22
 * payload, then sums the finished frame. OdbiornikRamek::Dodaj keeps unfinished bytes in Bufor
 * between calls.
 */
#include "RamkaSterownika.h"

#include "TablicaKluczy.h"

#include <algorithm>

namespace symulator {

// Example: bytes 0x55, 0x10, 0x00 sum to 0x65, so the result is 0x9B, and 0x65 + 0x9B wraps to
// zero.
std::uint8_t SumaUzupelniajaca(std::span<const std::uint8_t> bajty) {
    std::uint8_t suma = 0;
    for (std::uint8_t b : bajty)
        suma = static_cast<std::uint8_t>(suma + b);
    return static_cast<std::uint8_t>(-suma);
}

bool CzyZapisZaszyfrowany(std::uint8_t polecenie, std::uint8_t podpolecenie) {
    return (polecenie == 4 || polecenie == 5) && podpolecenie != 0xFF;
}

void OdszyfrujZapis(std::uint8_t bajt1, std::span<std::uint8_t> dane) {
    std::uint8_t klucz = TablicaKluczy[bajt1];
    for (std::uint8_t& b : dane) {
        b = static_cast<std::uint8_t>(b ^ klucz);
        // The next key is the plain byte just produced, so an error in one received byte carries
        // into every later plain byte.
        klucz = b;
    }
}

void ZaszyfrujOdpowiedz22(std::uint8_t bajt1, std::span<std::uint8_t> dane) {
    std::uint8_t klucz = TablicaKluczy[bajt1];
    for (std::size_t i = 0; i < dane.size(); ++i) {
        // The offset counts from the start of the frame, so the first payload byte is mixed with
        // 6.
        const auto x = static_cast<std::uint8_t>(dane[i] ^ ((DlugoscNaglowka + i) & 0xFF));
        dane[i] = static_cast<std::uint8_t>(x ^ klucz);
        // Chaining on x, not on the line byte, lets the program's x = byte ^ key recover exactly
        // this x.
        klucz = x;
    }
}

std::vector<std::uint8_t> ZbudujRamke(std::uint8_t polecenie, std::uint8_t podpolecenie,
                                      std::span<const std::uint8_t> dane, std::uint8_t bajtLosowy) {
    const std::size_t dlugosc = std::min(dane.size(), MaksymalneDane);
    std::vector<std::uint8_t> ramka(DlugoscNaglowka + dlugosc);
    ramka[0] = BajtStartu;
    // The two low bits hold length bits 8-9. Example: 300 bytes (0x12C) put 1 here and 0x2C in
    // byte 3.
    ramka[1] = static_cast<std::uint8_t>((bajtLosowy & 0xFC) | ((dlugosc >> 8) & 3));
    // Kept zero while summing, so the checksum written below covers every other byte.
    ramka[2] = 0;
    ramka[3] = static_cast<std::uint8_t>(dlugosc & 0xFF);
    ramka[4] = polecenie;
    ramka[5] = podpolecenie;
    std::copy_n(dane.begin(), dlugosc, ramka.begin() + DlugoscNaglowka);
    // Byte 1 is final by now and becomes the key; the checksum, computed next, covers the
    // scrambled bytes.
    if (polecenie == 0x22) ZaszyfrujOdpowiedz22(ramka[1], std::span(ramka).subspan(DlugoscNaglowka));
    ramka[2] = SumaUzupelniajaca(ramka);
    return ramka;
}

std::vector<Ramka> OdbiornikRamek::Dodaj(std::span<const std::uint8_t> bajty) {
    Bufor.insert(Bufor.end(), bajty.begin(), bajty.end());
    std::vector<Ramka> wynik;
    std::size_t poz = 0;
    while (true) {
        const auto start =
            std::find(Bufor.begin() + static_cast<std::ptrdiff_t>(poz), Bufor.end(), BajtStartu);
        // Bytes before the next start byte are counted as skipped. When no start byte is found,
        // all of them are, and the erase at the end drops them.
        LicznikPominietych += static_cast<int>(start - (Bufor.begin() + static_cast<std::ptrdiff_t>(poz)));
        poz = static_cast<std::size_t>(start - Bufor.begin());
        // An incomplete header or payload stays in Bufor for the next call.
        if (Bufor.size() - poz < DlugoscNaglowka) break;
        const std::size_t dlugosc = static_cast<std::size_t>(Bufor[poz + 1] & 3) << 8 | Bufor[poz + 3];
        if (Bufor.size() - poz < DlugoscNaglowka + dlugosc) break;
        const std::span<const std::uint8_t> cala(Bufor.data() + poz, DlugoscNaglowka + dlugosc);
        if (SumaUzupelniajaca(cala) != 0) {
            ++LicznikZlych;
            // Only the start byte is given up, so a start byte inside the bad frame can still
            // begin a good one.
            ++poz;
            continue;
        }
        Ramka r;
        r.Bajt1 = cala[1];
        r.Polecenie = cala[4];
        r.Podpolecenie = cala[5];
        r.Dane.assign(cala.begin() + DlugoscNaglowka, cala.end());
        // Descrambled after the checksum test, because the checksum covers the bytes as they were
        // on the line.
        if (CzyZapisZaszyfrowany(r.Polecenie, r.Podpolecenie)) OdszyfrujZapis(r.Bajt1, r.Dane);
        wynik.push_back(std::move(r));
        poz += cala.size();
    }
    Bufor.erase(Bufor.begin(), Bufor.begin() + static_cast<std::ptrdiff_t>(poz));
    return wynik;
}

} // namespace symulator
