// The link at the controller's line speed: the connection procedure, live polling and a
// firmware upload against the simulator paced at 19200 baud 8O1, directly (0 ms) and
// behind a USB adapter's latency timer (16 ms each way). Each is run once in real time
// and timed against the time its bytes need on the line:
//   s          measured duration (seconds; polls: polls a second in polls_per_s)
//   wire_s     the bytes both ways at 11 bits a byte
//   ratio      s / wire_s
//   floor_s    wire_s plus the adapter's latency once each way per exchange (the
//              line-plus-latency floor); ratio_floor = s / floor_s
// Polls: line_latency_limit_per_s is the rate the line and the latency allow, and
// of_limit the share of it reached.
// Live polling over the bare pseudo-terminal is timed too (polls_per_s).
// Takes about two and a half minutes. DORNALT_LINE_POLL_SECONDS sets the polling time (20).
#include "LiniaE2e.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

using linia_e2e::SekundyNaLinii;
using linia_e2e::StanowiskoLinii;

void Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "bench_line";
    static char* argv[] = {nazwa, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void BM_ProceduraPolaczenia(benchmark::State& state) {
    Aplikacja();
    for (auto _ : state) {
        StanowiskoLinii st(static_cast<int>(state.range(0)));
        const linia_e2e::WynikProcedury w = linia_e2e::ZmierzProcedure(st);
        if (!w.Polaczono) {
            state.SkipWithError("no connection");
            break;
        }
        const double naLinii = SekundyNaLinii(w.BajtyOdpowiedzi + w.BajtyZapytan);
        const double podloga = linia_e2e::SekundyNaLiniiZOpoznieniem(w.BajtyOdpowiedzi + w.BajtyZapytan,
                                                                     w.Wymiany, st.OpoznienieMs);
        state.SetIterationTime(w.Sekundy);
        state.counters["s"] = w.Sekundy;
        state.counters["wire_s"] = naLinii;
        state.counters["reply_wire_s"] = SekundyNaLinii(w.BajtyOdpowiedzi);
        state.counters["ratio"] = w.Sekundy / naLinii;
        state.counters["floor_s"] = podloga;
        state.counters["ratio_floor"] = w.Sekundy / podloga;
        state.counters["timeouts"] = st.Timeouty();
    }
}
BENCHMARK(BM_ProceduraPolaczenia)
    ->ArgName("latency_ms")
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_OdpytywanieBiezace(benchmark::State& state) {
    Aplikacja();
    const char* zmienna = std::getenv("DORNALT_LINE_POLL_SECONDS");
    const int sekundy = zmienna && std::atoi(zmienna) > 0 ? std::atoi(zmienna) : 20;
    for (auto _ : state) {
        StanowiskoLinii st(static_cast<int>(state.range(0)));
        st.Polacz();
        if (!st.CzekajNaPolaczenie(20000)) {
            state.SkipWithError("no connection");
            break;
        }
        const linia_e2e::WynikOdpytywania w = linia_e2e::ZmierzOdpytywanie(st, sekundy * 1000);
        const double naLinii = SekundyNaLinii(w.BajtyOdpowiedzi + w.BajtyZapytan) / w.Odpowiedzi;
        state.SetIterationTime(w.Sekundy);
        state.counters["polls_per_s"] = w.NaSekunde;
        state.counters["poll_wire_ms"] = 1000 * naLinii;
        state.counters["line_limit_per_s"] = 1 / naLinii;
        const double zOpoznieniem = naLinii + 2.0 * st.OpoznienieMs / 1000.0;
        state.counters["line_latency_limit_per_s"] = 1 / zOpoznieniem;
        state.counters["of_limit"] = w.NaSekunde * zOpoznieniem;
        state.counters["timeouts"] = w.Timeouty;
    }
}
BENCHMARK(BM_OdpytywanieBiezace)
    ->ArgName("latency_ms")
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Live polling over the bare pseudo-terminal, no line pacing: the rate the engine
// itself reaches (polls_per_s). The end-to-end suite only checks that polls keep
// coming without a time-out.
void BM_OdpytywanieBezLinii(benchmark::State& state) {
    Aplikacja();
    for (auto _ : state) {
        StanowiskoE2e st;
        st.Polacz();
        if (!st.CzekajNaPolaczenie(20000)) {
            state.SkipWithError("no connection");
            break;
        }
        const int przed = st.Ile(TZdarzenie::DaneBiezace);
        const int timeouty = st.IleLinii(QStringLiteral("Przekroczony czas odpowiedzi"));
        QElapsedTimer zegar;
        zegar.start();
        st.Czekaj(static_cast<int>(state.range(0)) * 1000);
        const double sekundy = static_cast<double>(zegar.elapsed()) / 1000.0;
        state.SetIterationTime(sekundy);
        state.counters["polls_per_s"] = (st.Ile(TZdarzenie::DaneBiezace) - przed) / sekundy;
        state.counters["timeouts"] = st.IleLinii(QStringLiteral("Przekroczony czas odpowiedzi")) - timeouty;
    }
}
BENCHMARK(BM_OdpytywanieBezLinii)
    ->ArgName("seconds")
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_WgrywanieFirmware(benchmark::State& state) {
    Aplikacja();
    for (auto _ : state) {
        StanowiskoLinii st(static_cast<int>(state.range(0)));
        st.Polacz();
        if (!st.CzekajNaPolaczenie(20000)) {
            state.SkipWithError("no connection");
            break;
        }
        const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(st);
        if (!w.Blad.isEmpty() || !w.ObrazZgodny) {
            const std::string blad = w.Blad.isEmpty() ? std::string("image differs") : w.Blad.toStdString();
            state.SkipWithError(blad.c_str());
            break;
        }
        const double naLinii = SekundyNaLinii(w.BajtyStron + w.BajtyPotwierdzen);
        const double podloga = linia_e2e::SekundyNaLiniiZOpoznieniem(w.BajtyStron + w.BajtyPotwierdzen,
                                                                     w.Strony, st.OpoznienieMs);
        state.SetIterationTime(w.Sekundy);
        state.counters["s"] = w.Sekundy;
        state.counters["wire_s"] = naLinii;
        state.counters["ratio"] = w.Sekundy / naLinii;
        state.counters["floor_s"] = podloga;
        state.counters["ratio_floor"] = w.Sekundy / podloga;
        state.counters["timeouts"] = st.Timeouty();
    }
}
BENCHMARK(BM_WgrywanieFirmware)
    ->ArgName("latency_ms")
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Boot loaders slower than ours (status answers throughout):
//   kind 0, 1, 2  answers 250, 600 or 1000 ms late (the last for the first 24 pages,
//                 then at once)
//   kind 3        deaf while writing for 50-1500 ms (the first 48 pages)
//   kind 4        one answer in ten lost
//   kind 5        deaf, one page in eight written in 750 ms; extra_write_s is those
//                 pages' extra write time, so the upload may take at most 1.15 x (the
//                 clean upload + extra_write_s)
//   kind 6        20 ms a page, then 3.5 s a page from page 200
//   kind 7        the answer's first byte 30 ms before the rest
//   kind 8, 9     deaf; one page in 32 (56) written in 220 ms and answered with its
//                 first byte 100 ms before the rest: the answer is seen just after the
//                 page's time-out, the resend heard, and the page written a second time
//                 in 1500 (4000) ms
// Time-outs, page sends, whether the image arrived whole, how many pages went before
// the page before them was answered, and whether success came only after the last
// page's own answer (finished_after_last).
void BM_WgrywanieFirmwareBootloader(benchmark::State& state) {
    Aplikacja();
    struct Rodzaj {
        int ms, doMs, stron, gubiona;
        bool gluchy;
        int wolnaCoIle = 0, wolnaMs = 0, przepisanieMs = 0, rozdzielenieMs = 0;
        int zwolnienieOd = 0, zwolnienieMs = 0;
    };
    const Rodzaj rodzaje[] = {
        {250, 250, 0, 0, false},
        {600, 600, 0, 0, false},
        {1000, 1000, 24, 0, false},
        {50, 1500, 48, 0, true},
        {0, 0, 0, 10, false},
        {0, 0, 0, 0, true, 8, 750},
        {20, 20, 0, 0, false, 0, 0, 0, 0, 200, 3500},
        {0, 0, 0, 0, false, 0, 0, 0, 30},
        {0, 0, 0, 0, true, 32, 220, 1500, 100},
        {0, 0, 0, 0, true, 56, 220, 4000, 100},
    };
    const Rodzaj r = rodzaje[state.range(1)];
    for (auto _ : state) {
        symulator::KonfiguracjaSymulatora k;
        k.PotwierdzenieFirmware = 0;
        k.StronaMs = r.ms;
        k.StronaDoMs = r.doMs;
        k.GluchyPodczasZapisu = r.gluchy;
        k.GubionaCoIle = r.gubiona;
        k.WolnaCoIle = r.wolnaCoIle;
        k.WolnaMs = r.wolnaMs;
        k.PrzepisanieMs = r.przepisanieMs;
        k.RozdzielenieMs = r.rozdzielenieMs;
        k.ZiarnoStron = 43;
        StanowiskoLinii st(static_cast<int>(state.range(0)), k);
        st.Polacz();
        if (!st.CzekajNaPolaczenie(20000)) {
            state.SkipWithError("no connection");
            break;
        }
        const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(
            st,
            [&](int zapisane) {
                if (r.stron > 0 && zapisane == r.stron) st.Sim.UstawCzasZapisuStron(0, 0);
                if (r.zwolnienieOd > 0 && zapisane == r.zwolnienieOd)
                    st.Sim.UstawCzasZapisuStron(r.zwolnienieMs, 0);
            },
            900000);
        if (!w.Blad.isEmpty()) {
            state.SkipWithError(w.Blad.toStdString().c_str());
            break;
        }
        std::map<int, symulator::PtyTransport::Clock::time_point> odpowiedzi;
        int wczesne = 0;
        for (const auto& s : st.Pty.firmwarePages()) {
            if (s.page > 0 && (!odpowiedzi.contains(s.page - 1) || s.written < odpowiedzi[s.page - 1]))
                ++wczesne;
            if (s.answered && !odpowiedzi.contains(s.page)) odpowiedzi[s.page] = *s.answered;
        }
        const auto ostatnia = odpowiedzi.find(symulator::StronyFirmware - 1);
        state.SetIterationTime(w.Sekundy);
        state.counters["s"] = w.Sekundy;
        state.counters["timeouts"] = st.Timeouty();
        state.counters["page_sends"] = static_cast<double>(w.Strony);
        state.counters["whole"] = w.ObrazZgodny ? 1 : 0;
        state.counters["early_pages"] = wczesne;
        state.counters["finished_after_last"] = ostatnia != odpowiedzi.end() && w.Wgrane >= ostatnia->second;
        if (r.wolnaCoIle > 0 && r.przepisanieMs == 0)
            state.counters["extra_write_s"] =
                (symulator::StronyFirmware / r.wolnaCoIle) * (r.wolnaMs - r.ms) / 1000.0;
    }
}
BENCHMARK(BM_WgrywanieFirmwareBootloader)
    ->ArgNames({"latency_ms", "kind"})
    ->ArgsProduct({{16}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
