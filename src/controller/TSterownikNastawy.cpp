// Settings, units, live parameters, PIDs and the setting rules.
#include "TSterownik.h"

#include "NumeryNastaw.h"

namespace {
// Half-open range check: 0 up to rozmiar - 1 passes, so negative ids and ids equal to the count
// are rejected. Every accessor in this file uses it for settings and parameters, and for units
// through the bounds-checked paths.
bool WZakresie(int id, int rozmiar) {
    return id >= 0 && id < rozmiar;
}
} // namespace

// Returns a pointer straight into Nastawy, so changes made through it are seen by V, the callbacks
// and the availability rules, with no copy in between; an id out of range gives nullptr.
TNastawa* TSterownik::Nastawa(int id) {
    return WZakresie(id, LiczbaNastaw) ? &Nastawy[static_cast<std::size_t>(id)] : nullptr;
}

const TNastawa* TSterownik::Nastawa(int id) const {
    return WZakresie(id, LiczbaNastaw) ? &Nastawy[static_cast<std::size_t>(id)] : nullptr;
}

// An unknown id reads as 0, the same as a real zero value, so the rules below treat a missing
// setting like one set to 0.
int TSterownik::V(int id) const {
    const TNastawa* n = Nastawa(id);
    return n ? n->Wartosc : 0;
}

void TSterownik::UstawAktywna(int id, int wartosc) {
    if (TNastawa* n = Nastawa(id)) n->Aktywna = static_cast<std::uint8_t>(wartosc);
}

void TSterownik::UstawWidoczna(int id, int wartosc) {
    if (TNastawa* n = Nastawa(id)) n->Widoczna = static_cast<std::uint8_t>(wartosc);
}

// Each setting owns four consecutive bytes in ObrazInfoNastaw (default, kind, minimum, maximum) at
// index id * 4, plus one byte in ObrazUstawien. Values are cut to their low byte, so a maximum of
// 300 is stored there as 44 while the TNastawa keeps 300.
void TSterownik::DefiniujNastawe(int id, int domyslna, int rodzaj, int minimum, int maksimum, int jednostka,
                                 double skala, int przesuniecie, const QString& format, int wariant) {
    TNastawa* n = Nastawa(id);
    if (!n) return;
    const auto idx = static_cast<std::size_t>(id);
    ObrazInfoNastaw[idx * 4 + 0] = static_cast<std::uint8_t>(domyslna);
    ObrazInfoNastaw[idx * 4 + 1] = static_cast<std::uint8_t>(rodzaj);
    ObrazInfoNastaw[idx * 4 + 2] = static_cast<std::uint8_t>(minimum);
    ObrazInfoNastaw[idx * 4 + 3] = static_cast<std::uint8_t>(maksimum);
    ObrazUstawien[idx] = static_cast<std::uint8_t>(domyslna);

    TNastawa nowa;
    // The callback captures this, so copies handed out by PobierzNastawe still report changes to
    // this controller.
    nowa.FunkcjaZmiany = [this](int i) { NastawaZmieniona(i); };
    nowa.Id = id;
    nowa.Jednostka = jednostka;
    nowa.Rodzaj = static_cast<std::uint8_t>(rodzaj);
    nowa.Minimum = minimum;
    nowa.Maksimum = maksimum;
    nowa.Domyslna = domyslna;
    nowa.Wartosc = domyslna;
    nowa.Przesuniecie = przesuniecie;
    nowa.Aktywna = 1;
    nowa.Widoczna = 1;
    nowa.Zablokowana = 0;
    nowa.Skala = skala;
    nowa.Format = format;
    nowa.WariantTekstow = wariant;
    *n = std::move(nowa);
}

// Steps by exactly one and never past Maksimum; at the maximum nothing happens and no callback
// runs.
void TSterownik::ZwiekszNastawe(int id) {
    TNastawa* n = Nastawa(id);
    if (!n) return;
    // The minimum gas rpm never rises above the switch-over rpm.
    if (id == NumerNastawy::MinimalneObrotyGazu &&
        V(NumerNastawy::MinimalneObrotyGazu) + 1 > V(NumerNastawy::ObrotyPrzelaczenia)) {
        // Example: minimum gas rpm 20 and switch-over rpm 20 give 21 > 20, so the value stays at
        // 20 and only the event is raised.
        ZglosZdarzenie(TZdarzenie::Nastawa44NaGranicy);
        return;
    }
    if (n->Wartosc < n->Maksimum) {
        ++n->Wartosc;
        if (n->FunkcjaZmiany) n->FunkcjaZmiany(id);
    }
}

