// The link end to end against the simulator with its line paced at 19200 baud 8O1,
// directly and behind a USB adapter's 16 ms latency. Durations are printed against
// the time the bytes need on the line; the tests assert the data and the absence of
// time-outs, never a duration.
#include "LiniaE2e.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <tuple>

namespace {

using linia_e2e::SekundyNaLinii;
using linia_e2e::StanowiskoLinii;
using symulator::KlasaZadania;
using symulator::KonfiguracjaSymulatora;
using symulator::Usterka;

std::string NazwaOpoznienia(const ::testing::TestParamInfo<int>& p) {
    return "Latency" + std::to_string(p.param) + "ms";
}

class ProceduraNaLinii : public ::testing::TestWithParam<int> {};

TEST_P(ProceduraNaLinii, ConnectsWithNoTimeOut) {
    StanowiskoLinii st(GetParam());
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    const linia_e2e::WynikProcedury w = linia_e2e::ZmierzProcedure(st);
    ASSERT_TRUE(w.Polaczono);
    std::printf("connection procedure at 19200 baud, %d ms latency: %.2f s; replies %lld B = %.2f s on the "
                "line, requests %lld B = %.2f s\n",
                GetParam(), w.Sekundy, w.BajtyOdpowiedzi, SekundyNaLinii(w.BajtyOdpowiedzi), w.BajtyZapytan,
                SekundyNaLinii(w.BajtyZapytan));
    EXPECT_EQ(st.Etapy, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(st.Ile(TZdarzenie::IdentyfikacjaOdczytana), 1);
    EXPECT_TRUE(TimeoutyPrzypadkowe(st.Timeouty(), st.IleLinii(QStringLiteral("    TX:")))) << st.Timeouty();
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().Sesja, st.S.NumerSesji());
}

INSTANTIATE_TEST_SUITE_P(Linia19200, ProceduraNaLinii, ::testing::Values(0, 16), NazwaOpoznienia);

class OdpytywanieNaLinii : public ::testing::TestWithParam<int> {};

TEST_P(OdpytywanieNaLinii, LivePollsWithNoTimeOut) {
    // 20 s by default; DORNALT_LINE_POLL_SECONDS=60 gives the full minute.
    const char* zmienna = std::getenv("DORNALT_LINE_POLL_SECONDS");
    const int sekundy = zmienna && std::atoi(zmienna) > 0 ? std::atoi(zmienna) : 20;
    StanowiskoLinii st(GetParam());
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const linia_e2e::WynikOdpytywania w = linia_e2e::ZmierzOdpytywanie(st, sekundy * 1000);
    ASSERT_GT(w.Odpowiedzi, 0);
    std::printf("live polls at 19200 baud, %d ms latency: %.2f a second over %.1f s; a poll and its reply "
                "%.1f ms on the line; %d time-outs\n",
                GetParam(), w.NaSekunde, w.Sekundy,
                1000 * SekundyNaLinii(w.BajtyOdpowiedzi + w.BajtyZapytan) / w.Odpowiedzi, w.Timeouty);
    EXPECT_TRUE(TimeoutyPrzypadkowe(w.Timeouty, w.Odpowiedzi)) << w.Timeouty;
    EXPECT_EQ(st.Ile(TZdarzenie::ZaDuzoBledowLacza), 0);
    EXPECT_EQ(st.IleLinii(QStringLiteral("\n\nSesja nie zgodna")), 0);
}

INSTANTIATE_TEST_SUITE_P(Linia19200, OdpytywanieNaLinii, ::testing::Values(0, 16), NazwaOpoznienia);

// The payload of the last frame sent with this command and sub-command, as logged
// (before scrambling).
std::vector<std::uint8_t> WyslanyLadunek(const StanowiskoLinii& st, const QString& komenda) {
    for (auto l = st.Log.rbegin(); l != st.Log.rend(); ++l) {
        const auto b = linia_e2e::BajtyRamki(l->first, "    TX:");
        if (!b || b->size() < 6 || b->at(4) + b->at(5) != komenda) continue;
        std::vector<std::uint8_t> d;
        for (qsizetype i = 6; i < b->size(); ++i)
            d.push_back(static_cast<std::uint8_t>(b->at(i).toUInt(nullptr, 16)));
        return d;
    }
    return {};
}

// The largest map one write can carry: rows x columns + 4 (the rpm correction's header)
// within 511 payload bytes. 22 x 23 = 506 cells: a 512-byte map write, 293 ms on the
// line, and a 516-byte rpm-correction write; behind a USB adapter's latency.
TEST(LiniaNaLinii, LargestMapIsWrittenAndReadBack) {
    KonfiguracjaSymulatora k;
    k.Wiersze = 22;
    k.Kolumny = 23;
    StanowiskoLinii st(16, k);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    ASSERT_EQ(st.S.PobierzInformacjeSterownik().WierszeMapy, 22);
    ASSERT_EQ(st.S.PobierzInformacjeSterownik().KolumnyMapy, 23);
    auto komorki = [](const std::uint8_t* mapa) {
        std::vector<std::uint8_t> v;
        for (int w = 0; w < 22; ++w)
            v.insert(v.end(), mapa + w * 32, mapa + w * 32 + 23);
        return v;
    };
    const std::vector<std::uint8_t> wypelnienie(22 * 23, 0x5A);
    // The controller is made to hold something else, so only the writes can change it
    // back. Live frames carry one map row each to the program, so the map images may
    // take a row or two of the filling before they go out: what arrives is compared
    // with what was sent.
    const auto korekta = komorki(st.S.ObrazKorektyObrotow().data());
    ASSERT_NE(korekta, wypelnienie);
    st.Sim.ZmienPamiec([](symulator::PamiecSterownika& p) {
        p.MapaBenzyny.fill(0x5A);
        p.MapaGazu.fill(0x5A);
        p.KorektaObrotow.fill(0x5A);
    });
    st.S.ZapiszMapeBenzyny();
    st.S.ZapiszMapeGazu();
    ASSERT_TRUE(st.S.ZapiszKorekteObrotow(0, 22 * 23));
    ASSERT_TRUE(st.CzekajAz(
        [&] {
            return st.S.Flaga(Zadanie::ZapisMapyBenzyny) == 0 && st.S.Flaga(Zadanie::ZapisMapyGazu) == 0 &&
                   st.S.Flaga(Zadanie::ZapisKorektyObrotow) == 0;
        },
        30000));
    // A reset would have cleared the request words as well: the writes must have been
    // acknowledged, each at its first try.
    ASSERT_EQ(st.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 0) << "a write was dropped by a link reset";
    EXPECT_TRUE(TimeoutyPrzypadkowe(st.Timeouty(), st.IleLinii(QStringLiteral("    TX:")))) << st.Timeouty();
    const auto benzyna = WyslanyLadunek(st, QStringLiteral("04C0"));
    const auto gaz = WyslanyLadunek(st, QStringLiteral("04D0"));
    const auto zapisKorekty = WyslanyLadunek(st, QStringLiteral("04AF"));
    ASSERT_EQ(benzyna.size(), 506u);
    ASSERT_EQ(gaz.size(), 506u);
    ASSERT_EQ(zapisKorekty.size(), 510u);
    EXPECT_NE(benzyna, wypelnienie);
    const auto pamiec = st.Sim.Pamiec();
    EXPECT_EQ(komorki(pamiec.MapaBenzyny.data()), benzyna);
    EXPECT_EQ(komorki(pamiec.MapaGazu.data()), gaz);
    EXPECT_EQ(komorki(pamiec.KorektaObrotow.data()), korekta);
    EXPECT_EQ(std::vector<std::uint8_t>(zapisKorekty.begin() + 4, zapisKorekty.end()), korekta);

    // Read back: three 512-byte replies.
    const int odczyty = st.Ile(TZdarzenie::MapaOdczytana);
    for (int nr : {Zadanie::OdczytMapyBenzyny, Zadanie::OdczytMapyGazu, Zadanie::OdczytKorektyObrotow})
        st.S.UstawFlage(nr);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::MapaOdczytana) >= odczyty + 3; }, 30000));
    EXPECT_EQ(komorki(st.S.ObrazMapyBenzyny().data()), benzyna);
    EXPECT_EQ(komorki(st.S.ObrazMapyGazu().data()), gaz);
    EXPECT_EQ(komorki(st.S.ObrazKorektyObrotow().data()), korekta);
    EXPECT_TRUE(TimeoutyPrzypadkowe(st.Timeouty(), st.IleLinii(QStringLiteral("    TX:")))) << st.Timeouty();
}

