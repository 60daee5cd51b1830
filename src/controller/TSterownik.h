#pragma once
// The model of one gas-injection controller and the owner of everything the
// program knows about it. One instance exists; the main window creates it.
#include "Rekordy.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

class TSterownik {
public:
    using TObslugaZdarzen = std::function<void(int kod, void* dane)>;
    using TObslugaLogu = std::function<void(const QString& tekst, unsigned kolor)>;
    using TObslugaWykresu3D = std::function<void(int rodzaj)>;

    static constexpr int LiczbaNastaw = 256;
    static constexpr int LiczbaParametrow = 256;
    static constexpr int LiczbaJednostek = 50;
    static constexpr int NiezdefiniowanaNastawa = 500;
    static constexpr int RozmiarBuforaScope = 10485760;
    static constexpr int LiczbaZadan = 80;
    static constexpr int InterwalTimera = 30;

    // Request numbers: 3, 7, ... 319, four apart in the order of their words.
    static constexpr bool CzyNumerZadania(int nr) { return nr >= 3 && nr <= 319 && (nr - 3) % 4 == 0; }
    static constexpr int IndeksZadania(int nr) { return (nr - 3) / 4; }

    TSterownik();
    ~TSterownik();
    TSterownik(const TSterownik&) = delete;
    TSterownik& operator=(const TSterownik&) = delete;

    // --- Events and the map chart ---
    void ZglosZdarzenie(int kod, void* dane = nullptr);
    void UstawObslugeZdarzen(TObslugaZdarzen obsluga);
    void UstawObslugeWykresu3D(TObslugaWykresu3D obsluga);
    void PowiadomWykres3D(int rodzaj);

    // --- Settings ---
    void DefiniujNastawe(int id, int domyslna, int rodzaj, int minimum, int maksimum, int jednostka, double skala,
                         int przesuniecie, const QString& format, int wariant);
    void ZwiekszNastawe(int id);
    void ZmniejszNastawe(int id);
    bool UstawWartoscNastawy(int id, int wartosc);
    void NastawaZmieniona(int id);
    TNastawa PobierzNastawe(int id) const;
    void UaktualnijDostepnoscNastaw(bool zRodzajow);

    // --- Model and feature tests ---
    bool CzyDostepnyParametr12() const;
    bool CzyDostepnyParametr8() const;
    bool CzyDostepnyParametr11() const;
    bool CzyFunkcja119Bit0() const;
    bool CzyFunkcja119Bit6() const;
    bool CzyTrwaleWylaczanieWtryskiwaczy() const;
    bool CzyFunkcja118Bit1() const;

    // --- Units, live parameters, PIDs ---
    void DefiniujJednostke(int numer);
    TJednostkaMiary PobierzJednostke(int numer) const;
    // The main window writes each unit's text here, then calls UaktualnijTekstyJednostek.
    void UstawTekstJednostki(int numer, const QString& tekst);
    void UaktualnijTekstyJednostek();
    void DefiniujParametrBiezacy(int id, int rodzaj, int dostepny, int wyswietlany, int jednostka,
                                 const QString& format, int zJednostka, double skala, int przesuniecie);
    TParametrBiezacy PobierzParametrBiezacy(int id) const;
    int PoliczWybraneParametry() const;
    void UstawParametryWtryskow(int kanaly);
    void DefiniujPidObd(int numer, int dlugosc, int jednostka, double skala, const QString& format, int wzor,
                        int obslugiwany);
    int ZnajdzPidObd(int numer) const;
    TPidObd PobierzPidObd(int numer) const;
    void UstawWartosciPidObd(int numer, double wartosc, double wartosc2);

    // --- Request words ---
    void UstawFlage(int nr);
    void OznaczWyslane(int nr);
    void ZakonczZadanie(int nr);
    void KasujFlagi();
    int Flaga(int nr) const;

    // --- Log ---
    void UstawLog(TObslugaLogu obsluga);
    void Loguj(const QString& tekst, unsigned kolor);