void TSterownik::ZmniejszNastawe(int id) {
    TNastawa* n = Nastawa(id);
    if (!n) return;
    // Mirror of the gas-rpm rule in ZwiekszNastawe: with switch-over 20 and minimum gas rpm 20, 19
    // < 20 blocks the step.
    if (id == NumerNastawy::ObrotyPrzelaczenia &&
        V(NumerNastawy::ObrotyPrzelaczenia) - 1 < V(NumerNastawy::MinimalneObrotyGazu)) {
        ZglosZdarzenie(TZdarzenie::Nastawa36NaGranicy);
        return;
    }
    if (n->Wartosc > n->Minimum) {
        --n->Wartosc;
        if (n->FunkcjaZmiany) n->FunkcjaZmiany(id);
    }
}

bool TSterownik::UstawWartoscNastawy(int id, int wartosc) {
    TNastawa* n = Nastawa(id);
    if (!n) return false;
    // The result reports whether the requested value differed, not whether it was stored.
    const bool zmieniona = wartosc != n->Wartosc;
    if (wartosc >= n->Minimum && wartosc <= n->Maksimum) n->Wartosc = wartosc;
    // Also when the value was out of range and not stored: the callback then
    // writes the unchanged value again.
    if (zmieniona && n->FunkcjaZmiany) n->FunkcjaZmiany(id);
    return zmieniona;
}

void TSterownik::NastawaZmieniona(int id) {
    const TNastawa* n = Nastawa(id);
    if (!n) return;
    // The image holds only the low byte: a value of 300 goes out as 44.
    const auto bajt = static_cast<std::uint8_t>(n->Wartosc & 0xFF);
    ObrazUstawien[static_cast<std::size_t>(id)] = bajt;
    // The last id and byte are recorded even when nothing is queued.
    OstatniaNastawaId = id;
    OstatniaNastawaBajt = bajt;
    // Without live data nothing is queued, then or later.
    if (Transmisja.TransmisjaAktywna) {
        // A change of control algorithm raises its own request instead of a single-setting write,
        // so its byte is not added to the write queue here.
        if (id == NumerNastawy::AlgorytmSterowania) {
            UstawFlage(Zadanie::ZmianaAlgorytmu);
        } else {
            DodajZapisNastawy(id, bajt);
            UstawFlage(Zadanie::ZapisJednejNastawy);
        }
    }
    // Called with false, so the kind-based reset is skipped and only the value-driven rules are
    // applied again after each change.
    UaktualnijDostepnoscNastaw(false);
    ZglosZdarzenie(TZdarzenie::NastawaZmieniona);
}

TNastawa TSterownik::PobierzNastawe(int id) const {
    const TNastawa* n = Nastawa(id);
    return n ? *n : PrototypNastawy;
}

