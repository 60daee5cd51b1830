/*
 * Simulates the controller answering frames. Obsluz feeds raw bytes to the frame receiver and
 * picks an answer for each frame with Odpowiedz, which hands writes, commands and OBD requests to
 * Zapis, Polecenie and Obd. Wyslij then turns the answer into a line frame, and an armed fault may
 * drop, delay, corrupt, duplicate or flood it. The memory image, engine model, session number,
 * boot-loader flag, fault list and per-frame page fields are shared. Every accessor and setter
 * here takes Blokada, and this file reaches the answering helpers only from Obsluz under that
 * lock.
 */
#include "Symulator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace symulator {

namespace {

void Dopisz16(std::vector<std::uint8_t>& v, double wartosc) {
    // Rounds to nearest and clamps to 0-65535, then stores it little-endian. Example: 1234.6
    // becomes 1235 = 0x04D3, pushed as D3 then 04.
    const auto w = static_cast<std::uint16_t>(std::clamp(std::lround(wartosc), 0L, 65535L));
    v.push_back(static_cast<std::uint8_t>(w & 0xFF));
    v.push_back(static_cast<std::uint8_t>(w >> 8));
}

std::uint8_t Bajt(double wartosc) {
    // Rounds and clamps, so a negative value becomes 0 and anything above 255 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(wartosc), 0L, 255L));
}

// Data lengths of the standard PIDs this controller can put into its live frames.
int DlugoscPidu(std::uint8_t pid) {
    switch (pid) {
    case 0x04:
    case 0x05:
    case 0x0B:
    case 0x0D:
    case 0x0F:
    case 0x11:
        return 1;
    case 0x0C:
        return 2;
    // Zero marks a PID the live frame cannot fill; such PIDs are left out of the OBD block.
    default:
        return 0;
    }
}

} // namespace

KlasaZadania KlasaKlucza(std::uint16_t klucz) {
    // Classes a request key by its command byte, and faults are matched against the class.
    // Examples: 0x0000 gives Identyfikacja, 0x0002 gives Odczyt, 0x04FF gives Firmware and 0x0480
    // gives Zapis.
    const int polecenie = klucz >> 8;
    switch (polecenie) {
    case 0x00:
        return klucz == 0x0000 ? KlasaZadania::Identyfikacja : KlasaZadania::Odczyt;
    case 0x02:
        return KlasaZadania::Odczyt;
    case 0x04:
        return klucz == 0x04FF ? KlasaZadania::Firmware : KlasaZadania::Zapis;
    case 0x06:
        return KlasaZadania::DaneBiezace;
    case 0x08:
        return KlasaZadania::Polecenie;
    case 0x2C:
        return KlasaZadania::Obd;
    default:
        return KlasaZadania::Dowolna;
    }
}

Symulator::Symulator(KonfiguracjaSymulatora konfiguracja)
    : Konf(std::move(konfiguracja)), Losowanie(Konf.Ziarno ? Konf.Ziarno : 1) {
    Konf.Popraw();
    LosowanieStron.seed(Konf.ZiarnoStron ? Konf.ZiarnoStron : 1);
    // Popraw has already run, so PoczatkowaPamiec reads the adjusted configuration.
    Pam = PoczatkowaPamiec(Konf);
    Bootloader = Konf.Bootloader;
}

std::vector<Wyjscie> Symulator::Obsluz(std::span<const std::uint8_t> bajty) {
    std::lock_guard lock(Blokada);
    std::vector<Wyjscie> wynik;
    for (const Ramka& r : Odbiornik.Dodaj(bajty)) {
        ++LicznikiZadan[r.Klucz()];
        ++RamkiRazem;
        // An answer held back by a next-request delay fault is taken out here and put in front of
        // this frame's output at the end of the loop.
        std::vector<std::uint8_t> zalegla = std::exchange(Zatrzymana, {});
        // Fault, page time and lost-page flag are per frame; cleared here so a value from the
        // previous frame cannot be applied to this one.
        OstatniaUsterka.reset();
        ZapisStronyMs.reset();
        GubionaStrona = false;
        auto odp = Odpowiedz(r);
        std::optional<Wyjscie> w;
        // A request that gets no answer never reaches Wyslij, so it consumes no armed fault.
        if (odp) w = Wyslij(r.Klucz(), odp->first, std::move(odp->second));
        if (w && ZapisStronyMs) {
            // The page is written before it is answered; a fault's own delay counts on top.
            w->OpoznienieMs += *ZapisStronyMs;
            w->ZapisMs = *ZapisStronyMs;
            w->Gluchy = Konf.GluchyPodczasZapisu;
            w->RozdzielenieMs = Konf.RozdzielenieMs;
            // Cleared after Wyslij, so a lost page answer has still consumed any fault that
            // matched it.
            if (GubionaStrona) w->Bajty.clear();
            if (Powtorka) {
                Powtorka->OpoznienieMs += *ZapisStronyMs;
                Powtorka->RozdzielenieMs = Konf.RozdzielenieMs;
            }
        }
        // Counts as answered when bytes go out now or when this frame's answer was just held back;
        // Zatrzymana was emptied at the top, so it holds only that answer.
        if (ZapisRamek)
            ZapisaneRamki.push_back({r, w && (!w->Bajty.empty() || !Zatrzymana.empty()), OstatniaUsterka});
        if (!zalegla.empty()) {
            // A held answer goes out even when this request gets none, in an output of its own
            // with default settings.
            if (!w) w = Wyjscie{};
            w->Bajty.insert(w->Bajty.begin(), zalegla.begin(), zalegla.end());
        }
        if (w) wynik.push_back(std::move(*w));
        // The duplicate follows the answer it copies.
        if (Powtorka) {
            wynik.push_back(std::move(*Powtorka));
            Powtorka.reset();
        }
    }
    return wynik;
}