TEST(LiniaNaLinii, FirmwareUploadArrivesIdentical) {
    StanowiskoLinii st(0);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(st);
    ASSERT_TRUE(w.Blad.isEmpty()) << w.Blad.toStdString();
    const double podloga = SekundyNaLinii(w.BajtyStron + w.BajtyPotwierdzen);
    std::printf(
        "firmware upload at 19200 baud, 0 ms latency: %.1f s for 224 pages; pages and acknowledgements "
        "%lld B = %.1f s on the line (%.2f times)\n",
        w.Sekundy, w.BajtyStron + w.BajtyPotwierdzen, podloga, w.Sekundy / podloga);
    EXPECT_TRUE(w.ObrazZgodny);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 223);
    EXPECT_TRUE(TimeoutyPrzypadkowe(st.Timeouty(), st.IleLinii(QStringLiteral("    TX:")))) << st.Timeouty();
}

// Faults on the paced line; each is recovered without a link reset, except the
// hang-up, which is recovered by one.
struct PrzypadekUsterkiNaLinii {
    const char* nazwa;
    Usterka usterka;
    const char* linia;
};
void PrintTo(const PrzypadekUsterkiNaLinii& p, std::ostream* os) {
    *os << p.nazwa;
}

class UsterkaNaLinii : public ::testing::TestWithParam<PrzypadekUsterkiNaLinii> {};

