// The traffic of scripted exchanges against the simulator, kept as recordings in
// tests/e2e/ruch_lacza: what the simulator received and what the program logged.
// A change of the link engine, the scheduler or a procedure that alters one byte
// on the line, or the number or the order of the exchanges, shows up here as a
// difference from the recording.
//
// The recordings hold every exchange in order, repeats included, and mask only what
// differs from run to run:
// - Frames as the simulator took them: command, sub-command and the plain payload
//   (bits 2-7 of byte 1 are random by design, and with them the scrambled bytes
//   and the checksum). The session number the program draws at random is written
//   as "ss" where it travels (00/00 and the commands that echo it). A frame whose
//   answer the simulator spoiled or left out says so ("<- drop", "<- no answer").
// - Live polls (06/xx) where they went: how many go between two requests depends on
//   how fast the program's timer ticks come, so a run of them is one line. The
//   session read, which the program logs as it sends it, is a line of its own.
// - Log lines in order, repeats included, time-outs, refused answers and the lines
//   of a fault of the line among them; the frame dumps (random bytes) are left out.
// - A time-out whose answer was already waiting at the port, or still on its way,
//   when the program gave up is the machine's doing (a peer or the program's own
//   thread kept off the processor on a loaded machine), not the link's: it is left
//   out with the resend it caused and what its answer left behind. A time-out whose
//   answer never came, or came and was lost by the program, stays.
//
// DORNALT_ZAPISZ_RUCH=1 writes the recordings anew from the runs over the instant line
// (the runs at real speed still compare with them).
#include "ArchiwumUstawien.h"
#include "E2e.h"
#include "InterakcjaTestowa.h"
#include "KoloryLogu.h"
#include "ZipArchive.h"

#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using symulator::KlasaZadania;
using symulator::KonfiguracjaSymulatora;
using symulator::ModelSilnika;
using symulator::OdebranaRamka;
using symulator::Symulator;
using symulator::Usterka;
using Zegar = symulator::PtyTransport::Clock;

std::filesystem::path KatalogNagran() {
    return std::filesystem::path(DORNALT_NAGRANIA_RUCHU);
}

bool ZapisNagran() {
    const char* z = std::getenv("DORNALT_ZAPISZ_RUCH");
    return z && *z && std::string(z) != "0";
}

std::string Hex(std::uint8_t b) {
    static const char c[] = "0123456789ABCDEF";
    return {c[b >> 4], c[b & 15]};
}

// Commands whose first payload byte is the session number.
bool NiesieSesje(const symulator::Ramka& r) {
    return r.Klucz() == 0x0000 || r.Klucz() == 0x0805 || r.Klucz() == 0x080C || r.Klucz() == 0x0812;
}

std::string LiniaRamki(const symulator::Ramka& r) {
    std::string l = Hex(r.Polecenie) + " " + Hex(r.Podpolecenie) + " |";
    // A long payload (a firmware page, a map) as its first 16 bytes, its length and
    // an FNV-1a digest of the whole: one short line a frame.
    const std::size_t pokaz = r.Dane.size() > 64 ? 16 : r.Dane.size();
    // A change record carries the day it was written (bytes 0-3 of the record, after
    // start and count) and its checksum (byte 31): "dd" and "cc".
    const bool rekordZmiany = r.Klucz() == 0x045F && r.Dane.size() == 36;
    for (std::size_t i = 0; i < pokaz; ++i) {
        std::string b = Hex(r.Dane[i]);
        if (i == 0 && NiesieSesje(r)) b = "ss";
        if (rekordZmiany && i >= 4 && i < 8) b = "dd";
        if (rekordZmiany && i == 35) b = "cc";
        l += " " + b;
    }
    if (pokaz < r.Dane.size()) {
        std::uint32_t h = 2166136261u;
        for (std::uint8_t b : r.Dane)
            h = (h ^ b) * 16777619u;
        char t[64];
        std::snprintf(t, sizeof t, " ... %zu bytes fnv1a %08X", r.Dane.size(), h);
        l += t;
    }
    return l;
}

const char* NazwaUsterki(Usterka u) {
    switch (u) {
    case Usterka::Pominiecie:
        return "drop";
    case Usterka::Opoznienie:
        return "delay";
    case Usterka::ZlaSuma:
        return "checksum";
    case Usterka::ZlyStart:
        return "start";
    case Usterka::ZlaSesja:
        return "session";
    case Usterka::NadmiaroweBajty:
        return "stray";
    case Usterka::Zalew:
        return "flood";
    case Usterka::Rozlaczenie:
        return "hangup";
    case Usterka::Podwojenie:
        return "duplicate";
    }
    return "?";
}

