// Requests and engine options that the windows call: each stores its arguments
// and marks request words; none touches the link.
#include "KoloryLogu.h"
#include "NumeryNastaw.h"
#include "Ramka.h"
#include "TCom.h"
#include "TSterownik.h"

#include <algorithm>
#include <set>

// Rejects an unknown setting number with a red log line and queues nothing. The setting keeps the
// full value, but the settings image and the queued write get only its low byte: 300 stays 300 in
// Wartosc and puts 44 (0x2C) in the image.
void TSterownik::ZapiszJednaNastawe(int id, int wartosc) {
    TNastawa* n = Nastawa(id);
    if (!n) {
        Loguj(QStringLiteral("Nieprawidłowy numer nastawy %1 - nie wysłano").arg(id), KoloryLogu::Czerwony);
        return;
    }
    const auto bajt = static_cast<std::uint8_t>(wartosc & 0xFF);
    OstatniaNastawaId = id;
    OstatniaNastawaBajt = bajt;
    n->Wartosc = wartosc;
    ObrazUstawien[static_cast<std::size_t>(id)] = bajt;
    DodajZapisNastawy(id, bajt);
    // The flag only marks the request; the byte itself waits in ZapisyNastaw.
    UstawFlage(Zadanie::ZapisJednejNastawy);
}

// Keeps one pending write per setting number. A second write to the same number replaces the byte
// in place, so only the newest value goes, and entries keep the order in which their numbers first
// appeared.
void TSterownik::DodajZapisNastawy(int id, std::uint8_t bajt) {
    for (TZapisNastawy& z : ZapisyNastaw)
        if (z.Id == id) {
            z.Bajt = bajt;
            return;
        }
    ZapisyNastaw.push_back({id, bajt});
}

void TSterownik::ZadajZmianeTrybuPracy() {
    // Ignored while autocalibration runs, and nothing is logged.
    if (!Autokalibracja.Trwa()) UstawFlage(Zadanie::ZmianaTrybuPracy);
}

void TSterownik::ZadajAktywneWtryskiwacze(int maska) {
    // Only the low eight bits are kept, one per injector 1..8.
    MaskaAktywnychWtryskiwaczy = maska & 0xFF;
    UstawFlage(Zadanie::AktywneWtryskiwacze);
}

void TSterownik::UstawAktywnoscWtryskiwacza(int n, bool wlaczony) {
    // Numbers outside 1..8 are logged and dropped, so the shifts below stay within bits 0..7.
    if (n < 1 || n > 8) {
        Loguj(QStringLiteral("Nieprawidłowy numer wtryskiwacza %1 - nie wysłano").arg(n),
              KoloryLogu::Czerwony);
        return;
    }
    // Starts from the mask the link last reported, so injectors not touched keep their state.
    int maska = Transmisja.MaskaWtryskiwaczy;
    auto ustawBit = [&](int k) {
        if (wlaczony)
            maska |= 1 << (k - 1);
        else
            maska &= ~(1 << (k - 1));
    };
    // The switching mode decides which bits change: 0 changes the one injector, 1 every injector
    // of the same parity up to the cylinder count (capped at 8), 2 all eight, and any other mode
    // clears them all. Example: mode 1, six cylinders, n = 3 switched on from 0 sets k = 1, 3, 5
    // and gives 0x15.
    switch (V(NumerNastawy::TrybPrzelaczania)) {
    case 0:
        ustawBit(n);
        break;
    case 1:
        for (int k = 1; k <= std::min(V(NumerNastawy::LiczbaCylindrow), 8); ++k)
            if (k % 2 == n % 2) ustawBit(k);
        break;
    case 2:
        maska = wlaczony ? 255 : 0;
        break;
    default:
        maska = 0;
        break;
    }
    ZadajAktywneWtryskiwacze(maska);
}