    // --- Protocol timer ---
    void TimerKomunikacji();

    // --- Read access for the pages and the tests ---
    const TInformacjeSterownik& InformacjeSterownika() const { return InformacjeSterownik; }
    const TTransmisjaBiezaca& TransmisjaBiezaca() const { return Transmisja; }
    const std::uint8_t* ObrazNastaw() const { return ObrazUstawien.data(); }
    const std::uint8_t* ObrazInformacjiNastaw() const { return ObrazInfoNastaw.data(); }
    int OstatnioZmienionaNastawa() const { return OstatniaNastawaId; }
    int OstatnioZmienionyBajt() const { return OstatniaNastawaBajt; }
    QTimer* TimerProtokolu() const { return Timer.get(); }
    const std::array<int, 18>& OpisUkladuArchiwum(int wersja) const { return UkladyArchiwum.at(wersja); }

    // Live-data flag; set by the reply dispatcher on every live reply.
    void UstawTransmisjeAktywna(bool aktywna) { Transmisja.TransmisjaAktywna = aktywna; }
    // Identification fields that the setting rules read.
    void UstawInformacjeSterownika(const TInformacjeSterownik& info) { InformacjeSterownik = info; }

    // --- Controller data blocks and live data ---
    // Raw images of the controller's blocks, for the reply dispatcher, the
    // archive reader and the tests.
    enum class TObraz {
        Identyfikacja,
        InformacjeNastaw,
        Samochod,
        Historia,
        RekordZmiany,
        Bledy,
        ObdBiezace,
        ObdZarejestrowane,
        ObdStale,
        RamkiZamrozone
    };
    // Copies block bytes into an image from `przesuniecie` on; bytes beyond the
    // image are dropped. Returns the number of bytes copied.
    std::size_t WczytajObraz(TObraz obraz, std::span<const std::uint8_t> dane, std::size_t przesuniecie = 0);
    std::span<const std::uint8_t> Obraz(TObraz obraz) const;

    // Decoders of the raw images into the records.
    TInformacjeSterownik DekodujInformacjeSterownika(std::span<const std::uint8_t> obraz,
                                                     TInformacjeSterownik& info);
    void DekodujInformacjeSterownika(); // own image into own record
    // One-shot: the next identification does not compare the identity text.
    void UstawPominiecieIdentyfikacji() { PominIdentyfikacje = true; }
    void DekodujInformacjeNastaw();
    void DekodujInformacjeSamochodu();
    void DekodujHistorieZmian();
    void DekodujBledy();
    void DodajBlad(TBladSterownika blad);
    void DekodujRamkiZamrozone();
    // Appends the codes of the whole 7-byte groups of `dane` to the OBD code list.
    void DekodujBledyObd(int rodzaj, std::span<const std::uint8_t> dane);
    // An OBD code reply (kind 47 current, 48 registered, 49 permanent): the
    // kind's image is cleared, the payload copied (at most 256 bytes) and decoded,
    // so codes of an earlier, longer reply never come back.
    void PrzyjmijBledyObd(int rodzaj, std::span<const std::uint8_t> ladunek);
    std::vector<TZdarzenia> DekodujZdarzenia() const;

    // Writers: the car-information block (request 67) and one change-history record (request 315).
    void ZapiszInformacjeSamochodu(TInformacjeSamochod info);
    void DodajZmiane(int rodzaj);
    std::uint8_t PobierzKodZrodlaZmiany() const { return 92; }
    int PrzesuniecieZapisuZmiany() const { return PrzesuniecieRekorduZmiany; }
    void UstawKodStanowiska(const QString& kod) { KodStanowiska = kod; }

    // Code-description dictionary; empty when the language has no resource.
    void WczytajOpisyKodow(int jezyk);
    QString PobierzOpisKodu(const QString& kod) const;

