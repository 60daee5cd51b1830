// The autocalibration: settings test, connection test and idle calibration.
// It runs in the program, one cycle per live reply, and drives the controller
// through its surroundings' requests; nothing here touches the link.
#include "Autokalibracja.h"

#include "KoloryLogu.h"
#include "NumeryNastaw.h"
#include "ZadaniaSterownika.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Windows of the engine state.
constexpr double ObrotyMin = 500, ObrotyMax = 1200;
// Manifold pressure window, checked in UstawPowodOczekiwania unless the pressure answer or the
// BezKontroliCisnienia option switches it off. Above it the waiting reason is 1, below it 4. The
// reducer temperature has only this upper bound here; its lower bound comes from the fuel type
// setting.
constexpr double CisnienieMin = 0.1, CisnienieMax = 0.8;
constexpr double TemperaturaMax = 110;
// Cycles spent on the wrong fuel before PaliwoWlasciwe asks for a fuel change again.
constexpr int CyklePaliwa = 200;
// Length of every moving average in Pomiar and SledzMnoznik. It is also the period, in cycles,
// between two multiplier corrections in KorektaWolnychObrotow.
constexpr int Okno = 20;

// Settings test.
constexpr int CykleTestuNastaw = 100;
// A cylinder fails the settings test (code 12) when its final time is zero, at or above
// CzasMaksymalny, or when its deviation is at or above OdchylkaTestuNastaw. Engine speed outside
// ObrotyTestuMin..ObrotyTestuMax at step 2 gives code 7.
constexpr double CzasMaksymalny = 49.9;
constexpr double OdchylkaTestuNastaw = 5.5;
constexpr double ObrotyTestuMin = 600, ObrotyTestuMax = 1200;

// Connection test.
constexpr int CyklePomiaru = 150;
// Cycles of pause before the first injector and after each one. CyklePomiaru is the number of
// measuring cycles per gas injector.
constexpr int CyklePauzy = 80;
// Percent limits of the connection test. Going past any of the first four marks the measured
// injector unstable. The gas pressure limit is printed with the others in the verification log
// header.
constexpr double LimitCzasu = 19, LimitObrotow = 30, LimitObciazenia = 35, LimitCisnienia = 25,
                 LimitCisnieniaGazu = 30;

// Idle calibration.
constexpr int CykleOdniesienia = 200;
// Cycles KorektaWolnychObrotow may spend in one correction step before it reports a failed
// correction and starts its count again. CykleOdniesienia is the number of reference sampling
// cycles.
constexpr int CykleProby = 320;
// Applies to the difference between the reference time and the current mean time. Above
// RoznicaRestartu the idle calibration restarts at step 6; below RoznicaTrafienia the cycle counts
// as a hit.
constexpr double RoznicaRestartu = 5;
constexpr double RoznicaTrafienia = 0.007;
// More than this many hits ends a correction step.
constexpr int Trafienia = 10;
// Allowed range of the idle multiplier. Above it the calibration ends with code 10, below it with
// code 9. The pending multiplier write also clamps to this range.
constexpr int MnoznikMin = 50, MnoznikMax = 250;
// From step 6 on, and only while the reducer is below TemperaturaSkokow, a reading more than
// SkokTemperatury away from its moving mean restarts the idle calibration.
constexpr double TemperaturaSkokow = 70, SkokTemperatury = 5;
// Length of the pause set by step 15 before step 16 finishes.
constexpr int CyklePauzyKoncowej = 5;

// Formats a deviation as the integer Nint gives for it, followed by a percent sign, for the log
// lines.
QString Procent(double v) {
    return QString::number(Kalibracja::Nint(v)) + QStringLiteral(" %");
}
} // namespace

// --- Operations ---

void TAutokalibracja::Rozpocznij(const TOpcje& opcje) {
    // A setting left zeroed by an earlier calibration that never reached its stop
    // (a lost link) goes back before anything else is written.
    PrzywrocNastawe125();

    // Clears the averages, sums and current times of any earlier run, so every figure of this
    // calibration comes only from its own samples.
    WynikiKalibracji.ZerujCzasyBiezace();
    WynikiKalibracji.ZerujSrednieParametrow();
    WynikiKalibracji.ZerujSumy();

    // Cycle does nothing but the leftover check until Aktywna is true. The flags below are cleared
    // so no write queued by an earlier run fires in this one.
    Aktywna = true;
    InicjujSrednie = false;
    ZapisTemperaturOczekuje = false;
    ZapisMnoznika2DOczekuje = false;
    // A reference-time write left over from an ended calibration must not reach
    // the controller with that calibration's value.
    ZapisKalibracjiOczekuje = false;
    // Stays zero until step 6 copies the idle multiplier from the settings image into it.
    Mnoznik = 0;
    IgnorujObroty = IgnorujCisnienie = IgnorujTemperature = false;
    Wybor = opcje;

    // Step 0 is the first step. KrokCykl walks it upward, one step per cycle that returns no
    // result.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    t.KrokKalibracji = 0;
    t.LicznikCykli = 0;
    t.PostepKalibracji = 0;
    t.MnoznikBiezacy = 0;
    t.SredniCzasBenzyny = 0;
    t.SredniUsrednionyCzasBenzyny = 0;
    LicznikPomiaru = LicznikPauzy = Wtryskiwacz = LicznikOczekiwaniaPaliwa = 0;
    // Steps 0-2 run on petrol, so the first fuel check expects operating mode 1.
    Paliwo = Benzyna;
    OczekiwaniePaliwaZgloszone = PomiarTrwa = PauzaJakoPostep = PauzaZgloszona = false;
    // Baseline for SledzMnoznik. The tracked multiplier is written to the controller only once it
    // moves at least 2 away from the last value written.
    OstatniMnoznik = Otoczenie.Nastawa(NumerNastawy::MnoznikKalibracji);
    Cylinder = 0;

    // Puts the controller into the calibration stage. Cycle recognises that same stage, seen while
    // inactive, as a calibration left behind and stops it. Resetting EtapyKalibracji clears the
    // per-stage bits that ZakonczEtap sets.
    Otoczenie.ZadajEtap(EtapSterownika);
    Otoczenie.ZadajSygnalStartu();
    Otoczenie.ZapiszNastawe(NumerNastawy::EtapyKalibracji, 0);
    Otoczenie.DodajZmiane(6);
}

