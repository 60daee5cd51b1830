// The request table and the reply table, and the two look-ups that use them:
// WyslijZadanie builds a request's frame from its row, ObsluzOdpowiedz hands a
// reply to the handler of its kind.
#include "DefinicjeZadan.h"
#include "KoloryLogu.h"
#include "NumeryNastaw.h"
#include "Ramka.h"
#include "TSterownik.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

using S = TSterownik;
using D = TDefinicjaZadania;
using O = TOdebranaOdpowiedz;
using Pobierz = int (*)(const TSterownik&);
using Wyslij = bool (*)(TSterownik&, const TDefinicjaZadania&);

// The empty argument: value-initialized, with no getter. Rows use it where a frame carries no
// argument, and as the B slot of Polecenie and Wlasne rows, which have no second value.
constexpr TArgumentZadania Brak{};
// A fixed argument: v is sent as it stands, with no getter. For example, Stala(256) is the byte
// count of a 256-byte block.
constexpr TArgumentZadania Stala(int v) {
    return {v, nullptr};
}
// A getter argument: the row keeps p, and the value slot holds -1. WyslijZadanie and
// WyslijPolecenieZadania pass the controller to Wartosc when they send, so the number comes from
// the controller's state at that moment; SygnalBuzera, for instance, sends whatever WzorBuzera
// holds then.
constexpr TArgumentZadania Z(Pobierz p) {
    return {-1, p};
}

// A command with one argument (or none), finished by its own reply.
constexpr D Polecenie(int nr, const char* nazwa, const char* opis, int kom, int pod, TArgumentZadania a,
                      int odpowiedz, bool zapis = false) {
    // Rows built here go out through WyslijPolecenieZadania as Komenda, Podkomenda and A's value.
    // B stays Brak and there is no sender of their own. The last field, which ZapisAdresu fills
    // with the written address, is -1.
    return {nr, nazwa, opis, zapis, TBudowaRamki::Polecenie, kom, pod, a, Brak, nullptr, odpowiedz, -1};
}
// A request without an argument (a read, an OBD command), answered with its own sub-command.
constexpr D Zapytanie(int nr, const char* nazwa, const char* opis, int kom, int pod) {
    // The reply key comes from the command. OBD commands (0x2C) take Odpowiedz::Obd(pod); any
    // other puts kom + 0x20 in the high byte and pod in the low one. Example: Odczyt Nastaw (kom
    // 0x02, pod 0x80) gives 0x22 << 8 | 0x80 = 0x2280, and Odczyt Błędów (0x00, 0x02) gives
    // 0x2002. Unless a reply handler finishes the request itself, a reply whose key equals this
    // value finishes it.
    const int odpowiedz = kom == 0x2C ? Odpowiedz::Obd(pod) : (kom + 0x20) << 8 | pod;
    return Polecenie(nr, nazwa, opis, kom, pod, Brak, odpowiedz);
}
// One settings address written, finished by the acknowledgement of that address.
constexpr D ZapisAdresu(int nr, const char* nazwa, const char* opis, int adres, Pobierz wartosc) {
    // Every address write is the same seven-value frame, built in WyslijZadanie: 0x04, 0x8F, the
    // address (A), then 0, 1, 0 and the value (B). It is answered by the settings acknowledgement,
    // and the address is also kept in the last field. WyslijZapisJednejNastawy sends the same
    // shape with a setting's id in the address slot.
    return {nr,   nazwa,        opis,       true,    TBudowaRamki::ZapisAdresu,      0x04,
            0x8F, Stala(adres), Z(wartosc), nullptr, Odpowiedz::PotwierdzenieNastaw, adres};
}
// A block of the transmit buffer written (WyslijBlok fills it).
constexpr D Blok(int nr, const char* nazwa, const char* opis, int kom, int pod, TArgumentZadania start,
                 TArgumentZadania ilosc, int odpowiedz) {
    // WyslijZadanie turns a Blok row into WyslijBlok(kom, pod, start, count), with start and count
    // read through A and B at send time. ZapisNastawGrupowo, for instance, sends GrupaStart and
    // GrupaIlosc as they stand when it goes out.
    return {nr, nazwa, opis, true, TBudowaRamki::Blok, kom, pod, start, ilosc, nullptr, odpowiedz, -1};
}
// A request with a sender of its own; kom, pod and a say what it sends.
constexpr D Wlasne(int nr, const char* nazwa, const char* opis, int kom, int pod, TArgumentZadania a,
                   Wyslij wyslij, int odpowiedz, bool zapis = false) {
    // WyslijZadanie returns the sender's own result for these rows, so every Wlasne row needs a
    // non-null sender. Each one in the table passes a lambda, and all of them end up returning
    // true.
    return {nr, nazwa, opis, zapis, TBudowaRamki::Wlasna, kom, pod, a, Brak, wyslij, odpowiedz, -1};
}

// NR(n) expands to two arguments, the request number Zadanie::n and its name as a string, which
// fill Nr and Nazwa. Rows whose number is computed, such as OdczytRamkiZamrozonej(k) and
// StronaFirmwareUploadu, write both out by hand.
#define NR(n) Zadanie::n, #n

// Two upper-case hex digits of the low byte, zero-padded: 7 gives "07" and 0x1A5 gives "A5". It is
// used for the correction page in log labels.
QString Hex2(int v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Copies what arrived of a block into its image and clears the rest of it,
// so a short reply never leaves stale bytes behind as data.
void KopiujBlok(std::uint8_t* cel, int rozmiar, const std::uint8_t* dane, int dlugosc) {
    // Negative lengths copy nothing and overlong ones are cut at rozmiar. With rozmiar 256, a
    // 100-byte reply copies 100 and zeroes 156, a 300-byte reply copies 256 and zeroes none, and a
    // length of -1 zeroes all 256. The clamp also keeps rozmiar - n from going negative in the
    // memset.
    const int n = std::clamp(dlugosc, 0, rozmiar);
    std::memcpy(cel, dane, static_cast<std::size_t>(n));
    std::memset(cel + n, 0, static_cast<std::size_t>(rozmiar - n));
}

} // namespace

// --- Requests, in the order the scheduler sends them ---