// Lines that what is left of a late answer may leave when it reaches the next exchange.
bool LiniaResztek(const QString& t) {
    return t == QStringLiteral("Brak bajtu startowego") ||
           t == QStringLiteral("Błędna suma kontrolna == 0") ||
           t.startsWith(QStringLiteral("Linia nie ucichła"));
}

std::string Jawnie(QString t) {
    static const QRegularExpression sesja(QStringLiteral("sesja: \\d+"));
    static const QRegularExpression sesje(
        QStringLiteral("Sesja ustawiona - \\d+ Sesja odczytana - \\d+ \\d+"));
    t.replace(sesja, QStringLiteral("sesja: ss"));
    t.replace(sesje, QStringLiteral("Sesja ustawiona - ss Sesja odczytana - ss ss"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t.toStdString();
}

// Watches the link from outside while a run goes: when each of the program's timer
// ticks starts, and at every time-out whether its answer was on its way or waiting
// at the port. Nothing of the program is changed: the ticks are seen through an event
// filter, the port through the program's own count of waiting bytes.
class Obserwator : public QObject {
public:
    struct Timeout {
        std::size_t Linia; // its log line
        bool Pozny;        // the answer was at the port or on its way
    };

    explicit Obserwator(StanowiskoE2e& st) : St(st), Timer(st.S.TimerProtokolu()) {
        if (Timer) Timer->installEventFilter(this);
        St.ObslugaLogu = [this](const QString& t, unsigned) {
            static const QString timeout = QStringLiteral("Przekroczony czas odpowiedzi ");
            if (t.startsWith(timeout)) Zapisz(t.mid(timeout.size()).toInt());
        };
    }
    ~Obserwator() override {
        St.ObslugaLogu = nullptr;
        if (Timer) Timer->removeEventFilter(this);
    }

    std::vector<Timeout> Timeouty;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) {
            Tiki.push_back(Zegar::now());
            if (Tiki.size() > 256) Tiki.pop_front();
        }
        return false;
    }

private:
    // czekano: the wait the program logged, in its own ticks of InterwalTimera ms.
    void Zapisz(int czekano) {
        const symulator::PtyTransport::Exchange w = St.Pty.exchange();
        const bool wPorcie = St.S.PortIloscDanych() > 0;
        // The request went out before the first tick that counted its wait began (in
        // a tick or between two): a simulator that last took a request before the tick
        // before that one has not taken this one, wherever the kernel still holds it. A
        // line that has died takes nothing: its requests never come to an answer.
        const std::size_t tikiCzekania = static_cast<std::size_t>(czekano / TSterownik::InterwalTimera) + 1;
        const bool nieWziete =
            w.lineOpen && Tiki.size() > tikiCzekania && w.requestTaken < Tiki[Tiki.size() - 1 - tikiCzekania];
        // The program reads the port at every tick, before it counts the wait: an answer
        // written after the tick before this one began had no tick to be read in. A
        // margin covers the kernel, which hands written bytes over to the other side of
        // a pseudo-terminal in a worker of its own, late on a loaded machine.
        const int interwal = Timer ? Timer->interval() : TSterownik::InterwalTimera;
        const auto zapas = std::max(std::chrono::milliseconds(3 * interwal), std::chrono::milliseconds(100));
        const Zegar::time_point poprzedni = Tiki.size() >= 2 ? Tiki[Tiki.size() - 2] : Zegar::time_point{};
        const bool swieza =
            w.answered && w.answerWritten >= w.requestTaken && w.answerWritten + zapas > poprzedni;
        const bool pozny = w.requestOnTheWay || nieWziete || w.answerOnTheWay || wPorcie || swieza;
        Timeouty.push_back({St.Log.size() - 1, pozny});
    }

    StanowiskoE2e& St;
    QTimer* Timer;
    std::deque<Zegar::time_point> Tiki; // the starts of the program's latest ticks
};

// How a run is written down.
struct Zapis {
    // The fault's own log line (its beginning); nullptr for a run without a fault.
    const char* Usterka = nullptr;
    // A procedure that converges on figures from live data (the calibration): how
    // many live frames come between two of its steps depends on the timer ticks,
    // and so do the figures it writes and how many steps it takes. Its recording
    // holds the figures masked ("vv", a long payload by its length only) and each
    // distinct frame and log line once, in the order they first came.
    bool Zbiezna = false;
};