TEST_P(UsterkaNaLinii, LinkRecovers) {
    const PrzypadekUsterkiNaLinii& p = GetParam();
    StanowiskoLinii st(0);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    if (p.usterka == Usterka::Rozlaczenie) {
        st.Pty.hangUp();
        ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::ZaDuzoBledowLacza) >= 1; }, 30000))
            << "no link reset";
        ASSERT_TRUE(st.Pty.restart()) << st.Pty.errorText();
    } else {
        // 600 ms: the delayed reply is still on the line after the time-out's purge.
        st.Sim.UstawUsterke(KlasaZadania::DaneBiezace, p.usterka, 1, 600);
    }
    ASSERT_TRUE(st.CzekajAz([&] { return st.IleLinii(QString::fromUtf8(p.linia)) >= 1; }, 30000)) << p.linia;
    const int odpowiedzi = st.Ile(TZdarzenie::DaneBiezace);
    EXPECT_TRUE(st.CzekajAz(
        [&] { return st.Ile(TZdarzenie::DaneBiezace) >= odpowiedzi + 5 && !st.S.ProceduraPolaczeniaTrwa(); },
        30000));
    if (p.usterka != Usterka::Rozlaczenie) {
        EXPECT_EQ(st.Ile(TZdarzenie::ZaDuzoBledowLacza), 0);
    }
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().Sesja, st.S.NumerSesji());
}

INSTANTIATE_TEST_SUITE_P(
    Linia19200, UsterkaNaLinii,
    ::testing::Values(
        PrzypadekUsterkiNaLinii{"Drop", Usterka::Pominiecie, "Przekroczony czas odpowiedzi"},
        PrzypadekUsterkiNaLinii{"DelayPastThePurge", Usterka::Opoznienie, "Przekroczony czas odpowiedzi"},
        PrzypadekUsterkiNaLinii{"BadChecksum", Usterka::ZlaSuma, "Błędna suma kontrolna == 0"},
        PrzypadekUsterkiNaLinii{"HangUp", Usterka::Rozlaczenie, "\nLicznik błędów przekroczony\n"}),
    [](const ::testing::TestParamInfo<PrzypadekUsterkiNaLinii>& p) { return std::string(p.param.nazwa); });

} // namespace

