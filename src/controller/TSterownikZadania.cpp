// The request scheduler, the acknowledgement of settings writes and the reset that
// starts the connection procedure; the request and reply tables are in
// TSterownikTablicaZadan.cpp.
#include "KoloryLogu.h"
#include "Ramka.h"
#include "TCom.h"
#include "TFtdi.h"
#include "TSterownik.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Gas-level thresholds for addresses 0x10..0x13 by the gas-level sensor setting.
constexpr int ProgiCzujnikaPoziomu[8][4] = {
    {25, 40, 75, 79}, {35, 65, 95, 120}, {60, 40, 20, 5},    {20, 40, 70, 90},
    {20, 40, 55, 75}, {25, 40, 80, 120}, {165, 135, 95, 10}, {80, 120, 160, 245},
};

} // namespace

// --- Scheduler ---

void TSterownik::WyslijNastepneZadanie() {
    if (Wstrzymanie > 0) {
        Wstrzymanie -= InterwalTimera;
        return;
    }
    if (AkumulatorOdpowiedzi == 0) AkumulatorOdpowiedzi = 1000;
    const double d = AkumulatorOdpowiedzi / 10;
    AkumulatorOdpowiedzi = AkumulatorOdpowiedzi - d + CzasOczekiwania;
    Transmisja.JakoscTransmisji = Ramka::JakoscTransmisji(static_cast<int>(d), Transmisja.JakoscTransmisji);

    PoczatekWymiany();
    Oczekiwanie = true;
    NaglowekOdczytany = false;
    CzasOdWyslania = InterwalTimera;
    CzasOczekiwania = 0;
    BajtyZapytania = 0; // until a frame goes out, nothing answers this exchange
    KomendaZapytania = -1;

    // The first pending request in table order goes. An upload given up here resets
    // the link, and the reset's requests are taken from the top of the table like
    // after any reset: going on from the row that was stuck sent the session read
    // ahead of the identification that draws the session.
    for (bool odPoczatku = true; odPoczatku;) {
        odPoczatku = false;
        for (const TDefinicjaZadania& d : DefinicjeZadan()) {
            const bool doWyslania = d.Nr == StronaFirmwareUploadu ? Firmware.Trwa() : Flaga(d.Nr) != 0;
            if (!doWyslania) continue;
            if (!PilnujZapisuWgrywania(d.Nr)) {
                odPoczatku = true;
                break;
            }
            if (WyslijZadanie(d.Nr)) return;
        }
    }

    if (StronaBledowWidoczna && ++LicznikOdpytan >= 20) {
        UstawFlage(Zadanie::OdczytBledow);
        LicznikOdpytan = 0;
    }
    ZadanieWLocie = 0;
    WyslijPolecenie(6, OpcjeOdpytywania);
}

// --- Replies ---

void TSterownik::KopiujMape(std::uint8_t* mapa, const std::uint8_t* dane, int dlugosc) {
    const int wiersze = std::clamp(InformacjeSterownik.WierszeMapy, 0, 32);
    const int kolumny = std::clamp(InformacjeSterownik.KolumnyMapy, 0, 32);
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k) {
            const int i = w * kolumny + k;
            mapa[w * 32 + k] = i < dlugosc ? dane[i] : 0;
        }
}

