/*
 * Keeps one calloc'd 10 MiB buffer either as a ring of fixed-size slots or as a loaded file image.
 * Start sets the slot size and clears the ring. Dodaj fills the next slot and, once the ring is
 * full, advances the oldest. Wczytaj copies a file in and switches to file mode (DlugoscDanych_ >
 * 0). Fragmenty and Kopia hand out the frames oldest first, and Zapisane_ bounds the bytes that
 * clearing must touch.
 */
#include "NagranieOscyloskopu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

TNagranieOscyloskopu::TNagranieOscyloskopu()
    : Bufor_(static_cast<std::uint8_t*>(std::calloc(RozmiarBufora, 1))) {
    // A calloc failure becomes the usual allocation exception, so a constructed object always owns
    // a buffer.
    if (!Bufor_) throw std::bad_alloc();
}

void TNagranieOscyloskopu::Start(int rozmiarRamki) {
    const bool dobry = rozmiarRamki >= 1 && rozmiarRamki <= NajdluzszaRamka;
    RozmiarRamki_ = dobry ? rozmiarRamki : 0;
    // Example: 100-byte frames give 10485760 / 100 = 104857 slots.
    Pojemnosc_ = dobry ? RozmiarBufora / rozmiarRamki : 0;
    LiczbaRamek_ = 0;
    Odebrane_ = 0;
    Najstarszy_ = 0;
    // Resetting the data length leaves file mode, so Dodaj accepts frames again.
    DlugoscDanych_ = 0;
    // Only what was written is cleared: pages never used stay untouched.
    std::memset(Bufor_.get(), 0, Zapisane_);
    Zapisane_ = 0;
}

bool TNagranieOscyloskopu::Dodaj(std::span<const std::uint8_t> ramka) {
    if (TrybPliku() || Pojemnosc_ <= 0 || ramka.empty() || ramka.size() > NajdluzszaRamka) return false;
    int slot;
    if (LiczbaRamek_ < Pojemnosc_) {
        // Until the ring is full, the slot after the newest is used; Slot wraps the index past
        // Pojemnosc_.
        slot = Slot(LiczbaRamek_);
        ++LiczbaRamek_;
    } else {
        // A full ring overwrites its oldest slot and moves frame 0 on by one, so the count stays
        // at Pojemnosc_.
        slot = Najstarszy_;
        Najstarszy_ = Slot(1);
    }
    std::uint8_t* cel =
        Bufor_.get() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(RozmiarRamki_);
    const std::size_t ile = std::min(ramka.size(), static_cast<std::size_t>(RozmiarRamki_));
    std::memcpy(cel, ramka.data(), ile);
    // Zeroing the tail keeps a shorter frame from showing bytes left by the slot's previous frame.
    std::memset(cel + ile, 0, static_cast<std::size_t>(RozmiarRamki_) - ile);
    ++Odebrane_;
    // Zapisane_ grows to the end of the highest slot written, which limits the memset in Start.
    Zapisane_ = std::max(Zapisane_, static_cast<std::size_t>(cel - Bufor_.get()) +
                                        static_cast<std::size_t>(RozmiarRamki_));
    return true;
}

void TNagranieOscyloskopu::Wyczysc() {
    if (TrybPliku()) return;
    // The bytes stay in the buffer and Zapisane_ still covers them; only the count and the ring
    // start reset.
    LiczbaRamek_ = 0;
    Odebrane_ = 0;
    Najstarszy_ = 0;
}

bool TNagranieOscyloskopu::Wczytaj(std::span<const std::uint8_t> dane, int rozmiarRamki) {
    if (dane.empty() || dane.size() > RozmiarBufora || rozmiarRamki < 1 || rozmiarRamki > NajdluzszaRamka)
        return false;
    RozmiarRamki_ = rozmiarRamki;
    Pojemnosc_ = RozmiarBufora / rozmiarRamki;
    LiczbaRamek_ = 0;
    // With Najstarszy_ at 0, Slot(i) equals i, so frames are read straight from the copied bytes.
    Najstarszy_ = 0;
    DlugoscDanych_ = static_cast<int>(dane.size());
    std::memcpy(Bufor_.get(), dane.data(), dane.size());
    Zapisane_ = std::max(Zapisane_, dane.size());
    return true;
}

std::array<std::span<const std::uint8_t>, 2> TNagranieOscyloskopu::Fragmenty() const {
    const std::size_t rozmiar = static_cast<std::size_t>(RozmiarRamki_);
    const int n = Liczba();
    // The first run goes from the oldest slot to the ring's end and the second wraps back to slot
    // 0. With capacity 10, oldest slot 7 and 10 frames, the runs are slots 7..9 and 0..6.
    const int pierwsze = std::min(n, Pojemnosc_ - Najstarszy_);
    const std::uint8_t* b = Bufor_.get();
    return {std::span<const std::uint8_t>(b + static_cast<std::size_t>(Najstarszy_) * rozmiar,
                                          static_cast<std::size_t>(pierwsze) * rozmiar),
            std::span<const std::uint8_t>(b, static_cast<std::size_t>(n - pierwsze) * rozmiar)};
}

std::vector<std::uint8_t> TNagranieOscyloskopu::Kopia() const {
    std::vector<std::uint8_t> k;
    const auto f = Fragmenty();
    k.reserve(f[0].size() + f[1].size());
    k.insert(k.end(), f[0].begin(), f[0].end());
    k.insert(k.end(), f[1].begin(), f[1].end());
    return k;
}
