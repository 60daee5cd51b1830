// The autocalibration: settings test, connection test and idle calibration.
// It runs in the program, one cycle per live reply, and drives the controller
// through request words; nothing here touches the link.
#include "KoloryLogu.h"
#include "TSterownik.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The stage number sent to the controller when a calibration starts; WykonajCyklKalibracji
// compares the stage the controller reports with it to find a calibration still running after a
// restart or a lost link.
constexpr int EtapKalibracjiSterownika = 160;
// Values of WymaganePaliwo: Benzyna must meet operating mode 1 and Gaz operating mode 2 before a
// step may run.
constexpr int Benzyna = 1;
constexpr int Gaz = 2;

// Windows of the engine state.
constexpr double ObrotyMin = 500, ObrotyMax = 1200;
// MAP window checked against parameter 3 unless pressure checks are off; below 0.1 gives waiting
// reason 4 and above 0.8 gives reason 1.
constexpr double CisnienieMin = 0.1, CisnienieMax = 0.8;
constexpr double TemperaturaMax = 110;
// Cycles spent waiting for the wrong fuel before the fuel change is requested again.
constexpr int CyklePaliwa = 200;
// Window of every moving average here; the idle correction also changes the multiplier only on
// every 20th cycle.
constexpr int Okno = 20;

// Settings test.
constexpr int CykleTestuNastaw = 100;
// In step 2 a cylinder fails with code 12 when its end time is zero or at least 49.9, or its
// deviation is at least 5.5.
constexpr double CzasMaksymalny = 49.9;
constexpr double OdchylkaTestuNastaw = 5.5;
// Engine speed window of step 2; leaving it ends the calibration with code 7.
constexpr double ObrotyTestuMin = 600, ObrotyTestuMax = 1200;

// Connection test.
constexpr int CyklePomiaru = 150;
// Cycles each gas injector is measured and cycles of the pause before the next one.
constexpr int CyklePauzy = 80;
// Percent limits of the connection test; the gas pressure limit is only shown in the result log.
constexpr double LimitCzasu = 19, LimitObrotow = 30, LimitObciazenia = 35, LimitCisnienia = 25,
                 LimitCisnieniaGazu = 30;

// Idle calibration.
constexpr int CykleOdniesienia = 200;
// Cycles of one idle correction attempt; after them the step's counter starts over.
constexpr int CykleProby = 320;
// A difference above 5 sends the idle calibration back to step 6, one below 0.007 counts as a hit.
constexpr double RoznicaRestartu = 5;
constexpr double RoznicaTrafienia = 0.007;
constexpr int Trafienia = 10;
// Limits of the idle multiplier: above 250 ends with code 10, below 50 with code 9.
constexpr int MnoznikMin = 50, MnoznikMax = 250;
// Temperature jumps are only checked below 70 degrees, against the moving average plus or minus 5.
constexpr double TemperaturaSkokow = 70, SkokTemperatury = 5;
constexpr int CyklePauzyKoncowej = 5;

// Rounds with Kalibracja::Nint and adds " %", so 12.6 is shown as 13 % if Nint rounds to nearest.
QString Procent(double v) {
    return QString::number(Kalibracja::Nint(v)) + QStringLiteral(" %");
}
} // namespace

// --- Operations ---

void TSterownik::RozpocznijKalibracje(bool sprawdzenieNastaw, bool testPodlaczenia, bool bezKontroliCisnienia,
                                      bool wszystkieWtryskiwaczeJednoczesnie, bool wolneObroty, bool rezerwa1,
                                      bool rezerwa2) {
    // A setting left zeroed by an earlier calibration that never reached its stop
    // (a lost link) goes back before anything else is written.
    PrzywrocNastawe125();

    // Results of any earlier calibration are cleared before the new one begins.
    WynikiKalibracji.ZerujCzasyBiezace();
    WynikiKalibracji.ZerujSrednieParametrow();
    WynikiKalibracji.ZerujSumy();

    KalibracjaAktywna = true;
    InicjujSrednie = false;
    ZapisTemperaturOczekuje = false;
    ZapisMnoznika2DOczekuje = false;
    // A reference-time write left over from an ended calibration must not reach
    // the controller with that calibration's value.
    ZapisKalibracjiOczekuje = false;
    Mnoznik2D = 0;
    IgnorujObroty = IgnorujCisnienie = IgnorujTemperature = false;
    SprawdzenieNastaw = sprawdzenieNastaw;
    TestPodlaczenia = testPodlaczenia;
    KalibracjaWolneObroty = wolneObroty;
    OpcjaRezerwowa1 = rezerwa1;
    OpcjaRezerwowa2 = rezerwa2;
    BezKontroliCisnienia = bezKontroliCisnienia;
    WszystkieWtryskiwaczeJednoczesnie = wszystkieWtryskiwaczeJednoczesnie;

    Transmisja.KrokKalibracji = 0;
    Transmisja.LicznikCykli = 0;
    Transmisja.PostepKalibracji = 0;
    Transmisja.MnoznikBiezacy = 0;
    Transmisja.SredniCzasBenzyny = 0;
    Transmisja.SredniUsrednionyCzasBenzyny = 0;
    LicznikPomiaru = LicznikPauzy = WtryskiwaczTestu = LicznikOczekiwaniaPaliwa = 0;
    WymaganePaliwo = Benzyna;
    OczekiwaniePaliwaZgloszone = PomiarTrwa = PauzaJakoPostep = PauzaZgloszona = false;
    // Starting from setting 55 means SledzMnoznik writes the multiplier only after it moves at
    // least 2 away from the stored setting.
    OstatniMnoznik = V(55);
    CylinderBledu = 0;

    // Asks the controller for calibration stage 160, sounds the buzzer and clears setting 61,
    // whose bits 0 to 7 mark finished stages.
    ZadajEtapKalibracji(EtapKalibracjiSterownika);
    ZadajSygnalBuzera1();
    ZapiszJednaNastawe(61, 0);
    DodajZmiane(6);
}

