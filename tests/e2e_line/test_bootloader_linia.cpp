// Firmware uploads at 19200 baud against boot loaders whose timing differs from our
// simulator's default: answers late, late by a varying time, one page in eight slow,
// deaf while writing, a page written again slower than the first time, rare slow
// pages at random, a controller that becomes slow, answers split on the line, lost or
// given twice, or none at all. Whatever the timing, the image must arrive whole and in
// order, no page may go before the page before it was answered, and the upload
// reports success only after the last page's own answer; a controller that never
// answers ends the upload as failed.
#include "LiniaE2e.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <tuple>

namespace {

using linia_e2e::StanowiskoLinii;
using symulator::KlasaZadania;
using symulator::KonfiguracjaSymulatora;
using symulator::PtyTransport;
using symulator::Usterka;

struct PrzypadekBootloadera {
    const char* nazwa;
    int potwierdzenie = KonfiguracjaSymulatora::PotwierdzenieEcho;
    int ms = 0, doMs = 0; // page write time, fixed or drawn
    int stronTakich = 0;  // pages written at that pace before it speeds up (0: all)
    int wolnaCoIle = 0, wolnaMs = 0;
    bool gluchy = false;
    int gubionaCoIle = 0;
    bool podwojone = false;
    bool milczy = false;   // no page is ever answered
    int przepisanieMs = 0; // a page written a second time takes this long
    std::vector<symulator::KonfiguracjaSymulatora::RzadkoWolna> rzadkoWolne{};
    int ziarno = 43;
    int rozdzielenieMs = 0; // the answer's first byte, this gap, then the rest
    // From this page on every page takes zwolnienieMs (0: never).
    int zwolnienieOd = 0, zwolnienieMs = 0;
    int maksTimeoutow = -1; // at most this many time-outs (-1: not counted)
    // The program held up (a loaded machine) for this long right after every
    // wstrzymanieCoIle-th page went: a second answer of the page before comes in that
    // time and is seen only when the program runs again, as late as an answer of its own.
    int wstrzymanieMs = 0, wstrzymanieCoIle = 0;
};
void PrintTo(const PrzypadekBootloadera& p, std::ostream* os) {
    *os << p.nazwa;
}

using ParametrBootloadera = std::tuple<PrzypadekBootloadera, int>;

class BootloaderNaLinii : public ::testing::TestWithParam<ParametrBootloadera> {};

// From the controller's side of the line: every page the program wrote came after the
// first answer to the page before it had reached the program.
std::string StronaPrzedPotwierdzeniem(const std::vector<PtyTransport::FirmwarePage>& strony) {
    std::map<int, PtyTransport::Clock::time_point> pierwszaOdpowiedz;
    for (const auto& s : strony)
        if (s.answered && !pierwszaOdpowiedz.contains(s.page)) pierwszaOdpowiedz[s.page] = *s.answered;
    for (const auto& s : strony) {
        if (s.page == 0) continue;
        const auto poprzednia = pierwszaOdpowiedz.find(s.page - 1);
        if (poprzednia == pierwszaOdpowiedz.end())
            return "page " + std::to_string(s.page) + " sent though page " + std::to_string(s.page - 1) +
                   " was never answered";
        if (s.written < poprzednia->second) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(poprzednia->second - s.written).count();
            return "page " + std::to_string(s.page) + " sent " + std::to_string(ms) + " ms before page " +
                   std::to_string(s.page - 1) + " was answered";
        }
    }
    return {};
}

