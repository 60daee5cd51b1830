/*
 * Checks a fixed-size byte buffer that starts zeroed: replace copies at most its size and zeros
 * everything after the copied bytes, clear zeros it all, and reset(0) leaves a buffer that takes
 * nothing.
 */
#include "ZeroedBuffer.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using platform::ZeroedBuffer;

// Each content replaces the one before it entirely: what a longer earlier one
// left beyond the new end reads as zero again.
TEST(ZeroedBuffer, ReplacedContentIsFollowedByZeros) {
    ZeroedBuffer b(64);
    ASSERT_EQ(b.size(), 64u);
    const auto zeroFrom = [&](std::size_t from) {
        for (std::size_t i = from; i < b.size(); ++i)
            if (b.data()[i] != 0) return false;
        return true;
    };
    EXPECT_TRUE(zeroFrom(0));
    std::vector<std::uint8_t> bytes(100);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(1));
    // The lengths fall below, at and above the 64-byte size, and down to zero; 100 is cut to 64,
    // and 63 after 64 must zero the last byte again.
    const std::size_t lengths[] = {40, 10, 100, 0, 64, 63};
    for (const std::size_t n : lengths) {
        b.replace(std::span<const std::uint8_t>(bytes).first(n));
        const std::size_t kept = std::min<std::size_t>(n, 64);
        EXPECT_TRUE(std::equal(b.data(), b.data() + kept, bytes.begin())) << n;
        EXPECT_TRUE(zeroFrom(kept)) << n;
    }
    b.clear();
    EXPECT_TRUE(zeroFrom(0));
    const std::span<const std::uint8_t> all = b;
    EXPECT_EQ(all.size(), 64u);
    b.reset(0);
    EXPECT_EQ(b.size(), 0u);
    // With size zero, replacing with all 100 bytes keeps none of them.
    b.replace(bytes);
    EXPECT_EQ(std::span<const std::uint8_t>(b).size(), 0u);
}