std::string LiniaRamkiZbieznej(const symulator::Ramka& r) {
    symulator::Ramka k = r;
    std::string l;
    if (k.Dane.size() > 64)
        return Hex(k.Polecenie) + " " + Hex(k.Podpolecenie) + " | ... " + std::to_string(k.Dane.size()) +
               " bytes";
    l = LiniaRamki(k);
    const bool jednaNastawa = k.Klucz() == 0x048F && k.Dane.size() == 5;
    const bool wartosc = k.Klucz() == 0x080D || k.Klucz() == 0x080F;
    if (jednaNastawa || wartosc) l = l.substr(0, l.size() - 2) + "vv";
    return l;
}

// A frame as the program logged it when it sent it: "    TX:" and its bytes, the
// payload plain.
struct Wyslana {
    std::size_t Linia;
    symulator::Ramka R;
};

std::vector<Wyslana> WyslaneRamki(const StanowiskoE2e& st) {
    std::vector<Wyslana> w;
    for (std::size_t i = 0; i < st.Log.size(); ++i) {
        const QString& t = st.Log[i].first;
        if (!t.startsWith(QStringLiteral("    TX:"))) continue;
        std::vector<std::uint8_t> b;
        for (const QString& h : t.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            b.push_back(static_cast<std::uint8_t>(h.toUInt(nullptr, 16)));
        if (b.size() < 6) continue;
        symulator::Ramka r;
        r.Bajt1 = b[1];
        r.Polecenie = b[4];
        r.Podpolecenie = b[5];
        r.Dane.assign(b.begin() + 6, b.end());
        w.push_back({i, std::move(r)});
    }
    return w;
}

bool TaSama(const symulator::Ramka& a, const symulator::Ramka& b) {
    return a.Bajt1 == b.Bajt1 && a.Polecenie == b.Polecenie && a.Podpolecenie == b.Podpolecenie &&
           a.Dane == b.Dane;
}

std::string Nagranie(const StanowiskoE2e& st, const Obserwator& obs, const Zapis& z) {
    const std::vector<OdebranaRamka> ramki = st.Sim.OdebraneWymiany();
    const std::vector<Wyslana> wyslane = WyslaneRamki(st);

    // Each frame the simulator took against the program's log of what it sent (byte 1
    // with its random bits included): a frame it logged is a request or the session
    // read; a live poll goes unlogged. A frame logged but never taken (sent into a line
    // that had died) is written where it went.
    std::vector<std::optional<std::size_t>> linia(ramki.size());
    std::vector<std::optional<std::size_t>> ramkaWyslanej(wyslane.size());
    std::map<std::size_t, std::vector<std::size_t>> nieodebrane; // before frame i: sent frames lost
    std::size_t j = 0;
    for (std::size_t i = 0; i < ramki.size(); ++i) {
        const symulator::Ramka& r = ramki[i].Zadanie;
        // Live polls go unlogged, so a 06 frame is the logged one only in its place: a
        // poll's random bits meet a later session read's one time in 64.
        const std::size_t dalej = r.Polecenie == 0x06 ? j : j + 8;
        std::size_t k = j;
        while (k < wyslane.size() && !TaSama(wyslane[k].R, r) && k < dalej)
            ++k;
        if (k < wyslane.size() && TaSama(wyslane[k].R, r)) {
            for (; j < k; ++j)
                nieodebrane[i].push_back(j);
            linia[i] = wyslane[k].Linia;
            ramkaWyslanej[k] = i;
            j = k + 1;
        }
    }
    for (; j < wyslane.size(); ++j)
        nieodebrane[ramki.size()].push_back(j);

    // A late time-out, the resend it caused and what its answer left behind: each late
    // time-out of a request takes one copy of it off the record. The program purges
    // both ways at a time-out, and on a pseudo-terminal that may also drop a request
    // the controller's side had not taken yet: then that copy is the one taken off.
    std::set<std::size_t> pominieteLinie;
    std::set<std::size_t> pominieteRamki;
    std::set<std::size_t> pominieteWyslane;
    struct Wymowka {
        std::size_t Od, Do;
        std::string Odrzucona; // "Odpowiedź XXYY" of the late answer refused
        bool Resztki = true;
    };
    std::vector<Wymowka> wymowki;
    const auto pomin = [&](std::size_t k) {
        pominieteWyslane.insert(k);
        if (ramkaWyslanej[k]) pominieteRamki.insert(*ramkaWyslanej[k]);
        for (std::size_t l = wyslane[k].Linia; l-- > 0;)
            if (st.Log[l].second == KoloryLogu::Szary) {
                pominieteLinie.insert(l);
                return;
            }
    };
    // Lines that end an exchange: after one of them the next frame is sent.
    const auto koniecWymiany = [](const QString& t) {
        return t.startsWith(QStringLiteral("    RX:")) || t.startsWith(QStringLiteral("Przekroczony")) ||
               t == QStringLiteral("Brak bajtu startowego") ||
               t == QStringLiteral("Błędna suma kontrolna == 0") ||
               t.contains(QStringLiteral("Licznik błędów przekroczony"));
    };
    for (const Obserwator::Timeout& t : obs.Timeouty) {
        if (!t.Pozny) continue;
        pominieteLinie.insert(t.Linia);
        // The request in flight: the last one logged, unless its exchange ended before
        // the time-out (then a live poll, which goes unlogged, was in flight).
        std::optional<std::size_t> wLocie;
        for (std::size_t k = 0; k < wyslane.size() && wyslane[k].Linia < t.Linia; ++k)
            wLocie = k;
        if (wLocie)
            for (std::size_t l = wyslane[*wLocie].Linia + 1; l < t.Linia; ++l)
                if (koniecWymiany(st.Log[l].first)) {
                    wLocie.reset();
                    break;
                }
        symulator::Ramka zadanie;
        zadanie.Polecenie = 0x06;
        if (wLocie) {
            const std::size_t k = *wLocie;
            zadanie = wyslane[k].R;
            if (!ramkaWyslanej[k] && !pominieteWyslane.count(k)) {
                pomin(k);
            } else {
                for (std::size_t n = k + 1; n < wyslane.size(); ++n) {
                    if (wyslane[n].Linia < t.Linia) continue;
                    if (LiniaRamki(wyslane[n].R) == LiniaRamki(zadanie) && !pominieteWyslane.count(n))
                        pomin(n);
                    break;
                }
            }
        }
        const int odp = zadanie.Polecenie == 0x2C ? 0x8C : zadanie.Polecenie + 0x20;
        std::string klucz = "Odpowiedź " + Hex(static_cast<std::uint8_t>(odp));
        if (zadanie.Polecenie != 0x06) klucz += Hex(zadanie.Podpolecenie);
        // Until the second answer the program took after it.
        std::size_t doKonca = st.Log.size();
        for (std::size_t l = t.Linia + 1, odebrane = 0; l < st.Log.size(); ++l)
            if (st.Log[l].first.startsWith(QStringLiteral("    RX:")) && ++odebrane == 2) {
                doKonca = l;
                break;
            }
        wymowki.push_back({t.Linia, doKonca, klucz});
    }

    std::ostringstream o;
    std::set<std::string> byly;
    std::string poprzednia;
    const auto wypisz = [&](const std::string& l) {
        if (!z.Zbiezna || byly.insert(l).second) o << l << "\n";
        poprzednia = l;
    };
    o << "# frames the simulator received, in order (a run of live polls as one line)\n";
    const auto zgubione = [&](std::size_t i) {
        const auto it = nieodebrane.find(i);
        if (it == nieodebrane.end()) return;
        for (std::size_t k : it->second)
            if (!pominieteWyslane.count(k)) wypisz("never received: " + LiniaRamki(wyslane[k].R));
    };
    for (std::size_t i = 0; i < ramki.size(); ++i) {
        zgubione(i);
        if (pominieteRamki.count(i)) continue;
        const OdebranaRamka& f = ramki[i];
        std::string l = z.Zbiezna ? LiniaRamkiZbieznej(f.Zadanie) : LiniaRamki(f.Zadanie);
        const bool odpytanie = f.Zadanie.Polecenie == 0x06 && !linia[i];
        if (f.Zadanie.Polecenie == 0x06) l += odpytanie ? " live polls" : " session read";
        std::string uwaga;
        if (f.RodzajUsterki)
            uwaga = std::string("  <- ") + NazwaUsterki(*f.RodzajUsterki);
        else if (!f.Odpowiedziano)
            uwaga = "  <- no answer";
        if (odpytanie && uwaga.empty() && l == poprzednia) continue;
        wypisz(l + uwaga);
    }
    zgubione(ramki.size());

    o << "# log\n";
    byly.clear();
    static const QRegularExpression liczba(QStringLiteral("\\d+"));
    bool usterka = false;
    for (std::size_t k = 0; k < st.Log.size(); ++k) {
        const QString& tekst = st.Log[k].first;
        if (tekst.startsWith(QStringLiteral("    TX:")) || tekst.startsWith(QStringLiteral("    RX:")))
            continue;
        if (z.Usterka && tekst.contains(QString::fromUtf8(z.Usterka))) usterka = true;
        if (pominieteLinie.count(k)) continue;
        const auto wymowka = std::find_if(wymowki.begin(), wymowki.end(), [&](Wymowka& w) {
            if (k <= w.Od || k >= w.Do) return false;
            if (!w.Odrzucona.empty() && tekst.startsWith(QString::fromStdString(w.Odrzucona)) &&
                tekst.contains(QStringLiteral("odrzucona"))) {
                w.Odrzucona.clear();
                return true;
            }
            if (w.Resztki && LiniaResztek(tekst)) {
                w.Resztki = false;
                return true;
            }
            return false;
        });
        if (wymowka != wymowki.end()) continue;
        QString t = tekst;
        if (z.Zbiezna && t.startsWith(QStringLiteral("Zmiana mnożnika VEXA")))
            t.replace(liczba, QStringLiteral("vv"));
        wypisz(Jawnie(t));
    }
    if (z.Zbiezna)
        o << "# idle multiplier (setting 54) in the controller at the end: "
          << static_cast<int>(st.Sim.Pamiec().Nastawy[54]) << "\n";
    if (z.Usterka)
        o << "# the fault's line " << (usterka ? "logged" : "missing") << ": " << z.Usterka << "\n";
    return o.str();
}

std::string CzytajPlik(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The first line where two recordings part, for the failure message.
std::string Roznica(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ma = static_cast<bool>(std::getline(x, la)), mb = static_cast<bool>(std::getline(y, lb));
        if (!ma && !mb) return {};
        if (!ma || !mb || la != lb)
            return "line " + std::to_string(n) + ":\n  recorded: " + (mb ? lb : "<end>") +
                   "\n  now:      " + (ma ? la : "<end>");
    }
}

// The whole log of a run, each time-out with what was found at it, for a run that differs.
std::string CalyLog(const StanowiskoE2e& st, const Obserwator& obs) {
    std::ostringstream o;
    o << "# the run's whole log\n";
    for (std::size_t i = 0; i < st.Log.size(); ++i) {
        o << Jawnie(st.Log[i].first);
        for (const Obserwator::Timeout& t : obs.Timeouty)
            if (t.Linia == i)
                o << (t.Pozny ? "   [answer on its way or at the port]" : "   [answer never came]");
        o << "\n";
    }
    return o.str();
}

void Porownaj(const std::string& nazwa, const std::string& nagranie, bool zapis, const std::string& log) {
    const auto plik = KatalogNagran() / (nazwa + ".txt");
    if (ZapisNagran() && zapis) {
        std::filesystem::create_directories(KatalogNagran());
        std::ofstream(plik) << nagranie;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(plik)) << plik << " missing: run with DORNALT_ZAPISZ_RUCH=1";
    const std::string zapisane = CzytajPlik(plik);
    if (zapisane == nagranie) return;
    // The run's own recording beside, to compare whole.
    const auto teraz = std::filesystem::temp_directory_path() /
                       ("ruch_lacza-" + nazwa + "-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(teraz) << nagranie << log;
    ADD_FAILURE() << nazwa << " differs from its recording at " << Roznica(nagranie, zapisane)
                  << "\nthis run's recording: " << teraz;
}

// Until nothing is pending: a live poll goes out only when no request waits, so
// the first live reply after the connection procedure has ended follows its last
// read (the multiplier, read after the stage that ends the procedure).
void CzekajNaSpokoj(StanowiskoE2e& st) {
    ASSERT_TRUE(st.CzekajAz([&] { return !st.S.ProceduraPolaczeniaTrwa(); }));
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) > polls; }));
}

