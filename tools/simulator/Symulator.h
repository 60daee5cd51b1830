#pragma once
// The simulated controller: bytes in, bytes out. No I/O and no clock of its own, so
// tests drive it directly; the pty transport feeds it from a pseudo-terminal.
#include "ModelSilnika.h"
#include "PamiecSterownika.h"
#include "RamkaSterownika.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace symulator {

// Request classes that a fault can be aimed at.
enum class KlasaZadania {
    Dowolna,       // any reply (the line as a whole)
    Identyfikacja, // 00/00
    DaneBiezace,   // 06/xx live-data polls, session reads included
    Odczyt,        // block reads: 02/xx and the errors read 00/02
    Zapis,         // 04/xx writes other than firmware pages
    Polecenie,     // 08/xx commands
    Obd,           // 2C/xx OBD module
    Firmware,      // 04/FF firmware pages
};

enum class Usterka {
    Pominiecie,      // no reply at all
    Opoznienie,      // the reply comes after a delay
    ZlaSuma,         // checksum byte off by one
    ZlyStart,        // start byte 0xAA instead of 0x55
    ZlaSesja,        // live reply echoes another session (other replies unchanged)
    NadmiaroweBajty, // three stray bytes after the reply
    Podwojenie,      // the reply, and the same again the given ms after the request
    Zalew,           // more than 2048 bytes of noise instead of the reply
    Rozlaczenie,     // no reply; the transport closes the line
};

KlasaZadania KlasaKlucza(std::uint16_t klucz);

// What the controller sends in answer to one request.
struct Wyjscie {
    std::vector<std::uint8_t> Bajty;
    int OpoznienieMs = 0;
    bool Rozlacz = false; // close the line after sending Bajty
    // The controller hears nothing from the moment the request was taken until these
    // bytes start going out (a boot loader writing its flash).
    bool Gluchy = false;
    // How much of OpoznienieMs the controller spends writing a page: it takes nothing
    // else meanwhile, and a request that arrives then waits until the write has ended.
    int ZapisMs = 0;
    // The first byte goes out, then nothing for this long, then the rest.
    int RozdzielenieMs = 0;
};

// One recorded request and what the controller did with it.
struct OdebranaRamka {
    Ramka Zadanie;
    bool Odpowiedziano = false;           // an answer went (or will go) out, faulty or not
    std::optional<Usterka> RodzajUsterki; // the fault its answer carried
};

class Symulator {
public:
    static constexpr int RozmiarZalewu = 2100;
    // Delay of UstawUsterke meaning: the answer is held until the next request has
    // arrived and goes out just before that request's answer. However slow the
    // program's side runs, the answer is late: it never comes within its exchange.
    static constexpr int DoNastepnegoZadania = -1;

    explicit Symulator(KonfiguracjaSymulatora konfiguracja = {});

    // Feeds received bytes; returns the answers to every request they completed, in order.
    std::vector<Wyjscie> Obsluz(std::span<const std::uint8_t> bajty);
    // The line went quiet: a half-received frame is dropped.
    void Przerwa();

    // Arms a fault for the next `razy` replies of a class (-1: until cleared).
    void UstawUsterke(KlasaZadania klasa, Usterka usterka, int razy = 1, int opoznienieMs = 500);
    void KasujUsterki();

    // Requests received, by key (command * 256 + sub-command), good frames only.
    int Licznik(std::uint16_t klucz) const;
    std::map<std::uint16_t, int> Liczniki() const;
    int ZleRamki() const;
    void KasujLiczniki();
    // Every good frame received from now on, payload descrambled, kept in arrival
    // order for a test that records the traffic (off by default: a long run would grow it).
    void ZapisujRamki(bool wlacz);
    std::vector<Ramka> OdebraneRamki() const;
    // The same frames, each with what was done with it.
    std::vector<OdebranaRamka> OdebraneWymiany() const;
    // Good frames received since the start, recorded or not.
    long LiczbaRamek() const;

