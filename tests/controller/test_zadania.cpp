// Request operations: which frame each one makes the engine send, with its
// stored arguments, and which are refused or gated.
#include "InterakcjaTestowa.h"
#include "PtyKontroler.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Wires a TSterownik to a pty controller: log lines and events go into the two vectors, waits
// return at once, and it connects on port 7. KasujFlagi runs after Polacz so that each test's own
// operation is the first frame Nastepna sees. `transmisja` sets live data on or off before the pty
// starts receiving.
struct Rig {
    PtyKontroler sterownik;
    TSterownik s;
    std::vector<QString> log;
    std::vector<TZdarzenie> zdarzenia;
    explicit Rig(bool transmisja = true) {
        s.UstawLog([this](const QString& t, unsigned) { log.push_back(t); });
        s.UstawObslugeZdarzen([this](TZdarzenie k, const TDaneZdarzenia&) { zdarzenia.push_back(k); });
        s.UstawFunkcjeCzekania([](int) {}, [] {});
        s.Polacz(TParametryPolaczenia{7, false, QString(), false});
        s.KasujFlagi();
        s.UstawTransmisjeAktywna(transmisja);
        sterownik.Odbierz();
    }
    // The next frame the engine sends, with its payload unscrambled.
    PtyKontroler::RamkaTestowa Nastepna() {
        // One timer tick lets the engine send. The first frame the pty caught is returned, or an
        // empty RamkaTestowa when none came. Payloads of commands 4 and 5, except subcommand 0xFF,
        // go through Odszyfruj so the cases can compare plain bytes.
        s.TimerKomunikacji();
        auto ramki = sterownik.CzekajNaRamki();
        if (ramki.empty()) return {};
        auto r = ramki.front();
        if ((r.komenda == 4 || r.komenda == 5) && r.podkomenda != 0xFF) r.dane = PtyKontroler::Odszyfruj(r);
        return r;
    }
};

// `poczatekDanych` is only compared as a prefix of the payload, so trailing bytes the case does
// not list are not checked.
struct Przypadek {
    const char* nazwa;
    std::function<void(TSterownik&)> operacja;
    int komenda, podkomenda;
    std::vector<std::uint8_t> poczatekDanych; // leading payload bytes
};