// One more setting after the scripted part: the link goes on as before.
void JeszczeJednaNastawa(StanowiskoE2e& st, int wartosc) {
    CzekajNaSpokoj(st);
    if (::testing::Test::HasFatalFailure()) return;
    st.S.UstawWartoscNastawy(34, wartosc);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[34] == wartosc; }));
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= polls + 2; }));
}

struct Przebieg {
    const char* Nazwa;
    std::function<KonfiguracjaSymulatora()> Konfiguracja;
    std::function<void(StanowiskoE2e&)> Scenariusz;
    Zapis Sposob = {};
    // Above 0: the simulator paces its line at this speed with a USB adapter's 16 ms
    // latency; the traffic is the same as over the instant line.
    int Baud = 0;
    // The recording it compares with, when it is another run's: a run whose differences
    // from that one must not show.
    const char* Wzor = nullptr;
};
void PrintTo(const Przebieg& p, std::ostream* os) {
    *os << p.Nazwa;
    if (p.Baud) *os << " at " << p.Baud << " baud";
}

class RuchLacza : public ::testing::TestWithParam<Przebieg> {};

TEST_P(RuchLacza, MatchesItsRecording) {
    const Przebieg& p = GetParam();
    StanowiskoE2e st(p.Konfiguracja ? p.Konfiguracja() : KonfiguracjaSymulatora{}, p.Baud, p.Baud ? 16 : 0);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    Obserwator obs(st);
    st.Sim.ZapisujRamki(true);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    if (p.Scenariusz) p.Scenariusz(st);
    if (::testing::Test::HasFatalFailure()) {
        // A run whose wait ran out still says where its traffic left the recording:
        // a page sent twice slows an upload past its wait, and the frame that began it
        // is what tells why.
        Porownaj(p.Wzor ? p.Wzor : p.Nazwa, Nagranie(st, obs, p.Sposob), false, CalyLog(st, obs));
        return;
    }
    JeszczeJednaNastawa(st, 11);
    if (::testing::Test::HasFatalFailure()) return;
    // Left out of the comparison, and told, so that a loaded run shows what it met.
    const auto pozne = std::count_if(obs.Timeouty.begin(), obs.Timeouty.end(),
                                     [](const Obserwator::Timeout& t) { return t.Pozny; });
    if (pozne) std::cout << "time-outs with the answer on its way or at the port: " << pozne << "\n";
    // The recordings are written from the instant line; the paced one is compared with them.
    Porownaj(p.Wzor ? p.Wzor : p.Nazwa, Nagranie(st, obs, p.Sposob), p.Baud == 0 && !p.Wzor,
             CalyLog(st, obs));
}