namespace {

// When a fault of the table strikes.
enum class Chwila {
    Identyfikacja,
    Odpytywanie,
    ZapisMapy,
    StronaFirmware,
    BezPoprawnejRamki,
    WylaczenieSterownika
};

struct PrzypadekZakloceniaLinii {
    const char* nazwa;
    Chwila chwila;
    KlasaZadania klasa;
    Usterka usterka;
    int razy;
    int opoznienieMs;
};
void PrintTo(const PrzypadekZakloceniaLinii& p, std::ostream* os) {
    *os << p.nazwa;
}

using ParametrZaklocenia = std::tuple<PrzypadekZakloceniaLinii, int>;

class ZaklocenieNaLinii : public ::testing::TestWithParam<ParametrZaklocenia> {};

// Each fault ends with live data flowing, the controller's memory equal to what the
// program holds, and one more write taken; within 20 s of the fault's end.
TEST_P(ZaklocenieNaLinii, LinkGetsBackInStep) {
    const auto& [p, opoznienie] = GetParam();
    KonfiguracjaSymulatora k;
    k.Wiersze = 22;
    k.Kolumny = 23;
    StanowiskoLinii st(opoznienie, k);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    auto komorki = [](const std::uint8_t* mapa) {
        std::vector<std::uint8_t> v;
        for (int w = 0; w < 22; ++w)
            v.insert(v.end(), mapa + w * 32, mapa + w * 32 + 23);
        return v;
    };
    if (p.chwila == Chwila::Identyfikacja) st.Sim.UstawUsterke(p.klasa, p.usterka, p.razy, p.opoznienieMs);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie(20000)) << "no connection";

    switch (p.chwila) {
    case Chwila::Identyfikacja:
        break;
    case Chwila::Odpytywanie: {
        const int odpowiedzi = st.Ile(TZdarzenie::DaneBiezace);
        st.Sim.UstawUsterke(p.klasa, p.usterka, p.razy, p.opoznienieMs);
        ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= odpowiedzi + 10; }, 20000));
        break;
    }
    case Chwila::ZapisMapy: {
        st.Sim.ZmienPamiec([](symulator::PamiecSterownika& m) { m.MapaGazu.fill(0x5A); });
        st.Sim.UstawUsterke(p.klasa, p.usterka, p.razy, p.opoznienieMs);
        st.S.ZapiszMapeGazu();
        ASSERT_TRUE(st.CzekajAz([&] { return st.S.Flaga(Zadanie::ZapisMapyGazu) == 0; }, 20000));
        break;
    }
    case Chwila::StronaFirmware: {
        // The fault strikes the acknowledgement of a page in the middle of the image:
        // that page is sent again, every page is taken in turn, the image arrives whole
        // and the boot loader is left. The upload at 16 ms takes ~45 s on an idle
        // machine; the wait allows a loaded one.
        const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(st, [&](int zapisane) {
            if (zapisane == 100) st.Sim.UstawUsterke(p.klasa, p.usterka, p.razy, p.opoznienieMs);
        });
        ASSERT_TRUE(w.Blad.isEmpty()) << w.Blad.toStdString();
        EXPECT_TRUE(w.ObrazZgodny);
        // The page is sent again only when its acknowledgement did not come in the
        // wait after the fault: at most once.
        EXPECT_LE(w.Strony, symulator::StronyFirmware + 2);
        EXPECT_GE(st.Timeouty() + st.IleLinii(QStringLiteral("Przekroczony rozmiar bufora odbiorczego")), 1)
            << "the fault never struck";
        std::vector<int> przyjete = st.Sim.PrzyjeteStronyFirmware();
        przyjete.erase(std::unique(przyjete.begin(), przyjete.end()), przyjete.end());
        std::vector<int> kolejnosc(symulator::StronyFirmware);
        std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
        EXPECT_EQ(przyjete, kolejnosc);
        ASSERT_TRUE(st.CzekajAz([&] { return !st.Sim.CzyBootloader(); }, 30000)) << "boot loader not left";
        ASSERT_TRUE(st.CzekajNaPolaczenie(30000)) << "no connection after the upload";
        EXPECT_FALSE(st.S.PobierzInformacjeSterownik().Bootloader);
        EXPECT_FALSE(st.S.CzyWgrywanieFirmware());
        break;
    }
    case Chwila::BezPoprawnejRamki:
    case Chwila::WylaczenieSterownika: {
        // Every reply corrupt (or none at all) for 10 s: the link is lost, the live
        // values are no longer live, and a setting write waiting meanwhile is not left
        // waiting.
        st.Sim.UstawUsterke(p.klasa, p.usterka, -1, p.opoznienieMs);
        st.S.ZapiszJednaNastawe(38, 24);
        st.Czekaj(10000);
        EXPECT_GE(st.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
        EXPECT_FALSE(st.S.PobierzTransmisjeBiezaca().TransmisjaAktywna);
        EXPECT_EQ(st.S.Flaga(Zadanie::ZapisJednejNastawy), 0);
        st.Sim.KasujUsterki();
        break;
    }
    }

    ASSERT_TRUE(st.CzekajNaPolaczenie(20000)) << "not back in step";
    const int odpowiedzi = st.Ile(TZdarzenie::DaneBiezace);
    ASSERT_TRUE(st.CzekajAz(
        [&] { return st.Ile(TZdarzenie::DaneBiezace) >= odpowiedzi + 5 && !st.S.ProceduraPolaczeniaTrwa(); },
        20000));
    EXPECT_EQ(st.S.PobierzTransmisjeBiezaca().Sesja, st.S.NumerSesji());
    const auto pamiec = st.Sim.Pamiec();
    EXPECT_TRUE(std::equal(pamiec.Nastawy.begin(), pamiec.Nastawy.end(), st.S.ObrazNastaw().begin()));
    EXPECT_EQ(komorki(pamiec.MapaGazu.data()), komorki(st.S.ObrazMapyGazu().data()));
    if (p.chwila == Chwila::BezPoprawnejRamki || p.chwila == Chwila::WylaczenieSterownika) {
        // The write cut by the loss is told once: reported lost, or found held by the
        // settings read back.
        EXPECT_EQ(st.Ile(TZdarzenie::ZapisUtraconyPrzyResecie) +
                      st.IleLinii(QStringLiteral("Zapis nastawy 38 potwierdzony odczytem nastaw")),
                  1);
    }

    // The program goes on: one more setting reaches the controller.
    const int wartosc = st.S.PobierzNastawe(38).Wartosc == 26 ? 27 : 26;
    st.S.ZapiszJednaNastawe(38, wartosc);
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[38] == wartosc; }, 20000));
}

