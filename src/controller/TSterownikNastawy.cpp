// Settings, units, live parameters, PIDs and the setting rules.
#include "TSterownik.h"

namespace {
bool WZakresie(int id, int rozmiar) {
    return id >= 0 && id < rozmiar;
}
} // namespace

TNastawa* TSterownik::Nastawa(int id) {
    return WZakresie(id, LiczbaNastaw) ? &Nastawy[static_cast<std::size_t>(id)] : nullptr;
}

const TNastawa* TSterownik::Nastawa(int id) const {
    return WZakresie(id, LiczbaNastaw) ? &Nastawy[static_cast<std::size_t>(id)] : nullptr;
}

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

void TSterownik::ZwiekszNastawe(int id) {
    TNastawa* n = Nastawa(id);
    if (!n) return;
    // Setting 44 (minimum gas rpm) never rises above setting 36 (switch-over rpm).
    if (id == 44 && V(44) + 1 > V(36)) {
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
    if (id == 36 && V(36) - 1 < V(44)) {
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
    const auto bajt = static_cast<std::uint8_t>(n->Wartosc & 0xFF);
    ObrazUstawien[static_cast<std::size_t>(id)] = bajt;
    OstatniaNastawaId = id;
    OstatniaNastawaBajt = bajt;
    // Without live data nothing is queued, then or later.
    if (Transmisja.TransmisjaAktywna) {
        if (id == 63) {
            UstawFlage(Zadanie::ZmianaAlgorytmu);
        } else {
            DodajZapisNastawy(id, bajt);
            UstawFlage(Zadanie::ZapisJednejNastawy);
        }
    }
    UaktualnijDostepnoscNastaw(false);
    ZglosZdarzenie(TZdarzenie::NastawaZmieniona);
}

TNastawa TSterownik::PobierzNastawe(int id) const {
    const TNastawa* n = Nastawa(id);
    return n ? *n : PrototypNastawy;
}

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
    const int cylindry = V(1);
    if (cylindry >= 1 && cylindry <= 8) {
        const int b = CzyFunkcja118Bit1() ? 1 : 0;
        for (int i = 0; i < 8; ++i) {
            UstawAktywna(96 + i, i < cylindry ? 1 : 0);
            UstawAktywna(104 + i, i < cylindry ? b : 0);
        }
    }

    if (V(0) == 1) {
        UstawAktywna(7, 1);
        UstawAktywna(21, 0);
        UstawAktywna(22, 0);
    } else if (V(0) == 2) {
        UstawAktywna(7, 0);
        UstawAktywna(21, 1);
        UstawAktywna(22, 1);
    } else {
        UstawAktywna(7, 0);
        UstawAktywna(21, 0);
        UstawAktywna(22, 0);
    }

    UstawAktywna(113, V(4) == 0 ? 1 : 0);
    UstawAktywna(184, V(63) == 1 ? 1 : 0);

    if (V(63) == 0) {
        UstawWidoczna(184, 0);
        UstawWidoczna(176, 1);
        UstawAktywna(48, 1);
        UstawAktywna(49, 1);
    } else if (V(63) == 1) {
        UstawWidoczna(184, 1);
        UstawWidoczna(176, 0);
        UstawAktywna(48, 0);
        UstawAktywna(49, 0);
    }

    if (Nastawy[182].Rodzaj == 1)
        UstawWidoczna(182, CzyFunkcja119Bit0() ? 1 : 0);
    else if (Nastawy[182].Rodzaj == 0)
        UstawWidoczna(182, 0);

    UstawAktywna(178, V(177) >= 1 ? 1 : 0);
    UstawAktywna(35, V(37) == 1 ? 1 : 0);

    // Older firmware has no such settings: these rules only ever hide.
    if (InformacjeSterownik.NumerFirmware <= 34) UstawWidoczna(23, 0);
    if (InformacjeSterownik.NumerFirmware < 39) {
        UstawWidoczna(57, 0);
        UstawWidoczna(58, 0);
        UstawWidoczna(59, 0);
    }

    if (V(57) == 0) {
        UstawAktywna(58, 0);
        UstawAktywna(59, 0);
    } else if (V(57) == 1) {
        UstawAktywna(58, 1);
        UstawAktywna(59, 1);
    }

    for (int id : {190, 191}) {
        TNastawa& n = Nastawy[static_cast<std::size_t>(id)];
        n.Aktywna = n.Widoczna = 1;
        n.Rodzaj = 1;
        n.Minimum = 0;
        n.Maksimum = 255;
    }
}

// --- Model and feature tests ---

bool TSterownik::CzyDostepnyParametr12() const {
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

bool TSterownik::CzyFunkcja119Bit0() const {
    return (V(119) & 0x01) != 0;
}
bool TSterownik::CzyFunkcja119Bit6() const {
    return (V(119) & 0x40) != 0;
}
bool TSterownik::CzyTrwaleWylaczanieWtryskiwaczy() const {
    return (V(118) & 0x01) != 0;
}
bool TSterownik::CzyFunkcja118Bit1() const {
    return (V(118) & 0x02) != 0;
}

// --- Units ---

void TSterownik::DefiniujJednostke(int numer) {
    if (!WZakresie(numer, LiczbaJednostek)) return;
    Jednostki[static_cast<std::size_t>(numer)].Numer = numer;
    Jednostki[static_cast<std::size_t>(numer)].Tekst.clear();
}

TJednostkaMiary TSterownik::PobierzJednostke(int numer) const {
    return WZakresie(numer, LiczbaJednostek) ? Jednostki[static_cast<std::size_t>(numer)] : PrototypJednostki;
}

void TSterownik::UstawTekstJednostki(int numer, const QString& tekst) {
    if (WZakresie(numer, LiczbaJednostek) && Jednostki[static_cast<std::size_t>(numer)].Numer != 0)
        Jednostki[static_cast<std::size_t>(numer)].Tekst = tekst;
}

void TSterownik::UaktualnijTekstyJednostek() {
    for (TParametrBiezacy& p : Parametry)
        if (p.Jednostka != 0) p.TekstJednostki = PobierzJednostke(p.Jednostka).Tekst;
    for (TNastawa& n : Nastawy)
        if (n.Id != NiezdefiniowanaNastawa) n.TekstJednostki = PobierzJednostke(n.Jednostka).Tekst;
    for (TPidObd& p : PidyObd)
        p.TekstJednostki = PobierzJednostke(p.Jednostka).Tekst;
}

// --- Live parameters ---

void TSterownik::DefiniujParametrBiezacy(int id, int rodzaj, int dostepny, int wyswietlany, int jednostka,
                                         const QString& format, int zJednostka, double skala,
                                         int przesuniecie) {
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
        if (p.Id >= 13 && p.Id <= 28) continue;
        if ((p.Rodzaj == 1 || p.Rodzaj == 3) && p.Dostepny && p.Wyswietlany) ++liczba;
    }
    return liczba;
}

void TSterownik::UstawParametryWtryskow(int kanaly) {
    // Any other channel count has no defined range: the injection-time
    // parameters are left as they are.
    if (kanaly != 4 && kanaly != 6 && kanaly != 8) return;
    const int ostatni = 12 + 2 * kanaly;
    for (int id = 13; id <= 28; ++id) {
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
    PidyObd.push_back(std::move(p));
}

int TSterownik::ZnajdzPidObd(int numer) const {
    for (std::size_t i = 0; i < PidyObd.size(); ++i)
        if (PidyObd[i].Numer == numer) return static_cast<int>(i);
    return -1;
}

TPidObd TSterownik::PobierzPidObd(int numer) const {
    const int i = ZnajdzPidObd(numer);
    return i >= 0 ? PidyObd[static_cast<std::size_t>(i)] : TPidObd{};
}

void TSterownik::UstawWartosciPidObd(int numer, double wartosc, double wartosc2) {
    const int i = ZnajdzPidObd(numer);
    if (i < 0) return;
    PidyObd[static_cast<std::size_t>(i)].Wartosc = wartosc;
    PidyObd[static_cast<std::size_t>(i)].Wartosc2 = wartosc2;
}