KonfiguracjaSymulatora Strony(int n) {
    return KonfiguracjaSymulatora::ZeStronamiNastaw(n);
}
KonfiguracjaSymulatora Cylindry(int n) {
    return KonfiguracjaSymulatora::Cylindrowy(n);
}

void ZapisMap(StanowiskoE2e& st, std::chrono::milliseconds przestoj = {}) {
    st.S.ZapiszMapeBenzyny();
    st.S.ZapiszMapeGazu();
    ASSERT_TRUE(st.S.ZapiszKorekteObrotow(0, 10));
    if (przestoj.count()) st.Pty.holdOff(przestoj);
    ASSERT_TRUE(st.CzekajAz([&] {
        return st.S.Flaga(Zadanie::ZapisMapyBenzyny) == 0 && st.S.Flaga(Zadanie::ZapisMapyGazu) == 0 &&
               st.S.Flaga(Zadanie::ZapisKorektyObrotow) == 0;
    }));
}

void WgrywanieUstawien(StanowiskoE2e& st) {
    namespace A = ArchiwumUstawien;
    TInterakcjaTestowa u;
    st.S.UstawInterakcje(&u);
    const A::TOpis& opis = st.S.OpisUkladuArchiwum(2);
    std::array<QByteArray, 18> bloki;
    for (const A::TBlok& b : A::KolejnoscBlokow(A::TUklad::Wersja2, opis))
        bloki[static_cast<std::size_t>(b.Numer)] = QByteArray(b.Rozmiar, '\0');
    bloki[3] = QByteArray(reinterpret_cast<const char*>(st.S.ObrazNastaw().data()), 256);
    bloki[3][34] = 9;
    bloki[3][38] = 21;
    for (int n : {4, 5, 9})
        for (int i = 0; i < 1024; ++i)
            bloki[static_cast<std::size_t>(n)][i] = static_cast<char>(50 + (i * 7 + n) % 100);
    QByteArray set;
    for (const A::TBlok& b : A::KolejnoscBlokow(A::TUklad::Wersja2, opis))
        set += bloki[static_cast<std::size_t>(b.Numer)];
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("upload.dSet");
    auto zip = platform::ZipArchive::openFile(plik, platform::ZipArchive::Mode::Truncate);
    ASSERT_TRUE(zip && zip->write("header", A::ZbudujNaglowek(2), TSterownik::ZbudujHasloArchiwum()) &&
                zip->write("set", set, TSterownik::ZbudujHasloArchiwum()) && zip->commit());
    u.PlikDoOdczytu = plik;
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = w.MapaBenzyny = w.MapaGazu = w.KorektaObrotow = true;
    w.KorektaTempReduktora = w.KorektaTempGazu = w.KorektaCisnieniaGazu = true;
    u.Wybor = w;
    st.S.OdczytajUstawienia();
    st.S.UstawInterakcje(nullptr);
    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    const int kroki = st.S.PobierzLiczbeKrokowWgrywania();
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzKrokWgrywania() >= kroki; }));
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    st.S.ZakonczWgrywanieUstawien();
    ASSERT_TRUE(st.CzekajAz(
        [&] { return !st.S.ProceduraPolaczeniaTrwa() && st.Ile(TZdarzenie::DaneBiezace) > polls; }));
}

