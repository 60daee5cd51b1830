#pragma once
// The model of one gas-injection controller and the owner of everything the
// program knows about it. One instance exists; the main window creates it.
#include "Autokalibracja.h"
#include "DefinicjeZadan.h"
#include "ObrazyFirmware.h"
#include "ProceduraPolaczenia.h"
#include "Rekordy.h"
#include "TInterakcjaUzytkownika.h"
#include "TKalibracjaWyniki.h"
#include "TObrazyWykresu.h"
#include "TransmisjaBiezaca.h"
#include "WgrywanieFirmware.h"
#include "WgrywanieUstawien.h"
#include "ZadaniaSterownika.h"
#include "ZdarzeniaSterownika.h"
#include "ZeroedBuffer.h"

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;
class TCom;
class TFtdi;
struct TFtdiPorty;

// Everything the program window gives the controller object to reach it back.
// The window fills one of these and installs it in one call, and clears it in
// one call before it goes away, so no callback can outlive what it calls.
struct TObslugaSterownika {
    // Every controller event; the only way events reach the window.
    std::function<void(TZdarzenie kod, const TDaneZdarzenia& dane)> Zdarzenia;
    // Log lines with their display colour (0x00BBGGRR).
    std::function<void(const QString& tekst, unsigned kolor)> Log;
    // File dialogs, questions and warnings.
    TInterakcjaUzytkownika* Interakcja = nullptr;
    // A text appended to the window caption (the sensor-scale line).
    std::function<void(const QString& tekst)> Tytul;
    // A live parameter chosen from the popup menu.
    std::function<void(int id)> MenuParametrow;
    // Rebuild the map chart's correction lookup of one kind.
    std::function<void(int rodzaj)> Wykres3D;
};

class TSterownik {
public:
    using TObslugaZdarzen = decltype(TObslugaSterownika::Zdarzenia);
    using TObslugaLogu = decltype(TObslugaSterownika::Log);
    using TObslugaWykresu3D = decltype(TObslugaSterownika::Wykres3D);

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

    // --- Callbacks, events and the map chart ---
    // Installs every callback at once; with an event callback, events
    // ObslugaUstawiona and NastawyOdczytane follow at once.
    void UstawObsluge(TObslugaSterownika obsluga);
    // Drops every callback; nothing is called back after this.
    void WyczyscObsluge() { Obsluga = {}; }
    void ZglosZdarzenie(TZdarzenie kod, const TDaneZdarzenia& dane = {});
    // Single callbacks, for the tests and tools that need only one of them.
    void UstawObslugeZdarzen(TObslugaZdarzen obsluga);
    void UstawObslugeWykresu3D(TObslugaWykresu3D obsluga);
    void PowiadomWykres3D(int rodzaj);

    // --- Settings ---
    void DefiniujNastawe(int id, int domyslna, int rodzaj, int minimum, int maksimum, int jednostka,
                         double skala, int przesuniecie, const QString& format, int wariant);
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
    // True while the link's tick (or a reply handled on arrival) runs: what would wait
    // for a person then is put off until it has ended.
    bool TikLaczaTrwa() const { return BlokadaTimera; }
    // Bytes arrived at the port: the reply is handled at once, not at the next tick.
    void OdbiorNaBiezaco();
    // The pacing after a reply handled on arrival has run out: the next request goes.
    void WyslijWTempie();

    // --- Read access for the pages and the tests ---
    std::span<const std::uint8_t> ObrazNastaw() const { return ObrazUstawien; }
    std::span<const std::uint8_t> ObrazInformacjiNastaw() const { return ObrazInfoNastaw; }
    int OstatnioZmienionaNastawa() const { return OstatniaNastawaId; }
    int OstatnioZmienionyBajt() const { return OstatniaNastawaBajt; }
    QTimer* TimerProtokolu() const { return Timer.get(); }
    const std::array<int, 18>& OpisUkladuArchiwum(int wersja) const { return UkladyArchiwum.at(wersja); }

    // Live-data flag; set by the reply dispatcher on every live reply.
    void UstawTransmisjeAktywna(bool aktywna) { Transmisja.TransmisjaAktywna = aktywna; }
    // The live-data state as a whole, for the window's tests and tools; the
    // next live reply decodes over it.
    void UstawTransmisjeBiezaca(const TTransmisjaBiezaca& transmisja) { Transmisja = transmisja; }
    // Identification fields that the setting rules read.
    void UstawInformacjeSterownika(const TInformacjeSterownik& info) { InformacjeSterownik = info; }

    // --- Link: frames, receive engine, port routing ---
    int WyslijPolecenie(int komenda, int podkomenda, int p0 = -1, int p1 = -1, int p2 = -1, int p3 = -1,
                        int p4 = -1, int p5 = -1, int p6 = -1);
    int WyslijBlok(int komenda, int podkomenda, int start, int ilosc);
    int WyslijRamke(int komenda, int podkomenda, int dlugosc);
    int PortZapisz(const std::uint8_t* bajty, int ile);
    int PortCzytaj(std::uint8_t* bufor, int ile);
    int PortIloscDanych();
    void PortWyczyscWejscie();
    void PortWyczyscWyjscie();
    bool OtworzPort();
    void ZamknijPort();
    std::vector<TPortCom> WektorPortowCom();
    std::vector<TFtdiPorty> WektorPortowFtdi();
    // Replaces the FTDI adapter wrapper (another access layer, or a test double).
    void UstawFtdi(std::unique_ptr<TFtdi> ftdi);