const TDefinicjaZadania TSterownik::TablicaZadan[] = {
    Wlasne(NR(ZapisJednejNastawy), "Zmiana wartości jednej nastawy", 0x04, 0x8F, Brak,
           [](S& s, const D& d) { return s.WyslijZapisJednejNastawy(d); }, Odpowiedz::PotwierdzenieNastaw, true),
    ZapisAdresu(NR(ZapisPoziomuWpg4), "Zapis poziomu WPG 4", AdresPotwierdzenia::PoziomWpg4,
                [](const S& s) { return s.ProgiWpg[0]; }),
    ZapisAdresu(NR(ZapisPoziomuWpg3), "Zapis poziomu WPG 3", AdresPotwierdzenia::PoziomWpg3,
                [](const S& s) { return s.ProgiWpg[1]; }),
    ZapisAdresu(NR(ZapisPoziomuWpg2), "Zapis poziomu WPG 2", AdresPotwierdzenia::PoziomWpg2,
                [](const S& s) { return s.ProgiWpg[2]; }),
    ZapisAdresu(NR(ZapisPoziomuWpg1), "Zapis poziomu WPG 1", AdresPotwierdzenia::PoziomWpg1,
                [](const S& s) { return s.ProgiWpg[3]; }),
    Polecenie(NR(PrzywrocenieNastawDomyslnych), "Przywrócenie nastaw domyślnych", 0x08, 0x03, Stala(0),
              Odpowiedz::Polecenie(0x03)),
    Blok(NR(ZapisWybranychPidow), "Zapis wybranych PID-ów OBD", 0x2C, 0x86, Stala(0),
         Z([](const S& s) { return static_cast<int>(s.ListaWybranychPidow.size()); }), Odpowiedz::Obd(0x86)),
    Polecenie(NR(ZmianaTrybuPracy), "Zmiana trybu pracy", 0x08, 0x01, Stala(0), Odpowiedz::Polecenie(0x01)),
    Polecenie(NR(SygnalBuzera), "Test buzera", 0x08, 0x11, Z([](const S& s) { return s.WzorBuzera; }),
              Odpowiedz::Polecenie(0x11)),
    Polecenie(NR(KasowanieBledow), "Kasowanie błędów sterownika", 0x08, 0x09, Stala(0),
              Odpowiedz::Polecenie(0x09)),
    ZapisAdresu(NR(ZapisPrzegladu), "Ustawienie przeglądu", AdresPotwierdzenia::Przeglad,
                [](const S& s) { return s.WartosciPrzegladu[0]; }),
    ZapisAdresu(NR(ZapisCzasuPrzegladuL), "Zapis czasu przeglądu L", AdresPotwierdzenia::CzasPrzegladuL,
                [](const S& s) { return s.WartosciPrzegladu[1]; }),
    ZapisAdresu(NR(ZapisCzasuPrzegladuH), "Zapis czasu przeglądu H", AdresPotwierdzenia::CzasPrzegladuH,
                [](const S& s) { return s.WartosciPrzegladu[2]; }),
    Zapytanie(NR(KasowanieBledowObd), "Kasowanie błędów OBD", 0x2C, 0x04),
    Wlasne(NR(Identyfikacja), "\nOdczyt Informacji ze sterownika sesja: ", 0x00, 0x00, Brak,
           [](S& s, const D& d) { return s.WyslijIdentyfikacje(d); }, Odpowiedz::Identyfikacja),
    Blok(NR(ZapisRekorduZmiany), "Zapis histori zmian sterownika", 0x04, 0x5F,
         Z([](const S& s) { return s.PrzesuniecieZapisuZmiany(); }), Stala(32), Odpowiedz::ZapisRekorduZmiany),
    // The boot loader answers with its identification.
    Wlasne(NR(WejscieDoBootloadera), "Wejście do bootloadera", 0x08, 0x05, Z([](const S& s) { return s.Sesja; }),
           [](S& s, const D& d) {
               // The command goes out with Sesja as its argument, and then the Identyfikacja
               // request's flag is raised too. ObsluzIdentyfikacje finishes WejscieDoBootloadera,
               // WyjscieZBootloadera and Identyfikacja together, so one identification reply
               // closes both.
               s.WyslijPolecenieZadania(d);
               s.UstawFlage(Zadanie::Identyfikacja);
               return true;
           },
           Odpowiedz::Identyfikacja),
    Wlasne(NR(WyjscieZBootloadera), "Wyjście z bootloadera", 0x08, 0x0C, Z([](const S& s) { return s.Sesja; }),
           [](S& s, const D& d) {
               // The exit is sent with the session, and ResetujPolaczenie and change record 4
               // follow at once, before any reply arrives. The reply is an identification,
               // finished by ObsluzIdentyfikacje like the entry's.
               s.WyslijPolecenieZadania(d);
               s.ResetujPolaczenie();
               s.DodajZmiane(4);
               return true;
           },
           Odpowiedz::Identyfikacja),
    Polecenie(NR(EtapKalibracji), "Etap kalibracji", 0x08, 0x0B, Z([](const S& s) { return s.NumerEtapuKalibracji; }),
              Odpowiedz::Polecenie(0x0B)),
    // Start value 0 stops the calibration, and the log says so.
    Wlasne(NR(StartKalibracji), "Rozpoczęcie kalibracji", 0x08, 0x04,
           Z([](const S& s) { return s.WartoscStartuKalibracji; }),
           [](S& s, const D& d) {
               // The argument is WartoscStartuKalibracji in both cases, so 0 is still sent; only
               // the logged label differs. WyslijPolecenieZadania logs the row's Opis when given a
               // null string, so the second branch gives the same label as the plain call.
               s.WyslijPolecenieZadania(d, s.WartoscStartuKalibracji == 0
                                               ? QStringLiteral("Zakończenie kalibracji")
                                               : QString::fromUtf8(d.Opis));
               return true;
           },
           Odpowiedz::Polecenie(0x04)),
    Polecenie(NR(AktywneWtryskiwacze), "Zmiana aktywnych wtryskiwaczy gazowych", 0x08, 0x02,
              Z([](const S& s) { return s.MaskaAktywnychWtryskiwaczy; }), Odpowiedz::Polecenie(0x02)),
    Polecenie(NR(ParametryKalibracji), "Parametry kalibracji", 0x08, 0x15,
              Z([](const S& s) { return s.BajtParametrowKalibracji; }), Odpowiedz::Polecenie(0x15)),
    Polecenie(NR(TestSzczelnosci), "Test szczelności", 0x08, 0x14, Stala(0), Odpowiedz::Polecenie(0x14)),
    // Pending while an upload runs; the page number is the block's start.
    Wlasne(S::StronaFirmwareUploadu, "StronaFirmware", "Zapis strony programu ", 0x04, 0xFF, Brak,
           [](S& s, const D& d) { return s.WyslijStroneFirmware(d); }, Odpowiedz::StronaFirmware),
    Wlasne(NR(ZapisKorekty), "Zapis Korekty 0x", 0x04, Odpowiedz::ZapisKorekty & 0xFF, Brak,
           [](S& s, const D& d) {
               // The page in StronaKorektyZapis is logged in hex ("Zapis Korekty 0x05" for page
               // 5). It is then sent as the block's sub-command, with start 0 and 256 bytes; the
               // row's own Podkomenda is not used here. The reply handler takes the page as the
               // key's offset from Odpowiedz::ZapisKorekty.
               s.ZadanieWychodzi(d.Nr, QString::fromUtf8(d.Opis) + Hex2(s.StronaKorektyZapis));
               s.WyslijBlok(d.Komenda, s.StronaKorektyZapis, 0, 256);
               return true;
           },
           Odpowiedz::ZapisKorekty, true),
    Blok(NR(ZapisKorektyCisnieniaGazu), "Zapis Korekty Ciśnienia gazu", 0x04, 0x90, Stala(0), Stala(256),
         Odpowiedz::ZapisKorekty),
    Blok(NR(ZapisKorektyTemperaturyReduktora), "Zapis Korekty Temperaturz reduktora", 0x04, 0x91, Stala(0),
         Stala(256), Odpowiedz::ZapisKorekty + 1),
    Blok(NR(ZapisKorektyTemperaturyGazu), "Zapis Korekty Temperaturz gazu", 0x04, 0x92, Stala(0), Stala(256),
         Odpowiedz::ZapisKorekty + 2),
    Blok(NR(ZapisNastawGrupowo), "Zapisywanie nastaw grupowo", 0x04, 0x8F, Z([](const S& s) { return s.GrupaStart; }),
         Z([](const S& s) { return s.GrupaIlosc; }), Odpowiedz::PotwierdzenieNastaw),
    Polecenie(NR(NowyMnoznik), "Nowy mnożnik VEXA", 0x08, 0x0D, Z([](const S& s) { return s.NowyMnoznik; }),
              Odpowiedz::Polecenie(0x0D), true),
    Blok(NR(ZapisMnoznika2D), "Zapis mnożnika 2D", 0x04, 0xB0, Stala(0), Stala(256), Odpowiedz::ZapisMnoznika),
    Blok(NR(ZapisMapyBenzyny), "Zapis mapy benzyny", 0x04, 0xC0, Stala(0), Stala(0), Odpowiedz::ZapisMapyBenzyny),
    Blok(NR(ZapisMapyGazu), "Zapis mapy gazu", 0x04, 0xD0, Stala(0), Stala(0), Odpowiedz::ZapisMapyGazu),
    Blok(NR(ZapisKorektyObrotow), "Zapis Korekty od obrotów", 0x04, 0xAF,
         Z([](const S& s) { return s.KorektaObrotowStart; }), Z([](const S& s) { return s.KorektaObrotowIlosc; }),
         Odpowiedz::ZapisKorektyObrotow),
    Blok(NR(ZapisNastawObd), "Zapis Nastaw OBD", 0x2C, 0x8C, Stala(0), Stala(0), Odpowiedz::Obd(0x8C)),
    Blok(NR(ZapisMapyDiesel), "Zapis mapy DIESEL", 0x04, 0x40, Stala(0), Stala(0), Odpowiedz::ZapisMapyDiesel),
    Polecenie(NR(KasowanieHistoriiZmian), "Kasowanie Histori Zmian Sterownika", 0x08, 0x12,
              Z([](const S& s) { return s.Sesja; }), Odpowiedz::Polecenie(0x12)),
    Polecenie(NR(KasowanieMapyWtryskowBenzyna), "Kasowanie mapy czasów wtrysków benzyna", 0x08, 0x06, Stala(0),
              Odpowiedz::Polecenie(0x06)),
    Polecenie(NR(KasowanieMapyWtryskowGaz), "Kasowanie mapy czasów wtrysków gaz", 0x08, 0x07, Stala(0),
              Odpowiedz::Polecenie(0x07)),
    Polecenie(NR(ZmianaAlgorytmu), "Zmiana Algorytmu sterownia", 0x08, 0x0E,
              Z([](const S& s) { return static_cast<int>(s.ObrazUstawien[NumerNastawy::AlgorytmSterowania]); }), Odpowiedz::Polecenie(0x0E),
              true),
    Polecenie(NR(KasowanieKorektyObrotow), "Kasowanie korekty od obrotów", 0x08, 0x10, Stala(100),
              Odpowiedz::Polecenie(0x10)),
    Polecenie(NR(MnoznikKalibracji), "Ustawienie Mnożnika 2D - KALIBRACJA", 0x08, 0x0F,
              Z([](const S& s) { return s.MnoznikKalibracji; }), Odpowiedz::Polecenie(0x0F), true),
    Zapytanie(NR(KasowanieMapyObdBenzyna), "Kasowanie mapy OBD - Benzyna", 0x2C, 0x88),
    Zapytanie(NR(KasowanieMapyObdGaz), "Kasowanie mapy OBD - Gaz", 0x2C, 0x89),
    // A live-data poll with a request word of its own; the poll options are its sub-command.
    Wlasne(NR(OdczytSesji), "Odczyt Sesji ", 0x06, 0x00, Brak,
           [](S& s, const D& d) {
               // The poll is logged and marked sent like the others, but its frame is
               // WyslijPolecenie(0x06, OpcjeOdpytywania) with no argument. Its reply is handled by
               // ObsluzOdpowiedzBiezaca through the row whose range runs up to DaneBiezace | 0xFF,
               // which finishes this request only while its flag is set.
               s.ZadanieWychodzi(d.Nr, QString::fromUtf8(d.Opis));
               s.WyslijPolecenie(d.Komenda, s.OpcjeOdpytywania);
               return true;
           },
           Odpowiedz::DaneBiezace),
    Zapytanie(NR(OdczytInformacjiNastaw1), "Odczyt Informacji Nastaw 1", 0x02, 0x60),
    Zapytanie(NR(OdczytInformacjiNastaw2), "Odczyt Informacji Nastaw 2", 0x02, 0x61),
    Zapytanie(NR(OdczytInformacjiNastaw3), "Odczyt Informacji Nastaw 3", 0x02, 0x62),
    Zapytanie(NR(OdczytInformacjiNastaw4), "Odczyt Informacji Nastaw 4", 0x02, 0x63),
    Zapytanie(NR(OdczytNastaw), "Odczyt Nastaw", 0x02, 0x80),
    Zapytanie(NR(OdczytBledow), "Odczyt Błędów", 0x00, 0x02),
    Zapytanie(NR(OdczytInformacjiSamochodu), "Odczyt Informacji o samochodzie", 0x02, 0x70),
    Zapytanie(NR(OdczytHistoriiZmian), "Odczyt Histori zmian w sterowniku", 0x02, 0x50),
    Zapytanie(NR(OdczytMapyBenzyny), "Odczyt Mapy benzyny", 0x02, 0xC0),
    Zapytanie(NR(OdczytMapyGazu), "Odczyt Mapy gazu", 0x02, 0xD0),
    Zapytanie(NR(OdczytKorektyObrotow), "Odczyt Korekty po obrotach", 0x02, 0xA0),
    Zapytanie(NR(OdczytMapyMnoznika), "Odczyt Mapy mnożnika", 0x02, 0xB0),
    Zapytanie(NR(OdczytWspieranychPidow), "Odczyt wspieranych PID-ów OBD", 0x2C, 0x87),
    Zapytanie(NR(OdczytZaznaczonychPidow), "Odczyt zaznaczonych PID-ów OBD", 0x2C, 0x8D),
    Zapytanie(NR(OdczytWartosciPidow), "Odczyt wartości PID-ów OBD", 0x2C, 0x81),
    Zapytanie(NR(OdczytInformacjiObd), "Odczyt informacji o module OBD", 0x2C, 0x00),
    Zapytanie(NR(OdczytBledowObdBiezacych), "Odczyt bieżących błędów OBD", 0x2C, 0x03),
    Zapytanie(NR(OdczytBledowObdZarejestrowanych), "Odczyt błędów zarejestrowanych OBD", 0x2C, 0x07),
    Zapytanie(NR(OdczytBledowObdStalych), "Odczyt błędów permamentnych OBD", 0x2C, 0x0A),
    Zapytanie(NR(ResetObd), "RESET OBD", 0x2C, 0x02),
    Zapytanie(NR(OdczytNastawObd), "Odczyt Nastaw OBD", 0x2C, 0x8B),
    // The stored correction page chosen by ZadajOdczytKorekty is the sub-command.
    Wlasne(NR(OdczytKorekty), "Odczyt Korekty 0x", 0x02, Odpowiedz::Korekta & 0xFF, Brak,
           [](S& s, const D& d) {
               // As with the write, the page is logged in hex and sent as the sub-command, so
               // StronaKorektyOdczyt 0x12 logs "Odczyt Korekty 0x12". Every page's reply falls in
               // the Korekta range and lands in the same 256-byte TablicaKorekty.
               s.ZadanieWychodzi(d.Nr, QString::fromUtf8(d.Opis) + Hex2(s.StronaKorektyOdczyt));
               s.WyslijPolecenie(d.Komenda, s.StronaKorektyOdczyt);
               return true;
           },
           Odpowiedz::Korekta),
    Zapytanie(NR(OdczytKorektObdBenzynaBank1), "Odczyt korekt OBD BENZYNA BANK 1", 0x2C, 0x82),
    Zapytanie(NR(OdczytKorektObdBenzynaBank2), "Odczyt korekt OBD BENZYNA BANK 2", 0x2C, 0x83),
    Zapytanie(NR(OdczytKorektObdGazBank1), "Odczyt korekt OBD GAZ BANK 1", 0x2C, 0x84),
    Zapytanie(NR(OdczytKorektObdGazBank2), "Odczyt korekt OBD GAZ BANK 2", 0x2C, 0x85),
    Zapytanie(NR(OdczytRamkiZamrozonej1), "Odczyt Ramki zmarożonej 1", 0x02, 0x10),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(1), "OdczytRamkiZamrozonej(1)", "Odczyt Ramki zmarożonej 2", 0x02, 0x11),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(2), "OdczytRamkiZamrozonej(2)", "Odczyt Ramki zmarożonej 3", 0x02, 0x12),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(3), "OdczytRamkiZamrozonej(3)", "Odczyt Ramki zmarożonej 4", 0x02, 0x13),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(4), "OdczytRamkiZamrozonej(4)", "Odczyt Ramki zmarożonej 5", 0x02, 0x14),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(5), "OdczytRamkiZamrozonej(5)", "Odczyt Ramki zmarożonej 6", 0x02, 0x15),
    Zapytanie(Zadanie::OdczytRamkiZamrozonej(6), "OdczytRamkiZamrozonej(6)", "Odczyt Ramki zmarożonej 7", 0x02, 0x16),
    Zapytanie(NR(OdczytRamkiZamrozonej8), "Odczyt Ramki zmarożonej 8", 0x02, 0x17),
    Zapytanie(NR(OdczytMapyDiesel), "Odczyt Mapy czasów DIESEL", 0x02, 0x40),
    Blok(NR(ZapisInformacjiSamochodu), "Zapis informacji auta", 0x04, 0x70, Stala(0), Stala(256),
         Odpowiedz::ZapisSamochodu),
};