// For the 0x04/0x8F cases, the bytes follow the arguments. ZapiszJednaNastawe(34, 9) gives 34, 0,
// a count of 1, 0, then 9. ZapiszNastawyGrupowo(30, 3) gives 30, 0, 3, 0.
TEST(OperacjeSterownika, EachOperationSendsItsFrame) {
    const Przypadek przypadki[] = {
        {"ZapiszJednaNastawe",
         [](TSterownik& s) { s.ZapiszJednaNastawe(34, 9); },
         0x04,
         0x8F,
         {34, 0, 1, 0, 9}},
        {"ZadajZmianeTrybuPracy", [](TSterownik& s) { s.ZadajZmianeTrybuPracy(); }, 0x08, 0x01, {0}},
        {"ZadajAktywneWtryskiwacze",
         [](TSterownik& s) { s.ZadajAktywneWtryskiwacze(0x0F); },
         0x08,
         0x02,
         {0x0F}},
        {"UstawPrzeglad",
         [](TSterownik& s) { s.UstawPrzeglad(12, 0x1234); },
         0x04,
         0x8F,
         {0x78, 0, 1, 0, 12}},
        {"ZadajKasowanieBledow", [](TSterownik& s) { s.ZadajKasowanieBledow(); }, 0x08, 0x09, {0}},
        {"ZadajTestBuzera", [](TSterownik& s) { s.ZadajTestBuzera(); }, 0x08, 0x11, {2}},
        {"ZadajSygnalBuzera1", [](TSterownik& s) { s.ZadajSygnalBuzera1(); }, 0x08, 0x11, {1}},
        {"ZadajPrzywrocenieNastawDomyslnych",
         [](TSterownik& s) { s.ZadajPrzywrocenieNastawDomyslnych(); },
         0x08,
         0x03,
         {0}},
        {"ZapiszPoziomyWskaznikaGazu",
         [](TSterownik& s) { s.ZapiszPoziomyWskaznikaGazu(1, 2, 3, 4); },
         0x04,
         0x8F,
         {0x10, 0, 1, 0, 1}},
        {"ZapiszWybranePidy",
         [](TSterownik& s) {
             // Two PIDs give {2, 12, 13}: the count first, then each number less 256 (268 → 12,
             // 269 → 13).
             s.ZapiszWybranePidy({268, 269});
         },
         0x2C,
         0x86,
         {2, 12, 13}},
        {"ZadajOdczytBledowObd", [](TSterownik& s) { s.ZadajOdczytBledowObd(); }, 0x2C, 0x03, {}},
        {"ZadajTestSzczelnosci", [](TSterownik& s) { s.ZadajTestSzczelnosci(); }, 0x08, 0x14, {0}},
        {"ZadajOdczytKorekty", [](TSterownik& s) { s.ZadajOdczytKorekty(0x93); }, 0x02, 0x93, {}},
        {"UstawNowyMnoznik", [](TSterownik& s) { s.UstawNowyMnoznik(120); }, 0x08, 0x0D, {120}},
        {"ZapiszNastawyGrupowo",
         [](TSterownik& s) { s.ZapiszNastawyGrupowo(30, 3); },
         0x04,
         0x8F,
         {30, 0, 3, 0}},
        {"ZapiszKorekte", [](TSterownik& s) { s.ZapiszKorekte(0x95); }, 0x04, 0x95, {128, 128}},
        {"ZadajKasowanieHistoriiZmian",
         [](TSterownik& s) { s.ZadajKasowanieHistoriiZmian(); },
         0x08,
         0x12,
         {}},
        {"ZadajOdczytRamekZamrozonych",
         [](TSterownik& s) { s.ZadajOdczytRamekZamrozonych(); },
         0x02,
         0x10,
         {}},
        {"ZadajKasowanieKorektyObrotow",
         [](TSterownik& s) { s.ZadajKasowanieKorektyObrotow(); },
         0x08,
         0x10,
         {100}},
        {"ZadajResetObd", [](TSterownik& s) { s.ZadajResetObd(); }, 0x2C, 0x02, {}},
        {"ZadajOdczytInformacji", [](TSterownik& s) { s.ZadajOdczytInformacji(); }, 0x00, 0x00, {}},
        {"ZadajKasowanieMapyObdBenzyna",
         [](TSterownik& s) { s.ZadajKasowanieMapyObdBenzyna(); },
         0x2C,
         0x88,
         {}},
        {"ZadajKasowanieMapyObdGaz", [](TSterownik& s) { s.ZadajKasowanieMapyObdGaz(); }, 0x2C, 0x89, {}},
    };
    // A fresh Rig per case, so one operation's pending flag cannot turn up as the next case's
    // frame.
    for (const Przypadek& p : przypadki) {
        Rig rig;
        p.operacja(rig.s);
        const auto r = rig.Nastepna();
        EXPECT_EQ(r.komenda, p.komenda) << p.nazwa;
        EXPECT_EQ(r.podkomenda, p.podkomenda) << p.nazwa;
        // ASSERT rather than EXPECT: the prefix copy below would read past the payload if it were
        // shorter.
        ASSERT_GE(r.dane.size(), p.poczatekDanych.size()) << p.nazwa;
        EXPECT_EQ(std::vector<std::uint8_t>(r.dane.begin(),
                                            r.dane.begin() + static_cast<long>(p.poczatekDanych.size())),
                  p.poczatekDanych)
            << p.nazwa;
    }
}

// The end of a calibration with an end code is the one event that also sounds the
// buzzer, and the signal is asked for before any handler sees the event.
TEST(OperacjeSterownika, CalibrationEndCodeEventSoundsTheBuzzerFirst) {
    Rig rig;
    int flagaPrzyZdarzeniu = -1;
    // Records the buzzer flag at the moment KalibracjaPrzerwana reaches a handler. A nonzero value
    // proves the signal was queued before any handler ran.
    rig.s.UstawObslugeZdarzen([&](TZdarzenie k, const TDaneZdarzenia&) {
        if (k == TZdarzenie::KalibracjaPrzerwana) flagaPrzyZdarzeniu = rig.s.Flaga(Zadanie::SygnalBuzera);
    });
    for (TZdarzenie inne : {TZdarzenie::KalibracjaZakonczona, TZdarzenie::PostepKalibracji,
                            TZdarzenie::PytanieKalibracji, TZdarzenie::DaneBiezace})
        rig.s.ZglosZdarzenie(inne);
    // None of the four other calibration and data events queues the buzzer.
    EXPECT_EQ(rig.s.Flaga(Zadanie::SygnalBuzera), 0);
    rig.s.ZglosZdarzenie(TZdarzenie::KalibracjaPrzerwana);
    EXPECT_NE(flagaPrzyZdarzeniu, 0);
    // The queued signal is the same frame as ZadajTestBuzera in the table above: 0x08/0x11 with
    // payload {2}.
    const auto r = rig.Nastepna();
    EXPECT_EQ(r.komenda, 0x08);
    EXPECT_EQ(r.podkomenda, 0x11);
    EXPECT_EQ(r.dane, std::vector<std::uint8_t>{2});
}