// The interval is one byte and the time two, low then high: czas 1000 gives 0xE8 and 0x03. The two
// time bytes are also copied into the settings and the image, so the local view matches before any
// read-back; the interval is not copied.
void TSterownik::UstawPrzeglad(int interwal, int czas) {
    WartosciPrzegladu[0] = interwal & 0xFF;
    UstawFlage(Zadanie::ZapisPrzegladu);
    WartosciPrzegladu[1] = czas & 0xFF;
    UstawFlage(Zadanie::ZapisCzasuPrzegladuL);
    WartosciPrzegladu[2] = (czas >> 8) & 0xFF;
    UstawFlage(Zadanie::ZapisCzasuPrzegladuH);
    Nastawy[NumerNastawy::CzasPrzegladuL].Wartosc = WartosciPrzegladu[1];
    ObrazUstawien[NumerNastawy::CzasPrzegladuL] = static_cast<std::uint8_t>(WartosciPrzegladu[1]);
    Nastawy[NumerNastawy::CzasPrzegladuH].Wartosc = WartosciPrzegladu[2];
    ObrazUstawien[NumerNastawy::CzasPrzegladuH] = static_cast<std::uint8_t>(WartosciPrzegladu[2]);
}

void TSterownik::ZadajSygnalBuzera1() {
    WzorBuzera = 1;
    UstawFlage(Zadanie::SygnalBuzera);
}

void TSterownik::ZadajSygnalBuzera2() {
    WzorBuzera = 2;
    UstawFlage(Zadanie::SygnalBuzera);
}

void TSterownik::ZapiszPoziomyWskaznikaGazu(int p4, int p3, int p2, int p1) {
    // Thresholds are stored in the same order as the four write flags set below.
    ProgiWpg = {p4 & 0xFF, p3 & 0xFF, p2 & 0xFF, p1 & 0xFF};
    // A settings read is flagged together with the four writes.
    for (int nr : {Zadanie::ZapisPoziomuWpg4, Zadanie::ZapisPoziomuWpg3, Zadanie::ZapisPoziomuWpg2,
                   Zadanie::ZapisPoziomuWpg1, Zadanie::OdczytNastaw})
        UstawFlage(nr);
}

bool TSterownik::ZapiszWybranePidy(const std::vector<int>& pidy) {
    // The count travels in one byte and each PID as the low byte of its number.
    std::set<int> widziane;
    // An empty list passes. Duplicates are checked on the full number, before only the low byte is
    // taken.
    bool poprawne = pidy.size() <= 255;
    for (int p : pidy)
        poprawne = poprawne && widziane.insert(p).second;
    if (!poprawne) {
        Loguj(QStringLiteral("Nieprawidłowa lista PID-ów - nie wysłano"), KoloryLogu::Czerwony);
        return false;
    }
    ListaWybranychPidow = pidy;
    UstawFlage(Zadanie::ZapisWybranychPidow);
    return true;
}

void TSterownik::ZadajKasowanieBledowObd() {
    UstawFlage(Zadanie::KasowanieBledowObd);
    // The read flags follow the clear, so the list shown is the controller's state after the
    // clear.
    ZadajOdczytBledowObd();
}

void TSterownik::ZadajOdczytBledowObd() {
    // Cached codes and their images are emptied first, so stale entries never mix with the new
    // reads.
    BledyObd.clear();
    for (auto& obraz : ObrazyObd)
        obraz.fill(0);
    UstawFlage(Zadanie::OdczytBledowObdBiezacych);
    UstawFlage(Zadanie::OdczytBledowObdZarejestrowanych);
}

bool TSterownik::ZadajOdczytKorekty(int strona) {
    // Correction pages are 0x90..0x9F, sixteen of them. A bad page is logged; an inactive link
    // returns false with no log line.
    if (strona < 0x90 || strona > 0x9F) {
        Loguj(QStringLiteral("Nieprawidłowa strona korekty - nie wysłano"), KoloryLogu::Czerwony);
        return false;
    }
    if (!Transmisja.TransmisjaAktywna) return false;
    StronaKorektyOdczyt = strona;
    UstawFlage(Zadanie::OdczytKorekty);
    return true;
}

