// The receive engine stepped by hand against a scripted controller on a pty.
#include "KoloryLogu.h"
#include "PtyKontroler.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Obserwator {
    std::vector<TZdarzenie> zdarzenia;
    std::vector<std::pair<QString, unsigned>> log;
    void Podlacz(TSterownik& s) {
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { zdarzenia.push_back(kod); });
        s.UstawLog([this](const QString& t, unsigned k) { log.emplace_back(t, k); });
        s.UstawFunkcjeCzekania([](int) {}, [] {});
        zdarzenia.clear();
    }
    bool MaLinie(const QString& t, unsigned kolor) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& l) { return l.first == t && l.second == kolor; });
    }
    bool Zawiera(const QString& fragment) const {
        return std::any_of(log.begin(), log.end(), [&](const auto& l) { return l.first.contains(fragment); });
    }
    int Ile(TZdarzenie kod) const {
        return static_cast<int>(std::count(zdarzenia.begin(), zdarzenia.end(), kod));
    }
};

// A connected engine with no request pending, its first poll not yet sent.
struct Stanowisko {
    PtyKontroler sterownik;
    TSterownik s;
    Obserwator o;
    Stanowisko() {
        o.Podlacz(s);
        s.Polacz(TParametryPolaczenia{7, false, QString(), false});
        s.KasujFlagi();
        sterownik.Odbierz();
    }
    // One tick; returns the frames the program wrote during it.
    std::vector<PtyKontroler::RamkaTestowa> Tik() {
        s.TimerKomunikacji();
        return sterownik.Odbierz();
    }
};

TEST(SilnikProtokolu, ConnectingOpensThePtyAndStartsTheProcedure) {
    Stanowisko st;
    EXPECT_TRUE(st.s.PortJestOtwarty());
    EXPECT_TRUE(st.s.SilnikAktywny());
    EXPECT_TRUE(st.o.MaLinie("\nPołącz ze sterownikiem - COM 7", 0));
    EXPECT_TRUE(st.o.MaLinie("Otwarto port COM do transmisji", 0x008000));
    EXPECT_TRUE(st.o.MaLinie("Reset flag - procedura połączenia\n", 0x008000));
    EXPECT_EQ(st.o.Ile(TZdarzenie::PolaczenieRozpoczete), 1);
}

TEST(SilnikProtokolu, IdlePollAndEmptyReplyAreDispatched) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].komenda, 0x08);
    EXPECT_EQ(ramki[0].podkomenda, 0x01);
    EXPECT_EQ(st.s.Flaga(Zadanie::ZmianaTrybuPracy), 2);
    st.sterownik.Odpowiedz(0x28, 0x01);
    st.Tik();
    EXPECT_EQ(st.s.Flaga(Zadanie::ZmianaTrybuPracy), 0);
    EXPECT_TRUE(st.o.Zawiera("    RX: 55"));
}

TEST(SilnikProtokolu, LongReplyUsesLengthBitsFromByteOne) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::OdczytRamkiZamrozonej1);
    auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].podkomenda, 0x10);
    std::vector<std::uint8_t> dane(1023, 0x11);
    st.sterownik.Odpowiedz(0x22, 0x10, dane);
    for (int i = 0; i < 3 && st.s.Flaga(Zadanie::OdczytRamkiZamrozonej1) != 0; ++i)
        st.Tik();
    EXPECT_EQ(st.s.Flaga(Zadanie::OdczytRamkiZamrozonej1), 0);
    EXPECT_EQ(st.o.Ile(TZdarzenie::OdczytRamekZamrozonych), 1);
}

// Ticks until the program writes a frame; the frames written (none within `tiki`).
std::vector<PtyKontroler::RamkaTestowa> TikiDoWyslania(Stanowisko& st, int tiki) {
    for (int i = 0; i < tiki; ++i) {
        auto ramki = st.Tik();
        if (!ramki.empty()) return ramki;
    }
    return {};
}

