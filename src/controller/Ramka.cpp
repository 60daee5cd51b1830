/*
 * Builds and reads the frames of the controller link: a 6-byte header opening with the start byte,
 * whose bytes 1 and 3 carry the payload length, then the payload, with the whole frame summing to
 * zero modulo 256. The send side uses BajtLosowy, CzySzyfrowac and Szyfruj. The receive side uses
 * DlugoscZNaglowka and Deszyfruj. ZnajdzRamke and SmieciNaPoczatku scan a received stream one
 * offset at a time, sorting each offset with RamkaOd, and use CzyPasuje to tell whether an
 * unfinished frame is the awaited reply.
 */
#include "Ramka.h"

#include "TablicaKluczy.h"

namespace Ramka {

std::uint8_t BajtLosowy(int losowa, int dlugosc) {
    // Example: losowa 0x37 and length 300 (0x12C) give 0x34 + 1 = 0x35. Bit 9 of the length is
    // dropped, so 512 encodes like 0.
    return static_cast<std::uint8_t>((losowa & 0xFC) + ((dlugosc >> 8) & 1));
}

int DlugoscZNaglowka(const std::uint8_t* naglowek) {
    // Example: byte 1 = 0x02 and byte 3 = 0x10 give 2*256 + 16 = 528. Only the low two bits of
    // byte 1 count.
    return (naglowek[1] & 3) * 256 + naglowek[3];
}

bool CzySzyfrowac(int komenda, int podkomenda) {
    return (komenda == 4 || komenda == 5) && podkomenda != 0xFF;
}

void Szyfruj(std::uint8_t* dane, int dlugosc, std::uint8_t bajt1) {
    // Each scrambled byte is the plain byte XOR the previous plain byte. Plain 0x10, 0x20 become
    // 0x10^key, then 0x20^0x10 = 0x30.
    std::uint8_t klucz = TablicaKluczy[bajt1];
    for (int i = 0; i < dlugosc; ++i) {
        const std::uint8_t c = dane[i];
        dane[i] = static_cast<std::uint8_t>(c ^ klucz);
        klucz = c;
    }
}

void Deszyfruj(std::uint8_t* ramka, int dlugosc) {
    // The key chains on the value before the offset XOR. The index runs over frame offsets, so the
    // first payload byte is XOR-ed with 6.
    std::uint8_t klucz = TablicaKluczy[ramka[1]];
    for (int i = RozmiarNaglowka; i < RozmiarNaglowka + dlugosc; ++i) {
        const auto x = static_cast<std::uint8_t>(ramka[i] ^ klucz);
        klucz = x;
        ramka[i] = static_cast<std::uint8_t>(x ^ (i & 0xFF));
    }
}

std::uint8_t Suma(const std::uint8_t* bajty, int ile) {
    std::uint8_t s = 0;
    // The sum wraps modulo 256, so a frame whose bytes total 0x300 sums to zero.
    for (int i = 0; i < ile; ++i)
        s = static_cast<std::uint8_t>(s + bajty[i]);
    return s;
}

QString LiniaLogu(const char* prefiks, const std::uint8_t* ramka, int ile) {
    static const char cyfry[] = "0123456789ABCDEF";
    QString linia = QString::fromLatin1(prefiks);
    // Reserves three characters a byte plus four for the two double spaces.
    linia.reserve(linia.size() + ile * 3 + 4);
    for (int i = 0; i < ile; ++i) {
        linia += QLatin1Char(' ');
        linia += QLatin1Char(cyfry[ramka[i] >> 4]);
        linia += QLatin1Char(cyfry[ramka[i] & 0x0F]);
        if (i == 3 || i == 5) linia += QLatin1String("  ");
    }
    return linia;
}

int CzasNaLinii(int bajty) {
    // Integer division truncates: 100 bytes give 1100000 / 19200 = 57 ms.
    return bajty * 11 * 1000 / 19200;
}

int LimitCzasu(bool bluetooth, int dlugoscOdpowiedzi, int bajtyZapytania) {
    // Example: a serial link, a 100-byte reply and a 20-byte request give 250 + 50 + 11 = 311 ms.
    return (bluetooth ? 1000 : 250) + dlugoscOdpowiedzi / 2 + CzasNaLinii(bajtyZapytania);
}

bool CzyOdpowiedzNaZapytanie(int komendaZapytania, int podkomendaZapytania, int komenda, int podkomenda) {
    // Example: request 0x05 expects command 0x25. Request 0x06 matches whatever its reply's
    // sub-command is.
    const int oczekiwana = komendaZapytania == 0x2C ? 0x8C : komendaZapytania + 0x20;
    if (komenda != oczekiwana) return false;
    return komendaZapytania == 0x06 || podkomenda == podkomendaZapytania;
}

bool CzyPasuje(const std::uint8_t* naglowek, int od, const Zapytanie& zapytanie) {
    if (naglowek[0] != BajtStartu) return false;
    if (!CzyOdpowiedzNaZapytanie(zapytanie.Komenda, zapytanie.Podkomenda, naglowek[4], naglowek[5]))
        return false;
    // Example: a frame at offset 10 with a 500-byte payload ends at 516, which fits when Miejsce
    // is 2048.
    return od + RozmiarNaglowka + DlugoscZNaglowka(naglowek) <= zapytanie.Miejsce;
}

namespace {
enum class Stan {
    BezStartu, // no start byte here
    Niepelna,  // a start byte whose frame has not all arrived
    ZlaSuma,   // a whole frame whose sum is not zero
    Cala,      // a whole frame with a zero sum
};

// The checks run in order, so a start byte with fewer than 6 bytes behind it is Niepelna and its
// length is never read.
Stan RamkaOd(const std::uint8_t* b, int ile, int p) {
    if (b[p] != BajtStartu) return Stan::BezStartu;
    if (ile - p < RozmiarNaglowka) return Stan::Niepelna;
    const int calosc = RozmiarNaglowka + DlugoscZNaglowka(b + p);
    if (ile - p < calosc) return Stan::Niepelna;
    return Suma(b + p, calosc) == 0 ? Stan::Cala : Stan::ZlaSuma;
}
} // namespace

int ZnajdzRamke(const std::uint8_t* bajty, int ile, const Zapytanie& zapytanie, bool* zlaSuma) {
    for (int p = 0; p < ile; ++p) {
        switch (RamkaOd(bajty, ile, p)) {
        case Stan::Cala:
            return p;
        case Stan::Niepelna:
            // A header not yet whole: nothing whole can follow it either.
            if (ile - p < RozmiarNaglowka) return -1;
            // An unfinished reply to the request ends the search, so a start byte inside its
            // payload cannot be taken for a frame. An unfinished frame of any other kind is
            // stepped over one byte at a time.
            if (CzyPasuje(bajty + p, p, zapytanie)) return -1;
            break;
        case Stan::ZlaSuma:
            if (zlaSuma) *zlaSuma = true;
            break;
        case Stan::BezStartu:
            break;
        }
    }
    return -1;
}

// Advances one byte per offset until it meets a whole good frame or an unfinished frame it cannot
// rule out. The result is the number of bytes the caller may drop.
int SmieciNaPoczatku(const std::uint8_t* bajty, int ile, const Zapytanie& zapytanie, bool* zlaSuma) {
    int p = 0;
    while (p < ile) {
        const Stan s = RamkaOd(bajty, ile, p);
        if (s == Stan::Cala) break;
        if (s == Stan::Niepelna) {
            // Still arriving; only a reply that could never be held is given up at once.
            const bool zaDluga = ile - p >= RozmiarNaglowka &&
                                 CzyOdpowiedzNaZapytanie(zapytanie.Komenda, zapytanie.Podkomenda,
                                                         bajty[p + 4], bajty[p + 5]) &&
                                 !CzyPasuje(bajty + p, p, zapytanie);
            // An unfinished header, an unfinished frame that does not answer the request, or a
            // reply that still fits all stop the skipping.
            if (!zaDluga) break;
        }
        if (s == Stan::ZlaSuma && zlaSuma) *zlaSuma = true;
        ++p;
    }
    return p;
}

int JakoscTransmisji(int d, int poprzednia) {
    // Example: 200 ms gives 45. 280 ms returns poprzednia unchanged.
    if (d <= 125) return 100;
    if (d <= 150) return 65;
    if (d <= 250) return 45;
    if (d <= 300) return poprzednia;
    if (d <= 500) return 20;
    return 0;
}

} // namespace Ramka
