#pragma once
// The firmware upload as a state machine of its own. Idle until an image is
// given; then page 0, 1, ... 223 go out one at a time, each after the controller
// acknowledged the page before it. What the acknowledgement carries differs from
// controller to controller (an echo of the page, a status byte, nothing), so it is
// never read: any acknowledgement that answers the page in flight takes it.
//
// A late or repeated acknowledgement is told apart by the timing of the exchange
// instead. A page whose exchange ended without an acknowledgement (a time-out, a
// broken reply) goes out again only after the line has been quiet long enough for
// a late answer to arrive, and an acknowledgement in that wait takes the page. A
// page that went out more than once may still be answered once for each further
// send: before the next page goes, the line is left quiet as long again, and those
// answers are passed over. So a late answer can neither take the next page nor
// make it go twice. The controller object owns one, asks it for the page to send,
// whether it must wait, and hands it every acknowledgement; the link, the events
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
        Pominiete,  // no upload runs, or no page awaits one
        Powtorzone, // the answer to an earlier send of a page already taken
        Nastepna,   // the page is taken: NastepnaStrona() moves on
        Ostatnia,   // the last page is taken: Zakoncz() ends the upload
    };

    TWgrywanieFirmware() : Obraz(static_cast<std::size_t>(LiczbaStron * RozmiarStrony), 0) {}

    // Starts with the image body (cut or zero-filled to 224 pages) at page 0.
    void Rozpocznij(std::span<const std::uint8_t> cialo);
    bool Trwa() const { return Aktywne; }
    // The page being written (0..223); it stays where it was after an upload was cut.
    int Strona() const { return NumerStrony; }
    // Copies the page being written into the page buffer and returns its number;
    // called once for each time the page goes out.
    int PrzygotujStrone();
    const std::array<std::uint8_t, RozmiarStrony>& BuforStrony() const { return Bufor; }
    // An acknowledgement arrived (its payload is not read).
    TPotwierdzenie Potwierdzenie();
    void NastepnaStrona();
    // Whether the next page send must wait for a quiet line: the last send is still
    // unanswered, or an earlier send of the page just taken may still be answered.
    bool CzyCzekac() const;
    // The line stayed quiet for the whole wait: what was not answered by now is not
    // coming, and the page may go (again).
    void CiszaMinela();
    // How many times the page being written went out.
    int Wyslania() const { return WyslaniaStrony; }
    // The upload is complete: idle again at page 0.
    void Zakoncz();
    // Cuts a running upload; false when none ran. The page number is kept.
    bool Przerwij();

private:
    void KasujWyslania();

    bool Aktywne = false;
    int NumerStrony = 0;
    int WyslaniaStrony = 0; // sends of the page being written
    bool WLocie = false;    // its last send awaits an acknowledgement
    int Powtorzenia = 0;    // answers still possible to earlier sends of the page taken
    bool CiszaPoCzekaniu = false;
    std::vector<std::uint8_t> Obraz;
    std::array<std::uint8_t, RozmiarStrony> Bufor{};
};
