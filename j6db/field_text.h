// What a field's stored bytes are in an export: a text, a number, a truth
// value or nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace j6db {

using StoredBytes = std::span<const std::uint8_t>;

// A character field: its bytes in code page 437 as UTF-8 text, appended to
// out. Trailing blanks (and zero bytes, which show as blanks) are left off
// unless keepBlanks. Bytes below 0x20 and 0x7F become the glyphs a PC
// screen shows for them, so the text never holds a control character.
void characterText(StoredBytes bytes, bool keepBlanks, std::string& out);

enum class NumberRead {
    NUMBER,       // out holds the number as JSON writes it
    BLANK,        // blanks only, or blanks and a lone decimal point: no value
    NOT_A_NUMBER, // anything else
};

// A numeric field: the decimal text between its blanks (a sign, digits, a
// point, digits) appended to out as a JSON number with at least `decimals`
// places: "  12.5" in an N 8,2 field gives 12.50, "-.5" gives -0.5, "007"
// gives 7. No conversion to a binary number takes place, so no digit is lost.
NumberRead numberText(StoredBytes bytes, unsigned decimals, std::string& out);

enum class LogicalRead {
    IS_TRUE,     // T, t, Y, y
    IS_FALSE,    // F, f, N, n
    UNKNOWN,     // ?, a blank, a zero byte: not given
    NOT_LOGICAL, // anything else
};

LogicalRead logicalValue(std::uint8_t byte);

// A text of stored bytes as a warning shows it: code page 437 in UTF-8,
// without the blanks around it.
std::string shownText(StoredBytes bytes);

} // namespace j6db