void WgrywanieFirmware(StanowiskoE2e& st) {
    const auto lista = st.S.PobierzListeFirmware();
    ASSERT_FALSE(lista.empty());
    ASSERT_TRUE(st.S.WgrajFirmware(lista.front()));
    ASSERT_TRUE(st.CzekajAz(
        [&] { return st.Ile(TZdarzenie::FirmwareWgrane) > 0 || st.Ile(TZdarzenie::BladFirmware) > 0; },
        120000));
    ASSERT_EQ(st.Ile(TZdarzenie::BladFirmware), 0);
    ASSERT_TRUE(st.CzekajAz([&] { return !st.Sim.CzyBootloader() && !st.S.ProceduraPolaczeniaTrwa(); }));
    ASSERT_TRUE(st.CzekajNaPolaczenie());
}

void Kalibracja(StanowiskoE2e& st) {
    st.S.TimerProtokolu()->setInterval(4);
    st.S.RozpocznijKalibracje(false, false, false, false);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::KalibracjaZakonczona) > 0; }, 90000));
    st.S.ZatrzymajKalibracje();
    ASSERT_TRUE(st.CzekajAz([&] {
        return st.Sim.EtapKalibracjiSterownika() == 0 && st.Sim.Pamiec().AktywneWtryskiwacze == 0xFF;
    }));
    st.S.TimerProtokolu()->setInterval(TSterownik::InterwalTimera);
}

