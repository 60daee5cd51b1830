// Live data: the 0x26 reply in the receive buffer decoded into the live-data
// state, the parameters, the PIDs and the map rows.
#include "NumeryNastaw.h"
#include "Ramka.h"
#include "TSterownik.h"
#include "TransmisjaBiezaca.h"

#include <algorithm>

double TSterownik::PobierzSkaleCzasuWtrysku1() const {
    return ObrazIdentyfikacji[82] * 0.001;
}

double TSterownik::PobierzSkaleCzasuWtrysku2() const {
    return ObrazIdentyfikacji[83] * 0.001;
}

void TSterownik::UstawSkaleCzasowWtrysku() {
    const double benzyna = PobierzSkaleCzasuWtrysku1();
    const double gaz = PobierzSkaleCzasuWtrysku2();
    for (int id = NumerParametru::CzasWtryskuBenzyny(1); id <= NumerParametru::CzasWtryskuGazu(8); ++id)
        Parametry[static_cast<std::size_t>(id)].Skala = id % 2 ? benzyna : gaz;
}

void TSterownik::ObsluzTransmisjeBiezaca() {
    // The frame engine has checked the checksum over exactly this length; the
    // header can name at most 1023 payload bytes, well inside the buffer.
    const std::size_t dlugosc = std::min<std::size_t>(
        Ramka::RozmiarNaglowka + static_cast<std::size_t>(Ramka::DlugoscZNaglowka(BuforOdbiorczy.data())),
        BuforOdbiorczy.size());
    DlugoscRamkiBiezacej = dlugosc;

    RamkaBiezaca::TUstawienia ust;
    ust.CisnienieAbsolutne = CisnienieAbsolutne;
    ust.BajtIdentyfikacji3 = ObrazIdentyfikacji[3];
    ust.SkalaWtrysku1 = PobierzSkaleCzasuWtrysku1();
    ust.SkalaWtrysku2 = PobierzSkaleCzasuWtrysku2();
    ust.LiczbaCylindrow = V(NumerNastawy::LiczbaCylindrow);

    RamkaBiezaca::TCel cel;
    cel.Transmisja = &Transmisja;
    cel.Parametry = Parametry;
    cel.Pidy = PidyObd;
    for (std::size_t i = 0; i < MapyObd.size(); ++i)
        cel.MapyObd[i] = MapyObd[i];
    // A map uploaded from a file goes out as the file has it: rows of the
    // controller's old map must not land in it before its write is acknowledged.
    cel.MapaBenzyny = Wgrywanie.Trwa() && Flaga(Zadanie::ZapisMapyBenzyny)
                          ? std::span<std::uint8_t>()
                          : std::span<std::uint8_t>(MapaBenzyny);
    cel.MapaGazu = Wgrywanie.Trwa() && Flaga(Zadanie::ZapisMapyGazu) ? std::span<std::uint8_t>()
                                                                     : std::span<std::uint8_t>(MapaGazu);

    RamkaBiezaca::TSkutki skutki;
    RamkaBiezaca::Dekoduj(std::span<std::uint8_t>(BuforOdbiorczy.data(), dlugosc), ust, StanDekodera, cel,
                          skutki);

    if (skutki.ZadajOdczytNastaw) UstawFlage(Zadanie::OdczytNastaw);
    for (TZdarzenie kod : skutki.Zdarzenia)
        ZglosZdarzenie(kod);
    CyklKalibracji(skutki.EtapKalibracjiSterownika);
}

// --- Calibration: the procedure is TAutokalibracja; these are its handles ---

// The calibration procedure runs here, one cycle per live frame.
void TSterownik::CyklKalibracji(int etapSterownika) {
    Autokalibracja.Cykl(etapSterownika);
}

void TSterownik::RozpocznijKalibracje(bool sprawdzenieNastaw, bool testPodlaczenia, bool bezKontroliCisnienia,
                                      bool wszystkieWtryskiwaczeJednoczesnie, bool wolneObroty, bool rezerwa1,
                                      bool rezerwa2) {
    Autokalibracja.Rozpocznij({sprawdzenieNastaw, testPodlaczenia, bezKontroliCisnienia,
                               wszystkieWtryskiwaczeJednoczesnie, wolneObroty, rezerwa1, rezerwa2});
}

void TSterownik::ZatrzymajKalibracje() {
    Autokalibracja.Zatrzymaj();
}

void TSterownik::UstawOdpowiedzKalibracji(int odpowiedz) {
    Autokalibracja.UstawOdpowiedz(odpowiedz);
}

void TSterownik::ZadajEtapKalibracji(int etap) {
    NumerEtapuKalibracji = etap & 0xFF;
    UstawFlage(Zadanie::EtapKalibracji);
}

void TSterownik::ZakonczEtapKalibracji(int n) {
    Autokalibracja.ZakonczEtap(n);
}

void TSterownik::ZakonczKalibracjeKodem(int kod) {
    Autokalibracja.ZakonczKodem(kod);
}

void TSterownik::ZmianaPaliwaKalibracji() {
    Autokalibracja.ZmianaPaliwa();
}

double TSterownik::TOtoczenie::Parametr(int id) const {
    return S.Parametry[static_cast<std::size_t>(id)].Wartosc;
}

void TSterownik::TOtoczenie::ZadajMnoznikKalibracji(int mnoznik) {
    S.MnoznikKalibracji = mnoznik;
    S.UstawFlage(Zadanie::MnoznikKalibracji);
}

void TSterownik::TOtoczenie::ZadajNowyMnoznik(int mnoznik) {
    S.NowyMnoznik = mnoznik;
    S.UstawFlage(Zadanie::NowyMnoznik);
}

std::span<const std::uint8_t> TSterownik::OstatniaRamkaBiezaca() const {
    return std::span<const std::uint8_t>(BuforOdbiorczy.data(), DlugoscRamkiBiezacej);
}

void TSterownik::WstawRamkeOdbiorcza(std::span<const std::uint8_t> ramka) {
    const std::size_t ile = std::min(ramka.size(), BuforOdbiorczy.size());
    std::copy_n(ramka.begin(), ile, BuforOdbiorczy.begin());
}

std::span<const std::uint8_t> TSterownik::ObrazMapyObd(int rodzaj) const {
    if (rodzaj < 0 || rodzaj >= static_cast<int>(MapyObd.size())) return {};
    return MapyObd[static_cast<std::size_t>(rodzaj)];
}