// Stops at most once per calibration. The early return makes a second call harmless, which is why
// Cycle sets Aktywna to true before calling it for a leftover calibration.
void TAutokalibracja::Zatrzymaj() {
    if (!Aktywna) return;
    Otoczenie.Loguj(QStringLiteral("\n\nKALIBRACJA STOP\n\n"), KoloryLogu::Fioletowy);
    Aktywna = false;
    // All options are cleared, so nothing of this run steers a later one before Rozpocznij sets
    // new ones.
    Wybor = TOpcje{false, false, false, false, false, false, false};
    IgnorujObroty = IgnorujCisnienie = IgnorujTemperature = false;
    // Nothing of this calibration may be written after its end.
    ZapisKalibracjiOczekuje = ZapisTemperaturOczekuje = ZapisMnoznika2DOczekuje = false;
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    t.KrokKalibracji = 0;
    t.LicznikCykli = 0;
    t.PostepKalibracji = 0;
    // The switching mode zeroed by the connection test is restored before the controller leaves
    // the calibration stage.
    PrzywrocNastawe125();
    // Leaving the stage is followed by rereading the settings and the multiplier map, so the
    // program's image matches the controller again. Then all eight injector bits are enabled.
    Otoczenie.ZadajEtap(0);
    Otoczenie.Zadaj(Zadanie::OdczytNastaw);
    Otoczenie.Zadaj(Zadanie::OdczytMapyMnoznika);
    Otoczenie.ZadajAktywneWtryskiwacze(0xFF);
}

// Maps an answer to the window that is skipped for the rest of the calibration: 0 engine speed, 1
// manifold pressure, 2 reducer temperature. Any other value changes nothing. Rozpocznij and
// Zatrzymaj clear these flags again.
void TAutokalibracja::UstawOdpowiedz(int odpowiedz) {
    switch (odpowiedz) {
    case 0:
        IgnorujObroty = true;
        break;
    case 1:
        IgnorujCisnienie = true;
        break;
    case 2:
        IgnorujTemperature = true;
        break;
    default:
        break;
    }
}

// The log line is written for any n, but only 0..7 set a bit, which keeps the shift inside one
// byte. For example, a setting of 0b001 and n = 1 become 0b011.
void TAutokalibracja::ZakonczEtap(int n) {
    Otoczenie.Loguj(QStringLiteral("\n\n--------------> Etap kalibracji zakończony - %1\n\n").arg(n),
                    KoloryLogu::Zielony);
    if (n < 0 || n > 7) return;
    Otoczenie.ZapiszNastawe(NumerNastawy::EtapyKalibracji,
                            Otoczenie.Nastawa(NumerNastawy::EtapyKalibracji) | (1 << n));
}

// The code is stored before the interruption is reported, so whoever handles the event can already
// read it. Zatrzymaj then restores the settings and leaves the calibration stage.
void TAutokalibracja::ZakonczKodem(int kod) {
    Otoczenie.Transmisja().KodZakonczeniaKalibracji = kod;
    Otoczenie.Zglos(TZdarzenie::KalibracjaPrzerwana);
    Zatrzymaj();
}

void TAutokalibracja::ZmianaPaliwa() {
    Otoczenie.Loguj(QStringLiteral("Zmiana paliwa podczas kalibracji"), KoloryLogu::Niebieski);
    Otoczenie.Zadaj(Zadanie::ZmianaTrybuPracy);
}

// The flag is cleared first, so calls from step 5, Zatrzymaj and Rozpocznij restore at most once
// per change. A remembered value of zero writes nothing; step 3 only sets the flag when the value
// was nonzero.
void TAutokalibracja::PrzywrocNastawe125() {
    if (!Nastawa125Zmieniona) return;
    Nastawa125Zmieniona = false;
    const int nastawa = Otoczenie.Transmisja().ZapamietanaNastawa125;
    if (nastawa != 0) Otoczenie.ZapiszNastawe(NumerNastawy::TrybPrzelaczania, nastawa);
}

// --- One cycle ---

void TAutokalibracja::Cykl(int etapSterownika) {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    // An inactive object only checks for a controller still in the calibration stage.
    if (!Aktywna) {
        // The controller is still in its calibration mode (the program was closed
        // or the link lost during a calibration): take it out.
        if (etapSterownika == EtapSterownika) {
            Aktywna = true;
            Zatrzymaj();
        }
        return;
    }
    // Every parameter read goes through the surroundings; this file keeps no copies of parameters
    // between cycles.
    auto p = [this](int id) { return Otoczenie.Parametr(id); };

    // Reset at the start of every cycle to mean no waiting reason and no phase. The step sets the
    // phase through UstawFaze, and PostepCyklu reads it at the end of the same cycle.
    t.PowodOczekiwania = -1;
    t.FazaKalibracji = 0;

    // End conditions: the last that holds decides the code.
    int kod = -1;
    // Each later check overwrites an earlier one. For example, ignition not in state 2 together
    // with zero engine speed ends the calibration with code 2, not 3.
    if (t.StanStacyjki != 2) kod = 3;
    if (!(p(NumerParametru::Obroty) > 0)) kod = 2;
    if (t.StatusB3Bit2) kod = 0;
    if (t.StatusB2Bit5) kod = 5;
    if (kod >= 0) {
        ZakonczKodem(kod);
        return;
    }

    // Multiplier tracking needs step 6 or later, control algorithm 1, gas as the step's fuel and
    // operating mode 2 or 4. It runs before the fuel check, so it also runs in cycles that then
    // wait for fuel.
    if (t.KrokKalibracji >= 6 && Otoczenie.Nastawa(NumerNastawy::AlgorytmSterowania) == 1 && Paliwo == Gaz &&
        (t.TrybPracy == 2 || t.TrybPracy == 4))
        SledzMnoznik();

    // While the engine runs on the other fuel, nothing is measured and no step runs.
    if (!PaliwoWlasciwe()) return;
    const double cisnienie = p(NumerParametru::CisnienieKolektora),
                 temperatura = p(NumerParametru::TemperaturaReduktora);
    // The question event is raised in every cycle that gets this far, whether or not a waiting
    // reason was found.
    UstawPowodOczekiwania(p(NumerParametru::Obroty), cisnienie, temperatura);
    Otoczenie.Zglos(TZdarzenie::PytanieKalibracji);
    // Any waiting reason skips the pause countdown, the measurement and the step. A pause
    // therefore only runs down while every window holds.
    if (t.PowodOczekiwania >= 0) return;
    if (Pauza()) return;

    // The moving averages already include this cycle's reading before the jump test compares the
    // temperature with its mean.
    Pomiar();
    const bool skok = SkokTemperaturyReduktora(temperatura);
    // A pending write ends the cycle without a step. A temperature jump ends it too, but only
    // after the pending writes; the temperature write it queues runs in the next cycle.
    if (Zapisy(cisnienie)) return;
    if (skok) return;
    // No progress is reported when the step returned false, or when it ended the calibration
    // through ZakonczKodem.
    if (!KrokCykl() || !Aktywna) return;
    PostepCyklu();
}