// A fault in the answer to one setting's write, which the recording shows: the
// frames mark it on the write, the log holds what the program made of it. A delay
// holds the answer until the next request has come, so that it is late however slow
// either side runs.
std::function<void(StanowiskoE2e&)> UsterkaZapisu(Usterka u) {
    return [u](StanowiskoE2e& st) {
        CzekajNaSpokoj(st);
        if (::testing::Test::HasFatalFailure()) return;
        st.Sim.UstawUsterke(KlasaZadania::Zapis, u, 1, Symulator::DoNastepnegoZadania);
        st.S.UstawWartoscNastawy(34, 7);
        ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[34] == 7; }));
    };
}

void ZlaSesja(StanowiskoE2e& st) {
    const int identyfikacje = st.Ile(TZdarzenie::IdentyfikacjaOdczytana);
    st.Sim.UstawUsterke(KlasaZadania::DaneBiezace, Usterka::ZlaSesja, 1);
    ASSERT_TRUE(st.CzekajAz([&] {
        return st.Ile(TZdarzenie::IdentyfikacjaOdczytana) > identyfikacje && !st.S.ProceduraPolaczeniaTrwa();
    }));
    ASSERT_TRUE(st.CzekajNaPolaczenie());
}

void Rozlaczenie(StanowiskoE2e& st) {
    st.Sim.UstawUsterke(KlasaZadania::DaneBiezace, Usterka::Rozlaczenie, 1);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::ZaDuzoBledowLacza) >= 1; }));
    ASSERT_TRUE(st.Pty.restart()) << st.Pty.errorText();
    const int polls = st.Ile(TZdarzenie::DaneBiezace);
    ASSERT_TRUE(st.CzekajAz(
        [&] { return st.Ile(TZdarzenie::DaneBiezace) > polls + 3 && !st.S.ProceduraPolaczeniaTrwa(); }));
}