// --- Replies, by kind ---

const TDefinicjaOdpowiedzi TSterownik::TablicaOdpowiedzi[] = {
    {Odpowiedz::Identyfikacja, Odpowiedz::Identyfikacja, "Identyfikacja",
     [](S& s, const O& o) { s.ObsluzIdentyfikacje(o.Dane, o.Dlugosc); }},
    {Odpowiedz::Bledy, Odpowiedz::Bledy, "Bledy",
     [](S& s, const O& o) {
         // The request is finished first. The image is then refilled, with KopiujBlok zeroing the
         // rest, and only after that decoded, so DekodujBledy and the window's event see this
         // reply's bytes. The connection stage is advanced last.
         s.ZakonczZadanie(Zadanie::OdczytBledow);
         KopiujBlok(s.ObrazBledow.data(), static_cast<int>(s.ObrazBledow.size()), o.Dane, o.Dlugosc);
         s.DekodujBledy();
         s.ZglosZdarzenie(TZdarzenie::Bledy);
         s.UstawEtapPolaczenia(TProceduraPolaczenia::Bledy);
     }},
    {Odpowiedz::RamkaZamrozona1, Odpowiedz::RamkaZamrozona8, "RamkaZamrozona",
     [](S& s, const O& o) {
         // The page is the key's offset in the RamkaZamrozona1..RamkaZamrozona8 range, and it
         // fills the 256-byte slice at 256 * page. Key RamkaZamrozona1 + 3 fills bytes 768..1023
         // and finishes OdczytRamkiZamrozonej(3). Page 0 raises OdczytRamekZamrozonych; only page
         // 7 decodes the slices and raises RamkiZamrozone, so without the last page nothing is
         // decoded.
         const int strona = o.Klucz - Odpowiedz::RamkaZamrozona1;
         KopiujBlok(s.ObrazRamekZamrozonych.data() + 256 * strona, 256, o.Dane, o.Dlugosc);
         s.ZakonczZadanie(Zadanie::OdczytRamkiZamrozonej(strona));
         if (strona == 0) s.ZglosZdarzenie(TZdarzenie::OdczytRamekZamrozonych);
         if (strona == 7) {
             s.DekodujRamkiZamrozone();
             s.ZglosZdarzenie(TZdarzenie::RamkiZamrozone);
         }
     }},
    {Odpowiedz::MapaDiesel, Odpowiedz::MapaDiesel, "MapaDiesel",
     [](S& s, const O& o) {
         // The diesel map is only finished and copied; no decode, stage or event follows here.
         s.ZakonczZadanie(Zadanie::OdczytMapyDiesel);
         KopiujBlok(s.MapaDiesel.data(), static_cast<int>(s.MapaDiesel.size()), o.Dane, o.Dlugosc);
     }},
    {Odpowiedz::HistoriaZmian, Odpowiedz::HistoriaZmian, "HistoriaZmian",
     [](S& s, const O& o) {
         // The stage is set before the request is finished, and decoding follows the copy. If
         // decoding leaves HistoriaZmian empty, DodajZmiane(0) is called.
         s.UstawEtapPolaczenia(TProceduraPolaczenia::HistoriaZmian);
         s.ZakonczZadanie(Zadanie::OdczytHistoriiZmian);
         KopiujBlok(s.ObrazHistorii.data(), static_cast<int>(s.ObrazHistorii.size()), o.Dane, o.Dlugosc);
         s.DekodujHistorieZmian();
         s.ZglosZdarzenie(TZdarzenie::HistoriaZmian);
         if (s.HistoriaZmian.empty()) s.DodajZmiane(0);
     }},
    {Odpowiedz::InformacjeNastaw1, Odpowiedz::InformacjeNastaw1, "InformacjeNastaw1",
     [](S& s, const O& o) {
         // Page 1 raises the flags of the further pages: the request numbers DalszeStronyNastaw
         // gives for InformacjeSterownik.StronyNastaw as it holds at this moment. Page 1 itself
         // fills the first 256 bytes of ObrazInfoNastaw, and the stage is set last.
         s.ZakonczZadanie(Zadanie::OdczytInformacjiNastaw1);
         for (int nr : TProceduraPolaczenia::DalszeStronyNastaw(s.InformacjeSterownik.StronyNastaw))
             s.UstawFlage(nr);
         KopiujBlok(s.ObrazInfoNastaw.data(), 256, o.Dane, o.Dlugosc);
         s.UstawEtapPolaczenia(TProceduraPolaczenia::InformacjeNastaw);
     }},
    {Odpowiedz::InformacjeNastaw1 + 1, Odpowiedz::InformacjeNastaw4, "InformacjeNastaw",
     [](S& s, const O& o) {
         // This range starts at InformacjeNastaw1 + 1, so the page is at least 1. Key
         // InformacjeNastaw1 + 2 finishes OdczytInformacjiNastaw(2) and fills bytes 512..767.
         // These pages set no stage and raise no event.
         const int strona = o.Klucz - Odpowiedz::InformacjeNastaw1;
         s.ZakonczZadanie(Zadanie::OdczytInformacjiNastaw(strona));
         KopiujBlok(s.ObrazInfoNastaw.data() + 256 * strona, 256, o.Dane, o.Dlugosc);
     }},
    {Odpowiedz::InformacjeSamochodu, Odpowiedz::InformacjeSamochodu, "InformacjeSamochodu",
     [](S& s, const O& o) {
         // The steps run in the same order as for the errors: finish, copy with zero fill, decode,
         // tell the window, then advance the stage.
         s.ZakonczZadanie(Zadanie::OdczytInformacjiSamochodu);
         KopiujBlok(s.ObrazSamochodu.data(), static_cast<int>(s.ObrazSamochodu.size()), o.Dane, o.Dlugosc);
         s.DekodujInformacjeSamochodu();
         s.ZglosZdarzenie(TZdarzenie::InformacjeSamochodu);
         s.UstawEtapPolaczenia(TProceduraPolaczenia::InformacjeSamochodu);
     }},
    {Odpowiedz::Nastawy, Odpowiedz::Nastawy, "Nastawy", [](S& s, const O& o) { s.ObsluzOdczytNastaw(o); }},
    {Odpowiedz::Korekta, Odpowiedz::KorektaOstatnia, "Korekta",
     [](S& s, const O& o) {
         // Every key from Korekta to KorektaOstatnia finishes the one OdczytKorekty request and
         // overwrites the same 256-byte table, so the table holds only the last page read.
         s.ZakonczZadanie(Zadanie::OdczytKorekty);
         KopiujBlok(s.TablicaKorekty.data(), 256, o.Dane, o.Dlugosc);
     }},
    {Odpowiedz::KorektaObrotow, Odpowiedz::KorektaObrotow, "KorektaObrotow",
     [](S& s, const O& o) { s.PrzyjmijMape(TProceduraPolaczenia::KorektaObrotow, Zadanie::OdczytKorektyObrotow, s.MapaKorektyObrotow.data(), o); }},
    {Odpowiedz::MapaMnoznika, Odpowiedz::MapaMnoznika, "MapaMnoznika",
     [](S& s, const O& o) {
         s.UstawEtapPolaczenia(TProceduraPolaczenia::MapaMnoznika);
         s.ZakonczZadanie(Zadanie::OdczytMapyMnoznika);
         // The copy is limited to DlugoscMnoznika, clamped to the range from 0 to the image size,
         // and KopiujBlok zeroes only up to that length. With a length of 128 and a 256-byte
         // image, bytes 0..127 take the reply (zero-filled if it is short) and bytes 128..255 keep
         // what they held. A length of 0 or less touches nothing.
         const int n = std::clamp(s.InformacjeSterownik.DlugoscMnoznika, 0, static_cast<int>(s.ObrazMnoznika.size()));
         KopiujBlok(s.ObrazMnoznika.data(), n, o.Dane, o.Dlugosc);
         s.ZglosZdarzenie(TZdarzenie::MapaOdczytana);
     }},
    {Odpowiedz::MapaBenzyny, Odpowiedz::MapaBenzyny, "MapaBenzyny",
     [](S& s, const O& o) { s.PrzyjmijMape(TProceduraPolaczenia::MapaBenzyny, Zadanie::OdczytMapyBenzyny, s.MapaBenzyny.data(), o); }},
    {Odpowiedz::MapaGazu, Odpowiedz::MapaGazu, "MapaGazu",
     [](S& s, const O& o) { s.PrzyjmijMape(TProceduraPolaczenia::MapaGazu, Zadanie::OdczytMapyGazu, s.MapaGazu.data(), o); }},
    {Odpowiedz::ZapisMapyDiesel, Odpowiedz::ZapisMapyDiesel, "ZapisMapyDiesel", nullptr},
    {Odpowiedz::ZapisRekorduZmiany, Odpowiedz::ZapisRekorduZmiany, "ZapisRekorduZmiany",
     [](S& s, const O&) {
         // Wstrzymanie is set to 500 before the request is finished, and the history is flagged
         // for reading again so the written record is read back.
         s.Wstrzymanie = 500;
         s.ZakonczZadanie(Zadanie::ZapisRekorduZmiany);
         s.UstawFlage(Zadanie::OdczytHistoriiZmian);
     }},
    {Odpowiedz::ZapisSamochodu, Odpowiedz::ZapisSamochodu, "ZapisSamochodu",
     [](S& s, const O&) {
         // A written car record only finishes its request and adds change record 5; nothing is
         // read back.
         s.ZakonczZadanie(Zadanie::ZapisInformacjiSamochodu);
         s.DodajZmiane(5);
     }},
    {Odpowiedz::PotwierdzenieNastaw, Odpowiedz::PotwierdzenieNastaw, "PotwierdzenieNastaw",
     [](S& s, const O& o) { s.ObsluzPotwierdzenieNastaw(o.Dane, o.Dlugosc); }},
    // A written correction page; during an upload the first three are its curves.
    {Odpowiedz::ZapisKorekty, Odpowiedz::ZapisKorektyOstatni, "ZapisKorekty",
     [](S& s, const O& o) {
         s.ZakonczZadanie(Zadanie::ZapisKorekty);
         // ZapisKorekty is finished for any page. While an upload runs, pages 0, 1 and 2 also
         // finish the matching curve request, found as ZapisKorektyCisnieniaGazu + 4 * page, which
         // relies on the three curve requests being numbered four apart. Their Blok rows expect
         // ZapisKorekty, +1 and +2, the same keys. PostepWgrywania runs in every case.
         const int strona = o.Klucz - Odpowiedz::ZapisKorekty;
         if (s.Wgrywanie.Trwa() && strona <= 2) s.ZakonczZadanie(Zadanie::ZapisKorektyCisnieniaGazu + 4 * strona);
         s.PostepWgrywania();
     }},
    {Odpowiedz::ZapisKorektyObrotow, Odpowiedz::ZapisKorektyObrotow, "ZapisKorektyObrotow",
     [](S& s, const O& o) { s.ZakonczKrokWgrywania(o); }},
    {Odpowiedz::ZapisMnoznika, Odpowiedz::ZapisMnoznika, "ZapisMnoznika",
     [](S& s, const O& o) { s.ZakonczKrokWgrywania(o); }},
    {Odpowiedz::ZapisMapyBenzyny, Odpowiedz::ZapisMapyBenzyny, "ZapisMapyBenzyny",
     [](S& s, const O& o) { s.ZakonczKrokWgrywania(o); }},
    {Odpowiedz::ZapisMapyGazu, Odpowiedz::ZapisMapyGazu, "ZapisMapyGazu",
     [](S& s, const O& o) { s.ZakonczKrokWgrywania(o); }},
    {Odpowiedz::StronaFirmware, Odpowiedz::StronaFirmware, "StronaFirmware",
     [](S& s, const O& o) { s.ObsluzPotwierdzenieStronyFirmware(o); }},
    {Odpowiedz::DaneBiezace, Odpowiedz::DaneBiezace | 0xFF, "DaneBiezace",
     [](S& s, const O& o) { s.ObsluzOdpowiedzBiezaca(o); }},
    {Odpowiedz::Polecenie(0x01), Odpowiedz::Polecenie(0x01), "ZmianaTrybuPracy", nullptr},
    {Odpowiedz::Polecenie(0x02), Odpowiedz::Polecenie(0x02), "AktywneWtryskiwacze",
     [](S& s, const O&) {
         s.ZglosZdarzenie(TZdarzenie::WtryskiwaczePotwierdzone);
         s.ZakonczZadanie(Zadanie::AktywneWtryskiwacze);
     }},
    {Odpowiedz::Polecenie(0x03), Odpowiedz::Polecenie(0x03), "NastawyDomyslne",
     [](S& s, const O&) {
         // Restoring defaults sets the 500 pause and change record 3. It also sets
         // PrzywroconoDomyslne, which ObsluzOdczytNastaw turns into the NastawyDomyslne event
         // after the settings read flagged here. The injector mask becomes 255, and both
         // injection-time maps are cleared; the replies to those clears then flag the maps to be
         // read again.
         s.Wstrzymanie = 500;
         s.ZakonczZadanie(Zadanie::PrzywrocenieNastawDomyslnych);
         s.DodajZmiane(3);
         s.PrzywroconoDomyslne = true;
         s.UstawFlage(Zadanie::OdczytNastaw);
         s.UstawFlage(Zadanie::OdczytMapyMnoznika);
         s.Transmisja.MaskaWtryskiwaczy = 255;
         s.ZadajKasowanieMapyWtryskowBenzyna();
         s.ZadajKasowanieMapyWtryskowGaz();
     }},
    {Odpowiedz::Polecenie(0x04), Odpowiedz::Polecenie(0x04), "StartKalibracji", nullptr},
    {Odpowiedz::Polecenie(0x06), Odpowiedz::Polecenie(0x06), "KasowanieMapyBenzyny",
     [](S& s, const O&) {
         // Once the petrol map is cleared it is read back; the gas reply below does the same for
         // its map.
         s.ZakonczZadanie(Zadanie::KasowanieMapyWtryskowBenzyna);
         s.UstawFlage(Zadanie::OdczytMapyBenzyny);
     }},
    {Odpowiedz::Polecenie(0x07), Odpowiedz::Polecenie(0x07), "KasowanieMapyGazu",
     [](S& s, const O&) {
         s.ZakonczZadanie(Zadanie::KasowanieMapyWtryskowGaz);
         s.UstawFlage(Zadanie::OdczytMapyGazu);
     }},
    {Odpowiedz::Polecenie(0x09), Odpowiedz::Polecenie(0x09), "KasowanieBledow",
     [](S& s, const O&) {
         // Like the other clearing commands, this sets Wstrzymanie to 500, and it adds change
         // record 2.
         s.Wstrzymanie = 500;
         s.ZakonczZadanie(Zadanie::KasowanieBledow);
         s.DodajZmiane(2);
     }},
    {Odpowiedz::Polecenie(0x0B), Odpowiedz::Polecenie(0x0B), "EtapKalibracji", nullptr},
    {Odpowiedz::Polecenie(0x0D), Odpowiedz::Polecenie(0x0D), "NowyMnoznik", nullptr},
    {Odpowiedz::Polecenie(0x0E), Odpowiedz::Polecenie(0x0E), "ZmianaAlgorytmu",
     [](S& s, const O&) {
         // A new algorithm is followed by fresh reads of both the settings and the multiplier map.
         s.ZakonczZadanie(Zadanie::ZmianaAlgorytmu);
         s.UstawFlage(Zadanie::OdczytNastaw);
         s.UstawFlage(Zadanie::OdczytMapyMnoznika);
     }},
    {Odpowiedz::Polecenie(0x0F), Odpowiedz::Polecenie(0x0F), "MnoznikKalibracji",
     [](S& s, const O&) {
         // Only the multiplier map is read again.
         s.ZakonczZadanie(Zadanie::MnoznikKalibracji);
         s.UstawFlage(Zadanie::OdczytMapyMnoznika);
     }},
    {Odpowiedz::Polecenie(0x10), Odpowiedz::Polecenie(0x10), "KasowanieKorektyObrotow",
     [](S& s, const O&) {
         // The speed correction is read back once it is cleared.
         s.ZakonczZadanie(Zadanie::KasowanieKorektyObrotow);
         s.UstawFlage(Zadanie::OdczytKorektyObrotow);
     }},
    {Odpowiedz::Polecenie(0x11), Odpowiedz::Polecenie(0x11), "SygnalBuzera", nullptr},
    {Odpowiedz::Polecenie(0x12), Odpowiedz::Polecenie(0x12), "KasowanieHistoriiZmian",
     [](S& s, const O&) {
         // The emptied history is read again, after the 500 pause value is set.
         s.Wstrzymanie = 500;
         s.ZakonczZadanie(Zadanie::KasowanieHistoriiZmian);
         s.UstawFlage(Zadanie::OdczytHistoriiZmian);
     }},
    {Odpowiedz::Polecenie(0x14), Odpowiedz::Polecenie(0x14), "TestSzczelnosci", nullptr},
    {Odpowiedz::Polecenie(0x15), Odpowiedz::Polecenie(0x15), "ParametryKalibracji", nullptr},
    {Odpowiedz::Obd(0x00), Odpowiedz::Obd(0x00), "InformacjeObd", nullptr},
    {Odpowiedz::Obd(0x02), Odpowiedz::Obd(0x02), "ResetObd", nullptr},
    {Odpowiedz::Obd(0x03), Odpowiedz::Obd(0x03), "BledyObdBiezace", [](S& s, const O& o) { s.ObsluzBledyObd(o); }},
    {Odpowiedz::Obd(0x04), Odpowiedz::Obd(0x04), "KasowanieBledowObd", nullptr},
    {Odpowiedz::Obd(0x07), Odpowiedz::Obd(0x07), "BledyObdZarejestrowane",
     [](S& s, const O& o) { s.ObsluzBledyObd(o); }},
    {Odpowiedz::Obd(0x0A), Odpowiedz::Obd(0x0A), "BledyObdStale", [](S& s, const O& o) { s.ObsluzBledyObd(o); }},
    {Odpowiedz::Obd(0x81), Odpowiedz::Obd(0x85), "WartosciIKorektyObd", nullptr},
    {Odpowiedz::Obd(0x86), Odpowiedz::Obd(0x86), "ZapisWybranychPidow", nullptr},
    {Odpowiedz::Obd(0x87), Odpowiedz::Obd(0x87), "WspieranePidy",
     [](S& s, const O& o) { s.ObsluzWspieranePidy(o); }},
    {Odpowiedz::Obd(0x88), Odpowiedz::Obd(0x89), "KasowanieMapyObd",
     [](S& s, const O& o) {
         // Key 0x88 clears petrol maps 0 and 1, and 0x89 clears gas maps 2 and 3. Each map is
         // cleared as 16 rows of 32 bytes, with only the first 16 bytes of each row zeroed: row 3
         // clears bytes 96..111 and leaves 112..127. The last write ends at byte 495, so each map
         // needs at least 496 bytes.
         const bool benzyna = o.Klucz == Odpowiedz::Obd(0x88);
         s.ZakonczZadanie(benzyna ? Zadanie::KasowanieMapyObdBenzyna : Zadanie::KasowanieMapyObdGaz);
         for (int m : {benzyna ? 0 : 2, benzyna ? 1 : 3})
             for (int w = 0; w < 16; ++w)
                 std::memset(s.MapyObd[static_cast<std::size_t>(m)].data() + w * 32, 0, 16);
     }},
    {Odpowiedz::Obd(0x8B), Odpowiedz::Obd(0x8B), "NastawyObd",
     [](S& s, const O& o) {
         // Byte i of the reply becomes setting i. n is the shorter of the reply and the list, and
         // a negative length makes n negative, so the loop does not run.
         s.ZakonczZadanie(Zadanie::OdczytNastawObd);
         const int n = std::min(o.Dlugosc, static_cast<int>(s.NastawyObd.size()));
         for (int i = 0; i < n; ++i)
             s.NastawyObd[static_cast<std::size_t>(i)].Wartosc = o.Dane[i];
         s.ZglosZdarzenie(TZdarzenie::NastawyObd);
     }},
    {Odpowiedz::Obd(0x8C), Odpowiedz::Obd(0x8C), "ZapisNastawObd", nullptr},
    {Odpowiedz::Obd(0x8D), Odpowiedz::Obd(0x8D), "ZaznaczonePidy",
     [](S& s, const O& o) {
         // All marks are cleared first, so the reply stands for the whole selection. Each byte is
         // a PID number, looked up as 256 + byte (0x0C gives 268), the same offset
         // ObsluzWspieranePidy uses. A byte with no matching PID (index below 0) is skipped.
         s.ZakonczZadanie(Zadanie::OdczytZaznaczonychPidow);
         for (TPidObd& p : s.PidyObd)
             p.Wybrany = 0;
         for (int i = 0; i < o.Dlugosc; ++i) {
             const int idx = s.ZnajdzPidObd(256 + o.Dane[i]);
             if (idx >= 0) s.PidyObd[static_cast<std::size_t>(idx)].Wybrany = 1;
         }
         s.ZglosZdarzenie(TZdarzenie::WybranePidy);
     }},
};

