/*
 * Checks that integers are stored and read with the lowest byte first, at odd offsets too and with
 * the sign kept.
 */
#include "common/le_bytes.h"

#include <array>

#include <gtest/gtest.h>

namespace {

TEST(LittleEndian, WritesLeastSignificantByteFirst) {
    std::array<std::uint8_t, 8> bytes{};
    le::put16(bytes, 1, 0x1234);
    // In two's complement -2 is 0xFFFE, hence FE at offset 3 and FF at 4.
    le::putS16(bytes, 3, -2);
    le::put8(bytes, 0, 0xAB);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0, 0, 0}));
    le::put32(bytes, 4, 0xDEADBEEF);
    EXPECT_EQ(bytes[4], 0xEF);
    EXPECT_EQ(bytes[7], 0xDE);
}

TEST(LittleEndian, ReadsBackWhatItWrote) {
    std::array<std::uint8_t, 8> bytes{};
    le::put32(bytes, 0, 0x89ABCDEF);
    le::putS16(bytes, 4, -32768);
    EXPECT_EQ(le::get32(bytes, 0), 0x89ABCDEFu);
    EXPECT_EQ(le::get16(bytes, 0), 0xCDEF);
    EXPECT_EQ(le::getS16(bytes, 4), -32768);
    EXPECT_EQ(le::get8(bytes, 3), 0x89);
}

} // namespace