TEST(OperacjeSterownika, LiveOnlyOperationsDoNothingWithoutLiveData) {
    // Without live data, every one of these eight live-only operations must leave its flag at 0.
    Rig rig(false);
    rig.s.ZapiszMapeGazu();
    rig.s.ZapiszMapeBenzyny();
    rig.s.ZapiszMnoznik2D();
    rig.s.ZadajOdczytKorekty(0x90);
    rig.s.UstawNowyMnoznik(50);
    rig.s.ZapiszNastawyGrupowo(0, 1);
    rig.s.ZapiszKorekte(0x90);
    rig.s.ZapiszKorekteObrotow(0, 4);
    for (int nr : {211, 207, 215, 179, 199, 203, 223, 219})
        EXPECT_EQ(rig.s.Flaga(nr), 0) << nr;
    // Not remembered for later either.
    rig.s.UstawTransmisjeAktywna(true);
    // Once transmission is on, the next frame is command 0x06 rather than any of the refused
    // writes, so they were dropped, not deferred.
    EXPECT_EQ(rig.Nastepna().komenda, 0x06);
    // These always queue.
    rig.s.ZapiszJednaNastawe(1, 4);
    // The single-setting write is not gated on live data.
    EXPECT_EQ(rig.s.Flaga(Zadanie::ZapisJednejNastawy), 1);
}

TEST(OperacjeSterownika, BadArgumentsAreRefusedWithARedLine) {
    Rig rig;
    // Each refused call returns false. The expected refusals are: read of 0x8F, write of 0xA0, a
    // group of 7 from 250, a negative start, 256 PIDs, and a repeated PID.
    EXPECT_FALSE(rig.s.ZadajOdczytKorekty(0x8F));
    EXPECT_FALSE(rig.s.ZapiszKorekte(0xA0));
    EXPECT_FALSE(rig.s.ZapiszNastawyGrupowo(250, 7));
    EXPECT_FALSE(rig.s.ZapiszNastawyGrupowo(-1, 2));
    EXPECT_FALSE(rig.s.ZapiszWybranePidy(std::vector<int>(256, 260)));
    EXPECT_FALSE(rig.s.ZapiszWybranePidy({260, 261, 260}));
    // Injector numbers 0 and 9 are refused, as the flag checks below show.
    rig.s.UstawAktywnoscWtryskiwacza(0, true);
    rig.s.UstawAktywnoscWtryskiwacza(9, false);
    rig.s.UstawTrwaleWylaczenieWtryskiwacza(9, true);
    for (int nr : {179, 223, 203, 131, 63, 55})
        EXPECT_EQ(rig.s.Flaga(nr), 0) << nr;
    // The nine refused calls above must each log a line containing "nie wysłano".
    EXPECT_GE(std::count_if(rig.log.begin(), rig.log.end(),
                            [](const QString& l) { return l.contains("nie wysłano"); }),
              9);
}

TEST(OperacjeSterownika, InjectorMaskModes) {
    // The live state's mask starts at 0 before a controller reports one.
    struct P {
        int tryb, cylindry, n;
        bool wlacz;
        int oczekiwana;
    };
    const P przypadki[] = {
        {0, 4, 3, true, 0x04}, {1, 4, 3, true, 0x05},  {1, 6, 2, true, 0x2A}, {1, 4, 3, false, 0x00},
        {2, 4, 1, true, 0xFF}, {2, 4, 1, false, 0x00}, {3, 4, 1, true, 0x00},
    };
    for (const P& p : przypadki) {
        Rig rig;
        rig.s.ZapiszJednaNastawe(125, p.tryb); // unchecked, as a settings read could bring 3
        rig.s.UstawWartoscNastawy(1, p.cylindry);
        // Clears the setting write's pending frame, so the frame read next is the injector mask
        // (subcommand 0x02).
        rig.s.KasujFlagi();
        rig.s.UstawAktywnoscWtryskiwacza(p.n, p.wlacz);
        const auto r = rig.Nastepna();
        ASSERT_EQ(r.podkomenda, 0x02) << p.tryb;
        ASSERT_EQ(r.dane.size(), 1u);
        EXPECT_EQ(r.dane[0], p.oczekiwana) << p.tryb << " " << p.n;
    }
}