    // --- Scheduler, dispatcher, connection procedure ---
    // The request table (in the scheduler's order) and the reply table.
    static std::span<const TDefinicjaZadania> DefinicjeZadan();
    static std::span<const TDefinicjaOdpowiedzi> DefinicjeOdpowiedzi();
    // A request's row (nullptr for an unknown number); the reply kind of a key (nullptr: none).
    static const TDefinicjaZadania* DefinicjaZadania(int nr);
    static const TDefinicjaOdpowiedzi* DefinicjaOdpowiedzi(int klucz);
    // The firmware page's row number: it has no request word and is pending while an upload runs.
    static constexpr int StronaFirmwareUploadu = 0;
    void WyslijNastepneZadanie();
    void ObsluzOdpowiedz(int klucz);
    void ResetujPolaczenie();
    void Polacz(TParametryPolaczenia parametry);
    void Rozlacz();
    int EtapPolaczenia() const { return Polaczenie.Etap(); }
    void UstawEtapPolaczenia(int etap);
    void PostepWgrywania();

    // Sleeps and message processing inside a tick go through these, so tests
    // can step the engine without waiting.
    void UstawFunkcjeCzekania(std::function<void(int ms)> uspij, std::function<void()> przetworzKomunikaty);

    // --- Requests (stored arguments and request words) ---
    void ZadajOdczytInformacji() { UstawFlage(Zadanie::Identyfikacja); }
    void ZadajOdczytNastaw() { UstawFlage(Zadanie::OdczytNastaw); }
    void ZadajOdczytBledow() { UstawFlage(Zadanie::OdczytBledow); }
    void ZapiszJednaNastawe(int id, int wartosc);
    void ZadajZmianeTrybuPracy();
    void ZadajAktywneWtryskiwacze(int maska);
    void UstawAktywnoscWtryskiwacza(int n, bool wlaczony);
    void UstawPrzeglad(int interwal, int czas);
    void ZadajKasowanieBledow() { UstawFlage(Zadanie::KasowanieBledow); }
    void ZadajTestBuzera() { ZadajSygnalBuzera2(); }
    void ZadajSygnalBuzera1();
    void ZadajSygnalBuzera2();
    void ZadajPrzywrocenieNastawDomyslnych() { UstawFlage(Zadanie::PrzywrocenieNastawDomyslnych); }
    void ZapiszPoziomyWskaznikaGazu(int p4, int p3, int p2, int p1);
    void ZadajOdczytWspieranychPidow() { UstawFlage(Zadanie::OdczytWspieranychPidow); }
    void ZadajOdczytZaznaczonychPidow() { UstawFlage(Zadanie::OdczytZaznaczonychPidow); }
    bool ZapiszWybranePidy(const std::vector<int>& pidy);
    void ZadajKasowanieBledowObd();
    void ZadajOdczytBledowObd();
    void ZadajResetObd() { UstawFlage(Zadanie::ResetObd); }
    void ZadajTestSzczelnosci() { UstawFlage(Zadanie::TestSzczelnosci); }
    void ZadajOdczytNastawObd() { UstawFlage(Zadanie::OdczytNastawObd); }
    bool ZadajOdczytKorekty(int strona);
    void ZadajKasowanieMapyWtryskowGaz() { UstawFlage(Zadanie::KasowanieMapyWtryskowGaz); }
    void ZadajKasowanieMapyWtryskowBenzyna() { UstawFlage(Zadanie::KasowanieMapyWtryskowBenzyna); }
    void ZadajKasowanieKorektyObrotow() { UstawFlage(Zadanie::KasowanieKorektyObrotow); }
    void UstawNowyMnoznik(int wartosc);
    bool ZapiszNastawyGrupowo(int start, int ilosc);
    // False when nothing was queued: no live data, or (told with MapyZaDuzeDoZapisu)
    // a map of the identified controller too large for one frame.
    bool ZapiszMapeBenzyny();
    bool ZapiszMapeGazu();
    void ZapiszMnoznik2D();
    bool ZapiszKorekteObrotow(int start, int ilosc);
    bool ZapiszKorekte(int strona);
    void ZapiszKorekteCisnieniaGazu() { UstawFlage(Zadanie::ZapisKorektyCisnieniaGazu); }
    void ZapiszKorekteTemperaturyReduktora() { UstawFlage(Zadanie::ZapisKorektyTemperaturyReduktora); }
    void ZapiszKorekteTemperaturyGazu() { UstawFlage(Zadanie::ZapisKorektyTemperaturyGazu); }
    void ZadajOdczytKorektObdBenzynaBank1() { UstawFlage(Zadanie::OdczytKorektObdBenzynaBank1); }
    void ZadajOdczytKorektObdGazBank1() { UstawFlage(Zadanie::OdczytKorektObdGazBank1); }
    void ZadajOdczytKorektObdBenzynaBank2() { UstawFlage(Zadanie::OdczytKorektObdBenzynaBank2); }
    void ZadajOdczytKorektObdGazBank2() { UstawFlage(Zadanie::OdczytKorektObdGazBank2); }
    void ZadajKasowanieMapyObdBenzyna() { UstawFlage(Zadanie::KasowanieMapyObdBenzyna); }
    void ZadajKasowanieMapyObdGaz() { UstawFlage(Zadanie::KasowanieMapyObdGaz); }
    void ZapiszNastawyObd() { UstawFlage(Zadanie::ZapisNastawObd); }
    void UstawNastaweObd(int indeks, int wartosc);
    void ZadajKasowanieHistoriiZmian() { UstawFlage(Zadanie::KasowanieHistoriiZmian); }
    void ZadajOdczytRamekZamrozonych();
    void UstawTrwaleWylaczenieWtryskiwacza(int n, bool wylaczony);
    void ZadajWejscieDoBootloadera() { UstawFlage(Zadanie::WejscieDoBootloadera); }
    void ZadajWyjscieZBootloadera() { UstawFlage(Zadanie::WyjscieZBootloadera); }
    void OperacjaPusta() {}

