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

// A firmware page goes out while an upload runs; it has no request word.
constexpr int StronaFirmware = 0;

// Requests in the order the scheduler sends them.
constexpr int KolejnoscZadan[] = {
    Zadanie::ZapisJednejNastawy,
    Zadanie::ZapisPoziomuWpg4,
    Zadanie::ZapisPoziomuWpg3,
    Zadanie::ZapisPoziomuWpg2,
    Zadanie::ZapisPoziomuWpg1,
    Zadanie::PrzywrocenieNastawDomyslnych,
    Zadanie::ZapisWybranychPidow,
    Zadanie::ZmianaTrybuPracy,
    Zadanie::SygnalBuzera,
    Zadanie::KasowanieBledow,
    Zadanie::ZapisPrzegladu,
    Zadanie::ZapisCzasuPrzegladuL,
    Zadanie::ZapisCzasuPrzegladuH,
    Zadanie::KasowanieBledowObd,
    Zadanie::Identyfikacja,
    Zadanie::ZapisRekorduZmiany,
    Zadanie::WejscieDoBootloadera,
    Zadanie::WyjscieZBootloadera,
    Zadanie::EtapKalibracji,
    Zadanie::StartKalibracji,
    Zadanie::AktywneWtryskiwacze,
    Zadanie::ParametryKalibracji,
    Zadanie::TestSzczelnosci,
    StronaFirmware,
    Zadanie::ZapisKorekty,
    Zadanie::ZapisKorektyCisnieniaGazu,
    Zadanie::ZapisKorektyTemperaturyReduktora,
    Zadanie::ZapisKorektyTemperaturyGazu,
    Zadanie::ZapisNastawGrupowo,
    Zadanie::NowyMnoznik,
    Zadanie::ZapisMnoznika2D,
    Zadanie::ZapisMapyBenzyny,
    Zadanie::ZapisMapyGazu,
    Zadanie::ZapisKorektyObrotow,
    Zadanie::ZapisNastawObd,
    Zadanie::ZapisMapyDiesel,
    Zadanie::KasowanieHistoriiZmian,
    Zadanie::KasowanieMapyWtryskowBenzyna,
    Zadanie::KasowanieMapyWtryskowGaz,
    Zadanie::ZmianaAlgorytmu,
    Zadanie::KasowanieKorektyObrotow,
    Zadanie::MnoznikKalibracji,
    Zadanie::KasowanieMapyObdBenzyna,
    Zadanie::KasowanieMapyObdGaz,
    Zadanie::OdczytSesji,
    Zadanie::OdczytInformacjiNastaw1,
    Zadanie::OdczytInformacjiNastaw2,
    Zadanie::OdczytInformacjiNastaw3,
    Zadanie::OdczytInformacjiNastaw4,
    Zadanie::OdczytNastaw,
    Zadanie::OdczytBledow,
    Zadanie::OdczytInformacjiSamochodu,
    Zadanie::OdczytHistoriiZmian,
    Zadanie::OdczytMapyBenzyny,
    Zadanie::OdczytMapyGazu,
    Zadanie::OdczytKorektyObrotow,
    Zadanie::OdczytMapyMnoznika,
    Zadanie::OdczytWspieranychPidow,
    Zadanie::OdczytZaznaczonychPidow,
    Zadanie::OdczytWartosciPidow,
    Zadanie::OdczytInformacjiObd,
    Zadanie::OdczytBledowObdBiezacych,
    Zadanie::OdczytBledowObdZarejestrowanych,
    Zadanie::OdczytBledowObdStalych,
    Zadanie::ResetObd,
    Zadanie::OdczytNastawObd,
    Zadanie::OdczytKorekty,
    Zadanie::OdczytKorektObdBenzynaBank1,
    Zadanie::OdczytKorektObdBenzynaBank2,
    Zadanie::OdczytKorektObdGazBank1,
    Zadanie::OdczytKorektObdGazBank2,
    Zadanie::OdczytRamkiZamrozonej1,
    Zadanie::OdczytRamkiZamrozonej(1),
    Zadanie::OdczytRamkiZamrozonej(2),
    Zadanie::OdczytRamkiZamrozonej(3),
    Zadanie::OdczytRamkiZamrozonej(4),
    Zadanie::OdczytRamkiZamrozonej(5),
    Zadanie::OdczytRamkiZamrozonej(6),
    Zadanie::OdczytRamkiZamrozonej8,
    Zadanie::OdczytMapyDiesel,
    Zadanie::ZapisInformacjiSamochodu,
};

// Gas-level thresholds for addresses 0x10..0x13 by the gas-level sensor setting.
constexpr int ProgiCzujnikaPoziomu[8][4] = {
    {25, 40, 75, 79}, {35, 65, 95, 120}, {60, 40, 20, 5},    {20, 40, 70, 90},
    {20, 40, 55, 75}, {25, 40, 80, 120}, {165, 135, 95, 10}, {80, 120, 160, 245},
};

