// The request scheduler, the reply dispatcher and the connection procedure.
#include "KoloryLogu.h"
#include "Ramka.h"
#include "TCom.h"
#include "TFtdi.h"
#include "TSterownik.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Requests in the order the scheduler sends them; 0 stands for the firmware
// page, which has no request word.
constexpr int KolejnoscZadan[] = {
    55,  103, 107, 111, 115, 99,  131, 59,  87,  83,  71,  75,  79,  151, 3,   315, 91,  95,  163, 159, 63,
    167, 171, 0,   223, 227, 231, 235, 203, 199, 215, 207, 211, 219, 263, 311, 267, 187, 183, 191, 195, 319,
    255, 259, 271, 7,   11,  15,  19,  23,  27,  31,  35,  39,  43,  51,  47,  119, 123, 127, 135, 139, 143,
    147, 155, 175, 179, 239, 247, 243, 251, 275, 279, 283, 287, 291, 295, 299, 303, 307, 67,
};

// Gas-level thresholds for addresses 0x10..0x13 by the gas-level sensor setting.
constexpr int ProgiCzujnikaPoziomu[8][4] = {
    {25, 40, 75, 79}, {35, 65, 95, 120}, {60, 40, 20, 5},    {20, 40, 70, 90},
    {20, 40, 55, 75}, {25, 40, 80, 120}, {165, 135, 95, 10}, {80, 120, 160, 245},
};

// A write the link reset dropped, not written to the controller; data: the request
// number (const int*).
constexpr int ZdarzenieNiezapisane = 64;

// Requests that store data in the controller (settings, maps, curves, corrections,
// OBD module and car data), in priority order, with the text the scheduler logs for
// them. A reset that drops one of them reports it.
struct TZapisDoSterownika {
    int Nr;
    const char* Opis;
};
constexpr TZapisDoSterownika ZapisyDoSterownika[] = {
    {55, "Zmiana wartości jednej nastawy"},
    {103, "Zapis poziomu WPG 4"},
    {107, "Zapis poziomu WPG 3"},
    {111, "Zapis poziomu WPG 2"},
    {115, "Zapis poziomu WPG 1"},
    {131, "Zapis wybranych PID-ów OBD"},
    {71, "Ustawienie przeglądu"},
    {75, "Zapis czasu przeglądu L"},
    {79, "Zapis czasu przeglądu H"},
    {315, "Zapis histori zmian sterownika"},
    {223, "Zapis Korekty 0x"},
    {227, "Zapis Korekty Ciśnienia gazu"},
    {231, "Zapis Korekty Temperaturz reduktora"},
    {235, "Zapis Korekty Temperaturz gazu"},
    {203, "Zapisywanie nastaw grupowo"},
    {199, "Nowy mnożnik VEXA"},
    {215, "Zapis mnożnika 2D"},
    {207, "Zapis mapy benzyny"},
    {211, "Zapis mapy gazu"},
    {219, "Zapis Korekty od obrotów"},
    {263, "Zapis Nastaw OBD"},
    {311, "Zapis mapy DIESEL"},
    {191, "Zmiana Algorytmu sterownia"},
    {319, "Ustawienie Mnożnika 2D - KALIBRACJA"},
    {67, "Zapis informacji auta"},
};

const char* OpisZapisu(int nr) {
    for (const TZapisDoSterownika& z : ZapisyDoSterownika)
        if (z.Nr == nr) return z.Opis;
    return "";
}

QString Hex2(int v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Copies what arrived of a block into its image and clears the rest of it,
// so a short reply never leaves stale bytes behind as data.
void KopiujBlok(std::uint8_t* cel, int rozmiar, const std::uint8_t* dane, int dlugosc) {
    const int n = std::clamp(dlugosc, 0, rozmiar);
    std::memcpy(cel, dane, static_cast<std::size_t>(n));
    std::memset(cel + n, 0, static_cast<std::size_t>(rozmiar - n));
}
} // namespace

// --- Scheduler ---

void TSterownik::WyslijNastepneZadanie() {
    if (Wstrzymanie > 0) {
        Wstrzymanie -= InterwalTimera;
        return;
    }
    if (AkumulatorOdpowiedzi == 0) AkumulatorOdpowiedzi = 1000;
    const double d = AkumulatorOdpowiedzi / 10;
    AkumulatorOdpowiedzi = AkumulatorOdpowiedzi - d + CzasOczekiwania;
    Transmisja.JakoscTransmisji = Ramka::JakoscTransmisji(static_cast<int>(d), Transmisja.JakoscTransmisji);

    Oczekiwanie = true;
    NaglowekOdczytany = false;
    CzasOdWyslania = InterwalTimera;
    CzasOczekiwania = 0;
    BajtyZapytania = 0; // until a frame goes out, nothing answers this exchange
    KomendaZapytania = -1;

    for (int nr : KolejnoscZadan) {
        const bool doWyslania = nr == 0 ? WgrywanieFirmware : Flaga(nr) != 0;
        if (doWyslania && WyslijZadanie(nr)) return;
    }

    if (StronaBledowWidoczna && ++LicznikOdpytan >= 20) {
        UstawFlage(27);
        LicznikOdpytan = 0;
    }
    ZadanieWLocie = 0;
    WyslijPolecenie(6, OpcjeOdpytywania);
}