INSTANTIATE_TEST_SUITE_P(
    Linia19200, ZaklocenieNaLinii,
    ::testing::Combine(
        ::testing::Values(PrzypadekZakloceniaLinii{"IdentFlood", Chwila::Identyfikacja,
                                                   KlasaZadania::Identyfikacja, Usterka::Zalew, 1, 0},
                          PrzypadekZakloceniaLinii{"AnyFloodFive", Chwila::Identyfikacja,
                                                   KlasaZadania::Dowolna, Usterka::Zalew, 5, 0},
                          PrzypadekZakloceniaLinii{"IdentDelayThree", Chwila::Identyfikacja,
                                                   KlasaZadania::Identyfikacja, Usterka::Opoznienie, 3, 600},
                          PrzypadekZakloceniaLinii{"PollFlood", Chwila::Odpytywanie,
                                                   KlasaZadania::DaneBiezace, Usterka::Zalew, 1, 0},
                          PrzypadekZakloceniaLinii{"PollDelay", Chwila::Odpytywanie,
                                                   KlasaZadania::DaneBiezace, Usterka::Opoznienie, 2, 600},
                          PrzypadekZakloceniaLinii{"MapWriteFlood", Chwila::ZapisMapy, KlasaZadania::Zapis,
                                                   Usterka::Zalew, 1, 0},
                          PrzypadekZakloceniaLinii{"MapWriteDelay", Chwila::ZapisMapy, KlasaZadania::Zapis,
                                                   Usterka::Opoznienie, 1, 600},
                          PrzypadekZakloceniaLinii{"FirmwarePageFlood", Chwila::StronaFirmware,
                                                   KlasaZadania::Firmware, Usterka::Zalew, 1, 0},
                          PrzypadekZakloceniaLinii{"FirmwarePageDelay", Chwila::StronaFirmware,
                                                   KlasaZadania::Firmware, Usterka::Opoznienie, 1, 600},
                          PrzypadekZakloceniaLinii{"EveryReplyCorrupt", Chwila::BezPoprawnejRamki,
                                                   KlasaZadania::Dowolna, Usterka::ZlaSuma, -1, 0},
                          PrzypadekZakloceniaLinii{"ControllerPowerCycled", Chwila::WylaczenieSterownika,
                                                   KlasaZadania::Dowolna, Usterka::Pominiecie, -1, 0}),
        ::testing::Values(0, 16)),
    [](const ::testing::TestParamInfo<ParametrZaklocenia>& p) {
        return std::string(std::get<0>(p.param).nazwa) + "Latency" + std::to_string(std::get<1>(p.param)) +
               "ms";
    });

} // namespace

