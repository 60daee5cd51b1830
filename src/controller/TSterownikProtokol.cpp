// The link layer: sending frames, the receive engine run by the 30 ms timer,
// time-outs, the error counter with reset and auto-search, and port routing.
#include "BlokiDanych.h"
#include "KoloryLogu.h"
#include "Ramka.h"
#include "TCom.h"
#include "TFtdi.h"
#include "TSterownik.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {
constexpr int PortFtdi = 1024;
constexpr int RozmiarBufora = 2048;

QString Hex4(int v) {
    return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

void TSterownik::UstawFunkcjeCzekania(std::function<void(int)> uspij,
                                      std::function<void()> przetworzKomunikaty) {
    Uspij = std::move(uspij);
    PrzetworzKomunikaty = std::move(przetworzKomunikaty);
}

// --- Sending ---

int TSterownik::WyslijRamke(int komenda, int podkomenda, int dlugosc) {
    if (!PortOtwarty) return -1;
    if (dlugosc < 0 || dlugosc > Ramka::MaksDlugoscNadawana) {
        // Byte 1 carries only bit 8 of the length: a longer payload would reach
        // the controller with a wrong length.
        Loguj(QStringLiteral("Ramka za długa - nie wysłano (%1 B)").arg(dlugosc), KoloryLogu::Czerwony);
        return -1;
    }
    std::uint8_t* r = BuforNadawczy.data();
    r[0] = Ramka::BajtStartu;
    r[1] = Ramka::BajtLosowy(static_cast<int>(QRandomGenerator::global()->bounded(256)), dlugosc);
    r[2] = 0;
    r[3] = static_cast<std::uint8_t>(dlugosc & 0xFF);
    r[4] = static_cast<std::uint8_t>(komenda);
    r[5] = static_cast<std::uint8_t>(podkomenda);
    const int ile = Ramka::RozmiarNaglowka + dlugosc;
    BajtyZapytania = ile;
    KomendaZapytania = komenda;
    PodkomendaZapytania = podkomenda;

    if ((komenda != 6 && komenda != 7) || LogowanieTransmisji || Flaga(Zadanie::OdczytSesji) != 0)
        Loguj(Ramka::LiniaLogu("    TX:", r, ile), KoloryLogu::Turkusowy);

    if (Ramka::CzySzyfrowac(komenda, podkomenda)) Ramka::Szyfruj(r + Ramka::RozmiarNaglowka, dlugosc, r[1]);
    r[2] = static_cast<std::uint8_t>(-Ramka::Suma(r, ile));
    return PortZapisz(r, ile);
}

int TSterownik::WyslijPolecenie(int komenda, int podkomenda, int p0, int p1, int p2, int p3, int p4, int p5,
                                int p6) {
    const int p[7] = {p0, p1, p2, p3, p4, p5, p6};
    int dlugosc = 0;
    for (int i = 0; i < 7; ++i) {
        if (p[i] == -1) break;
        BuforNadawczy[static_cast<std::size_t>(Ramka::RozmiarNaglowka + i)] = static_cast<std::uint8_t>(p[i]);
        dlugosc = i + 1;
    }
    return WyslijRamke(komenda, podkomenda, dlugosc);
}

int TSterownik::WyslijBlok(int komenda, int podkomenda, int start, int ilosc) {
    std::uint8_t* d = BuforNadawczy.data() + Ramka::RozmiarNaglowka;
    const int pojemnosc = RozmiarBufora - Ramka::RozmiarNaglowka;
    const int wiersze = std::clamp(InformacjeSterownik.WierszeMapy, 0, 32);
    const int kolumny = std::clamp(InformacjeSterownik.KolumnyMapy, 0, 32);
    auto zakres = [](int v, int max) { return std::clamp(v, 0, max); };
    auto naglowekZakresu = [&](int s, int n) {
        d[0] = static_cast<std::uint8_t>(s & 0xFF);
        d[1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
        d[2] = static_cast<std::uint8_t>(n & 0xFF);
        d[3] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    };
    auto kopiujMape = [&](std::uint8_t* cel, const std::uint8_t* mapa) {
        for (int w = 0; w < wiersze; ++w)
            std::memcpy(cel + w * kolumny, mapa + w * 32, static_cast<std::size_t>(kolumny));
    };

    if (podkomenda == 0x70) {
        const int n = zakres(ilosc, static_cast<int>(ObrazSamochodu.size()));
        std::memcpy(d, ObrazSamochodu.data(), static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n);
    }
    if (komenda == 0x04 && podkomenda == 0xFF) {
        const auto& strona = Firmware.BuforStrony();
        const int n = zakres(ilosc, static_cast<int>(strona.size()));
        d[0] = static_cast<std::uint8_t>(start);
        std::memcpy(d + 1, strona.data(), static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n + 1);
    }
    if (komenda == 0x2C && podkomenda == 0x86) {
        const int n = zakres(ilosc, std::min(static_cast<int>(ListaWybranychPidow.size()), 255));
        d[0] = static_cast<std::uint8_t>(n);
        for (int i = 0; i < n; ++i)
            d[1 + i] = static_cast<std::uint8_t>(ListaWybranychPidow[static_cast<std::size_t>(i)]);
        return WyslijRamke(komenda, podkomenda, n + 1);
    }
    if (komenda == 0x04 && podkomenda == 0x8F) {
        const int s = zakres(start, 256);
        const int n = zakres(ilosc, 256 - s);
        naglowekZakresu(s, n);
        std::memcpy(d + 4, ObrazUstawien.data() + s, static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n + 4);
    }
    if (komenda == 0x04 && podkomenda == 0xB0) {
        const int n = zakres(ilosc, static_cast<int>(ObrazMnoznika.size()));
        std::memcpy(d, ObrazMnoznika.data(), static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n);
    }
    if (komenda == 0x04 && podkomenda == 0xAF) {
        const int komorki = wiersze * kolumny;
        const int s = zakres(start, komorki);
        naglowekZakresu(s, ilosc);
        std::uint8_t komorkiMapy[32 * 32];
        kopiujMape(komorkiMapy, MapaKorektyObrotow.data());
        // The last start bytes are filler: zeros.
        std::memset(d + 4, 0, static_cast<std::size_t>(komorki));
        std::memcpy(d + 4, komorkiMapy + s, static_cast<std::size_t>(komorki - s));
        return WyslijRamke(komenda, podkomenda, komorki + 4);
    }
    if (komenda == 0x04 && (podkomenda == 0xC0 || podkomenda == 0xD0)) {
        kopiujMape(d, podkomenda == 0xC0 ? MapaBenzyny.data() : MapaGazu.data());
        return WyslijRamke(komenda, podkomenda, wiersze * kolumny);
    }
    if (komenda == 0x04 && podkomenda >= 0x90 && podkomenda <= 0x9F) {
        const int n = zakres(ilosc, 256);
        const std::uint8_t* zrodlo = TablicaKorekty.data();
        if (Wgrywanie.Trwa() && podkomenda <= 0x92)
            zrodlo = Wgrywanie.Korekty()[static_cast<std::size_t>(podkomenda - 0x90)].data();
        std::memcpy(d, zrodlo, static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n);
    }
    if (komenda == 0x2C && podkomenda == 0x8C) {
        const int n = std::min(static_cast<int>(NastawyObd.size()), pojemnosc);
        for (int i = 0; i < n; ++i)
            d[i] = static_cast<std::uint8_t>(NastawyObd[static_cast<std::size_t>(i)].Wartosc);
        return WyslijRamke(komenda, podkomenda, n);
    }
    if (komenda == 0x04 && podkomenda == 0x40) {
        std::memcpy(d, MapaDiesel.data(), MapaDiesel.size());
        return WyslijRamke(komenda, podkomenda, static_cast<int>(MapaDiesel.size()));
    }
    if (komenda == 0x04 && podkomenda == 0x5F) {
        const int n = zakres(ilosc, static_cast<int>(ObrazRekorduZmiany.size()));
        naglowekZakresu(start, n);
        std::memcpy(d + 4, ObrazRekorduZmiany.data(), static_cast<std::size_t>(n));
        return WyslijRamke(komenda, podkomenda, n + 4);
    }
    return 0;
}

// --- Receive engine ---

void TSterownik::TimerKomunikacji() {
    if (Timer && Timer->isActive()) Timer->start(); // the next tick one full interval later
    if (BlokadaTimera) return;
    BlokadaTimera = true;
    try {
        OdbierzRamke();
    } catch (const std::exception& e) {
        // A port that fails while re-connecting must not take the timer down.
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
    } catch (...) {
        Loguj(QStringLiteral("Nieznany błąd portu"), KoloryLogu::Czerwony);
    }
    BlokadaTimera = false;
}

// After a failed exchange the controller may still be sending: bytes on the line (or
// held by a USB adapter) arrive later. Nothing is sent until a whole tick has passed
// with nothing received, or until the longest reply that can be in flight has had
// time to end.
void TSterownik::CzekajNaCisze() {
    TikiCiszy = 0;
    CzasCzekaniaNaCisze = 0;
}

void TSterownik::WyslijPoCiszy() {
    if (TikiCiszy >= 0) {
        PobierzBajty();
        if (!Strumien.empty()) {
            OproznijStrumien();
            PortWyczyscWejscie();
            TikiCiszy = 0;
            // A line that stays busy longer than the longest reply is noise: the next
            // request goes anyway and the frames that answer it are found behind it. A
            // line with no valid frame at all is lost through CzasBezRamki.
            const int najdluzsza = Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth, 0, 0) +
                                   Ramka::CzasNaLinii(Ramka::RozmiarNaglowka + Ramka::MaksDlugoscOdbierana);
            if (CzasCzekaniaNaCisze < najdluzsza) return;
            Loguj(QStringLiteral("Linia nie ucichła po oczyszczeniu bufora"), KoloryLogu::Czerwony);
        } else if (TikiCiszy == 0) {
            return; // the purge was in this very tick
        }
        TikiCiszy = -1;
    }
    WyslijNastepneZadanie();
}

// As long as eleven time-outs of the exchange in progress take, each with the quiet
// tick or two that follows it.
int TSterownik::LimitBezRamki() const {
    // A firmware page's time-out grows up to its ceiling, and the boot loader's check
    // waits for a page as well as for the identification: eleven of the longest.
    const int limit =
        Firmware.Trwa() ? Firmware.Sufit(LimitLaczaStrony()) + LimitLaczaSprawdzenia()
                        : Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth, DlugoscOdpowiedzi, BajtyZapytania);
    return 11 * (limit + 3 * InterwalTimera);
}