// The fuel the step asks for: until the engine runs on it, the cycle switches
// fuel and waits.
bool TAutokalibracja::PaliwoWlasciwe() {
    // Returns true only while the engine's operating mode matches the fuel the step asked for.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    // Petrol needs operating mode 1 and gas needs mode 2. Every other mode counts as the wrong
    // fuel and keeps the cycle waiting.
    const bool paliwo = (Paliwo == Benzyna && t.TrybPracy == 1) || (Paliwo == Gaz && t.TrybPracy == 2);
    if (!paliwo) {
        // The event list is replaced by the single fuel-waiting entry, dropping any other events
        // of the cycle.
        t.Zdarzenia.assign(1, TZdarzenia{KodOczekiwaniaPaliwa});
        if (!OczekiwaniePaliwaZgloszone) {
            Otoczenie.Loguj(QStringLiteral("\nOczekiwanie na poprawne paliwo kalibracji\n"),
                            KoloryLogu::Szary);
            OczekiwaniePaliwaZgloszone = true;
        }
        // A fuel change is asked for in the first waiting cycle, but only when the engine is in
        // mode 1 or 2. After that, the counter asks again when it passes CyklePaliwa: it reaches
        // 201, is reset to 0 and a change is requested.
        if ((t.TrybPracy == 1 || t.TrybPracy == 2) && LicznikOczekiwaniaPaliwa == 0) ZmianaPaliwa();
        if (++LicznikOczekiwaniaPaliwa > CyklePaliwa) {
            Otoczenie.Loguj(QStringLiteral("\nLicznik oczekiwania - przekroczny\n"), KoloryLogu::Czerwony);
            LicznikOczekiwaniaPaliwa = 0;
            ZmianaPaliwa();
        }
        return false;
    }
    // The engine runs on the right fuel, so the next wrong-fuel stretch logs once and starts
    // counting again from zero.
    OczekiwaniePaliwaZgloszone = false;
    LicznikOczekiwaniaPaliwa = 0;
    return true;
}

// Windows of engine speed, MAP and reducer temperature: the first one left gives
// the waiting reason.
void TAutokalibracja::UstawPowodOczekiwania(double obroty, double cisnienie, double temperatura) {
    // Relies on Cycle having set PowodOczekiwania to -1. The windows are checked in order speed,
    // pressure, temperature, and the first one left wins. For example, 1300 rpm with 0.9 pressure
    // gives reason 0.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    if (!IgnorujObroty) {
        if (obroty > ObrotyMax)
            t.PowodOczekiwania = 0;
        else if (obroty < ObrotyMin)
            t.PowodOczekiwania = 3;
    }
    if (t.PowodOczekiwania < 0 && !IgnorujCisnienie && !Wybor.BezKontroliCisnienia) {
        if (cisnienie > CisnienieMax)
            t.PowodOczekiwania = 1;
        else if (cisnienie < CisnienieMin)
            t.PowodOczekiwania = 4;
    }
    if (t.PowodOczekiwania < 0 && !IgnorujTemperature) {
        // The lower reducer temperature bound follows the fuel type setting: 0 gives 50, 1 gives
        // 20, any other value gives 0. Below it the reason is 2; above TemperaturaMax it is 5.
        const int v8 = Otoczenie.Nastawa(NumerNastawy::RodzajPaliwa);
        const double dolna = v8 == 0 ? 50 : v8 == 1 ? 20 : 0;
        if (temperatura < dolna)
            t.PowodOczekiwania = 2;
        else if (temperatura > TemperaturaMax)
            t.PowodOczekiwania = 5;
    }
}

// Each cycle of a pause uses up one count and returns true, so nothing is measured. The pause is
// logged once per pause. During the connection test the paused cycles also count as phase-2
// progress.
bool TAutokalibracja::Pauza() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    if (LicznikPauzy > 0) {
        --LicznikPauzy;
        if (!PauzaZgloszona) {
            Otoczenie.Loguj(QStringLiteral("\nPAUZA KALIBRACJI\n"), KoloryLogu::Czerwony);
            PauzaZgloszona = true;
        }
        if (PauzaJakoPostep) {
            t.FazaKalibracji = 2;
            ++t.PostepKalibracji;
            Otoczenie.Zglos(TZdarzenie::PostepKalibracji);
        }
        return true;
    }
    PauzaZgloszona = false;
    return false;
}

void TAutokalibracja::Pomiar() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    auto p = [this](int id) { return Otoczenie.Parametr(id); };
    TKalibracjaWyniki& w = WynikiKalibracji;
    // Current petrol injection times are read for all Cylindry cylinders, whatever number of
    // cylinders is configured.
    for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
        w.CzasyBiezace[static_cast<std::size_t>(i)] = p(NumerParametru::CzasWtryskuBenzyny(i + 1));
    // Set when a step starts and after a temperature jump. The averages and sums are cleared
    // before this cycle's samples enter them, so they hold only the new stretch of samples.
    if (InicjujSrednie) {
        InicjujSrednie = false;
        Otoczenie.Loguj(QStringLiteral("Inicjalizacja średnich kalibracji"), KoloryLogu::Szary);
        w.ZerujSrednieParametrow();
        w.ZerujSumy();
    }
    // Averages the five parameters that follow Obroty in the parameter numbering. The index in
    // SrednieParametrow is the parameter id minus Obroty, which is how SkokTemperaturyReduktora
    // finds the reducer temperature.
    for (int i = 0; i < 5; ++i) {
        TSredniaKroczaca& s = w.SrednieParametrow[static_cast<std::size_t>(i)];
        s.Srednia = Kalibracja::SredniaKroczaca(p(NumerParametru::Obroty + i), s.Stan, Okno);
    }
    for (std::size_t i = 0; i < w.CzasyUsrednione.size(); ++i)
        w.CzasyUsrednione[i] = Kalibracja::SredniaKroczaca(w.CzasyBiezace[i], w.StanyCzasow[i], Okno);
    // The cylinder count is passed here as read from the setting, without the clamp the steps
    // apply.
    const int n = Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow);
    w.ObliczSredniCzasBiezacy(n);
    w.ObliczSredniCzasUsredniony(n);
    // The reference time, current means and multiplier are published in the shared transmission on
    // every measuring cycle.
    t.CzasOdniesienia = w.CzasOdniesieniaWolnych;
    t.SredniCzasBenzyny = w.SredniCzasBiezacy;
    t.SredniUsrednionyCzasBenzyny = w.SredniUsrednionyCzas;
    t.MnoznikBiezacy = Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikKalibracji];
}