void Symulator::ZapisujRamki(bool wlacz) {
    std::lock_guard lock(Blokada);
    ZapisRamek = wlacz;
}

std::vector<Ramka> Symulator::OdebraneRamki() const {
    std::lock_guard lock(Blokada);
    std::vector<Ramka> r;
    r.reserve(ZapisaneRamki.size());
    for (const OdebranaRamka& o : ZapisaneRamki)
        r.push_back(o.Zadanie);
    return r;
}

std::vector<OdebranaRamka> Symulator::OdebraneWymiany() const {
    std::lock_guard lock(Blokada);
    return ZapisaneRamki;
}

long Symulator::LiczbaRamek() const {
    std::lock_guard lock(Blokada);
    return RamkiRazem;
}

void Symulator::Przerwa() {
    std::lock_guard lock(Blokada);
    Odbiornik.Przerwa();
}

Wyjscie Symulator::Wyslij(std::uint16_t kluczZadania, std::uint16_t kluczOdpowiedzi,
                          std::vector<std::uint8_t> dane) {
    // Takes the first armed fault whose count is not zero and whose class matches or is Dowolna. A
    // positive count is spent and erased at zero; a negative one is never decremented, so it stays
    // armed.
    const KlasaZadania klasa = KlasaKlucza(kluczZadania);
    auto it = std::find_if(Usterki.begin(), Usterki.end(), [klasa](const UzbrojonaUsterka& u) {
        return u.Razy != 0 && (u.Klasa == KlasaZadania::Dowolna || u.Klasa == klasa);
    });
    std::optional<UzbrojonaUsterka> usterka;
    if (it != Usterki.end()) {
        usterka = *it;
        if (it->Razy > 0 && --it->Razy == 0) Usterki.erase(it);
    }
    // Answers with command 0x26 are live frames; the fault changes their first byte, the session
    // number. For a session number from 0 to 255 the new value always differs: 7 gives 8, 250
    // gives 1.
    const bool biezaca = (kluczOdpowiedzi >> 8) == 0x26;
    if (usterka && usterka->Rodzaj == Usterka::ZlaSesja && biezaca && !dane.empty())
        dane[0] = static_cast<std::uint8_t>(NumerSesji % 250 + 1);

    Wyjscie w;
    // A faulted answer draws its random bits from its own generator, so arming faults does not
    // shift the values unfaulted answers get.
    const auto los = static_cast<std::uint8_t>(usterka ? LosowanieUsterek() : Losowanie());
    w.Bajty = ZbudujRamke(static_cast<std::uint8_t>(kluczOdpowiedzi >> 8),
                          static_cast<std::uint8_t>(kluczOdpowiedzi), dane, los);
    if (!usterka) return w;
    OstatniaUsterka = usterka->Rodzaj;
    switch (usterka->Rodzaj) {
    case Usterka::Pominiecie:
        w.Bajty.clear();
        break;
    case Usterka::Opoznienie:
        if (usterka->OpoznienieMs == DoNastepnegoZadania)
            Zatrzymana = std::exchange(w.Bajty, {});
        else
            w.OpoznienieMs = usterka->OpoznienieMs;
        break;
    case Usterka::ZlaSuma:
        // The frame then sums to 1 instead of 0, so a receiver rejects it.
        w.Bajty[2] = static_cast<std::uint8_t>(w.Bajty[2] + 1);
        break;
    case Usterka::ZlyStart:
        // With no start byte, the frame's bytes are skipped until a later start byte appears.
        w.Bajty[0] = 0xAA;
        break;
    case Usterka::ZlaSesja:
        break;
    case Usterka::NadmiaroweBajty:
        w.Bajty.insert(w.Bajty.end(), {0x00, 0xA5, 0x13});
        break;
    case Usterka::Podwojenie:
        Powtorka = Wyjscie{w.Bajty, usterka->OpoznienieMs, false};
        break;
    case Usterka::Zalew: {
        // The filler cycles through 0xA0-0xA6 and so never contains the start byte 0x55.
        w.Bajty.resize(RozmiarZalewu);
        for (std::size_t i = 0; i < w.Bajty.size(); ++i)
            w.Bajty[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
        break;
    }
    case Usterka::Rozlaczenie:
        w.Bajty.clear();
        // No bytes are sent; the flag asks the transport to drop the line.
        w.Rozlacz = true;
        break;
    }
    return w;
}

bool Symulator::ZapiszZakres(const Ramka& r, std::span<std::uint8_t> cel, int* poczatek) {
    // start low, start high, count low, count high, then exactly count bytes
    if (r.Dane.size() < 4) return false;
    const std::size_t start = r.Dane[0] | r.Dane[1] << 8;
    const std::size_t ile = r.Dane[2] | r.Dane[3] << 8;
    // The start is checked before cel.size() - start is taken, so the subtraction cannot wrap.
    if (r.Dane.size() - 4 != ile || start > cel.size() || ile > cel.size() - start) return false;
    std::copy(r.Dane.begin() + 4, r.Dane.end(), cel.begin() + static_cast<std::ptrdiff_t>(start));
    if (poczatek) *poczatek = static_cast<int>(start);
    return true;
}

std::vector<std::uint8_t> Symulator::WierszMapy(const Mapa& m) const {
    // Rows lie KrokMapy apart in the stored map; only the first Kolumny of each row are sent, back
    // to back, Wiersze times Kolumny bytes in all.
    std::vector<std::uint8_t> v;
    for (int w = 0; w < Konf.Wiersze; ++w)
        for (int c = 0; c < Konf.Kolumny; ++c)
            v.push_back(m[static_cast<std::size_t>(w * KrokMapy + c)]);
    return v;
}

namespace {
using Dane = std::vector<std::uint8_t>;
auto Blok(auto poczatek, auto koniec) {
    return Dane(poczatek, koniec);
}
std::optional<std::pair<std::uint16_t, Dane>> ZrobOdp(int polecenie, const Ramka& r, Dane dane = {}) {
    // The answer keeps the request's sub-command under a new command byte: a 02/80 request gets a
    // 22/80 answer.
    return std::pair(static_cast<std::uint16_t>(polecenie << 8 | r.Podpolecenie), std::move(dane));
}
} // namespace

Symulator::Odp Symulator::Odpowiedz(const Ramka& r) {
    const std::uint8_t sub = r.Podpolecenie;
    const auto odp = [&r](int polecenie, Dane dane = {}) { return ZrobOdp(polecenie, r, std::move(dane)); };
    const auto blok = [](auto poczatek, auto koniec) { return Blok(poczatek, koniec); };

    if (r.Klucz() == 0x0000) {
        // The first data byte of an identification request becomes the session number that live
        // frames echo.
        if (!r.Dane.empty()) NumerSesji = r.Dane[0];
        const auto id = ZbudujIdentyfikacje(Konf, Bootloader);
        return odp(0x20, blok(id.begin(), id.end()));
    }
    if (r.Polecenie == 0x06)
        return odp(0x26, Bootloader ? Dane{static_cast<std::uint8_t>(NumerSesji)} : RamkaBiezaca());

    if (Bootloader) {
        // The boot loader knows only identification, live polls, pages and the way out.
        if (r.Klucz() == 0x04FF) {
            // The page must be exactly the page number plus one full page, with a number below
            // StronyFirmware; anything else goes unanswered.
            if (r.Dane.size() != 1 + RozmiarStronyFirmware || r.Dane[0] >= StronyFirmware)
                return std::nullopt;
            const int strona = r.Dane[0];
            // Looked up before this write is appended, so it tells a rewrite from a first write.
            const bool zapisanaWczesniej =
                std::find(KolejnoscStronFirmware.begin(), KolejnoscStronFirmware.end(), strona) !=
                KolejnoscStronFirmware.end();
            Pam.Firmware[strona] = Dane(r.Dane.begin() + 1, r.Dane.end());
            KolejnoscStronFirmware.push_back(strona);
            {
                // Write time: the base value, or a random one in StronaMs-StronaDoMs. With
                // WolnaCoIle 8, pages 7, 15, 23 take WolnaMs. A first write takes at least
                // RzadkoWolnaMs for that page; a rewrite takes PrzepisanieMs instead, when set.
                int ms = Konf.StronaMs;
                if (Konf.StronaDoMs > Konf.StronaMs)
                    ms = std::uniform_int_distribution<int>(Konf.StronaMs, Konf.StronaDoMs)(LosowanieStron);
                if (Konf.WolnaCoIle > 0 && strona % Konf.WolnaCoIle == Konf.WolnaCoIle - 1) ms = Konf.WolnaMs;
                if (!zapisanaWczesniej)
                    ms = std::max(ms, Konf.RzadkoWolnaMs(strona));
                else if (Konf.PrzepisanieMs > 0)
                    ms = Konf.PrzepisanieMs;
                ZapisStronyMs = ms;
                ++OdpowiedziStron;
                // Counts every page answer, rewrites included. With GubionaCoIle 5, the 5th, 10th
                // and later multiples lose their answer.
                GubionaStrona = Konf.GubionaCoIle > 0 && OdpowiedziStron % Konf.GubionaCoIle == 0;
            }
            // The acknowledgement echoes the page number, is empty, or carries the configured
            // value as one byte.
            switch (Konf.PotwierdzenieFirmware) {
            case KonfiguracjaSymulatora::PotwierdzenieEcho:
                return odp(0x24, {r.Dane[0]});
            case KonfiguracjaSymulatora::PotwierdzeniePuste:
                return odp(0x24, {});
            default:
                return odp(0x24, {static_cast<std::uint8_t>(Konf.PotwierdzenieFirmware)});
            }
        }
        if (r.Klucz() == 0x080C) {
            // Leaves the boot loader whether or not the image is whole, and echoes the request's
            // data.
            Bootloader = false;
            // A complete image replaces the firmware, whose identity then matches
            // again and whose number the identification reports from now on.
            if (static_cast<int>(Pam.Firmware.size()) == StronyFirmware) {
                Konf.NiezgodnaTozsamosc = false;
                if (const auto numer = NumerFirmwareObrazu(Pam.Firmware)) Konf.NumerFirmware = *numer;
            }
            return odp(0x28, r.Dane);
        }
        // Answered in the boot loader with an echo, but changes nothing.
        if (r.Klucz() == 0x0805) return odp(0x28, r.Dane);
        return std::nullopt;
    }

    switch (r.Polecenie) {
    case 0x00:
        // 00/00 is handled above; 00/02 returns the error memory and other sub-commands get no
        // answer.
        if (sub == 0x02) return odp(0x20, blok(Pam.Bledy.begin(), Pam.Bledy.end()));
        return std::nullopt;
    case 0x02:
        if (sub >= 0x60 && sub <= 0x63) {
            // Sub-commands 0x60-0x63 are consecutive slices: 0x62 starts two pages in.
            const auto poczatek = Pam.InformacjeNastaw.begin() + (sub - 0x60) * RozmiarStronyNastaw;
            return odp(0x22, blok(poczatek, poczatek + RozmiarStronyNastaw));
        }
        if (sub >= 0x90 && sub <= 0x9F) {
            // Sub-commands 0x90-0x9F select correction pages 0-15.
            const auto& strona = Pam.Korekty[sub - 0x90u];
            return odp(0x22, blok(strona.begin(), strona.end()));
        }
        if (sub >= 0x10 && sub <= 0x17) {
            // Eight 256-byte slices: 0x13 starts at byte 768.
            const auto poczatek = Pam.RamkiZamrozone.begin() + (sub - 0x10) * 256;
            return odp(0x22, blok(poczatek, poczatek + 256));
        }
        switch (sub) {
        case 0x80:
            return odp(0x22, blok(Pam.Nastawy.begin(), Pam.Nastawy.end()));
        case 0x70:
            return odp(0x22, blok(Pam.InformacjeSamochodu.begin(), Pam.InformacjeSamochodu.end()));
        case 0x50:
            return odp(0x22, blok(Pam.HistoriaZmian.begin(), Pam.HistoriaZmian.end()));
        case 0xC0:
            return odp(0x22, WierszMapy(Pam.MapaBenzyny));
        case 0xD0:
            return odp(0x22, WierszMapy(Pam.MapaGazu));
        case 0xA0:
            return odp(0x22, WierszMapy(Pam.KorektaObrotow));
        case 0xB0:
            return odp(0x22, Pam.Mnoznik);
        case 0x40:
            return odp(0x22, blok(Pam.MapaDiesel.begin(), Pam.MapaDiesel.end()));
        default:
            return std::nullopt;
        }
    case 0x04:
        // Reached only outside the boot loader, which returned above.
        return Zapis(r);
    case 0x08:
        return Polecenie(r);
    case 0x2C:
        return Obd(r);
    default:
        return std::nullopt;
    }
}

Symulator::Odp Symulator::Zapis(const Ramka& r) {
    const std::uint8_t sub = r.Podpolecenie;
    const std::size_t komorki = static_cast<std::size_t>(Konf.Wiersze * Konf.Kolumny);
    const auto potwierdz = [&r](Dane dane = {}) { return ZrobOdp(0x24, r, std::move(dane)); };
    // Cell k in row order maps to row k / Kolumny and column k % Kolumny at stride KrokMapy.
    // Example: with 16 columns, cell 17 lands at KrokMapy + 1.
    const auto wpiszMape = [this](Mapa& m, std::size_t odKomorki, std::span<const std::uint8_t> komorkiDane) {
        for (std::size_t i = 0; i < komorkiDane.size(); ++i) {
            const std::size_t k = odKomorki + i;
            m[k / static_cast<std::size_t>(Konf.Kolumny) * KrokMapy +
              k % static_cast<std::size_t>(Konf.Kolumny)] = komorkiDane[i];
        }
    };
    int start = 0;
    if (sub >= 0x90 && sub <= 0x9F) {
        auto& strona = Pam.Korekty[sub - 0x90u];
        if (r.Dane.size() > strona.size()) return std::nullopt;
        // A shorter write leaves the rest of the page as it was.
        std::copy(r.Dane.begin(), r.Dane.end(), strona.begin());
        return potwierdz();
    }
    switch (sub) {
    case 0x8F:
        if (!ZapiszZakres(r, Pam.Nastawy, &start)) return std::nullopt;
        // The program reads the first address written back from the acknowledgement.
        return potwierdz({static_cast<std::uint8_t>(start & 0xFF)});
    case 0x5F:
        if (!ZapiszZakres(r, Pam.HistoriaZmian, &start)) return std::nullopt;
        return potwierdz({static_cast<std::uint8_t>(start & 0xFF)});
    case 0x70:
        if (r.Dane.size() > Pam.InformacjeSamochodu.size()) return std::nullopt;
        // Zeroed first, so a shorter write leaves zeros behind it, unlike the correction pages.
        Pam.InformacjeSamochodu.fill(0);
        std::copy(r.Dane.begin(), r.Dane.end(), Pam.InformacjeSamochodu.begin());
        ++ZapisySamochodu;
        return potwierdz();
    case 0xB0:
        // The program always sends 256 bytes; a shorter curve keeps its own length.
        std::copy_n(r.Dane.begin(), std::min(r.Dane.size(), Pam.Mnoznik.size()), Pam.Mnoznik.begin());
        return potwierdz();
    case 0xC0:
    case 0xD0:
        // A whole petrol or gas map must arrive as exactly Wiersze times Kolumny cells.
        if (r.Dane.size() != komorki) return std::nullopt;
        wpiszMape(sub == 0xC0 ? Pam.MapaBenzyny : Pam.MapaGazu, 0, r.Dane);
        return potwierdz();
    case 0xAF: {
        // Cells in row order from cell `start`; the bytes after `count` cells are filler.
        if (r.Dane.size() < 4) return std::nullopt;
        const std::size_t od = r.Dane[0] | r.Dane[1] << 8;
        const std::size_t ile = r.Dane[2] | r.Dane[3] << 8;
        // od is checked against komorki before komorki - od is taken, so neither test can wrap.
        if (od > komorki || ile > komorki - od || ile > r.Dane.size() - 4) return std::nullopt;
        wpiszMape(Pam.KorektaObrotow, od, std::span(r.Dane).subspan(4, ile));
        return potwierdz({static_cast<std::uint8_t>(od & 0xFF)});
    }
    case 0x40:
        // Only a write of exactly the map's size is taken.
        if (r.Dane.size() != Pam.MapaDiesel.size()) return std::nullopt;
        std::copy(r.Dane.begin(), r.Dane.end(), Pam.MapaDiesel.begin());
        return potwierdz();
    default:
        // Firmware pages (04/FF) are taken only by the boot loader.
        return std::nullopt;
    }
}

Symulator::Odp Symulator::Polecenie(const Ramka& r) {
    // A command without data acts as if its argument were 0. Every known command echoes its data
    // under 28/sub; an unknown one gets no answer.
    const std::uint8_t arg = r.Dane.empty() ? 0 : r.Dane[0];
    const auto wypelnijMape = [this](Mapa& m, std::uint8_t wartosc) {
        for (int w = 0; w < Konf.Wiersze; ++w)
            std::fill_n(m.begin() + w * KrokMapy, Konf.Kolumny, wartosc);
    };
    switch (r.Podpolecenie) {
    case 0x01:
        Model.PrzelaczPaliwo();
        break;
    case 0x02:
        Pam.AktywneWtryskiwacze = arg;
        // The mask is reported once, in the next live frame.
        ZglosMaske = true;
        break;
    case 0x03:
        Pam.Nastawy = NastawyDomyslne(Pam.InformacjeNastaw);
        break;
    case 0x04:
        // Only a zero argument resets the stage; other values do nothing.
        if (arg == 0) EtapKalibracji = 0;
        break;
    case 0x05:
        // Entering the boot loader drops collected pages and their order, so an upload starts
        // fresh and identification reports the boot loader.
        Bootloader = true;
        Pam.Firmware.clear();
        KolejnoscStronFirmware.clear();
        break;
    case 0x06:
        wypelnijMape(Pam.MapaBenzyny, 0);
        break;
    case 0x07:
        wypelnijMape(Pam.MapaGazu, 0);
        break;
    case 0x09:
        // Only bytes from index 3 on are cleared, the bytes the live frame reads as active errors.
        std::fill(Pam.Bledy.begin() + 3, Pam.Bledy.end(), 0);
        break;
    case 0x0B:
        EtapKalibracji = arg;
        break;
    case 0x0C:
        break; // already running the firmware
    case 0x0D:
        Pam.Nastawy[55] = arg;
        break;
    case 0x0E:
        Pam.Nastawy[63] = arg;
        break;
    case 0x0F:
        std::fill(Pam.Mnoznik.begin(), Pam.Mnoznik.end(), arg);
        break;
    case 0x10:
        wypelnijMape(Pam.KorektaObrotow, arg);
        break;
    case 0x11:
        WzoryBuzera.push_back(arg);
        break;
    case 0x14:
    case 0x15:
        break;
    case 0x12:
        Pam.HistoriaZmian.fill(0);
        break;
    default:
        return std::nullopt;
    }
    return ZrobOdp(0x28, r, r.Dane);
}

Symulator::Odp Symulator::Obd(const Ramka& r) {
    // Every OBD request is answered under command 0x8C with the request's sub-command.
    const auto odp = [&r](Dane dane = {}) { return ZrobOdp(0x8C, r, std::move(dane)); };
    const std::vector<std::uint8_t> brakKodow(7, 0);
    switch (r.Podpolecenie) {
    case 0x00:
        return odp(Pam.ObdInformacje);
    case 0x02:
        return odp();
    case 0x03:
        return odp(Pam.ObdBiezaceKody);
    case 0x07:
        return odp(Pam.ObdZarejestrowaneKody);
    case 0x0A:
        return odp(Pam.ObdPermanentneKody);
    case 0x04:
        // Current and recorded codes become seven zero bytes each; permanent codes are kept.
        Pam.ObdBiezaceKody = Pam.ObdZarejestrowaneKody = brakKodow;
        return odp();
    case 0x81:
        return odp(Pam.ObdWybranePidy);
    case 0x82:
    case 0x83:
    case 0x84:
    case 0x85:
        return odp(Dane(16, 128));
    case 0x86: {
        // The first byte must equal the number of PIDs after it: 03 0C 0D 05 selects three.
        if (r.Dane.empty() || r.Dane[0] != r.Dane.size() - 1) return std::nullopt;
        Pam.ObdWybranePidy.assign(r.Dane.begin() + 1, r.Dane.end());
        return odp();
    }
    case 0x87:
        return odp(Pam.ObdWspieranePidy);
    case 0x88:
    case 0x89:
        return odp();
    case 0x8B:
        return odp(Pam.ObdNastawy);
    case 0x8C:
        // A short write changes only the leading bytes.
        std::copy_n(r.Dane.begin(), std::min(r.Dane.size(), Pam.ObdNastawy.size()), Pam.ObdNastawy.begin());
        return odp();
    case 0x8D:
        return odp(Pam.ObdWybranePidy);
    default:
        return std::nullopt;
    }
}

std::vector<std::uint8_t> Symulator::RamkaBiezaca() {
    // Setting 32 holds the switch-over temperature offset by 128; a zero setting 55 stands for a
    // multiplier of 1.2.
    const double temperaturaPrzelaczenia = Pam.Nastawy[32] - 128.0;
    const double mnoznik = Pam.Nastawy[55] ? Pam.Nastawy[55] / 100.0 : 1.2;
    Model.Krok(KrokCzasu, Konf.Cylindry, temperaturaPrzelaczenia, mnoznik);
    Model.ZastosujWarunki(Konf.Cylindry, Pam.Nastawy[54], Pam.AktywneWtryskiwacze, EtapKalibracji != 0);
    // numer drives the lambda waveforms, the OBD row and the alternating map row, so each call
    // yields the next frame in sequence.
    const int numer = LicznikRamekBiezacych++;

    Dane v;
    v.push_back(static_cast<std::uint8_t>(NumerSesji));
    v.push_back(static_cast<std::uint8_t>(Konf.PrzesuniecieParametrow)); // parameter block at 2 + this
    // Error flag 0x20 is set only when enabled and one of error bytes 3-5 is non-zero.
    const bool bladAktywny = Pam.Bledy[3] != 0 || Pam.Bledy[4] != 0 || Pam.Bledy[5] != 0;
    v.push_back(
        static_cast<std::uint8_t>(Model.BajtStatusu2() | (Konf.FlagaBledow && bladAktywny ? 0x20 : 0)));
    // Injector heating (status 3 bit 5): switched on by setting 37 while the
    // reducer is colder than setting 35's temperature.
    const bool grzanie = Pam.Nastawy[37] != 0 && Model.TemperaturaReduktora < Pam.Nastawy[35] - 128.0;
    v.push_back(static_cast<std::uint8_t>(Model.BajtStatusu3() | (grzanie ? 0x20 : 0)));
    if (ZglosMaske) {
        v.push_back(255);
        v.push_back(Pam.AktywneWtryskiwacze);
        ZglosMaske = false;
    } else if (Model.Tryb == TrybPracy::Oczekiwanie) {
        // Gas was asked for while the reducer is still cold: the reason it waits.
        v.push_back(1);
        v.push_back(0x01);
    } else {
        v.push_back(0);
        v.push_back(0);
    }
    // Engine speed goes out in tens: 3000 becomes 300.
    Dopisz16(v, Model.Obroty / 10.0);
    v.push_back(Bajt(Model.Obciazenie));
    if (Konf.PrzesuniecieParametrow == 10) {
        // The map cell the engine is in (engine-speed column, load row, from the
        // values just sent) and the first petrol time in 0.1 ms.
        const int obroty = (v[6] | v[7] << 8) * 10;
        const int kolumna = std::clamp(obroty / 300 - 2, 0, Konf.Wiersze - 1);
        const int wiersz = std::clamp(v[8] / 4 - 1, 0, Konf.Kolumny - 1);
        v.push_back(static_cast<std::uint8_t>(kolumna));
        v.push_back(static_cast<std::uint8_t>(wiersz));
        v.push_back(Bajt(Model.CzasBenzyny[0] * 10));
    }

    // Parameter block: MAP, gas pressure, lambdas, gas level, temperatures, voltages.
    Dane p;
    Dopisz16(p, Model.Cisnienie / 0.01);
    Dopisz16(p, Model.CisnienieGazu / 0.01);
    // Two lambda signals swing between 0.10 and 0.80 in 5 mV steps (20-160), one radian apart in
    // phase.
    Dopisz16(p, (0.45 + 0.35 * std::sin(numer * 0.9)) / 0.005);
    Dopisz16(p, (0.45 + 0.35 * std::sin(numer * 0.9 + 1.0)) / 0.005);
    p.push_back(Bajt(3.1 / 0.02));
    p.push_back(0x0F); // three of four level LEDs
    Dopisz16(p, Model.TemperaturaReduktora + 128);
    Dopisz16(p, Model.TemperaturaGazu + 128);
    Dopisz16(p, Model.Akumulator / 0.005);
    Dopisz16(p, 0);
    Dopisz16(p, 45 + 128);
    Dopisz16(p, 30 + 128);
    for (double napiecie : {2.5, 13.8, 12.1, 12.0, 1.0})
        Dopisz16(p, napiecie / 0.005);
    // Padded with zeros or cut to the configured length, which its one-byte length field then
    // carries.
    p.resize(static_cast<std::size_t>(Konf.DlugoscBlokuParametrow()));
    v.push_back(static_cast<std::uint8_t>(p.size()));
    v.insert(v.end(), p.begin(), p.end());

    // Injection times: petrol then gas per cylinder, petrol in 4 us steps, gas in 0.1 ms steps
    // (identification bytes 82/83).
    Dane t;
    // A gas injector switched off for good (its bit in setting 179) injects nothing.
    for (int c = 0; c < Konf.Cylindry; ++c) {
        // Bit c of setting 179 switches off gas injector c.
        const bool wylaczony = (Pam.Nastawy[179] >> c & 1) != 0;
        Dopisz16(t, Model.CzasBenzyny[static_cast<std::size_t>(c)] / 0.004);
        Dopisz16(t, wylaczony ? 0.0 : Model.CzasGazu[static_cast<std::size_t>(c)] / 0.1);
    }
    v.push_back(static_cast<std::uint8_t>(t.size()));
    v.insert(v.end(), t.begin(), t.end());

    // OBD block: state, one row of an OBD map, then the selected PIDs this controller knows.
    if (Konf.Obd) {
        Dane o = {0, 0, 0, 0, 0};
        // The OBD row advances every four frames through 16 rows; numer % 4 is sent as the step
        // within the row.
        const int wiersz = numer / 4 % 16;
        o.push_back(13);
        o.push_back(static_cast<std::uint8_t>(numer % 4));
        o.push_back(static_cast<std::uint8_t>(wiersz));
        for (int c = 0; c < 10; ++c)
            o.push_back(static_cast<std::uint8_t>(100 + wiersz + c));
        for (std::uint8_t pid : Pam.ObdWybranePidy) {
            const int dlugosc = DlugoscPidu(pid);
            if (dlugosc == 0) continue;
            o.push_back(pid);
            switch (pid) {
            case 0x0C: {
                // PID 0x0C carries a quarter of an rpm per unit, high byte first, as in OBD.
                const auto raw = static_cast<std::uint16_t>(std::lround(Model.Obroty * 4));
                o.push_back(static_cast<std::uint8_t>(raw >> 8));
                o.push_back(static_cast<std::uint8_t>(raw & 0xFF));
                break;
            }
            case 0x05:
                // OBD temperatures are offset by 40; PID 0x0F reports a fixed 25 degrees.
                o.push_back(Bajt(Model.TemperaturaReduktora + 40));
                break;
            case 0x04:
                o.push_back(Bajt(Model.Obciazenie * 255 / 100));
                break;
            case 0x0B:
                o.push_back(Bajt(Model.Cisnienie * 100));
                break;
            case 0x0F:
                o.push_back(Bajt(25 + 40));
                break;
            default:
                // Reached by 0x0D and 0x11, which DlugoscPidu knows, so they report 0.
                o.push_back(0);
                break;
            }
        }
        // The program counts the PID bytes as length - H - 6, one less than the bytes after
        // the sub-header, so the block ends with one spare byte.
        o.push_back(0);
        v.push_back(static_cast<std::uint8_t>(o.size()));
        v.insert(v.end(), o.begin(), o.end());
    } else {
        v.push_back(0);
    }

    // One row of the petrol or gas map, alternating, rows in turn.
    const bool gaz = numer % 2 == 1;
    // Even frames send petrol rows and odd frames gas rows, each row twice in a row: frame 0
    // petrol row 0, frame 1 gas row 0, frame 2 petrol row 1.
    const int wiersz = numer / 2 % Konf.Wiersze;
    const Mapa& mapa = gaz ? Pam.MapaGazu : Pam.MapaBenzyny;
    // The length counts the type byte and row byte before the cells.
    v.push_back(static_cast<std::uint8_t>(2 + Konf.Kolumny));
    v.push_back(gaz ? 3 : 2);
    v.push_back(static_cast<std::uint8_t>(wiersz));
    v.insert(v.end(), mapa.begin() + wiersz * KrokMapy, mapa.begin() + wiersz * KrokMapy + Konf.Kolumny);

    // Trailing block: calibration stage, petrol-injector pattern (all sequential), five figures.
    v.push_back(10);
    v.push_back(static_cast<std::uint8_t>(EtapKalibracji));
    v.insert(v.end(), {0, 0, 0, Model.WzorWtryskiwaczyBenzyny(Konf.Cylindry)});
    v.insert(v.end(), {Bajt(Model.Cisnienie * 100), Bajt(Model.CisnienieGazu * 100), 64, 64, 50});
    return v;
}

void Symulator::UstawUsterke(KlasaZadania klasa, Usterka usterka, int razy, int opoznienieMs) {
    std::lock_guard lock(Blokada);
    // A zero count arms nothing; a negative count stays armed until KasujUsterki.
    if (razy == 0) return;
    Usterki.push_back({klasa, usterka, razy, opoznienieMs});
}

void Symulator::KasujUsterki() {
    std::lock_guard lock(Blokada);
    Usterki.clear();
}

int Symulator::Licznik(std::uint16_t klucz) const {
    std::lock_guard lock(Blokada);
    const auto it = LicznikiZadan.find(klucz);
    // A key never received counts as 0.
    return it == LicznikiZadan.end() ? 0 : it->second;
}

std::map<std::uint16_t, int> Symulator::Liczniki() const {
    std::lock_guard lock(Blokada);
    return LicznikiZadan;
}

int Symulator::ZleRamki() const {
    std::lock_guard lock(Blokada);
    return Odbiornik.ZleRamki();
}

void Symulator::KasujLiczniki() {
    std::lock_guard lock(Blokada);
    LicznikiZadan.clear();
}

bool Symulator::CzyBootloader() const {
    std::lock_guard lock(Blokada);
    return Bootloader;
}

int Symulator::Sesja() const {
    std::lock_guard lock(Blokada);
    return NumerSesji;
}

KonfiguracjaSymulatora Symulator::Konfiguracja() const {
    std::lock_guard lock(Blokada);
    return Konf;
}

PamiecSterownika Symulator::Pamiec() const {
    std::lock_guard lock(Blokada);
    return Pam;
}

ModelSilnika Symulator::Silnik() const {
    std::lock_guard lock(Blokada);
    return Model;
}

std::array<std::uint8_t, RozmiarIdentyfikacji> Symulator::Identyfikacja() const {
    std::lock_guard lock(Blokada);
    return ZbudujIdentyfikacje(Konf, Bootloader);
}

void Symulator::ZmienPamiec(const std::function<void(PamiecSterownika&)>& zmiana) {
    std::lock_guard lock(Blokada);
    zmiana(Pam);
}

int Symulator::LiczbaZapisowSamochodu() const {
    std::lock_guard lock(Blokada);
    return ZapisySamochodu;
}

std::vector<int> Symulator::SygnalyBuzera() const {
    std::lock_guard lock(Blokada);
    return WzoryBuzera;
}

int Symulator::EtapKalibracjiSterownika() const {
    std::lock_guard lock(Blokada);
    return EtapKalibracji;
}

void Symulator::ZmienSilnik(const std::function<void(ModelSilnika&)>& zmiana) {
    std::lock_guard lock(Blokada);
    zmiana(Model);
}

std::vector<int> Symulator::PrzyjeteStronyFirmware() const {
    std::lock_guard lock(Blokada);
    return KolejnoscStronFirmware;
}

void Symulator::UstawCzasZapisuStron(int ms, int doMs) {
    std::lock_guard lock(Blokada);
    Konf.StronaMs = ms;
    Konf.StronaDoMs = doMs;
    // Popraw runs again so the new range gets the same adjustment as the constructor's.
    Konf.Popraw();
}

std::pair<int, int> Symulator::OstatniaStronaFirmware() const {
    std::lock_guard lock(Blokada);
    // {0, -1} means no page yet; otherwise the number of pages taken, rewrites included, and the
    // last page number.
    if (KolejnoscStronFirmware.empty()) return {0, -1};
    return {static_cast<int>(KolejnoscStronFirmware.size()), KolejnoscStronFirmware.back()};
}

std::vector<std::uint8_t> Symulator::OdebranyFirmware() const {
    std::lock_guard lock(Blokada);
    // Pages never received stay zero in the image.
    std::vector<std::uint8_t> obraz(static_cast<std::size_t>(StronyFirmware * RozmiarStronyFirmware), 0);
    for (const auto& [strona, bajty] : Pam.Firmware) {
        if (strona < 0 || strona >= StronyFirmware) continue;
        const std::size_t n = std::min<std::size_t>(bajty.size(), RozmiarStronyFirmware);
        // Each page lands at page number times RozmiarStronyFirmware; a longer page is cut to that
        // size.
        std::copy_n(bajty.begin(), n, obraz.begin() + static_cast<long>(strona) * RozmiarStronyFirmware);
    }
    return obraz;
}

void Symulator::UstawPotwierdzenieFirmware(int rodzaj) {
    std::lock_guard lock(Blokada);
    Konf.PotwierdzenieFirmware = rodzaj;
    Konf.Popraw();
}

void Symulator::UstawKrokCzasu(double sekundy) {
    std::lock_guard lock(Blokada);
    // The model advances by this step on every live frame built outside the boot loader.
    KrokCzasu = sekundy;
}

} // namespace symulator