int TSterownik::LimitLaczaStrony() const {
    return Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth, 0,
                             Ramka::RozmiarNaglowka + 1 + TWgrywanieFirmware::RozmiarStrony);
}

int TSterownik::LimitLaczaSprawdzenia() const {
    return Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth,
                             static_cast<int>(BlokiDanych::RozmiarIdentyfikacji), Ramka::RozmiarNaglowka + 1);
}

int TSterownik::LimitWymiany() const {
    const int limit = Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth, DlugoscOdpowiedzi, BajtyZapytania);
    if (SprawdzenieFirmwareWLocie())
        return Firmware.LimitSprawdzenia(LimitLaczaStrony(), LimitLaczaSprawdzenia());
    if (!StronaFirmwareWLocie()) return limit;
    return Firmware.LimitStrony(limit);
}

// The link's clock runs in ticks, which a test may run faster than their interval,
// and the first tick after a send counts a whole interval however soon it came: the
// time since the send in real time (at the ticks' pace), and no less than the ticks
// show beyond that first one.
int TSterownik::CzasOdpowiedzi() const {
    const int interwal = Timer ? std::max(Timer->interval(), 1) : InterwalTimera;
    const qint64 rzeczywisty =
        ZegarWyslania.isValid() ? ZegarWyslania.elapsed() * InterwalTimera / interwal : 0;
    return static_cast<int>(std::max<qint64>(CzasOczekiwania - InterwalTimera, rzeczywisty));
}