// A reducer still warming up changes the mixture: a jump starts the idle calibration again.
bool TAutokalibracja::SkokTemperaturyReduktora(double temperatura) {
    // Works only from step 6 on and below TemperaturaSkokow. For example, a mean of 60 and a
    // reading of 54 is a drop, while 64 is no jump.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    if (t.KrokKalibracji < 6 || temperatura >= TemperaturaSkokow) return false;
    TSredniaKroczaca& s =
        WynikiKalibracji.SrednieParametrow[NumerParametru::TemperaturaReduktora - NumerParametru::Obroty];
    bool skok = false;
    if (temperatura < s.Srednia - SkokTemperatury) {
        Otoczenie.Loguj(QStringLiteral("\nTemp reduktora spadła o >= 5 stopni - powrót \n"),
                        KoloryLogu::Czerwony);
        t.Zdarzenia.push_back(TZdarzenia{KodSpadkuTemperatury});
        skok = true;
    } else if (temperatura > s.Srednia + SkokTemperatury) {
        Otoczenie.Loguj(QStringLiteral("\nTemp reduktora wzrosła o >= 5 stopni - powrót \n"),
                        KoloryLogu::Czerwony);
        t.Zdarzenia.push_back(TZdarzenia{KodWzrostuTemperatury});
        skok = true;
    }
    // On a jump the mean takes the reading and the step goes back to 6. The averages restart at
    // the next measurement, and a temperature and pressure write is queued.
    if (skok) {
        t.KrokKalibracji = 6;
        s.Srednia = temperatura;
        InicjujSrednie = true;
        ZapisTemperaturOczekuje = true;
    }
    return skok;
}

// Pending writes of the results; true when one of them ends the cycle.
bool TAutokalibracja::Zapisy(double cisnienie) {
    auto p = [this](int id) { return Otoczenie.Parametr(id); };
    // Converts the reference time to a 16-bit value: 2000 times the time, rounded and clamped to
    // 0..0xFFFF. For example, 1.75 gives 3500, so low byte 0xAC and high byte 0x0D. This write
    // does not end the cycle, so a queued temperature write may follow it.
    if (ZapisKalibracjiOczekuje) {
        ZapisKalibracjiOczekuje = false;
        Otoczenie.Loguj(QStringLiteral("\n\nZapis kalibracja\n\n"), KoloryLogu::Purpurowy);
        const int czas =
            std::clamp(Kalibracja::Nint(2000 * WynikiKalibracji.CzasOdniesieniaWolnych), 0, 0xFFFF);
        Otoczenie.ObrazUstawien()[NumerNastawy::CzasBenzynyBieguJalowegoL] =
            static_cast<std::uint8_t>(czas & 0xFF);
        Otoczenie.ObrazUstawien()[NumerNastawy::CzasBenzynyBieguJalowegoH] =
            static_cast<std::uint8_t>(czas >> 8);
        Otoczenie.ZapiszWszystkieNastawy();
        Otoczenie.Zadaj(Zadanie::OdczytNastaw);
    }
    // Gas and reducer temperatures are stored with an offset of 128 and clamped to a byte, so 25
    // becomes 153. Gas pressure is stored times 100, so 1.2 becomes 120. The manifold pressure
    // keeps only its low 8 bits of pressure times 100, so 0.5 becomes 50.
    if (ZapisTemperaturOczekuje) {
        ZapisTemperaturOczekuje = false;
        Otoczenie.Loguj(QStringLiteral("\n\nZapis temperatury i ciśnienia kalibracji\n\n"),
                        KoloryLogu::Purpurowy);
        const auto bajt = [](double v) {
            return static_cast<std::uint8_t>(std::clamp(Kalibracja::Nint(v), 0, 255));
        };
        Otoczenie.ObrazUstawien()[NumerNastawy::TemperaturaGazuKalibracji] =
            bajt(p(NumerParametru::TemperaturaGazu) + 128);
        Otoczenie.ObrazUstawien()[NumerNastawy::CisnienieGazuKalibracji] =
            bajt(p(NumerParametru::CisnienieGazu) * 100);
        Otoczenie.ObrazUstawien()[NumerNastawy::TemperaturaReduktoraKalibracji] =
            bajt(p(NumerParametru::TemperaturaReduktora) + 128);
        Otoczenie.ObrazUstawien()[NumerNastawy::CisnienieKolektoraKalibracji] =
            static_cast<std::uint8_t>(Kalibracja::Nint(cisnienie * 100) & 0xFF);
        // The whole settings image is written and then reread, so the controller and the program
        // agree before the next step.
        Otoczenie.ZapiszWszystkieNastawy();
        Otoczenie.Zadaj(Zadanie::OdczytNastaw);
        return true;
    }
    // Queued by step 6 and by corrections. Because the temperature write returns first, the
    // multiplier write queued together with it in step 6 goes out one cycle later.
    if (ZapisMnoznika2DOczekuje) {
        ZapisMnoznika2DOczekuje = false;
        // The value is clamped to 50..250 again here, even though the correction already stops at
        // those limits.
        const int m = std::clamp(Mnoznik, MnoznikMin, MnoznikMax);
        Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikPoczatkowy] = static_cast<std::uint8_t>(m);
        Otoczenie.ZapiszNastawe(NumerNastawy::MnoznikBieguJalowego, m);
        Otoczenie.ZadajMnoznikKalibracji(m);
        return true;
    }
    return false;
}

// The progress figures of the phase the step ran in.
void TAutokalibracja::PostepCyklu() {
    // Only phases 1-3 report progress; phase 0, a cycle whose step set no phase, reports nothing.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    switch (t.FazaKalibracji) {
    case 1:
        t.PostepMaksimum = 100;
        t.PostepMinimum = 0;
        t.PodetapKalibracji = 0;
        t.LiczbaPodetapow = 0;
        break;
    case 2:
        // For the connection test: cylinders clamped to 0..8, times CyklePomiaru times 2, plus
        // CyklePomiaru. For example, 4 cylinders give 4·150·2+150 = 1350.
        t.PostepMaksimum =
            std::clamp(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow), 0, 8) * CyklePomiaru * 2 +
            CyklePomiaru;
        t.PostepMinimum = 0;
        t.PodetapKalibracji = 0;
        t.LiczbaPodetapow = 0;
        break;
    // The idle calibration keeps the maximum its steps set: 999, CykleOdniesienia or CykleProby.
    case 3:
        t.PostepMinimum = 0;
        t.LiczbaPodetapow = 10;
        break;
    default:
        return;
    }
    // Overall progress is the step times ten, so step 9 gives 90.
    t.PostepOgolny = t.KrokKalibracji * 10;
    Otoczenie.Zglos(TZdarzenie::PostepKalibracji);
}

