#pragma once
// Plain records of the controller model. They are copied by value out of the
// controller object, so they hold no pointers into it.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// One controller setting.
struct TNastawa {
    std::function<void(int)> FunkcjaZmiany; // called with the id after every change
    int Id = 500;                           // 0..255; 500 = not defined
    int Jednostka = 0;
    std::uint8_t BajtInformacyjny = 0; // byte 1 of the settings-information entry
    std::uint8_t BityWariantu = 0;     // its high nibble (masked with 0xF0)
    std::uint8_t Rodzaj = 0;           // its low nibble: 0 hidden, 1 normal, 5 read-only
    int Minimum = 0;
    int Maksimum = 0;
    int Domyslna = 0;
    int Wartosc = 0;
    int Przesuniecie = 0; // added to the value before scaling (0 or -128)
    std::uint8_t Aktywna = 0;
    std::uint8_t Widoczna = 0;
    std::uint8_t Zablokowana = 0;
    std::uint8_t Rezerwa1 = 0;
    std::uint8_t Rezerwa2 = 0;
    double Skala = 1.0; // display value = (value + offset) * scale
    QString Format;
    QString TekstJednostki;
    int WariantTekstow = 0;
};

// One live parameter.
struct TParametrBiezacy {
    int Rodzaj = 0; // 1 main live parameter, 2 additional input
    int Id = 0;     // 0 = not defined
    double Skala = 1.0;
    int Przesuniecie = 0;
    std::uint8_t Dostepny = 0;
    double Wartosc = 0.0;
    std::uint8_t ZJednostka = 0;
    std::uint8_t WyswietlanieAFR = 0;
    QString Nazwa;
    int Jednostka = 0;
    QString TekstJednostki;
    QString Format;
    std::uint8_t Wyswietlany = 0;
};

// One OBD PID of service 01.
struct TPidObd {
    int Numer = 0; // 256 + the PID number
    int DlugoscDanych = 0;
    int Jednostka = 0;
    int Wzor = 0; // decoding formula 0..12
    std::uint8_t Obslugiwany = 0;
    double Wartosc = 0.0;
    double Wartosc2 = 0.0;
    double Skala = 1.0;
    QString Format;
    QString TekstJednostki;
    std::uint8_t Wybrany = 0;
};

// A unit of measure.
struct TJednostkaMiary {
    int Numer = 0;
    QString Tekst;
};

// Parameters of a connection: port number (1024 and above = FTDI adapter),
// auto-search flag, adapter serial number or port name, Bluetooth flag.
struct TParametryPolaczenia {
    int Port = 0;
    bool Autoszukanie = false;
    QString Tekst;
    bool Bluetooth = false;
};

// One COM port offered for connection (also an auto-search candidate).
struct TPortCom {
    int Numer = 0;
    QString Nazwa;
    QString Opis;
};

// The controller's decoded identification.
struct TInformacjeSterownik {
    std::uint8_t Rezerwa = 0;
    bool Bootloader = false;
    int Hardware = 7;
    int Konfiguracja = 0;
    int WersjaGlowna = 0;
    int Kanaly = 8;
    int Rodzina = 3;
    QString PierwszaData;
    QString TekstIdentyfikacji;
    int Wartosc41 = 0;
    int StanBootloadera = 0;
    int Wartosc42 = 0;
    int Rezerwa2 = 0;
    std::array<int, 4> IdentyfikacjaFirmware{};
    int NumerFirmware = 39;
    QString DataFirmware;
    QString CzasFirmware;
    std::array<int, 4> Wartosci54{};
    // Working times: bytes 58..59 hours, 60 minutes, 61 seconds on petrol; 62..65 the same on gas.
    int CzasPracyBenzynaGodziny = 0;
    int CzasPracyBenzynaMinuty = 0;
    int CzasPracyBenzynaSekundy = 0;
    int CzasPracyGazGodziny = 0;
    int CzasPracyGazMinuty = 0;
    int CzasPracyGazSekundy = 0;
    int MaskaWtryskiwaczy = 0;
    int Rezerwa3 = 0;
    int Wartosc67 = 0;
    int Wartosc69 = 12;
    int Rezerwa4 = 0;
    int StronyNastaw = 0;
    int DlugoscMnoznika = 0;
    int Wartosc75 = 0;
    int WierszeMapy = 0;
    int KolumnyMapy = 0;
    int Wartosc79 = 0;
    int Wartosc90 = 0;
    int Wartosc81 = 0;
    int SkalaCzasuBenzyny = 0;
    int SkalaCzasuGazu = 0;
    int UkladRamki = 0;
    std::array<int, 2> Wartosci70{};
    int RozmiarRamki = 0;
    int OkresProbkowania = 0;
    QString Marka;
    QString Model;
    QString Wersja;
    QString NazwaKrotka;
    QString NazwaWyswietlana;
    std::uint8_t FlagaWersji1 = 0;
    std::uint8_t FlagaWersji2 = 0;
};