void TSterownik::UstawNowyMnoznik(int wartosc) {
    // With no active link the call does nothing, the images included.
    if (!Transmisja.TransmisjaAktywna) return;
    NowyMnoznik = wartosc & 0xFF;
    // One byte fills both multiplier settings and every cell of the multiplier image.
    ObrazUstawien[NumerNastawy::MnoznikPoczatkowy] = static_cast<std::uint8_t>(NowyMnoznik);
    ObrazUstawien[NumerNastawy::MnoznikGlowny] = static_cast<std::uint8_t>(NowyMnoznik);
    ObrazMnoznika.fill(static_cast<std::uint8_t>(NowyMnoznik));
    UstawFlage(Zadanie::NowyMnoznik);
}

bool TSterownik::ZapiszNastawyGrupowo(int start, int ilosc) {
    // The range must lie within the 256-byte settings image: start 250 with 10 settings ends at
    // 260 and is refused; a count of 0 passes.
    if (start < 0 || ilosc < 0 || start + ilosc > 256) {
        Loguj(QStringLiteral("Nieprawidłowy zakres nastaw - nie wysłano"), KoloryLogu::Czerwony);
        return false;
    }
    if (!Transmisja.TransmisjaAktywna) return false;
    GrupaStart = start;
    GrupaIlosc = ilosc;
    UstawFlage(Zadanie::ZapisNastawGrupowo);
    return true;
}

int TSterownik::KomorkiMapy() const {
    // Each side is clamped to 0..32, so at most 1024 cells: a 16 x 20 map gives 320.
    return std::clamp(InformacjeSterownik.WierszeMapy, 0, 32) *
           std::clamp(InformacjeSterownik.KolumnyMapy, 0, 32);
}

// A frame carries at most 511 payload bytes: a larger map write would reach the
// controller with a wrong length, or not at all, and be sent again and again
// until the link gave up on it. Such a write is refused before anything goes out.
bool TSterownik::ZapisMapyMiesciSie(int ladunek) {
    // With the 511-byte limit, a 16 x 32 map (512 B) is refused and a 15 x 32 one (480 B) goes.
    if (ladunek <= Ramka::MaksDlugoscNadawana) return true;
    Loguj(QStringLiteral("Mapy sterownika za duże do zapisu (%1 x %2, %3 B) - nie wysłano")
              .arg(InformacjeSterownik.WierszeMapy)
              .arg(InformacjeSterownik.KolumnyMapy)
              .arg(ladunek),
          KoloryLogu::Czerwony);
    ZglosZdarzenie(TZdarzenie::MapyZaDuzeDoZapisu);
    return false;
}

bool TSterownik::ZapiszMapeBenzyny() {
    // The link is checked first, so the size refusal and its event come only with an active link.
    if (!Transmisja.TransmisjaAktywna) return false;
    if (!ZapisMapyMiesciSie(KomorkiMapy())) return false;
    UstawFlage(Zadanie::ZapisMapyBenzyny);
    return true;
}

bool TSterownik::ZapiszMapeGazu() {
    if (!Transmisja.TransmisjaAktywna) return false;
    if (!ZapisMapyMiesciSie(KomorkiMapy())) return false;
    UstawFlage(Zadanie::ZapisMapyGazu);
    return true;
}

void TSterownik::ZapiszMnoznik2D() {
    // No size check and no result: without an active link the call is dropped silently.
    if (Transmisja.TransmisjaAktywna) UstawFlage(Zadanie::ZapisMnoznika2D);
}

bool TSterownik::ZapiszKorekteObrotow(int start, int ilosc) {
    // The range is checked against the 32 x 32 maximum, not the controller's own map size.
    if (start < 0 || ilosc < 0 || start + ilosc > 32 * 32) {
        Loguj(QStringLiteral("Nieprawidłowy zakres korekty - nie wysłano"), KoloryLogu::Czerwony);
        return false;
    }
    if (!Transmisja.TransmisjaAktywna) return false;
    // The frame holds every cell whatever the start (the last start bytes are filler).
    if (!ZapisMapyMiesciSie(KomorkiMapy() + 4)) return false;
    KorektaObrotowStart = start;
    KorektaObrotowIlosc = ilosc;
    UstawFlage(Zadanie::ZapisKorektyObrotow);
    return true;
}