void TAutokalibracja::SledzMnoznik() {
    auto p = [this](int id) { return Otoczenie.Parametr(id); };
    // Gas pressure plus manifold pressure, times 100 and rounded. An offset of 50 is added below
    // 200 for engine types other than 1 and 2. Type 1 uses the boost pressure setting plus 30, and
    // type 2 no offset.
    const int x =
        Kalibracja::Nint((p(NumerParametru::CisnienieGazu) + p(NumerParametru::CisnienieKolektora)) * 100);
    int o = x < 200 ? 50 : 0;
    if (Otoczenie.Nastawa(NumerNastawy::TypSilnika) == 1)
        o = Otoczenie.Nastawa(NumerNastawy::CisnienieDoladowania) + 30;
    if (Otoczenie.Nastawa(NumerNastawy::TypSilnika) == 2) o = 0;
    const int a = Kalibracja::TablicaT1(x + o);
    const int b = Kalibracja::TablicaT2(Kalibracja::Nint(p(NumerParametru::TemperaturaGazu) + 128));
    // Both scalings divide by 128. For example, a = 128 and b = 128 give c = 128 and d = 100.
    const int c = Kalibracja::Nint(a * b / 128.0);
    const int d = Kalibracja::Nint(c * 100 / 128.0);
    // The table result is kept within 70..200 and then averaged over Okno. The settings image
    // takes the average on every call; the controller gets it only after a change of 2 or more.
    const int m = std::clamp(Kalibracja::TablicaT3(d), 70, 200);
    const int sredni =
        Kalibracja::Nint(Kalibracja::SredniaKroczaca(m, WynikiKalibracji.StanSredniejMnoznika, Okno));
    Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikKalibracji] =
        static_cast<std::uint8_t>(std::clamp(sredni, 0, 255));
    if (std::abs(OstatniMnoznik - sredni) >= 2) {
        Otoczenie.Loguj(QStringLiteral("Zmiana mnożnika VEXA - %1").arg(sredni), KoloryLogu::Czerwony);
        OstatniMnoznik = sredni;
        Otoczenie.ZapiszNastawe(NumerNastawy::MnoznikKalibracji, sredni);
    }
}

// --- Steps ---

bool TAutokalibracja::KrokCykl() {
    // Dispatches on the step range. A step's own result becomes the cycle's result and the step is
    // not advanced. Nothing returned means the next step. A test switched off by its option
    // therefore passes through its steps, one per cycle.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    std::optional<bool> wynik;
    if (t.KrokKalibracji >= 0 && t.KrokKalibracji <= 2)
        wynik = KrokTestuNastaw();
    else if (t.KrokKalibracji >= 3 && t.KrokKalibracji <= 5)
        wynik = KrokTestuPodlaczeniaEtapu();
    else if (t.KrokKalibracji >= 6 && t.KrokKalibracji <= 16)
        wynik = KrokWolnychObrotow();
    else {
        // Never reached by the steps; a stray value starts the idle calibration again.
        t.KrokKalibracji = 6;
        return true;
    }
    if (wynik) return *wynik;
    ++t.KrokKalibracji;
    return true;
}

// The fuel chosen here is what PaliwoWlasciwe demands from the next cycle on.
void TAutokalibracja::UstawFaze(int faza, int paliwo) {
    Otoczenie.Transmisja().FazaKalibracji = faza;
    Paliwo = paliwo;
}

// Reference samples of the idle calibration; when there are enough, the reference
// time is worked out and the step is over.
void TAutokalibracja::Probki(bool zbieraj) {
    // Counts CykleOdniesienia cycles. When collecting, each cycle adds the averaged times of n
    // cylinders and updates the sample minimum and maximum. The next call computes the reference
    // time and advances the step itself, because the caller then returns true and KrokCykl does
    // not advance again.
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    const int n =
        std::clamp(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow), 0, TKalibracjaWyniki::Cylindry);
    t.PostepMaksimum = CykleOdniesienia;
    if (t.LicznikCykli < CykleOdniesienia) {
        if (zbieraj)
            for (int i = 0; i < n; ++i) {
                const double v = w.CzasyUsrednione[static_cast<std::size_t>(i)];
                w.MaksimumProbek = std::max(w.MaksimumProbek, v);
                w.MinimumProbek = std::min(w.MinimumProbek, v);
                w.ProbkiCzasow.push_back(v);
            }
        ++t.LicznikCykli;
        ++t.PostepKalibracji;
        return;
    }
    t.LicznikCykli = 0;
    t.PostepKalibracji = 0;
    w.CzasOdniesieniaWolnych = w.ObliczCzasOdniesieniaWolnych(n);
    ++t.KrokKalibracji;
}

// The steps return what the cycle returns, or nothing when the next step follows.

// Steps 0-2: the settings test.
std::optional<bool> TAutokalibracja::KrokTestuNastaw() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    const int n =
        std::clamp(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow), 0, TKalibracjaWyniki::Cylindry);
    switch (t.KrokKalibracji) {
    // Step 0 stores the reference times the deviations are measured against and restarts the cycle
    // counter.
    case 0:
        if (!Wybor.SprawdzenieNastaw) break;
        UstawFaze(1, Benzyna);
        Otoczenie.Loguj(QStringLiteral("TEST NASTAW - rozpoczęcie\n"), KoloryLogu::Fioletowy);
        InicjujSrednie = true;
        w.ZapamietajCzasyOdniesienia();
        t.LicznikCykli = 0;
        break;
    case 1: {
        if (!Wybor.SprawdzenieNastaw) break;
        UstawFaze(1, Benzyna);
        // The first 100 cycles of step 1 each compute and log the deviations and return true. The
        // next cycle breaks out, so KrokCykl moves on to step 2.
        if (t.LicznikCykli >= CykleTestuNastaw) break;
        ++t.LicznikCykli;
        t.PostepKalibracji = t.LicznikCykli;
        w.ObliczOdchylkiTestuNastaw();
        QString linia;
        for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
            linia += QStringLiteral("B%1 = ").arg(i + 1) +
                     Procent(w.OdchylkiNastaw[static_cast<std::size_t>(i)]) + QStringLiteral(" ");
        Otoczenie.Loguj(linia, KoloryLogu::Szary);
        return true;
    }
    case 2: {
        if (!Wybor.SprawdzenieNastaw) break;
        UstawFaze(1, Benzyna);
        // Checks in this order, and the first failure ends the calibration: active petrol injector
        // count against the configured cylinders gives 6, engine speed gives 7, one cylinder gives
        // 12, and the injection type gives 8. Passing all sets stage bit 0.
        LogujWynikiTestuNastaw();
        const double obroty = Otoczenie.Parametr(NumerParametru::Obroty);
        if (w.LiczbaAktywnychWtryskiwaczy() != Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow)) {
            ZakonczKodem(6);
            return false;
        }
        if (obroty < ObrotyTestuMin || obroty > ObrotyTestuMax) {
            ZakonczKodem(7);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const double czas = w.CzasyKoncoweNastaw[static_cast<std::size_t>(i)];
            if (czas == 0 || czas >= CzasMaksymalny ||
                w.OdchylkiNastaw[static_cast<std::size_t>(i)] >= OdchylkaTestuNastaw) {
                // Cylinder is 1-based, so the first cylinder failing stores 1.
                Cylinder = i + 1;
                ZakonczKodem(12);
                return false;
            }
        }
        if (Otoczenie.Nastawa(NumerNastawy::TypWtryskuBenzyny) != t.WykrytyTypWtrysku) {
            ZakonczKodem(8);
            return false;
        }
        ZakonczEtap(0);
        break;
    }
    }
    return std::nullopt;
}