TEST(SilnikProtokolu, BadStartAndBadChecksumAreNotCountedAsErrors) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    st.Tik();
    auto zla = PtyKontroler::Zbuduj(0x28, 0x01, {});
    zla[0] = 0x54;
    st.sterownik.Wyslij(zla);
    st.Tik();
    EXPECT_TRUE(st.o.MaLinie("Brak bajtu startowego", 0x0000FF));
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
    // Nothing more comes: once the line has been quiet for a few ticks the request goes
    // again, long before its time-out.
    auto ramki = TikiDoWyslania(st, 5);
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].komenda, 0x08);
    EXPECT_EQ(st.s.Flaga(Zadanie::ZmianaTrybuPracy), 2);
    auto zlaSuma = PtyKontroler::Zbuduj(0x28, 0x01, {1});
    zlaSuma[6] ^= 0xFF;
    st.sterownik.Wyslij(zlaSuma);
    st.Tik();
    EXPECT_TRUE(st.o.MaLinie("Błędna suma kontrolna == 0", 0x0000FF));
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
    ASSERT_EQ(TikiDoWyslania(st, 5).size(), 1u);
    EXPECT_FALSE(st.o.Zawiera("Przekroczony czas"));
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
}

// What may come before the reply on a busy line; the reply behind it is found.
struct PrzypadekPrzedOdpowiedzia {
    const char* nazwa;
    std::vector<std::uint8_t> (*przed)();
    const char* linia; // logged for what came before; nullptr: nothing is
};
void PrintTo(const PrzypadekPrzedOdpowiedzia& p, std::ostream* os) {
    *os << p.nazwa;
}

class OdpowiedzZaSmieciami : public ::testing::TestWithParam<PrzypadekPrzedOdpowiedzia> {};

TEST_P(OdpowiedzZaSmieciami, IsFoundAndNothingIsCounted) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    ASSERT_EQ(st.Tik().size(), 1u);
    std::vector<std::uint8_t> linia = GetParam().przed();
    const auto odpowiedz = PtyKontroler::Zbuduj(0x28, 0x01, {7});
    linia.insert(linia.end(), odpowiedz.begin(), odpowiedz.end());
    st.sterownik.Wyslij(linia);
    for (int i = 0; i < 3 && st.s.Flaga(Zadanie::ZmianaTrybuPracy) != 0; ++i)
        st.Tik();
    EXPECT_EQ(st.s.Flaga(Zadanie::ZmianaTrybuPracy), 0);
    EXPECT_TRUE(st.o.Zawiera("    RX: 55"));
    if (GetParam().linia) {
        EXPECT_TRUE(st.o.MaLinie(GetParam().linia, 0x0000FF)) << GetParam().linia;
    }
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
    EXPECT_FALSE(st.o.Zawiera("Przekroczony"));
}

INSTANTIATE_TEST_SUITE_P(
    SilnikProtokolu, OdpowiedzZaSmieciami,
    ::testing::Values(
        PrzypadekPrzedOdpowiedzia{"Noise",
                                  [] {
                                      return std::vector<std::uint8_t>{0x13, 0x37, 0x00, 0xFF, 0x54};
                                  },
                                  "Brak bajtu startowego"},
        // The tail of an earlier reply, with a start byte in it announcing more than follows.
        PrzypadekPrzedOdpowiedzia{
            "TailWithAFalseStart",
            [] { return std::vector<std::uint8_t>{0x21, 0x55, 0x03, 0x10, 0xFF, 0x42}; },
            "Brak bajtu startowego"},
        PrzypadekPrzedOdpowiedzia{"BadChecksum",
                                  [] {
                                      auto r = PtyKontroler::Zbuduj(0x28, 0x01, {1, 2, 3});
                                      r[7] ^= 0x10;
                                      return r;
                                  },
                                  "Błędna suma kontrolna == 0"},
        PrzypadekPrzedOdpowiedzia{
            "LateReplyToAnotherRequest",
            [] { return PtyKontroler::Zbuduj(0x22, 0x80, std::vector<std::uint8_t>(256, 9)); },
            "Odpowiedź 2280 nie pasuje do zapytania 0801 - odrzucona"}),
    [](const ::testing::TestParamInfo<PrzypadekPrzedOdpowiedzia>& p) { return std::string(p.param.nazwa); });

