// The FTDI wrapper against a fake adapter set behind the libftdi table.
#include "FakeFtdi.h"
#include "TFtdi.h"

#include <QByteArray>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using namespace fakeftdi;


// Every test starts from a reset Fake with three adapters in a fixed order: index 0 is A1B2C3,
// index 1 has an empty serial and index 2 is ZX9. TearDown then requires that every libftdi
// context, open device and device-list node the wrapper took has been released, which destroying
// or closing each TFtdi must achieve.
class TFtdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fake::reset();
        Fake::get().adapters = {
            {"A1B2C3", "FT232R USB UART"}, {"", "FT232R USB UART"}, {"ZX9", "Dual RS232"}};
    }
    void TearDown() override {
        EXPECT_TRUE(Fake::get().contexts.empty()) << "context leaked";
        EXPECT_TRUE(Fake::get().open.empty()) << "device left open";
        EXPECT_EQ(Fake::get().nodesAlive, 0) << "device list leaked";
    }
};

} // namespace

// NumerPolaczenia is the list index plus 1024, so the adapter at index 2 gets 1026. An adapter
// with a serial is shown as its description, then " - Ftdi <serial>". One with an empty serial
// gets a generic name and has BezNumeruSeryjnego set.
TEST_F(TFtdiTest, ListsAdaptersNumberedFrom1024) {
    TFtdi ftdi(fakeApi());
    ASSERT_TRUE(ftdi.Uzywalny());
    const auto list = ftdi.WektorPortowFtdi();
    ASSERT_EQ(list.size(), 3u);
    struct Expect {
        int index;
        const char* serial;
        const char* name;
        bool noSerial;
    };
    const Expect expected[] = {
        {0, "A1B2C3", "FT232R USB UART - Ftdi <A1B2C3>", false},
        {1, "", "Ftdi serial port", true},
        {2, "ZX9", "Dual RS232 - Ftdi <ZX9>", false},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].Indeks, expected[i].index);
        EXPECT_EQ(list[i].NumerPolaczenia, 1024 + expected[i].index);
        EXPECT_EQ(list[i].NumerSeryjny, QString::fromLatin1(expected[i].serial));
        EXPECT_EQ(list[i].NazwaWyswietlana, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(list[i].BezNumeruSeryjnego, expected[i].noSerial);
    }
}

// When the strings cannot be read, all three adapters are still listed but without serials, so no
// serial lookup can match and opening A1B2C3 fails.
TEST_F(TFtdiTest, AdapterWhoseStringsCannotBeReadIsListedWithoutSerial) {
    Fake::get().getStringsFails = true;
    TFtdi ftdi(fakeApi());
    const auto list = ftdi.WektorPortowFtdi();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].BezNumeruSeryjnego);
    EXPECT_FALSE(ftdi.OtworzNumerSeryjny(QStringLiteral("A1B2C3")));
}

// Serial matching is exact and case-sensitive, and an empty serial never opens the adapter whose
// serial is empty. A fresh TFtdi per case keeps the open set at zero or one entry, and that
// entry's value is the adapter's list index.
TEST_F(TFtdiTest, OpensBySerialNumber) {
    struct Case {
        const char* serial;
        bool opens;
        int index;
    };
    const Case cases[] = {
        {"ZX9", true, 2}, {"A1B2C3", true, 0}, {"a1b2c3", false, -1}, {"NOPE", false, -1}, {"", false, -1}};
    for (const Case& c : cases) {
        TFtdi ftdi(fakeApi());
        EXPECT_EQ(ftdi.OtworzNumerSeryjny(QString::fromLatin1(c.serial)), c.opens) << c.serial;
        EXPECT_EQ(ftdi.Otwarty(), c.opens);
        if (c.opens) {
            ASSERT_EQ(Fake::get().open.size(), 1u);
            EXPECT_EQ(Fake::get().open.begin()->second, c.index);
        } else {
            EXPECT_TRUE(Fake::get().open.empty());
        }
    }
}