// With zRodzajow true, settings of kind 0 are cleared, kind 1 become active and visible, and kind
// 5 active, visible and locked. Any other kind keeps its flags. The dependent rules below then
// override individual settings.
void TSterownik::UaktualnijDostepnoscNastaw(bool zRodzajow) {
    if (zRodzajow) {
        for (TNastawa& n : Nastawy) {
            switch (n.Rodzaj) {
            case 0:
                n.Aktywna = n.Widoczna = n.Zablokowana = 0;
                n.Rezerwa1 = n.Rezerwa2 = 0;
                break;
            case 1:
                n.Aktywna = n.Widoczna = 1;
                n.Zablokowana = 0;
                n.Rezerwa1 = n.Rezerwa2 = 0;
                break;
            case 5:
                n.Aktywna = n.Widoczna = n.Zablokowana = 1;
                n.Rezerwa1 = n.Rezerwa2 = 0;
                break;
            default:
                break;
            }
        }
    }

    // Per-cylinder injector corrections follow the number of cylinders.
    const int cylindry = V(NumerNastawy::LiczbaCylindrow);
    // A count outside 1..8 leaves every correction flag as it was. Example: 4 cylinders enable
    // corrections 1 to 4 and disable 5 to 8; the time corrections 1 to 4 are enabled only when bit
    // 1 of DodatkoweFlagiFunkcji is set.
    if (cylindry >= 1 && cylindry <= 8) {
        const int b = CzyFunkcja118Bit1() ? 1 : 0;
        for (int i = 0; i < 8; ++i) {
            UstawAktywna(NumerNastawy::KorektaWtryskiwacza(i + 1), i < cylindry ? 1 : 0);
            UstawAktywna(NumerNastawy::KorektaCzasuWtryskiwacza(i + 1), i < cylindry ? b : 0);
        }
    }

    // Engine type 1 enables only the boost-pressure setting and type 2 only the two MAF settings;
    // any other type disables all three.
    if (V(NumerNastawy::TypSilnika) == 1) {
        UstawAktywna(NumerNastawy::CisnienieDoladowania, 1);
        UstawAktywna(NumerNastawy::WzmocnienieMaf, 0);
        UstawAktywna(NumerNastawy::PrzesuniecieMaf, 0);
    } else if (V(NumerNastawy::TypSilnika) == 2) {
        UstawAktywna(NumerNastawy::CisnienieDoladowania, 0);
        UstawAktywna(NumerNastawy::WzmocnienieMaf, 1);
        UstawAktywna(NumerNastawy::PrzesuniecieMaf, 1);
    } else {
        UstawAktywna(NumerNastawy::CisnienieDoladowania, 0);
        UstawAktywna(NumerNastawy::WzmocnienieMaf, 0);
        UstawAktywna(NumerNastawy::PrzesuniecieMaf, 0);
    }

    UstawAktywna(NumerNastawy::SzybkieWylaczenie, V(NumerNastawy::TypWtryskuBenzyny) == 0 ? 1 : 0);
    UstawAktywna(NumerNastawy::Adaptacja, V(NumerNastawy::AlgorytmSterowania) == 1 ? 1 : 0);

    // Algorithm values other than 0 and 1 leave these visibility and calibration flags untouched.
    if (V(NumerNastawy::AlgorytmSterowania) == 0) {
        UstawWidoczna(NumerNastawy::Adaptacja, 0);
        UstawWidoczna(NumerNastawy::ZubozenieMieszanki, 1);
        UstawAktywna(NumerNastawy::TemperaturaGazuKalibracji, 1);
        UstawAktywna(NumerNastawy::CisnienieGazuKalibracji, 1);
    } else if (V(NumerNastawy::AlgorytmSterowania) == 1) {
        UstawWidoczna(NumerNastawy::Adaptacja, 1);
        UstawWidoczna(NumerNastawy::ZubozenieMieszanki, 0);
        UstawAktywna(NumerNastawy::TemperaturaGazuKalibracji, 0);
        UstawAktywna(NumerNastawy::CisnienieGazuKalibracji, 0);
    }

    // The emulator is shown only for kind 1 with bit 0 of FlagiFunkcji set, and hidden for kind 0;
    // any other kind keeps its current visibility.
    if (Nastawy[NumerNastawy::EmulatorCisnieniaListwy].Rodzaj == 1)
        UstawWidoczna(NumerNastawy::EmulatorCisnieniaListwy, CzyFunkcja119Bit0() ? 1 : 0);
    else if (Nastawy[NumerNastawy::EmulatorCisnieniaListwy].Rodzaj == 0)
        UstawWidoczna(NumerNastawy::EmulatorCisnieniaListwy, 0);

    UstawAktywna(NumerNastawy::TemperaturaSzybkiegoStartu, V(NumerNastawy::SzybkiStart) >= 1 ? 1 : 0);
    UstawAktywna(NumerNastawy::ProgPodgrzewania, V(NumerNastawy::PodgrzewanieWtryskiwaczy) == 1 ? 1 : 0);

    // Older firmware has no such settings: these rules only ever hide.
    if (InformacjeSterownik.NumerFirmware <= 34) UstawWidoczna(NumerNastawy::NakladaniePaliw, 0);
    // Firmware below 39 hides the function-57 group, while the value rule that follows still sets
    // its activity.
    if (InformacjeSterownik.NumerFirmware < 39) {
        UstawWidoczna(NumerNastawy::Funkcja57, 0);
        UstawWidoczna(NumerNastawy::CzasFunkcji57, 0);
        UstawWidoczna(NumerNastawy::TemperaturaFunkcji57, 0);
    }

    if (V(NumerNastawy::Funkcja57) == 0) {
        UstawAktywna(NumerNastawy::CzasFunkcji57, 0);
        UstawAktywna(NumerNastawy::TemperaturaFunkcji57, 0);
    } else if (V(NumerNastawy::Funkcja57) == 1) {
        UstawAktywna(NumerNastawy::CzasFunkcji57, 1);
        UstawAktywna(NumerNastawy::TemperaturaFunkcji57, 1);
    }

    // These two settings are forced to kind 1 with range 0..255 on every call, overriding what
    // DefiniujNastawe gave them.
    for (int id : {NumerNastawy::SkalaCzujnikaMin, NumerNastawy::SkalaCzujnikaMax}) {
        TNastawa& n = Nastawy[static_cast<std::size_t>(id)];
        n.Aktywna = n.Widoczna = 1;
        n.Rodzaj = 1;
        n.Minimum = 0;
        n.Maksimum = 255;
    }
}