TEST(SilnikProtokolu, TransmitLogShowsPlainPayloadWithZeroChecksum) {
    Stanowisko st;
    st.s.UstawTransmisjeAktywna(true);
    st.s.UstawWartoscNastawy(1, 4);
    auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].komenda, 0x04);
    EXPECT_EQ(PtyKontroler::Odszyfruj(ramki[0]), (std::vector<std::uint8_t>{1, 0, 1, 0, 4}));
    const QString b1 = QStringLiteral("%1").arg(ramki[0].surowe[1], 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_TRUE(st.o.MaLinie("    TX: 55 " + b1 + " 00 05   04 8F   01 00 01 00 04", 0x808000));
    EXPECT_TRUE(st.o.MaLinie("Zmiana wartości jednej nastawy", 0x808080));
}

// The link quality follows the average wait for replies; a reply that never comes
// costs the whole wait up to the time-out, as any slow reply would.
TEST(SilnikProtokolu, TimedOutExchangesLowerTheLinkQuality) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy); // never answered
    const auto timeouty = [&] {
        return std::count_if(st.o.log.begin(), st.o.log.end(), [](const auto& l) {
            return l.first.startsWith("Przekroczony czas odpowiedzi ");
        });
    };
    for (int tik = 0; tik < 400 && timeouty() < 8; ++tik)
        st.Tik();
    ASSERT_EQ(timeouty(), 8);
    st.Tik(); // the request goes out again and the average takes the eighth wait
    // Eight waits of at least 250 ms each bring the running average over 150 ms.
    EXPECT_LT(st.s.PobierzTransmisjeBiezaca().JakoscTransmisji, 65);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 0);
}

TEST(SilnikProtokolu, ElevenTimeOutsResetTheLink) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    int timeouty = 0;
    for (int tik = 0; tik < 400 && st.o.Ile(TZdarzenie::ZaDuzoBledowLacza) == 0; ++tik) {
        st.Tik();
        timeouty = static_cast<int>(std::count_if(st.o.log.begin(), st.o.log.end(), [](const auto& l) {
            return l.first.startsWith("Przekroczony czas odpowiedzi ");
        }));
    }
    EXPECT_EQ(timeouty, 11);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
    EXPECT_TRUE(st.o.MaLinie("\nLicznik błędów przekroczony\n", 0x0000FF));
    EXPECT_TRUE(
        st.o.MaLinie("\nAutoszukanie wyłączone - szukanie stałe na ostatnim użytym porcie\n", 0x0000FF));
    EXPECT_EQ(st.o.Ile(TZdarzenie::PolaczenieRozpoczete), 2); // re-opened on the same port
    EXPECT_TRUE(st.s.PortJestOtwarty());
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
    EXPECT_NE(st.s.Flaga(Zadanie::Identyfikacja), 0); // the connection procedure starts again
}

// How a failed exchange is brought about on the scripted line; each one purges
// the receive side. (Noise and bad frames end no exchange: the reply may follow.)
struct PrzypadekNieudanejWymiany {
    const char* nazwa;
    void (*wywolaj)(Stanowisko&);
    const char* linia;
};
void PrintTo(const PrzypadekNieudanejWymiany& p, std::ostream* os) {
    *os << p.nazwa;
}

class CiszaPoNieudanejWymianie : public ::testing::TestWithParam<PrzypadekNieudanejWymiany> {};

TEST_P(CiszaPoNieudanejWymianie, BytesStillArrivingAreDroppedBeforeTheNextRequest) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    ASSERT_EQ(st.Tik().size(), 1u);
    GetParam().wywolaj(st);
    ASSERT_TRUE(st.o.MaLinie(GetParam().linia, 0x0000FF)) << GetParam().linia;
    // The rest of an answer still on the line: the next request waits and the bytes go.
    for (int i = 0; i < 3; ++i) {
        st.sterownik.Wyslij(PtyKontroler::Zbuduj(0x28, 0x01, {}));
        EXPECT_TRUE(st.Tik().empty()) << i;
    }
    // A whole tick with nothing received: the request goes out again, and the late
    // acknowledgement was never taken for its reply.
    const auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_EQ(ramki[0].komenda, 0x08);
    EXPECT_EQ(st.s.Flaga(Zadanie::ZmianaTrybuPracy), 2);
    EXPECT_FALSE(st.o.Zawiera("    RX:"));
}