// Sends one request; returns false when it turned out to have nothing to send.
bool TSterownik::WyslijZadanie(int nr) {
    auto log = [this](const QString& t) { Loguj(t, KoloryLogu::Szary); };
    auto wyslane = [this, nr] {
        OznaczWyslane(nr);
        ZadanieWLocie = nr;
    };
    auto zapisAdresu = [&](const char* tekst, int adres, int wartosc) {
        log(QString::fromUtf8(tekst));
        wyslane();
        WyslijPolecenie(0x04, 0x8F, adres, 0, 1, 0, wartosc);
    };
    auto polecenie = [&](const char* tekst, int kom, int pod, int p0 = -1) {
        log(QString::fromUtf8(tekst));
        wyslane();
        WyslijPolecenie(kom, pod, p0);
    };
    auto blok = [&](const char* tekst, int kom, int pod, int start, int ilosc) {
        log(QString::fromUtf8(tekst));
        wyslane();
        WyslijBlok(kom, pod, start, ilosc);
    };

    if (nr >= 275 && nr <= 303) {
        const int k = (nr - 275) / 4;
        log(QStringLiteral("Odczyt Ramki zmarożonej %1").arg(k + 1));
        wyslane();
        WyslijPolecenie(0x02, 0x10 + k);
        return true;
    }

    switch (nr) {
    case 55: {
        // Sent and never acknowledged (a time-out, a bad reply): the same setting goes
        // again. Taking the next one from the queue would lose this one for good.
        const bool bezPotwierdzenia = ZapisWLocie.Id >= 0 && Flaga(55) >= 2;
        if (!bezPotwierdzenia) {
            if (ZapisyNastaw.empty()) {
                // Asked for directly: send the last changed setting.
                ZapisyNastaw.push_back({OstatniaNastawaId, static_cast<std::uint8_t>(OstatniaNastawaBajt)});
            }
            ZapisWLocie = ZapisyNastaw.front();
            ZapisyNastaw.erase(ZapisyNastaw.begin());
        }
        zapisAdresu(OpisZapisu(55), ZapisWLocie.Id & 0xFF, ZapisWLocie.Bajt);
        return true;
    }
    case 103:
        zapisAdresu(OpisZapisu(103), 0x10, ProgiWpg[0]);
        return true;
    case 107:
        zapisAdresu(OpisZapisu(107), 0x11, ProgiWpg[1]);
        return true;
    case 111:
        zapisAdresu(OpisZapisu(111), 0x12, ProgiWpg[2]);
        return true;
    case 115:
        zapisAdresu(OpisZapisu(115), 0x13, ProgiWpg[3]);
        return true;
    case 99:
        polecenie("Przywrócenie nastaw domyślnych", 0x08, 0x03, 0);
        return true;
    case 131:
        blok(OpisZapisu(131), 0x2C, 0x86, 0, static_cast<int>(ListaWybranychPidow.size()));
        return true;
    case 59:
        polecenie("Zmiana trybu pracy", 0x08, 0x01, 0);
        return true;
    case 87:
        polecenie("Test buzera", 0x08, 0x11, WzorBuzera);
        return true;
    case 83:
        polecenie("Kasowanie błędów sterownika", 0x08, 0x09, 0);
        return true;
    case 71:
        zapisAdresu(OpisZapisu(71), 0x78, WartosciPrzegladu[0]);
        return true;
    case 75:
        zapisAdresu(OpisZapisu(75), 0x79, WartosciPrzegladu[1]);
        return true;
    case 79:
        zapisAdresu(OpisZapisu(79), 0x7A, WartosciPrzegladu[2]);
        return true;
    case 151:
        polecenie("Kasowanie błędów OBD", 0x2C, 0x04);
        return true;
    case 3:
        Sesja = static_cast<int>(QRandomGenerator::global()->bounded(250)) + 1;
        log(QStringLiteral("\nOdczyt Informacji ze sterownika sesja: ") + QString::number(Sesja));
        wyslane();
        WyslijPolecenie(0x00, 0x00, Sesja);
        return true;
    case 315:
        blok(OpisZapisu(315), 0x04, 0x5F, PrzesuniecieZapisuZmiany(), 32);
        return true;
    case 91:
        polecenie("Wejście do bootloadera", 0x08, 0x05, Sesja);
        UstawFlage(3);
        return true;
    case 95:
        polecenie("Wyjście z bootloadera", 0x08, 0x0C, Sesja);
        ResetujPolaczenie();
        DodajZmiane(4);
        return true;
    case 163:
        polecenie("Etap kalibracji", 0x08, 0x0B, NumerEtapuKalibracji);
        return true;
    case 159:
        polecenie(WartoscStartuKalibracji == 0 ? "Zakończenie kalibracji" : "Rozpoczęcie kalibracji", 0x08,
                  0x04, WartoscStartuKalibracji);
        return true;
    case 63:
        polecenie("Zmiana aktywnych wtryskiwaczy gazowych", 0x08, 0x02, MaskaAktywnychWtryskiwaczy);
        return true;
    case 167:
        polecenie("Parametry kalibracji", 0x08, 0x15, BajtParametrowKalibracji);
        return true;
    case 171:
        polecenie("Test szczelności", 0x08, 0x14, 0);
        return true;
    case 0: {
        const int strona = std::clamp(NumerStronyFirmware, 0, 223);
        log(QStringLiteral("Zapis strony programu ") + QString::number(strona));
        std::memcpy(BuforStronyFirmware.data(), ObrazFirmware.data() + strona * 256, 256);
        ZadanieWLocie = 0;
        WyslijBlok(0x04, 0xFF, strona, 256);
        return true;
    }
    case 223:
        log(QString::fromUtf8(OpisZapisu(223)) + Hex2(StronaKorektyZapis));
        wyslane();
        WyslijBlok(0x04, StronaKorektyZapis, 0, 256);
        return true;
    case 227:
        blok(OpisZapisu(227), 0x04, 0x90, 0, 256);
        return true;
    case 231:
        blok(OpisZapisu(231), 0x04, 0x91, 0, 256);
        return true;
    case 235:
        blok(OpisZapisu(235), 0x04, 0x92, 0, 256);
        return true;
    case 203:
        blok(OpisZapisu(203), 0x04, 0x8F, GrupaStart, GrupaIlosc);
        return true;
    case 199:
        polecenie(OpisZapisu(199), 0x08, 0x0D, NowyMnoznik);
        return true;
    case 215:
        blok(OpisZapisu(215), 0x04, 0xB0, 0, 256);
        return true;
    case 207:
        blok(OpisZapisu(207), 0x04, 0xC0, 0, 0);
        return true;
    case 211:
        blok(OpisZapisu(211), 0x04, 0xD0, 0, 0);
        return true;
    case 219:
        blok(OpisZapisu(219), 0x04, 0xAF, KorektaObrotowStart, KorektaObrotowIlosc);
        return true;
    case 263:
        blok(OpisZapisu(263), 0x2C, 0x8C, 0, 0);
        return true;
    case 311:
        blok(OpisZapisu(311), 0x04, 0x40, 0, 0);
        return true;
    case 267:
        polecenie("Kasowanie Histori Zmian Sterownika", 0x08, 0x12, Sesja);
        return true;
    case 187:
        polecenie("Kasowanie mapy czasów wtrysków benzyna", 0x08, 0x06, 0);
        return true;
    case 183:
        polecenie("Kasowanie mapy czasów wtrysków gaz", 0x08, 0x07, 0);
        return true;
    case 191:
        polecenie(OpisZapisu(191), 0x08, 0x0E, ObrazUstawien[63]);
        return true;
    case 195:
        polecenie("Kasowanie korekty od obrotów", 0x08, 0x10, 100);
        return true;
    case 319:
        polecenie(OpisZapisu(319), 0x08, 0x0F, MnoznikKalibracji);
        return true;
    case 255:
        polecenie("Kasowanie mapy OBD - Benzyna", 0x2C, 0x88);
        return true;
    case 259:
        polecenie("Kasowanie mapy OBD - Gaz", 0x2C, 0x89);
        return true;
    case 271:
        polecenie("Odczyt Sesji ", 0x06, OpcjeOdpytywania);
        return true;
    case 7:
        polecenie("Odczyt Informacji Nastaw 1", 0x02, 0x60);
        return true;
    case 11:
        polecenie("Odczyt Informacji Nastaw 2", 0x02, 0x61);
        return true;
    case 15:
        polecenie("Odczyt Informacji Nastaw 3", 0x02, 0x62);
        return true;
    case 19:
        polecenie("Odczyt Informacji Nastaw 4", 0x02, 0x63);
        return true;
    case 23:
        polecenie("Odczyt Nastaw", 0x02, 0x80);
        return true;
    case 27:
        polecenie("Odczyt Błędów", 0x00, 0x02);
        return true;
    case 31:
        polecenie("Odczyt Informacji o samochodzie", 0x02, 0x70);
        return true;
    case 35:
        polecenie("Odczyt Histori zmian w sterowniku", 0x02, 0x50);
        return true;
    case 39:
        polecenie("Odczyt Mapy benzyny", 0x02, 0xC0);
        return true;
    case 43:
        polecenie("Odczyt Mapy gazu", 0x02, 0xD0);
        return true;
    case 51:
        polecenie("Odczyt Korekty po obrotach", 0x02, 0xA0);
        return true;
    case 47:
        polecenie("Odczyt Mapy mnożnika", 0x02, 0xB0);
        return true;
    case 119:
        polecenie("Odczyt wspieranych PID-ów OBD", 0x2C, 0x87);
        return true;
    case 123:
        polecenie("Odczyt zaznaczonych PID-ów OBD", 0x2C, 0x8D);
        return true;
    case 127:
        polecenie("Odczyt wartości PID-ów OBD", 0x2C, 0x81);
        return true;
    case 135:
        polecenie("Odczyt informacji o module OBD", 0x2C, 0x00);
        return true;
    case 139:
        polecenie("Odczyt bieżących błędów OBD", 0x2C, 0x03);
        return true;
    case 143:
        polecenie("Odczyt błędów zarejestrowanych OBD", 0x2C, 0x07);
        return true;
    case 147:
        polecenie("Odczyt błędów permamentnych OBD", 0x2C, 0x0A);
        return true;
    case 155:
        polecenie("RESET OBD", 0x2C, 0x02);
        return true;
    case 175:
        polecenie("Odczyt Nastaw OBD", 0x2C, 0x8B);
        return true;
    case 179:
        log(QStringLiteral("Odczyt Korekty 0x") + Hex2(StronaKorektyOdczyt));
        wyslane();
        WyslijPolecenie(0x02, StronaKorektyOdczyt);
        return true;
    case 239:
        polecenie("Odczyt korekt OBD BENZYNA BANK 1", 0x2C, 0x82);
        return true;
    case 247:
        polecenie("Odczyt korekt OBD BENZYNA BANK 2", 0x2C, 0x83);
        return true;
    case 243:
        polecenie("Odczyt korekt OBD GAZ BANK 1", 0x2C, 0x84);
        return true;
    case 251:
        polecenie("Odczyt korekt OBD GAZ BANK 2", 0x2C, 0x85);
        return true;
    case 307:
        polecenie("Odczyt Mapy czasów DIESEL", 0x02, 0x40);
        return true;
    case 67:
        blok(OpisZapisu(67), 0x04, 0x70, 0, 256);
        return true;
    default:
        return false;
    }
}