#undef NR

// Both spans cover the whole static table, row by row in table order.
std::span<const TDefinicjaZadania> TSterownik::DefinicjeZadan() {
    return TablicaZadan;
}

std::span<const TDefinicjaOdpowiedzi> TSterownik::DefinicjeOdpowiedzi() {
    return TablicaOdpowiedzi;
}

// A linear search by Nr: the first row with that number wins. An unknown number gives nullptr,
// which WyslijZadanie turns into false.
const TDefinicjaZadania* TSterownik::DefinicjaZadania(int nr) {
    for (const TDefinicjaZadania& d : TablicaZadan)
        if (d.Nr == nr) return &d;
    return nullptr;
}

// The first row whose inclusive range Od..Do contains the key wins, so a key inside two ranges
// goes to the earlier row. With no such row the result is nullptr, and ObsluzOdpowiedz then does
// nothing.
const TDefinicjaOdpowiedzi* TSterownik::DefinicjaOdpowiedzi(int klucz) {
    for (const TDefinicjaOdpowiedzi& d : TablicaOdpowiedzi)
        if (klucz >= d.Od && klucz <= d.Do) return &d;
    return nullptr;
}

// --- Sending ---

// Sends one request; returns false when it turned out to have nothing to send.
bool TSterownik::WyslijZadanie(int nr) {
    // Each frame kind has its own way out. Polecenie rows go through WyslijPolecenieZadania.
    // Address writes go as the seven-value frame (ZapisPoziomuWpg4 sends 0x04, 0x8F, its address,
    // 0, 1, 0, ProgiWpg[0]). Blocks go through WyslijBlok with A as start and B as count. Wlasna
    // rows go through their sender, whose result is passed on.
    const TDefinicjaZadania* d = DefinicjaZadania(nr);
    if (!d) return false;
    switch (d->Budowa) {
    case TBudowaRamki::Polecenie:
        WyslijPolecenieZadania(*d);
        return true;
    case TBudowaRamki::ZapisAdresu:
        ZadanieWychodzi(d->Nr, QString::fromUtf8(d->Opis));
        WyslijPolecenie(d->Komenda, d->Podkomenda, d->A.Wartosc(*this), 0, 1, 0, d->B.Wartosc(*this));
        return true;
    case TBudowaRamki::Blok:
        ZadanieWychodzi(d->Nr, QString::fromUtf8(d->Opis));
        WyslijBlok(d->Komenda, d->Podkomenda, d->A.Wartosc(*this), d->B.Wartosc(*this));
        return true;
    case TBudowaRamki::Wlasna:
        return d->Wyslij(*this, *d);
    }
    // This is reached only for a Budowa value outside the four cases.
    return false;
}