// Requests that store data in the controller (settings, maps, curves, corrections,
// OBD module and car data), in priority order, with the text the scheduler logs for
// them. A reset that drops one of them reports it.
struct TZapisDoSterownika {
    int Nr;
    const char* Opis;
};
constexpr TZapisDoSterownika ZapisyDoSterownika[] = {
    {Zadanie::ZapisJednejNastawy, "Zmiana wartości jednej nastawy"},
    {Zadanie::ZapisPoziomuWpg4, "Zapis poziomu WPG 4"},
    {Zadanie::ZapisPoziomuWpg3, "Zapis poziomu WPG 3"},
    {Zadanie::ZapisPoziomuWpg2, "Zapis poziomu WPG 2"},
    {Zadanie::ZapisPoziomuWpg1, "Zapis poziomu WPG 1"},
    {Zadanie::ZapisWybranychPidow, "Zapis wybranych PID-ów OBD"},
    {Zadanie::ZapisPrzegladu, "Ustawienie przeglądu"},
    {Zadanie::ZapisCzasuPrzegladuL, "Zapis czasu przeglądu L"},
    {Zadanie::ZapisCzasuPrzegladuH, "Zapis czasu przeglądu H"},
    {Zadanie::ZapisRekorduZmiany, "Zapis histori zmian sterownika"},
    {Zadanie::ZapisKorekty, "Zapis Korekty 0x"},
    {Zadanie::ZapisKorektyCisnieniaGazu, "Zapis Korekty Ciśnienia gazu"},
    {Zadanie::ZapisKorektyTemperaturyReduktora, "Zapis Korekty Temperaturz reduktora"},
    {Zadanie::ZapisKorektyTemperaturyGazu, "Zapis Korekty Temperaturz gazu"},
    {Zadanie::ZapisNastawGrupowo, "Zapisywanie nastaw grupowo"},
    {Zadanie::NowyMnoznik, "Nowy mnożnik VEXA"},
    {Zadanie::ZapisMnoznika2D, "Zapis mnożnika 2D"},
    {Zadanie::ZapisMapyBenzyny, "Zapis mapy benzyny"},
    {Zadanie::ZapisMapyGazu, "Zapis mapy gazu"},
    {Zadanie::ZapisKorektyObrotow, "Zapis Korekty od obrotów"},
    {Zadanie::ZapisNastawObd, "Zapis Nastaw OBD"},
    {Zadanie::ZapisMapyDiesel, "Zapis mapy DIESEL"},
    {Zadanie::ZmianaAlgorytmu, "Zmiana Algorytmu sterownia"},
    {Zadanie::MnoznikKalibracji, "Ustawienie Mnożnika 2D - KALIBRACJA"},
    {Zadanie::ZapisInformacjiSamochodu, "Zapis informacji auta"},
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

    PoczatekWymiany();
    Oczekiwanie = true;
    NaglowekOdczytany = false;
    CzasOdWyslania = InterwalTimera;
    CzasOczekiwania = 0;
    BajtyZapytania = 0; // until a frame goes out, nothing answers this exchange
    KomendaZapytania = -1;

    for (int nr : KolejnoscZadan) {
        const bool doWyslania = nr == StronaFirmware ? WgrywanieFirmware : Flaga(nr) != 0;
        if (doWyslania && PilnujZapisuWgrywania(nr) && WyslijZadanie(nr)) return;
    }

    if (StronaBledowWidoczna && ++LicznikOdpytan >= 20) {
        UstawFlage(Zadanie::OdczytBledow);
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

    if (nr >= Zadanie::OdczytRamkiZamrozonej1 && nr <= Zadanie::OdczytRamkiZamrozonej8) {
        const int k = (nr - Zadanie::OdczytRamkiZamrozonej1) / 4;
        log(QStringLiteral("Odczyt Ramki zmarożonej %1").arg(k + 1));
        wyslane();
        WyslijPolecenie(0x02, 0x10 + k);
        return true;
    }

    switch (nr) {
    case Zadanie::ZapisJednejNastawy: {
        // Sent and never acknowledged (a time-out, a bad reply): the same setting goes
        // again. Taking the next one from the queue would lose this one for good.
        const bool bezPotwierdzenia = ZapisWLocie.Id >= 0 && Flaga(Zadanie::ZapisJednejNastawy) >= 2;
        if (!bezPotwierdzenia) {
            if (ZapisyNastaw.empty()) {
                // Asked for directly: send the last changed setting.
                ZapisyNastaw.push_back({OstatniaNastawaId, static_cast<std::uint8_t>(OstatniaNastawaBajt)});
            }
            ZapisWLocie = ZapisyNastaw.front();
            ZapisyNastaw.erase(ZapisyNastaw.begin());
        }
        zapisAdresu(OpisZapisu(Zadanie::ZapisJednejNastawy), ZapisWLocie.Id & 0xFF, ZapisWLocie.Bajt);
        return true;
    }
    case Zadanie::ZapisPoziomuWpg4:
        zapisAdresu(OpisZapisu(Zadanie::ZapisPoziomuWpg4), 0x10, ProgiWpg[0]);
        return true;
    case Zadanie::ZapisPoziomuWpg3:
        zapisAdresu(OpisZapisu(Zadanie::ZapisPoziomuWpg3), 0x11, ProgiWpg[1]);
        return true;
    case Zadanie::ZapisPoziomuWpg2:
        zapisAdresu(OpisZapisu(Zadanie::ZapisPoziomuWpg2), 0x12, ProgiWpg[2]);
        return true;
    case Zadanie::ZapisPoziomuWpg1:
        zapisAdresu(OpisZapisu(Zadanie::ZapisPoziomuWpg1), 0x13, ProgiWpg[3]);
        return true;
    case Zadanie::PrzywrocenieNastawDomyslnych:
        polecenie("Przywrócenie nastaw domyślnych", 0x08, 0x03, 0);
        return true;
    case Zadanie::ZapisWybranychPidow:
        blok(OpisZapisu(Zadanie::ZapisWybranychPidow), 0x2C, 0x86, 0,
             static_cast<int>(ListaWybranychPidow.size()));
        return true;
    case Zadanie::ZmianaTrybuPracy:
        polecenie("Zmiana trybu pracy", 0x08, 0x01, 0);
        return true;
    case Zadanie::SygnalBuzera:
        polecenie("Test buzera", 0x08, 0x11, WzorBuzera);
        return true;
    case Zadanie::KasowanieBledow:
        polecenie("Kasowanie błędów sterownika", 0x08, 0x09, 0);
        return true;
    case Zadanie::ZapisPrzegladu:
        zapisAdresu(OpisZapisu(Zadanie::ZapisPrzegladu), 0x78, WartosciPrzegladu[0]);
        return true;
    case Zadanie::ZapisCzasuPrzegladuL:
        zapisAdresu(OpisZapisu(Zadanie::ZapisCzasuPrzegladuL), 0x79, WartosciPrzegladu[1]);
        return true;
    case Zadanie::ZapisCzasuPrzegladuH:
        zapisAdresu(OpisZapisu(Zadanie::ZapisCzasuPrzegladuH), 0x7A, WartosciPrzegladu[2]);
        return true;
    case Zadanie::KasowanieBledowObd:
        polecenie("Kasowanie błędów OBD", 0x2C, 0x04);
        return true;
    case Zadanie::Identyfikacja:
        Sesja = static_cast<int>(QRandomGenerator::global()->bounded(250)) + 1;
        log(QStringLiteral("\nOdczyt Informacji ze sterownika sesja: ") + QString::number(Sesja));
        wyslane();
        WyslijPolecenie(0x00, 0x00, Sesja);
        return true;
    case Zadanie::ZapisRekorduZmiany:
        blok(OpisZapisu(Zadanie::ZapisRekorduZmiany), 0x04, 0x5F, PrzesuniecieZapisuZmiany(), 32);
        return true;
    case Zadanie::WejscieDoBootloadera:
        polecenie("Wejście do bootloadera", 0x08, 0x05, Sesja);
        UstawFlage(Zadanie::Identyfikacja);
        return true;
    case Zadanie::WyjscieZBootloadera:
        polecenie("Wyjście z bootloadera", 0x08, 0x0C, Sesja);
        ResetujPolaczenie();
        DodajZmiane(4);
        return true;
    case Zadanie::EtapKalibracji:
        polecenie("Etap kalibracji", 0x08, 0x0B, NumerEtapuKalibracji);
        return true;
    case Zadanie::StartKalibracji:
        polecenie(WartoscStartuKalibracji == 0 ? "Zakończenie kalibracji" : "Rozpoczęcie kalibracji", 0x08,
                  0x04, WartoscStartuKalibracji);
        return true;
    case Zadanie::AktywneWtryskiwacze:
        polecenie("Zmiana aktywnych wtryskiwaczy gazowych", 0x08, 0x02, MaskaAktywnychWtryskiwaczy);
        return true;
    case Zadanie::ParametryKalibracji:
        polecenie("Parametry kalibracji", 0x08, 0x15, BajtParametrowKalibracji);
        return true;
    case Zadanie::TestSzczelnosci:
        polecenie("Test szczelności", 0x08, 0x14, 0);
        return true;
    case StronaFirmware: {
        const int strona = std::clamp(NumerStronyFirmware, 0, 223);
        log(QStringLiteral("Zapis strony programu ") + QString::number(strona));
        std::memcpy(BuforStronyFirmware.data(), ObrazFirmware.data() + strona * 256, 256);
        ZadanieWLocie = 0;
        WyslijBlok(0x04, 0xFF, strona, 256);
        return true;
    }
    case Zadanie::ZapisKorekty:
        log(QString::fromUtf8(OpisZapisu(Zadanie::ZapisKorekty)) + Hex2(StronaKorektyZapis));
        wyslane();
        WyslijBlok(0x04, StronaKorektyZapis, 0, 256);
        return true;
    case Zadanie::ZapisKorektyCisnieniaGazu:
        blok(OpisZapisu(Zadanie::ZapisKorektyCisnieniaGazu), 0x04, 0x90, 0, 256);
        return true;
    case Zadanie::ZapisKorektyTemperaturyReduktora:
        blok(OpisZapisu(Zadanie::ZapisKorektyTemperaturyReduktora), 0x04, 0x91, 0, 256);
        return true;
    case Zadanie::ZapisKorektyTemperaturyGazu:
        blok(OpisZapisu(Zadanie::ZapisKorektyTemperaturyGazu), 0x04, 0x92, 0, 256);
        return true;
    case Zadanie::ZapisNastawGrupowo:
        blok(OpisZapisu(Zadanie::ZapisNastawGrupowo), 0x04, 0x8F, GrupaStart, GrupaIlosc);
        return true;
    case Zadanie::NowyMnoznik:
        polecenie(OpisZapisu(Zadanie::NowyMnoznik), 0x08, 0x0D, NowyMnoznik);
        return true;
    case Zadanie::ZapisMnoznika2D:
        blok(OpisZapisu(Zadanie::ZapisMnoznika2D), 0x04, 0xB0, 0, 256);
        return true;
    case Zadanie::ZapisMapyBenzyny:
        blok(OpisZapisu(Zadanie::ZapisMapyBenzyny), 0x04, 0xC0, 0, 0);
        return true;
    case Zadanie::ZapisMapyGazu:
        blok(OpisZapisu(Zadanie::ZapisMapyGazu), 0x04, 0xD0, 0, 0);
        return true;
    case Zadanie::ZapisKorektyObrotow:
        blok(OpisZapisu(Zadanie::ZapisKorektyObrotow), 0x04, 0xAF, KorektaObrotowStart, KorektaObrotowIlosc);
        return true;
    case Zadanie::ZapisNastawObd:
        blok(OpisZapisu(Zadanie::ZapisNastawObd), 0x2C, 0x8C, 0, 0);
        return true;
    case Zadanie::ZapisMapyDiesel:
        blok(OpisZapisu(Zadanie::ZapisMapyDiesel), 0x04, 0x40, 0, 0);
        return true;
    case Zadanie::KasowanieHistoriiZmian:
        polecenie("Kasowanie Histori Zmian Sterownika", 0x08, 0x12, Sesja);
        return true;
    case Zadanie::KasowanieMapyWtryskowBenzyna:
        polecenie("Kasowanie mapy czasów wtrysków benzyna", 0x08, 0x06, 0);
        return true;
    case Zadanie::KasowanieMapyWtryskowGaz:
        polecenie("Kasowanie mapy czasów wtrysków gaz", 0x08, 0x07, 0);
        return true;
    case Zadanie::ZmianaAlgorytmu:
        polecenie(OpisZapisu(Zadanie::ZmianaAlgorytmu), 0x08, 0x0E, ObrazUstawien[63]);
        return true;
    case Zadanie::KasowanieKorektyObrotow:
        polecenie("Kasowanie korekty od obrotów", 0x08, 0x10, 100);
        return true;
    case Zadanie::MnoznikKalibracji:
        polecenie(OpisZapisu(Zadanie::MnoznikKalibracji), 0x08, 0x0F, MnoznikKalibracji);
        return true;
    case Zadanie::KasowanieMapyObdBenzyna:
        polecenie("Kasowanie mapy OBD - Benzyna", 0x2C, 0x88);
        return true;
    case Zadanie::KasowanieMapyObdGaz:
        polecenie("Kasowanie mapy OBD - Gaz", 0x2C, 0x89);
        return true;
    case Zadanie::OdczytSesji:
        polecenie("Odczyt Sesji ", 0x06, OpcjeOdpytywania);
        return true;
    case Zadanie::OdczytInformacjiNastaw1:
        polecenie("Odczyt Informacji Nastaw 1", 0x02, 0x60);
        return true;
    case Zadanie::OdczytInformacjiNastaw2:
        polecenie("Odczyt Informacji Nastaw 2", 0x02, 0x61);
        return true;
    case Zadanie::OdczytInformacjiNastaw3:
        polecenie("Odczyt Informacji Nastaw 3", 0x02, 0x62);
        return true;
    case Zadanie::OdczytInformacjiNastaw4:
        polecenie("Odczyt Informacji Nastaw 4", 0x02, 0x63);
        return true;
    case Zadanie::OdczytNastaw:
        polecenie("Odczyt Nastaw", 0x02, 0x80);
        return true;
    case Zadanie::OdczytBledow:
        polecenie("Odczyt Błędów", 0x00, 0x02);
        return true;
    case Zadanie::OdczytInformacjiSamochodu:
        polecenie("Odczyt Informacji o samochodzie", 0x02, 0x70);
        return true;
    case Zadanie::OdczytHistoriiZmian:
        polecenie("Odczyt Histori zmian w sterowniku", 0x02, 0x50);
        return true;
    case Zadanie::OdczytMapyBenzyny:
        polecenie("Odczyt Mapy benzyny", 0x02, 0xC0);
        return true;
    case Zadanie::OdczytMapyGazu:
        polecenie("Odczyt Mapy gazu", 0x02, 0xD0);
        return true;
    case Zadanie::OdczytKorektyObrotow:
        polecenie("Odczyt Korekty po obrotach", 0x02, 0xA0);
        return true;
    case Zadanie::OdczytMapyMnoznika:
        polecenie("Odczyt Mapy mnożnika", 0x02, 0xB0);
        return true;
    case Zadanie::OdczytWspieranychPidow:
        polecenie("Odczyt wspieranych PID-ów OBD", 0x2C, 0x87);
        return true;
    case Zadanie::OdczytZaznaczonychPidow:
        polecenie("Odczyt zaznaczonych PID-ów OBD", 0x2C, 0x8D);
        return true;
    case Zadanie::OdczytWartosciPidow:
        polecenie("Odczyt wartości PID-ów OBD", 0x2C, 0x81);
        return true;
    case Zadanie::OdczytInformacjiObd:
        polecenie("Odczyt informacji o module OBD", 0x2C, 0x00);
        return true;
    case Zadanie::OdczytBledowObdBiezacych:
        polecenie("Odczyt bieżących błędów OBD", 0x2C, 0x03);
        return true;
    case Zadanie::OdczytBledowObdZarejestrowanych:
        polecenie("Odczyt błędów zarejestrowanych OBD", 0x2C, 0x07);
        return true;
    case Zadanie::OdczytBledowObdStalych:
        polecenie("Odczyt błędów permamentnych OBD", 0x2C, 0x0A);
        return true;
    case Zadanie::ResetObd:
        polecenie("RESET OBD", 0x2C, 0x02);
        return true;
    case Zadanie::OdczytNastawObd:
        polecenie("Odczyt Nastaw OBD", 0x2C, 0x8B);
        return true;
    case Zadanie::OdczytKorekty:
        log(QStringLiteral("Odczyt Korekty 0x") + Hex2(StronaKorektyOdczyt));
        wyslane();
        WyslijPolecenie(0x02, StronaKorektyOdczyt);
        return true;
    case Zadanie::OdczytKorektObdBenzynaBank1:
        polecenie("Odczyt korekt OBD BENZYNA BANK 1", 0x2C, 0x82);
        return true;
    case Zadanie::OdczytKorektObdBenzynaBank2:
        polecenie("Odczyt korekt OBD BENZYNA BANK 2", 0x2C, 0x83);
        return true;
    case Zadanie::OdczytKorektObdGazBank1:
        polecenie("Odczyt korekt OBD GAZ BANK 1", 0x2C, 0x84);
        return true;
    case Zadanie::OdczytKorektObdGazBank2:
        polecenie("Odczyt korekt OBD GAZ BANK 2", 0x2C, 0x85);
        return true;
    case Zadanie::OdczytMapyDiesel:
        polecenie("Odczyt Mapy czasów DIESEL", 0x02, 0x40);
        return true;
    case Zadanie::ZapisInformacjiSamochodu:
        blok(OpisZapisu(Zadanie::ZapisInformacjiSamochodu), 0x04, 0x70, 0, 256);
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
    KluczObslugiwany = klucz;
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
        if (Flaga(Zadanie::OdczytSesji) != 0)
            ZakonczZadanie(Zadanie::OdczytSesji);
        else
            ZglosZdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(OstatniaRamkaBiezaca()));
        return;
    }

    switch (klucz) {
    case 0x2000:
        ObsluzIdentyfikacje(dane, dlugosc);
        return;
    case 0x2260: {
        ZakonczZadanie(Zadanie::OdczytInformacjiNastaw1);
        const int strony = InformacjeSterownik.StronyNastaw;
        if (strony >= 2) UstawFlage(Zadanie::OdczytInformacjiNastaw2);
        if (strony >= 3) UstawFlage(Zadanie::OdczytInformacjiNastaw3);
        if (strony >= 4) UstawFlage(Zadanie::OdczytInformacjiNastaw4);
        KopiujBlok(ObrazInfoNastaw.data(), 256, dane, dlugosc);
        UstawEtapPolaczenia(2);
        return;
    }
    case 0x2261:
    case 0x2262:
    case 0x2263: {
        const int strona = pod - 0x60;
        ZakonczZadanie(Zadanie::OdczytInformacjiNastaw(strona));
        KopiujBlok(ObrazInfoNastaw.data() + 256 * strona, 256, dane, dlugosc);
        return;
    }
    case 0x2280: {
        ZakonczZadanie(Zadanie::OdczytNastaw);
        DekodujInformacjeNastaw();
        KopiujBlok(ObrazUstawien.data(), 256, dane, dlugosc);
        SprawdzNastaweOdczytem();
        for (int i = 0; i < LiczbaNastaw; ++i)
            Nastawy[static_cast<std::size_t>(i)].Wartosc = ObrazUstawien[static_cast<std::size_t>(i)];
        UstawDostepnoscParametrow();
        UaktualnijDostepnoscNastaw(true);
        ZglosZdarzenie(TZdarzenie::NastawyOdczytane);
        if (PrzywroconoDomyslne) {
            PrzywroconoDomyslne = false;
            ZglosZdarzenie(TZdarzenie::NastawyDomyslne);
        }
        UstawEtapPolaczenia(3);
        return;
    }
    case 0x2002:
        ZakonczZadanie(Zadanie::OdczytBledow);
        KopiujBlok(ObrazBledow.data(), static_cast<int>(ObrazBledow.size()), dane, dlugosc);
        DekodujBledy();
        ZglosZdarzenie(TZdarzenie::Bledy);
        UstawEtapPolaczenia(4);
        return;
    case 0x2270:
        ZakonczZadanie(Zadanie::OdczytInformacjiSamochodu);
        KopiujBlok(ObrazSamochodu.data(), static_cast<int>(ObrazSamochodu.size()), dane, dlugosc);
        DekodujInformacjeSamochodu();
        ZglosZdarzenie(TZdarzenie::InformacjeSamochodu);
        UstawEtapPolaczenia(5);
        return;
    case 0x2250:
        UstawEtapPolaczenia(6);
        ZakonczZadanie(Zadanie::OdczytHistoriiZmian);
        KopiujBlok(ObrazHistorii.data(), static_cast<int>(ObrazHistorii.size()), dane, dlugosc);
        DekodujHistorieZmian();
        ZglosZdarzenie(TZdarzenie::HistoriaZmian);
        if (HistoriaZmian.empty()) DodajZmiane(0);
        return;
    case 0x22C0:
        UstawEtapPolaczenia(7);
        ZakonczZadanie(Zadanie::OdczytMapyBenzyny);
        KopiujMape(MapaBenzyny.data(), dane, dlugosc);
        ZglosZdarzenie(TZdarzenie::MapaOdczytana);
        return;
    case 0x22D0:
        UstawEtapPolaczenia(8);
        ZakonczZadanie(Zadanie::OdczytMapyGazu);
        KopiujMape(MapaGazu.data(), dane, dlugosc);
        ZglosZdarzenie(TZdarzenie::MapaOdczytana);
        return;
    case 0x22B0: {
        UstawEtapPolaczenia(9);
        ZakonczZadanie(Zadanie::OdczytMapyMnoznika);
        const int n =
            std::clamp(InformacjeSterownik.DlugoscMnoznika, 0, static_cast<int>(ObrazMnoznika.size()));
        KopiujBlok(ObrazMnoznika.data(), n, dane, dlugosc);
        ZglosZdarzenie(TZdarzenie::MapaOdczytana);
        return;
    }
    case 0x22A0:
        UstawEtapPolaczenia(10);
        ZakonczZadanie(Zadanie::OdczytKorektyObrotow);
        KopiujMape(MapaKorektyObrotow.data(), dane, dlugosc);
        ZglosZdarzenie(TZdarzenie::MapaOdczytana);
        return;
    case 0x2240:
        ZakonczZadanie(Zadanie::OdczytMapyDiesel);
        KopiujBlok(MapaDiesel.data(), static_cast<int>(MapaDiesel.size()), dane, dlugosc);
        return;
    case 0x248F:
        ObsluzPotwierdzenieNastaw(dane, dlugosc);
        return;
    case 0x2470:
        ZakonczZadanie(Zadanie::ZapisInformacjiSamochodu);
        DodajZmiane(5);
        return;
    case 0x24AF:
        ZakonczZadanie(Zadanie::ZapisKorektyObrotow);
        PostepWgrywania();
        return;
    case 0x24B0:
        ZakonczZadanie(Zadanie::ZapisMnoznika2D);
        PostepWgrywania();
        return;
    case 0x24C0:
        ZakonczZadanie(Zadanie::ZapisMapyBenzyny);
        PostepWgrywania();
        return;
    case 0x24D0:
        ZakonczZadanie(Zadanie::ZapisMapyGazu);
        PostepWgrywania();
        return;
    case 0x2440:
        ZakonczZadanie(Zadanie::ZapisMapyDiesel);
        return;
    case 0x245F:
        Wstrzymanie = 500;
        ZakonczZadanie(Zadanie::ZapisRekorduZmiany);
        UstawFlage(Zadanie::OdczytHistoriiZmian);
        return;
    case 0x24FF:
        // The controller echoes the page it took: a late or repeated acknowledgement
        // must not move the upload past a page that was never confirmed.
        if (!WgrywanieFirmware || dlugosc < 1 || dane[0] != NumerStronyFirmware) return;
        if (NumerStronyFirmware >= 223) {
            ZadajWyjscieZBootloadera();
            ZglosZdarzenie(TZdarzenie::FirmwareWgrane);
            WgrywanieFirmware = false;
            NumerStronyFirmware = 0;
            OstatniaIdentyfikacja.clear();
        } else {
            ZglosZdarzenie(TZdarzenie::StronaFirmwareZapisana);
            ++NumerStronyFirmware;
        }
        return;
    case 0x2801:
        ZakonczZadanie(Zadanie::ZmianaTrybuPracy);
        return;
    case 0x2802:
        ZglosZdarzenie(TZdarzenie::WtryskiwaczePotwierdzone);
        ZakonczZadanie(Zadanie::AktywneWtryskiwacze);
        return;
    case 0x2803:
        Wstrzymanie = 500;
        ZakonczZadanie(Zadanie::PrzywrocenieNastawDomyslnych);
        DodajZmiane(3);
        PrzywroconoDomyslne = true;
        UstawFlage(Zadanie::OdczytNastaw);
        UstawFlage(Zadanie::OdczytMapyMnoznika);
        Transmisja.MaskaWtryskiwaczy = 255;
        ZadajKasowanieMapyWtryskowBenzyna();
        ZadajKasowanieMapyWtryskowGaz();
        return;
    case 0x2804:
        ZakonczZadanie(Zadanie::StartKalibracji);
        return;
    case 0x2806:
        ZakonczZadanie(Zadanie::KasowanieMapyWtryskowBenzyna);
        UstawFlage(Zadanie::OdczytMapyBenzyny);
        return;
    case 0x2807:
        ZakonczZadanie(Zadanie::KasowanieMapyWtryskowGaz);
        UstawFlage(Zadanie::OdczytMapyGazu);
        return;
    case 0x2809:
        Wstrzymanie = 500;
        ZakonczZadanie(Zadanie::KasowanieBledow);
        DodajZmiane(2);
        return;
    case 0x280B:
        ZakonczZadanie(Zadanie::EtapKalibracji);
        return;
    case 0x280D:
        ZakonczZadanie(Zadanie::NowyMnoznik);
        return;
    case 0x280E:
        ZakonczZadanie(Zadanie::ZmianaAlgorytmu);
        UstawFlage(Zadanie::OdczytNastaw);
        UstawFlage(Zadanie::OdczytMapyMnoznika);
        return;
    case 0x280F:
        ZakonczZadanie(Zadanie::MnoznikKalibracji);
        UstawFlage(Zadanie::OdczytMapyMnoznika);
        return;
    case 0x2810:
        ZakonczZadanie(Zadanie::KasowanieKorektyObrotow);
        UstawFlage(Zadanie::OdczytKorektyObrotow);
        return;
    case 0x2811:
        ZakonczZadanie(Zadanie::SygnalBuzera);
        return;
    case 0x2812:
        Wstrzymanie = 500;
        ZakonczZadanie(Zadanie::KasowanieHistoriiZmian);
        UstawFlage(Zadanie::OdczytHistoriiZmian);
        return;
    case 0x2814:
        ZakonczZadanie(Zadanie::TestSzczelnosci);
        return;
    case 0x2815:
        ZakonczZadanie(Zadanie::ParametryKalibracji);
        return;
    case 0x8C00:
        ZakonczZadanie(Zadanie::OdczytInformacjiObd);
        return;
    case 0x8C02:
        ZakonczZadanie(Zadanie::ResetObd);
        return;
    case 0x8C03:
    case 0x8C07:
    case 0x8C0A: {
        const int idx = pod == 0x03 ? 0 : pod == 0x07 ? 1 : 2;
        constexpr int zadania[] = {Zadanie::OdczytBledowObdBiezacych,
                                   Zadanie::OdczytBledowObdZarejestrowanych, Zadanie::OdczytBledowObdStalych};
        constexpr TZdarzenie zdarzenia[] = {TZdarzenie::BledyObdBiezace, TZdarzenie::BledyObdZarejestrowane,
                                            TZdarzenie::BledyObdStale};
        ZakonczZadanie(zadania[idx]);
        PrzyjmijBledyObd(47 + idx,
                         std::span<const std::uint8_t>(dane, static_cast<std::size_t>(std::max(dlugosc, 0))));
        ZglosZdarzenie(zdarzenia[idx]);
        return;
    }
    case 0x8C04:
        ZakonczZadanie(Zadanie::KasowanieBledowObd);
        return;
    case 0x8C81:
        ZakonczZadanie(Zadanie::OdczytWartosciPidow);
        return;
    case 0x8C82:
        ZakonczZadanie(Zadanie::OdczytKorektObdBenzynaBank1);
        return;
    case 0x8C83:
        ZakonczZadanie(Zadanie::OdczytKorektObdBenzynaBank2);
        return;
    case 0x8C84:
        ZakonczZadanie(Zadanie::OdczytKorektObdGazBank1);
        return;
    case 0x8C85:
        ZakonczZadanie(Zadanie::OdczytKorektObdGazBank2);
        return;
    case 0x8C86:
        ZakonczZadanie(Zadanie::ZapisWybranychPidow);
        return;
    case 0x8C87: {
        ZakonczZadanie(Zadanie::OdczytWspieranychPidow);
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
        ZglosZdarzenie(TZdarzenie::WspieranePidy);
        ZadajOdczytZaznaczonychPidow();
        ZadajOdczytNastawObd();
        ZadajOdczytKorektObdBenzynaBank1();
        ZadajOdczytKorektObdGazBank1();
        ZadajOdczytKorektObdBenzynaBank2();
        ZadajOdczytKorektObdGazBank2();
        return;
    }
    case 0x8C88:
        ZakonczZadanie(Zadanie::KasowanieMapyObdBenzyna);
        for (int m : {0, 1})
            for (int w = 0; w < 16; ++w)
                std::memset(MapyObd[static_cast<std::size_t>(m)].data() + w * 32, 0, 16);
        return;
    case 0x8C89:
        ZakonczZadanie(Zadanie::KasowanieMapyObdGaz);
        for (int m : {2, 3})
            for (int w = 0; w < 16; ++w)
                std::memset(MapyObd[static_cast<std::size_t>(m)].data() + w * 32, 0, 16);
        return;
    case 0x8C8B: {
        ZakonczZadanie(Zadanie::OdczytNastawObd);
        const int n = std::min(dlugosc, static_cast<int>(NastawyObd.size()));
        for (int i = 0; i < n; ++i)
            NastawyObd[static_cast<std::size_t>(i)].Wartosc = dane[i];
        ZglosZdarzenie(TZdarzenie::NastawyObd);
        return;
    }
    case 0x8C8C:
        ZakonczZadanie(Zadanie::ZapisNastawObd);
        return;
    case 0x8C8D:
        ZakonczZadanie(Zadanie::OdczytZaznaczonychPidow);
        for (TPidObd& p : PidyObd)
            p.Wybrany = 0;
        for (int i = 0; i < dlugosc; ++i) {
            const int idx = ZnajdzPidObd(256 + dane[i]);
            if (idx >= 0) PidyObd[static_cast<std::size_t>(idx)].Wybrany = 1;
        }
        ZglosZdarzenie(TZdarzenie::WybranePidy);
        return;
    default:
        break;
    }

    if (komenda == 0x22 && pod >= 0x90 && pod <= 0x9F) {
        ZakonczZadanie(Zadanie::OdczytKorekty);
        KopiujBlok(TablicaKorekty.data(), 256, dane, dlugosc);
        return;
    }
    if (komenda == 0x22 && pod >= 0x10 && pod <= 0x17) {
        const int strona = pod - 0x10;
        KopiujBlok(ObrazRamekZamrozonych.data() + 256 * strona, 256, dane, dlugosc);
        ZakonczZadanie(Zadanie::OdczytRamkiZamrozonej(strona));
        if (strona == 0) ZglosZdarzenie(TZdarzenie::OdczytRamekZamrozonych);
        if (strona == 7) {
            DekodujRamkiZamrozone();
            ZglosZdarzenie(TZdarzenie::RamkiZamrozone);
        }
        return;
    }
    if (komenda == 0x24 && pod >= 0x90 && pod <= 0x9F) {
        ZakonczZadanie(Zadanie::ZapisKorekty);
        if (WgrywanieUstawien && pod <= 0x92)
            ZakonczZadanie(Zadanie::ZapisKorektyCisnieniaGazu + 4 * (pod - 0x90));
        PostepWgrywania();
        return;
    }
}