namespace {

// With the 30 ms tick stopped the link still runs: each reply is taken as it arrives
// and the next request follows it, never closer than 100 ms to the one before.
TEST(LiniaNaLinii, RepliesAreHandledOnArrivalAndPacingIsKept) {
    StanowiskoLinii st(16);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie(20000));
    const std::size_t od = st.Log.size();
    const int odpowiedzi = st.Ile(TZdarzenie::DaneBiezace);
    st.S.TimerProtokolu()->stop();
    const bool doszly =
        st.CzekajAz([&] { return st.Ile(TZdarzenie::DaneBiezace) >= odpowiedzi + 20; }, 20000);
    st.S.TimerProtokolu()->start();
    ASSERT_TRUE(doszly) << "the link stood still without its tick";
    qint64 poprzedni = -1;
    qint64 najkrotszy = 1000000;
    for (std::size_t i = od; i < st.Log.size(); ++i) {
        if (!linia_e2e::BajtyRamki(st.Log[i].first, "    TX:")) continue;
        if (poprzedni >= 0) najkrotszy = std::min(najkrotszy, st.Czasy[i] - poprzedni);
        poprzedni = st.Czasy[i];
    }
    EXPECT_GE(najkrotszy, 99) << "two requests closer than the pacing allows";
    EXPECT_EQ(st.Timeouty(), 0);
}

} // namespace