// Every sender except the firmware-page one comes through here. The label is logged grey, the
// request is marked sent, and ZadanieWLocie records which request is waiting for its reply.
void TSterownik::ZadanieWychodzi(int nr, const QString& opis) {
    Loguj(opis, KoloryLogu::Szary);
    OznaczWyslane(nr);
    ZadanieWLocie = nr;
}

void TSterownik::WyslijPolecenieZadania(const TDefinicjaZadania& d, const QString& opis) {
    // A null opis, as QString() is, means the row's Opis is logged. Any non-null string, even an
    // empty one, replaces it.
    ZadanieWychodzi(d.Nr, opis.isNull() ? QString::fromUtf8(d.Opis) : opis);
    WyslijPolecenie(d.Komenda, d.Podkomenda, d.A.Wartosc(*this));
}

bool TSterownik::WyslijZapisJednejNastawy(const TDefinicjaZadania& d) {
    // Sent and never acknowledged (a time-out, a bad reply): the same setting goes
    // again. Taking the next one from the queue would lose this one for good.
    const bool bezPotwierdzenia = ZapisWLocie.Id >= 0 && Flaga(Zadanie::ZapisJednejNastawy) >= 2;
    if (!bezPotwierdzenia) {
        if (ZapisyNastaw.empty()) {
            // Asked for directly: send the last changed setting.
            ZapisyNastaw.push_back({OstatniaNastawaId, static_cast<std::uint8_t>(OstatniaNastawaBajt)});
        }
        // The queue is first-in, first-out: the front entry moves into ZapisWLocie and stays
        // there, to be sent again, until a later acknowledged send replaces it.
        ZapisWLocie = ZapisyNastaw.front();
        ZapisyNastaw.erase(ZapisyNastaw.begin());
    }
    ZadanieWychodzi(d.Nr, QString::fromUtf8(d.Opis));
    // The setting goes out as an address write: its id, cut to the low byte (0x123 sends 0x23),
    // takes the address slot and its byte takes the value slot, the same shape as ZapisAdresu
    // rows.
    WyslijPolecenie(d.Komenda, d.Podkomenda, ZapisWLocie.Id & 0xFF, 0, 1, 0, ZapisWLocie.Bajt);
    return true;
}