// --- Dispatcher ---

void TSterownik::KopiujMape(std::uint8_t* mapa, const std::uint8_t* dane, int dlugosc) {
    const int wiersze = std::clamp(InformacjeSterownik.WierszeMapy, 0, 32);
    const int kolumny = std::clamp(InformacjeSterownik.KolumnyMapy, 0, 32);
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k) {
            const int i = w * kolumny + k;
            mapa[w * 32 + k] = i < dlugosc ? dane[i] : 0;
        }
}

void TSterownik::ObsluzOdpowiedz(int klucz) {
    const std::uint8_t* dane = BuforOdbiorczy.data() + Ramka::RozmiarNaglowka;
    const int dlugosc = Ramka::DlugoscZNaglowka(BuforOdbiorczy.data());
    const int komenda = klucz >> 8;
    const int pod = klucz & 0xFF;

    if (komenda == 0x26) {
        Transmisja.TransmisjaAktywna = true;
        if (InformacjeSterownik.Bootloader) return;
        ObsluzTransmisjeBiezaca();
        if (Sesja != Transmisja.Sesja) {
            Loguj(QStringLiteral("Sesja ustawiona - %1 Sesja odczytana - %2 %3")
                      .arg(Sesja)
                      .arg(dlugosc > 0 ? dane[0] : 0)
                      .arg(Transmisja.Sesja),
                  KoloryLogu::Niebieski);
            Loguj(QStringLiteral("\n\nSesja nie zgodna - ponowne połączenie\n\n"), KoloryLogu::Czerwony);
            ResetujPolaczenie();
        }
        if (Flaga(271) != 0)
            ZakonczZadanie(271);
        else
            ZglosZdarzenie(7, BuforOdbiorczy.data());
        return;
    }

    switch (klucz) {
    case 0x2000:
        ObsluzIdentyfikacje(dane, dlugosc);
        return;
    case 0x2260: {
        ZakonczZadanie(7);
        const int strony = InformacjeSterownik.StronyNastaw;
        if (strony >= 2) UstawFlage(11);
        if (strony >= 3) UstawFlage(15);
        if (strony >= 4) UstawFlage(19);
        KopiujBlok(ObrazInfoNastaw.data(), 256, dane, dlugosc);
        UstawEtapPolaczenia(2);
        return;
    }
    case 0x2261:
    case 0x2262:
    case 0x2263: {
        const int strona = pod - 0x60;
        ZakonczZadanie(7 + 4 * strona);
        KopiujBlok(ObrazInfoNastaw.data() + 256 * strona, 256, dane, dlugosc);
        return;
    }
    case 0x2280: {
        ZakonczZadanie(23);
        DekodujInformacjeNastaw();
        KopiujBlok(ObrazUstawien.data(), 256, dane, dlugosc);
        for (int i = 0; i < LiczbaNastaw; ++i)
            Nastawy[static_cast<std::size_t>(i)].Wartosc = ObrazUstawien[static_cast<std::size_t>(i)];
        UstawDostepnoscParametrow();
        UaktualnijDostepnoscNastaw(true);
        ZglosZdarzenie(4);
        if (PrzywroconoDomyslne) {
            PrzywroconoDomyslne = false;
            ZglosZdarzenie(18);
        }
        UstawEtapPolaczenia(3);
        return;
    }
    case 0x2002:
        ZakonczZadanie(27);
        KopiujBlok(ObrazBledow.data(), static_cast<int>(ObrazBledow.size()), dane, dlugosc);
        DekodujBledy();
        ZglosZdarzenie(14);
        UstawEtapPolaczenia(4);
        return;
    case 0x2270:
        ZakonczZadanie(31);
        KopiujBlok(ObrazSamochodu.data(), static_cast<int>(ObrazSamochodu.size()), dane, dlugosc);
        DekodujInformacjeSamochodu();
        ZglosZdarzenie(15);
        UstawEtapPolaczenia(5);
        return;
    case 0x2250:
        UstawEtapPolaczenia(6);
        ZakonczZadanie(35);
        KopiujBlok(ObrazHistorii.data(), static_cast<int>(ObrazHistorii.size()), dane, dlugosc);
        DekodujHistorieZmian();
        ZglosZdarzenie(13);
        if (HistoriaZmian.empty()) DodajZmiane(0);
        return;
    case 0x22C0:
        UstawEtapPolaczenia(7);
        ZakonczZadanie(39);
        KopiujMape(MapaBenzyny.data(), dane, dlugosc);
        ZglosZdarzenie(34);
        return;
    case 0x22D0:
        UstawEtapPolaczenia(8);
        ZakonczZadanie(43);
        KopiujMape(MapaGazu.data(), dane, dlugosc);
        ZglosZdarzenie(34);
        return;
    case 0x22B0: {
        UstawEtapPolaczenia(9);
        ZakonczZadanie(47);
        const int n =
            std::clamp(InformacjeSterownik.DlugoscMnoznika, 0, static_cast<int>(ObrazMnoznika.size()));
        KopiujBlok(ObrazMnoznika.data(), n, dane, dlugosc);
        ZglosZdarzenie(34);
        return;
    }
    case 0x22A0:
        UstawEtapPolaczenia(10);
        ZakonczZadanie(51);
        KopiujMape(MapaKorektyObrotow.data(), dane, dlugosc);
        ZglosZdarzenie(34);
        return;
    case 0x2240:
        ZakonczZadanie(307);
        KopiujBlok(MapaDiesel.data(), static_cast<int>(MapaDiesel.size()), dane, dlugosc);
        return;
    case 0x248F:
        ObsluzPotwierdzenieNastaw(dane, dlugosc);
        return;
    case 0x2470:
        ZakonczZadanie(67);
        DodajZmiane(5);
        return;
    case 0x24AF:
        ZakonczZadanie(219);
        PostepWgrywania();
        return;
    case 0x24B0:
        ZakonczZadanie(215);
        PostepWgrywania();
        return;
    case 0x24C0:
        ZakonczZadanie(207);
        PostepWgrywania();
        return;
    case 0x24D0:
        ZakonczZadanie(211);
        PostepWgrywania();
        return;
    case 0x2440:
        ZakonczZadanie(311);
        return;
    case 0x245F:
        Wstrzymanie = 500;
        ZakonczZadanie(315);
        UstawFlage(35);
        return;
    case 0x24FF:
        // The controller echoes the page it took: a late or repeated acknowledgement
        // must not move the upload past a page that was never confirmed.
        if (!WgrywanieFirmware || dlugosc < 1 || dane[0] != NumerStronyFirmware) return;
        if (NumerStronyFirmware >= 223) {
            ZadajWyjscieZBootloadera();
            ZglosZdarzenie(17);
            WgrywanieFirmware = false;
            NumerStronyFirmware = 0;
            OstatniaIdentyfikacja.clear();
        } else {
            ZglosZdarzenie(16);
            ++NumerStronyFirmware;
        }
        return;
    case 0x2801:
        ZakonczZadanie(59);
        return;
    case 0x2802:
        ZglosZdarzenie(61);
        ZakonczZadanie(63);
        return;
    case 0x2803:
        Wstrzymanie = 500;
        ZakonczZadanie(99);
        DodajZmiane(3);
        PrzywroconoDomyslne = true;
        UstawFlage(23);
        UstawFlage(47);
        Transmisja.MaskaWtryskiwaczy = 255;
        ZadajKasowanieMapyWtryskowBenzyna();
        ZadajKasowanieMapyWtryskowGaz();
        return;
    case 0x2804:
        ZakonczZadanie(159);
        return;
    case 0x2806:
        ZakonczZadanie(187);
        UstawFlage(39);
        return;
    case 0x2807:
        ZakonczZadanie(183);
        UstawFlage(43);
        return;
    case 0x2809:
        Wstrzymanie = 500;
        ZakonczZadanie(83);
        DodajZmiane(2);
        return;
    case 0x280B:
        ZakonczZadanie(163);
        return;
    case 0x280D:
        ZakonczZadanie(199);
        return;
    case 0x280E:
        ZakonczZadanie(191);
        UstawFlage(23);
        UstawFlage(47);
        return;
    case 0x280F:
        ZakonczZadanie(319);
        UstawFlage(47);
        return;
    case 0x2810:
        ZakonczZadanie(195);
        UstawFlage(51);
        return;
    case 0x2811:
        ZakonczZadanie(87);
        return;
    case 0x2812:
        Wstrzymanie = 500;
        ZakonczZadanie(267);
        UstawFlage(35);
        return;
    case 0x2814:
        ZakonczZadanie(171);
        return;
    case 0x2815:
        ZakonczZadanie(167);
        return;
    case 0x8C00:
        ZakonczZadanie(135);
        return;
    case 0x8C02:
        ZakonczZadanie(155);
        return;
    case 0x8C03:
    case 0x8C07:
    case 0x8C0A: {
        const int idx = pod == 0x03 ? 0 : pod == 0x07 ? 1 : 2;
        ZakonczZadanie(pod == 0x03 ? 139 : pod == 0x07 ? 143 : 147);
        PrzyjmijBledyObd(47 + idx,
                         std::span<const std::uint8_t>(dane, static_cast<std::size_t>(std::max(dlugosc, 0))));
        ZglosZdarzenie(22 + idx);
        return;
    }
    case 0x8C04:
        ZakonczZadanie(151);
        return;
    case 0x8C81:
        ZakonczZadanie(127);
        return;
    case 0x8C82:
        ZakonczZadanie(239);
        return;
    case 0x8C83:
        ZakonczZadanie(247);
        return;
    case 0x8C84:
        ZakonczZadanie(243);
        return;
    case 0x8C85:
        ZakonczZadanie(251);
        return;
    case 0x8C86:
        ZakonczZadanie(131);
        return;
    case 0x8C87: {
        ZakonczZadanie(119);
        for (TPidObd& p : PidyObd)
            p.Obslugiwany = 0;
        for (int g = 0; g + 5 <= dlugosc; g += 5) {
            const int baza = dane[g];
            const std::uint32_t maska = (std::uint32_t(dane[g + 1]) << 24) |
                                        (std::uint32_t(dane[g + 2]) << 16) |
                                        (std::uint32_t(dane[g + 3]) << 8) | dane[g + 4];
            for (int k = 1; k <= 32; ++k) {
                if (!(maska & (1u << (32 - k)))) continue;
                const int i = ZnajdzPidObd(256 + baza + k);
                if (i >= 0) PidyObd[static_cast<std::size_t>(i)].Obslugiwany = 1;
            }
        }
        ZglosZdarzenie(20);
        ZadajOdczytZaznaczonychPidow();
        ZadajOdczytNastawObd();
        ZadajOdczytKorektObdBenzynaBank1();
        ZadajOdczytKorektObdGazBank1();
        ZadajOdczytKorektObdBenzynaBank2();
        ZadajOdczytKorektObdGazBank2();
        return;
    }
    case 0x8C88:
        ZakonczZadanie(255);
        for (int m : {0, 1})
            for (int w = 0; w < 16; ++w)
                std::memset(MapyObd[static_cast<std::size_t>(m)].data() + w * 32, 0, 16);
        return;
    case 0x8C89:
        ZakonczZadanie(259);
        for (int m : {2, 3})
            for (int w = 0; w < 16; ++w)
                std::memset(MapyObd[static_cast<std::size_t>(m)].data() + w * 32, 0, 16);
        return;
    case 0x8C8B: {
        ZakonczZadanie(175);
        const int n = std::min(dlugosc, static_cast<int>(NastawyObd.size()));
        for (int i = 0; i < n; ++i)
            NastawyObd[static_cast<std::size_t>(i)].Wartosc = dane[i];
        ZglosZdarzenie(33);
        return;
    }
    case 0x8C8C:
        ZakonczZadanie(263);
        return;
    case 0x8C8D:
        ZakonczZadanie(123);
        for (TPidObd& p : PidyObd)
            p.Wybrany = 0;
        for (int i = 0; i < dlugosc; ++i) {
            const int idx = ZnajdzPidObd(256 + dane[i]);
            if (idx >= 0) PidyObd[static_cast<std::size_t>(idx)].Wybrany = 1;
        }
        ZglosZdarzenie(21);
        return;
    default:
        break;
    }

    if (komenda == 0x22 && pod >= 0x90 && pod <= 0x9F) {
        ZakonczZadanie(179);
        KopiujBlok(TablicaKorekty.data(), 256, dane, dlugosc);
        return;
    }
    if (komenda == 0x22 && pod >= 0x10 && pod <= 0x17) {
        const int strona = pod - 0x10;
        KopiujBlok(ObrazRamekZamrozonych.data() + 256 * strona, 256, dane, dlugosc);
        ZakonczZadanie(275 + 4 * strona);
        if (strona == 0) ZglosZdarzenie(36);
        if (strona == 7) {
            DekodujRamkiZamrozone();
            ZglosZdarzenie(35);
        }
        return;
    }
    if (komenda == 0x24 && pod >= 0x90 && pod <= 0x9F) {
        ZakonczZadanie(223);
        if (WgrywanieUstawien && pod <= 0x92) ZakonczZadanie(227 + 4 * (pod - 0x90));
        PostepWgrywania();
        return;
    }
}