INSTANTIATE_TEST_SUITE_P(
    SilnikProtokolu, CiszaPoNieudanejWymianie,
    ::testing::Values(PrzypadekNieudanejWymiany{"TimeOut",
                                                [](Stanowisko& st) {
                                                    for (int i = 0;
                                                         i < 20 && !st.o.Zawiera("Przekroczony czas"); ++i)
                                                        st.Tik();
                                                },
                                                "Przekroczony czas odpowiedzi 270"},
                      PrzypadekNieudanejWymiany{
                          "Overflow",
                          [](Stanowisko& st) {
                              st.sterownik.Wyslij(std::vector<std::uint8_t>(3000, 0x55));
                              // A loaded machine may hand the pty's bytes
                              // over in parts, over several ticks.
                              for (int i = 0; i < 20 && !st.o.Zawiera("Przekroczony rozmiar bufora"); ++i)
                                  st.Tik();
                          },
                          "Przekroczony rozmiar bufora odbiorczego"}),
    [](const ::testing::TestParamInfo<PrzypadekNieudanejWymiany>& p) { return std::string(p.param.nazwa); });

TEST(SilnikProtokolu, LineOfNoiseNeverStallsTheLinkAndIsLostAsNoValidFrameComes) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    ASSERT_EQ(st.Tik().size(), 1u);
    // Noise every tick: the exchange ends in its time-out, then the wait for quiet
    // gives up once the longest reply could have ended, and the request goes anyway.
    int tiki = 0;
    std::vector<PtyKontroler::RamkaTestowa> ramki;
    while (ramki.empty() && tiki < 60) {
        st.sterownik.Wyslij({0x13, 0x37});
        ramki = st.Tik();
        ++tiki;
    }
    ASSERT_EQ(ramki.size(), 1u);
    EXPECT_TRUE(st.o.MaLinie("Brak bajtu startowego", 0x0000FF));
    EXPECT_TRUE(st.o.Zawiera("Przekroczony czas odpowiedzi"));
    EXPECT_TRUE(st.o.MaLinie("Linia nie ucichła po oczyszczeniu bufora", 0x0000FF));
    EXPECT_EQ(st.s.LicznikBledowLacza(), 1); // the time-out; noise itself is never counted
    // No valid frame for as long as eleven time-outs take: the link is lost, as after
    // eleven time-outs.
    for (int i = 0; i < 400 && st.o.Ile(TZdarzenie::ZaDuzoBledowLacza) == 0; ++i) {
        st.sterownik.Wyslij({0x13, 0x37});
        st.Tik();
    }
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
    EXPECT_TRUE(st.o.Zawiera("Brak poprawnej ramki od "));
    EXPECT_TRUE(st.o.MaLinie("\nLicznik błędów przekroczony\n", 0x0000FF));
    EXPECT_NE(st.s.Flaga(Zadanie::Identyfikacja), 0); // the connection procedure starts again
}

// Every reply corrupt: no time-out ever, yet the link is lost; the setting write it
// carried is never left waiting: it waits for the settings read back, and is reported
// when the link is lost again before that.
TEST(SilnikProtokolu, EveryReplyCorruptLosesTheLink) {
    Stanowisko st;
    st.s.ZapiszJednaNastawe(34, 7);
    int tiki = 0;
    auto doUtraty = [&](int ile) {
        for (; tiki < 2000 && st.o.Ile(TZdarzenie::ZaDuzoBledowLacza) < ile; ++tiki) {
            for (const auto& r : st.Tik()) {
                auto zla =
                    PtyKontroler::Zbuduj(static_cast<std::uint8_t>(r.komenda + 0x20), r.podkomenda, {0});
                zla[2] ^= 0x01;
                st.sterownik.Wyslij(zla);
            }
        }
    };
    doUtraty(1);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
    EXPECT_FALSE(st.o.Zawiera("Przekroczony czas"));
    EXPECT_TRUE(st.o.Zawiera("Brak poprawnej ramki od "));
    // As long as eleven time-outs would have taken, not less.
    EXPECT_GE(tiki * TSterownik::InterwalTimera, 11 * 250);
    EXPECT_EQ(st.s.Flaga(Zadanie::ZapisJednejNastawy), 0);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 0);
    doUtraty(2);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 2);
    EXPECT_EQ(st.o.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 1);
}