    // --- Engine options ---
    void UstawLogowanieTransmisjiBiezacej(bool wlacz) { LogowanieTransmisji = wlacz; }
    void UstawAutowyszukiwanie(bool wlacz) { ParametryPolaczenia.Autoszukanie = wlacz; }
    void UstawDanePoziomuGazu(bool wlacz);
    void UstawDaneKalibracji(bool wlacz);
    void UstawDomyslnyTrybSesji();
    void UstawOdczytBledow(bool wlacz);
    void UstawDostepnoscParametrow();
    void UstawWidocznoscParametruSondy(bool afr, int sonda);

    // --- Link state, for the pages and the tests ---
    bool SilnikAktywny() const { return SilnikProtokoluAktywny; }
    bool PortJestOtwarty() const { return PortOtwarty; }
    int LicznikBledowLacza() const { return LicznikBledow; }
    int NumerSesji() const { return Sesja; }
    int PauzaSilnika() const { return Pauza; }
    int OpcjeOdpytywaniaBajt() const { return OpcjeOdpytywania; }
    bool ProceduraPolaczeniaTrwa() const { return Polaczenie.Trwa(); }
    const TParametryPolaczenia& PobierzParametryPolaczenia() const { return ParametryPolaczenia; }
    const std::vector<int>& PobierzWybranePidy() const { return ListaWybranychPidow; }
    // The controller's maps and curves (32 x 32 maps, stride 32).
    std::span<const std::uint8_t> ObrazMapyBenzyny() const { return MapaBenzyny; }
    std::span<const std::uint8_t> ObrazMapyGazu() const { return MapaGazu; }
    std::span<const std::uint8_t> ObrazKorektyObrotow() const { return MapaKorektyObrotow; }
    std::span<const std::uint8_t> ObrazMapyMnoznika() const { return ObrazMnoznika; }
    std::span<const std::uint8_t> ObrazKorekty() const { return TablicaKorekty; }
    // OBD map 0..3 (petrol bank 1, petrol bank 2, gas bank 1, gas bank 2); empty for another index.
    std::span<const std::uint8_t> ObrazMapyObd(int rodzaj) const;

    // --- Queries (nothing is sent; copy what must outlive the next call) ---
    const TInformacjeSterownik& PobierzInformacjeSterownik() const { return InformacjeSterownik; }
    const std::vector<TRekordZmiana>& PobierzHistorieZmian() const { return HistoriaZmian; }
    const std::vector<TBladSterownika>& PobierzBledyBiezace() const { return BledyBiezace; }
    const std::vector<TBladSterownika>& PobierzBledyZapamietane() const { return BledyZapamietane; }
    const TInformacjeSamochod& PobierzInformacjeSamochodu() const { return InformacjeSamochod; }
    const std::vector<TBladObd>& PobierzBledyObd() const { return BledyObd; }
    const std::vector<TNastawaOBD>& PobierzNastawyObd() const { return NastawyObd; }
    const std::vector<TPidObd>& PobierzPidyObd() const { return PidyObd; }
    // The OBD module's settings list; nothing in the protocol fills it, tests and tools do.
    void UstawNastawyObd(std::vector<TNastawaOBD> nastawy) { NastawyObd = std::move(nastawy); }
    const QString& PobierzKodStanowiska() const { return KodStanowiska; }
    const std::vector<TRamkaZamrozona>& PobierzRamkiZamrozone() const { return RamkiZamrozone; }
    const TTransmisjaBiezaca& PobierzTransmisjeBiezaca() const { return Transmisja; }
    int PobierzStanPolaczenia() const { return Transmisja.StanPolaczenia; }
    int PobierzTrybPracy() const { return Transmisja.TrybPracy; }
    int PobierzStanStacyjki() const { return Transmisja.StanStacyjki; }
    const std::array<int, 9>& PobierzStanCentralki() const { return UkladPrzelacznika2; }
    double PobierzWartoscParametru(int id) const { return PobierzParametrBiezacy(id).Wartosc; }
    bool CzyWtryskiwaczAktywny(int n) const;
    bool CzyWtryskiwaczTrwaleWylaczony(int n) const;
    bool CzyLiczbaWtryskiwaczyCoNajmniej(int v) const { return ObrazIdentyfikacji[4] >= v; }
    int ZwrocZero() const { return 0; }