void TSterownik::ObsluzIdentyfikacje(const std::uint8_t* dane, int dlugosc) {
    ZakonczZadanie(91);
    ZakonczZadanie(95);
    ZakonczZadanie(3);
    KopiujBlok(ObrazIdentyfikacji.data(), static_cast<int>(ObrazIdentyfikacji.size()), dane, dlugosc);
    DekodujInformacjeSterownika();
    const std::uint8_t* o = ObrazIdentyfikacji.data();
    if (o[0] == 1) {
        KasujFlagi();
        InformacjeSterownik.FlagaWersji1 = 0;
        InformacjeSterownik.FlagaWersji2 = 0;
        if (NiezgodnoscFirmware) {
            NiezgodnoscFirmware = false;
            InformacjeSterownik.StanBootloadera = 3;
        }
        ZglosZdarzenie(6);
        return;
    }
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
        UstawEtapPolaczenia(1);
        ZglosZdarzenie(6);
    } else {
        NiezgodnoscFirmware = true;
        ZadajWejscieDoBootloadera();
        ZglosZdarzenie(54);
    }
}

void TSterownik::ObsluzPotwierdzenieNastaw(const std::uint8_t* dane, int dlugosc) {
    PostepWgrywania();
    DodajZmiane(1);
    const int adres = dlugosc > 0 ? dane[0] : -1;
    switch (adres) {
    case 1:
    case 179:
        ZadajAktywneWtryskiwacze(255);
        break;
    case 120:
        ZakonczZadanie(71);
        break;
    case 121:
        ZakonczZadanie(75);
        break;
    case 122:
        ZakonczZadanie(79);
        break;
    case 16:
        ZakonczZadanie(103);
        break;
    case 17:
        ZakonczZadanie(107);
        break;
    case 18:
        ZakonczZadanie(111);
        break;
    case 19:
        ZakonczZadanie(115);
        break;
    case 15: {
        const int v = V(15);
        if (v >= 0 && v <= 7) {
            const int* p = ProgiCzujnikaPoziomu[v];
            ZapiszPoziomyWskaznikaGazu(p[0], p[1], p[2], p[3]);
        }
        break;
    }
    case 0:
        if (Flaga(55) != 0) ZglosZdarzenie(55);
        break;
    case 190:
    case 191: {
        const double w190 = V(190), w191 = V(191);
        const double a = 110, b = 2 * w191 - 222 * w190, c = std::pow(111 * w190, 2) - w191 * w191;
        const double delta = b * b - 4 * a * c;
        double x = 0;
        if (delta == 0) {
            x = -b / (2 * a);
        } else if (delta > 0) {
            const double r1 = (-b - std::sqrt(delta)) / (2 * a), r2 = (-b + std::sqrt(delta)) / (2 * a);
            x = r1 < 0 ? r2 : (r2 < 0 ? r1 : 0);
        }
        const double wzmocnienie = 10 / (6 * std::pow(w191 - x, 2));
        if (ObslugaTytulu)
            ObslugaTytulu(QStringLiteral("MIN = %1 MAX = %2 Przesuniecie = %3 Wzmocnienie = %4")
                              .arg(w190)
                              .arg(w191)
                              .arg(x)
                              .arg(wzmocnienie));
        break;
    }
    default:
        break;
    }
    // Only the write that was in flight is finished: a group write queued beside a
    // single-setting write (or the other way round) still goes out.
    if (ZadanieWLocie == 55 || ZadanieWLocie == 203) {
        ZakonczZadanie(ZadanieWLocie);
        if (ZadanieWLocie == 55) {
            ZapisWLocie = {-1, 0};
            if (!ZapisyNastaw.empty()) UstawFlage(55);
        }
    }
}

