// What a field's stored bytes are in an export: a text, a number, a truth
// value or nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dbexport {

using StoredBytes = std::span<const std::uint8_t>;

// A character field: its bytes in code page 437 as UTF-8 text, appended to
// out. Trailing blanks (and zero bytes, which show as blanks) are left off
// unless keep_blanks. Bytes below 0x20 and 0x7F become the glyphs a PC
// screen shows for them, so the text never holds a control character.
void character_text(StoredBytes bytes, bool keep_blanks, std::string& out);

enum class NumberRead {
    kNumber,     // out holds the number as JSON writes it
    kBlank,      // blanks only, or blanks and a lone decimal point: no value
    kNotANumber, // anything else
};

// A numeric field: the decimal text between its blanks (a sign, digits, a
// point, digits) appended to out as a JSON number with at least `decimals`
// places: "  12.5" in an N 8,2 field gives 12.50, "-.5" gives -0.5, "007"
// gives 7. No conversion to a binary number takes place, so no digit is lost.
NumberRead number_text(StoredBytes bytes, unsigned decimals, std::string& out);

enum class LogicalRead {
    kTrue,       // T, t, Y, y
    kFalse,      // F, f, N, n
    kUnknown,    // ?, a blank, a zero byte: not given
    kNotLogical, // anything else
};

LogicalRead logical_value(std::uint8_t byte);

// A text of stored bytes as a warning shows it: code page 437 in UTF-8,
// without the blanks around it.
std::string shown_text(StoredBytes bytes);

} // namespace dbexport
