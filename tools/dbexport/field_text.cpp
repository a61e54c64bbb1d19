// Field bytes to export values.
#include "tools/dbexport/field_text.h"

#include "common/cp437.h"

namespace dbexport {

namespace {

// Turns the stored bytes of a field into UTF-8 text, a JSON number or a truth value. Spaces and
// zero bytes count alike as blanks: character_text drops them only at the end, while numbers and
// warning texts lose them on both sides through trimmed(). No state is kept between calls, and out
// is appended to and not cleared, so what the caller already put there stays.
bool is_blank(std::uint8_t byte) {
    return byte == ' ' || byte == 0;
}

bool is_digit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// The bytes without the blanks on either side.
StoredBytes trimmed(StoredBytes bytes) {
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && is_blank(bytes[first])) {
        ++first;
    }
    // Stops at first, so a field of blanks gives an empty span and not a negative length.
    while (last > first && is_blank(bytes[last - 1])) {
        --last;
    }
    return bytes.subspan(first, last - first);
}

void append_cp437(StoredBytes bytes, std::string& out) {
    for (const std::uint8_t byte : bytes) {
        // Printable ASCII is the same byte in code page 437 and UTF-8; everything else, 0x7F
        // included, goes through the table.
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
        } else {
            cp437::appendUtf8(out, cp437::toUnicode(byte, cp437::Controls::AsGlyphs));
        }
    }
}

} // namespace

void character_text(StoredBytes bytes, bool keep_blanks, std::string& out) {
    std::size_t length = bytes.size();
    if (!keep_blanks) {
        while (length > 0 && is_blank(bytes[length - 1])) {
            --length;
        }
    }
    append_cp437(bytes.first(length), out);
}

NumberRead number_text(StoredBytes bytes, unsigned decimals, std::string& out) {
    const StoredBytes text = trimmed(bytes);
    if (text.empty() || (text.size() == 1 && text[0] == '.')) {
        return NumberRead::kBlank;
    }
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') {
        ++at;
    }
    const std::size_t whole_from = at;
    while (at < text.size() && is_digit(text[at])) {
        ++at;
    }
    StoredBytes whole = text.subspan(whole_from, at - whole_from);
    StoredBytes fraction;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction_from = ++at;
        while (at < text.size() && is_digit(text[at])) {
            ++at;
        }
        fraction = text.subspan(fraction_from, at - fraction_from);
    }
    // Nothing has been appended up to here, so a refused field leaves out untouched. "12A" stops
    // at the A with at 2 of 3; "-" and "+." are read to the end but have no digit.
    if (at != text.size() || (whole.empty() && fraction.empty())) {
        return NumberRead::kNotANumber;
    }
    // The last digit is kept even when it is 0, so "000" becomes "0".
    while (whole.size() > 1 && whole[0] == '0') {
        whole = whole.subspan(1); // JSON has no leading zeros
    }
    // A plus sign is dropped, because JSON does not allow one before a number.
    if (negative) {
        out.push_back('-');
    }
    if (whole.empty()) {
        out.push_back('0');
    } else {
        out.append(reinterpret_cast<const char*>(whole.data()), whole.size());
    }
    // Missing places are filled with zeros and extra ones are kept: with 2 decimals "7" gives 7.00
    // and "1.234" stays 1.234. With 0 decimals "3." gives 3, since JSON wants a digit after the
    // point.
    if (!fraction.empty() || decimals > 0) {
        out.push_back('.');
        out.append(reinterpret_cast<const char*>(fraction.data()), fraction.size());
        if (fraction.size() < decimals) {
            out.append(decimals - fraction.size(), '0');
        }
    }
    return NumberRead::kNumber;
}

LogicalRead logical_value(std::uint8_t byte) {
    switch (byte) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return LogicalRead::kTrue;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return LogicalRead::kFalse;
    case '?':
    case ' ':
    case 0:
        return LogicalRead::kUnknown;
    default:
        return LogicalRead::kNotLogical;
    }
}

std::string shown_text(StoredBytes bytes) {
    std::string out;
    append_cp437(trimmed(bytes), out);
    return out;
}

} // namespace dbexport