bool TSterownik::ZapiszKorekte(int strona) {
    if (strona < 0x90 || strona > 0x9F) {
        Loguj(QStringLiteral("Nieprawidłowa strona korekty - nie wysłano"), KoloryLogu::Czerwony);
        return false;
    }
    if (!Transmisja.TransmisjaAktywna) return false;
    StronaKorektyZapis = strona;
    UstawFlage(Zadanie::ZapisKorekty);
    return true;
}

void TSterownik::UstawNastaweObd(int indeks, int wartosc) {
    // An index outside NastawyObd is ignored silently; each accepted change calls
    // ZapiszNastawyObd.
    if (indeks < 0 || indeks >= static_cast<int>(NastawyObd.size())) return;
    NastawyObd[static_cast<std::size_t>(indeks)].Wartosc = wartosc;
    ZapiszNastawyObd();
}

void TSterownik::ZadajOdczytRamekZamrozonych() {
    // The image is zeroed before the reads are requested. The loop sets every fourth request
    // number from the first frozen frame to the eighth, so it relies on those numbers being spaced
    // four apart.
    ObrazRamekZamrozonych.fill(0);
    for (int nr = Zadanie::OdczytRamkiZamrozonej1; nr <= Zadanie::OdczytRamkiZamrozonej8; nr += 4)
        UstawFlage(nr);
}

void TSterownik::UstawTrwaleWylaczenieWtryskiwacza(int n, bool wylaczony) {
    if (n < 1 || n > 8) {
        Loguj(QStringLiteral("Nieprawidłowy numer wtryskiwacza %1 - nie wysłano").arg(n),
              KoloryLogu::Czerwony);
        return;
    }
    // Starts from the stored setting, not from the link's mask: switching n = 5 off clears bit 4
    // (0x10), and the whole mask is written as one setting.
    int maska = V(NumerNastawy::TrwaleWylaczenieWtryskiwaczy);
    if (wylaczony)
        maska |= 1 << (n - 1);
    else
        maska &= ~(1 << (n - 1));
    ZapiszJednaNastawe(NumerNastawy::TrwaleWylaczenieWtryskiwaczy, maska);
}

// --- Engine options ---

void TSterownik::UstawDanePoziomuGazu(bool wlacz) {
    // Only bit 0x40 changes; the other option bits stay.
    OpcjeOdpytywania =
        static_cast<std::uint8_t>(wlacz ? (OpcjeOdpytywania | 0x40) : (OpcjeOdpytywania & ~0x40));
}

void TSterownik::UstawDaneKalibracji(bool wlacz) {
    OpcjeOdpytywania =
        static_cast<std::uint8_t>(wlacz ? (OpcjeOdpytywania | 0x20) : (OpcjeOdpytywania & ~0x20));
}

void TSterownik::UstawDomyslnyTrybSesji() {
    // Keeps the high four bits and sets the low four to 0x0A: 0x65 becomes 0x6A.
    OpcjeOdpytywania = static_cast<std::uint8_t>((OpcjeOdpytywania & 0xF0) | 0x0A);
}

void TSterownik::UstawOdczytBledow(bool wlacz) {
    // The poll counter restarts either way; an errors read is requested only when the page becomes
    // visible.
    LicznikOdpytan = 0;
    StronaBledowWidoczna = wlacz;
    if (wlacz) UstawFlage(Zadanie::OdczytBledow);
}

void TSterownik::UstawDostepnoscParametrow() {
    // Each flag is 1 or 0, from its own availability check.
    Parametry[NumerParametru::Lambda2].Dostepny = CzyDostepnyParametr8() ? 1 : 0;
    Parametry[NumerParametru::TemperaturaSterownika].Dostepny = CzyDostepnyParametr11() ? 1 : 0;
    Parametry[NumerParametru::CisnienieListwy].Dostepny = CzyDostepnyParametr12() ? 1 : 0;
}

