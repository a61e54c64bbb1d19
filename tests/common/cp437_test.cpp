/*
 * Checks the code page 437 conversions in both directions: single characters first, then whole
 * strings against fixed expectations, then the string functions against a loop over the
 * single-character ones. Failures are checked by the byte index they report as well as by the
 * result.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Byte 0 is left out because it shows as a space, which converts back to 0x20.
TEST(Cp437, EveryByteButNulRoundTripsThroughItsGlyph) {
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437::toUnicode(static_cast<std::uint8_t>(b));
        const auto back = cp437::fromUnicode(glyph);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, b) << "byte " << b;
    }
}

TEST(Cp437, ShowsPcGlyphsAsUnicode) {
    // 0x11 is a control code, yet by default it converts to the glyph a PC screen draws for it.
    const std::uint8_t enterKey[] = {0x11, 0xC4, 0xD9};
    EXPECT_EQ(cp437::toUtf8(enterKey), "\u25C4\u2500\u2518");
    const std::uint8_t accents[] = {0x82, 0x9A, 0xE1};
    EXPECT_EQ(cp437::toUtf8(accents), "\u00E9\u00DC\u00DF");
    EXPECT_EQ(cp437::toUnicode(0x00), U' ');
}

TEST(Cp437, TextModeKeepsControlCharacters) {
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
        // No text here is 99 bytes long, so an index that was never written cannot pass for a
        // right one.
        std::size_t bad = 99;
        EXPECT_FALSE(cp437::fromUtf8(c.text, out, &bad)) << c.text;
        EXPECT_EQ(bad, c.badIndex) << c.text;
    }
}

// The conversions copy runs of plain ASCII whole and take every other byte
// or character one at a time: both ways must give what the one-at-a-time
// functions give, wherever a run begins or ends.
TEST(Cp437, RunsOfAsciiConvertAsTheOneAtATimePathDoes) {
    // The explicit length keeps the 0 byte and the z; built from the literal alone, the string
    // would end after the a.
    std::vector<std::string> texts = {"", "plain", "\x01\x1F\x7F", "\x80\x82\xFF",
                                      std::string("a\0z", 3)};
    // Each byte value stands once between two ASCII runs, so that a run ends before it and another
    // begins after it, and once alone.
    for (int b = 0; b < 256; ++b) {
        texts.push_back("ab" + std::string(1, static_cast<char>(b)) + "cd");
        texts.push_back(std::string(1, static_cast<char>(b)));
    }
    for (const auto controls : {cp437::Controls::AS_GLYPHS, cp437::Controls::AS_CONTROLS}) {
        for (const std::string& bytes : texts) {
            std::string oneAtATime;
            for (const char c : bytes) {
                cp437::appendUtf8(oneAtATime,
                                  cp437::toUnicode(static_cast<std::uint8_t>(c), controls));
            }
            // The text already there shows that the function appends and does not overwrite.
            std::string appended = "kept ";
            cp437::appendToUtf8(appended, bytes, controls);
            EXPECT_EQ(appended, "kept " + oneAtATime);
            EXPECT_EQ(cp437::toUtf8(bytes, controls), oneAtATime);
        }
    }

    const std::string typed[] = {
        "",
        "word",
        "Gr\u00FC\u00DF dich",
        "\u25C4\u2500\u2518",
        "tab\there\x7F",
        "ok \u20AC no",
        "cut \xC3",
        "\xC0\xAF bad",
        "x\xED\xA0\x80",
        "\u00E9",
        "\xFF",
    };
    for (const std::string& utf8 : typed) {
        std::string oneAtATime;
        std::optional<std::size_t> badAt;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t start = pos;
            const auto c = cp437::decodeUtf8(utf8, pos);
            // Both kinds of failure end up as an empty b: a malformed sequence gives no character,
            // and a well-formed one such as the euro sign has no byte.
            const auto b = c ? cp437::fromUnicode(*c) : std::nullopt;
            if (!b) {
                badAt = start;
                break;
            }
            oneAtATime += static_cast<char>(*b);
        }
        std::string appended = "kept ";
        std::size_t bad = 99;
        EXPECT_EQ(cp437::appendFromUtf8(appended, utf8, &bad), !badAt) << utf8;
        std::vector<std::uint8_t> bytes;
        std::size_t badInVector = 99;
        EXPECT_EQ(cp437::fromUtf8(utf8, bytes, &badInVector), !badAt) << utf8;
        // After a failure only the index is compared; what the outputs then hold is left open.
        // After a success both must equal the loop's bytes.
        if (badAt) {
            EXPECT_EQ(bad, *badAt) << utf8;
            EXPECT_EQ(badInVector, *badAt) << utf8;
        } else {
            EXPECT_EQ(appended, "kept " + oneAtATime);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), oneAtATime);
        }
    }
}

} // namespace