void TSterownik::PominPotwierdzenie(TWgrywanieFirmware::TPotwierdzenie p, const std::uint8_t* ramka,
                                    int ile) {
    using P = TWgrywanieFirmware::TPotwierdzenie;
    Firmware.Pomin(p);
    // A valid frame: the line is alive, though the page is not taken by it.
    CzasBezRamki = 0;
    Loguj(Ramka::LiniaLogu("    RX:", ramka, ile) + QStringLiteral("\n"), KoloryLogu::Niebieski);
    const int strona = Firmware.Trwa() ? Firmware.Strona() : TWgrywanieFirmware::LiczbaStron;
    QString tekst;
    switch (p) {
    case P::Pozostale:
        tekst =
            QStringLiteral("Powtórne potwierdzenie strony %1 - pominięte").arg(Firmware.StronaSprawdzana());
        break;
    case P::Nadmiarowe:
        tekst = QStringLiteral("Potwierdzenie odebrane przed wysłaniem strony %1 - pominięte (nadmiarowe)")
                    .arg(strona);
        break;
    case P::InnaStrona:
        tekst = QStringLiteral("Potwierdzenie nie strony %1 - pominięte").arg(strona);
        break;
    default:
        tekst = QStringLiteral("Potwierdzenie strony bez wysłanej strony - pominięte");
        break;
    }
    Loguj(tekst, KoloryLogu::Niebieski);
}

