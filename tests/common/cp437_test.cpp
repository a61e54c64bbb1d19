/*
 * Checks the conversion between code page 437 bytes and Unicode both ways: single glyphs, byte
 * runs turned into UTF-8, and typed UTF-8 turned back into bytes. Byte 0 stands apart because it
 * shows as a space, which belongs to byte 0x20 on the way back. Text that cannot be converted must
 * fail and give the index of the byte where the trouble starts.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, EveryByteButNulRoundTripsThroughItsGlyph) {
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437::toUnicode(static_cast<std::uint8_t>(b));
        const auto back = cp437::fromUnicode(glyph);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, b) << "byte " << b;
    }
}

TEST(Cp437, ShowsPcGlyphsAsUnicode) {
    const std::uint8_t enterKey[] = {0x11, 0xC4, 0xD9};
    EXPECT_EQ(cp437::toUtf8(enterKey), "\u25C4\u2500\u2518");
    const std::uint8_t accents[] = {0x82, 0x9A, 0xE1};
    EXPECT_EQ(cp437::toUtf8(accents), "\u00E9\u00DC\u00DF");
    EXPECT_EQ(cp437::toUnicode(0x00), U' ');
}

TEST(Cp437, TextModeKeepsControlCharacters) {
    // Without AS_CONTROLS low bytes come out as pictures, as 0x11 does above.
    const std::uint8_t report[] = {'\n', 'A', 0x07, 0x7F};
    EXPECT_EQ(cp437::toUtf8(report, cp437::Controls::AS_CONTROLS), "\nA\a\x7F");
}

TEST(Cp437, TypedTextBecomesItsBytes) {
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(cp437::fromUtf8("Gr\u00FC\u00DF \u25C4\u2500\u2518", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{'G', 'r', 0x81, 0xE1, ' ', 0x11, 0xC4, 0xD9}));
}

TEST(Cp437, RefusesWhatCodePage437Lacks) {
    struct Case {
        const char* text;
        std::size_t badIndex;
    };
    const Case cases[] = {
        {"ab\u20AC", 2},      // euro sign: no such byte
        {"a\xC3", 1},         // cut-off sequence
        {"\xC0\xAF", 0},      // overlong encoding
        {"x\xED\xA0\x80", 1}, // surrogate
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        // Lies past the end of each text, so a failure that leaves the index unset shows.
        std::size_t bad = 99;
        EXPECT_FALSE(cp437::fromUtf8(c.text, out, &bad)) << c.text;
        EXPECT_EQ(bad, c.badIndex) << c.text;
    }
}

} // namespace
