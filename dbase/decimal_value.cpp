/*
 * Turns the text of a numeric field into a 64-bit integer and a count of decimal places, adds two
 * such values, and writes one back as right-aligned text. Overflow is tested for before the
 * arithmetic that would cause it, and the answer is then an empty optional. scaleUp brings
 * mantissas to the wanted scale for both the sum and the output. isFieldNumber walks a field by
 * the same grammar as decimalFromField, so a change to what one accepts has to be made in the
 * other.
 */
#include "dbase/decimal_value.h"

#include <algorithm>
#include <limits>

namespace dbase {

namespace {

constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
// The largest mantissa that can still be multiplied by 10: 922337203685477580, against a HIGHEST
// of 9223372036854775807.
constexpr std::int64_t MOST = HIGHEST / 10;
// With this many digits or fewer the mantissa is below MOST whenever a digit
// is added to it, so that none of them is refused.
constexpr std::size_t SURELY_HELD_DIGITS = 18;

// A failure leaves the mantissa partly scaled, so callers must drop it. Zero or negative steps
// change nothing and succeed.
bool scaleUp(std::int64_t& mantissa, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (mantissa > MOST || mantissa < -MOST) {
            return false;
        }
        mantissa *= 10;
    }
    return true;
}

} // namespace

// Digits are gathered as a positive number and the sign is put on last: "-12.50" becomes 1250 with
// scale 2, then -1250. The lowest 64-bit value is therefore refused, its magnitude being one above
// HIGHEST.
std::optional<DecimalValue> decimalFromField(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    DecimalValue value;
    bool point = false;
    bool digits = false;
    for (; at < text.size() && text[at] != ' '; ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            // MOST itself holds one more digit only up to 7: 8 or 9 would
            // pass the largest mantissa.
            if (value.mantissa > MOST || (value.mantissa == MOST && digit > HIGHEST % 10)) {
                return std::nullopt;
            }
            value.mantissa = value.mantissa * 10 + digit;
            value.scale += point ? 1 : 0;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    // Text left over, as in "1 2", fails; so does a minus without digits, though a blank field is
    // zero.
    if (at != text.size() || (negative && !digits)) {
        return std::nullopt;
    }
    if (negative) {
        value.mantissa = -value.mantissa;
    }
    return value;
}

bool isFieldNumber(std::string_view text) {
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size && text[at] == ' ') {
        ++at;
    }
    const bool negative = at < size && text[at] == '-';
    at += negative ? 1 : 0;
    const std::size_t start = at;
    bool point = false;
    for (; at < size; ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            continue;
        }
        if (c != '.' || point) {
            break;
        }
        point = true;
    }
    // The span from start includes the point, so "12.5" counts 4 - 1 = 3 digits.
    const std::size_t digits = at - start - (point ? 1 : 0);
    while (at < size && text[at] == ' ') {
        ++at;
    }
    if (at != size || (negative && digits == 0)) {
        return false;
    }
    // Up to 18 digits always fit the mantissa; beyond that their value
    // decides, and only the conversion itself tells.
    return digits <= SURELY_HELD_DIGITS || decimalFromField(text).has_value();
}

// The parts are views into text, which must outlive them. "-3.25x" gives negative, "3", "25" and
// an end of 5.
DecimalParts scanDecimalParts(std::string_view text) {
    const auto digitsFrom = [&](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at;
    };
    DecimalParts parts;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        parts.negative = text[0] == '-';
        ++at;
    }
    const std::size_t wholeEnd = digitsFrom(at);
    parts.whole = text.substr(at, wholeEnd - at);
    at = wholeEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = digitsFrom(at + 1);
        parts.fraction = text.substr(at + 1, fractionEnd - at - 1);
        at = fractionEnd;
    }
    parts.end = at;
    return parts;
}

std::optional<DecimalValue> addDecimals(DecimalValue a, DecimalValue b) {
    const int scale = std::max(a.scale, b.scale);
    // 1.5 + 0.25 becomes 150 + 25 at scale 2.
    if (!scaleUp(a.mantissa, scale - a.scale) || !scaleUp(b.mantissa, scale - b.scale)) {
        return std::nullopt;
    }
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
    // The limit is moved by b before the comparison, since computing a + b first would already
    // overflow.
    if ((b.mantissa > 0 && a.mantissa > HIGHEST - b.mantissa) ||
        (b.mantissa < 0 && a.mantissa < LOWEST - b.mantissa)) {
        return std::nullopt;
    }
    return DecimalValue{a.mantissa + b.mantissa, scale};
}

std::optional<std::string> decimalText(DecimalValue value, int width, int decimals) {
    if (decimals < value.scale || width < 1 || !scaleUp(value.mantissa, decimals - value.scale)) {
        return std::nullopt;
    }
    const bool negative = value.mantissa < 0;
    // Negating as unsigned gives the lowest 64-bit value a magnitude too, which a signed negation
    // could not.
    std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(value.mantissa)
                                                 : static_cast<std::uint64_t>(value.mantissa));
    // At least one digit has to stand before the point: 5 with two decimals is padded to "005" and
    // becomes "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    std::string text = digits;
    if (decimals > 0) {
        text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    }
    if (negative) {
        if (text[0] == '0' && text.size() > 1) {
            text.erase(0, 1);
        }
        text.insert(0, "-");
    }
    if (text.size() > static_cast<std::size_t>(width)) {
        return std::nullopt;
    }
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace dbase
