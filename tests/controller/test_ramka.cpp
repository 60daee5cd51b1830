#include "FalszywaRamka.h"
#include "Ramka.h"
#include "TablicaKluczy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(Ramka, ByteOneCarriesRandomBitsAndLengthBitEight) {
    struct P {
        int losowa, dlugosc;
        std::uint8_t oczekiwany;
    };
    for (const P& p : {P{0xFF, 0, 0xFC}, P{0xFF, 257, 0xFD}, P{0x03, 5, 0x00}, P{0xA6, 511, 0xA5}}) {
        const std::uint8_t b = Ramka::BajtLosowy(p.losowa, p.dlugosc);
        EXPECT_EQ(b, p.oczekiwany);
        EXPECT_EQ(b & 2, 0);
    }
}

TEST(Ramka, LengthFromHeaderUsesBitsEightAndNine) {
    const std::uint8_t h1[6] = {0x55, 0xFF, 0, 0xFF, 0x22, 0};
    EXPECT_EQ(Ramka::DlugoscZNaglowka(h1), 1023);
    const std::uint8_t h2[6] = {0x55, 0xFC, 0, 0x10, 0x22, 0};
    EXPECT_EQ(Ramka::DlugoscZNaglowka(h2), 16);
}

TEST(Ramka, WhichFramesAreScrambled) {
    EXPECT_TRUE(Ramka::CzySzyfrowac(4, 0x8F));
    EXPECT_TRUE(Ramka::CzySzyfrowac(5, 0x00));
    EXPECT_FALSE(Ramka::CzySzyfrowac(4, 0xFF));
    EXPECT_FALSE(Ramka::CzySzyfrowac(8, 0x01));
    EXPECT_FALSE(Ramka::CzySzyfrowac(2, 0x80));
}

TEST(Ramka, ScramblingChainsOnPlainBytes) {
    std::vector<std::uint8_t> d = {0x01, 0x02, 0x03};
    const std::uint8_t b1 = 0x4D; // the whole byte, length bit included, picks the key
    Ramka::Szyfruj(d.data(), 3, b1);
    EXPECT_EQ(d[0], 0x01 ^ TablicaKluczy[b1]);
    EXPECT_EQ(d[1], 0x02 ^ 0x01);
    EXPECT_EQ(d[2], 0x03 ^ 0x02);
}

TEST(Ramka, DescramblingUsesRunningKeyAndFrameOffset) {
    // Build a received frame the way the controller scrambles it.
    const std::vector<std::uint8_t> jawne = {0x10, 0x20, 0x30, 0x40};
    std::vector<std::uint8_t> r = {0x55, 0x31, 0, 4, 0x22, 0x80};
    std::uint8_t klucz = TablicaKluczy[0x31];
    for (std::size_t i = 0; i < jawne.size(); ++i) {
        const auto x = static_cast<std::uint8_t>(jawne[i] ^ ((6 + i) & 0xFF));
        r.push_back(static_cast<std::uint8_t>(x ^ klucz));
        klucz = x;
    }
    Ramka::Deszyfruj(r.data(), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 6, r.end()), jawne);
}

TEST(Ramka, LogLineHasDoubleSpacesAfterOffsetsThreeAndFive) {
    const std::uint8_t r[] = {0x55, 0xA4, 0x00, 0x05, 0x04, 0x8F, 0x01, 0x00, 0x01, 0x00, 0x0A};
    EXPECT_EQ(Ramka::LiniaLogu("    TX:", r, 11), "    TX: 55 A4 00 05   04 8F   01 00 01 00 0A");
}

TEST(Ramka, ChecksumMakesTheSumZero) {
    std::uint8_t r[] = {0x55, 0xA4, 0x00, 0x01, 0x06, 0x00, 0x07};
    r[2] = static_cast<std::uint8_t>(-Ramka::Suma(r, 7));
    EXPECT_EQ(Ramka::Suma(r, 7), 0);
}