TEST(OperacjeSterownika, OptionsByteBits) {
    TSterownik s;
    s.UstawDanePoziomuGazu(true);
    // The bits add up. Gas level gives 0x40, and calibration adds 0x20. The default session mode
    // then adds 0x0A, so clearing gas level afterwards removes only 0x40, leaving 0x2A.
    EXPECT_EQ(s.OpcjeOdpytywaniaBajt(), 0x40);
    s.UstawDaneKalibracji(true);
    EXPECT_EQ(s.OpcjeOdpytywaniaBajt(), 0x60);
    s.UstawDomyslnyTrybSesji();
    EXPECT_EQ(s.OpcjeOdpytywaniaBajt(), 0x6A);
    s.UstawDanePoziomuGazu(false);
    EXPECT_EQ(s.OpcjeOdpytywaniaBajt(), 0x2A);
}

TEST(OperacjeSterownika, TightnessTestAsksWhileTheEngineTurns) {
    struct Odpowiedzi : TInterakcjaTestowa {
        std::vector<QString> ostrzezenia;
        void Ostrzezenie(const QString& t) override { ostrzezenia.push_back(t); }
    } odp;
    TSterownik s;
    s.UstawInterakcje(&odp);
    s.UruchomTestSzczelnosci(QStringLiteral("Zatrzymaj silnik"));
    // With no live data the engine speed reads 0, so the test is queued at once and no warning is
    // shown.
    EXPECT_EQ(s.Flaga(Zadanie::TestSzczelnosci), 1); // engine speed 0: the test is asked for
    EXPECT_TRUE(odp.ostrzezenia.empty());
}

TEST(OperacjeSterownika, SuspendDisconnectsAndResumeReconnects) {
    Rig rig;
    int opoznienie = -1;
    std::function<void()> akcja;
    // Captures the delay and its action instead of running them, so the test decides when the
    // reconnect happens.
    rig.s.UstawOpoznienie([&](int ms, std::function<void()> a) {
        opoznienie = ms;
        akcja = std::move(a);
    });
    rig.zdarzenia.clear();
    // Sleep reports the computer going to sleep, then the disconnect, in that order, and stops the
    // engine.
    rig.s.ObsluzKomunikatZasilania(true);
    EXPECT_EQ(rig.zdarzenia,
              (std::vector<TZdarzenie>{TZdarzenie::UsypianieKomputera, TZdarzenie::Rozlaczono}));
    EXPECT_FALSE(rig.s.SilnikAktywny());
    rig.s.ObsluzKomunikatZasilania(false);
    EXPECT_EQ(rig.zdarzenia.back(), TZdarzenie::WybudzenieKomputera);
    EXPECT_EQ(opoznienie, 100); // a pty is no FTDI adapter
    EXPECT_NE(std::find(rig.log.begin(), rig.log.end(), QStringLiteral("Opóźnienie startu - 100 [ms]")),
              rig.log.end());
    ASSERT_TRUE(akcja);
    // Running the delayed action reconnects with the parameters kept from before sleep: port 7.
    akcja();
    EXPECT_TRUE(rig.s.SilnikAktywny());
    EXPECT_EQ(rig.s.PobierzParametryPolaczenia().Port, 7);
}

TEST(OperacjeSterownika, ResumeOnAnFtdiAdapterWaitsFiveSeconds) {
    TSterownik s;
    s.UstawFunkcjeCzekania([](int) {}, [] {});
    int opoznienie = -1;
    s.UstawOpoznienie([&](int ms, std::function<void()>) { opoznienie = ms; });
    // With these connection parameters the resume delay is 5000 ms. The action is discarded, so
    // only the chosen delay is checked.
    s.Polacz(TParametryPolaczenia{1024, false, QStringLiteral("X"), false});
    s.ObsluzKomunikatZasilania(false);
    EXPECT_EQ(opoznienie, 5000);
}

} // namespace
