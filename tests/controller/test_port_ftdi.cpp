// Opening the link through an FTDI adapter, with a fake libftdi behind the wrapper.
#include "FakeFtdi.h"
#include "TFtdi.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fakeftdi;

// Fixture: each test gets a fresh TSterownik wired to the fake libftdi, with `log` collecting
// every (text, colour) pair it writes and `zdarzenia` every event code it raises.
struct PortFtdi : ::testing::Test {
    TSterownik s;
    std::vector<std::pair<QString, unsigned>> log;
    std::vector<TZdarzenie> zdarzenia;
    void SetUp() override {
        // The fake is reset first so that baud, written bytes and close counts from an earlier
        // test never carry over.
        Fake::reset();
        // The first adapter has an empty serial number, which lets a test check that an empty
        // number finds nothing.
        Fake::get().adapters = {{"", "Bez numeru"}, {"FT12AB", "Kabel diagnostyczny"}};
        s.UstawFtdi(std::make_unique<TFtdi>(fakeApi()));
        s.UstawLog([this](const QString& t, unsigned k) { log.emplace_back(t, k); });
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { zdarzenia.push_back(kod); });
        s.UstawFunkcjeCzekania([](int) {}, [] {});
        // Cleared after all the wiring, so only events raised by the test itself are counted.
        zdarzenia.clear();
    }
    bool Linia(const QString& t, unsigned k) const {
        // True only when the text and the colour both match exactly.
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& l) { return l.first == t && l.second == k; });
    }
};

TEST_F(PortFtdi, OpensBySerialNumberWithTheLineFormat) {
    const auto lista = s.WektorPortowFtdi();
    ASSERT_EQ(lista.size(), 2u);
    // The adapter at index 1 is offered under connection number 1025, the number passed to Polacz
    // below.
    EXPECT_EQ(lista[1].NumerPolaczenia, 1025);
    s.Polacz(TParametryPolaczenia{1025, false, QStringLiteral("FT12AB"), false});
    EXPECT_TRUE(s.PortJestOtwarty());
    EXPECT_TRUE(Linia("\nPołącz ze sterownikiem - P_ID: 1025     P_FTDI_SERIAL: FT12AB", 0));
    EXPECT_TRUE(Linia("Otwarto port do transmisji", 0x008000));
    EXPECT_TRUE(Linia("Minimalna Wersja sterowników FTDI - 0x00020814", 0x808080));
    EXPECT_TRUE(Linia("Wersja sterowników FTDI           - 0x00000000\n", 0xFF0000));
    // The line is set up as 19200 baud, 8 data bits, odd parity and one stop bit.
    EXPECT_EQ(Fake::get().baud, 19200);
    EXPECT_EQ(Fake::get().bits, BITS_8);
    EXPECT_EQ(Fake::get().stop, STOP_BIT_1);
    EXPECT_EQ(Fake::get().parity, ODD);
    EXPECT_EQ(std::count(zdarzenia.begin(), zdarzenia.end(), TZdarzenie::StaryDriverFtdi),
              0); // no driver version to warn about
    EXPECT_EQ(std::count(zdarzenia.begin(), zdarzenia.end(), TZdarzenie::PolaczenieRozpoczete), 1);

    // Bytes go to the adapter.
    EXPECT_GT(s.WyslijPolecenie(6, 0), 0);
    // A command with no payload is the six-byte header alone.
    EXPECT_EQ(Fake::get().written.size(), 6);

    s.Rozlacz();
    EXPECT_FALSE(s.PortJestOtwarty());
    // At least one close, since the adapter may be closed more than once on the way down.
    EXPECT_GE(Fake::get().closes, 1);
}

TEST_F(PortFtdi, UnknownOrEmptySerialNumberFails) {
    // An empty number fails even though the first adapter's serial is empty.
    for (const char* numer : {"", "NIEMA"}) {
        // Cleared on each pass so the expected failure line must come from this attempt.
        log.clear();
        s.Polacz(TParametryPolaczenia{1024, true, QString::fromLatin1(numer), false});
        EXPECT_FALSE(s.PortJestOtwarty()) << numer;
        EXPECT_TRUE(Linia(QStringLiteral("Nie udało się otworzyć portu FTDI o numerze ") + numer, 0x0000FF));
        EXPECT_EQ(s.LicznikBledowLacza(), 0); // a failed opening still clears the receive state
    }
}

} // namespace