void TSterownik::ZatrzymajKalibracje() {
    // A second stop does nothing, so the restore and the requests below are sent once per
    // calibration.
    if (!KalibracjaAktywna) return;
    Loguj(QStringLiteral("\n\nKALIBRACJA STOP\n\n"), KoloryLogu::Fioletowy);
    KalibracjaAktywna = false;
    SprawdzenieNastaw = TestPodlaczenia = KalibracjaWolneObroty = false;
    OpcjaRezerwowa1 = OpcjaRezerwowa2 = BezKontroliCisnienia = WszystkieWtryskiwaczeJednoczesnie = false;
    IgnorujObroty = IgnorujCisnienie = IgnorujTemperature = false;
    // Nothing of this calibration may be written after its end.
    ZapisKalibracjiOczekuje = ZapisTemperaturOczekuje = ZapisMnoznika2DOczekuje = false;
    Transmisja.KrokKalibracji = 0;
    Transmisja.LicznikCykli = 0;
    Transmisja.PostepKalibracji = 0;
    // Setting 125 is restored before the controller leaves calibration mode; then settings and the
    // multiplier map are read back and all eight injectors are enabled again with mask 0xFF.
    PrzywrocNastawe125();
    ZadajEtapKalibracji(0);
    UstawFlage(Zadanie::OdczytNastaw);
    UstawFlage(Zadanie::OdczytMapyMnoznika);
    ZadajAktywneWtryskiwacze(0xFF);
}