TEST(SilnikProtokolu, LateAcknowledgementDoesNotAnswerTheIdentification) {
    // As after a reset: the identification is on its way when the acknowledgement of a
    // map write sent before the reset arrives, followed by the identification's reply.
    Stanowisko st;
    st.s.UstawFlage(Zadanie::Identyfikacja);
    auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    ASSERT_EQ(ramki[0].komenda, 0x00);
    std::vector<std::uint8_t> linia = PtyKontroler::Zbuduj(0x24, 0xC0, {});
    const auto identyfikacja = PtyKontroler::Zbuduj(0x20, 0x00, std::vector<std::uint8_t>(512, 0));
    linia.insert(linia.end(), identyfikacja.begin(), identyfikacja.end());
    st.sterownik.Wyslij(linia);
    for (int i = 0; i < 3 && st.o.Ile(TZdarzenie::IdentyfikacjaOdczytana) == 0; ++i)
        st.Tik();
    EXPECT_TRUE(st.o.MaLinie("Odpowiedź 24C0 nie pasuje do zapytania 0000 - odrzucona", 0x0000FF));
    EXPECT_EQ(st.o.Ile(TZdarzenie::IdentyfikacjaOdczytana), 1);
    EXPECT_EQ(st.s.Flaga(Zadanie::Identyfikacja), 0);
    EXPECT_FALSE(st.o.Zawiera("Przekroczony czas"));
}

TEST(SilnikProtokolu, LongWriteHasItsOwnTimeOnTheLine) {
    // A 22 x 23 map is a 512-byte frame, 293 ms on a 19200-baud line; its
    // acknowledgement comes about 297 ms after the frame was handed to the port.
    Stanowisko st;
    TInformacjeSterownik info;
    info.WierszeMapy = 22;
    info.KolumnyMapy = 23;
    st.s.UstawInformacjeSterownika(info);
    st.s.UstawFlage(Zadanie::ZapisMapyBenzyny);
    const auto ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u);
    ASSERT_EQ(ramki[0].surowe.size(), 512u);
    for (int i = 0; i < 11; ++i) // 330 ms: past the 250 ms a short request is allowed
        EXPECT_TRUE(st.Tik().empty()) << i;
    st.sterownik.Odpowiedz(0x24, 0xC0);
    st.Tik();
    EXPECT_EQ(st.s.Flaga(Zadanie::ZapisMapyBenzyny), 0);
    EXPECT_FALSE(st.o.Zawiera("Przekroczony czas"));
}

TEST(SilnikProtokolu, UnacknowledgedSettingWriteGoesAgainBeforeTheNextOne) {
    Stanowisko st;
    st.s.ZapiszJednaNastawe(34, 7);
    st.s.ZapiszJednaNastawe(38, 20);
    auto adres = [](const PtyKontroler::RamkaTestowa& r) { return PtyKontroler::Odszyfruj(r).at(0); };
    std::vector<int> wyslane;
    for (int tik = 0; tik < 40 && wyslane.size() < 2; ++tik)
        for (const auto& r : st.Tik())
            wyslane.push_back(adres(r));
    ASSERT_TRUE(st.o.Zawiera("Przekroczony czas odpowiedzi"));
    EXPECT_EQ(wyslane, (std::vector<int>{34, 34}));
    st.sterownik.Odpowiedz(0x24, 0x8F, {34});
    for (int tik = 0; tik < 10 && wyslane.size() < 3; ++tik)
        for (const auto& r : st.Tik())
            wyslane.push_back(adres(r));
    EXPECT_EQ(wyslane, (std::vector<int>{34, 34, 38}));
}

// A write lost to a link reset: what the user is told.
struct PrzypadekUtraconegoZapisu {
    const char* nazwa;
    void (*zadaj)(TSterownik&);
    int zadanie;
    const char* linia;
};
void PrintTo(const PrzypadekUtraconegoZapisu& p, std::ostream* os) {
    *os << p.nazwa << ": request " << p.zadanie;
}

class ZapisUtraconyPrzezReset : public ::testing::TestWithParam<PrzypadekUtraconegoZapisu> {};