// The limit counts from the moment the request is handed to the port, so it covers
// the request's own time on a 19200-baud line (11 bits a byte) besides the reply's.
struct PrzypadekLimitu {
    const char* nazwa;
    int bajtyZapytania, dlugoscOdpowiedzi;
    bool bluetooth;
    int limit;
};
void PrintTo(const PrzypadekLimitu& p, std::ostream* os) {
    *os << p.nazwa << ": request " << p.bajtyZapytania << " B, reply " << p.dlugoscOdpowiedzi
        << " B, bluetooth " << p.bluetooth << " -> " << p.limit << " ms";
}

class LimitCzasu : public ::testing::TestWithParam<PrzypadekLimitu> {};

TEST_P(LimitCzasu, CoversBaseReplyAndRequestOnTheLine) {
    const PrzypadekLimitu& p = GetParam();
    EXPECT_EQ(Ramka::LimitCzasu(p.bluetooth, p.dlugoscOdpowiedzi, p.bajtyZapytania), p.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Ramka, LimitCzasu,
    ::testing::Values(
        // A live poll (6 bytes, 3.4 ms on the line) keeps its limit within a few ms.
        PrzypadekLimitu{"LivePoll", 6, 0, false, 253},
        PrzypadekLimitu{"LivePollLongReply", 6, 513, false, 509},
        PrzypadekLimitu{"SettingWrite", 11, 0, false, 256},
        // A 22 x 23 map: 512 bytes, 293 ms on the line; its ack came 297 ms after the send.
        PrzypadekLimitu{"LargestMapWrite", 512, 0, false, 543},
        PrzypadekLimitu{"LargestMapWriteAfterLongReply", 512, 512, false, 799},
        PrzypadekLimitu{"FirmwarePage", 263, 1, false, 400}, PrzypadekLimitu{"NothingSent", 0, 0, false, 250},
        PrzypadekLimitu{"BluetoothPoll", 6, 100, true, 1053},
        PrzypadekLimitu{"BluetoothLargestMapWrite", 512, 0, true, 1293}),
    [](const ::testing::TestParamInfo<PrzypadekLimitu>& p) { return std::string(p.param.nazwa); });

TEST(Ramka, TimeOnTheLine) {
    EXPECT_EQ(Ramka::CzasNaLinii(0), 0);
    EXPECT_EQ(Ramka::CzasNaLinii(1745), 999); // 19200 / 11 bytes a second
    EXPECT_EQ(Ramka::CzasNaLinii(2048), 1173);
}

// Which reply answers which request; anything else is a late answer to another one.
struct PrzypadekOdpowiedzi {
    const char* nazwa;
    int komendaZapytania, podkomendaZapytania, komenda, podkomenda;
    bool pasuje;
};
void PrintTo(const PrzypadekOdpowiedzi& p, std::ostream* os) {
    *os << p.nazwa << std::hex << ": " << p.komendaZapytania << "/" << p.podkomendaZapytania << " <- "
        << p.komenda << "/" << p.podkomenda << (p.pasuje ? " answers" : " does not answer");
}

class OdpowiedzNaZapytanie : public ::testing::TestWithParam<PrzypadekOdpowiedzi> {};

TEST_P(OdpowiedzNaZapytanie, CommandPlus20AndTheSameSubCommand) {
    const PrzypadekOdpowiedzi& p = GetParam();
    EXPECT_EQ(
        Ramka::CzyOdpowiedzNaZapytanie(p.komendaZapytania, p.podkomendaZapytania, p.komenda, p.podkomenda),
        p.pasuje);
}

INSTANTIATE_TEST_SUITE_P(
    Ramka, OdpowiedzNaZapytanie,
    ::testing::Values(PrzypadekOdpowiedzi{"Identification", 0x00, 0x00, 0x20, 0x00, true},
                      PrzypadekOdpowiedzi{"MapWriteAckForIdentification", 0x00, 0x00, 0x24, 0xC0, false},
                      PrzypadekOdpowiedzi{"ErrorsRead", 0x00, 0x02, 0x20, 0x02, true},
                      PrzypadekOdpowiedzi{"ErrorsReadGetsIdentification", 0x00, 0x02, 0x20, 0x00, false},
                      PrzypadekOdpowiedzi{"SettingsRead", 0x02, 0x80, 0x22, 0x80, true},
                      PrzypadekOdpowiedzi{"PetrolMapReadGetsGasMap", 0x02, 0xC0, 0x22, 0xD0, false},
                      PrzypadekOdpowiedzi{"PetrolMapWrite", 0x04, 0xC0, 0x24, 0xC0, true},
                      PrzypadekOdpowiedzi{"FirmwarePage", 0x04, 0xFF, 0x24, 0xFF, true},
                      PrzypadekOdpowiedzi{"LivePollAnyOptions", 0x06, 0x6A, 0x26, 0x00, true},
                      PrzypadekOdpowiedzi{"LivePollGetsAck", 0x06, 0x00, 0x24, 0x00, false},
                      PrzypadekOdpowiedzi{"Command", 0x08, 0x01, 0x28, 0x01, true},
                      PrzypadekOdpowiedzi{"ObdModule", 0x2C, 0x87, 0x8C, 0x87, true},
                      PrzypadekOdpowiedzi{"ObdModulePlus20", 0x2C, 0x87, 0x4C, 0x87, false},
                      PrzypadekOdpowiedzi{"NothingSent", -1, -1, 0x26, 0x00, false}),
    [](const ::testing::TestParamInfo<PrzypadekOdpowiedzi>& p) { return std::string(p.param.nazwa); });

// A received frame: header, payload, checksum making the sum zero.
std::vector<std::uint8_t> RamkaOdebrana(std::uint8_t komenda, std::uint8_t podkomenda,
                                        const std::vector<std::uint8_t>& dane) {
    // Sized at once: appending to a six-byte vector draws a false -Warray-bounds from GCC 12.
    std::vector<std::uint8_t> r(6 + dane.size());
    r[0] = 0x55;
    r[1] = static_cast<std::uint8_t>(0xA4 | (dane.size() >> 8));
    r[3] = static_cast<std::uint8_t>(dane.size() & 0xFF);
    r[4] = komenda;
    r[5] = podkomenda;
    std::copy(dane.begin(), dane.end(), r.begin() + 6);
    r[2] = static_cast<std::uint8_t>(-Ramka::Suma(r.data(), static_cast<int>(r.size())));
    return r;
}

struct PrzypadekStrumienia {
    const char* nazwa;
    std::vector<std::uint8_t> przed; // what comes before a good 6 + 3 byte frame
    bool zCala;                      // the frame is whole (else its last byte is missing)
    int poczatek;                    // ZnajdzRamke
    int smieci;                      // SmieciNaPoczatku
    bool zlaSuma;
};
void PrintTo(const PrzypadekStrumienia& p, std::ostream* os) {
    *os << p.nazwa;
}

class StrumienOdbiorczy : public ::testing::TestWithParam<PrzypadekStrumienia> {};

TEST_P(StrumienOdbiorczy, FindsTheFrameBehindWhatCameBefore) {
    const PrzypadekStrumienia& p = GetParam();
    std::vector<std::uint8_t> b = p.przed;
    auto r = RamkaOdebrana(0x26, 0x00, {1, 2, 3});
    if (!p.zCala) r.pop_back();
    b.insert(b.end(), r.begin(), r.end());
    const int ile = static_cast<int>(b.size());
    const Ramka::Zapytanie poll{0x06, 0x00};
    bool zlaSumaPrzed = false;
    EXPECT_EQ(Ramka::ZnajdzRamke(b.data(), ile, poll, &zlaSumaPrzed), p.poczatek);
    EXPECT_EQ(zlaSumaPrzed, p.zlaSuma);
    bool zlaSuma = false;
    EXPECT_EQ(Ramka::SmieciNaPoczatku(b.data(), ile, poll, &zlaSuma), p.smieci);
    EXPECT_EQ(zlaSuma, p.zlaSuma);
}

std::vector<std::uint8_t> ZlaSuma() {
    auto r = RamkaOdebrana(0x22, 0x80, {9, 9});
    r[2] ^= 1;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Ramka, StrumienOdbiorczy,
    ::testing::Values(
        PrzypadekStrumienia{"Alone", {}, true, 0, 0, false},
        PrzypadekStrumienia{"Unfinished", {}, false, -1, 0, false},
        PrzypadekStrumienia{"BehindNoise", {0x13, 0x00, 0xAA}, true, 3, 3, false},
        PrzypadekStrumienia{"UnfinishedBehindNoise", {0x13, 0x00}, false, -1, 2, false},
        // A start byte announcing 0x3FF bytes: it waits, and hides no whole frame.
        PrzypadekStrumienia{"BehindAFalseStart", {0x01, 0x55, 0x03, 0x00, 0xFF}, true, 5, 1, false},
        PrzypadekStrumienia{"BehindABadChecksum", ZlaSuma(), true, 8, 8, true},
        PrzypadekStrumienia{"UnfinishedBehindABadChecksum", ZlaSuma(), false, -1, 8, true},
        PrzypadekStrumienia{"BehindAGoodFrame", RamkaOdebrana(0x24, 0xC0, {}), true, 0, 0, false}),
    [](const ::testing::TestParamInfo<PrzypadekStrumienia>& p) { return std::string(p.param.nazwa); });

// A long reply with a start byte in its payload that begins a short frame whose sum is
// zero: one of the reply's own kind, or one of another request's.
struct PrzypadekPulapki {
    const char* nazwa;
    std::uint8_t komenda, podkomenda; // the request
    std::size_t dlugosc;              // the reply's payload
    std::size_t pozycja;              // where the hidden frame starts
    bool obca;                        // the hidden frame answers another request
};
void PrintTo(const PrzypadekPulapki& p, std::ostream* os) {
    *os << p.nazwa;
}

struct OdpowiedzZPulapka {
    std::vector<std::uint8_t> bajty;
    testy::FalszywaRamka falszywa;
};

OdpowiedzZPulapka ZbudujPulapke(const PrzypadekPulapki& p) {
    const std::uint8_t komenda = p.komenda == 0x2C ? 0x8C : static_cast<std::uint8_t>(p.komenda + 0x20);
    OdpowiedzZPulapka o;
    o.bajty = RamkaOdebrana(komenda, p.podkomenda, std::vector<std::uint8_t>(p.dlugosc, 0x3C));
    o.falszywa = p.obca ? testy::WstawFalszywaRamke(o.bajty, p.pozycja, 0x28, 0x01)
                        : testy::WstawFalszywaRamke(o.bajty, p.pozycja, komenda, p.podkomenda);
    return o;
}

class ZnajdowanieWTrakcieOdbioru : public ::testing::TestWithParam<PrzypadekPulapki> {};

// Whatever part of the reply has arrived, the search waits for it and passes over
// nothing; the whole reply is the frame found.
TEST_P(ZnajdowanieWTrakcieOdbioru, WaitsForTheReplyStillArriving) {
    const PrzypadekPulapki& p = GetParam();
    const OdpowiedzZPulapka o = ZbudujPulapke(p);
    ASSERT_EQ(Ramka::Suma(o.bajty.data() + o.falszywa.od, 8), 0);
    ASSERT_EQ(Ramka::Suma(o.bajty.data(), static_cast<int>(o.bajty.size())), 0);
    const Ramka::Zapytanie zapytanie{p.komenda, p.podkomenda};
    const int cala = static_cast<int>(o.bajty.size());
    for (int ile = 1; ile <= cala; ++ile) {
        bool zlaSuma = false;
        EXPECT_EQ(Ramka::ZnajdzRamke(o.bajty.data(), ile, zapytanie, &zlaSuma), ile == cala ? 0 : -1) << ile;
        EXPECT_EQ(Ramka::SmieciNaPoczatku(o.bajty.data(), ile, zapytanie, &zlaSuma), 0) << ile;
        EXPECT_FALSE(zlaSuma) << ile;
    }
}

// Once the reply has proven bad, what lies inside it is searched as any other bytes.
TEST_P(ZnajdowanieWTrakcieOdbioru, PassesOverTheReplyOnceItsSumFails) {
    const PrzypadekPulapki& p = GetParam();
    OdpowiedzZPulapka o = ZbudujPulapke(p);
    o.bajty.back() ^= 0x40;
    const int od = static_cast<int>(o.falszywa.od);
    bool zlaSuma = false;
    EXPECT_EQ(Ramka::ZnajdzRamke(o.bajty.data(), static_cast<int>(o.bajty.size()),
                                 Ramka::Zapytanie{p.komenda, p.podkomenda}, &zlaSuma),
              od);
    EXPECT_TRUE(zlaSuma);
}

// A reply that would end beyond what the receive buffer still holds can never be
// taken: it is passed over at once, before its bytes have all come.
TEST_P(ZnajdowanieWTrakcieOdbioru, PassesOverAReplyTooLongForTheBuffer) {
    const PrzypadekPulapki& p = GetParam();
    const OdpowiedzZPulapka o = ZbudujPulapke(p);
    const int koniec = static_cast<int>(o.falszywa.koniec);
    const Ramka::Zapytanie zapytanie{p.komenda, p.podkomenda, static_cast<int>(o.bajty.size()) - 1};
    bool zlaSuma = false;
    EXPECT_EQ(Ramka::ZnajdzRamke(o.bajty.data(), koniec, zapytanie, &zlaSuma),
              static_cast<int>(o.falszywa.od));
    EXPECT_FALSE(zlaSuma);
    EXPECT_EQ(Ramka::SmieciNaPoczatku(o.bajty.data(), koniec, zapytanie, &zlaSuma),
              static_cast<int>(o.falszywa.od));
    EXPECT_FALSE(zlaSuma);
    // With room for it, it is waited for.
    EXPECT_EQ(Ramka::ZnajdzRamke(o.bajty.data(), koniec, Ramka::Zapytanie{p.komenda, p.podkomenda}), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Ramka, ZnajdowanieWTrakcieOdbioru,
    ::testing::Values(PrzypadekPulapki{"LiveData", 0x06, 0x6A, 60, 20, false},
                      PrzypadekPulapki{"LiveDataHidingAnAcknowledgement", 0x06, 0x6A, 60, 20, true},
                      PrzypadekPulapki{"LongMapRead", 0x02, 0xC0, 1023, 700, false},
                      PrzypadekPulapki{"LongMapReadHidingAnAcknowledgement", 0x02, 0xC0, 1023, 700, true},
                      PrzypadekPulapki{"Identification", 0x00, 0x00, 512, 6, false},
                      PrzypadekPulapki{"IdentificationHidingAnAcknowledgement", 0x00, 0x00, 512, 300, true}),
    [](const ::testing::TestParamInfo<PrzypadekPulapki>& p) { return std::string(p.param.nazwa); });

TEST(Ramka, TransmissionQualityBands) {
    struct P {
        int d, poprzednia, oczekiwana;
    };
    for (const P& p : {P{125, 0, 100}, P{126, 0, 65}, P{150, 0, 65}, P{250, 0, 45}, P{275, 65, 65},
                       P{300, 45, 45}, P{301, 0, 20}, P{500, 0, 20}, P{501, 100, 0}})
        EXPECT_EQ(Ramka::JakoscTransmisji(p.d, p.poprzednia), p.oczekiwana) << p.d;
}

} // namespace