// Steps 3-5: the connection test.
std::optional<bool> TAutokalibracja::KrokTestuPodlaczeniaEtapu() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    switch (t.KrokKalibracji) {
    case 3: {
        if (!Wybor.TestPodlaczenia) break;
        UstawFaze(2, Gaz);
        Otoczenie.Loguj(QStringLiteral("TEST PODŁĄCZENIA - rozpoczęcie"), KoloryLogu::Fioletowy);
        InicjujSrednie = true;
        t.PostepKalibracji = 0;
        // The switching mode is remembered and zeroed only when it is nonzero. The flag then lets
        // PrzywrocNastawe125 restore it at step 5 or at any stop.
        t.ZapamietanaNastawa125 = Otoczenie.Nastawa(NumerNastawy::TrybPrzelaczania);
        if (t.ZapamietanaNastawa125 != 0) {
            Nastawa125Zmieniona = true;
            Otoczenie.ZapiszNastawe(NumerNastawy::TrybPrzelaczania, 0);
        }
        // All gas injectors are switched off and the baseline parameters are taken. The first
        // CyklePauzy cycles then pause, counted as progress.
        Otoczenie.ZadajAktywneWtryskiwacze(0);
        w.PrzygotujTestPodlaczenia({Otoczenie.Parametr(NumerParametru::Obroty),
                                    Otoczenie.Parametr(NumerParametru::Obciazenie),
                                    Otoczenie.Parametr(NumerParametru::CisnienieKolektora),
                                    Otoczenie.Parametr(NumerParametru::CisnienieGazu)});
        LicznikPauzy = CyklePauzy;
        PauzaJakoPostep = true;
        LicznikPomiaru = 0;
        Wtryskiwacz = 0;
        PomiarTrwa = false;
        break;
    }
    case 4:
        if (!Wybor.TestPodlaczenia) break;
        UstawFaze(2, Gaz);
        // Step 4 stays in KrokTestuPodlaczenia, which always returns true and advances the step
        // itself after the last injector.
        return KrokTestuPodlaczenia();
    case 5:
        if (!Wybor.TestPodlaczenia) break;
        UstawFaze(2, Gaz);
        PrzywrocNastawe125();
        LogujWeryfikacjePodlaczenia();
        // The verification log is written first. Any unstable injector then ends the calibration
        // with code 13; otherwise stage bit 1 is set.
        if (!w.NiestabilneWtryskiwacze.empty()) {
            ZakonczKodem(13);
            return false;
        }
        ZakonczEtap(1);
        break;
    }
    return std::nullopt;
}

// Steps 6-16: the idle calibration.
std::optional<bool> TAutokalibracja::KrokWolnychObrotow() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    switch (t.KrokKalibracji) {
    // Step 6 is also where temperature jumps, large time differences and stray steps restart the
    // idle calibration, so everything below is set up again.
    case 6: {
        UstawFaze(3, Benzyna);
        Otoczenie.Loguj(QStringLiteral("KALIBRACJA WOLNE OBROTY - rozpoczęcie\n"), KoloryLogu::Fioletowy);
        Otoczenie.Loguj(
            QStringLiteral("KALIBRACJA WOLNE OBROTY - sprawdzanie skoków temp reduktora - aktywne \n"),
            KoloryLogu::Fioletowy);
        t.KalibracjaFlagaA = t.KalibracjaFlagaB = false;
        InicjujSrednie = true;
        t.PodetapKalibracji = 1;
        t.PostepKalibracji = t.LicznikCykli = 0;
        Otoczenie.ZadajAktywneWtryskiwacze(0);
        w.PrzygotujKalibracjeWolnych();
        t.PostepMaksimum = 999;
        // Starting values depend on the algorithm. Algorithm 0 sets 0 and idle multiplier 120.
        // Algorithm 1 sets 60, clears the blocking and sets idle multiplier 100, with calibration
        // multiplier 180 or 120 for fuel type 0 or 1. Any other algorithm leaves all three
        // unchanged.
        if (Otoczenie.Nastawa(NumerNastawy::AlgorytmSterowania) == 0) {
            Otoczenie.ObrazUstawien()[NumerNastawy::ZasOtwarciaZamknieciaWb] = 0;
            Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikBieguJalowego] = 120;
        } else if (Otoczenie.Nastawa(NumerNastawy::AlgorytmSterowania) == 1) {
            Otoczenie.ObrazUstawien()[NumerNastawy::ZasOtwarciaZamknieciaWb] = 60;
            Otoczenie.ObrazUstawien()[NumerNastawy::BlokadaDotryskow] = 0;
            Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikBieguJalowego] = 100;
            if (Otoczenie.Nastawa(NumerNastawy::RodzajPaliwa) == 0)
                Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikKalibracji] = 180;
            if (Otoczenie.Nastawa(NumerNastawy::RodzajPaliwa) == 1)
                Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikKalibracji] = 120;
        }
        Otoczenie.ObrazUstawien()[NumerNastawy::KorektaBieguJalowego] = 128;
        // Mnoznik takes whatever idle multiplier the image now holds, including a value left
        // unchanged above, and both writes are queued.
        Mnoznik = Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikBieguJalowego];
        ZapisMnoznika2DOczekuje = true;
        ZapisTemperaturOczekuje = true;
        break;
    }
    // Step 7 samples the petrol reference times for CykleOdniesienia cycles, then Probki computes
    // the reference and moves on.
    case 7:
        UstawFaze(3, Benzyna);
        t.PodetapKalibracji = 2;
        Probki(true);
        return true;
    case 8: {
        UstawFaze(3, Gaz);
        t.PodetapKalibracji = 3;
        const bool algorytm1 = Otoczenie.Nastawa(NumerNastawy::AlgorytmSterowania) == 1;
        t.KalibracjaFlagaA = algorytm1;
        if (algorytm1) t.KalibracjaFlagaB = false;
        w.LiczbaTrafien = 0;
        // The injector mask follows the switching mode. Modes 0 and 1 give all injectors or 0x55
        // (every second bit), depending on the option. Mode 2 gives all injectors, and other modes
        // leave the mask as it is. The reference time write is queued for the next cycle.
        const int tryb = Otoczenie.Nastawa(NumerNastawy::TrybPrzelaczania);
        if (tryb == 0 || tryb == 1)
            Otoczenie.ZadajAktywneWtryskiwacze(Wybor.WszystkieWtryskiwaczeJednoczesnie ? 0xFF : 0x55);
        else if (tryb == 2)
            Otoczenie.ZadajAktywneWtryskiwacze(0xFF);
        ZapisKalibracjiOczekuje = true;
        break;
    }
    case 9:
        UstawFaze(3, Gaz);
        t.PodetapKalibracji = 4;
        // Step 9 is the first correction, with the injector mask chosen in step 8.
        return KorektaWolnychObrotow();
    // Steps 10 and 14 only set the substep and pass after one cycle on petrol.
    case 10:
        UstawFaze(3, Benzyna);
        t.PodetapKalibracji = 5;
        break;
    case 11:
        UstawFaze(3, Benzyna);
        t.PodetapKalibracji = 6;
        // Step 11 counts the reference cycles again on petrol without adding samples, then
        // computes the reference time again.
        Probki(false);
        return true;
    case 12:
        UstawFaze(3, Gaz);
        t.PodetapKalibracji = 7;
        // Step 12 enables all injectors and resets the hits for the second correction in step 13.
        Otoczenie.ZadajAktywneWtryskiwacze(0xFF);
        w.LiczbaTrafien = 0;
        break;
    case 13:
        UstawFaze(3, Gaz);
        t.PodetapKalibracji = 8;
        return KorektaWolnychObrotow();
    case 14:
        UstawFaze(3, Benzyna);
        t.PodetapKalibracji = 9;
        break;
    case 15:
        UstawFaze(3, Benzyna);
        t.PodetapKalibracji = 10;
        // Step 15 fills the progress bar and pauses for CyklePauzyKoncowej cycles. Under algorithm
        // 1 it also asks for a new multiplier of 100.
        t.PostepKalibracji = t.PostepMaksimum;
        LicznikPauzy = CyklePauzyKoncowej;
        if (Otoczenie.Nastawa(NumerNastawy::AlgorytmSterowania) == 1) {
            Otoczenie.ZadajNowyMnoznik(100);
        }
        break;
    case 16:
        // The step is not advanced here, so while the calibration stays active every later cycle
        // runs step 16 again.
        ZakonczEtap(2);
        Otoczenie.Zglos(TZdarzenie::KalibracjaZakonczona);
        return true;
    }
    return std::nullopt;
}