void TSterownik::ObsluzPotwierdzenieNastaw(const std::uint8_t* dane, int dlugosc) {
    PostepWgrywania();
    DodajZmiane(1);
    const int adres = dlugosc > 0 ? dane[0] : -1;
    // A write finished by the acknowledgement of its own address.
    for (const TDefinicjaZadania& z : DefinicjeZadan())
        if (z.Adres >= 0 && z.Adres == adres) ZakonczZadanie(z.Nr);
    namespace A = AdresPotwierdzenia;
    switch (adres) {
    case A::LiczbaCylindrow:
    case A::WylaczenieWtryskiwaczy:
        ZadajAktywneWtryskiwacze(255);
        break;
    case A::CzujnikPoziomuGazu: {
        const int v = V(A::CzujnikPoziomuGazu);
        if (v >= 0 && v <= 7) {
            const int* p = ProgiCzujnikaPoziomu[v];
            ZapiszPoziomyWskaznikaGazu(p[0], p[1], p[2], p[3]);
        }
        break;
    }
    case A::Adres0:
        if (Flaga(Zadanie::ZapisJednejNastawy) != 0) ZglosZdarzenie(TZdarzenie::ZapisAdresu0);
        break;
    case A::SkalaCzujnikaMin:
    case A::SkalaCzujnikaMax: {
        const double w190 = V(A::SkalaCzujnikaMin), w191 = V(A::SkalaCzujnikaMax);
        const double a = 110, b = 2 * w191 - 222 * w190, c = std::pow(111 * w190, 2) - w191 * w191;
        const double delta = b * b - 4 * a * c;
        double x = 0;
        if (delta == 0) {
            x = -b / (2 * a);
        } else if (delta > 0) {
            const double r1 = (-b - std::sqrt(delta)) / (2 * a), r2 = (-b + std::sqrt(delta)) / (2 * a);
            x = r1 < 0 ? r2 : (r2 < 0 ? r1 : 0);
        }
        const double wzmocnienie = 10 / (6 * std::pow(w191 - x, 2));
        if (Obsluga.Tytul)
            Obsluga.Tytul(QStringLiteral("MIN = %1 MAX = %2 Przesuniecie = %3 Wzmocnienie = %4")
                              .arg(w190)
                              .arg(w191)
                              .arg(x)
                              .arg(wzmocnienie));
        break;
    }
    default:
        break;
    }
    // Only the write that was in flight is finished: a group write queued beside a
    // single-setting write (or the other way round) still goes out.
    if (ZadanieWLocie == Zadanie::ZapisJednejNastawy || ZadanieWLocie == Zadanie::ZapisNastawGrupowo) {
        ZakonczZadanie(ZadanieWLocie);
        if (ZadanieWLocie == Zadanie::ZapisJednejNastawy) {
            ZapisWLocie = {-1, 0};
            if (!ZapisyNastaw.empty()) UstawFlage(Zadanie::ZapisJednejNastawy);
        }
    }
}

void TSterownik::UstawEtapPolaczenia(int etap) {
    if (Polaczenie.OsiagnietoEtap(etap)) ZglosZdarzenie(TZdarzenie::EtapPolaczenia);
}

void TSterownik::PostepWgrywania() {
    if (Wgrywanie.Postep(KluczObslugiwany)) ZglosZdarzenie(TZdarzenie::KrokWgrywaniaUstawien);
}

// --- Connection procedure ---