void TSterownik::UstawWidocznoscParametruSondy(bool afr, int sonda) {
    // AFR off clears both probes. AFR on shows one probe, chosen by sonda 1 or 2; any other sonda
    // leaves both as they were.
    if (!afr) {
        Parametry[NumerParametru::Lambda1].WyswietlanieAFR = 0;
        Parametry[NumerParametru::Lambda2].WyswietlanieAFR = 0;
    } else if (sonda == 1) {
        Parametry[NumerParametru::Lambda1].WyswietlanieAFR = 1;
        Parametry[NumerParametru::Lambda2].WyswietlanieAFR = 0;
    } else if (sonda == 2) {
        Parametry[NumerParametru::Lambda1].WyswietlanieAFR = 0;
        Parametry[NumerParametru::Lambda2].WyswietlanieAFR = 1;
    }
}

// --- Queries, tightness test, menu, power ---

bool TSterownik::CzyWtryskiwaczAktywny(int n) const {
    // The range test comes first, so the shift count is always 0..7. This reads the mask reported
    // by the link, while the next method reads the permanent-disable setting.
    return n >= 1 && n <= 8 && (Transmisja.MaskaWtryskiwaczy >> (n - 1)) & 1;
}

bool TSterownik::CzyWtryskiwaczTrwaleWylaczony(int n) const {
    return n >= 1 && n <= 8 && (V(NumerNastawy::TrwaleWylaczenieWtryskiwaczy) >> (n - 1)) & 1;
}

void TSterownik::UruchomTestSzczelnosci(const QString& ostrzezenie) {
    // A leak test with the engine turning would be meaningless: warn instead.
    if (PobierzWartoscParametru(NumerParametru::Obroty) != 0) {
        if (Obsluga.Interakcja) Obsluga.Interakcja->Ostrzezenie(ostrzezenie);
        return;
    }
    ZadajTestSzczelnosci();
}

std::vector<int> TSterownik::WypelnijMenuParametrow() const {
    std::vector<int> ids;
    for (const TParametrBiezacy& p : Parametry)
        if (p.Id != 0 && p.Rodzaj != 2 && p.Dostepny) ids.push_back(p.Id);
    return ids;
}

void TSterownik::WybranoParametrZMenu(int id) {
    // With no menu handler the choice is dropped.
    if (Obsluga.MenuParametrow) Obsluga.MenuParametrow(id);
}

void TSterownik::ObsluzKomunikatZasilania(bool usypianie) {
    // Going to sleep reports the event and disconnects at once; waking reconnects after a delay.
    if (usypianie) {
        ZglosZdarzenie(TZdarzenie::UsypianieKomputera);
        Rozlacz();
        return;
    }
    ZglosZdarzenie(TZdarzenie::WybudzenieKomputera);
    // This is a copy, captured by value below, so the delayed connect uses the port chosen now
    // even if the settings change meanwhile.
    const TParametryPolaczenia parametry = ParametryPolaczenia;
    // Port numbers from 1024 up are FTDI adapters, and a lower COM port can also be one, which
    // SprawdzPortFTDI decides. FTDI waits 5000 ms; anything else waits 100 ms.
    const bool ftdi = parametry.Port >= 1024 || TCom::SprawdzPortFTDI(parametry.Port);
    const int opoznienie = ftdi ? 5000 : 100;
    Loguj(QStringLiteral("Opóźnienie startu - %1 [ms]").arg(opoznienie), KoloryLogu::Niebieski);
    // The wait runs on a timer: the window stays responsive while adapters come back.
    auto polacz = [this, parametry] { Polacz(parametry); };
    // Without a delay function the connect runs at once, with no wait.
    if (Opoznij)
        Opoznij(opoznienie, polacz);
    else
        polacz();
}