bool TAutokalibracja::KrokTestuPodlaczenia() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    const int n =
        std::clamp(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow), 0, TKalibracjaWyniki::Cylindry);
    int& k = Wtryskiwacz;
    // Two states alternate. When idle, the next injector is started or the test ends; when
    // measuring, deviations are counted. After the last configured injector, progress is filled
    // and the step moves to 5.
    if (!PomiarTrwa) {
        if (k >= n) {
            PauzaJakoPostep = false;
            t.PostepKalibracji = t.PostepMaksimum;
            ++t.KrokKalibracji;
            return true;
        }
        w.ZerujSumy();
        w.ZerujSrednieParametrow();
        InicjujSrednie = true;
        PomiarTrwa = true;
        PauzaJakoPostep = true;
        // Only injector k is enabled: k = 2 gives mask 0x04. Averages and sums restart for its
        // measurement.
        Otoczenie.ZadajAktywneWtryskiwacze(1 << k);
        return true;
    }
    // After CyklePomiaru measuring cycles the injector is switched off, a pause follows and the
    // next injector comes.
    if (LicznikPomiaru >= CyklePomiaru) {
        Otoczenie.ZadajAktywneWtryskiwacze(0);
        LicznikPomiaru = 0;
        PomiarTrwa = false;
        LicznikPauzy = CyklePauzy;
        ++k;
        return true;
    }
    ++LicznikPomiaru;
    ++t.PostepKalibracji;
    w.ObliczOdchylkiWtryskiwacza(k);
    const auto& wiersz = w.OdchylkiPodlaczenia[static_cast<std::size_t>(k)];
    QString linia = QStringLiteral("Wtr %1").arg(k + 1);
    for (int i = 0; i < n; ++i)
        linia += QStringLiteral(" ; B%1 = ").arg(i + 1) + Procent(wiersz[static_cast<std::size_t>(i)]) +
                 QStringLiteral(" ");
    linia += QStringLiteral(" ; Obr = ") + Procent(w.OdchylkiParametrow[0]) + QStringLiteral(" Obc = ") +
             Procent(w.OdchylkiParametrow[1]) + QStringLiteral(" CK  = ") + Procent(w.OdchylkiParametrow[2]);
    Otoczenie.Loguj(linia, KoloryLogu::Szary);

    // The injector is unstable when any parameter deviation or any cylinder's time deviation
    // passes its limit. It is recorded 1-based, and the counter jumps to its end so the next cycle
    // closes this injector.
    bool niestabilny = w.OdchylkiParametrow[0] > LimitObrotow || w.OdchylkiParametrow[1] > LimitObciazenia ||
                       w.OdchylkiParametrow[2] > LimitCisnienia;
    for (int i = 0; i < n; ++i)
        niestabilny = niestabilny || wiersz[static_cast<std::size_t>(i)] > LimitCzasu;
    if (niestabilny) {
        w.NiestabilneWtryskiwacze.push_back(k + 1);
        Otoczenie.Loguj(QStringLiteral("\nBrak stabilnej pracy - zmiana wtryskiwacza gazowego\n"),
                        KoloryLogu::Czerwony);
        LicznikPomiaru = CyklePomiaru;
    }
    return true;
}

