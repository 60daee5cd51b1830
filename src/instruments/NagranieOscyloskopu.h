#pragma once
// The oscilloscope's recording: raw live frames in one fixed 10 MiB buffer,
// either a ring of the frames received live or the frames of a loaded file.
// Frames are numbered 0 (oldest) .. Liczba() - 1 (newest) whichever it holds.
//
// The ring holds floor(10 MiB / frame size) frames; once full, each new frame
// replaces the oldest, so the display, the CSV export and a save always see
// exactly the frames received, in the order they came.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

class TNagranieOscyloskopu {
public:
    static constexpr int RozmiarBufora = 0xA00000;
    // The longest frame the link delivers (1023 payload bytes and the header).
    static constexpr int NajdluzszaRamka = 1029;

    TNagranieOscyloskopu();
    TNagranieOscyloskopu(const TNagranieOscyloskopu&) = delete;
    TNagranieOscyloskopu& operator=(const TNagranieOscyloskopu&) = delete;

    // Starts an empty live ring of frames of this size (1..NajdluzszaRamka; any
    // other size records nothing) and zeroes the whole buffer.
    void Start(int rozmiarRamki);
    // Appends one received frame: its first RozmiarRamki() bytes, the rest of a
    // shorter frame zeroed. Refused (false) in file mode, without a frame size,
    // and for an empty or longer than NajdluzszaRamka frame.
    bool Dodaj(std::span<const std::uint8_t> ramka);
    // Forgets the live frames (a loaded file stays).
    void Wyczysc();
    // Shows stored frames (file mode): the bytes go to the start of the buffer
    // and the whole frames among them are the recording; a partial frame at
    // the end is kept but never read. Refused (false, nothing changed) above
    // the buffer size, when empty, or without a frame size.
    bool Wczytaj(std::span<const std::uint8_t> dane, int rozmiarRamki);

    int RozmiarRamki() const { return RozmiarRamki_; }
    // Frames a live ring can hold; 0 without a frame size.
    int Pojemnosc() const { return Pojemnosc_; }
    // Frames held: the ring's count, or the file's whole frames.
    int Liczba() const {
        if (DlugoscDanych_ > 0) return RozmiarRamki_ > 0 ? DlugoscDanych_ / RozmiarRamki_ : 0;
        return LiczbaRamek_;
    }
    // Frames received since the live recording started or was cleared, those the
    // full ring has already dropped included (the file's whole frames in file
    // mode): the recording time counts these, so it goes on past a full ring.
    long long Odebrane() const { return TrybPliku() ? Liczba() : Odebrane_; }
    bool TrybPliku() const { return DlugoscDanych_ > 0; }
    int DlugoscDanych() const { return DlugoscDanych_; }

    // Frame i (0 oldest); empty outside 0..Liczba() - 1.
    std::span<const std::uint8_t> Ramka(int i) const {
        if (i < 0 || i >= Liczba()) return {};
        return {Bufor_.get() + static_cast<std::size_t>(Slot(i)) * static_cast<std::size_t>(RozmiarRamki_),
                static_cast<std::size_t>(RozmiarRamki_)};
    }
    // The frames in order as at most two runs of bytes (the second one empty
    // unless the ring has wrapped).
    std::array<std::span<const std::uint8_t>, 2> Fragmenty() const;
    // The frames in order as one block, Liczba() x RozmiarRamki() bytes.
    std::vector<std::uint8_t> Kopia() const;

private:
    int Slot(int i) const {
        const int s = Najstarszy_ + i;
        return s >= Pojemnosc_ ? s - Pojemnosc_ : s;
    }

    struct Zwolnij {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    // From calloc: zero pages that cost nothing until written.
    std::unique_ptr<std::uint8_t, Zwolnij> Bufor_;
    std::size_t Zapisane_ = 0; // bytes from the start that may be non-zero
    int RozmiarRamki_ = 0;
    int Pojemnosc_ = 0;
    int LiczbaRamek_ = 0; // live frames held
    long long Odebrane_ = 0;
    int Najstarszy_ = 0; // slot of frame 0
    int DlugoscDanych_ = 0;
};
