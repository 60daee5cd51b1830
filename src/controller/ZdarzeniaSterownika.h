#pragma once
// Every event the controller object raises, by name, and what each one carries.
// The values are the codes the program has always used (the work-state log and
// older archives store them), so an enumerator is never renumbered.
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <span>

enum class TZdarzenie : int {
    ObslugaUstawiona = 0,          // the event callback was just set: show the link state
    NastawaZmieniona = 1,          // a setting value changed
    FolderyZapisu = 2,             // a file was saved (or the folders changed): remember the folders
    PlikWczytany = 3,              // a settings or recording file was loaded for viewing
    NastawyOdczytane = 4,          // settings read (also raised when the event callback is set)
    StaryDriverFtdi = 5,           // FTDI driver older than required (libftdi has none: not raised)
    IdentyfikacjaOdczytana = 6,    // identification read (also from the boot loader)
    DaneBiezace = 7,               // a live-data reply; carries the frame (RamkaDanychBiezacych)
    Rozlaczono = 8,                // the link was closed
    EtapPolaczenia = 9,            // the connection procedure moved to another stage
    ZaDuzoBledowLacza = 10,        // too many link errors: the link is being re-opened
    SterownikNieZnaleziony = 11,   // not raised
    AutoszukanieNaPorcie = 12,     // auto-search tries another port
    HistoriaZmian = 13,            // change history read or loaded
    Bledy = 14,                    // controller errors read or loaded
    InformacjeSamochodu = 15,      // car information read or loaded
    StronaFirmwareZapisana = 16,   // one firmware page acknowledged
    FirmwareWgrane = 17,           // the last firmware page acknowledged
    NastawyDomyslne = 18,          // settings read after the defaults were restored
    NazwaSterownika = 19,          // the controller's display name changed
    WspieranePidy = 20,            // supported OBD PIDs read
    WybranePidy = 21,              // selected OBD PIDs read
    BledyObdBiezace = 22,          // current OBD trouble codes read
    BledyObdZarejestrowane = 23,   // registered (pending) OBD codes read
    BledyObdStale = 24,            // permanent OBD codes read
    KalibracjaPrzerwana = 25,      // the calibration stopped with a reason code
    KalibracjaZakonczona = 26,     // the calibration finished
    PostepKalibracji = 27,         // calibration progress
    AktywneWtryskiwacze = 28,      // the live active gas-injector mask changed
    PytanieKalibracji = 30,        // the calibration waits for the user (or stops waiting)
    TrybKalibracji = 32,           // not raised
    NastawyObd = 33,               // OBD-module settings read
    MapaOdczytana = 34,            // a map or curve read
    RamkiZamrozone = 35,           // all freeze frames read
    OdczytRamekZamrozonych = 36,   // the first freeze-frame page arrived
    NastawyZPliku = 37,            // settings loaded from a file
    MapyZPliku = 38,               // maps loaded from a file
    WgrywanieUstawien = 39,        // an upload of settings-file groups begins
    KrokWgrywaniaUstawien = 40,    // one upload step acknowledged
    UsypianieKomputera = 41,       // the machine is going to sleep: disconnecting
    WybudzenieKomputera = 42,      // the machine woke up: reconnecting
    OscyloskopZPliku = 43,         // a recording was loaded
    RejestrStanuPracy = 44,        // the work-state log was loaded with a file
    WymaganaStaraWersja = 45,      // not raised
    BladOdczytuPliku = 46,         // a settings or recording file was refused
    IdentyfikacjaZPliku = 47,      // identification loaded from a file
    KomunikatStanuPracy = 48,      // a work-state message from the live data
    RaportZapisany = 49,           // the recording for a problem report was saved
    RejestrStanuPracyOld = 50,     // the old-layout work-state log was loaded
    Nastawa36NaGranicy = 51,       // setting 36 was lowered to its limit
    Nastawa44NaGranicy = 52,       // setting 44 was raised to its limit
    NiezgodnoscFirmware = 54,      // identification copies differ: the boot loader is asked for
    ZapisAdresu0 = 55,             // a write at setting address 0 acknowledged while one was pending
    KoniecTrybuDualnego = 56,      // the dual-mode state reported by KomunikatStanuPracy ended
    WgrywanieOdrzucone = 57,       // an upload asked for outside petrol mode without live data
    PolaczenieRozpoczete = 58,     // a connection attempt was made
    BrakPortow = 60,               // no port to connect to
    WtryskiwaczePotwierdzone = 61, // the controller took the active gas-injector mask
    BladFirmware = 62,             // a firmware upload was refused or cut; carries the reason
    WgrywanieNiedokonczone = 63,   // a settings upload did not complete
    ZapisUtraconyPrzyResecie = 64, // a write was dropped by a link reset, never written
    MapyZaDuzeDoZapisu = 65,       // a map write (or an upload with maps) refused: no frame can carry it
};

// What an event carries besides its code. Most events carry nothing: the
// receiver reads what it needs through the controller object's getters. The
// data lives only for the call; keep a copy to hold on to it.
class TDaneZdarzenia {
public:
    TDaneZdarzenia() = default;

    // DaneBiezace: the live-data reply as received, header and payload.
    static TDaneZdarzenia ZRamka(std::span<const std::uint8_t> ramka) {
        TDaneZdarzenia d;
        d.Ramka_ = ramka;
        return d;
    }
    // BladFirmware: why the upload was refused or stopped.
    static TDaneZdarzenia ZPowodem(QString powod) {
        TDaneZdarzenia d;
        d.Powod_ = std::move(powod);
        return d;
    }
    // ZapisUtraconyPrzyResecie: the request whose write was dropped.
    static TDaneZdarzenia ZZadaniem(int nr) {
        TDaneZdarzenia d;
        d.Zadanie_ = nr;
        return d;
    }

    // Empty unless the event is DaneBiezace.
    std::span<const std::uint8_t> RamkaDanychBiezacych() const { return Ramka_; }
    // Empty unless the event is BladFirmware.
    const QString& PowodBleduFirmware() const { return Powod_; }
    // 0 unless the event is ZapisUtraconyPrzyResecie.
    int UtraconeZadanie() const { return Zadanie_; }

private:
    std::span<const std::uint8_t> Ramka_;
    QString Powod_;
    int Zadanie_ = 0;
};

// The enumerator's name ("DaneBiezace"), or "Zdarzenie <code>" for a code
// without one; for logs and test output.
QString NazwaZdarzenia(TZdarzenie kod);
// The name and the code: "DaneBiezace (7)".
std::ostream& operator<<(std::ostream& os, TZdarzenie kod);