bool TAutokalibracja::KorektaWolnychObrotow() {
    TTransmisjaBiezaca& t = Otoczenie.Transmisja();
    TKalibracjaWyniki& w = WynikiKalibracji;
    t.PostepMaksimum = CykleProby;
    // After CykleProby cycles the counters restart and false is returned. The step is not
    // advanced, so the correction runs again in the same step with a failed-correction event.
    if (t.LicznikCykli >= CykleProby) {
        t.LicznikCykli = 0;
        t.PostepKalibracji = 0;
        t.Zdarzenia.push_back(TZdarzenia{KodNieudanejKorekty});
        return false;
    }
    // Positive when the current mean time is below the reference. s holds it in hundredths for the
    // step size.
    const double roznica = w.CzasOdniesieniaWolnych - w.SredniCzasBiezacy;
    double s = roznica * 100;
    int m = Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikBieguJalowego];

    // A difference above RoznicaRestartu moves the step back to 6 and returns false.
    if (std::abs(roznica) > RoznicaRestartu) {
        Otoczenie.Loguj(QStringLiteral("Delta > %1 - restart wolnych obrotów").arg(RoznicaRestartu),
                        KoloryLogu::Czerwony);
        t.KrokKalibracji = 6;
        t.Zdarzenia.push_back(TZdarzenia{KodRoznicyCzasow});
        return false;
    }
    // Hits are counted here and reset only at steps 8 and 12, not on a miss. The eleventh hit
    // advances the step and queues a temperature write, while the correction below still runs in
    // this cycle.
    if (std::abs(roznica) < RoznicaTrafienia) {
        Otoczenie.Loguj(QStringLiteral("Delta < %1").arg(RoznicaTrafienia), KoloryLogu::Zielony);
        if (++w.LiczbaTrafien > Trafienia) {
            Otoczenie.Loguj(QStringLiteral("LicznikZgosnośći > %1").arg(Trafienia), KoloryLogu::Zielony);
            t.LicznikCykli = 0;
            t.PostepKalibracji = 0;
            ++t.KrokKalibracji;
            ZapisTemperaturOczekuje = true;
        }
    }
    // The limits are checked on the image value before any correction.
    if (m > MnoznikMax) {
        ZakonczKodem(10);
        return false;
    }
    if (m < MnoznikMin) {
        ZakonczKodem(9);
        return false;
    }
    // Corrects only when the cycle counter is a multiple of Okno: 0, 20, 40 and so on.
    if (t.LicznikCykli % Okno == 0) {
        const double znak = s < 0 ? -1 : 1;
        double a = std::abs(s);
        if (a > 0) {
            // Step size from |s|: above 7 it becomes 3, then above 5 it becomes 2. So 8 gives 3, 6
            // gives 2 and 4 stays 4. After more than 4 hits it is at most 3, after more than 9
            // hits it is 1. The multiplier moves against the sign of s: s = 6 lowers it by 2.
            if (a > 7) a = 3;
            if (a > 5) a = 2;
            if (w.LiczbaTrafien > 4 && a > 3) a = 3;
            if (w.LiczbaTrafien > 9) a = 1;
            s = znak * a;
            m = Kalibracja::Nint(m - s);
        } else {
            s = 0;
        }
        // The multiplier never leaves its limits on its way to the controller:
        // reaching past them ends the calibration at once.
        if (m > MnoznikMax) {
            ZakonczKodem(10);
            return false;
        }
        if (m < MnoznikMin) {
            ZakonczKodem(9);
            return false;
        }
        Mnoznik = m;
        Otoczenie.ObrazUstawien()[NumerNastawy::MnoznikBieguJalowego] = static_cast<std::uint8_t>(m);
        ZapisMnoznika2DOczekuje = true;
    }
    // The step, difference and multiplier are published, the step and multiplier scaled by 0.01,
    // in every correction cycle, including the cycles between corrections.
    t.KrokKorekty = s * 0.01;
    t.RoznicaCzasow = roznica;
    t.MnoznikWolnych = m * 0.01;
    ++t.LicznikCykli;
    ++t.PostepKalibracji;
    return true;
}

// --- Result logs ---

void TAutokalibracja::LogujWynikiTestuNastaw() {
    // Lists all Cylindry cylinders, whatever number of cylinders is configured, followed by the
    // figures step 2 checks.
    const TKalibracjaWyniki& w = WynikiKalibracji;
    Otoczenie.Loguj(QStringLiteral("\n ==== TEST NASTAW WYNIKI ====\n"), KoloryLogu::Zielony);
    QString tekst = QStringLiteral("Odchylenie Bieżący PB - Średni PB\n\n");
    for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
        tekst += QStringLiteral("B%1 = ").arg(i + 1) +
                 Procent(w.OdchylkiNastaw[static_cast<std::size_t>(i)]) + QStringLiteral(" ");
    tekst += QStringLiteral("\n");
    for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
        tekst += QStringLiteral("B%1 = ").arg(i + 1) +
                 QString::number(w.CzasyKoncoweNastaw[static_cast<std::size_t>(i)], 'f', 2) +
                 QStringLiteral(" [ms] ");
    tekst += QStringLiteral("\n\n");
    Otoczenie.Loguj(tekst, KoloryLogu::Fioletowy);
    Otoczenie.Loguj(
        QStringLiteral("Ilość aktywnych wtryskiwaczy benzynowych - %1").arg(w.LiczbaAktywnychWtryskiwaczy()),
        KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral("Ilość ustawionych cylindrów              - %1")
                        .arg(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow)),
                    KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral("Wartość obrotów                          - %1")
                        .arg(Kalibracja::Nint(Otoczenie.Parametr(NumerParametru::Obroty))),
                    KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral("Wykryty typu wtrysku benzyny             - %1")
                        .arg(Otoczenie.Transmisja().WykrytyTypWtrysku),
                    KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral("Ustawiony typu wtrysku benzyny           - %1")
                        .arg(Otoczenie.Nastawa(NumerNastawy::TypWtryskuBenzyny)),
                    KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral(" ============================\n\n"), KoloryLogu::Zielony);
}

// One line per configured injector: its cylinder time deviations and the parameter deviations
// stored for it.
void TAutokalibracja::LogujWeryfikacjePodlaczenia() {
    const TKalibracjaWyniki& w = WynikiKalibracji;
    const int n =
        std::clamp(Otoczenie.Nastawa(NumerNastawy::LiczbaCylindrow), 0, TKalibracjaWyniki::Cylindry);
    Otoczenie.Loguj(QStringLiteral("\n ====         TEST PODŁĄCZENIA WERYFIKACJA WYNIKÓW        ===="),
                    KoloryLogu::Zielony);
    Otoczenie.Loguj(QStringLiteral(" ====               WARTOŚCI ODCHYŁEK                     ====\n"),
                    KoloryLogu::Zielony);
    Otoczenie.Loguj(QStringLiteral(" Cw < %1 % Obr < %2 % Obc < %3 % CK < %4 % CG < %5 %\n")
                        .arg(LimitCzasu)
                        .arg(LimitObrotow)
                        .arg(LimitObciazenia)
                        .arg(LimitCisnienia)
                        .arg(LimitCisnieniaGazu),
                    KoloryLogu::Fioletowy);
    Otoczenie.Loguj(QStringLiteral(" ==== TEST PODŁĄCZENIA ODCHYŁKI % OD BIEŻĄCYCH PARAMETRÓW ====\n\n"),
                    KoloryLogu::Zielony);
    for (int k = 0; k < n; ++k) {
        const auto& wiersz = w.OdchylkiPodlaczenia[static_cast<std::size_t>(k)];
        QString linia = QStringLiteral(" WG%1 - ").arg(k + 1);
        for (int i = 0; i < n; ++i)
            linia += QStringLiteral("B%1 = ").arg(i + 1) + Procent(wiersz[static_cast<std::size_t>(i)]) +
                     QStringLiteral(" ");
        // An injector without a stored result prints the deviations of a default-built parameter
        // set.
        const auto it = w.WynikiPodlaczenia.find(k);
        const TTestPodlaczeniaBiezaceParametry r =
            it != w.WynikiPodlaczenia.end() ? it->second : TTestPodlaczeniaBiezaceParametry{};
        linia += QStringLiteral(" ; Obr = ") + Procent(r.Obroty) + QStringLiteral(" Obc = ") +
                 Procent(r.Obciazenie) + QStringLiteral(" CK  = ") + Procent(r.Cisnienie);
        Otoczenie.Loguj(linia, KoloryLogu::Fioletowy);
    }
    Otoczenie.Loguj(QStringLiteral("\n ============================\n"), KoloryLogu::Zielony);
}