    // --- User interaction, tightness test, live-parameter menu ---
    void UstawInterakcje(TInterakcjaUzytkownika* interakcja) { Obsluga.Interakcja = interakcja; }
    void UruchomTestSzczelnosci(const QString& ostrzezenie);
    void UstawObslugeMenuParametrow(std::function<void(int id)> obsluga) {
        Obsluga.MenuParametrow = std::move(obsluga);
    }
    // Ids of the live parameters the popup menu offers, in id order; the main
    // window builds the menu items from them.
    std::vector<int> WypelnijMenuParametrow() const;
    void WybranoParametrZMenu(int id);

    // --- Power suspend and resume ---
    // Called with true before the machine sleeps and false after it wakes.
    void ObsluzKomunikatZasilania(bool usypianie);
    // Runs a delayed action (the resume wait); by default a single-shot timer.
    void UstawOpoznienie(std::function<void(int ms, std::function<void()>)> opoznij) {
        Opoznij = std::move(opoznij);
    }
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
    bool CzyPominiecieIdentyfikacji() const { return PominIdentyfikacje; }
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

    // Writers: the car-information block (Zadanie::ZapisInformacjiSamochodu) and one
    // change-history record (Zadanie::ZapisRekorduZmiany).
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

    // --- Calibration ---
    // Starts the autocalibration; the procedure then advances one cycle per live reply.
    void RozpocznijKalibracje(bool sprawdzenieNastaw, bool testPodlaczenia, bool bezKontroliCisnienia,
                              bool wszystkieWtryskiwaczeJednoczesnie, bool wolneObroty = true,
                              bool rezerwa1 = false, bool rezerwa2 = false);
    void ZatrzymajKalibracje();
    // The user continues despite a waiting reason: 0 engine speed, 1 MAP, 2 reducer temperature.
    void UstawOdpowiedzKalibracji(int odpowiedz);
    void ZadajEtapKalibracji(int etap);
    void ResetujSrednieKalibracji() { Autokalibracja.ResetujSrednie(); }
    void ZakonczEtapKalibracji(int n);
    void ZakonczKalibracjeKodem(int kod);
    void ZmianaPaliwaKalibracji();
    static double SredniaKroczaca(double x, double& stan, int w = 20) {
        return Kalibracja::SredniaKroczaca(x, stan, w);
    }
    const TKalibracjaWyniki& PobierzWynikiKalibracji() const { return Autokalibracja.Wyniki(); }
    int PobierzCylinderBledu() const { return Autokalibracja.CylinderBledu(); }
    int PobierzWymaganePaliwo() const { return Autokalibracja.WymaganePaliwo(); }
    // Gas injector (0-based) being measured by the connection test, -1 between measurements.
    int PobierzWtryskiwaczTestu() const { return Autokalibracja.WtryskiwaczTestu(); }