// Car information stored in the controller.
struct TInformacjeSamochod {
    int Uklad = 2; // 2 current layout, 1 old layout
    QString Marka;
    QString Model;
    QString Vin;
    QString KodSilnika;
    int Moc = 0;
    int Pojemnosc = 0;
    int RokProdukcji = 0;
    int Przebieg = 0;
    QString MarkaReduktora;
    QString ModelReduktora;
};

// One entry of the controller's change history.
struct TRekordZmiana {
    int Numer = 0;
    int WartoscDodatkowa = 0;
    QDate Data;
    int Rodzaj = 0;
    QString KodKomputera;
};

// One controller error.
struct TBladSterownika {
    int Grupa = 0;
    int Numer = 0;
    int Klasa = 0;
    int StanListy = 0;
    int Cylinder = 0;
    int Licznik = 0;
    int Aktywny = 0;
};

// One OBD trouble code.
struct TBladObd {
    int Rodzaj = 0;
    QString Kod;
};

// One setting of the controller's OBD module.
struct TNastawaOBD {
    int Id = 0;
    int Wartosc = 0;
    int Minimum = 0;
    int Maksimum = 255;
};

// One OBD freeze frame.
struct TRamkaZamrozona {
    int KodBledu = 0;
    QString Data;
    double Obroty = 0;
    double CisnienieKolektora = 0;
    double CisnienieGazu = 0;
    double Lambda1 = 0;
    double Lambda2 = 0;
    int TemperaturaReduktora = 0;
    int TemperaturaGazu = 0;
    int Obciazenie = 0;
    std::array<double, 16> CzasyWtrysku{};
};

// One active controller event code of a live frame.
struct TZdarzenia {
    int Kod = 0;
};

// One work-state log record: the event code and the oscilloscope's recording
// time in seconds when it was logged.
struct TZdarzenieRejestruStanuPracy {
    int Kod = 0;
    double Czas = 0;
};

// One work-state log record of the older archive layout: two texts.
struct TZdarzenieRejestruStanuPracyOld {
    QString Zdarzenie;
    QString Czas;
};

// The remembered folders of settings and recording files.
struct TSciezkiZapisu {
    QString Ustawienia;
    QString Oscyloskop;
};

// Texts of the archive file dialogs, in the language of the interface.
struct TUstawienieDialogow {
    QString NazwaTypuUstawien;
    QString NazwaTypuOscyloskopu;
    QString TytulOdczytu;
    QString TytulZapisu;
    QString PytanieNadpisania;
};

// The state of the live-data stream.
struct TTransmisjaBiezaca {
    int StanPolaczenia = 1;
    int TrybPracy = 1;
    int StanStacyjki = 1;
    int Sesja = 0;
    bool StatusB2Bit5 = false;
    bool StatusB2Bit6 = false;
    bool StatusB2Bit5lub6 = false;
    bool StatusB3Bit5 = false;
    bool TransmisjaAktywna = false;
    bool StatusB3Bit2 = false;
    bool StatusB2Bit4 = false;
    bool StatusB3Bit1 = false;
    int PoziomGazuWyswietlany = 0;
    int PoziomGazu = 0;
    int Miganie = 0;
    int KodStatusu = 0;
    int ArgumentStatusu = 0;
    std::vector<TZdarzenia> Zdarzenia;
    int MaskaWtryskiwaczy = 0;
    bool ObdObecne = false;
    int StanObd = 0;
    int KrokKalibracji = 0;
    int FazaKalibracji = 0;
    int KodZakonczeniaKalibracji = 0;
    int LicznikCykli = 0;
    int ZapamietanaNastawa125 = 0;
    int PostepOgolny = 0;
    int PostepMaksimum = 0;
    int PostepMinimum = 0;
    int PostepKalibracji = 0;
    int PodetapKalibracji = 0;
    int LiczbaPodetapow = 0;
    int PowodOczekiwania = 0;
    int WykrytyTypWtrysku = 0;
    bool KalibracjaFlagaA = false;
    bool KalibracjaFlagaB = false;
    int JakoscTransmisji = 0;
    double MnoznikBiezacy = 0;
    double SredniCzasBenzyny = 0;
    double CzasOdniesienia = 0;
    double SredniUsrednionyCzasBenzyny = 0;
    double RoznicaCzasow = 0;
    double MnoznikWolnych = 0;
    double KrokKorekty = 0;
    std::array<double, 5> WartosciDodatkowe{};
    int KodKomunikatu = 0;
    bool ZmianaSterownika = false;
};