TEST_P(BootloaderNaLinii, ImageWholeAndInStep) {
    const auto& [p, opoznienie] = GetParam();
    KonfiguracjaSymulatora k;
    k.PotwierdzenieFirmware = p.potwierdzenie;
    k.StronaMs = p.ms;
    k.StronaDoMs = p.doMs;
    k.ZiarnoStron = static_cast<unsigned>(p.ziarno);
    k.PrzepisanieMs = p.przepisanieMs;
    k.RzadkoWolne = p.rzadkoWolne;
    k.RozdzielenieMs = p.rozdzielenieMs;
    k.WolnaCoIle = p.wolnaCoIle;
    k.WolnaMs = p.wolnaMs;
    k.GluchyPodczasZapisu = p.gluchy;
    k.GubionaCoIle = p.gubionaCoIle;
    StanowiskoLinii st(opoznienie, k);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie(20000)) << "no connection";
    if (p.podwojone) st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Podwojenie, -1, 60);
    if (p.milczy) st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Pominiecie, -1);
    const std::size_t od = st.Log.size();
    const int resety = st.Ile(TZdarzenie::ZaDuzoBledowLacza);

    const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(
        st,
        [&](int zapisane) {
            if (p.stronTakich > 0 && zapisane == p.stronTakich) st.Sim.UstawCzasZapisuStron(0, 0);
            if (p.zwolnienieOd > 0 && zapisane == p.zwolnienieOd)
                st.Sim.UstawCzasZapisuStron(p.zwolnienieMs, 0);
            // The next page goes out before the program gets back to its event loop.
            if (p.wstrzymanieCoIle > 0 && zapisane % p.wstrzymanieCoIle == 0)
                QTimer::singleShot(
                    0, [ms = p.wstrzymanieMs] { QThread::msleep(static_cast<unsigned long>(ms)); });
        },
        900000);
    const int timeouty = st.IleLinii(QStringLiteral("Przekroczony czas odpowiedzi"));
    std::printf("boot loader %s at 19200 baud, %d ms latency: %lld page sends, %d time-outs, %.1f s%s%s\n",
                p.nazwa, opoznienie, st.Ramki(od, st.Log.size(), "    TX:", QStringLiteral("04FF")), timeouty,
                w.Sekundy, w.Blad.isEmpty() ? "" : ", failed: ", w.Blad.toStdString().c_str());
    EXPECT_EQ(StronaPrzedPotwierdzeniem(st.Pty.firmwarePages()), "");

    if (p.milczy) {
        // Fails plainly: the link reset after eleven time-outs ends it; no success, and
        // the controller is left in its boot loader for a new upload.
        EXPECT_TRUE(w.Blad.contains(QStringLiteral("licznik błędów"))) << w.Blad.toStdString();
        EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 0);
        EXPECT_EQ(st.Ile(TZdarzenie::ZaDuzoBledowLacza), resety + 1);
        const std::size_t reset =
            std::find_if(st.Log.begin() + static_cast<long>(od), st.Log.end(),
                         [](const auto& l) {
                             return l.first.contains(QStringLiteral("Licznik błędów przekroczony"));
                         }) -
            st.Log.begin();
        int przedResetem = 0;
        for (std::size_t i = od; i < reset && i < st.Log.size(); ++i)
            przedResetem += st.Log[i].first.startsWith(QStringLiteral("Przekroczony czas odpowiedzi"));
        EXPECT_EQ(przedResetem, 11);
        EXPECT_TRUE(st.Sim.CzyBootloader());
        EXPECT_FALSE(st.S.CzyWgrywanieFirmware());
        EXPECT_EQ(st.Sim.Licznik(0x080C), 0) << "the boot loader was asked to end";
        return;
    }

    ASSERT_TRUE(w.Blad.isEmpty()) << w.Blad.toStdString();
    EXPECT_TRUE(w.ObrazZgodny) << "the controller's memory differs from the image";
    std::vector<int> przyjete = st.Sim.PrzyjeteStronyFirmware();
    przyjete.erase(std::unique(przyjete.begin(), przyjete.end()), przyjete.end());
    std::vector<int> kolejnosc(symulator::StronyFirmware);
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    EXPECT_EQ(przyjete, kolejnosc) << "a page skipped or out of turn";
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 1);
    // Event 17 came after the last page's own answer had reached the program.
    std::optional<PtyTransport::Clock::time_point> ostatnia;
    for (const auto& s : st.Pty.firmwarePages())
        if (s.page == symulator::StronyFirmware - 1 && s.answered && !ostatnia) ostatnia = s.answered;
    ASSERT_TRUE(ostatnia) << "the last page was never answered";
    EXPECT_GE(w.Wgrane, *ostatnia) << "success reported before the last page was answered";
    ASSERT_TRUE(st.CzekajAz([&] { return !st.Sim.CzyBootloader(); }, 60000)) << "boot loader not left";

    if (p.gubionaCoIle > 0) {
        EXPECT_LE(w.Strony, symulator::StronyFirmware + 24);
    }
    if (p.maksTimeoutow >= 0) {
        EXPECT_LE(timeouty, p.maksTimeoutow);
    }
    if (std::string(p.nazwa).starts_with("Late250")) {
        EXPECT_EQ(timeouty, 0);
    }
    if (std::string(p.nazwa).starts_with("Late600")) {
        // Time-outs only while the program learns the controller's pace.
        const std::size_t osma =
            std::find_if(st.Log.begin() + static_cast<long>(od), st.Log.end(),
                         [](const auto& l) { return l.first == QStringLiteral("Zapis strony programu 8"); }) -
            st.Log.begin();
        int pozniej = 0;
        for (std::size_t i = osma; i < st.Log.size(); ++i)
            pozniej += st.Log[i].first.startsWith(QStringLiteral("Przekroczony czas odpowiedzi"));
        EXPECT_EQ(pozniej, 0) << "time-outs after the first pages";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Linia19200, BootloaderNaLinii,
    ::testing::Combine(
        ::testing::Values(
            PrzypadekBootloadera{.nazwa = "Late250Status", .potwierdzenie = 0, .ms = 250},
            PrzypadekBootloadera{.nazwa = "Late600Echo", .ms = 600},
            PrzypadekBootloadera{
                .nazwa = "Late1000Status", .potwierdzenie = 0, .ms = 1000, .stronTakich = 24},
            PrzypadekBootloadera{.nazwa = "Late2000Empty",
                                 .potwierdzenie = KonfiguracjaSymulatora::PotwierdzeniePuste,
                                 .ms = 2000,
                                 .stronTakich = 12},
            PrzypadekBootloadera{.nazwa = "Varying50To1500Status",
                                 .potwierdzenie = 0,
                                 .ms = 50,
                                 .doMs = 1500,
                                 .stronTakich = 48},
            PrzypadekBootloadera{.nazwa = "EighthSlowDeafStatus",
                                 .potwierdzenie = 0,
                                 .wolnaCoIle = 8,
                                 .wolnaMs = 750,
                                 .gluchy = true},
            PrzypadekBootloadera{.nazwa = "DeafVaryingStatus",
                                 .potwierdzenie = 0,
                                 .ms = 50,
                                 .doMs = 1500,
                                 .stronTakich = 48,
                                 .gluchy = true},
            PrzypadekBootloadera{.nazwa = "TenthAnswerLostStatus", .potwierdzenie = 0, .gubionaCoIle = 10},
            PrzypadekBootloadera{.nazwa = "EveryAnswerTwiceStatus", .potwierdzenie = 0, .podwojone = true},
            PrzypadekBootloadera{.nazwa = "EveryAnswerTwiceProgramHeldUpStatus",
                                 .potwierdzenie = 0,
                                 .podwojone = true,
                                 .wstrzymanieMs = 145,
                                 .wstrzymanieCoIle = 4},
            PrzypadekBootloadera{.nazwa = "Silent", .potwierdzenie = 0, .milczy = true},
            // A page answered just after its time-out, sent again and heard: written a
            // second time, slower (an erase first), and answered once more long after.
            // Pages 31, 63, ..., 223 (the last one too). A boot loader deaf while it
            // writes hears the resend only when its answer had begun to go out before:
            // the answer's first byte comes 100 ms before the rest.
            PrzypadekBootloadera{.nazwa = "RewriteSlower1500DeafStatus",
                                 .potwierdzenie = 0,
                                 .wolnaCoIle = 32,
                                 .wolnaMs = 220,
                                 .gluchy = true,
                                 .przepisanieMs = 1500,
                                 .rozdzielenieMs = 100},
            PrzypadekBootloadera{.nazwa = "RewriteSlower4000DeafStatus",
                                 .potwierdzenie = 0,
                                 .wolnaCoIle = 56,
                                 .wolnaMs = 220,
                                 .gluchy = true,
                                 .przepisanieMs = 4000,
                                 .rozdzielenieMs = 100},
            PrzypadekBootloadera{.nazwa = "RewriteSlower1500Status",
                                 .potwierdzenie = 0,
                                 .wolnaCoIle = 56,
                                 .wolnaMs = 350,
                                 .przepisanieMs = 1500},
            // One page in twelve at 220 ms and one in twelve at 1500 ms, drawn; a
            // page written again takes 1500 ms; answers split as above.
            PrzypadekBootloadera{.nazwa = "RareSlowDeafStatusSeed43",
                                 .potwierdzenie = 0,
                                 .gluchy = true,
                                 .przepisanieMs = 1500,
                                 .rzadkoWolne = {{12, 220}, {12, 1500}},
                                 .rozdzielenieMs = 100},
            PrzypadekBootloadera{.nazwa = "RareSlowDeafStatusSeed7",
                                 .potwierdzenie = 0,
                                 .gluchy = true,
                                 .przepisanieMs = 1500,
                                 .rzadkoWolne = {{12, 220}, {12, 1500}},
                                 .ziarno = 7,
                                 .rozdzielenieMs = 100},
            // 20 ms a page, then 3.5 s a page for the last eight: a few time-outs
            // while the program learns, not one a page.
            PrzypadekBootloadera{.nazwa = "BecomesSlowStatus",
                                 .potwierdzenie = 0,
                                 .ms = 20,
                                 .zwolnienieOd = 216,
                                 .zwolnienieMs = 3500,
                                 .maksTimeoutow = 6},
            // The first byte 30 ms before the rest (a Bluetooth link, a loaded adapter).
            PrzypadekBootloadera{
                .nazwa = "SplitAnswersStatus", .potwierdzenie = 0, .rozdzielenieMs = 30, .maksTimeoutow = 2},
            PrzypadekBootloadera{.nazwa = "EveryAnswerTwiceDeafStatus",
                                 .potwierdzenie = 0,
                                 .wolnaCoIle = 16,
                                 .wolnaMs = 300,
                                 .gluchy = true,
                                 .podwojone = true}),
        ::testing::Values(0, 16)),
    [](const ::testing::TestParamInfo<ParametrBootloadera>& p) {
        return std::string(std::get<0>(p.param).nazwa) + "Latency" + std::to_string(std::get<1>(p.param)) +
               "ms";
    });

} // namespace