TEST_P(ZapisUtraconyPrzezReset, IsReportedAndLeftToTheUser) {
    const PrzypadekUtraconegoZapisu& p = GetParam();
    Stanowisko st;
    std::vector<int> niezapisane;
    st.s.UstawObslugeZdarzen([&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        st.o.zdarzenia.push_back(kod);
        if (kod == TZdarzenie::ZapisUtraconyPrzyResecie) niezapisane.push_back(dane.UtraconeZadanie());
    });
    st.s.UstawTransmisjeAktywna(true);
    p.zadaj(st.s);
    // The controller never answers: eleven time-outs, then the reset.
    for (int tik = 0; tik < 400 && st.o.Ile(TZdarzenie::ZaDuzoBledowLacza) == 0; ++tik)
        st.Tik();
    ASSERT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
    EXPECT_EQ(niezapisane, std::vector<int>{p.zadanie});
    EXPECT_TRUE(st.o.MaLinie(QString::fromUtf8(p.linia), 0x0000FF)) << p.linia;
    // Not queued again: the procedure reads the controller's own data back.
    EXPECT_EQ(st.s.Flaga(p.zadanie), 0);
    EXPECT_NE(st.s.Flaga(Zadanie::Identyfikacja), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SilnikProtokolu, ZapisUtraconyPrzezReset,
    ::testing::Values(
        PrzypadekUtraconegoZapisu{"PetrolMap", [](TSterownik& s) { s.ZapiszMapeBenzyny(); },
                                  Zadanie::ZapisMapyBenzyny,
                                  "Nie zapisano do sterownika - Zapis mapy benzyny"},
        PrzypadekUtraconegoZapisu{"RpmCorrection", [](TSterownik& s) { s.ZapiszKorekteObrotow(0, 256); },
                                  Zadanie::ZapisKorektyObrotow,
                                  "Nie zapisano do sterownika - Zapis Korekty od obrotów"},
        PrzypadekUtraconegoZapisu{"CorrectionPage", [](TSterownik& s) { s.ZapiszKorekte(0x93); },
                                  Zadanie::ZapisKorekty, "Nie zapisano do sterownika - Zapis Korekty 0x93"},
        PrzypadekUtraconegoZapisu{"MultiplierCurve", [](TSterownik& s) { s.ZapiszMnoznik2D(); },
                                  Zadanie::ZapisMnoznika2D, "Nie zapisano do sterownika - Zapis mnożnika 2D"},
        PrzypadekUtraconegoZapisu{"SettingsGroup", [](TSterownik& s) { s.ZapiszNastawyGrupowo(16, 8); },
                                  Zadanie::ZapisNastawGrupowo,
                                  "Nie zapisano do sterownika - Zapisywanie nastaw grupowo"},
        // The one in flight and the one queued behind it, both named.
        PrzypadekUtraconegoZapisu{
            "SingleSettings",
            [](TSterownik& s) {
                s.ZapiszJednaNastawe(34, 7);
                s.ZapiszJednaNastawe(38, 20);
            },
            Zadanie::ZapisJednejNastawy,
            // 34 went out and may have been taken: it waits for the settings read back.
            "Nie zapisano do sterownika - Zmiana wartości jednej nastawy (nastawy: 38)"}),
    [](const ::testing::TestParamInfo<PrzypadekUtraconegoZapisu>& p) { return std::string(p.param.nazwa); });

// A single-setting write cut by a reset after it went out may be held by the
// controller: it is reported only when that cannot be checked (no settings read
// before the next reset or a disconnection).
TEST(SilnikProtokolu, SettingWriteInFlightAtAResetIsCheckedBeforeItIsReported) {
    Stanowisko st;
    std::vector<int> niezapisane;
    st.s.UstawObslugeZdarzen([&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        st.o.zdarzenia.push_back(kod);
        if (kod == TZdarzenie::ZapisUtraconyPrzyResecie) niezapisane.push_back(dane.UtraconeZadanie());
    });
    st.s.ZapiszJednaNastawe(34, 7);
    for (int tik = 0; tik < 400 && st.o.Ile(TZdarzenie::ZaDuzoBledowLacza) == 0; ++tik)
        st.Tik();
    ASSERT_EQ(st.o.Ile(TZdarzenie::ZaDuzoBledowLacza), 1);
    EXPECT_TRUE(niezapisane.empty());
    EXPECT_TRUE(
        st.o.MaLinie("Zapis nastawy 34 niepotwierdzony - sprawdzenie odczytem nastaw", KoloryLogu::Szary));
    st.s.Rozlacz();
    EXPECT_EQ(niezapisane, std::vector<int>{Zadanie::ZapisJednejNastawy});
    EXPECT_TRUE(st.o.MaLinie("Nie zapisano do sterownika - Zmiana wartości jednej nastawy (nastawy: 34)",
                             KoloryLogu::Czerwony));
}

TEST(SilnikProtokolu, PacingKeepsAboutOneExchangePer100Ms) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    st.Tik();
    st.sterownik.Odpowiedz(0x28, 0x01);
    auto ramki = st.Tik(); // reply arrives after one tick: 30 ms since the send
    EXPECT_TRUE(ramki.empty());
    EXPECT_EQ(st.s.PauzaSilnika(), 100 - 30 - 60);
    EXPECT_TRUE(st.Tik().empty()); // the pause passes below zero: this tick sends nothing
    ramki = st.Tik();
    ASSERT_EQ(ramki.size(), 1u); // then the next exchange starts
    EXPECT_EQ(ramki[0].komenda, 0x06);
}