void TSterownik::UsunZeStrumienia(int ile) {
    ile = std::clamp(ile, 0, static_cast<int>(Strumien.size()));
    Strumien.erase(Strumien.begin(), Strumien.begin() + ile);
    BajtySprzedWymiany = std::max(BajtySprzedWymiany - ile, 0);
    if (Strumien.empty()) CzasPierwszegoBajtu = -1;
}

void TSterownik::OproznijStrumien() {
    Strumien.clear();
    BajtySprzedWymiany = 0;
    CzasPierwszegoBajtu = -1;
}

// Called by the scheduler as each exchange starts: what arrived before belongs to
// no answer of this request (a firmware page sent again excepted).
void TSterownik::PoczatekWymiany() {
    CzekaNaTempo = false;
    if (TimerTempa) TimerTempa->stop();
    if (PowiadomienieOdbioru) PowiadomienieOdbioru->setEnabled(true);
    ZegarWyslania.start();
    PobierzBajty();
    // During a firmware upload what came is kept: an answer to an earlier send of a
    // page sent again still takes it, and an answer that was already waiting when a
    // page went shows a controller that answers more often than it is sent pages.
    SprawdzanieWLocie = false;
    if (Firmware.Trwa()) {
        BajtySprzedWymiany = static_cast<int>(Strumien.size());
        CzasPierwszegoBajtu = Strumien.empty() ? -1 : 0;
    } else {
        OproznijStrumien();
    }
    CzasPustejLinii = 0;
    SmieciWymiany = 0;
    BrakStartuZgloszony = false;
    ZlaSumaZgloszona = false;
    CiszaOdbioru = 0;
}

// Moves every byte waiting at the port into the stream; false when more are waiting
// than the receive buffer holds.
bool TSterownik::PobierzBajty() {
    if (!PortOtwarty) return true;
    IloscWKolejce = PortIloscDanych();
    if (IloscWKolejce > RozmiarBufora) return false;
    if (IloscWKolejce <= 0) return true;
    const std::size_t bylo = Strumien.size();
    Strumien.resize(bylo + static_cast<std::size_t>(IloscWKolejce));
    const int n = PortCzytaj(Strumien.data() + bylo, IloscWKolejce);
    Strumien.resize(bylo + static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) CiszaOdbioru = 0;
    // Not waiting for a reply, the stream keeps only its newest bytes.
    if (!Oczekiwanie && Strumien.size() > static_cast<std::size_t>(RozmiarBufora))
        UsunZeStrumienia(static_cast<int>(Strumien.size()) - RozmiarBufora);
    return true;
}

void TSterownik::OdrzucSmieci(int ile, bool zlaSuma) {
    if (ile <= 0) return;
    // A start byte whose frame answers nothing and is not whole is noise as well.
    const bool szum = Strumien[0] != Ramka::BajtStartu || !zlaSuma;
    if (szum && !BrakStartuZgloszony) {
        BrakStartuZgloszony = true;
        Loguj(QStringLiteral("Brak bajtu startowego"), KoloryLogu::Czerwony);
    }
    if (zlaSuma && !ZlaSumaZgloszona) {
        ZlaSumaZgloszona = true;
        Loguj(QStringLiteral("Błędna suma kontrolna == 0"), KoloryLogu::Czerwony);
    }
    SmieciWymiany += ile;
    UsunZeStrumienia(ile);
}