    // State for tests and for the executable's reports.
    bool CzyBootloader() const;
    int Sesja() const;
    KonfiguracjaSymulatora Konfiguracja() const;
    PamiecSterownika Pamiec() const;
    ModelSilnika Silnik() const;
    std::array<std::uint8_t, RozmiarIdentyfikacji> Identyfikacja() const;
    void ZmienPamiec(const std::function<void(PamiecSterownika&)>& zmiana);
    // The engine and its bench conditions (faults for the calibration, WarunkiSilnika).
    void ZmienSilnik(const std::function<void(ModelSilnika&)>& zmiana);
    int EtapKalibracjiSterownika() const;
    // Firmware pages the boot loader took since it was last entered, in the order
    // they came (repeats included).
    std::vector<int> PrzyjeteStronyFirmware() const;
    // How many pages the boot loader took since it was last entered, and the last one.
    std::pair<int, int> OstatniaStronaFirmware() const;
    // The image the boot loader received: 224 pages of 256 bytes, missing pages zero.
    std::vector<std::uint8_t> OdebranyFirmware() const;
    // How many car-information writes (04/70) were taken.
    int LiczbaZapisowSamochodu() const;
    // The pattern (payload byte 0) of every buzzer request (08/11) taken, in order.
    std::vector<int> SygnalyBuzera() const;
    // What a firmware page's acknowledgement carries from now on
    // (KonfiguracjaSymulatora::PotwierdzenieFirmware).
    void UstawPotwierdzenieFirmware(int rodzaj);
    // How long the boot loader writes each page from now on (KonfiguracjaSymulatora::StronaMs,
    // StronaDoMs).
    void UstawCzasZapisuStron(int ms, int doMs);
    // Live-data polls advance the engine by this many seconds each (default 0.1).
    void UstawKrokCzasu(double sekundy);

private:
    struct UzbrojonaUsterka {
        KlasaZadania Klasa;
        Usterka Rodzaj;
        int Razy;
        int OpoznienieMs;
    };

    // Reply key and payload to one request; nothing for a request left unanswered.
    using Odp = std::optional<std::pair<std::uint16_t, std::vector<std::uint8_t>>>;
    Odp Odpowiedz(const Ramka& r);
    Odp Zapis(const Ramka& r);
    Odp Polecenie(const Ramka& r);
    Odp Obd(const Ramka& r);
    std::vector<std::uint8_t> RamkaBiezaca();
    bool ZapiszZakres(const Ramka& r, std::span<std::uint8_t> cel, int* poczatek);
    std::vector<std::uint8_t> WierszMapy(const Mapa& m) const;
    Wyjscie Wyslij(std::uint16_t kluczZadania, std::uint16_t kluczOdpowiedzi, std::vector<std::uint8_t> dane);

    mutable std::mutex Blokada;
    KonfiguracjaSymulatora Konf;
    PamiecSterownika Pam;
    ModelSilnika Model;
    OdbiornikRamek Odbiornik;
    std::minstd_rand Losowanie;
    bool Bootloader = false;
    int NumerSesji = 0;
    int EtapKalibracji = 0;
    bool ZglosMaske = false; // the next live frame reports the injector mask (status 255)
    int LicznikRamekBiezacych = 0;
    double KrokCzasu = 0.1;
    std::map<std::uint16_t, int> LicznikiZadan;
    bool ZapisRamek = false;
    std::vector<OdebranaRamka> ZapisaneRamki;
    long RamkiRazem = 0;
    // A faulty answer draws its random bits from a generator of its own: how many
    // live polls went before it depends on the machine's speed, and the bytes a fault
    // leaves on the line (a 0x55 among them) decide what the program finds there.
    std::minstd_rand LosowanieUsterek{7};
    std::vector<std::uint8_t> Zatrzymana; // an answer held until the next request
    std::optional<Usterka> OstatniaUsterka;
    std::vector<UzbrojonaUsterka> Usterki;
    std::vector<int> KolejnoscStronFirmware;
    std::optional<Wyjscie> Powtorka; // the second answer of a duplicated reply
    int ZapisySamochodu = 0;
    std::vector<int> WzoryBuzera;
    // The firmware page just taken: how long its answer waits, and whether it is lost.
    std::optional<int> ZapisStronyMs;
    bool GubionaStrona = false;
    std::minstd_rand LosowanieStron{1};
    int OdpowiedziStron = 0;
};

} // namespace symulator