TEST(SilnikProtokolu, OverflowOfTheReceiveQueueCountsAnError) {
    Stanowisko st;
    st.s.UstawFlage(Zadanie::ZmianaTrybuPracy);
    st.Tik();
    st.sterownik.Wyslij(std::vector<std::uint8_t>(3000, 0x55));
    st.Tik();
    EXPECT_TRUE(st.o.MaLinie("Przekroczony rozmiar bufora odbiorczego", 0x0000FF));
    EXPECT_EQ(st.s.LicznikBledowLacza(), 1);
}

TEST(SilnikProtokolu, PayloadOverLimitIsRefused) {
    Stanowisko st;
    EXPECT_EQ(st.s.WyslijRamke(4, 0x8F, 512), -1);
    EXPECT_TRUE(st.sterownik.Odbierz().empty());
    EXPECT_TRUE(st.o.Zawiera("Ramka za długa"));
}

TEST(SilnikProtokolu, NoPortMeansNoSend) {
    TSterownik s;
    EXPECT_EQ(s.WyslijPolecenie(6, 0), -1);
}

TEST(SilnikProtokolu, AutoSearchMovesThroughCandidates) {
    // Port 7 is a pty that never answers; port 8 does not exist. Real ports of
    // the machine may come in between: the order is the port list's.
    PtyKontroler sterownik(7);
    setenv("DORNALT_PORTS", ("8=/nonexistent/tty;7=" + sterownik.SciezkaSlave()).c_str(), 1);
    TSterownik s;
    Obserwator o;
    o.Podlacz(s);
    std::vector<QString> kandydaci;
    for (const TPortCom& p : s.WektorPortowCom())
        kandydaci.push_back(QStringLiteral("\nAutoszukanie na porcie COM%1\n").arg(p.Numer));
    ASSERT_GE(kandydaci.size(), 2u);
    const std::size_t potrzebne = kandydaci.size() + 1;
    s.Polacz(TParametryPolaczenia{7, true, QString(), false});
    for (int tik = 0;
         tik < 5000 && static_cast<std::size_t>(o.Ile(TZdarzenie::AutoszukanieNaPorcie)) < potrzebne; ++tik)
        s.TimerKomunikacji();
    std::vector<QString> kolejnosc;
    for (const auto& l : o.log)
        if (l.first.startsWith("\nAutoszukanie na porcie ")) kolejnosc.push_back(l.first);
    ASSERT_GE(kolejnosc.size(), potrzebne);
    for (std::size_t i = 0; i < potrzebne; ++i)
        EXPECT_EQ(kolejnosc[i], kandydaci[i % kandydaci.size()]) << i; // refilled when it runs out
}

TEST(SilnikProtokolu, FailedConnectionWithNoPortsRaisesSixtyThenEight) {
    setenv("DORNALT_PORTS", "", 1);
    TSterownik s;
    Obserwator o;
    o.Podlacz(s);
    s.Polacz(TParametryPolaczenia{250, false, QString(), false});
    if (s.WektorPortowCom().empty()) {
        EXPECT_EQ(o.zdarzenia, (std::vector<TZdarzenie>{TZdarzenie::BrakPortow, TZdarzenie::Rozlaczono}));
        EXPECT_TRUE(o.MaLinie("Nie udało się nawiazać polączenia z portem COM", 0x0000FF));
    }
    EXPECT_FALSE(s.SilnikAktywny());
}

} // namespace