void TSterownik::PrzerwijWymiane(bool zWyjsciem) {
    Oczekiwanie = false;
    OproznijStrumien();
    PortWyczyscWejscie();
    if (zWyjsciem) PortWyczyscWyjscie();
    CzekajNaCisze();
}

void TSterownik::OdbierzRamke() {
    SprawdzPowiadomienieOdbioru();
    const int interwal = InterwalTimera;
    CzasOdWyslania += interwal;
    CiszaOdbioru += interwal;
    if (!SilnikProtokoluAktywny) return;
    if (TikiCiszy >= 0) {
        ++TikiCiszy;
        CzasCzekaniaNaCisze += interwal;
    }

    if (Pauza > 0) {
        Pauza -= interwal;
        if (Pauza == 0) WyslijPoCiszy();
        return;
    }

    // A line that carries no valid reply at all (every frame corrupt, or noise only)
    // is as lost as one that never answers: it takes the same way as the time-outs.
    if (PortOtwarty && (Oczekiwanie || TikiCiszy >= 0)) {
        CzasBezRamki += interwal;
        if (CzasBezRamki >= LimitBezRamki() && LicznikBledow <= 10) {
            Loguj(QStringLiteral("Brak poprawnej ramki od %1 ms").arg(CzasBezRamki), KoloryLogu::Czerwony);
            LicznikBledow = 11;
        }
    }

    if (LicznikBledow > 10) {
        Transmisja.TransmisjaAktywna = false;
        PrzerwijWgrywanieFirmware(QStringLiteral("licznik błędów przekroczony"));
        Loguj(QStringLiteral("\nLicznik błędów przekroczony\n"), KoloryLogu::Czerwony);
        // Lost again before the settings were read back: a write cut by the last reset
        // can no longer be checked, and is reported.
        ZglosNastaweNiesprawdzona();
        ResetujPolaczenie();
        Pauza = 500;
        ZglosZdarzenie(TZdarzenie::ZaDuzoBledowLacza);
        if (ParametryPolaczenia.Autoszukanie) {
            if (PrzetworzKomunikaty) PrzetworzKomunikaty();
            if (Uspij) Uspij(100);
            Loguj(QStringLiteral("\nAutoszukanie aktywne\n"), KoloryLogu::Zielony);
            if (KandydaciAutoszukania.empty()) {
                for (const TFtdiPorty& f : WektorPortowFtdi())
                    KandydaciAutoszukania.push_back(TPortCom{f.NumerPolaczenia, f.NumerSeryjny, QString()});
                for (const TPortCom& c : WektorPortowCom())
                    KandydaciAutoszukania.push_back(
                        TPortCom{c.Numer, QStringLiteral("COM%1").arg(c.Numer), c.Opis});
            }
            if (!KandydaciAutoszukania.empty()) {
                const TPortCom kandydat = KandydaciAutoszukania.front();
                KandydaciAutoszukania.erase(KandydaciAutoszukania.begin());
                ParametryPolaczenia.Port = kandydat.Numer;
                ParametryPolaczenia.Tekst = kandydat.Nazwa;
                Loguj(QStringLiteral("\nAutoszukanie na porcie ") + kandydat.Nazwa + QStringLiteral("\n"),
                      KoloryLogu::Zielony);
                ZglosZdarzenie(TZdarzenie::AutoszukanieNaPorcie);
                Polacz(ParametryPolaczenia);
            }
        } else {
            Loguj(QStringLiteral("\nAutoszukanie wyłączone - szukanie stałe na ostatnim użytym porcie\n"),
                  KoloryLogu::Czerwony);
            Polacz(ParametryPolaczenia);
        }
        CzekajNaCisze();
    }

    // Only an exchange in progress can time out: after a failed one the elapsed wait
    // stays as it was until the next request starts, while the line settles.
    if (Oczekiwanie && CzasOczekiwania >= LimitWymiany()) {
        Loguj(QStringLiteral("Przekroczony czas odpowiedzi ") + QString::number(CzasOczekiwania),
              KoloryLogu::Czerwony);
        // The wait is left for the scheduler to add to the response-time average:
        // zeroing it here made a link that never answers look like a fast one.
        ++LicznikBledow;
        if ((StronaFirmwareWLocie() && Firmware.Trwa() && Firmware.Wyslania() > 0) ||
            SprawdzenieFirmwareWLocie()) {
            // A firmware page (or the boot loader's check) goes again at once; its
            // answer may be arriving right now and is kept: whichever send it answers,
            // it takes the page.
            Firmware.BrakOdpowiedzi(
                CzasOczekiwania,
                SprawdzenieFirmwareWLocie()
                    ? LimitLaczaStrony()
                    : Ramka::LimitCzasu(ParametryPolaczenia.Bluetooth, DlugoscOdpowiedzi, BajtyZapytania));
            Oczekiwanie = false;
            PortWyczyscWyjscie();
            WyslijNastepneZadanie();
            return;
        }
        PrzerwijWymiane(true);
        return;
    }

    if (!PortOtwarty) {
        ++LicznikBledow;
        Pauza += 5 * interwal;
        if (ParametryPolaczenia.Autoszukanie) LicznikBledow = 11;
        return;
    }

    if (!Oczekiwanie) {
        // A reply handled on arrival keeps its pacing in real time.
        if (!CzekaNaTempo) WyslijPoCiszy();
        return;
    }

    CzasOczekiwania += interwal;
    OdbierzBajtyWymiany(true);
}