bool TSterownik::WyslijIdentyfikacje(const TDefinicjaZadania& d) {
    // bounded(250) gives 0..249, so Sesja runs from 1 to 250 and is never 0. Each identification
    // draws a new session, logs it after the row's Opis and sends it as the argument.
    // ObsluzOdpowiedzBiezaca later compares it with the session in the live data, and a mismatch
    // resets the connection.
    Sesja = static_cast<int>(QRandomGenerator::global()->bounded(250)) + 1;
    ZadanieWychodzi(d.Nr, QString::fromUtf8(d.Opis) + QString::number(Sesja));
    WyslijPolecenie(d.Komenda, d.Podkomenda, Sesja);
    return true;
}

bool TSterownik::WyslijStroneFirmware(const TDefinicjaZadania& d) {
    // ZadanieWLocie is set to 0, and pages are not marked sent through ZadanieWychodzi.
    ZadanieWLocie = 0;
    if (Firmware.Sprawdzanie()) {
        // The identification, with the session as it is: the boot loader answers it
        // only after everything sent before it.
        Loguj(QStringLiteral("Sprawdzenie bootloadera po stronie %1").arg(Firmware.StronaSprawdzana()),
              KoloryLogu::Szary);
        // The frame uses the Identyfikacja row's command and sub-command but the current Sesja,
        // not a newly drawn one as WyslijIdentyfikacje would use. SprawdzanieWLocie stays set
        // until ObsluzSprawdzenieFirmware clears it.
        const TDefinicjaZadania* id = DefinicjaZadania(Zadanie::Identyfikacja);
        WyslijPolecenie(id->Komenda, id->Podkomenda, Sesja);
        SprawdzanieWLocie = true;
        return true;
    }
    // PrzygotujStrone gives the page number, which is logged and sent as the block's start, with
    // 256 bytes.
    const int strona = Firmware.PrzygotujStrone();
    Loguj(QString::fromUtf8(d.Opis) + QString::number(strona), KoloryLogu::Szary);
    WyslijBlok(d.Komenda, d.Podkomenda, strona, 256);
    return true;
}

