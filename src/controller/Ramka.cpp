#include "Ramka.h"

#include "TablicaKluczy.h"

namespace Ramka {

std::uint8_t BajtLosowy(int losowa, int dlugosc) {
    return static_cast<std::uint8_t>((losowa & 0xFC) + ((dlugosc >> 8) & 1));
}

int DlugoscZNaglowka(const std::uint8_t* naglowek) {
    return (naglowek[1] & 3) * 256 + naglowek[3];
}

bool CzySzyfrowac(int komenda, int podkomenda) {
    return (komenda == 4 || komenda == 5) && podkomenda != 0xFF;
}

void Szyfruj(std::uint8_t* dane, int dlugosc, std::uint8_t bajt1) {
    std::uint8_t klucz = TablicaKluczy[bajt1];
    for (int i = 0; i < dlugosc; ++i) {
        const std::uint8_t c = dane[i];
        dane[i] = static_cast<std::uint8_t>(c ^ klucz);
        klucz = c;
    }
}

void Deszyfruj(std::uint8_t* ramka, int dlugosc) {
    std::uint8_t klucz = TablicaKluczy[ramka[1]];
    for (int i = RozmiarNaglowka; i < RozmiarNaglowka + dlugosc; ++i) {
        const auto x = static_cast<std::uint8_t>(ramka[i] ^ klucz);
        klucz = x;
        ramka[i] = static_cast<std::uint8_t>(x ^ (i & 0xFF));
    }
}

std::uint8_t Suma(const std::uint8_t* bajty, int ile) {
    std::uint8_t s = 0;
    for (int i = 0; i < ile; ++i)
        s = static_cast<std::uint8_t>(s + bajty[i]);
    return s;
}

QString LiniaLogu(const char* prefiks, const std::uint8_t* ramka, int ile) {
    static const char cyfry[] = "0123456789ABCDEF";
    QString linia = QString::fromLatin1(prefiks);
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
    return bajty * 11 * 1000 / 19200;
}

int LimitCzasu(bool bluetooth, int dlugoscOdpowiedzi, int bajtyZapytania) {
    return (bluetooth ? 1000 : 250) + dlugoscOdpowiedzi / 2 + CzasNaLinii(bajtyZapytania);
}

bool CzyOdpowiedzNaZapytanie(int komendaZapytania, int podkomendaZapytania, int komenda, int podkomenda) {
    const int oczekiwana = komendaZapytania == 0x2C ? 0x8C : komendaZapytania + 0x20;
    if (komenda != oczekiwana) return false;
    return komendaZapytania == 0x06 || podkomenda == podkomendaZapytania;
}

namespace {
// Whether a whole frame with a zero sum starts at `p`; -1 when it is not complete yet.
int RamkaOd(const std::uint8_t* b, int ile, int p) {
    if (b[p] != BajtStartu) return 0;
    if (ile - p < RozmiarNaglowka) return -1;
    const int calosc = RozmiarNaglowka + DlugoscZNaglowka(b + p);
    if (ile - p < calosc) return -1;
    return Suma(b + p, calosc) == 0 ? 1 : 0;
}
} // namespace

int ZnajdzRamke(const std::uint8_t* bajty, int ile) {
    for (int p = 0; p < ile; ++p)
        if (RamkaOd(bajty, ile, p) == 1) return p;
    return -1;
}

int SmieciNaPoczatku(const std::uint8_t* bajty, int ile, bool* zlaSuma) {
    int p = 0;
    while (p < ile) {
        const int r = RamkaOd(bajty, ile, p);
        if (r != 0) break; // a frame, or the start of one still arriving
        if (bajty[p] == BajtStartu && zlaSuma) *zlaSuma = true;
        ++p;
    }
    return p;
}

int JakoscTransmisji(int d, int poprzednia) {
    if (d <= 125) return 100;
    if (d <= 150) return 65;
    if (d <= 250) return 45;
    if (d <= 300) return poprzednia;
    if (d <= 500) return 20;
    return 0;
}

} // namespace Ramka
