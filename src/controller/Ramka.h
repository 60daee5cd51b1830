#pragma once
// The frame codec of the controller link, as functions of their inputs:
// header byte 1, checksum, payload scrambling both ways, log lines, time-outs.
#include <QString>
#include <cstdint>

namespace Ramka {

inline constexpr std::uint8_t BajtStartu = 0x55;
inline constexpr int RozmiarNaglowka = 6;
inline constexpr int MaksDlugoscNadawana = 511;   // only bit 8 of the length travels in byte 1
inline constexpr int MaksDlugoscOdbierana = 1023; // bits 8-9 of the length in byte 1

// Byte 1 of a sent frame: bits 2-7 random, bit 1 clear, bit 0 = bit 8 of the length.
std::uint8_t BajtLosowy(int losowa, int dlugosc);

// Payload length from a received header: bits 8-9 from byte 1, bits 0-7 from byte 3.
int DlugoscZNaglowka(const std::uint8_t* naglowek);

// Write payloads (commands 4 and 5) travel scrambled, except firmware pages.
bool CzySzyfrowac(int komenda, int podkomenda);

// Scrambles a payload in place; the key starts at the table entry of byte 1
// and then follows the plain bytes.
void Szyfruj(std::uint8_t* dane, int dlugosc, std::uint8_t bajt1);

// Descrambles the payload of a received 0x22 frame in place. Every byte is
// also XOR-ed with its offset from the frame start.
void Deszyfruj(std::uint8_t* ramka, int dlugosc);

// 8-bit sum of the bytes.
std::uint8_t Suma(const std::uint8_t* bajty, int ile);

// "    TX:" / "    RX:" log line: every byte as " XX", with two extra spaces after
// the bytes at offsets 3 and 5.
QString LiniaLogu(const char* prefiks, const std::uint8_t* ramka, int ile);

// Milliseconds the given number of bytes takes on the controller's line: 19200 baud,
// eleven bits a byte (start, eight data, parity, stop).
int CzasNaLinii(int bajty);

// Milliseconds to wait for a reply before a time-out, counted from the moment the
// request was handed to the port: the base, half a millisecond per reply byte, and
// the request's own time on the line (a long write takes longer to send than the
// base alone allows).
int LimitCzasu(bool bluetooth, int dlugoscOdpowiedzi, int bajtyZapytania);

// Whether a reply answers a request: its command is the request's plus 0x20 (0x8C
// for the OBD module's 0x2C) with the same sub-command; a live-data poll carries the
// options byte as its sub-command, so its reply's sub-command is not compared.
bool CzyOdpowiedzNaZapytanie(int komendaZapytania, int podkomendaZapytania, int komenda, int podkomenda);

// The request whose reply a stream of received bytes is searched for: its command
// and sub-command (-1 when none went out), and how many bytes the stream may hold
// before the receive buffer overflows.
struct Zapytanie {
    int Komenda = -1;
    int Podkomenda = -1;
    int Miejsce = 2048;
};

// Whether the frame whose header starts at `naglowek` (6 bytes) can be the reply
// to the request when it starts `od` bytes into the stream: it answers the request
// and ends where the receive buffer still holds it.
bool CzyPasuje(const std::uint8_t* naglowek, int od, const Zapytanie& zapytanie);

// The first whole frame with a zero sum in a stream of received bytes: its offset, or
// -1 when none is complete yet. Bytes before it are noise, the rest of an earlier
// reply, or frames with a wrong sum (`zlaSuma` tells whether one was passed over).
// An unfinished frame of another reply does not hide a frame behind it; the reply to
// the request does, as long as its bytes are still arriving: a start byte in its
// payload can begin a short "frame" whose sum is zero by chance.
int ZnajdzRamke(const std::uint8_t* bajty, int ile, const Zapytanie& zapytanie, bool* zlaSuma = nullptr);

// How many leading bytes of a stream can never start a whole frame with a zero sum:
// bytes before the first start byte, frames complete with a wrong sum (each costs
// only its start byte, so a good frame behind it is still found) and replies too long
// for what the receive buffer still holds. `zlaSuma` tells whether a frame with a
// wrong sum was passed over.
int SmieciNaPoczatku(const std::uint8_t* bajty, int ile, const Zapytanie& zapytanie, bool* zlaSuma);

// Transmission quality in percent from the mean response time d (ms);
// the band 250 < d <= 300 keeps the previous estimate.
int JakoscTransmisji(int d, int poprzednia);

} // namespace Ramka