void TSterownik::UstawEtapPolaczenia(int etap) {
    if (!ProceduraPolaczenia) return;
    if (etap == 10) ProceduraPolaczenia = false;
    EtapPolaczeniaNr = etap;
    ZglosZdarzenie(9);
}

void TSterownik::PostepWgrywania() {
    if (!WgrywanieUstawien) return;
    ++LicznikWgrywania;
    ZglosZdarzenie(40);
}

// --- Connection procedure ---

// A reset clears every request word, writes included. They are reported, not queued
// again: the connection procedure reads the controller's maps and settings back over
// the images the writes would have taken their bytes from, the controller found after
// a reset may not be the one the data was meant for, and a write that failed until the
// link was reset may be the very thing that broke it. The user sees what is in the
// controller and repeats the change.
void TSterownik::ZglosNiezapisane() {
    for (const TZapisDoSterownika& z : ZapisyDoSterownika) {
        if (Flaga(z.Nr) == 0) continue;
        QString opis = QString::fromUtf8(z.Opis);
        if (z.Nr == 223) opis += Hex2(StronaKorektyZapis);
        if (z.Nr == 55) {
            QStringList nastawy;
            if (ZapisWLocie.Id >= 0) nastawy << QString::number(ZapisWLocie.Id);
            for (const TZapisNastawy& n : ZapisyNastaw)
                nastawy << QString::number(n.Id);
            if (nastawy.isEmpty()) nastawy << QString::number(OstatniaNastawaId);
            opis += QStringLiteral(" (nastawy: ") + nastawy.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        Loguj(QStringLiteral("Nie zapisano do sterownika - ") + opis, KoloryLogu::Czerwony);
        int nr = z.Nr;
        ZglosZdarzenie(ZdarzenieNiezapisane, &nr);
    }
    ZapisWLocie = {-1, 0};
}

void TSterownik::ResetujPolaczenie() {
    Loguj(QStringLiteral("Reset flag - procedura połączenia\n"), KoloryLogu::Zielony);
    LicznikOdpytan = 0;
    ProceduraPolaczenia = true;
    Transmisja.TransmisjaAktywna = false;
    ZglosNiezapisane();
    KasujFlagi();
    ZapisyNastaw.clear();
    for (int nr : {3, 271, 7, 23, 39, 43, 27, 31, 35, 47, 51})
        UstawFlage(nr);
}

void TSterownik::Polacz(TParametryPolaczenia parametry) {
    ParametryPolaczenia = parametry;
    Pauza = 0;
    ParametryPolaczenia.Bluetooth =
        ParametryPolaczenia.Port < 1024 && TCom::SprawdzPortBT(ParametryPolaczenia.Port);
    bool otwarty = false;
    try {
        otwarty = OtworzPort();
    } catch (const std::exception& e) {
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
        PortOtwarty = false;
    }
    if (otwarty) {
        ResetujPolaczenie();
        SilnikProtokoluAktywny = true;
    } else {
        Loguj(QStringLiteral("Nie udało się nawiazać polączenia z portem COM"), KoloryLogu::Czerwony);
        if (!ParametryPolaczenia.Autoszukanie && WektorPortowCom().empty() && WektorPortowFtdi().empty()) {
            ZglosZdarzenie(60);
            Rozlacz();
            return;
        }
    }
    ZglosZdarzenie(58);
}

void TSterownik::Rozlacz() {
    Loguj(QStringLiteral("Sterownik rozłącz"), KoloryLogu::Czarny);
    PrzerwijWgrywanieFirmware(QStringLiteral("sterownik rozłączony"));
    ZamknijPort();
    SilnikProtokoluAktywny = false;
    KalibracjaAktywna = false;
    Transmisja.TransmisjaAktywna = false;
    Transmisja.StanPolaczenia = 1;
    ZglosZdarzenie(8);
}
