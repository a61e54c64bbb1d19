/*
 * Builds a key from an exact decimal by writing its mantissa as text and packing those digits two
 * to a byte. The scale only moves the exponent, so 25 with scale 2 and 250 with scale 3 give the
 * same bytes. A value that would lose digits or overflow the exponent is refused.
 */
#include "dbase/numeric_key_pack.h"

#include <string>

namespace dbase {

namespace {

constexpr std::size_t KEY_DIGITS = 10;
constexpr int EXPONENT_BIAS = 64;
constexpr std::uint8_t NEGATIVE = 0x80;

} // namespace

std::optional<std::array<std::uint8_t, ndx::NUMERIC_KEY_DECODED>>
numericKeyPack(DecimalValue value) {
    std::array<std::uint8_t, ndx::NUMERIC_KEY_DECODED> key{};
    if (value.mantissa == 0) {
        return key;
    }
    const bool negative = value.mantissa < 0;
    // Negated as an unsigned number, so that the lowest mantissa does not overflow.
    const std::string digits =
        std::to_string(negative ? -static_cast<std::uint64_t>(value.mantissa)
                                : static_cast<std::uint64_t>(value.mantissa));
    if (digits.find_first_not_of('0', KEY_DIGITS) != std::string::npos &&
        digits.size() > KEY_DIGITS) {
        return std::nullopt;
    }
    // d1.d2... x 10^e: the first digit stands digits.size() - 1 places above the units.
    const int exponent = static_cast<int>(digits.size()) - 1 - value.scale;
    // Checked before packing, since a larger exponent would run into the sign bit.
    if (exponent + EXPONENT_BIAS < 0 || exponent + EXPONENT_BIAS > 0x7F) {
        return std::nullopt;
    }
    key[0] = static_cast<std::uint8_t>((exponent + EXPONENT_BIAS) | (negative ? NEGATIVE : 0));
    for (std::size_t d = 0; d < KEY_DIGITS && d < digits.size(); ++d) {
        const int digit = digits[d] - '0';
        key[1 + d / 2] |= static_cast<std::uint8_t>(d % 2 == 0 ? digit << 4 : digit);
    }
    return key;
}

} // namespace dbase