    // --- Settings and recording archives ---
    // The fixed archive password, 32 hexadecimal digits built at run time.
    static QByteArray ZbudujHasloArchiwum();
    // Called by the main window whenever the language changes.
    void UstawTekstyDialogowPlikow(const TUstawienieDialogow& teksty);
    void UstawSciezkiZapisu(const TSciezkiZapisu& sciezki);
    TSciezkiZapisu PobierzSciezkiZapisu() const;
    QString PobierzNazwePlikuUstawien() const { return NazwaPlikuUstawien; }
    // True only when a file was written (a cancelled dialog, a refused overwrite
    // or a failed write give false).
    bool ZapiszUstawienia();
    // Takes a copy of the oscilloscope's recording, then asks where to save it.
    void ZapiszOscyloskop(const std::uint8_t* bajty, int ilosc);
    // Takes a copy of a recording (frames oldest first) for the next recording
    // file saved, without a dialog; the buffer is zeroed first and a longer
    // recording cut at its size.
    void UstawNagranie(std::span<const std::uint8_t> bajty);
    void OdczytajUstawienia();
    void OdczytajOscyloskop();
    void UstawTrybyOdczytuUstawien(const QStringList& tryby);
    int PobierzLiczbeKrokowWgrywania() const { return Wgrywanie.LiczbaKrokow(); }
    int PobierzKrokWgrywania() const { return Wgrywanie.Krok(); }
    // Reply keys of the upload's writes the controller acknowledged, in order: what of
    // a cut upload did reach it (0x248F settings, 0x24B0 multiplier, 0x24C0 and 0x24D0
    // maps, 0x24AF rpm correction, 0x2490..0x2492 correction pages).
    const std::vector<int>& PobierzPotwierdzoneZapisyWgrywania() const { return Wgrywanie.Potwierdzone(); }
    // Called by the main window after the last acknowledged upload step.
    void ZakonczWgrywanieUstawien();
    // Ends a running upload that cannot complete, with WgrywanieNiedokonczone.
    void PrzerwijWgrywanieUstawien(const QString& powod);
    // Sends of one request without its acknowledgement, while an upload runs,
    // after which the upload is given up: the count at which a silent link is reset.
    static constexpr int LimitProbZapisuWgrywania = TWgrywanieUstawien::LimitProb;
    static void WyzerujBufor(std::uint8_t* bufor, int ilosc);
    // Kind 0 settings file, 1 recording file.
    bool ZapiszPlikUstawienDialog(int rodzaj, const QString& rozszerzenie, const QString& folder,
                                  const QString& filtr);
    // False, reported to the user and without FolderyZapisu, when the file could not be written.
    bool ZapiszPlikUstawien(int rodzaj, const QString& sciezka);
    void OtworzPlikUstawienDialog(int rodzaj, const QString& rozszerzenie, const QString& folder,
                                  const QString& filtr);
    // False, with BladOdczytuPliku and nothing changed, when the file is refused.
    bool OdczytajPlikUstawien(int rodzaj, const QString& sciezka, bool wgrywanie);
    // The next save belongs to a problem report (RaportZapisany names the file).
    void UstawZapisDoRaportu(bool zapis) { ZapisDoRaportu = zapis; }
    QString PobierzPlikRaportu() const { return PlikRaportu; }
    bool CzyWgrywanieUstawien() const { return Wgrywanie.Trwa(); }
    bool CzyOscyloskopZPliku() const { return OscyloskopZPliku; }
    int PobierzDlugoscWczytanegoOscyloskopu() const { return DlugoscWczytanegoOscyloskopu; }
    std::span<const std::uint8_t> PobierzBuforOscyloskopu() const { return BuforOscyloskopu; }
    const std::vector<TZdarzenieRejestruStanuPracy>& PobierzRejestrStanuPracy() const {
        return RejestrStanuPracy;
    }
    void UstawRejestrStanuPracy(std::vector<TZdarzenieRejestruStanuPracy> rejestr) {
        RejestrStanuPracy = std::move(rejestr);
    }
    // One record logged by the window; this copy is what a saved file carries.
    void DodajDoRejestruStanuPracy(const TZdarzenieRejestruStanuPracy& zdarzenie) {
        RejestrStanuPracy.push_back(zdarzenie);
    }
    const std::vector<TZdarzenieRejestruStanuPracyOld>& PobierzRejestrStanuPracyOld() const {
        return RejestrStanuPracyOld;
    }
    // Per-RPM-bin tables of the map chart (256 little-endian int32 each): the
    // summed pressures and the gas pressures.
    std::span<std::uint8_t> TablicaSumCisnienObrotow() { return TablicaSumCisnien; }
    std::span<std::uint8_t> TablicaCisnienGazuObrotow() { return TablicaCisnienGazu; }
    // --- Program window ---
    // A calibration runs (the close rules and the page switch refuse while it does).
    bool CzyKalibracjaAktywna() const { return Autokalibracja.Trwa(); }
    // The start options of the calibration and the user's answers to its questions.
    struct TOpcjeKalibracji {
        bool SprawdzenieNastaw, TestPodlaczenia, BezKontroliCisnienia, WszystkieWtryskiwaczeJednoczesnie;
        bool IgnorujObroty, IgnorujCisnienie, IgnorujTemperature;
    };
    TOpcjeKalibracji PobierzOpcjeKalibracji() const {
        const TAutokalibracja::TOpcje& o = Autokalibracja.Opcje();
        return {o.SprawdzenieNastaw,
                o.TestPodlaczenia,
                o.BezKontroliCisnienia,
                o.WszystkieWtryskiwaczeJednoczesnie,
                Autokalibracja.IgnorujeObroty(),
                Autokalibracja.IgnorujeCisnienie(),
                Autokalibracja.IgnorujeTemperature()};
    }

    // --- Firmware upload ---
    // Images that fit the connected controller (by its identification), newest first.
    std::vector<TPlikFimware> PobierzListeFirmware() const;
    // Reads and checks the whole chosen image, then asks for the boot loader (when
    // it is not running) and starts sending pages. The entry itself is passed, so a
    // folder that changed since the list was shown cannot swap the image. On refusal
    // nothing is sent, BladFirmware is raised and false returned.
    bool WgrajFirmware(const TPlikFimware& plik);
    // The page being written (0..223).
    int PobierzPostepFirmware() const { return Firmware.Strona(); }
    bool CzyWgrywanieFirmware() const { return Firmware.Trwa(); }
    // Ends a running upload as failed (link lost, disconnected): BladFirmware with the
    // reason (TDaneZdarzenia::PowodBleduFirmware); the page number is kept.
    void PrzerwijWgrywanieFirmware(const QString& powod);
    // Where the images come from: the built-in archive (a resource path or a file)
    // and the folder of image files (default: "Firmware" beside the executable, or
    // in the share folder of an installed program).
    void UstawZrodlaFirmware(const QString& archiwum, const QString& folder);

