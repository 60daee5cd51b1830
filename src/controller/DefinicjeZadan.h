#pragma once
// The controller's requests as one table: a row per request says how its frame is
// built, which reply finishes it and what the reply does. The rows stand in the
// order the scheduler sends pending requests (the first pending one goes), so a
// row's place is its priority. Adding a request is adding its number in
// ZadaniaSterownika.h and its row in TSterownikTablicaZadan.cpp.
#include "NumeryNastaw.h"

#include <cstdint>

class TSterownik;

// Reply keys (command * 256 + sub-command) by name.
namespace Odpowiedz {
inline constexpr int Identyfikacja = 0x2000;
inline constexpr int Bledy = 0x2002;
inline constexpr int HistoriaZmian = 0x2250;
inline constexpr int InformacjeNastaw1 = 0x2260; // pages 2..4: 0x2261..0x2263
inline constexpr int InformacjeNastaw4 = 0x2263;
inline constexpr int InformacjeSamochodu = 0x2270;
inline constexpr int Nastawy = 0x2280;
inline constexpr int MapaDiesel = 0x2240;
inline constexpr int KorektaObrotow = 0x22A0;
inline constexpr int MapaMnoznika = 0x22B0;
inline constexpr int MapaBenzyny = 0x22C0;
inline constexpr int MapaGazu = 0x22D0;
inline constexpr int RamkaZamrozona1 = 0x2210; // pages 1..8: 0x2210..0x2217
inline constexpr int RamkaZamrozona8 = 0x2217;
inline constexpr int Korekta = 0x2290; // a stored correction page, 0x2290..0x229F
inline constexpr int KorektaOstatnia = 0x229F;
inline constexpr int PotwierdzenieNastaw = 0x248F; // payload byte 0: the first address written
inline constexpr int ZapisSamochodu = 0x2470;
inline constexpr int ZapisRekorduZmiany = 0x245F;
inline constexpr int ZapisMapyDiesel = 0x2440;
inline constexpr int ZapisKorektyObrotow = 0x24AF;
inline constexpr int ZapisMnoznika = 0x24B0;
inline constexpr int ZapisMapyBenzyny = 0x24C0;
inline constexpr int ZapisMapyGazu = 0x24D0;
inline constexpr int ZapisKorekty = 0x2490; // a correction page written, 0x2490..0x249F
inline constexpr int ZapisKorektyOstatni = 0x249F;
inline constexpr int StronaFirmware = 0x24FF; // payload byte 0: the page taken
inline constexpr int DaneBiezace = 0x2600;    // live data: any sub-command
// A command's acknowledgement (08/xx) and an OBD module reply (2C/xx).
constexpr int Polecenie(int podkomenda) {
    return 0x2800 | podkomenda;
}
constexpr int Obd(int podkomenda) {
    return 0x8C00 | podkomenda;
}
} // namespace Odpowiedz

// Settings addresses whose acknowledgement (Odpowiedz::PotwierdzenieNastaw) means
// more than "written".
namespace AdresPotwierdzenia {
inline constexpr int Adres0 = 0;
inline constexpr int LiczbaCylindrow = NumerNastawy::LiczbaCylindrow;
inline constexpr int CzujnikPoziomuGazu = NumerNastawy::CzujnikPoziomuGazu;
inline constexpr int PoziomWpg4 = NumerNastawy::PoziomWpg4;
inline constexpr int PoziomWpg3 = NumerNastawy::PoziomWpg3;
inline constexpr int PoziomWpg2 = NumerNastawy::PoziomWpg2;
inline constexpr int PoziomWpg1 = NumerNastawy::PoziomWpg1;
inline constexpr int Przeglad = NumerNastawy::Przeglad;
inline constexpr int CzasPrzegladuL = NumerNastawy::CzasPrzegladuL;
inline constexpr int CzasPrzegladuH = NumerNastawy::CzasPrzegladuH;
inline constexpr int WylaczenieWtryskiwaczy = NumerNastawy::TrwaleWylaczenieWtryskiwaczy;
inline constexpr int SkalaCzujnikaMin = NumerNastawy::SkalaCzujnikaMin;
inline constexpr int SkalaCzujnikaMax = NumerNastawy::SkalaCzujnikaMax;
} // namespace AdresPotwierdzenia

// A frame argument: a constant, or a value read from the controller object when the
// request goes out.
struct TArgumentZadania {
    int Stala = -1;
    int (*Pobierz)(const TSterownik&) = nullptr;
    int Wartosc(const TSterownik& s) const { return Pobierz ? Pobierz(s) : Stala; }
};

// How a request's frame is built.
enum class TBudowaRamki : std::uint8_t {
    Polecenie,   // command, sub-command and argument A (-1: none)
    ZapisAdresu, // 04/8F: settings address A, count 1, value B
    Blok,        // command, sub-command and B bytes of the block from A
    Wlasna,      // built by the row's own sender
};

struct TDefinicjaZadania {
    int Nr;            // the request's number (Zadanie::), 0 for the firmware page
    const char* Nazwa; // its name in Zadanie::
    const char* Opis;  // the log line it goes out with (UTF-8)
    bool Zapis;        // stores data in the controller: a reset that drops it reports it
    TBudowaRamki Budowa;
    int Komenda;
    int Podkomenda;
    TArgumentZadania A;
    TArgumentZadania B;
    // TBudowaRamki::Wlasna: sends the request; false when there was nothing to send.
    bool (*Wyslij)(TSterownik&, const TDefinicjaZadania&);
    // The reply that finishes it (0 for none of its own), and the settings address
    // whose acknowledgement finishes it (-1 for none).
    int Odpowiedz;
    int Adres;
};

// One reply as the dispatcher hands it on.
struct TOdebranaOdpowiedz {
    int Klucz;
    const std::uint8_t* Dane;
    int Dlugosc;
    int Podkomenda() const { return Klucz & 0xFF; }
};

// A kind of reply: the keys it covers and what it does. Without a handler it
// finishes the requests whose row names it as their reply.
struct TDefinicjaOdpowiedzi {
    int Od;
    int Do;
    const char* Nazwa;
    void (*Obsluz)(TSterownik&, const TOdebranaOdpowiedz&);
};
