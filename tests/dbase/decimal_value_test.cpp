// The exact value of a numeric field's text, and the quicker answer to
// whether it has one, which must agree with it on every text.
#include "dbase/decimal_value.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using dbase::decimalFromField;
using dbase::isFieldNumber;

TEST(DecimalFromField, GivesTheExactValueOrNothing) {
    constexpr std::int64_t HIGHEST = INT64_MAX;
    const struct {
        const char* text;
        std::optional<std::int64_t> mantissa;
        int scale;
    } cases[] = {
        {"", 0, 0},
        {"        ", 0, 0},
        {"    .   ", 0, 0}, // dBASE II's empty number
        {".", 0, 0},
        {"  12.50", 1250, 2},
        {" 12 ", 12, 0},
        {"7.", 7, 0},
        {"-5", -5, 0},
        {"  -.5", -5, 1},
        {"-0", 0, 0},
        {"-", std::nullopt, 0},
        {"  -  ", std::nullopt, 0},
        {"-.", std::nullopt, 0},
        {"- 5", std::nullopt, 0},
        {"1 2", std::nullopt, 0}, // a blank inside the number
        {"1.2.3", std::nullopt, 0},
        {"--1", std::nullopt, 0},
        {"1-", std::nullopt, 0},
        {"+3", std::nullopt, 0},
        {"1e3", std::nullopt, 0},
        {"\t9", std::nullopt, 0},
        {"12\x1A", std::nullopt, 0},
        {"999999999999999999", 999999999999999999, 0}, // 18 digits
        {"9223372036854775807", HIGHEST, 0},           // 19: the most a mantissa holds
        {"-922337203685477580.7", -HIGHEST, 1},
        {"9223372036854775808", std::nullopt, 0}, // one past it
        {"9999999999999999999", std::nullopt, 0},
        {"12345678901234567890", std::nullopt, 0},
        {"00000000000000000000001", 1, 0}, // leading zeros cost nothing
        {"0.0000000000000000001", 1, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<dbase::DecimalValue> value = decimalFromField(c.text);
        ASSERT_EQ(value.has_value(), c.mantissa.has_value());
        EXPECT_EQ(isFieldNumber(c.text), c.mantissa.has_value());
        if (value) {
            EXPECT_EQ(value->mantissa, *c.mantissa);
            EXPECT_EQ(value->scale, c.scale);
        }
    }
}

// Every text of up to seven bytes of the characters that matter, and long
// runs of digits on either side of what a mantissa holds, in every place a
// point, a sign or blanks can take.
TEST(IsFieldNumber, AgreesWithTheConversionOnEveryText) {
    const std::string alphabet = " -.07x";
    for (std::size_t length = 0; length <= 7; ++length) {
        std::string text(length, ' ');
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) {
            combinations *= alphabet.size();
        }
        for (std::size_t n = 0; n < combinations; ++n) {
            std::size_t rest = n;
            for (char& c : text) {
                c = alphabet[rest % alphabet.size()];
                rest /= alphabet.size();
            }
            ASSERT_EQ(isFieldNumber(text), decimalFromField(text).has_value())
                << '"' << text << '"';
        }
    }
    for (const char* digits : {"922337203685477580", "922337203685477581", "999999999999999999",
                               "100000000000000000", "000000000000000001"}) {
        for (const char* tail : {"", "0", "7", "07", "00", "99"}) {
            const std::string run = std::string(digits) + tail;
            for (std::size_t point = 0; point <= run.size() + 1; ++point) {
                std::string text = run;
                if (point <= run.size()) {
                    text.insert(point, ".");
                }
                for (const std::string& framed :
                     {text, "  " + text, "-" + text, " -" + text + " "}) {
                    ASSERT_EQ(isFieldNumber(framed), decimalFromField(framed).has_value())
                        << '"' << framed << '"';
                }
            }
        }
    }
}

} // namespace