// --- Replies ---

void TSterownik::ObsluzIdentyfikacje(const std::uint8_t* dane, int dlugosc) {
    // One identification reply finishes all three requests that expect it. The image is refilled,
    // zero-padded, and decoded before its bytes are tested.
    ZakonczZadanie(Zadanie::WejscieDoBootloadera);
    ZakonczZadanie(Zadanie::WyjscieZBootloadera);
    ZakonczZadanie(Zadanie::Identyfikacja);
    KopiujBlok(ObrazIdentyfikacji.data(), static_cast<int>(ObrazIdentyfikacji.size()), dane, dlugosc);
    DekodujInformacjeSterownika();
    const std::uint8_t* o = ObrazIdentyfikacji.data();
    // When the first byte is 1, the pending flags are cleared and both version flags reset; a
    // mismatch found earlier is also cleared, with StanBootloadera set to 3. The stage is not
    // advanced. This is the path after a mismatch, because the else branch below asks to enter the
    // boot loader, and that sender also flags an identification.
    if (o[0] == 1) {
        KasujFlagi();
        InformacjeSterownik.FlagaWersji1 = 0;
        InformacjeSterownik.FlagaWersji2 = 0;
        if (NiezgodnoscFirmware) {
            NiezgodnoscFirmware = false;
            InformacjeSterownik.StanBootloadera = 3;
        }
        ZglosZdarzenie(TZdarzenie::IdentyfikacjaOdczytana);
        return;
    }
    // The normal path needs bytes 2..5 to equal bytes 43..46. Then byte 0x39 above 39 sets
    // FlagaWersji1, or else byte 0x2F below 14 sets FlagaWersji2; either one clears the pending
    // flags, while the third case keeps them. For example, byte 0x39 = 40 takes the first branch
    // whatever byte 0x2F holds.
    if (std::memcmp(o + 2, o + 43, 4) == 0) {
        UstawSkaleCzasowWtrysku();
        Transmisja.MaskaWtryskiwaczy = o[0x42];
        if (o[0x39] > 39) {
            InformacjeSterownik.FlagaWersji1 = 1;
            InformacjeSterownik.FlagaWersji2 = 0;
            KasujFlagi();
        } else if (o[0x2F] < 14) {
            InformacjeSterownik.FlagaWersji1 = 0;
            InformacjeSterownik.FlagaWersji2 = 1;
            KasujFlagi();
        } else {
            InformacjeSterownik.FlagaWersji1 = 0;
            InformacjeSterownik.FlagaWersji2 = 0;
        }
        UstawEtapPolaczenia(TProceduraPolaczenia::Identyfikacja);
        ZglosZdarzenie(TZdarzenie::IdentyfikacjaOdczytana);
    } else {
        // On a mismatch the boot loader entry is requested and the window is told; the connection
        // stage is not advanced.
        NiezgodnoscFirmware = true;
        ZadajWejscieDoBootloadera();
        ZglosZdarzenie(TZdarzenie::NiezgodnoscFirmware);
    }
}

void TSterownik::ObsluzOdpowiedz(int klucz) {
    // KluczObslugiwany is set before any look-up, even for keys no row takes. The reply's data
    // start past the frame header, and its length is read from that header.
    KluczObslugiwany = klucz;
    const TOdebranaOdpowiedz o{klucz, BuforOdbiorczy.data() + Ramka::RozmiarNaglowka,
                               Ramka::DlugoscZNaglowka(BuforOdbiorczy.data())};
    const TDefinicjaOdpowiedzi* d = DefinicjaOdpowiedzi(klucz);
    if (!d) return;
    // A handler does all of its own finishing. Without one, every request row whose reply key
    // equals this key exactly is finished. Polecenie(0x01) finishes ZmianaTrybuPracy, and a key in
    // the Obd(0x81)..Obd(0x85) range finishes only the read whose key it is.
    if (d->Obsluz) {
        d->Obsluz(*this, o);
        return;
    }
    for (const TDefinicjaZadania& z : TablicaZadan)
        if (z.Odpowiedz == klucz) ZakonczZadanie(z.Nr);
}

void TSterownik::ZakonczKrokWgrywania(const TOdebranaOdpowiedz& o) {
    // The same exact-key finishing as ObsluzOdpowiedz uses without a handler, followed by
    // PostepWgrywania. The four block-write acknowledgements for the speed correction, multiplier,
    // petrol map and gas map use it.
    for (const TDefinicjaZadania& z : TablicaZadan)
        if (z.Odpowiedz == o.Klucz) ZakonczZadanie(z.Nr);
    PostepWgrywania();
}