    // Live data: decodes the 0x26 reply lying in the receive buffer.
    void ObsluzTransmisjeBiezaca();
    double PobierzSkaleCzasuWtrysku1() const;
    double PobierzSkaleCzasuWtrysku2() const;
    void UstawSkaleCzasowWtrysku();
    void UstawCisnienieAbsolutne(bool wlaczone) { CisnienieAbsolutne = wlaczone; }
    // One cycle of the calibration procedure after each live frame, with the
    // controller's own calibration stage from the frame (0 without one).
    void CyklKalibracji(int etapSterownika);
    // The last live frame as handed on to the oscilloscopes (dual-mode bit included).
    std::span<const std::uint8_t> OstatniaRamkaBiezaca() const;
    // Puts a received frame into the receive buffer (tests, simulator bridges).
    void WstawRamkeOdbiorcza(std::span<const std::uint8_t> ramka);

    const std::vector<TRekordZmiana>& ListaHistoriiZmian() const { return HistoriaZmian; }
    const std::vector<TBladSterownika>& ListaBledowBiezacych() const { return BledyBiezace; }
    const std::vector<TBladSterownika>& ListaBledowZapamietanych() const { return BledyZapamietane; }
    const std::vector<TBladObd>& ListaBledowObd() const { return BledyObd; }
    const std::vector<TRamkaZamrozona>& ListaRamekZamrozonych() const { return RamkiZamrozone; }
    const TInformacjeSamochod& InformacjeSamochodu() const { return InformacjeSamochod; }
    std::span<const std::uint8_t> MapaObdObraz(int rodzaj) const;
    std::span<const std::uint8_t> MapaBenzynyObraz() const { return MapaBenzyny; }
    std::span<const std::uint8_t> MapaGazuObraz() const { return MapaGazu; }

private:
    void WypelnijDefinicje();
    TNastawa* Nastawa(int id);
    const TNastawa* Nastawa(int id) const;
    int V(int id) const; // value of a setting, 0 for an undefined id
    void UstawAktywna(int id, int wartosc);
    void UstawWidoczna(int id, int wartosc);