    // --- Map chart ---
    // The images the map chart edits in place, by name, with the map shape of
    // the identification.
    TObrazyWykresu ObrazyWykresu();

private:
    struct TZapisNastawy {
        int Id;
        std::uint8_t Bajt;
    };
    void KopiujMape(std::uint8_t* mapa, const std::uint8_t* dane, int dlugosc);
    void ObsluzIdentyfikacje(const std::uint8_t* dane, int dlugosc);
    void ZglosNastaweNiesprawdzona();
    void SprawdzNastaweOdczytem();
    void ObsluzPotwierdzenieNastaw(const std::uint8_t* dane, int dlugosc);
    // The request and reply tables; their rows reach the members below.
    static const TDefinicjaZadania TablicaZadan[];
    static const TDefinicjaOdpowiedzi TablicaOdpowiedzi[];
    bool WyslijZadanie(int nr);
    // Logs the request's line and marks it sent and awaited.
    void ZadanieWychodzi(int nr, const QString& opis);
    // Command, sub-command and argument A of the row; opis replaces the row's line.
    void WyslijPolecenieZadania(const TDefinicjaZadania& d, const QString& opis = QString());
    bool WyslijZapisJednejNastawy(const TDefinicjaZadania& d);
    bool WyslijIdentyfikacje(const TDefinicjaZadania& d);
    bool WyslijStroneFirmware(const TDefinicjaZadania& d);
    void ZakonczKrokWgrywania(const TOdebranaOdpowiedz& o);
    void ObsluzOdpowiedzBiezaca(const TOdebranaOdpowiedz& o);
    void ObsluzOdczytNastaw(const TOdebranaOdpowiedz& o);
    void PrzyjmijMape(int etap, int nr, std::uint8_t* mapa, const TOdebranaOdpowiedz& o);
    void ObsluzPotwierdzenieStronyFirmware(const TOdebranaOdpowiedz& o);
    void ObsluzBledyObd(const TOdebranaOdpowiedz& o);
    void ObsluzWspieranePidy(const TOdebranaOdpowiedz& o);
    void DodajZapisNastawy(int id, std::uint8_t bajt);
    void OdbierzRamke();
    void CzekajNaCisze();
    void WyslijPoCiszy();
    void PrzekazOdpowiedz();
    bool PobierzBajty();
    void OdbierzBajtyWymiany(bool wTiku);
    void OdrzucSmieci(int ile, bool zlaSuma);
    void PrzerwijWymiane(bool zWyjsciem);
    void PrzyjmijOdpowiedz(bool wTiku);
    void PoczatekWymiany();
    // The time-out of the exchange in progress, and for a firmware page how long its
    // answer has taken so far.
    int LimitWymiany() const;
    bool StronaFirmwareWLocie() const { return KomendaZapytania == 0x04 && PodkomendaZapytania == 0xFF; }
    // The identification sent during a firmware upload to learn that the boot loader
    // has answered everything sent before it (TWgrywanieFirmware::Sprawdzanie).
    bool SprawdzenieFirmwareWLocie() const { return SprawdzanieWLocie && Firmware.Sprawdzanie(); }
    bool SprawdzanieWLocie = false;
    int CzasOdpowiedzi() const;
    // When the exchange last saw nothing of an answer, and when the first byte of what
    // is in the stream was seen (CzasOdpowiedzi's clock; -1: the stream is empty). An
    // answer whose first byte was seen long after the line was last seen empty came
    // while the program was held up, at a time nobody knows.
    int CzasPustejLinii = 0;
    int CzasPierwszegoBajtu = -1;
    // How many bytes at the front of the stream were there before this exchange's
    // request went.
    int BajtySprzedWymiany = 0;
    // The reply being handled was seen as it came (its time tells the controller's pace).
    bool OdpowiedzNaBiezaco = false;
    void UsunZeStrumienia(int ile);
    void OproznijStrumien();
    // A firmware page's acknowledgement that does not take the page: counted, logged
    // and passed over.
    void PominPotwierdzenie(TWgrywanieFirmware::TPotwierdzenie p, const std::uint8_t* ramka, int ile);
    void ObsluzSprawdzenieFirmware();
    void ZakonczWgrywanieFirmware();
    // The link's own time-outs of a firmware page and of the boot loader's check.
    int LimitLaczaStrony() const;
    int LimitLaczaSprawdzenia() const;
    int LimitBezRamki() const;
    void ZglosNiezapisane();

    void WypelnijDefinicje();
    TNastawa* Nastawa(int id);
    const TNastawa* Nastawa(int id) const;
    int V(int id) const; // value of a setting, 0 for an undefined id
    void UstawAktywna(int id, int wartosc);
    void UstawWidoczna(int id, int wartosc);