void TSterownik::OdbiorNaBiezaco() {
    if (BlokadaTimera) return;
    BlokadaTimera = true;
    try {
        if (SprawdzPowiadomienieOdbioru() && PortOtwarty) {
            // A port that signals with nothing to read (a hung-up line) is left to the
            // ticks until the next exchange starts, so the notifier never spins.
            const bool pobrano = !PobierzBajty() || IloscWKolejce > 0;
            if (!pobrano) {
                if (PowiadomienieOdbioru) PowiadomienieOdbioru->setEnabled(false);
            } else if (SilnikProtokoluAktywny && Oczekiwanie && Pauza <= 0) {
                OdbierzBajtyWymiany(false);
            }
            // Otherwise the bytes wait in the stream; the tick decides what they are.
        }
    } catch (const std::exception& e) {
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
    } catch (...) {
        Loguj(QStringLiteral("Nieznany błąd portu"), KoloryLogu::Czerwony);
    }
    BlokadaTimera = false;
}

// The port layer closes a port whose line was lost on its own: a notifier left on
// the descriptor would watch a closed (or reused) one. False when there is none left
// on the COM path.
bool TSterownik::SprawdzPowiadomienieOdbioru() {
    if (ParametryPolaczenia.Port >= 1024) return true;
    if (PowiadomienieOdbioru && PowiadomienieOdbioru->socket() != Com->Deskryptor())
        PowiadomienieOdbioru.reset();
    return PowiadomienieOdbioru != nullptr;
}

void TSterownik::WyslijWTempie() {
    if (!CzekaNaTempo) return;
    CzekaNaTempo = false;
    if (BlokadaTimera) return; // the next tick sends
    BlokadaTimera = true;
    try {
        if (SilnikProtokoluAktywny && PortOtwarty && !Oczekiwanie && Pauza <= 0 && TikiCiszy < 0)
            WyslijNastepneZadanie();
    } catch (const std::exception& e) {
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
    } catch (...) {
        Loguj(QStringLiteral("Nieznany błąd portu"), KoloryLogu::Czerwony);
    }
    BlokadaTimera = false;
}