namespace {

// A firmware upload at line speed whatever the controller's acknowledgement carries,
// clean and with three late, noisy or repeated acknowledgements in the middle of the image:
// every page is taken once and in turn, the image arrives whole, each fault costs at
// most one resend and the program goes on after the boot loader is left.
enum class UsterkaFirmware { Brak, Opoznienie, NadmiaroweBajty, Podwojenie };

const char* NazwaUsterki(UsterkaFirmware u) {
    switch (u) {
    case UsterkaFirmware::Brak:
        return "Clean";
    case UsterkaFirmware::Opoznienie:
        return "DelayThree";
    case UsterkaFirmware::NadmiaroweBajty:
        return "StrayThree";
    case UsterkaFirmware::Podwojenie:
        return "DuplicateThree";
    }
    return "";
}

struct PrzypadekPotwierdzenia {
    const char* nazwa;
    int potwierdzenie; // KonfiguracjaSymulatora::PotwierdzenieFirmware
};

void PrintTo(const PrzypadekPotwierdzenia& p, std::ostream* os) {
    *os << p.nazwa;
}
void PrintTo(UsterkaFirmware u, std::ostream* os) {
    *os << NazwaUsterki(u);
}

using ParametrPotwierdzenia = std::tuple<PrzypadekPotwierdzenia, UsterkaFirmware, int>;

class PotwierdzenieFirmwareNaLinii : public ::testing::TestWithParam<ParametrPotwierdzenia> {};

std::string NazwaPotwierdzenia(const ::testing::TestParamInfo<ParametrPotwierdzenia>& p) {
    return std::string(std::get<0>(p.param).nazwa) + NazwaUsterki(std::get<1>(p.param)) + "Latency" +
           std::to_string(std::get<2>(p.param)) + "ms";
}

TEST_P(PotwierdzenieFirmwareNaLinii, EveryPageOnceAndInTurn) {
    const auto& [p, usterka, opoznienie] = GetParam();
    KonfiguracjaSymulatora k;
    k.PotwierdzenieFirmware = p.potwierdzenie;
    StanowiskoLinii st(opoznienie, k);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie(20000)) << "no connection";
    constexpr int Razy = 3;
    const linia_e2e::WynikFirmware w = linia_e2e::ZmierzFirmware(st, [&](int zapisane) {
        if (zapisane != 100) return;
        if (usterka == UsterkaFirmware::Opoznienie)
            st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Opoznienie, Razy, 500);
        if (usterka == UsterkaFirmware::NadmiaroweBajty)
            st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::NadmiaroweBajty, Razy);
        if (usterka == UsterkaFirmware::Podwojenie)
            st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Podwojenie, Razy, 60);
    });
    ASSERT_TRUE(w.Blad.isEmpty()) << w.Blad.toStdString();
    std::printf("firmware upload at 19200 baud, %d ms latency, acknowledgement %s, %s: %lld page sends, "
                "%.1f s, %d time-outs\n",
                opoznienie, p.nazwa, NazwaUsterki(usterka), w.Strony, w.Sekundy, st.Timeouty());
    EXPECT_TRUE(w.ObrazZgodny);
    std::vector<int> przyjete = st.Sim.PrzyjeteStronyFirmware();
    std::vector<int> kolejnosc(symulator::StronyFirmware);
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    const std::vector<int> wszystkie = przyjete;
    przyjete.erase(std::unique(przyjete.begin(), przyjete.end()), przyjete.end());
    EXPECT_EQ(przyjete, kolejnosc) << "a page skipped or out of turn";
    const int dopuszczalne = symulator::StronyFirmware + (usterka == UsterkaFirmware::Brak ? 0 : 2 * Razy);
    EXPECT_LE(w.Strony, dopuszczalne);
    EXPECT_LE(static_cast<int>(wszystkie.size()), dopuszczalne);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), symulator::StronyFirmware - 1);
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 1);
    // No acknowledgement was left over for a later request: each page was taken by
    // an answer to it.
    EXPECT_EQ(st.IleLinii(QStringLiteral("Odpowiedź 24FF nie pasuje")), 0);

    ASSERT_TRUE(st.CzekajAz([&] { return !st.Sim.CzyBootloader(); }, 30000)) << "boot loader not left";
    ASSERT_TRUE(st.CzekajNaPolaczenie(30000)) << "no connection after the upload";
    EXPECT_FALSE(st.S.PobierzInformacjeSterownik().Bootloader);
    EXPECT_FALSE(st.S.CzyWgrywanieFirmware());
    // The program goes on: a setting reaches the controller.
    const int wartosc = st.S.PobierzNastawe(38).Wartosc == 26 ? 27 : 26;
    st.S.ZapiszJednaNastawe(38, wartosc);
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[38] == wartosc; }, 20000));
}

INSTANTIATE_TEST_SUITE_P(
    Linia19200, PotwierdzenieFirmwareNaLinii,
    ::testing::Combine(
        ::testing::Values(PrzypadekPotwierdzenia{"Echo", KonfiguracjaSymulatora::PotwierdzenieEcho},
                          PrzypadekPotwierdzenia{"Empty", KonfiguracjaSymulatora::PotwierdzeniePuste},
                          PrzypadekPotwierdzenia{"StatusZero", 0}),
        ::testing::Values(UsterkaFirmware::Brak, UsterkaFirmware::Opoznienie,
                          UsterkaFirmware::NadmiaroweBajty),
        ::testing::Values(0, 16)),
    NazwaPotwierdzenia);

// A controller that answers a page twice: the second answer, complete before the
// next page could have reached it, takes nothing.
INSTANTIATE_TEST_SUITE_P(Podwojone, PotwierdzenieFirmwareNaLinii,
                         ::testing::Combine(::testing::Values(PrzypadekPotwierdzenia{"StatusZero", 0}),
                                            ::testing::Values(UsterkaFirmware::Podwojenie),
                                            ::testing::Values(0, 16)),
                         NazwaPotwierdzenia);

} // namespace