// --- Model and feature tests ---

bool TSterownik::CzyDostepnyParametr12() const {
    // Needs one of the same hardware codes accepted by CzyDostepnyParametr8 (5 excepted) together
    // with configuration 1.
    const int hw = InformacjeSterownik.Hardware;
    return (hw == 6 || hw == 7 || hw == 9 || hw == 10) && InformacjeSterownik.Konfiguracja == 1;
}

bool TSterownik::CzyDostepnyParametr8() const {
    const int hw = InformacjeSterownik.Hardware;
    return hw == 5 || hw == 6 || hw == 7 || hw == 9 || hw == 10;
}

bool TSterownik::CzyDostepnyParametr11() const {
    const int hw = InformacjeSterownik.Hardware;
    return hw == 2 || hw == 4 || hw == 6 || hw == 7 || hw == 9 || hw == 10;
}

// The bit tests read setting values through V, so an undefined flags setting reads as all bits
// clear. Masks 0x01, 0x40 and 0x02 select bits 0, 6 and 1.
bool TSterownik::CzyFunkcja119Bit0() const {
    return (V(NumerNastawy::FlagiFunkcji) & 0x01) != 0;
}
bool TSterownik::CzyFunkcja119Bit6() const {
    return (V(NumerNastawy::FlagiFunkcji) & 0x40) != 0;
}
bool TSterownik::CzyTrwaleWylaczanieWtryskiwaczy() const {
    return (V(NumerNastawy::DodatkoweFlagiFunkcji) & 0x01) != 0;
}
bool TSterownik::CzyFunkcja118Bit1() const {
    return (V(NumerNastawy::DodatkoweFlagiFunkcji) & 0x02) != 0;
}

// --- Units ---

void TSterownik::DefiniujJednostke(int numer) {
    // Defining a unit resets its text, so UstawTekstJednostki must come afterwards.
    if (!WZakresie(numer, LiczbaJednostek)) return;
    Jednostki[static_cast<std::size_t>(numer)].Numer = numer;
    Jednostki[static_cast<std::size_t>(numer)].Tekst.clear();
}

TJednostkaMiary TSterownik::PobierzJednostke(int numer) const {
    return WZakresie(numer, LiczbaJednostek) ? Jednostki[static_cast<std::size_t>(numer)] : PrototypJednostki;
}

void TSterownik::UstawTekstJednostki(int numer, const QString& tekst) {
    // Entries whose Numer is 0, which includes unit 0 even after DefiniujJednostke(0), never take
    // a text.
    if (WZakresie(numer, LiczbaJednostek) && Jednostki[static_cast<std::size_t>(numer)].Numer != 0)
        Jednostki[static_cast<std::size_t>(numer)].Tekst = tekst;
}

// Run after the unit texts change: each text is copied into the parameters, settings and PIDs, and
// nothing reads it back from the units later.
void TSterownik::UaktualnijTekstyJednostek() {
    // Parameters with unit 0 keep the text they already had.
    for (TParametrBiezacy& p : Parametry)
        if (p.Jednostka != 0) p.TekstJednostki = PobierzJednostke(p.Jednostka).Tekst;
    for (TNastawa& n : Nastawy)
        if (n.Id != NiezdefiniowanaNastawa) n.TekstJednostki = PobierzJednostke(n.Jednostka).Tekst;
    // PIDs have no skip test; an out-of-range unit number gives them the text of
    // PrototypJednostki.
    for (TPidObd& p : PidyObd)
        p.TekstJednostki = PobierzJednostke(p.Jednostka).Tekst;
}

// --- Live parameters ---

