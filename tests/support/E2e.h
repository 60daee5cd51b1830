#pragma once
// End-to-end rig: the controller simulator serving a pseudo-terminal, offered to
// the program as a COM port through DORNALT_PORTS, and a controller object
// connected to it. The object's own 30 ms timer drives the link; the rig runs
// the event loop until a condition holds.
#include "CzekajAz.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TSterownik.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// Whether the time-outs of a run are the few a loaded machine causes. The program
// waits a fixed number of its own timer ticks for an answer; a peer (the simulator's
// thread, the kernel's pseudo-terminal) kept off the processor for a quarter of a
// second misses it now and then, while a fault of the program (a limit too short for
// a frame, a reply it loses) times out exchange after exchange. How many time-outs a
// quiet machine sees is a figure of bench_line (its "timeouts" counters).
inline bool TimeoutyPrzypadkowe(int timeouty, int wymiany) {
    return timeouty == 0 || timeouty * 10 <= wymiany;
}

class StanowiskoE2e {
public:
    static constexpr int Port = 9;

    // baud above 0 paces the simulator's line like a real one (11 bits a byte each way),
    // with opoznienieMs more each way for a USB adapter's latency timer.
    explicit StanowiskoE2e(symulator::KonfiguracjaSymulatora konfiguracja = {}, int baud = 0,
                           int opoznienieMs = 0)
        : Sim(konfiguracja), Pty(Sim, NowaSciezka()) {
        Pty.setLineSpeed(baud, opoznienieMs);
        Uruchomiony = Pty.start();
        const std::string wpis = std::to_string(Port) + "=" + Pty.linkPath();
        setenv("DORNALT_PORTS", wpis.c_str(), 1);
        S.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia& dane) {
            Zdarzenia.push_back(kod);
            if (kod == TZdarzenie::EtapPolaczenia) Etapy.push_back(S.EtapPolaczenia());
            if (ObslugaZdarzenia) ObslugaZdarzenia(kod, dane);
        });
        Zdarzenia.clear(); // ObslugaUstawiona and NastawyOdczytane of setting the callback
        S.UstawLog([this](const QString& t, unsigned k) {
            Log.emplace_back(t, k);
            if (ObslugaLogu) ObslugaLogu(t, k);
        });
        // Real sleeps would stall the loop; the engine's own pauses are counted in ticks.
        S.UstawFunkcjeCzekania([](int) {}, [] {});
    }
    ~StanowiskoE2e() {
        S.Rozlacz();
        Pty.stop();
        unsetenv("DORNALT_PORTS");
    }

    void Polacz() { S.Polacz(TParametryPolaczenia{Port, false, QString(), false}); }

    // Runs the event loop until the condition holds or the time runs out.
    bool CzekajAz(const std::function<bool()>& warunek, int ms = 30000) { return ::CzekajAz(warunek, ms); }
    void Czekaj(int ms) {
        CzekajAz([] { return false; }, ms);
    }
    bool CzekajNaPolaczenie(int ms = 30000) {
        return CzekajAz(
            [this] {
                return !S.ProceduraPolaczeniaTrwa() && S.PobierzTransmisjeBiezaca().TransmisjaAktywna &&
                       Ile(TZdarzenie::DaneBiezace) > 0;
            },
            ms);
    }

    int Ile(TZdarzenie kod) const {
        return static_cast<int>(std::count(Zdarzenia.begin(), Zdarzenia.end(), kod));
    }
    int IleLinii(const QString& poczatek) const {
        return static_cast<int>(std::count_if(Log.begin(), Log.end(),
                                              [&](const auto& l) { return l.first.startsWith(poczatek); }));
    }
    // Grey lines: the description of every request sent, in order.
    std::vector<QString> Zadania() const {
        std::vector<QString> z;
        for (const auto& l : Log)
            if (l.second == 0x808080) z.push_back(l.first);
        return z;
    }

    symulator::Symulator Sim;
    symulator::PtyTransport Pty;
    TSterownik S;
    bool Uruchomiony = false;
    std::vector<TZdarzenie> Zdarzenia;
    std::vector<int> Etapy;
    std::vector<std::pair<QString, unsigned>> Log;
    std::function<void(TZdarzenie, const TDaneZdarzenia&)> ObslugaZdarzenia;
    // Called with every log line as it is logged, after it is kept in Log.
    std::function<void(const QString&, unsigned)> ObslugaLogu;

private:
    static std::string NowaSciezka() {
        static std::atomic<int> licznik{0};
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/dornalt-e2e-" + std::to_string(getpid()) + "-" +
               std::to_string(licznik++);
    }
};