void TSterownik::ObsluzOdpowiedzBiezaca(const TOdebranaOdpowiedz& o) {
    // TransmisjaAktywna is set for any live reply, even one from the boot loader, for which
    // everything else is skipped.
    Transmisja.TransmisjaAktywna = true;
    if (InformacjeSterownik.Bootloader) return;
    ObsluzTransmisjeBiezaca();
    // After ObsluzTransmisjeBiezaca has run, the session drawn at identification is compared with
    // Transmisja.Sesja. The log shows the set session, the first data byte (0 for an empty reply)
    // and Transmisja.Sesja. A mismatch resets the connection, and the steps below still run.
    if (Sesja != Transmisja.Sesja) {
        Loguj(QStringLiteral("Sesja ustawiona - %1 Sesja odczytana - %2 %3")
                  .arg(Sesja)
                  .arg(o.Dlugosc > 0 ? o.Dane[0] : 0)
                  .arg(Transmisja.Sesja),
              KoloryLogu::Niebieski);
        Loguj(QStringLiteral("\n\nSesja nie zgodna - ponowne połączenie\n\n"), KoloryLogu::Czerwony);
        ResetujPolaczenie();
    }
    // A reply that arrives while OdczytSesji is flagged finishes that request and raises no event.
    // Any other reply goes to the window with the last live frame.
    if (Flaga(Zadanie::OdczytSesji) != 0)
        ZakonczZadanie(Zadanie::OdczytSesji);
    else
        ZglosZdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(OstatniaRamkaBiezaca()));
}

// A map read: the connection procedure's stage, the request finished, the cells
// taken row by row, and the window told.
void TSterownik::PrzyjmijMape(int etap, int nr, std::uint8_t* mapa, const TOdebranaOdpowiedz& o) {
    // The three map reads call this with their own stage, request number and buffer.
    UstawEtapPolaczenia(etap);
    ZakonczZadanie(nr);
    KopiujMape(mapa, o.Dane, o.Dlugosc);
    ZglosZdarzenie(TZdarzenie::MapaOdczytana);
}

void TSterownik::ObsluzOdczytNastaw(const TOdebranaOdpowiedz& o) {
    // DekodujInformacjeNastaw runs before the new settings image is copied, and
    // SprawdzNastaweOdczytem after. Then the first LiczbaNastaw bytes become the settings' values,
    // while the image stays the source that ZmianaAlgorytmu reads when it is sent.
    ZakonczZadanie(Zadanie::OdczytNastaw);
    DekodujInformacjeNastaw();
    KopiujBlok(ObrazUstawien.data(), 256, o.Dane, o.Dlugosc);
    SprawdzNastaweOdczytem();
    for (int i = 0; i < LiczbaNastaw; ++i)
        Nastawy[static_cast<std::size_t>(i)].Wartosc = ObrazUstawien[static_cast<std::size_t>(i)];
    UstawDostepnoscParametrow();
    UaktualnijDostepnoscNastaw(true);
    ZglosZdarzenie(TZdarzenie::NastawyOdczytane);
    // PrzywroconoDomyslne, set by the restore-defaults reply, is consumed here. NastawyDomyslne is
    // therefore raised once, after the settings read it flagged.
    if (PrzywroconoDomyslne) {
        PrzywroconoDomyslne = false;
        ZglosZdarzenie(TZdarzenie::NastawyDomyslne);
    }
    UstawEtapPolaczenia(TProceduraPolaczenia::Nastawy);
}

void TSterownik::ObsluzPotwierdzenieStronyFirmware(const TOdebranaOdpowiedz& o) {
    // The receive loop passes over what does not take the page (TWgrywanieFirmware::Ocen).
    using P = TWgrywanieFirmware::TPotwierdzenie;
    // max(Dlugosc, 0) keeps a negative length from turning into a huge span size.
    const P p = Firmware.Potwierdzenie(
        std::span<const std::uint8_t>(o.Dane, static_cast<std::size_t>(std::max(o.Dlugosc, 0))),
        CzasOdpowiedzi(), OdpowiedzNaBiezaco);
    if (p == P::Ostatnia)
        ZakonczWgrywanieFirmware();
    else if (p == P::Nastepna)
        ZglosZdarzenie(TZdarzenie::StronaFirmwareZapisana);
    // P::Sprawdzenie: the boot loader's check ends it.
}

// The boot loader answered the check: every answer to a page sent before it has come.
// Nothing else is done with the identification: the window sees an upload going on.
void TSterownik::ObsluzSprawdzenieFirmware() {
    SprawdzanieWLocie = false;
    // Nadmiar is read before SprawdzenieZakonczone and again after it, and the red line is logged
    // only when it turned from false to true in between. The upload ends only when the check
    // reports it is done.
    const int strona = Firmware.StronaSprawdzana();
    const bool nadmiar = Firmware.Nadmiar();
    const bool koniec = Firmware.SprawdzenieZakonczone();
    Loguj(QStringLiteral("Bootloader odpowiedział na wszystko do strony %1").arg(strona), KoloryLogu::Szary);
    if (Firmware.Nadmiar() && !nadmiar)
        Loguj(QStringLiteral("Sterownik potwierdza strony częściej, niż je dostaje - sprawdzenie po każdej "
                             "stronie"),
              KoloryLogu::Czerwony);
    if (koniec) ZakonczWgrywanieFirmware();
}

void TSterownik::ZakonczWgrywanieFirmware() {
    // The boot loader exit is requested, the window told, the upload state ended and
    // OstatniaIdentyfikacja emptied, in that order.
    ZadajWyjscieZBootloadera();
    ZglosZdarzenie(TZdarzenie::FirmwareWgrane);
    Firmware.Zakoncz();
    OstatniaIdentyfikacja.clear();
}

void TSterownik::ObsluzBledyObd(const TOdebranaOdpowiedz& o) {
    // Sub-command 0x03 maps to index 0, 0x07 to 1 and anything else to 2; 0x0A is the only other
    // key routed here. The index picks the request, the event and the first argument for
    // PrzyjmijBledyObd (47, 48 or 49) together.
    const int pod = o.Podkomenda();
    const int idx = pod == 0x03 ? 0 : pod == 0x07 ? 1 : 2;
    constexpr int zadania[] = {Zadanie::OdczytBledowObdBiezacych, Zadanie::OdczytBledowObdZarejestrowanych,
                               Zadanie::OdczytBledowObdStalych};
    constexpr TZdarzenie zdarzenia[] = {TZdarzenie::BledyObdBiezace, TZdarzenie::BledyObdZarejestrowane,
                                        TZdarzenie::BledyObdStale};
    ZakonczZadanie(zadania[idx]);
    PrzyjmijBledyObd(47 + idx,
                     std::span<const std::uint8_t>(o.Dane, static_cast<std::size_t>(std::max(o.Dlugosc, 0))));
    ZglosZdarzenie(zdarzenia[idx]);
}

void TSterownik::ObsluzWspieranePidy(const TOdebranaOdpowiedz& o) {
    // Support marks are cleared first, so the reply stands for the whole list. It comes in 5-byte
    // groups: a base, then a 32-bit big-endian mask whose top bit is PID base + 1 and bottom bit
    // base + 32. Example: base 0x20 with mask 0x80000001 marks PIDs 0x21 and 0x40, looked up as
    // 256 + PID. A trailing group shorter than 5 bytes is ignored.
    ZakonczZadanie(Zadanie::OdczytWspieranychPidow);
    for (TPidObd& p : PidyObd)
        p.Obslugiwany = 0;
    for (int g = 0; g + 5 <= o.Dlugosc; g += 5) {
        const int baza = o.Dane[g];
        const std::uint32_t maska = (std::uint32_t(o.Dane[g + 1]) << 24) |
                                    (std::uint32_t(o.Dane[g + 2]) << 16) |
                                    (std::uint32_t(o.Dane[g + 3]) << 8) | o.Dane[g + 4];
        for (int k = 1; k <= 32; ++k) {
            if (!(maska & (1u << (32 - k)))) continue;
            const int i = ZnajdzPidObd(256 + baza + k);
            if (i >= 0) PidyObd[static_cast<std::size_t>(i)].Obslugiwany = 1;
        }
    }
    ZglosZdarzenie(TZdarzenie::WspieranePidy);
    // Once support is known, the selection, the OBD settings and the four correction reads are
    // requested.
    ZadajOdczytZaznaczonychPidow();
    ZadajOdczytNastawObd();
    ZadajOdczytKorektObdBenzynaBank1();
    ZadajOdczytKorektObdGazBank1();
    ZadajOdczytKorektObdBenzynaBank2();
    ZadajOdczytKorektObdGazBank2();
}