// Opening a second adapter closes the first, so exactly one close is counted. An index outside 0
// to 2, on either side, returns FT_DEVICE_NOT_FOUND and leaves the wrapper closed, even though
// adapter 2 was open before.
TEST_F(TFtdiTest, OpeningAnotherAdapterClosesTheFirst) {
    TFtdi ftdi(fakeApi());
    ASSERT_EQ(ftdi.Open(0), TFtdi::FT_OK);
    ASSERT_EQ(ftdi.Open(2), TFtdi::FT_OK);
    EXPECT_EQ(Fake::get().closes, 1);
    EXPECT_EQ(Fake::get().open.begin()->second, 2);
    EXPECT_EQ(ftdi.Open(3), TFtdi::FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(ftdi.Open(-1), TFtdi::FT_DEVICE_NOT_FOUND);
    EXPECT_FALSE(ftdi.Otwarty());
}

// Each of the three later calls carries one code the library has no value for. Bits stays BITS_8
// although two of those calls ask for 7 bits, so a call with any bad code is dropped whole rather
// than field by field.
TEST_F(TFtdiTest, LineSettingsReachTheLibrary) {
    TFtdi ftdi(fakeApi());
    ASSERT_TRUE(ftdi.OtworzNumerSeryjny(QStringLiteral("A1B2C3")));
    ftdi.SetBaudRate(19200);
    ftdi.SetDataCharacteristics(TFtdi::FT_BITS_8, TFtdi::FT_STOP_BITS_1, TFtdi::FT_PARITY_ODD);
    ftdi.ResetDevice();
    EXPECT_EQ(Fake::get().baud, 19200);
    EXPECT_EQ(Fake::get().bits, BITS_8);
    EXPECT_EQ(Fake::get().stop, STOP_BIT_1);
    EXPECT_EQ(Fake::get().parity, ODD);
    EXPECT_EQ(Fake::get().resets, 1);
    // Codes the library has no value for are not passed on.
    ftdi.SetDataCharacteristics(9, TFtdi::FT_STOP_BITS_1, TFtdi::FT_PARITY_ODD);
    ftdi.SetDataCharacteristics(TFtdi::FT_BITS_7, 7, TFtdi::FT_PARITY_ODD);
    ftdi.SetDataCharacteristics(TFtdi::FT_BITS_7, TFtdi::FT_STOP_BITS_2, 9);
    EXPECT_EQ(Fake::get().bits, BITS_8);
    EXPECT_EQ(ftdi.DriverVersion(), 0u);
}

// InQueCount pulls one queued chunk per call into the wrapper's buffer: 3 bytes, then 3 + 4 = 7.
// Reading 6 leaves 1, and a 600-byte chunk then gives 601 in a single call. PurgeIn empties that
// buffer as well as purging once in the library.
TEST_F(TFtdiTest, ReceiveBufferStandsInForTheQueueCount) {
    TFtdi ftdi(fakeApi());
    ASSERT_TRUE(ftdi.OtworzNumerSeryjny(QStringLiteral("ZX9")));
    Fake::get().incoming = {QByteArray("\x55\x01\x02", 3), QByteArray("\x03\x04\x05\x06", 4)};
    // One USB read delivers what the adapter holds; a short read ends it.
    EXPECT_EQ(ftdi.InQueCount(), 3);
    EXPECT_EQ(ftdi.InQueCount(), 7);
    char buf[8] = {};
    EXPECT_EQ(ftdi.Read(buf, 6), 6);
    EXPECT_EQ(QByteArray(buf, 6), QByteArray("\x55\x01\x02\x03\x04\x05", 6));
    EXPECT_EQ(ftdi.InQueCount(), 1);
    Fake::get().incoming = {QByteArray(600, 'z')};
    EXPECT_EQ(ftdi.InQueCount(), 601);
    ftdi.PurgeIn();
    ftdi.PurgeOut();
    EXPECT_EQ(ftdi.InQueCount(), 0);
    EXPECT_EQ(Fake::get().purgesRx, 1);
    EXPECT_EQ(Fake::get().purgesTx, 1);

    EXPECT_EQ(ftdi.Write("\x55\x00", 2), 2);
    EXPECT_EQ(Fake::get().written, QByteArray("\x55\x00", 2));
}

// Both the write path and the queue-count path must notice the unplugged adapter, close it and
// report 0; a later Read then returns 0. The flag is cleared at the end so the next iteration can
// open again.
TEST_F(TFtdiTest, UnpluggedAdapterIsClosed) {
    for (bool viaWrite : {false, true}) {
        TFtdi ftdi(fakeApi());
        ASSERT_TRUE(ftdi.OtworzNumerSeryjny(QStringLiteral("A1B2C3")));
        Fake::get().unplugged = true;
        if (viaWrite)
            EXPECT_EQ(ftdi.Write("ab", 2), 0);
        else
            EXPECT_EQ(ftdi.InQueCount(), 0);
        EXPECT_FALSE(ftdi.Otwarty());
        EXPECT_TRUE(Fake::get().open.empty());
        char b[2];
        EXPECT_EQ(ftdi.Read(b, 2), 0);
        Fake::get().unplugged = false;
    }
}

TEST_F(TFtdiTest, DestructionClosesTheOpenAdapter) {
    {
        TFtdi ftdi(fakeApi());
        ASSERT_TRUE(ftdi.OtworzNumerSeryjny(QStringLiteral("A1B2C3")));
        EXPECT_EQ(Fake::get().open.size(), 1u);
    }
    EXPECT_TRUE(Fake::get().open.empty());
    EXPECT_EQ(Fake::get().closes, 1);
}

// A missing api and an api with a single null entry point are both treated as unusable. Every
// query returns empty, false, an error or 0, and the log callback fires exactly once with the
// soname and code 0x0000FF, however many calls fail.
TEST_F(TFtdiTest, WithoutTheLibraryEverythingFailsAndTheLogSaysWhy) {
    auto incomplete = fakeApi();
    incomplete->purgeTx = nullptr;
    for (std::shared_ptr<const platform::FtdiApi> api :
         {std::shared_ptr<const platform::FtdiApi>(), std::shared_ptr<const platform::FtdiApi>(incomplete)}) {
        std::vector<std::pair<QString, unsigned>> log;
        TFtdi ftdi(api, [&](const QString& t, unsigned c) { log.emplace_back(t, c); });
        EXPECT_FALSE(ftdi.Uzywalny());
        EXPECT_TRUE(ftdi.WektorPortowFtdi().empty());
        EXPECT_FALSE(ftdi.OtworzNumerSeryjny(QStringLiteral("A1B2C3")));
        EXPECT_NE(ftdi.Open(0), TFtdi::FT_OK);
        char b[4] = {};
        EXPECT_EQ(ftdi.Write(b, 4), 0);
        EXPECT_EQ(ftdi.Read(b, 4), 0);
        EXPECT_EQ(ftdi.InQueCount(), 0);
        ftdi.PurgeIn();
        ftdi.Close();
        ASSERT_EQ(log.size(), 1u); // said once, not at every menu refresh
        EXPECT_TRUE(log[0].first.contains(QStringLiteral("libftdi1.so.2")));
        EXPECT_EQ(log[0].second, 0x0000FFu);
    }
    EXPECT_TRUE(Fake::get().contexts.empty());
}

// Runs against the real shared library. An unknown soname yields nullptr and a non-empty error
// text, while TFtdi::NazwaBiblioteki must load with every entry point present and must create and
// free a context.
TEST(FtdiLibrary, LoadsBySonameOrExplainsWhyNot) {
    QString error;
    EXPECT_EQ(platform::loadFtdiLibrary("libdornalt-no-such-ftdi.so.2", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // libftdi1-dev is a build dependency, so the run-time library is present.
    error.clear();
    const auto api = platform::loadFtdiLibrary(TFtdi::NazwaBiblioteki, &error);
    ASSERT_NE(api, nullptr) << error.toStdString();
    EXPECT_TRUE(api->complete());
    ftdi_context* ctx = api->newContext();
    ASSERT_NE(ctx, nullptr);
    api->freeContext(ctx);
}