// Answers 0, 1 and 2 make the engine speed, pressure or temperature window ignored for the rest of
// this calibration; any other answer changes nothing.
void TSterownik::UstawOdpowiedzKalibracji(int odpowiedz) {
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

void TSterownik::ZadajEtapKalibracji(int etap) {
    // Only the low byte is sent, so 160 stays 160 while 256 would become 0.
    NumerEtapuKalibracji = etap & 0xFF;
    UstawFlage(Zadanie::EtapKalibracji);
}

void TSterownik::ZakonczEtapKalibracji(int n) {
    Loguj(QStringLiteral("\n\n--------------> Etap kalibracji zakończony - %1\n\n").arg(n),
          KoloryLogu::Zielony);
    // Stage n sets bit n of setting 61, e.g. n = 2 ORs in 4; stages outside 0 to 7 are only
    // logged.
    if (n < 0 || n > 7) return;
    ZapiszJednaNastawe(61, V(61) | (1 << n));
}

void TSterownik::ZakonczKalibracjeKodem(int kod) {
    // The code is stored before the event so handlers of KalibracjaPrzerwana can read it.
    Transmisja.KodZakonczeniaKalibracji = kod;
    ZglosZdarzenie(TZdarzenie::KalibracjaPrzerwana);
    ZatrzymajKalibracje();
}

void TSterownik::ZmianaPaliwaKalibracji() {
    Loguj(QStringLiteral("Zmiana paliwa podczas kalibracji"), KoloryLogu::Niebieski);
    UstawFlage(Zadanie::ZmianaTrybuPracy);
}

void TSterownik::PrzywrocNastawe125() {
    // The saved value is written back once; step 3 sets the flag only when it zeroed a nonzero
    // setting.
    if (!Nastawa125Zmieniona) return;
    Nastawa125Zmieniona = false;
    if (Transmisja.ZapamietanaNastawa125 != 0) ZapiszJednaNastawe(125, Transmisja.ZapamietanaNastawa125);
}

// --- One cycle ---

void TSterownik::WykonajCyklKalibracji(int etapSterownika) {
    TTransmisjaBiezaca& t = Transmisja;
    if (!KalibracjaAktywna) {
        // The controller is still in its calibration mode (the program was closed
        // or the link lost during a calibration): take it out.
        if (etapSterownika == EtapKalibracjiSterownika) {
            // The flag is raised first because ZatrzymajKalibracje returns at once when no
            // calibration is active.
            KalibracjaAktywna = true;
            ZatrzymajKalibracje();
        }
        return;
    }
    auto p = [this](int id) { return Parametry[static_cast<std::size_t>(id)].Wartosc; };

    // Each cycle starts with no waiting reason and no phase; the step that runs sets the phase
    // again.
    t.PowodOczekiwania = -1;
    t.FazaKalibracji = 0;

    // End conditions: the last that holds decides the code.
    int kod = -1;
    // Every check runs and the last true one wins, so a stopped engine with the ignition not in
    // state 2 ends with code 2, and status bit B2.5 overrides everything with 5.
    if (t.StanStacyjki != 2) kod = 3;
    if (!(p(1) > 0)) kod = 2;
    if (t.StatusB3Bit2) kod = 0;
    if (t.StatusB2Bit5) kod = 5;
    if (kod >= 0) {
        ZakonczKalibracjeKodem(kod);
        return;
    }

    // Multiplier tracking runs from step 6 under control algorithm 1 on gas, before the fuel
    // check, so it keeps running in cycles that then wait.
    if (t.KrokKalibracji >= 6 && V(63) == 1 && WymaganePaliwo == Gaz &&
        (t.TrybPracy == 2 || t.TrybPracy == 4))
        SledzMnoznik();

    if (!PaliwoKalibracjiWlasciwe()) return;
    const double cisnienie = p(3), temperatura = p(5);
    UstawPowodOczekiwaniaKalibracji(p(1), cisnienie, temperatura);
    // The question event is raised every cycle that gets this far, also with reason -1, so its
    // handlers always see the current waiting reason.
    ZglosZdarzenie(TZdarzenie::PytanieKalibracji);
    if (t.PowodOczekiwania >= 0) return;
    if (PauzaKalibracji()) return;

    // The measurement runs before the jump check, so the temperature average compared there
    // already holds this cycle's sample.
    PomiarKalibracji();
    const bool skok = SkokTemperaturyKalibracji(temperatura);
    // A jump found above queues the temperature write, and ZapisyKalibracji performs it in this
    // same cycle.
    if (ZapisyKalibracji(cisnienie)) return;
    if (skok) return;
    // A step can end the calibration, so progress is reported only while it is still active.
    if (!KrokKalibracjiCykl() || !KalibracjaAktywna) return;
    PostepCykluKalibracji();
}

// The fuel the step asks for: until the engine runs on it, the cycle switches
// fuel and waits.
bool TSterownik::PaliwoKalibracjiWlasciwe() {
    TTransmisjaBiezaca& t = Transmisja;
    const bool paliwo =
        (WymaganePaliwo == Benzyna && t.TrybPracy == 1) || (WymaganePaliwo == Gaz && t.TrybPracy == 2);
    if (!paliwo) {
        // While waiting, the event list holds only event 19.
        t.Zdarzenia.assign(1, TZdarzenia{19});
        if (!OczekiwaniePaliwaZgloszone) {
            Loguj(QStringLiteral("\nOczekiwanie na poprawne paliwo kalibracji\n"), KoloryLogu::Szary);
            OczekiwaniePaliwaZgloszone = true;
        }
        // The first waiting cycle requests a fuel change when the engine is in mode 1 or 2; after
        // that the request repeats each time the counter passes 200, about every 201 cycles.
        if ((t.TrybPracy == 1 || t.TrybPracy == 2) && LicznikOczekiwaniaPaliwa == 0) ZmianaPaliwaKalibracji();
        if (++LicznikOczekiwaniaPaliwa > CyklePaliwa) {
            Loguj(QStringLiteral("\nLicznik oczekiwania - przekroczny\n"), KoloryLogu::Czerwony);
            LicznikOczekiwaniaPaliwa = 0;
            ZmianaPaliwaKalibracji();
        }
        return false;
    }
    OczekiwaniePaliwaZgloszone = false;
    LicznikOczekiwaniaPaliwa = 0;
    return true;
}

// Windows of engine speed, MAP and reducer temperature: the first one left gives
// the waiting reason.
void TSterownik::UstawPowodOczekiwaniaKalibracji(double obroty, double cisnienie, double temperatura) {
    TTransmisjaBiezaca& t = Transmisja;
    // Only the first window left sets the reason: speed is checked before pressure, pressure
    // before temperature.
    if (!IgnorujObroty) {
        if (obroty > ObrotyMax)
            t.PowodOczekiwania = 0;
        else if (obroty < ObrotyMin)
            t.PowodOczekiwania = 3;
    }
    if (t.PowodOczekiwania < 0 && !IgnorujCisnienie && !BezKontroliCisnienia) {
        if (cisnienie > CisnienieMax)
            t.PowodOczekiwania = 1;
        else if (cisnienie < CisnienieMin)
            t.PowodOczekiwania = 4;
    }
    if (t.PowodOczekiwania < 0 && !IgnorujTemperature) {
        const int v8 = V(8);
        // The lower temperature bound follows setting 8: 50 for value 0, 20 for value 1, otherwise
        // 0; the upper bound is always 110.
        const double dolna = v8 == 0 ? 50 : v8 == 1 ? 20 : 0;
        if (temperatura < dolna)
            t.PowodOczekiwania = 2;
        else if (temperatura > TemperaturaMax)
            t.PowodOczekiwania = 5;
    }
}

bool TSterownik::PauzaKalibracji() {
    TTransmisjaBiezaca& t = Transmisja;
    // Each pause cycle uses up one count and skips the rest of the cycle; with PauzaJakoPostep the
    // pause still counts as progress of phase 2.
    if (LicznikPauzy > 0) {
        --LicznikPauzy;
        if (!PauzaZgloszona) {
            Loguj(QStringLiteral("\nPAUZA KALIBRACJI\n"), KoloryLogu::Czerwony);
            PauzaZgloszona = true;
        }
        if (PauzaJakoPostep) {
            t.FazaKalibracji = 2;
            ++t.PostepKalibracji;
            ZglosZdarzenie(TZdarzenie::PostepKalibracji);
        }
        return true;
    }
    PauzaZgloszona = false;
    return false;
}

void TSterownik::PomiarKalibracji() {
    TTransmisjaBiezaca& t = Transmisja;
    auto p = [this](int id) { return Parametry[static_cast<std::size_t>(id)].Wartosc; };
    TKalibracjaWyniki& w = WynikiKalibracji;
    // Cylinder i's time comes from live parameter 13 + 2i, so cylinders 1 to 8 read parameters 13,
    // 15, up to 27.
    for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
        w.CzasyBiezace[static_cast<std::size_t>(i)] = p(13 + 2 * i);
    // Steps ask for fresh averages by raising InicjujSrednie; the reset happens here, once, at the
    // next measurement.
    if (InicjujSrednie) {
        InicjujSrednie = false;
        Loguj(QStringLiteral("Inicjalizacja średnich kalibracji"), KoloryLogu::Szary);
        w.ZerujSrednieParametrow();
        w.ZerujSumy();
    }
    // Live parameters 1 to 5 are averaged, so index 4 holds the reducer temperature used by the
    // jump check.
    for (int i = 0; i < 5; ++i) {
        TSredniaKroczaca& s = w.SrednieParametrow[static_cast<std::size_t>(i)];
        s.Srednia = SredniaKroczaca(p(i + 1), s.Stan, Okno);
    }
    for (std::size_t i = 0; i < w.CzasyUsrednione.size(); ++i)
        w.CzasyUsrednione[i] = SredniaKroczaca(w.CzasyBiezace[i], w.StanyCzasow[i], Okno);
    // Mean times are taken over the number of cylinders in setting 1.
    const int n = V(1);
    w.ObliczSredniCzasBiezacy(n);
    w.ObliczSredniCzasUsredniony(n);
    t.CzasOdniesienia = w.CzasOdniesieniaWolnych;
    t.SredniCzasBenzyny = w.SredniCzasBiezacy;
    t.SredniUsrednionyCzasBenzyny = w.SredniUsrednionyCzas;
    t.MnoznikBiezacy = ObrazUstawien[55];
}

// A reducer still warming up changes the mixture: a jump starts the idle calibration again.
bool TSterownik::SkokTemperaturyKalibracji(double temperatura) {
    TTransmisjaBiezaca& t = Transmisja;
    // Jumps matter only from step 6 on and only while the reducer is below 70 degrees.
    if (t.KrokKalibracji < 6 || temperatura >= TemperaturaSkokow) return false;
    TSredniaKroczaca& s = WynikiKalibracji.SrednieParametrow[4];
    bool skok = false;
    if (temperatura < s.Srednia - SkokTemperatury) {
        Loguj(QStringLiteral("\nTemp reduktora spadła o >= 5 stopni - powrót \n"), KoloryLogu::Czerwony);
        t.Zdarzenia.push_back(TZdarzenia{900});
        skok = true;
    } else if (temperatura > s.Srednia + SkokTemperatury) {
        Loguj(QStringLiteral("\nTemp reduktora wzrosła o >= 5 stopni - powrót \n"), KoloryLogu::Czerwony);
        t.Zdarzenia.push_back(TZdarzenia{901});
        skok = true;
    }
    if (skok) {
        // The idle calibration starts again at step 6 with the average set to the current
        // temperature and a temperature write queued.
        t.KrokKalibracji = 6;
        s.Srednia = temperatura;
        InicjujSrednie = true;
        ZapisTemperaturOczekuje = true;
    }
    return skok;
}

// Pending writes of the results; true when one of them ends the cycle.
bool TSterownik::ZapisyKalibracji(double cisnienie) {
    auto p = [this](int id) { return Parametry[static_cast<std::size_t>(id)].Wartosc; };
    if (ZapisKalibracjiOczekuje) {
        ZapisKalibracjiOczekuje = false;
        Loguj(QStringLiteral("\n\nZapis kalibracja\n\n"), KoloryLogu::Purpurowy);
        // The reference time is scaled by 2000, rounded and held to 16 bits, then split low byte
        // to 52 and high byte to 53; 3.5 gives 7000 = 0x1B58, so 52 = 0x58 and 53 = 0x1B. This
        // write does not end the cycle.
        const int czas =
            std::clamp(Kalibracja::Nint(2000 * WynikiKalibracji.CzasOdniesieniaWolnych), 0, 0xFFFF);
        ObrazUstawien[52] = static_cast<std::uint8_t>(czas & 0xFF);
        ObrazUstawien[53] = static_cast<std::uint8_t>(czas >> 8);
        ZapiszNastawyGrupowo(0, 256);
        UstawFlage(Zadanie::OdczytNastaw);
    }
    if (ZapisTemperaturOczekuje) {
        ZapisTemperaturOczekuje = false;
        Loguj(QStringLiteral("\n\nZapis temperatury i ciśnienia kalibracji\n\n"), KoloryLogu::Purpurowy);
        const auto bajt = [](double v) {
            return static_cast<std::uint8_t>(std::clamp(Kalibracja::Nint(v), 0, 255));
        };
        // Gas and reducer temperatures are stored with offset 128 and gas pressure and MAP times
        // 100, so a gas temperature of 40 becomes 168 and a MAP of 0.35 becomes 35; only MAP is
        // masked instead of clamped.
        ObrazUstawien[48] = bajt(p(6) + 128);
        ObrazUstawien[49] = bajt(p(4) * 100);
        ObrazUstawien[50] = bajt(p(5) + 128);
        ObrazUstawien[51] = static_cast<std::uint8_t>(Kalibracja::Nint(cisnienie * 100) & 0xFF);
        ZapiszNastawyGrupowo(0, 256);
        UstawFlage(Zadanie::OdczytNastaw);
        return true;
    }
    if (ZapisMnoznika2DOczekuje) {
        ZapisMnoznika2DOczekuje = false;
        // The multiplier goes both into image byte 65 and into setting 54, kept between 50 and
        // 250.
        const int m = std::clamp(Mnoznik2D, MnoznikMin, MnoznikMax);
        ObrazUstawien[65] = static_cast<std::uint8_t>(m);
        ZapiszJednaNastawe(54, m);
        MnoznikKalibracji = m;
        UstawFlage(Zadanie::MnoznikKalibracji);
        return true;
    }
    return false;
}

// The progress figures of the phase the step ran in.
void TSterownik::PostepCykluKalibracji() {
    TTransmisjaBiezaca& t = Transmisja;
    switch (t.FazaKalibracji) {
    case 1:
        t.PostepMaksimum = 100;
        t.PostepMinimum = 0;
        t.PodetapKalibracji = 0;
        t.LiczbaPodetapow = 0;
        break;
    case 2:
        // Phase 2 maximum counts two measuring stretches per cylinder plus one more; 4 cylinders
        // give 4 * 150 * 2 + 150 = 1350.
        t.PostepMaksimum = std::clamp(V(1), 0, 8) * CyklePomiaru * 2 + CyklePomiaru;
        t.PostepMinimum = 0;
        t.PodetapKalibracji = 0;
        t.LiczbaPodetapow = 0;
        break;
    case 3:
        t.PostepMinimum = 0;
        t.LiczbaPodetapow = 10;
        break;
    default:
        return;
    }
    // Overall progress is ten per step, so step 8 shows 80.
    t.PostepOgolny = t.KrokKalibracji * 10;
    ZglosZdarzenie(TZdarzenie::PostepKalibracji);
}

void TSterownik::SledzMnoznik() {
    auto p = [this](int id) { return Parametry[static_cast<std::size_t>(id)].Wartosc; };
    // Gas pressure plus MAP times 100 picks the first table entry; below 200 it is shifted by 50,
    // unless setting 0 is 1 (shift V(7) + 30) or 2 (no shift).
    const int x = Kalibracja::Nint((p(4) + p(3)) * 100);
    int o = x < 200 ? 50 : 0;
    if (V(0) == 1) o = V(7) + 30;
    if (V(0) == 2) o = 0;
    const int a = Kalibracja::TablicaT1(x + o);
    const int b = Kalibracja::TablicaT2(Kalibracja::Nint(p(6) + 128));
    // The two table values are combined as a * b / 128 and scaled by 100 / 128; with a = b = 128
    // this gives c = 128 and d = 100.
    const int c = Kalibracja::Nint(a * b / 128.0);
    const int d = Kalibracja::Nint(c * 100 / 128.0);
    const int m = std::clamp(Kalibracja::TablicaT3(d), 70, 200);
    const int sredni = Kalibracja::Nint(SredniaKroczaca(m, WynikiKalibracji.StanSredniejMnoznika, Okno));
    // Image byte 55 takes every new average, but setting 55 is written only when it moved at least
    // 2 from the last value sent.
    ObrazUstawien[55] = static_cast<std::uint8_t>(std::clamp(sredni, 0, 255));
    if (std::abs(OstatniMnoznik - sredni) >= 2) {
        Loguj(QStringLiteral("Zmiana mnożnika VEXA - %1").arg(sredni), KoloryLogu::Czerwony);
        OstatniMnoznik = sredni;
        ZapiszJednaNastawe(55, sredni);
    }
}

// --- Steps ---

bool TSterownik::KrokKalibracjiCykl() {
    TTransmisjaBiezaca& t = Transmisja;
    std::optional<bool> wynik;
    // Each step range has its own method; an empty result means the step is done and the next one
    // follows in the same call.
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

void TSterownik::UstawFazeKalibracji(int faza, int paliwo) {
    Transmisja.FazaKalibracji = faza;
    WymaganePaliwo = paliwo;
}

// Reference samples of the idle calibration; when there are enough, the reference
// time is worked out and the step is over.
void TSterownik::ProbkiKalibracji(bool zbieraj) {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    // Samples are taken from at most Cylindry cylinders, whatever setting 1 holds.
    const int n = std::clamp(V(1), 0, TKalibracjaWyniki::Cylindry);
    t.PostepMaksimum = CykleOdniesienia;
    // For 200 cycles the averaged times are collected when zbieraj is set; on the next cycle the
    // reference time is worked out and the step moves on. Step 11 passes false, so it only waits
    // out the cycles before the reference is worked out again.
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
std::optional<bool> TSterownik::KrokTestuNastaw() {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    const int n = std::clamp(V(1), 0, TKalibracjaWyniki::Cylindry);
    // A test that was not asked for breaks out at once, so its steps run through without doing
    // anything.
    switch (t.KrokKalibracji) {
    case 0:
        if (!SprawdzenieNastaw) break;
        UstawFazeKalibracji(1, Benzyna);
        Loguj(QStringLiteral("TEST NASTAW - rozpoczęcie\n"), KoloryLogu::Fioletowy);
        InicjujSrednie = true;
        w.ZapamietajCzasyOdniesienia();
        t.LicznikCykli = 0;
        break;
    case 1: {
        if (!SprawdzenieNastaw) break;
        UstawFazeKalibracji(1, Benzyna);
        // Each of the 100 counting cycles returns true and keeps step 1; after them the break
        // moves on to step 2.
        if (t.LicznikCykli >= CykleTestuNastaw) break;
        ++t.LicznikCykli;
        t.PostepKalibracji = t.LicznikCykli;
        w.ObliczOdchylkiTestuNastaw();
        QString linia;
        for (int i = 0; i < TKalibracjaWyniki::Cylindry; ++i)
            linia += QStringLiteral("B%1 = ").arg(i + 1) +
                     Procent(w.OdchylkiNastaw[static_cast<std::size_t>(i)]) + QStringLiteral(" ");
        Loguj(linia, KoloryLogu::Szary);
        return true;
    }
    case 2: {
        if (!SprawdzenieNastaw) break;
        UstawFazeKalibracji(1, Benzyna);
        LogujWynikiTestuNastaw();
        const double obroty = Parametry[1].Wartosc;
        // Checks run in this order: injector count against setting 1 (code 6), engine speed 600 to
        // 1200 (code 7), each cylinder's time and deviation (code 12, with the 1-based cylinder
        // kept), injection type (code 8).
        if (w.LiczbaAktywnychWtryskiwaczy() != V(1)) {
            ZakonczKalibracjeKodem(6);
            return false;
        }
        if (obroty < ObrotyTestuMin || obroty > ObrotyTestuMax) {
            ZakonczKalibracjeKodem(7);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const double czas = w.CzasyKoncoweNastaw[static_cast<std::size_t>(i)];
            if (czas == 0 || czas >= CzasMaksymalny ||
                w.OdchylkiNastaw[static_cast<std::size_t>(i)] >= OdchylkaTestuNastaw) {
                CylinderBledu = i + 1;
                ZakonczKalibracjeKodem(12);
                return false;
            }
        }
        if (V(4) != t.WykrytyTypWtrysku) {
            ZakonczKalibracjeKodem(8);
            return false;
        }
        ZakonczEtapKalibracji(0);
        break;
    }
    }
    return std::nullopt;
}

// Steps 3-5: the connection test.
std::optional<bool> TSterownik::KrokTestuPodlaczeniaEtapu() {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    switch (t.KrokKalibracji) {
    case 3: {
        if (!TestPodlaczenia) break;
        UstawFazeKalibracji(2, Gaz);
        Loguj(QStringLiteral("TEST PODŁĄCZENIA - rozpoczęcie"), KoloryLogu::Fioletowy);
        InicjujSrednie = true;
        t.PostepKalibracji = 0;
        // Setting 125 is saved and zeroed for the test; step 5 or the next stop or start writes it
        // back.
        t.ZapamietanaNastawa125 = V(125);
        if (t.ZapamietanaNastawa125 != 0) {
            Nastawa125Zmieniona = true;
            ZapiszJednaNastawe(125, 0);
        }
        // All gas injectors are turned off, the baseline is taken from live parameters 1 to 4, and
        // an 80-cycle pause counted as progress comes first.
        ZadajAktywneWtryskiwacze(0);
        w.PrzygotujTestPodlaczenia(
            {Parametry[1].Wartosc, Parametry[2].Wartosc, Parametry[3].Wartosc, Parametry[4].Wartosc});
        LicznikPauzy = CyklePauzy;
        PauzaJakoPostep = true;
        LicznikPomiaru = 0;
        WtryskiwaczTestu = 0;
        PomiarTrwa = false;
        break;
    }
    case 4:
        if (!TestPodlaczenia) break;
        UstawFazeKalibracji(2, Gaz);
        return KrokTestuPodlaczenia();
    case 5:
        if (!TestPodlaczenia) break;
        UstawFazeKalibracji(2, Gaz);
        PrzywrocNastawe125();
        LogujWeryfikacjePodlaczenia();
        // Any injector marked unstable in step 4 ends with code 13; otherwise stage 1 is recorded.
        if (!w.NiestabilneWtryskiwacze.empty()) {
            ZakonczKalibracjeKodem(13);
            return false;
        }
        ZakonczEtapKalibracji(1);
        break;
    }
    return std::nullopt;
}

// Steps 6-16: the idle calibration.
std::optional<bool> TSterownik::KrokWolnychObrotow() {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    switch (t.KrokKalibracji) {
    case 6: {
        UstawFazeKalibracji(3, Benzyna);
        Loguj(QStringLiteral("KALIBRACJA WOLNE OBROTY - rozpoczęcie\n"), KoloryLogu::Fioletowy);
        Loguj(QStringLiteral("KALIBRACJA WOLNE OBROTY - sprawdzanie skoków temp reduktora - aktywne \n"),
              KoloryLogu::Fioletowy);
        t.KalibracjaFlagaA = t.KalibracjaFlagaB = false;
        InicjujSrednie = true;
        t.PodetapKalibracji = 1;
        t.PostepKalibracji = t.LicznikCykli = 0;
        ZadajAktywneWtryskiwacze(0);
        w.PrzygotujKalibracjeWolnych();
        t.PostepMaksimum = 999;
        // Control algorithm 0 and 1 start from different image values, and for algorithm 1 setting
        // 8 picks the starting multiplier 180 or 120.
        if (V(63) == 0) {
            ObrazUstawien[24] = 0;
            ObrazUstawien[54] = 120;
        } else if (V(63) == 1) {
            ObrazUstawien[24] = 60;
            ObrazUstawien[29] = 0;
            ObrazUstawien[54] = 100;
            if (V(8) == 0) ObrazUstawien[55] = 180;
            if (V(8) == 1) ObrazUstawien[55] = 120;
        }
        ObrazUstawien[56] = 128;
        // The queued writes run in ZapisyKalibracji of the next cycle, because it runs before the
        // step.
        Mnoznik2D = ObrazUstawien[54];
        ZapisMnoznika2DOczekuje = true;
        ZapisTemperaturOczekuje = true;
        break;
    }
    case 7:
        UstawFazeKalibracji(3, Benzyna);
        t.PodetapKalibracji = 2;
        ProbkiKalibracji(true);
        return true;
    case 8: {
        UstawFazeKalibracji(3, Gaz);
        t.PodetapKalibracji = 3;
        const bool algorytm1 = V(63) == 1;
        t.KalibracjaFlagaA = algorytm1;
        if (algorytm1) t.KalibracjaFlagaB = false;
        w.LiczbaTrafien = 0;
        const int tryb = V(125);
        // Switch-over mode 0 or 1 enables all injectors or, with mask 0x55, injectors 1, 3, 5 and
        // 7; mode 2 enables all; other values keep the mask.
        if (tryb == 0 || tryb == 1)
            ZadajAktywneWtryskiwacze(WszystkieWtryskiwaczeJednoczesnie ? 0xFF : 0x55);
        else if (tryb == 2)
            ZadajAktywneWtryskiwacze(0xFF);
        ZapisKalibracjiOczekuje = true;
        break;
    }
    case 9:
        UstawFazeKalibracji(3, Gaz);
        t.PodetapKalibracji = 4;
        return KorektaWolnychObrotow();
    case 10:
        UstawFazeKalibracji(3, Benzyna);
        t.PodetapKalibracji = 5;
        break;
    case 11:
        UstawFazeKalibracji(3, Benzyna);
        t.PodetapKalibracji = 6;
        ProbkiKalibracji(false);
        return true;
    case 12:
        UstawFazeKalibracji(3, Gaz);
        t.PodetapKalibracji = 7;
        ZadajAktywneWtryskiwacze(0xFF);
        w.LiczbaTrafien = 0;
        break;
    case 13:
        UstawFazeKalibracji(3, Gaz);
        t.PodetapKalibracji = 8;
        return KorektaWolnychObrotow();
    case 14:
        UstawFazeKalibracji(3, Benzyna);
        t.PodetapKalibracji = 9;
        break;
    case 15:
        UstawFazeKalibracji(3, Benzyna);
        t.PodetapKalibracji = 10;
        // Progress is shown full and a 5-cycle pause runs before step 16; under algorithm 1 a new
        // multiplier of 100 is requested.
        t.PostepKalibracji = t.PostepMaksimum;
        LicznikPauzy = CyklePauzyKoncowej;
        if (V(63) == 1) {
            NowyMnoznik = 100;
            UstawFlage(Zadanie::NowyMnoznik);
        }
        break;
    case 16:
        // Stage 2 is recorded in setting 61 and the end of the calibration is reported.
        ZakonczEtapKalibracji(2);
        ZglosZdarzenie(TZdarzenie::KalibracjaZakonczona);
        return true;
    }
    return std::nullopt;
}

bool TSterownik::KrokTestuPodlaczenia() {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    const int n = std::clamp(V(1), 0, TKalibracjaWyniki::Cylindry);
    int& k = WtryskiwaczTestu;
    // Each injector goes through start, 150 measuring cycles, stop and an 80-cycle pause; with 4
    // cylinders injectors 0 to 3 are enabled alone by masks 0x01, 0x02, 0x04 and 0x08.
    if (!PomiarTrwa) {
        if (k >= n) {
            PauzaJakoPostep = false;
            t.PostepKalibracji = t.PostepMaksimum;
            // The step is advanced here, so true is returned to keep KrokKalibracjiCykl from
            // adding another one.
            ++t.KrokKalibracji;
            return true;
        }
        w.ZerujSumy();
        w.ZerujSrednieParametrow();
        InicjujSrednie = true;
        PomiarTrwa = true;
        PauzaJakoPostep = true;
        ZadajAktywneWtryskiwacze(1 << k);
        return true;
    }
    if (LicznikPomiaru >= CyklePomiaru) {
        ZadajAktywneWtryskiwacze(0);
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
    Loguj(linia, KoloryLogu::Szary);

    // An injector is unstable when speed, load or MAP deviate more than 30, 35 or 25 percent, or
    // any cylinder time more than 19 percent.
    bool niestabilny = w.OdchylkiParametrow[0] > LimitObrotow || w.OdchylkiParametrow[1] > LimitObciazenia ||
                       w.OdchylkiParametrow[2] > LimitCisnienia;
    for (int i = 0; i < n; ++i)
        niestabilny = niestabilny || wiersz[static_cast<std::size_t>(i)] > LimitCzasu;
    if (niestabilny) {
        w.NiestabilneWtryskiwacze.push_back(k + 1);
        Loguj(QStringLiteral("\nBrak stabilnej pracy - zmiana wtryskiwacza gazowego\n"),
              KoloryLogu::Czerwony);
        // Setting the counter to its end stops this injector's measurement on the next cycle.
        LicznikPomiaru = CyklePomiaru;
    }
    return true;
}

bool TSterownik::KorektaWolnychObrotow() {
    TTransmisjaBiezaca& t = Transmisja;
    TKalibracjaWyniki& w = WynikiKalibracji;
    t.PostepMaksimum = CykleProby;
    // After 320 cycles without finishing, the counter starts over with event 903 and the step
    // stays the same.
    if (t.LicznikCykli >= CykleProby) {
        t.LicznikCykli = 0;
        t.PostepKalibracji = 0;
        t.Zdarzenia.push_back(TZdarzenia{903});
        return false;
    }
    const double roznica = w.CzasOdniesieniaWolnych - w.SredniCzasBiezacy;
    double s = roznica * 100;
    int m = ObrazUstawien[54];

    if (std::abs(roznica) > RoznicaRestartu) {
        Loguj(QStringLiteral("Delta > %1 - restart wolnych obrotów").arg(RoznicaRestartu),
              KoloryLogu::Czerwony);
        t.KrokKalibracji = 6;
        t.Zdarzenia.push_back(TZdarzenia{902});
        return false;
    }
    if (std::abs(roznica) < RoznicaTrafienia) {
        Loguj(QStringLiteral("Delta < %1").arg(RoznicaTrafienia), KoloryLogu::Zielony);
        // Hits are not reset by a miss here, only by steps 8 and 12, so the 11th hit of the step
        // moves it on and queues a temperature write.
        if (++w.LiczbaTrafien > Trafienia) {
            Loguj(QStringLiteral("LicznikZgosnośći > %1").arg(Trafienia), KoloryLogu::Zielony);
            t.LicznikCykli = 0;
            t.PostepKalibracji = 0;
            ++t.KrokKalibracji;
            ZapisTemperaturOczekuje = true;
        }
    }
    // A multiplier already out of limits ends the calibration before any correction.
    if (m > MnoznikMax) {
        ZakonczKalibracjeKodem(10);
        return false;
    }
    if (m < MnoznikMin) {
        ZakonczKalibracjeKodem(9);
        return false;
    }
    // The multiplier moves only on cycles 0, 20, 40 and so on; in between only the figures below
    // change.
    if (t.LicznikCykli % Okno == 0) {
        const double znak = s < 0 ? -1 : 1;
        double a = std::abs(s);
        if (a > 0) {
            // The step size follows the difference: 0.09 gives s = 9 and a step of 3, 0.06 gives 6
            // and a step of 2, smaller values stay as they are; after more than 4 hits a step is
            // at most 3, after more than 9 it is 1.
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
            ZakonczKalibracjeKodem(10);
            return false;
        }
        if (m < MnoznikMin) {
            ZakonczKalibracjeKodem(9);
            return false;
        }
        Mnoznik2D = m;
        ObrazUstawien[54] = static_cast<std::uint8_t>(m);
        ZapisMnoznika2DOczekuje = true;
    }
    // Correction step, time difference and multiplier are published in the units the controller
    // uses, so m = 120 shows as 1.2.
    t.KrokKorekty = s * 0.01;
    t.RoznicaCzasow = roznica;
    t.MnoznikWolnych = m * 0.01;
    ++t.LicznikCykli;
    ++t.PostepKalibracji;
    return true;
}

// --- Result logs ---

void TSterownik::LogujWynikiTestuNastaw() {
    const TKalibracjaWyniki& w = WynikiKalibracji;
    Loguj(QStringLiteral("\n ==== TEST NASTAW WYNIKI ====\n"), KoloryLogu::Zielony);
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
    Loguj(tekst, KoloryLogu::Fioletowy);
    Loguj(
        QStringLiteral("Ilość aktywnych wtryskiwaczy benzynowych - %1").arg(w.LiczbaAktywnychWtryskiwaczy()),
        KoloryLogu::Fioletowy);
    Loguj(QStringLiteral("Ilość ustawionych cylindrów              - %1").arg(V(1)), KoloryLogu::Fioletowy);
    Loguj(QStringLiteral("Wartość obrotów                          - %1")
              .arg(Kalibracja::Nint(Parametry[1].Wartosc)),
          KoloryLogu::Fioletowy);
    Loguj(QStringLiteral("Wykryty typu wtrysku benzyny             - %1").arg(Transmisja.WykrytyTypWtrysku),
          KoloryLogu::Fioletowy);
    Loguj(QStringLiteral("Ustawiony typu wtrysku benzyny           - %1").arg(V(4)), KoloryLogu::Fioletowy);
    Loguj(QStringLiteral(" ============================\n\n"), KoloryLogu::Zielony);
}

void TSterownik::LogujWeryfikacjePodlaczenia() {
    const TKalibracjaWyniki& w = WynikiKalibracji;
    const int n = std::clamp(V(1), 0, TKalibracjaWyniki::Cylindry);
    Loguj(QStringLiteral("\n ====         TEST PODŁĄCZENIA WERYFIKACJA WYNIKÓW        ===="),
          KoloryLogu::Zielony);
    Loguj(QStringLiteral(" ====               WARTOŚCI ODCHYŁEK                     ====\n"),
          KoloryLogu::Zielony);
    Loguj(QStringLiteral(" Cw < %1 % Obr < %2 % Obc < %3 % CK < %4 % CG < %5 %\n")
              .arg(LimitCzasu)
              .arg(LimitObrotow)
              .arg(LimitObciazenia)
              .arg(LimitCisnienia)
              .arg(LimitCisnieniaGazu),
          KoloryLogu::Fioletowy);
    Loguj(QStringLiteral(" ==== TEST PODŁĄCZENIA ODCHYŁKI % OD BIEŻĄCYCH PARAMETRÓW ====\n\n"),
          KoloryLogu::Zielony);
    // An injector without a stored result is shown with a default-constructed record.
    for (int k = 0; k < n; ++k) {
        const auto& wiersz = w.OdchylkiPodlaczenia[static_cast<std::size_t>(k)];
        QString linia = QStringLiteral(" WG%1 - ").arg(k + 1);
        for (int i = 0; i < n; ++i)
            linia += QStringLiteral("B%1 = ").arg(i + 1) + Procent(wiersz[static_cast<std::size_t>(i)]) +
                     QStringLiteral(" ");
        const auto it = w.WynikiPodlaczenia.find(k);
        const TTestPodlaczeniaBiezaceParametry r =
            it != w.WynikiPodlaczenia.end() ? it->second : TTestPodlaczeniaBiezaceParametry{};
        linia += QStringLiteral(" ; Obr = ") + Procent(r.Obroty) + QStringLiteral(" Obc = ") +
                 Procent(r.Obciazenie) + QStringLiteral(" CK  = ") + Procent(r.Cisnienie);
        Loguj(linia, KoloryLogu::Fioletowy);
    }
    Loguj(QStringLiteral("\n ============================\n"), KoloryLogu::Zielony);
}
