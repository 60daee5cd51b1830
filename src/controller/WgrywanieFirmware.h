#pragma once
// The firmware upload as a state machine of its own. Idle until an image is
// given; then page 0, 1, ... 223 go out one at a time, each only after the
// controller has echoed the page before it. A late or repeated acknowledgement
// (the echo of another page) moves nothing. The controller object owns one, asks
// it for the page to send and hands it every acknowledgement; the link, the events
// and the boot loader stay with the controller object.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TWgrywanieFirmware {
public:
    static constexpr int LiczbaStron = 224;
    static constexpr int RozmiarStrony = 256;

    // What an acknowledgement means for the upload.
    enum class TPotwierdzenie {
        Pominiete, // no upload runs, or the echo is not the page being written
        Nastepna,  // the page is taken: NastepnaStrona() moves on
        Ostatnia,  // the last page is taken: Zakoncz() ends the upload
    };

    TWgrywanieFirmware() : Obraz(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0) {}

    // Starts with the image body (cut or zero-filled to 224 pages) at page 0.
    void Rozpocznij(std::span<const std::uint8_t> cialo);
    bool Trwa() const { return Aktywne; }
    // The page being written (0..223); it stays where it was after an upload was cut.
    int Strona() const { return NumerStrony; }
    // Copies the page being written into the page buffer and returns its number.
    int PrzygotujStrone();
    const std::array<std::uint8_t, RozmiarStrony>& BuforStrony() const { return Bufor; }
    // The acknowledgement's payload (byte 0: the page the controller took).
    TPotwierdzenie Potwierdzenie(std::span<const std::uint8_t> dane) const;
    void NastepnaStrona() { ++NumerStrony; }
    // The upload is complete: idle again at page 0.
    void Zakoncz();
    // Cuts a running upload; false when none ran. The page number is kept.
    bool Przerwij();

private:
    bool Aktywne = false;
    int NumerStrony = 0;
    std::vector<std::uint8_t> Obraz;
    std::array<std::uint8_t, RozmiarStrony> Bufor{};
};
