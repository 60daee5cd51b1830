#pragma once
// The autocalibration as a state machine of its own: the settings test (steps
// 0-2), the connection test (steps 3-5) and the idle calibration (steps 6-16),
// one cycle per live reply. Idle until it is started; it ends at step 16, on an
// end condition (with its code), or when it is stopped. It never touches the link:
// it reads the live parameters and settings and asks for writes and requests
// through TOtoczenieKalibracji, which the controller object gives it.
#include "TKalibracjaWyniki.h"
#include "TransmisjaBiezaca.h"
#include "ZdarzeniaSterownika.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// What the autocalibration reaches of the controller.
class TOtoczenieKalibracji {
public:
    virtual ~TOtoczenieKalibracji() = default;
    // The value of a live parameter and of a setting (0 for an undefined setting).
    virtual double Parametr(int id) const = 0;
    virtual int Nastawa(int id) const = 0;
    // The settings image the results are written into before they go out.
    virtual std::span<std::uint8_t> ObrazUstawien() = 0;
    // The live-data state: the engine state read, the calibration figures shown.
    virtual TTransmisjaBiezaca& Transmisja() = 0;
    virtual void Loguj(const QString& tekst, unsigned kolor) = 0;
    virtual void Zglos(TZdarzenie kod) = 0;
    // Requests: one setting, the whole settings image, a request word, the
    // active gas injectors, the controller's calibration stage, the calibration
    // multiplier, a new multiplier, the start signal and a change record.
    virtual void ZapiszNastawe(int id, int wartosc) = 0;
    virtual void ZapiszWszystkieNastawy() = 0;
    virtual void Zadaj(int nr) = 0;
    virtual void ZadajAktywneWtryskiwacze(int maska) = 0;
    virtual void ZadajEtap(int etap) = 0;
    virtual void ZadajMnoznikKalibracji(int mnoznik) = 0;
    virtual void ZadajNowyMnoznik(int mnoznik) = 0;
    virtual void ZadajSygnalStartu() = 0;
    virtual void DodajZmiane(int rodzaj) = 0;
};

class TAutokalibracja {
public:
    // The controller's own stage while it calibrates.
    static constexpr int EtapSterownika = 160;
    static constexpr int Benzyna = 1;
    static constexpr int Gaz = 2;

    // Codes the procedure puts in the live state's event list; the message line
    // shows them with the waiting-reason texts, so every one needs a text there.
    static constexpr int KodOczekiwaniaPaliwa = 19;
    static constexpr int KodSpadkuTemperatury = 900;
    static constexpr int KodWzrostuTemperatury = 901;
    static constexpr int KodRoznicyCzasow = 902;
    static constexpr int KodNieudanejKorekty = 903;
    static constexpr std::array<int, 5> KodyZdarzen = {KodOczekiwaniaPaliwa, KodSpadkuTemperatury,
                                                       KodWzrostuTemperatury, KodRoznicyCzasow,
                                                       KodNieudanejKorekty};

    struct TOpcje {
        bool SprawdzenieNastaw = false;
        bool TestPodlaczenia = false;
        bool BezKontroliCisnienia = false;
        bool WszystkieWtryskiwaczeJednoczesnie = false;
        bool WolneObroty = true;
        bool Rezerwa1 = false;
        bool Rezerwa2 = false;
    };

    explicit TAutokalibracja(TOtoczenieKalibracji& otoczenie) : Otoczenie(otoczenie) {}
    TAutokalibracja(const TAutokalibracja&) = delete;
    TAutokalibracja& operator=(const TAutokalibracja&) = delete;

    void Rozpocznij(const TOpcje& opcje);
    void Zatrzymaj();
    // Forgets a running calibration without a word (the link is gone).
    void Porzuc() { Aktywna = false; }
    // One cycle, with the controller's calibration stage from the live frame (0 without one).
    void Cykl(int etapSterownika);
    // The user continues despite a waiting reason: 0 engine speed, 1 MAP, 2 reducer temperature.
    void UstawOdpowiedz(int odpowiedz);
    void ResetujSrednie() { InicjujSrednie = true; }
    void ZakonczEtap(int n);
    void ZakonczKodem(int kod);
    void ZmianaPaliwa();

    bool Trwa() const { return Aktywna; }
    const TOpcje& Opcje() const { return Wybor; }
    bool IgnorujeObroty() const { return IgnorujObroty; }
    bool IgnorujeCisnienie() const { return IgnorujCisnienie; }
    bool IgnorujeTemperature() const { return IgnorujTemperature; }
    const TKalibracjaWyniki& Wyniki() const { return WynikiKalibracji; }
    int CylinderBledu() const { return Cylinder; }
    int WymaganePaliwo() const { return Paliwo; }
    int Mnoznik2D() const { return Mnoznik; }
    // Gas injector (0-based) being measured by the connection test, -1 between measurements.
    int WtryskiwaczTestu() const { return PomiarTrwa ? Wtryskiwacz : -1; }

private:
    bool KrokCykl(); // false: the cycle ends without a progress event
    bool PaliwoWlasciwe();
    void UstawPowodOczekiwania(double obroty, double cisnienie, double temperatura);
    bool Pauza();
    void Pomiar();
    bool SkokTemperaturyReduktora(double temperatura);
    bool Zapisy(double cisnienie);
    void PostepCyklu();
    void UstawFaze(int faza, int paliwo);
    void Probki(bool zbieraj);
    std::optional<bool> KrokTestuNastaw();
    std::optional<bool> KrokTestuPodlaczeniaEtapu();
    std::optional<bool> KrokWolnychObrotow();
    void SledzMnoznik();
    bool KrokTestuPodlaczenia();
    bool KorektaWolnychObrotow();
    void LogujWynikiTestuNastaw();
    void LogujWeryfikacjePodlaczenia();
    void PrzywrocNastawe125();

    TOtoczenieKalibracji& Otoczenie;
    bool Aktywna = false;
    TOpcje Wybor{false, false, false, false, false, false, false};
    bool IgnorujObroty = false;
    bool IgnorujCisnienie = false;
    bool IgnorujTemperature = false;
    int Paliwo = Benzyna;
    int LicznikOczekiwaniaPaliwa = 0;
    bool OczekiwaniePaliwaZgloszone = false;
    int LicznikPauzy = 0;
    bool PauzaJakoPostep = false;
    bool PauzaZgloszona = false; // the pause line is logged once per pause
    int Wtryskiwacz = 0;
    int LicznikPomiaru = 0;
    bool PomiarTrwa = false;
    int OstatniMnoznik = 0;
    bool InicjujSrednie = false;
    bool ZapisTemperaturOczekuje = false;
    bool ZapisMnoznika2DOczekuje = false;
    bool ZapisKalibracjiOczekuje = false;
    int Mnoznik = 0;
    int Cylinder = 0;
    bool Nastawa125Zmieniona = false; // setting 125 was zeroed and not yet written back
    TKalibracjaWyniki WynikiKalibracji;
};