// The bytes of the exchange in progress: the reply is the first whole frame with a
// zero sum that answers the request, wherever it starts in what arrived.
void TSterownik::OdbierzBajtyWymiany(bool wTiku) {
    const bool pobrano = PobierzBajty();
    if (CzasPierwszegoBajtu < 0 && !Strumien.empty()) CzasPierwszegoBajtu = CzasOdpowiedzi();
    if (!pobrano || SmieciWymiany + static_cast<int>(Strumien.size()) > RozmiarBufora) {
        ++LicznikBledow;
        Loguj(QStringLiteral("Przekroczony rozmiar bufora odbiorczego"), KoloryLogu::Czerwony);
        PrzerwijWymiane(true);
        return;
    }
    // The request in flight, and what the receive buffer still holds of this exchange.
    const auto zapytanie = [this] {
        return Ramka::Zapytanie{KomendaZapytania, PodkomendaZapytania, RozmiarBufora - SmieciWymiany};
    };
    for (;;) {
        bool zlaSuma = false;
        const int p =
            Ramka::ZnajdzRamke(Strumien.data(), static_cast<int>(Strumien.size()), zapytanie(), &zlaSuma);
        if (p < 0) break;
        OdrzucSmieci(p, zlaSuma);
        const int dlugosc = Ramka::DlugoscZNaglowka(Strumien.data());
        const int ile = Ramka::RozmiarNaglowka + dlugosc;
        const std::uint8_t komenda = Strumien[4];
        const std::uint8_t podkomenda = Strumien[5];
        const std::span<const std::uint8_t> dane(Strumien.data() + Ramka::RozmiarNaglowka,
                                                 static_cast<std::size_t>(dlugosc));
        if (SprawdzenieFirmwareWLocie() && komenda == (Odpowiedz::StronaFirmware >> 8) &&
            podkomenda == (Odpowiedz::StronaFirmware & 0xFF)) {
            // The boot loader is still answering earlier sends; the check's reply comes
            // behind them, so its wait starts again. One that finished writing long
            // after the check went may not have heard it (a boot loader deaf while it
            // writes): the check goes again now rather than at its time-out. Whichever
            // check the reply answers, it comes after everything sent before it.
            PominPotwierdzenie(Firmware.Ocen(dane, true), Strumien.data(), ile);
            UsunZeStrumienia(ile);
            CzasOczekiwania = 0;
            if (CzasOdpowiedzi() >= LimitLaczaSprawdzenia()) {
                Oczekiwanie = false;
                WyslijNastepneZadanie();
                return;
            }
            continue;
        }
        if (!Ramka::CzyOdpowiedzNaZapytanie(KomendaZapytania, PodkomendaZapytania, komenda, podkomenda)) {
            // A late answer to an earlier request (sent again, or lost to a reset): taken
            // for this request's reply it would be dispatched as the wrong data. The real
            // reply comes behind it, so its wait starts again.
            Loguj(QStringLiteral("Odpowiedź %1 nie pasuje do zapytania %2 - odrzucona")
                      .arg(Hex4(komenda * 256 + podkomenda))
                      .arg(KomendaZapytania < 0 ? QStringLiteral("--")
                                                : Hex4(KomendaZapytania * 256 + PodkomendaZapytania)),
                  KoloryLogu::Czerwony);
            UsunZeStrumienia(ile);
            CzasOczekiwania = 0;
            continue;
        }
        if (StronaFirmwareWLocie()) {
            using P = TWgrywanieFirmware::TPotwierdzenie;
            const P p = Firmware.Ocen(dane, BajtySprzedWymiany > 0);
            if (p != P::Nastepna && p != P::Ostatnia) {
                PominPotwierdzenie(p, Strumien.data(), ile);
                UsunZeStrumienia(ile);
                continue;
            }
        }
        // Seen as it came: its first byte turned up within two ticks of a look at an
        // empty line, not after the program was held up.
        OdpowiedzNaBiezaco = BajtySprzedWymiany == 0 && CzasPierwszegoBajtu >= 0 &&
                             CzasPierwszegoBajtu - CzasPustejLinii <= 2 * InterwalTimera;
        std::copy_n(Strumien.begin(), ile, BuforOdbiorczy.begin());
        UsunZeStrumienia(ile);
        NaglowekOdczytany = true;
        DlugoscOdpowiedzi = dlugosc;
        PrzyjmijOdpowiedz(wTiku);
        return;
    }

    // No whole frame yet: what can never start one goes.
    bool zlaSuma = false;
    const int smieci =
        Ramka::SmieciNaPoczatku(Strumien.data(), static_cast<int>(Strumien.size()), zapytanie(), &zlaSuma);
    OdrzucSmieci(smieci, zlaSuma);
    // Nothing of an answer has come by now: one still to come begins after this.
    if (Strumien.empty()) CzasPustejLinii = CzasOdpowiedzi();
    if (Strumien.size() >= static_cast<std::size_t>(Ramka::RozmiarNaglowka)) {
        // The time-out allows for the length announced by the frame being received.
        NaglowekOdczytany = true;
        DlugoscOdpowiedzi = Ramka::DlugoscZNaglowka(Strumien.data());
    }
    // Noise or a bad frame, then a quiet line: no reply is on its way. The line is
    // quiet already, so the next request goes at once.
    // A firmware page's answer (or the check's) may still come behind the noise: its
    // own time-out decides.
    if (wTiku && SmieciWymiany > 0 && CiszaOdbioru > 2 * InterwalTimera && !StronaFirmwareWLocie() &&
        !SprawdzenieFirmwareWLocie()) {
        Oczekiwanie = false;
        OproznijStrumien();
        PortWyczyscWejscie();
        WyslijNastepneZadanie();
    }
}

