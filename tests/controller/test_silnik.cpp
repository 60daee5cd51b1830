// The receive engine stepped by hand against a scripted controller on a pty.
#include "BudowaRamki.h"
#include "FalszywaRamka.h"
#include "KoloryLogu.h"
#include "PtyKontroler.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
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
        // A start byte at once, announcing a frame that answers nothing.
        PrzypadekPrzedOdpowiedzia{"FalseStart",
                                  [] {
                                      return std::vector<std::uint8_t>{0x55, 0x03, 0x10, 0xFF, 0x42};
                                  },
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

// A long reply with a start byte in its payload that begins a short frame whose sum is
// zero, arriving in pieces: the hidden frame is whole long before the reply is.
struct PrzypadekUkrytejRamki {
    const char* nazwa;
    int zadanie; // the request asked for; 0: the idle live-data poll
    std::vector<std::uint8_t> (*odpowiedz)();
    std::size_t pozycja;  // of the hidden frame in the reply
    bool obca;            // it answers another request (else the request itself)
    TZdarzenie zdarzenie; // raised when the reply is taken
};
void PrintTo(const PrzypadekUkrytejRamki& p, std::ostream* os) {
    *os << p.nazwa;
}
enum class Dostawa { PoBajcie, Kawalkami };
void PrintTo(Dostawa d, std::ostream* os) {
    *os << (d == Dostawa::PoBajcie ? "byte by byte" : "in uneven chunks");
}

class UkrytaRamka : public ::testing::TestWithParam<std::tuple<PrzypadekUkrytejRamki, Dostawa>> {};

// Where the line is cut into pieces: unevenly, and at every edge of the hidden frame.
std::vector<std::size_t> Ciecia(std::size_t rozmiar, const testy::FalszywaRamka& f, Dostawa dostawa) {
    std::set<std::size_t> c;
    if (dostawa == Dostawa::PoBajcie) {
        for (std::size_t i = 1; i < rozmiar; ++i)
            c.insert(i);
    } else {
        for (std::size_t i : {std::size_t{1}, std::size_t{4}, f.od - 1, f.od + 1, f.od + 6, f.koniec - 1,
                              f.koniec, f.koniec + 3})
            c.insert(i);
        const std::size_t kroki[] = {61, 7, 130, 2, 89, 45, 150};
        std::size_t i = 0;
        for (std::size_t k = 0; i < rozmiar; ++k)
            c.insert(i += kroki[k % std::size(kroki)]);
    }
    std::vector<std::size_t> w;
    for (std::size_t i : c)
        if (i > 0 && i < rozmiar) w.push_back(i);
    w.push_back(rozmiar);
    return w;
}

TEST_P(UkrytaRamka, TheWholeReplyIsTakenWithNoResendAndNoErrorLine) {
    const auto& [p, dostawa] = GetParam();
    Stanowisko st;
    st.s.UstawLogowanieTransmisjiBiezacej(true);
    if (p.zadanie != 0) st.s.UstawFlage(p.zadanie);
    const auto zapytanie = st.Tik();
    ASSERT_EQ(zapytanie.size(), 1u);
    std::vector<std::uint8_t> linia = p.odpowiedz();
    const std::uint8_t komenda = linia[4], podkomenda = linia[5];
    const testy::FalszywaRamka f = p.obca ? testy::WstawFalszywaRamke(linia, p.pozycja, 0x28, 0x01)
                                          : testy::WstawFalszywaRamke(linia, p.pozycja, komenda, podkomenda);

    // Handed on as the port does: each piece to the arrival handler or to the tick in
    // turn, a tick at least as often as a 19200-baud line carries 52 bytes.
    std::vector<PtyKontroler::RamkaTestowa> wyslanePrzed;
    std::size_t od = 0, odTiku = 0;
    const std::vector<std::size_t> ciecia = Ciecia(linia.size(), f, dostawa);
    for (std::size_t k = 0; k < ciecia.size(); ++k) {
        const std::size_t do_ = ciecia[k];
        st.sterownik.Wyslij(std::vector<std::uint8_t>(linia.begin() + static_cast<std::ptrdiff_t>(od),
                                                      linia.begin() + static_cast<std::ptrdiff_t>(do_)));
        odTiku += do_ - od;
        od = do_;
        const bool tik = dostawa == Dostawa::PoBajcie ? odTiku >= 52 : k % 2 == 1;
        if (tik) {
            odTiku = 0;
            st.s.TimerKomunikacji();
        } else {
            st.s.OdbiorNaBiezaco();
        }
        const auto ramki = st.sterownik.Odbierz();
        if (k + 1 < ciecia.size()) wyslanePrzed.insert(wyslanePrzed.end(), ramki.begin(), ramki.end());
    }

    EXPECT_TRUE(wyslanePrzed.empty()) << "sent again before the reply had come";
    EXPECT_EQ(st.o.Ile(p.zdarzenie), 1);
    if (p.zadanie != 0) {
        EXPECT_EQ(st.s.Flaga(p.zadanie), 0);
    }
    // The frame taken is the whole reply: its own header.
    QString naglowek = QStringLiteral("    RX:");
    for (int i = 0; i < 6; ++i) {
        naglowek +=
            QStringLiteral(" %1").arg(linia[static_cast<std::size_t>(i)], 2, 16, QLatin1Char('0')).toUpper();
        if (i == 3 || i == 5) naglowek += QStringLiteral("  ");
    }
    std::vector<QString> odebrane;
    for (const auto& l : st.o.log)
        if (l.first.startsWith("    RX:")) odebrane.push_back(l.first);
    ASSERT_EQ(odebrane.size(), 1u);
    EXPECT_TRUE(odebrane[0].startsWith(naglowek)) << odebrane[0].left(60).toStdString();
    EXPECT_EQ(odebrane[0].size(),
              QStringLiteral("    RX:\n").size() + 3 * static_cast<qsizetype>(linia.size()) + 4);
    for (const auto& l : st.o.log)
        EXPECT_NE(l.second, KoloryLogu::Czerwony) << l.first.toStdString();
    EXPECT_EQ(st.s.LicznikBledowLacza(), 0);
}

std::vector<std::uint8_t> OdpowiedzBiezaca() {
    testy::RamkaTestowa r;
    r.Sesja = 0; // no identification yet: the engine's session is 0
    return r.Zbuduj();
}
std::vector<std::uint8_t> OdpowiedzMapy() {
    std::vector<std::uint8_t> dane(1023);
    for (std::size_t i = 0; i < dane.size(); ++i)
        dane[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return PtyKontroler::Zbuduj(0x22, 0xC0, dane);
}
std::vector<std::uint8_t> OdpowiedzIdentyfikacji() {
    return PtyKontroler::Zbuduj(0x20, 0x00, std::vector<std::uint8_t>(512, 0));
}

INSTANTIATE_TEST_SUITE_P(
    SilnikProtokolu, UkrytaRamka,
    ::testing::Combine(
        ::testing::Values(
            PrzypadekUkrytejRamki{"LiveData", 0, OdpowiedzBiezaca, 20, false, TZdarzenie::DaneBiezace},
            PrzypadekUkrytejRamki{"LiveDataHidingAnAcknowledgement", 0, OdpowiedzBiezaca, 20, true,
                                  TZdarzenie::DaneBiezace},
            PrzypadekUkrytejRamki{"LongMapRead", Zadanie::OdczytMapyBenzyny, OdpowiedzMapy, 700, false,
                                  TZdarzenie::MapaOdczytana},
            PrzypadekUkrytejRamki{"LongMapReadHidingAnAcknowledgement", Zadanie::OdczytMapyBenzyny,
                                  OdpowiedzMapy, 700, true, TZdarzenie::MapaOdczytana},
            PrzypadekUkrytejRamki{"Identification", Zadanie::Identyfikacja, OdpowiedzIdentyfikacji, 100,
                                  false, TZdarzenie::IdentyfikacjaOdczytana},
            PrzypadekUkrytejRamki{"IdentificationHidingAnAcknowledgement", Zadanie::Identyfikacja,
                                  OdpowiedzIdentyfikacji, 300, true, TZdarzenie::IdentyfikacjaOdczytana}),
        ::testing::Values(Dostawa::PoBajcie, Dostawa::Kawalkami)),
    [](const ::testing::TestParamInfo<std::tuple<PrzypadekUkrytejRamki, Dostawa>>& p) {
        return std::string(std::get<0>(p.param).nazwa) +
               (std::get<1>(p.param) == Dostawa::PoBajcie ? "_ByteByByte" : "_UnevenChunks");
    });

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