    // 2. Identity text of the last identified controller
    QString OstatniaIdentyfikacja;
    // 3. Live-data state
    TTransmisjaBiezaca Transmisja;
    // 4. Switch-panel picture layouts
    std::array<int, 9> UkladPrzelacznika1{};
    std::array<int, 9> UkladPrzelacznika2{};
    // 5. Prototypes
    TJednostkaMiary PrototypJednostki;
    // 6. The window's callbacks: events, log, questions, caption, menu, map chart
    TObslugaSterownika Obsluga;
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
    // 13. Selected OBD PIDs, written by Zadanie::ZapisWybranychPidow
    std::vector<int> ListaWybranychPidow;
    // 14. OBD data
    std::vector<TBladObd> BledyObd;
    std::vector<TNastawaOBD> NastawyObd;
    std::vector<TRamkaZamrozona> RamkiZamrozone;
    // 15. Connection procedure
    TProceduraPolaczenia Polaczenie;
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
    // 23. Raw images
    std::array<std::uint8_t, 512> ObrazIdentyfikacji{};
    std::array<std::uint8_t, 256> ObrazSamochodu{};
    std::array<std::uint8_t, 1024> ObrazInfoNastaw{};
    std::array<std::uint8_t, 512> ObrazHistorii{};
    std::array<std::uint8_t, 32> ObrazRekorduZmiany{};
    std::array<std::uint8_t, 128> ObrazBledow{};
    std::array<std::array<std::uint8_t, 256>, 3> ObrazyObd{};
    std::array<std::uint8_t, 2048> ObrazRamekZamrozonych{};
    // 24. Live-data poll options byte
    std::uint8_t OpcjeOdpytywania = 0;
    // 25. Request words, transmit and receive buffers
    std::array<int, LiczbaZadan> FlagiZadan{};
    std::array<std::uint8_t, 2048> BuforNadawczy{};
    std::array<std::uint8_t, 2048> BuforOdbiorczy{};
    // 26. Car information
    QString TekstSamochodu;
    TInformacjeSamochod InformacjeSamochod;
    // 27. Scope recording
    int DlugoscZapisuOscyloskopu = 0;
    platform::ZeroedBuffer BuforOscyloskopu; // untouched until a recording fills it
    // 29. Firmware folder
    QString FolderFirmware;
    // 30. Code-description dictionary
    std::map<QString, QString> OpisyKodow;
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

