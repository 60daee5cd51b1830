#include "Ramka.h"
#include "TablicaKluczy.h"

#include <gtest/gtest.h>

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

TEST(Ramka, TimeOutLimits) {
    EXPECT_EQ(Ramka::LimitCzasu(false, 0), 250);
    EXPECT_EQ(Ramka::LimitCzasu(false, 513), 506);
    EXPECT_EQ(Ramka::LimitCzasu(true, 100), 1050);
}

TEST(Ramka, TransmissionQualityBands) {
    struct P {
        int d, poprzednia, oczekiwana;
    };
    for (const P& p : {P{125, 0, 100}, P{126, 0, 65}, P{150, 0, 65}, P{250, 0, 45}, P{275, 65, 65},
                       P{300, 45, 45}, P{301, 0, 20}, P{500, 0, 20}, P{501, 100, 0}})
        EXPECT_EQ(Ramka::JakoscTransmisji(p.d, p.poprzednia), p.oczekiwana) << p.d;
}

} // namespace
