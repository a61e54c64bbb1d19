// Key expressions over a record, the STR() text and the writer's numeric keys.
#include "dbase/decimal_value.h"
#include "dbase/key_expression.h"
#include "dbase/numeric_key_pack.h"
#include "tests/support/dbf_writer.h"

#include <gtest/gtest.h>

namespace {

using dbase::KeyExpression;
using Bytes = std::vector<std::uint8_t>;

// FIRST C10, LAST C10, EMP:NMBR N6, PRICE N8.2, OK L; one record.
struct Sample {
    test_support::DbfSpec spec;
    dbase::DbfHeader header;
    Bytes record;

    // The table image and the single record come from the same spec, so the field offsets parsed
    // into header fit the bytes in record. Values are given in the order of spec.fields.
    explicit Sample(const std::vector<std::string>& values) {
        spec.fields = {{"FIRST", 'C', 10},
                       {"LAST", 'C', 10},
                       {"EMP:NMBR", 'N', 6},
                       {"PRICE", 'N', 8, 2},
                       {"OK", 'L', 1}};
        spec.records = {values};
        const Bytes image = test_support::dbfImage(spec);
        header = *dbase::readDbfHeader(image);
        record = test_support::dbfRecord(spec, values);
    }
};

// Folds three outcomes into one text, so a table can hold them side by side: a parse refusal, a
// key that could not be computed from this record, or the key bytes. An empty key counts as the
// second outcome, with its reason taken from why.
std::string textKey(const std::string& expression, const Sample& sample) {
    auto parsed = KeyExpression::parse(expression, sample.header);
    if (auto* why = std::get_if<std::string>(&parsed)) {
        return "refused: " + *why;
    }
    const dbase::RecordKey key = std::get<KeyExpression>(parsed).keyOf(sample.record);
    return key.bytes.empty() ? "no key: " + key.why
                             : std::string(key.bytes.begin(), key.bytes.end());
}

TEST(KeyExpressionTest, ComputesTextKeysPaddedToTheDeclaredWidth) {
    const Sample sample({"john", "Smith", "42", "-0.50", "T"});
    // Field names and functions match without regard to case, and $() counts from 1. TRIM() does
    // not shorten the result: "Smith" and the ten characters of FIRST make 15, and blanks fill it
    // to the declared 10 + 10. For a negative fraction STR() drops the zero before the point, so
    // -0.50 in width 8 is four blanks and "-.50".
    const struct {
        const char* expression;
        const char* key;
    } cases[] = {
        {"last", "Smith     "},
        {"!(trim(first)) +' '+ !(trim(last))", "JOHN SMITH           "}, // width 21
        {"$(LAST,2,3)", "mit"},
        {"$( last , 1 , 10 )+\"x\"", "Smith     x"},
        {"TRIM(LAST)+FIRST", "Smithjohn           "},
        {"STR(PRICE,8,2)", "    -.50"},
        {"STR(emp:nmbr,6)+last", "    42Smith     "},
        {"STR(EMP:NMBR,8,2)", "   42.00"},
        {"STR(EMP:NMBR,1)", "no key: STR() of width 1 is too narrow for 42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textKey(c.expression, sample), c.key) << c.expression;
    }
    // Zero and a positive fraction keep the zero before the point, unlike -0.50 above.
    EXPECT_EQ(textKey("STR(PRICE,8,2)", Sample({"", "", "0", "0", "F"})), "    0.00");
    EXPECT_EQ(textKey("STR(PRICE,8,2)", Sample({"", "", "0", "0.5", "F"})), "    0.50");
}

TEST(KeyExpressionTest, RefusesWhatItCannotComputeExactly) {
    const Sample sample({"a", "b", "1", "1", "T"});
    // Limits are judged on declared widths, not on the values: $(LAST,5,7) would end at 5 + 7 - 1
    // = 11 in a field of 10. Leaving out the decimals of STR() means 0, which PRICE with its 2
    // decimals cannot meet without rounding.
    const struct {
        const char* expression;
        const char* reason;
    } cases[] = {
        {"NAME", "no field NAME"},
        {"-LAST", "\"-\" at column 1 is not understood"},
        {"UPPER(LAST)", "the function UPPER() is not understood"},
        {"LAST+PRICE", "\"+\" between a text and a number"},
        {"STR(PRICE,8)", "STR() with 0 decimals of a number with 2 (how it rounds is not known)"},
        {"STR(LAST,8)", "STR() of a text"},
        {"$(LAST,5,7)", "$() from 5 for 7 goes outside a text of 10"},
        {"!(PRICE)", "!() of a number"},
        {"OK", "the field OK is of type L, not a text or a number"},
        {"'open", "a text at column 1 has no closing quote"},
        {"LAST FIRST", "unexpected \"F\" at column 6"},
        {"(LAST)", "\"(\" at column 1 is not understood"},
        {"''", "a key of width 0 (1 to 251)"},
        {"!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(!(LAST)))))))))))))))))))"
         "))))))))))))))",
         "nested too deep"},
    };
    for (const auto& c : cases) {
        // The prefix shows that parse() itself refused, before any record was looked at.
        EXPECT_EQ(textKey(c.expression, sample), std::string("refused: ") + c.reason)
            << c.expression;
    }
}

TEST(KeyExpressionTest, NumericKeysAreNormalisedPackedDecimalsOfTheExactValue) {
    // The first byte is 0x40 plus the power of ten of the first digit, with the top bit set for a
    // negative value; two digits follow in each byte. 123.45 is 1.2345 x 10^2, hence 0x42 0x12
    // 0x34 0x50. Zero and a blank field both give six zero bytes.
    const struct {
        const char* price;
        Bytes key;
    } cases[] = {
        {"    0.25", {0x3F, 0x25, 0, 0, 0, 0}},
        {"    1.00", {0x40, 0x10, 0, 0, 0, 0}},
        {"   -0.50", {0xBF, 0x50, 0, 0, 0, 0}},
        {"     -.5", {0xBF, 0x50, 0, 0, 0, 0}},
        {"  123.45", {0x42, 0x12, 0x34, 0x50, 0, 0}},
        {"    0.00", {0, 0, 0, 0, 0, 0}},
        {"        ", {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Sample sample({"", "", "0", c.price, "T"});
        auto expression = std::get<KeyExpression>(KeyExpression::parse("PRICE", sample.header));
        EXPECT_EQ(expression.keyOf(sample.record).bytes, c.key) << c.price;
        // keySize() is 8 although keyOf() returns six bytes.
        EXPECT_EQ(expression.keySize(), 8u);
        EXPECT_EQ(expression.width(), 8u);
    }
    const Sample sample({"", "", "12", "1.5", "T"});
    auto sum = std::get<KeyExpression>(KeyExpression::parse("EMP:NMBR+PRICE", sample.header));
    EXPECT_EQ(sum.width(), 9u); // the one sum whose key width is known
    // 12 + 1.5 = 13.5, which is 1.35 x 10^1: 0x41 0x13 0x50.
    EXPECT_EQ(sum.keyOf(sample.record).bytes, (Bytes{0x41, 0x13, 0x50, 0, 0, 0}));
    auto other = std::get<KeyExpression>(KeyExpression::parse("PRICE+PRICE", sample.header));
    EXPECT_EQ(other.width(), std::nullopt);

    // Parsing sees only the header and succeeds; the bad digits come to light in keyOf(), which
    // quotes the field as stored, right-aligned in its six columns.
    const Sample bad({"", "", "1x", "1", "T"});
    auto field = std::get<KeyExpression>(KeyExpression::parse("EMP:NMBR", bad.header));
    EXPECT_EQ(field.keyOf(bad.record).why, "EMP:NMBR holds \"    1x\", not a number");
}

TEST(KeyExpressionTest, PacksOnlyWhatTenDigitsHoldExactly) {
    // Eleven significant digits do not fit the five digit bytes. The next value is as long but
    // ends in a zero, which can be dropped: 1.23456789 x 10^10 gives 0x4A.
    EXPECT_EQ(dbase::numericKeyPack({12345678901, 0}), std::nullopt);
    EXPECT_EQ(dbase::numericKeyPack({12345678900, 0}),
              (std::array<std::uint8_t, 6>{0x4A, 0x12, 0x34, 0x56, 0x78, 0x90}));
    // {-5, 1} stands for -0.5. With two decimals it needs the four characters "-.50", so width 5
    // adds one blank and width 3 yields nothing.
    EXPECT_EQ(dbase::decimalText({-5, 1}, 5, 2), " -.50");
    EXPECT_EQ(dbase::decimalText({-5, 1}, 3, 2), std::nullopt);
}

} // namespace
