// Decimal text of numeric fields and packed-decimal numeric keys.
#include "dbase/number_text.h"
#include "dbase/numeric_key.h"
#include "tests/support/ndx_writer.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Key = std::vector<std::uint8_t>;

TEST(NumberText, ConvertsAsTheDecimalConversionDoes) {
    // Digits are what make a number: a sign without any is refused, and text after a valid start
    // is ignored. Empty or blank text and a lone point are the exceptions, accepted as 0. Words
    // such as "inf", which strtod() would take, are refused, and so is 1e999, which is too large
    // for a double.
    const struct {
        const char* text;
        bool result;
        double value;
    } cases[] = {
        {"  12.50", 1, 12.5}, {"-5", 1, -5},      {"+3", 1, 3},
        {"  .5", 1, 0.5},     {"7.", 1, 7},       {"1.5E3", 1, 1500},
        {"2e-2", 1, 0.02},    {"4e", 1, 4}, // an exponent without digits is not part of the number
        {"12.5abc", 1, 12.5}, {"\t 9", 1, 9},     {"", 1, 0},
        {"        ", 1, 0},   {"    .   ", 1, 0}, // dBASE II's empty number
        {".", 1, 0},          {"abc", 0, 0},      {" . . ", 0, 0},
        {"-", 0, 0},          {"  -.  ", 0, 0},   {"inf", 0, 0},
        {"nan", 0, 0},        {"1e999", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No expected value is -1, so a conversion that reports success without storing a result
        // is caught.
        double value = -1;
        EXPECT_EQ(dbase::numberFromText(c.text, value), c.result);
        if (c.result) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(NumberText, GivesTheCorrectlyRoundedValueToTheLastBit) {
    // Short numbers take a quicker way than long ones or ones with an
    // exponent: every one of them must come out as the C library's own
    // conversion makes it, bit for bit.
    std::vector<std::string> texts = {"0.1",
                                      "-0.3",
                                      "  123.45",
                                      "999999999999999",
                                      "99999999999999.9",
                                      "0.000000000000001",
                                      "9007199254740993",
                                      "1234567890.123456",
                                      "0.30000000000000004",
                                      "-0",
                                      "00000000000000012.5",
                                      "2.5e-3",
                                      "  -17.125"};
    // A fixed, non-zero start makes the same 2000 texts on every run. Zero would not do, since the
    // shifts and exclusive ors below would keep it zero.
    std::uint64_t noise = 88172645463325252u;
    for (int i = 0; i < 2000; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 7;
        noise ^= noise << 17;
        // The remainder gives up to 16 digits, which lands on both sides of the 15 that a double
        // is sure to hold.
        std::string digits = std::to_string(noise % 10000000000000000u);
        // The top eight bits choose the place of the point, from 0 to the number of digits, so
        // texts such as ".123" and "123." occur too.
        const std::size_t point = static_cast<std::size_t>(noise >> 56) % (digits.size() + 1);
        digits.insert(point, ".");
        texts.push_back((noise & 1) ? "-" + digits : digits);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        double value = 0;
        ASSERT_TRUE(dbase::numberFromText(text.c_str(), value));
        const double expected = std::strtod(text.c_str(), nullptr);
        // Comparing bits also tells -0 from 0, which == would not. It shows rounding as well:
        // 9007199254740993 is 2^53 + 1 and has to become 9007199254740992.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
    }
}

TEST(NumericKey, DecodesPackedDecimal) {
    // The first digit need not be significant: 0x3E 0x50 is 5.0 x 10^-2 and 0x3F 0x05 is 0.5 x
    // 10^-1, and both are 0.05. Digits missing from a short key count as zeros, and an empty key
    // is 0.
    const struct {
        Key key;
        double value;
    } cases[] = {
        {{0x42, 0x12, 0x34, 0x50, 0x00, 0x00}, 123.45},
        {{0xC2, 0x12, 0x34, 0x50, 0x00, 0x00}, -123.45},
        {{0x3E, 0x50, 0x00, 0x00, 0x00, 0x00}, 0.05},
        {{0x3F, 0x05, 0x00, 0x00, 0x00, 0x00}, 0.05},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
        {{0xC0, 0x50, 0x00, 0x00, 0x00, 0x00}, -5},
        {{0x49, 0x12, 0x34, 0x56, 0x78, 0x90}, 1234567890},
        {{0x42, 0x12, 0x34, 0x50, 0x00, 0x00, 0x99, 0x99}, 123.45}, // bytes after 6 ignored
        {{0x42, 0x12, 0x34}, 123.4},                                // a short key: the bytes there
        {{}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        double value = -1;
        dbase::numeric_key_decode(value, c.key);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(NumericKey, EncodesAsTheIndexHoldsIt) {
    // The encoder may leave zeros in front, and not equally for both signs: 0.05 becomes 0.5 x
    // 10^-1 and -0.05 becomes -0.050 x 10^0. Keys of equal value can therefore differ in their
    // bytes.
    const struct {
        double value;
        Key key;
    } cases[] = {
        {123.45, {0x42, 0x12, 0x34, 0x50, 0x00, 0x00}},
        {-123.45, {0xC2, 0x12, 0x34, 0x50, 0x00, 0x00}},
        {0.05, {0x3F, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {-0.05, {0xC0, 0x00, 0x50, 0x00, 0x00, 0x00}},
        {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {-5, {0xC0, 0x50, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Filled with 0xEE so that bytes the encoder fails to clear stand out.
        Key area(255, 0xEE);
        dbase::numeric_key_encode(c.value, area);
        EXPECT_EQ(Key(area.begin(), area.begin() + 6), c.key);
        // 255 - 12 = 243 bytes have to be zero.
        EXPECT_EQ(Key(area.begin() + 12, area.end()), Key(243, 0)) << "the rest stays zero";
    }
}

TEST(NumericKey, EncodedAndWrittenKeysDecodeToTheirValue) {
    for (double value : {-5.0, 0.0, 0.05, 123.45, -0.001, 99999.5, 1e-6, -7654321.25, 1e15}) {
        SCOPED_TRACE(value);
        Key area(255, 0);
        dbase::numeric_key_encode(value, area);
        double decoded = 0;
        dbase::numeric_key_decode(decoded, area);
        // Ten digits keep a relative error below 1e-9. For the value 0 the tolerance is 0 as well,
        // so it must come back exactly.
        EXPECT_NEAR(decoded, value, std::fabs(value) * 1e-9);
        // The writer used to build test indexes makes its keys by its own routine; the decoder has
        // to read those too.
        dbase::numeric_key_decode(decoded, test_support::ndxNumericKey(value, 8));
        EXPECT_NEAR(decoded, value, std::fabs(value) * 1e-9);
    }
}

TEST(NumericKey, HugeValuesStayInTheArea) {
    Key area(255, 0);
    // The power 308 is far beyond the seven bits beside the sign. It must not spill into the top
    // bit, or a positive value would read as negative.
    dbase::numeric_key_encode(1.7e308, area);
    EXPECT_EQ(area[0] & 0x80, 0);
    // Six bytes are just the size of a key, with no slack behind it.
    Key small(6, 0);
    dbase::numeric_key_encode(-1e308, small);
    EXPECT_EQ(small[0] & 0x80, 0x80);
    EXPECT_EQ(small[1], 0x10);
}

} // namespace