void TSterownik::ObsluzIdentyfikacje(const std::uint8_t* dane, int dlugosc) {
    ZakonczZadanie(Zadanie::WejscieDoBootloadera);
    ZakonczZadanie(Zadanie::WyjscieZBootloadera);
    ZakonczZadanie(Zadanie::Identyfikacja);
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
        ZglosZdarzenie(TZdarzenie::IdentyfikacjaOdczytana);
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
        ZglosZdarzenie(TZdarzenie::IdentyfikacjaOdczytana);
    } else {
        NiezgodnoscFirmware = true;
        ZadajWejscieDoBootloadera();
        ZglosZdarzenie(TZdarzenie::NiezgodnoscFirmware);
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
        ZakonczZadanie(Zadanie::ZapisPrzegladu);
        break;
    case 121:
        ZakonczZadanie(Zadanie::ZapisCzasuPrzegladuL);
        break;
    case 122:
        ZakonczZadanie(Zadanie::ZapisCzasuPrzegladuH);
        break;
    case 16:
        ZakonczZadanie(Zadanie::ZapisPoziomuWpg4);
        break;
    case 17:
        ZakonczZadanie(Zadanie::ZapisPoziomuWpg3);
        break;
    case 18:
        ZakonczZadanie(Zadanie::ZapisPoziomuWpg2);
        break;
    case 19:
        ZakonczZadanie(Zadanie::ZapisPoziomuWpg1);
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
        if (Flaga(Zadanie::ZapisJednejNastawy) != 0) ZglosZdarzenie(TZdarzenie::ZapisAdresu0);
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
        if (Obsluga.Tytul)
            Obsluga.Tytul(QStringLiteral("MIN = %1 MAX = %2 Przesuniecie = %3 Wzmocnienie = %4")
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
    if (ZadanieWLocie == Zadanie::ZapisJednejNastawy || ZadanieWLocie == Zadanie::ZapisNastawGrupowo) {
        ZakonczZadanie(ZadanieWLocie);
        if (ZadanieWLocie == Zadanie::ZapisJednejNastawy) {
            ZapisWLocie = {-1, 0};
            if (!ZapisyNastaw.empty()) UstawFlage(Zadanie::ZapisJednejNastawy);
        }
    }
}

void TSterownik::UstawEtapPolaczenia(int etap) {
    if (!ProceduraPolaczenia) return;
    if (etap == 10) ProceduraPolaczenia = false;
    EtapPolaczeniaNr = etap;
    ZglosZdarzenie(TZdarzenie::EtapPolaczenia);
}

void TSterownik::PostepWgrywania() {
    if (!WgrywanieUstawien) return;
    PotwierdzoneZapisyWgrywania.push_back(KluczObslugiwany);
    ++LicznikWgrywania;
    ZglosZdarzenie(TZdarzenie::KrokWgrywaniaUstawien);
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
        if (z.Nr == Zadanie::ZapisKorekty) opis += Hex2(StronaKorektyZapis);
        if (z.Nr == Zadanie::ZapisJednejNastawy) {
            QStringList nastawy;
            if (ZapisWLocie.Id >= 0) {
                // Sent and not acknowledged: the controller may well hold it. The
                // settings read of the connection procedure tells, and only a value
                // it does not hold is reported.
                ZglosNastaweNiesprawdzona(); // an earlier one can no longer be checked
                NastawaDoSprawdzenia = ZapisWLocie;
                Loguj(QStringLiteral("Zapis nastawy %1 niepotwierdzony - sprawdzenie odczytem nastaw")
                          .arg(ZapisWLocie.Id),
                      KoloryLogu::Szary);
            }
            for (const TZapisNastawy& n : ZapisyNastaw)
                nastawy << QString::number(n.Id);
            if (nastawy.isEmpty() && ZapisWLocie.Id < 0) nastawy << QString::number(OstatniaNastawaId);
            if (nastawy.isEmpty()) continue;
            opis += QStringLiteral(" (nastawy: ") + nastawy.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        Loguj(QStringLiteral("Nie zapisano do sterownika - ") + opis, KoloryLogu::Czerwony);
        ZglosZdarzenie(TZdarzenie::ZapisUtraconyPrzyResecie, TDaneZdarzenia::ZZadaniem(z.Nr));
    }
    ZapisWLocie = {-1, 0};
}

void TSterownik::ZglosNastaweNiesprawdzona() {
    if (NastawaDoSprawdzenia.Id < 0) return;
    const int id = NastawaDoSprawdzenia.Id;
    NastawaDoSprawdzenia = {-1, 0};
    Loguj(QStringLiteral("Nie zapisano do sterownika - ") +
              QString::fromUtf8(OpisZapisu(Zadanie::ZapisJednejNastawy)) +
              QStringLiteral(" (nastawy: %1)").arg(id),
          KoloryLogu::Czerwony);
    ZglosZdarzenie(TZdarzenie::ZapisUtraconyPrzyResecie,
                   TDaneZdarzenia::ZZadaniem(Zadanie::ZapisJednejNastawy));
}

// The settings read after a reset: a write cut by the reset that the controller does
// hold was not lost.
void TSterownik::SprawdzNastaweOdczytem() {
    if (NastawaDoSprawdzenia.Id < 0) return;
    const TZapisNastawy z = NastawaDoSprawdzenia;
    if (ObrazUstawien[static_cast<std::size_t>(z.Id & 0xFF)] != z.Bajt) {
        ZglosNastaweNiesprawdzona();
        return;
    }
    NastawaDoSprawdzenia = {-1, 0};
    Loguj(QStringLiteral("Zapis nastawy %1 potwierdzony odczytem nastaw").arg(z.Id), KoloryLogu::Zielony);
}

void TSterownik::ResetujPolaczenie() {
    PrzerwijWgrywanieUstawien(QStringLiteral("reset połączenia"));
    Loguj(QStringLiteral("Reset flag - procedura połączenia\n"), KoloryLogu::Zielony);
    LicznikOdpytan = 0;
    ProceduraPolaczenia = true;
    Transmisja.TransmisjaAktywna = false;
    ZglosNiezapisane();
    KasujFlagi();
    ZapisyNastaw.clear();
    for (int nr : {Zadanie::Identyfikacja, Zadanie::OdczytSesji, Zadanie::OdczytInformacjiNastaw1,
                   Zadanie::OdczytNastaw, Zadanie::OdczytMapyBenzyny, Zadanie::OdczytMapyGazu,
                   Zadanie::OdczytBledow, Zadanie::OdczytInformacjiSamochodu, Zadanie::OdczytHistoriiZmian,
                   Zadanie::OdczytMapyMnoznika, Zadanie::OdczytKorektyObrotow})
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
            ZglosZdarzenie(TZdarzenie::BrakPortow);
            Rozlacz();
            return;
        }
    }
    ZglosZdarzenie(TZdarzenie::PolaczenieRozpoczete);
}

void TSterownik::Rozlacz() {
    Loguj(QStringLiteral("Sterownik rozłącz"), KoloryLogu::Czarny);
    ZglosNastaweNiesprawdzona();
    PrzerwijWgrywanieFirmware(QStringLiteral("sterownik rozłączony"));
    PrzerwijWgrywanieUstawien(QStringLiteral("sterownik rozłączony"));
    ZamknijPort();
    SilnikProtokoluAktywny = false;
    KalibracjaAktywna = false;
    Transmisja.TransmisjaAktywna = false;
    Transmisja.StanPolaczenia = 1;
    ZglosZdarzenie(TZdarzenie::Rozlaczono);
}