    // 1. Link and receive-engine state
    int WariantProtokolu = 0;
    // 2. Identity text of the last identified controller
    QString OstatniaIdentyfikacja;
    // 3. Live-data state
    TTransmisjaBiezaca Transmisja;
    // 4. Switch-panel picture layouts
    std::array<int, 9> UkladPrzelacznika1{};
    std::array<int, 9> UkladPrzelacznika2{};
    // 5. Prototypes
    TJednostkaMiary PrototypJednostki;
    QString TekstPusty;
    // 6. Event callback
    TObslugaZdarzen ObslugaZdarzen;
    // 7, 8. Settings and their prototype
    std::vector<TNastawa> Nastawy;
    TNastawa PrototypNastawy;
    // 9. Last changed setting
    int OstatniaNastawaId = 0;
    int OstatniaNastawaBajt = 0;
    // 10. Auto-search candidates
    std::vector<TPortCom> KandydaciAutoszukania;
    // 11. Change history
    std::vector<TRekordZmiana> HistoriaZmian;
    // 12. Controller errors
    std::vector<TBladSterownika> BledyBiezace;
    std::vector<TBladSterownika> BledyZapamietane;
    // 13. List used by the request interface
    std::vector<int> ListaPomocnicza;
    // 14. OBD data
    std::vector<TBladObd> BledyObd;
    std::vector<TNastawaOBD> NastawyObd;
    std::vector<TRamkaZamrozona> RamkiZamrozone;
    // 15. Connection procedure
    int EtapPolaczeniaNr = 0;
    bool ProceduraPolaczenia = false;
    // 16. Connection parameters
    TParametryPolaczenia ParametryPolaczenia;
    // 17. Protocol timer, re-entry guard, pause
    std::unique_ptr<QTimer> Timer;
    bool BlokadaTimera = false;
    int Pauza = 0;
    // 19. Decoded identification
    TInformacjeSterownik InformacjeSterownik;
    // 20. Archive layout descriptors: version, then seventeen block sizes
    std::array<std::array<int, 18>, 10> UkladyArchiwum{};
    // 21. Archive dialog texts and remembered folders
    std::array<QString, 6> TekstyArchiwum;
    // 23. Raw images
    std::array<std::uint8_t, 512> ObrazIdentyfikacji{};
    std::array<std::uint8_t, 256> ObrazSamochodu{};
    std::array<std::uint8_t, 1024> ObrazInfoNastaw{};
    std::array<std::uint8_t, 512> ObrazHistorii{};
    std::array<std::uint8_t, 32> ObrazRekorduZmiany{};
    std::array<std::uint8_t, 128> ObrazBledow{};
    std::array<std::array<std::uint8_t, 256>, 3> ObrazyObd{};
    std::array<std::uint8_t, 2048> ObrazRamekZamrozonych{};
    std::vector<std::uint8_t> ObrazFirmware;
    // 24. Firmware page buffer, log callback, live-data poll options byte
    std::array<std::uint8_t, 256> BuforStronyFirmware{};
    TObslugaLogu ObslugaLogu;
    std::uint8_t OpcjeOdpytywania = 0;
    // 25. Request words, transmit and receive buffers
    std::array<int, LiczbaZadan> FlagiZadan{};
    std::array<std::uint8_t, 2048> BuforNadawczy{};
    std::array<std::uint8_t, 2048> BuforOdbiorczy{};
    // 26. Car information
    QString TekstSamochodu;
    TInformacjeSamochod InformacjeSamochod;
    // 27. Scope recording
    int DlugoscNagrania = 0;
    std::vector<std::uint8_t> BuforScope;
    // 29. Firmware folder
    QString FolderFirmware;
    // 30. Code-description dictionary
    std::map<QString, QString> OpisyKodow;
    // 31. Map-chart callback
    TObslugaWykresu3D ObslugaWykresu3D;
    // 32. Workstation code
    QString KodStanowiska;
    // 33. Units
    std::vector<TJednostkaMiary> Jednostki;
    // 34. Live parameters and their prototype
    std::vector<TParametrBiezacy> Parametry;
    TParametrBiezacy PrototypParametru;
    // 35. OBD PIDs, in definition order
    std::vector<TPidObd> PidyObd;
    // 36. Controller images edited by the map chart and written by block requests
    std::array<std::uint8_t, 512> ObrazMnoznika{};
    std::array<std::uint8_t, 256> ObrazUstawien{};
    std::array<std::uint8_t, 32 * 32> MapaKorektyObrotow{};
    std::array<std::array<std::uint8_t, 32 * 32>, 4> MapyObd{};
    std::array<std::uint8_t, 16 * 16> MapaDiesel{};
    std::array<std::uint8_t, 256> TablicaKorekty{};
    std::array<std::uint8_t, 32 * 32> MapaDodatkowa{};
    std::array<std::uint8_t, 32 * 32> MapaBenzyny{};
    std::array<std::uint8_t, 32 * 32> MapaGazu{};
    // 37. Work-state log
    std::vector<TZdarzenieRejestruStanuPracy> RejestrStanuPracy;

    // --- Decoder state ---
    std::span<std::uint8_t> ObrazZapisywalny(TObraz obraz);
    bool PominIdentyfikacje = false;   // one-shot, set by the main window before it connects
    bool CisnienieAbsolutne = false;   // administration option: gas pressure shown absolute
    int PrzesuniecieRekorduZmiany = 0; // where request 315 writes the change record
    std::size_t DlugoscRamkiBiezacej = 0;
    int TrybDualny = 0;                   // status code 32 in gas mode
    bool ZdarzenieDualne = false;         // event 48 went out for code 32; event 56 follows its end
    std::array<int, 4> LicznikiMigania{}; // every 30th, 3rd (two) and 15th frame
    bool GazBylWlaczony = false;
};
