#pragma once
// The firmware upload as a state machine of its own. Idle until an image is given;
// then page 0, 1, ... 223 go out one at a time, each only after the page before it
// was answered. The controller object owns one, asks it for the page to send and for
// the time-outs, and hands it every acknowledgement; the link, the events and the
// boot loader stay with the controller object.
//
// Controllers differ in what an acknowledgement carries (an echo of the page or its
// number, a status byte, nothing) and in how long a page takes them: a boot loader
// writes flash before it answers, a page written a second time may need an erase
// first, and a single-threaded one hears nothing meanwhile. A status byte does not say
// which send it answers, and no wait makes sure that a page sent twice will not be
// answered once more later. So the upload does not guess:
// - a page that went out more than once is answered by whichever send's answer comes
//   first; before the next page goes, the boot loader is asked for its
//   identification (the check). A boot loader handles frames one at a time and
//   answers them in order, so every page answer that comes before the check's reply
//   answers an earlier send: it is passed over. The check is sent again on its own
//   time-out, which follows the pages' (a deaf boot loader hears it once it has
//   finished writing);
// - a controller seen answering more often than it was sent pages gets the check after
//   every page for the rest of the upload. An answer that was already waiting when the
//   page went cannot be that page's: it shows such a controller at once. Controllers
//   whose answers do not name their page are checked once after page 1, so that one
//   answering every page twice is found before it can put the upload out of step;
// - an answer that names a page (its number or its bytes) takes only that page, once
//   the controller showed in pages 0 and 1 that its answers do;
// - the last page ends the upload only after its own answer and, where a check is due,
//   the check's reply;
// - a page's time-out is never below the link's and grows with the slowest answer seen
//   in this upload; it doubles after each time-out up to a ceiling that follows what
//   was learnt, so a dead line still runs into the link reset. A page taken after a
//   resend bounds the controller's write time too (at most the time since its first
//   send). Only answers seen as they came teach anything.
// All times are milliseconds of the link's own clock, counted from a send.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TWgrywanieFirmware {
public:
    static constexpr int LiczbaStron = 224;
    static constexpr int RozmiarStrony = 256;
    // The longest a page's time-out grows to by doubling, unless the controller was
    // seen slower.
    static constexpr int MaksLimit = 3000;

    // What an acknowledgement means for the upload.
    enum class TPotwierdzenie {
        Pominiete,   // no page awaits one
        Pozostale,   // came while the boot loader is checked: it answers an earlier send
        Nadmiarowe,  // it was waiting before the page in flight went: an extra answer
        InnaStrona,  // it names another page
        Nastepna,    // the page is taken and the next one is current
        Sprawdzenie, // the last page is taken; the check's reply ends the upload
        Ostatnia,    // the last page is taken: the upload is over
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

    // The boot loader is to be checked before anything else goes: the identification
    // is sent in place of a page.
    bool Sprawdzanie() const { return Aktywne && Sprawdzac; }
    // The page whose check it is.
    int StronaSprawdzana() const { return SprawdzenieKonczy ? NumerStrony : NumerStrony - 1; }
    // The check was answered: true when that ends the upload (the last page's check).
    bool SprawdzenieZakonczone();
    // Whether the controller was seen answering more often than it was sent pages.
    bool Nadmiar() const { return Nadmiarowy; }

    // The time-out of the page in flight; `limitLacza` is the link's own for it.
    int LimitStrony(int limitLacza) const;
    // The time-out of the check: the page's, for the boot loader may still be writing,
    // and the link's own for the identification's reply.
    int LimitSprawdzenia(int limitLacza, int limitIdentyfikacji) const {
        return LimitStrony(limitLacza) + limitIdentyfikacji;
    }
    // The page in flight (or the check) was not answered within its time-out of `czas` ms.
    void BrakOdpowiedzi(int czas, int limitLacza);
    // What an acknowledgement would mean; no state changes. `zalegla`: it was already
    // waiting when the page in flight went.
    TPotwierdzenie Ocen(std::span<const std::uint8_t> dane, bool zalegla) const;
    // An acknowledgement that does not take the page (Ocen's verdict): counted.
    void Pomin(TPotwierdzenie p);
    // The acknowledgement takes the page in flight (Ocen said Nastepna or Ostatnia); seen
    // whole `czas` ms after the last send. `dokladny`: its first byte was seen as it
    // came (the program was not held up meanwhile), so its time may be learnt from.
    TPotwierdzenie Potwierdzenie(std::span<const std::uint8_t> dane, int czas, bool dokladny);

    // The upload is complete: idle again at page 0.
    void Zakoncz();
    // Cuts a running upload; false when none ran. The page number is kept.
    bool Przerwij();

    // The longest a page's time-out becomes in this upload.
    int Sufit(int limitLacza) const;

private:
    int Limit(int limitLacza) const;
    bool Nazywa(std::span<const std::uint8_t> dane, int strona) const;
    void NastepnaStrona();

    bool Aktywne = false;
    int NumerStrony = 0;
    int WyslaniaStrony = 0;
    // Time from the page's first send to its last.
    int CzasDoOstatniegoWyslania = 0;
    // The slowest answer learnt in this upload (-1: none yet).
    int Najwolniejsza = -1;
    // The time-out after the last time-out doubled it; 0 once a page was answered at
    // its first send.
    int Podwojony = 0;
    // Whether the controller's answers name their page: 0 not known yet, then the
    // number of answers that did (pages 0 and 1 tell); -1 once one did not.
    int Echo = 0;
    bool Sprawdzac = false;
    bool SprawdzenieKonczy = false;
    bool Nadmiarowy = false;
    // Page sends and page answers seen (taken or passed over) in this upload.
    long WyslaneStrony = 0;
    long Odpowiedzi = 0;
    std::vector<std::uint8_t> Obraz;
    std::array<std::uint8_t, RozmiarStrony> Bufor{};
};