    // --- Link and scheduler state ---
    bool SilnikProtokoluAktywny = false;
    bool PortOtwarty = false;
    bool Oczekiwanie = false;
    bool NaglowekOdczytany = false;
    int DlugoscOdpowiedzi = 0;
    int IloscWKolejce = 0;
    double CzasOczekiwania = 0;
    int CzasOdWyslania = 0;
    int LicznikBledow = 0;
    bool LogowanieTransmisji = false;
    int KluczOstatniejOdpowiedzi = 0;
    int Wstrzymanie = 0;
    double AkumulatorOdpowiedzi = 0;
    int LicznikOdpytan = 0;
    bool StronaBledowWidoczna = false;
    bool PrzywroconoDomyslne = false;
    bool NiezgodnoscFirmware = false;
    int Sesja = 0;
    int ZadanieWLocie = 0; // request whose reply is awaited, 0 for a live poll
    // The frame of the exchange in progress: its bytes count into the time-out, and
    // its command and sub-command decide which reply answers it (-1: none sent).
    int BajtyZapytania = 0;
    int KomendaZapytania = -1;
    int PodkomendaZapytania = -1;
    // Ticks the receive side has been quiet since a failed exchange or a reset;
    // -1 when the link is not waiting for quiet. The wait is bounded (ms).
    int TikiCiszy = -1;
    int CzasCzekaniaNaCisze = 0;
    // Bytes received and not yet taken: the engine finds whole frames in them, so
    // noise and the rest of an earlier reply never put it out of step.
    std::vector<std::uint8_t> Strumien;
    // Bytes of the exchange in progress passed over as noise or bad frames, and
    // whether that was logged.
    int SmieciWymiany = 0;
    bool BrakStartuZgloszony = false;
    bool ZlaSumaZgloszona = false;
    // Milliseconds (in ticks) since a byte was last received.
    int CiszaOdbioru = 0;
    // Milliseconds spent waiting with no valid reply; a link that delivers none for as
    // long as eleven time-outs would take is lost.
    int CzasBezRamki = 0;
    // Replies handled on arrival: a read notifier on the COM port, a short poll of the
    // FTDI adapter while a reply is awaited, and the pacing to the next send in real time.
    std::unique_ptr<QSocketNotifier> PowiadomienieOdbioru;
    std::unique_ptr<QTimer> TimerOdbioru;
    std::unique_ptr<QTimer> TimerTempa;
    QElapsedTimer ZegarWyslania;
    bool CzekaNaTempo = false;
    void UruchomOdbiorNaBiezaco();
    bool SprawdzPowiadomienieOdbioru();
    void ZatrzymajOdbiorNaBiezaco();
    std::function<void(int)> Uspij;
    std::function<void()> PrzetworzKomunikaty;
    std::function<void(int, std::function<void()>)> Opoznij;
    std::unique_ptr<TCom> Com;
    std::unique_ptr<TFtdi> Ftdi;
    // Single-setting writes waiting to be sent, the latest value per setting,
    // so several changes between two sends are all written.
    std::vector<TZapisNastawy> ZapisyNastaw;
    TZapisNastawy ZapisWLocie{-1, 0};
    // A single-setting write cut by a reset after it was sent: checked against the
    // settings read back, and reported only when the controller does not hold it.
    TZapisNastawy NastawaDoSprawdzenia{-1, 0};
    // Stored request arguments.
    std::array<int, 4> ProgiWpg{};
    std::array<int, 3> WartosciPrzegladu{};
    int WzorBuzera = 0;
    int MaskaAktywnychWtryskiwaczy = 0;
    int WartoscStartuKalibracji = 0;
    int BajtParametrowKalibracji = 0;
    int NumerEtapuKalibracji = 0;
    int StronaKorektyOdczyt = 0x90;
    int StronaKorektyZapis = 0x90;
    int GrupaStart = 0;
    int GrupaIlosc = 0;
    int KorektaObrotowStart = 0;
    int KorektaObrotowIlosc = 0;
    int NowyMnoznik = 0;
    int MnoznikKalibracji = 0;
    // Firmware upload: its pages, the page being written and its buffer.
    TWgrywanieFirmware Firmware;
    // Settings upload from a file: the chosen groups, its steps and its correction tables.
    TWgrywanieUstawien Wgrywanie;
    int KluczObslugiwany = 0; // the reply being dispatched
    // False (and the upload given up) when request `nr` would go out more than
    // LimitProbZapisuWgrywania times without an acknowledgement during an upload.
    bool PilnujZapisuWgrywania(int nr);
    // Cells of the identified controller's maps: rows x columns.
    int KomorkiMapy() const;
    // False, logged and told with MapyZaDuzeDoZapisu, when a map write of `ladunek`
    // payload bytes cannot go in one frame.
    bool ZapisMapyMiesciSie(int ladunek);
    // --- Decoder state ---
    std::span<std::uint8_t> ObrazZapisywalny(TObraz obraz);
    bool PominIdentyfikacje = false;   // one-shot, set by the main window before it connects
    bool CisnienieAbsolutne = false;   // administration option: gas pressure shown absolute
    int PrzesuniecieRekorduZmiany = 0; // where Zadanie::ZapisRekorduZmiany writes the change record
    std::size_t DlugoscRamkiBiezacej = 0;
    RamkaBiezaca::TStan StanDekodera; // what the live-frame decoder keeps between frames
    // --- Calibration ---
    // What the autocalibration reaches of this object; declared before it.
    class TOtoczenie final : public TOtoczenieKalibracji {
    public:
        explicit TOtoczenie(TSterownik& sterownik) : S(sterownik) {}
        double Parametr(int id) const override;
        int Nastawa(int id) const override { return S.V(id); }
        std::span<std::uint8_t> ObrazUstawien() override { return S.ObrazUstawien; }
        TTransmisjaBiezaca& Transmisja() override { return S.Transmisja; }
        void Loguj(const QString& tekst, unsigned kolor) override { S.Loguj(tekst, kolor); }
        void Zglos(TZdarzenie kod) override { S.ZglosZdarzenie(kod); }
        void ZapiszNastawe(int id, int wartosc) override { S.ZapiszJednaNastawe(id, wartosc); }
        void ZapiszWszystkieNastawy() override { S.ZapiszNastawyGrupowo(0, LiczbaNastaw); }
        void Zadaj(int nr) override { S.UstawFlage(nr); }
        void ZadajAktywneWtryskiwacze(int maska) override { S.ZadajAktywneWtryskiwacze(maska); }
        void ZadajEtap(int etap) override { S.ZadajEtapKalibracji(etap); }
        void ZadajMnoznikKalibracji(int mnoznik) override;
        void ZadajNowyMnoznik(int mnoznik) override;
        void ZadajSygnalStartu() override { S.ZadajSygnalBuzera1(); }
        void DodajZmiane(int rodzaj) override { S.DodajZmiane(rodzaj); }

    private:
        TSterownik& S;
    };
    TOtoczenie OtoczenieKalibracji{*this};
    TAutokalibracja Autokalibracja{OtoczenieKalibracji};

    // --- Settings and recording archives state ---
    // The upload's steps (LiczbaKrokowWgrywania, KrokWgrywania) and its correction
    // tables live in Wgrywanie; the recording bytes to save are the first
    // DlugoscZapisuOscyloskopu of BuforOscyloskopu.
    QString NazwaPlikuUstawien;
    QString PytanieNadpisania;
    QString SciezkaUstawien;
    QString SciezkaOscyloskopu;
    QString FiltrOscyloskopu;
    QString FiltrUstawien;
    QString TytulDialoguOdczytu;
    QString TytulDialoguZapisu;
    QStringList TrybyOdczytuUstawien;
    bool ZapisDoRaportu = false;
    QString PlikRaportu;
    bool OscyloskopZPliku = false;
    int DlugoscWczytanegoOscyloskopu = 0;
    std::vector<TZdarzenieRejestruStanuPracyOld> RejestrStanuPracyOld;
    std::array<std::uint8_t, 1024> TablicaSumCisnien{};
    std::array<std::uint8_t, 1024> TablicaCisnienGazu{};
    // --- Firmware upload state ---
    QString ArchiwumFirmware = QStringLiteral(":/firmware/firmware.zip");
    bool FolderFirmwareUstawiony = false;
};
