// Numbers of numeric fields held exactly, digit for digit as the field's text
// gives them, so that a key made from them never passes through a double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbase {

// mantissa x 10^-scale.
struct DecimalValue {
    std::int64_t mantissa = 0;
    int scale = 0;
};

// The value of a numeric field's text: blanks, then an optional "-", digits
// with an optional point and fraction (either part may be missing), then
// blanks. Blanks only, or blanks with a lone point, are zero. Nothing for any
// other text, or for digits whose value a 64-bit mantissa does not hold.
std::optional<DecimalValue> decimalFromField(std::string_view text);

// Whether decimalFromField gives a value for text, told without making the
// value: the check of every record asks this of every numeric field.
bool isFieldNumber(std::string_view text);

// A decimal number as written, in parts: an optional sign, the digits before
// the point and those after it (either may be empty), and where the scan of
// them stopped (text.size() when the number is all there is).
struct DecimalParts {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    std::size_t end = 0;
};

// The parts of text from its first byte on ("+" or "-", digits, a point,
// digits); whatever follows is left at end, for the caller to judge.
DecimalParts scanDecimalParts(std::string_view text);

// The sum; nothing when it overflows.
std::optional<DecimalValue> addDecimals(DecimalValue a, DecimalValue b);

// The text of value with exactly `decimals` places (not fewer than its own
// scale), right-aligned in width as dBASE II's STR() gives it: a negative
// value below 1 loses its leading zero ("-.50"); zero keeps it ("0.00").
// Nothing when the text does not fit the width or decimals is below the
// value's scale.
std::optional<std::string> decimalText(DecimalValue value, int width, int decimals);

} // namespace dbase