// A reset clears every request word, writes included. They are reported, not queued
// again: the connection procedure reads the controller's maps and settings back over
// the images the writes would have taken their bytes from, the controller found after
// a reset may not be the one the data was meant for, and a write that failed until the
// link was reset may be the very thing that broke it. The user sees what is in the
// controller and repeats the change.
void TSterownik::ZglosNiezapisane() {
    for (const TDefinicjaZadania& z : DefinicjeZadan()) {
        if (!z.Zapis || Flaga(z.Nr) == 0) continue;
        QString opis = QString::fromUtf8(z.Opis);
        if (z.Nr == Zadanie::ZapisKorekty)
            opis += QStringLiteral("%1").arg(StronaKorektyZapis & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        if (z.Nr == Zadanie::ZapisJednejNastawy) {
            QStringList nastawy;
            if (ZapisWLocie.Id >= 0) {
                // Sent and not acknowledged: the controller may well hold it. The
                // settings read of the connection procedure tells, and only a value
                // it does not hold is reported.
                ZglosNastaweNiesprawdzona(); // an earlier one can no longer be checked
                NastawaDoSprawdzenia = ZapisWLocie;
                Loguj(QStringLiteral("Zapis nastawy %1 niepotwierdzony - sprawdzenie odczytem nastaw")
                          .arg(ZapisWLocie.Id),
                      KoloryLogu::Szary);
            }
            for (const TZapisNastawy& n : ZapisyNastaw)
                nastawy << QString::number(n.Id);
            if (nastawy.isEmpty() && ZapisWLocie.Id < 0) nastawy << QString::number(OstatniaNastawaId);
            if (nastawy.isEmpty()) continue;
            opis += QStringLiteral(" (nastawy: ") + nastawy.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        Loguj(QStringLiteral("Nie zapisano do sterownika - ") + opis, KoloryLogu::Czerwony);
        ZglosZdarzenie(TZdarzenie::ZapisUtraconyPrzyResecie, TDaneZdarzenia::ZZadaniem(z.Nr));
    }
    ZapisWLocie = {-1, 0};
}

void TSterownik::ZglosNastaweNiesprawdzona() {
    if (NastawaDoSprawdzenia.Id < 0) return;
    const int id = NastawaDoSprawdzenia.Id;
    NastawaDoSprawdzenia = {-1, 0};
    Loguj(QStringLiteral("Nie zapisano do sterownika - ") +
              QString::fromUtf8(DefinicjaZadania(Zadanie::ZapisJednejNastawy)->Opis) +
              QStringLiteral(" (nastawy: %1)").arg(id),
          KoloryLogu::Czerwony);
    ZglosZdarzenie(TZdarzenie::ZapisUtraconyPrzyResecie,
                   TDaneZdarzenia::ZZadaniem(Zadanie::ZapisJednejNastawy));
}

// The settings read after a reset: a write cut by the reset that the controller does
// hold was not lost.
void TSterownik::SprawdzNastaweOdczytem() {
    if (NastawaDoSprawdzenia.Id < 0) return;
    const TZapisNastawy z = NastawaDoSprawdzenia;
    if (ObrazUstawien[static_cast<std::size_t>(z.Id & 0xFF)] != z.Bajt) {
        ZglosNastaweNiesprawdzona();
        return;
    }
    NastawaDoSprawdzenia = {-1, 0};
    Loguj(QStringLiteral("Zapis nastawy %1 potwierdzony odczytem nastaw").arg(z.Id), KoloryLogu::Zielony);
}

void TSterownik::ResetujPolaczenie() {
    PrzerwijWgrywanieUstawien(QStringLiteral("reset połączenia"));
    Loguj(QStringLiteral("Reset flag - procedura połączenia\n"), KoloryLogu::Zielony);
    LicznikOdpytan = 0;
    const std::span<const int> odczyty = Polaczenie.Rozpocznij();
    Transmisja.TransmisjaAktywna = false;
    ZglosNiezapisane();
    KasujFlagi();
    ZapisyNastaw.clear();
    for (int nr : odczyty)
        UstawFlage(nr);
}

void TSterownik::Polacz(TParametryPolaczenia parametry) {
    ParametryPolaczenia = parametry;
    Pauza = 0;
    ParametryPolaczenia.Bluetooth =
        ParametryPolaczenia.Port < 1024 && TCom::SprawdzPortBT(ParametryPolaczenia.Port);
    bool otwarty = false;
    try {
        otwarty = OtworzPort();
    } catch (const std::exception& e) {
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
        PortOtwarty = false;
    }
    if (otwarty) {
        ResetujPolaczenie();
        SilnikProtokoluAktywny = true;
    } else {
        Loguj(QStringLiteral("Nie udało się nawiazać polączenia z portem COM"), KoloryLogu::Czerwony);
        if (!ParametryPolaczenia.Autoszukanie && WektorPortowCom().empty() && WektorPortowFtdi().empty()) {
            ZglosZdarzenie(TZdarzenie::BrakPortow);
            Rozlacz();
            return;
        }
    }
    ZglosZdarzenie(TZdarzenie::PolaczenieRozpoczete);
}

void TSterownik::Rozlacz() {
    Loguj(QStringLiteral("Sterownik rozłącz"), KoloryLogu::Czarny);
    ZglosNastaweNiesprawdzona();
    PrzerwijWgrywanieFirmware(QStringLiteral("sterownik rozłączony"));
    PrzerwijWgrywanieUstawien(QStringLiteral("sterownik rozłączony"));
    ZamknijPort();
    SilnikProtokoluAktywny = false;
    Autokalibracja.Porzuc();
    Transmisja.TransmisjaAktywna = false;
    Transmisja.StanPolaczenia = 1;
    ZglosZdarzenie(TZdarzenie::Rozlaczono);
}