// The good reply in the receive buffer goes to the dispatcher and the log.
void TSterownik::PrzekazOdpowiedz() {
    std::uint8_t* r = BuforOdbiorczy.data();
    const int ile = Ramka::RozmiarNaglowka + DlugoscOdpowiedzi;
    LicznikBledow = 0;
    CzasBezRamki = 0;
    if (r[4] == 0x22) Ramka::Deszyfruj(r, DlugoscOdpowiedzi);
    KluczOstatniejOdpowiedzi = r[4] * 256 + r[5];
    const int komenda = r[4];
    if (SprawdzenieFirmwareWLocie())
        ObsluzSprawdzenieFirmware();
    else
        ObsluzOdpowiedz(KluczOstatniejOdpowiedzi);
    if (komenda != 0x26 || LogowanieTransmisji)
        Loguj(Ramka::LiniaLogu("    RX:", r, ile) + QStringLiteral("\n"), KoloryLogu::Niebieski);
}

void TSterownik::PrzyjmijOdpowiedz(bool wTiku) {
    Oczekiwanie = false;
    PrzekazOdpowiedz();

    if (!wTiku) {
        // Handled on arrival: the next request goes as soon as the pacing allows,
        // counted from the send in real time.
        // The engine's time runs in ticks: a timer set faster than its interval (the
        // tests' fast ticks) speeds the pacing up with everything else.
        const int interwal = Timer ? Timer->interval() : InterwalTimera;
        const qint64 tempo = 100LL * std::max(interwal, 1) / InterwalTimera;
        const qint64 ms = ZegarWyslania.elapsed();
        if (ms < tempo && TimerTempa) {
            CzekaNaTempo = true;
            TimerTempa->start(static_cast<int>(tempo - ms));
            return;
        }
        WyslijNastepneZadanie();
        return;
    }
    if (CzasOdWyslania < 100) {
        Pauza = 100 - InterwalTimera - CzasOdWyslania;
        if (Pauza > 0) return;
    }
    WyslijNastepneZadanie();
}

// --- Port routing ---

int TSterownik::PortZapisz(const std::uint8_t* bajty, int ile) {
    if (ParametryPolaczenia.Port >= PortFtdi) return Ftdi->Write(bajty, ile);
    return Com->Write(bajty, ile);
}

int TSterownik::PortCzytaj(std::uint8_t* bufor, int ile) {
    if (ParametryPolaczenia.Port >= PortFtdi) return Ftdi->Read(bufor, ile);
    return Com->Read(bufor, ile);
}

int TSterownik::PortIloscDanych() {
    if (ParametryPolaczenia.Port >= PortFtdi) return Ftdi->InQueCount();
    return Com->InQueCount();
}

void TSterownik::PortWyczyscWejscie() {
    if (ParametryPolaczenia.Port >= PortFtdi)
        Ftdi->PurgeIn();
    else if (Com->Enabled())
        Com->PurgeIn();
}

void TSterownik::PortWyczyscWyjscie() {
    if (ParametryPolaczenia.Port >= PortFtdi)
        Ftdi->PurgeOut();
    else if (Com->Enabled())
        Com->PurgeOut();
}
