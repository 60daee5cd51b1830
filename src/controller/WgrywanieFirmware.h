#pragma once
// The firmware upload as a state machine of its own. Idle until an image is given;
// then page 0, 1, ... 223 go out one at a time, each only after the page before it
// was answered. The controller object owns one, asks it for the page to send and for
// the time-outs, and hands it every acknowledgement; the link, the events and the
// boot loader stay with the controller object.
//
// Controllers differ in what an acknowledgement carries (an echo of the page or its
// number, a status byte, nothing) and in how long a page takes them: a boot loader
// writes flash before it answers, a sector erase can take hundreds of milliseconds,
// and a single-threaded one hears nothing meanwhile. So:
// - a page's time-out is never below the link's, grows with the slowest answer seen
//   in this upload and doubles after each time-out, up to a cap that still lets a
//   dead line run into the link reset;
// - a page sent more than once may be answered once for each send: after it is
//   taken, nothing goes until every further answer could have come, and those
//   answers are passed over (a late answer taking the next page made the upload
//   skip a page and still report success);
// - an answer that names a page (its number or its bytes) takes only that page,
//   once the controller showed in the first pages that its answers do; otherwise
//   only the timing tells: an answer to a page sent once that comes in less than
//   three quarters of the fastest answer seen belongs to the page before (a
//   controller that answered twice: its second answer arrives while the next page is
//   still on its way to it).
// All times are milliseconds of the link's own clock, counted from a send.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TWgrywanieFirmware {
public:
    static constexpr int LiczbaStron = 224;
    static constexpr int RozmiarStrony = 256;
    // The longest a page's time-out grows to by doubling.
    static constexpr int MaksLimit = 3000;

    // What an acknowledgement means for the upload.
    enum class TPotwierdzenie {
        Pominiete,    // no page awaits one
        Powtorzone,   // a further answer to the page just taken
        Przedwczesne, // too soon for the page in flight: the page before answered twice
        InnaStrona,   // it names another page
        Nastepna,     // the page is taken: NastepnaStrona() moves on
        Ostatnia,     // the last page is taken: Zakoncz() ends the upload
    };

    TWgrywanieFirmware() : Obraz(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0) {}

    // Starts with the image body (cut or zero-filled to 224 pages) at page 0; nothing
    // learnt by an earlier upload is kept.
    void Rozpocznij(std::span<const std::uint8_t> cialo);
    bool Trwa() const { return Aktywne; }
    // The page being written (0..223); it stays where it was after an upload was cut.
    int Strona() const { return NumerStrony; }
    // Copies the page being written into the page buffer and returns its number;
    // called once for each time the page goes out.
    int PrzygotujStrone();
    const std::array<std::uint8_t, RozmiarStrony>& BuforStrony() const { return Bufor; }
    // How many times the page being written went out (0 before its first send).
    int Wyslania() const { return WyslaniaStrony; }

    // The time-out of the page in flight; `limitLacza` is the link's own for it.
    int LimitStrony(int limitLacza) const;
    // The page in flight was not answered within its time-out of `czas` ms.
    void BrakOdpowiedzi(int czas, int limitLacza);
    // What an acknowledgement seen complete `czas` ms after the last send would mean;
    // no state changes. `najwczesniej` is when the line was last seen without it, the
    // earliest it may have begun to come (-1: as it came, at `czas`).
    TPotwierdzenie Ocen(std::span<const std::uint8_t> dane, int czas, int najwczesniej = -1) const;
    // The acknowledgement arrived: the page is taken (Nastepna, Ostatnia) or the
    // answer passed over.
    TPotwierdzenie Potwierdzenie(std::span<const std::uint8_t> dane, int czas, int najwczesniej = -1);
    void NastepnaStrona();
    // An answer to the page's first send was passed over as too soon. Should the page's
    // next send be answered as soon again, the controller has become that fast.
    void PrzedwczesnaOdpowiedz(int czas, int najwczesniej = -1);

    // A page taken after more than one send: further answers may still come, and
    // nothing may go until CzasNasluchu() ms after its last send.
    bool Nasluch() const { return Nasluchuje; }
    int CzasNasluchu() const { return KoniecNasluchu; }
    void NasluchMinal() { Nasluchuje = false; }

    // The upload is complete: idle again at page 0 (a wait for further answers to the
    // last page goes on).
    void Zakoncz();
    // Cuts a running upload; false when none ran. The page number is kept.
    bool Przerwij();

    // The longest a page's time-out becomes in this upload.
    int Sufit(int limitLacza) const;

private:
    int Limit(int limitLacza) const;
    static int Najwczesniej(int czas, int najwczesniej);
    // Whether an answer was seen close enough to when it came to learn its time from.
    static bool Dokladny(int czas, int najwczesniej);
    bool Nazywa(std::span<const std::uint8_t> dane, int strona) const;

    bool Aktywne = false;
    int NumerStrony = 0;
    int WyslaniaStrony = 0;
    // Time from the page's first send to its last.
    int CzasDoOstatniegoWyslania = 0;
    // Learnt in this upload from answers to pages sent once (-1: none yet).
    int Najwolniejsza = -1;
    int Najszybsza = -1;
    // The time-out after the last time-out doubled it; 0 once a page was answered at
    // its first send.
    int Podwojony = 0;
    // When the page's first send had an answer passed over as too soon (-1: none).
    int Przedwczesna = -1;
    // Whether the controller's answers name their page: -1 not known yet (the first
    // answers tell), 0 no, then the number of answers that did.
    int Echo = -1;
    bool Nasluchuje = false;
    int KoniecNasluchu = 0;
    std::vector<std::uint8_t> Obraz;
    std::array<std::uint8_t, RozmiarStrony> Bufor{};
};