void TSterownik::DefiniujParametrBiezacy(int id, int rodzaj, int dostepny, int wyswietlany, int jednostka,
                                         const QString& format, int zJednostka, double skala,
                                         int przesuniecie) {
    // The entry is rebuilt from scratch, so its value starts at 0 and AFR display is off.
    if (!WZakresie(id, LiczbaParametrow)) return;
    TParametrBiezacy p;
    p.Rodzaj = rodzaj;
    p.Id = id;
    p.Skala = skala;
    p.Przesuniecie = przesuniecie;
    p.Dostepny = static_cast<std::uint8_t>(dostepny);
    p.Wartosc = 0;
    p.ZJednostka = static_cast<std::uint8_t>(zJednostka);
    p.WyswietlanieAFR = 0;
    p.Jednostka = jednostka;
    p.Format = format;
    p.Wyswietlany = static_cast<std::uint8_t>(wyswietlany);
    Parametry[static_cast<std::size_t>(id)] = std::move(p);
}

TParametrBiezacy TSterownik::PobierzParametrBiezacy(int id) const {
    return WZakresie(id, LiczbaParametrow) ? Parametry[static_cast<std::size_t>(id)] : PrototypParametru;
}

int TSterownik::PoliczWybraneParametry() const {
    int liczba = 0;
    for (const TParametrBiezacy& p : Parametry) {
        // The injection-time block is left out of the count because UstawParametryWtryskow
        // switches it by channel count.
        if (p.Id >= NumerParametru::CzasWtryskuBenzyny(1) && p.Id <= NumerParametru::CzasWtryskuGazu(8))
            continue;
        // Only kinds 1 and 3 are counted, and only when the parameter is both available and
        // displayed.
        if ((p.Rodzaj == 1 || p.Rodzaj == 3) && p.Dostepny && p.Wyswietlany) ++liczba;
    }
    return liczba;
}

void TSterownik::UstawParametryWtryskow(int kanaly) {
    // Any other channel count has no defined range: the injection-time
    // parameters are left as they are.
    if (kanaly != 4 && kanaly != 6 && kanaly != 8) return;
    // Example: with 4 channels every id in the block up to and including CzasWtryskuGazu(4) is
    // switched on, and the rest of the block off.
    const int ostatni = NumerParametru::CzasWtryskuGazu(kanaly);
    for (int id = NumerParametru::CzasWtryskuBenzyny(1); id <= NumerParametru::CzasWtryskuGazu(8); ++id) {
        const std::uint8_t wlaczony = id <= ostatni ? 1 : 0;
        Parametry[static_cast<std::size_t>(id)].Dostepny = wlaczony;
        Parametry[static_cast<std::size_t>(id)].Wyswietlany = wlaczony;
    }
}

// --- PIDs ---

void TSterownik::DefiniujPidObd(int numer, int dlugosc, int jednostka, double skala, const QString& format,
                                int wzor, int obslugiwany) {
    TPidObd p;
    p.Numer = numer;
    p.DlugoscDanych = dlugosc;
    p.Jednostka = jednostka;
    p.Wzor = wzor;
    p.Obslugiwany = static_cast<std::uint8_t>(obslugiwany);
    p.Skala = skala;
    p.Format = format;
    // Appends without checking for the number, so defining a PID twice keeps both entries.
    PidyObd.push_back(std::move(p));
}

// Linear search that returns the first match, so with duplicates the later entries are never
// found.
int TSterownik::ZnajdzPidObd(int numer) const {
    for (std::size_t i = 0; i < PidyObd.size(); ++i)
        if (PidyObd[i].Numer == numer) return static_cast<int>(i);
    return -1;
}

TPidObd TSterownik::PobierzPidObd(int numer) const {
    const int i = ZnajdzPidObd(numer);
    // An unknown number gives a default-constructed TPidObd rather than a prototype.
    return i >= 0 ? PidyObd[static_cast<std::size_t>(i)] : TPidObd{};
}

void TSterownik::UstawWartosciPidObd(int numer, double wartosc, double wartosc2) {
    const int i = ZnajdzPidObd(numer);
    // Values for an unknown PID are dropped without any signal to the caller.
    if (i < 0) return;
    PidyObd[static_cast<std::size_t>(i)].Wartosc = wartosc;
    PidyObd[static_cast<std::size_t>(i)].Wartosc2 = wartosc2;
}