std::vector<Przebieg> Przebiegi() {
    return {
        Przebieg{"Connection2Pages", [] { return Strony(2); }, nullptr},
        Przebieg{"Connection3Pages", [] { return Strony(3); }, nullptr},
        Przebieg{"Connection4Pages", [] { return Strony(4); }, nullptr},
        Przebieg{"Connection4Cylinders", [] { return Cylindry(4); }, nullptr},
        Przebieg{"Connection6Cylinders", [] { return Cylindry(6); }, nullptr},
        Przebieg{"Connection8Cylinders", [] { return Cylindry(8); }, nullptr},
        Przebieg{"MapWrite", nullptr, [](StanowiskoE2e& st) { ZapisMap(st); }},
        // The controller's side kept off the processor for 1.5 s as the writes
        // start, as a loaded machine may: the program times out, maybe more than
        // once, while the request still waits to be taken, and purges it. None of
        // that is the link's doing, so the run is the map write's.
        Przebieg{"MapWriteControllerHeldOff",
                 nullptr,
                 [](StanowiskoE2e& st) { ZapisMap(st, std::chrono::milliseconds(1500)); },
                 {},
                 0,
                 "MapWrite"},
        Przebieg{"SettingsUpload",
                 [] {
                     KonfiguracjaSymulatora k;
                     k.Wiersze = 20;
                     k.Kolumny = 25;
                     return k;
                 },
                 WgrywanieUstawien},
        Przebieg{"FirmwareUpload", nullptr, WgrywanieFirmware},
        Przebieg{"IdleCalibration",
                 nullptr,
                 [](StanowiskoE2e& st) {
                     st.Sim.ZmienSilnik([](ModelSilnika& m) { m.TemperaturaReduktora = 60; });
                     Kalibracja(st);
                 },
                 {nullptr, true}},
        Przebieg{"FaultDrop", nullptr, UsterkaZapisu(Usterka::Pominiecie), {"Przekroczony czas odpowiedzi"}},
        Przebieg{"FaultDelay", nullptr, UsterkaZapisu(Usterka::Opoznienie), {"Przekroczony czas odpowiedzi"}},
        Przebieg{"FaultChecksum", nullptr, UsterkaZapisu(Usterka::ZlaSuma), {"Błędna suma kontrolna == 0"}},
        Przebieg{"FaultStartByte", nullptr, UsterkaZapisu(Usterka::ZlyStart), {"Brak bajtu startowego"}},
        Przebieg{"FaultStrayBytes", nullptr, UsterkaZapisu(Usterka::NadmiaroweBajty)},
        Przebieg{"FaultFlood",
                 nullptr,
                 UsterkaZapisu(Usterka::Zalew),
                 {"Przekroczony rozmiar bufora odbiorczego"}},
        Przebieg{"FaultSession", nullptr, ZlaSesja, {"Sesja nie zgodna"}},
        Przebieg{"FaultHangUp", nullptr, Rozlaczenie, {"Licznik błędów przekroczony"}}};
}

// The link's faults, the connection procedure and a map write at real speed: the
// line paced at 19200 baud gives the same traffic as the instant one.
std::vector<Przebieg> PrzebiegiNaLinii() {
    std::vector<Przebieg> z;
    for (Przebieg p : Przebiegi()) {
        const std::string n = p.Nazwa;
        // A flood at real speed comes slower than the engine's time-out and is passed
        // over as noise, without the buffer overflow it causes on the instant line.
        if (n.rfind("Fault", 0) != 0 && n != "Connection4Pages" && n.rfind("MapWrite", 0) != 0) continue;
        if (n == "FaultFlood") continue;
        p.Baud = 19200;
        z.push_back(p);
    }
    return z;
}

std::string NazwaPrzebiegu(const ::testing::TestParamInfo<Przebieg>& p) {
    return std::string(p.param.Nazwa) + (p.param.Baud ? "At" + std::to_string(p.param.Baud) : "");
}

INSTANTIATE_TEST_SUITE_P(Nagrania, RuchLacza, ::testing::ValuesIn(Przebiegi()), NazwaPrzebiegu);
INSTANTIATE_TEST_SUITE_P(NaLinii, RuchLacza, ::testing::ValuesIn(PrzebiegiNaLinii()), NazwaPrzebiegu);

} // namespace
