// How j6host writes results: quoted texts, reals, and whole outcomes longer
// than the buffer they are put together in.
#include "j6host/reply_format.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace j6host;

// Bytes from 0x80 up come out as UTF-8, so 0x82 becomes é, while 0x7F is escaped along with the
// controls below 0x20. The case that starts with a NUL gives its length, 4, because a std::string
// made from the bare literal would end at that NUL and be empty.
TEST(ReplyFormat, QuotedTextsEscapeQuotesBackslashesAndControlsAndDecodeTheRest) {
    const struct {
        std::string bytes;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {"Chablis 1er", "\"Chablis 1er\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {std::string("\0\x01\x1F\x7F", 4), "\"\\x00\\x01\\x1F\\x7F\""},
        {"caf\x82", "\"caf\u00E9\""},
        {"\x80\xC4\xFF", "\"\u00C7\u2500\u00A0\""},
        {"\x82\"\x01z\\", "\"\u00E9\\\"\\x01z\\\\\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteText(c.bytes), c.quoted);
    }
}

// The shortest form that reads back, as the library's own search gives it.
std::string shortest(float value) {
    // std::to_chars picks the shorter of fixed and scientific notation, and fixed on a tie, so 64
    // bytes hold any float. It writes no closing NUL, so the string is built from the range up to
    // end.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

TEST(ReplyFormat, WholeNumberRealsPrintAsTheShortestFormSearchGivesThem) {
    std::vector<float> values = {0.0f,  -0.0f, 0.5f,        18.75f,      2932.21f,    1e-7f,
                                 3e38f, 1e6f,  16777216.0f, 16777218.0f, 33554430.0f, -16777215.0f};
    // The range reaches the point where the notation changes: 99999 stays as it is, but 100000
    // becomes "1e+05", five characters against six.
    for (int n = -100000; n <= 100000; ++n) {
        values.push_back(static_cast<float>(n));
    }
    // Below 2^24 a float holds each whole number exactly, so these casts lose nothing. Above it
    // the step is 2, which is why the list has 16777218 and not 16777217.
    for (int n = (1 << 24) - 100000; n < (1 << 24); ++n) {
        values.push_back(static_cast<float>(n));
        values.push_back(-static_cast<float>(n));
    }
    // Runs from 10 to 1e8. At the top the neighbours round back to the power itself, as floats
    // there are 8 apart.
    for (float power = 10.0f; power < 1e9f; power *= 10.0f) {
        for (float near : {power - 1.0f, power, power + 1.0f, power * 3.0f + 7.0f}) {
            values.push_back(near);
        }
    }
    for (const float v : values) {
        ASSERT_EQ(formatReal(v), shortest(v)) << v;
    }
    EXPECT_EQ(formatReal(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(formatReal(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(ReplyFormat, AnOutcomeLongerThanItsBufferComesOutWhole) {
    // Texts of the buffer's size and beyond, with pieces that need escapes
    // and decoding on either side of where the buffer fills.
    const std::string longText(300, 'x');
    const std::string mixed = std::string(250, 'y') + "\x01\x82\"" + std::string(10, 'z');
    Reply reply;
    reply.outcome = Outcome::HANDED_BACK;
    reply.status = 0;
    reply.count = 4;
    reply.shown = {std::string(260, 's') + "\x82\n"};
    // The reference points into reply.results, and a later add may move the elements, so each one
    // is used up within its own statement.
    const auto add = [&reply](int slot, std::uint8_t type) -> Result& {
        Result& r = reply.results.emplace_back();
        r.slot = slot;
        r.type = type;
        return r;
    };
    add(1, TYPE_STRING).value.emplace(longText);
    add(2, TYPE_STRING).value.emplace(mixed);
    add(3, TYPE_REAL).value.emplace(18.75f);
    add(127, TYPE_INT16).value.emplace(std::int16_t{-32768});
    // With no value set, the text form names the address, second member first, as 0010:FFFF, and
    // the JSON form writes null.
    add(5, TYPE_STRING).at = Far{0xFFFF, 0x0010};
    const std::string request = "read " + std::string(240, 'R');

    // Text already in out must stay in front of what is appended.
    std::string out = "before\n";
    appendText(out, request, reply);
    EXPECT_EQ(out, "before\n> " + request + "\n" + std::string(260, 's') + "\u00E9\n" +
                       "status 0, count 4\n"
                       "slot 1, type 4: \"" +
                       longText +
                       "\"\n"
                       "slot 2, type 4: \"" +
                       std::string(250, 'y') + "\\x01\u00E9\\\"" + std::string(10, 'z') +
                       "\"\n"
                       "slot 3, type 3: 18.75\n"
                       "slot 127, type 1: -32768\n"
                       "slot 5, type 4: no value: 0010:FFFF leaves the area\n");

    std::string json;
    appendJson(json, request, reply);
    EXPECT_EQ(json, "{\"request\": \"" + request +
                        "\", \"status\": 0, \"count\": 4, \"results\": ["
                        "{\"slot\": 1, \"type\": 4, \"value\": \"" +
                        longText +
                        "\"}, "
                        "{\"slot\": 2, \"type\": 4, \"value\": \"" +
                        std::string(250, 'y') + "\\u0001\u00E9\\\"" + std::string(10, 'z') +
                        "\"}, "
                        "{\"slot\": 3, \"type\": 3, \"value\": 18.75}, "
                        "{\"slot\": 127, \"type\": 1, \"value\": -32768}, "
                        "{\"slot\": 5, \"type\": 4, \"value\": null}], "
                        "\"shown\": [\"" +
                        std::string(260, 's') + "\u00E9\\n\"]}");
}

} // namespace
