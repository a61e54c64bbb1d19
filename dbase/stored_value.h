// Values into the stored forms of a dBASE II record, checked rather than
// bent: a character field's bytes blank-padded on the right; a number
// right-aligned, with exactly the field's decimals and a digit before the
// point ("-0.50"), digit for digit from its text (never through a binary
// number); a logical as T, F or ? (none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dbase {

enum class StoreResult {
    STORED,
    TOO_LONG,     // a text longer than the field
    NOT_A_NUMBER, // not [sign] digits [. digits]
    EXPONENT,     // a number with an exponent
    DOES_NOT_FIT, // more digits than the width or the decimals allow
    NOT_LOGICAL,  // none of T F Y N ? true false, in either case, or blank
};

// A text (code page 437 bytes) into a character field. With cut, a longer
// text is cut to the field's width and *wasCut says so.
StoreResult storeCharacter(std::span<const std::uint8_t> text, std::span<std::uint8_t> field,
                           bool cut = false, bool* wasCut = nullptr);

// A number's text into a numeric field of `decimals` places; a text of
// blanks only (or empty) gives a field of blanks. Fraction digits beyond the
// decimals are taken only when they are zeros, which lose nothing.
StoreResult storeNumber(std::string_view text, unsigned decimals, std::span<std::uint8_t> field);

// A logical's text into its one byte; blank gives ?.
StoreResult storeLogical(std::string_view text, std::uint8_t& byte);

} // namespace dbase
