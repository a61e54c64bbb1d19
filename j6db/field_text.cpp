// Field bytes to export values.
#include "j6db/field_text.h"

#include "common/cp437.h"
#include "dbase/decimal_value.h"

namespace j6db {

namespace {

bool isBlank(std::uint8_t byte) {
    return byte == ' ' || byte == 0;
}

// The bytes without the blanks on either side.
StoredBytes trimmed(StoredBytes bytes) {
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && isBlank(bytes[first])) {
        ++first;
    }
    while (last > first && isBlank(bytes[last - 1])) {
        --last;
    }
    return bytes.subspan(first, last - first);
}

void appendCp437(StoredBytes bytes, std::string& out) {
    for (const std::uint8_t byte : bytes) {
        // Printable ASCII is the same byte in code page 437 and UTF-8, so it is copied as it is;
        // the rest goes through the table.
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
        } else {
            cp437::appendUtf8(out, cp437::toUnicode(byte, cp437::Controls::AS_GLYPHS));
        }
    }
}

} // namespace

void characterText(StoredBytes bytes, bool keepBlanks, std::string& out) {
    std::size_t length = bytes.size();
    // Only the right end is cut: leading blanks stay, and a field of blanks alone gives an empty
    // text.
    if (!keepBlanks) {
        while (length > 0 && isBlank(bytes[length - 1])) {
            --length;
        }
    }
    appendCp437(bytes.first(length), out);
}

// Works on the digits as text. `out` is touched only once the number is known to be good, so BLANK
// and NOT_A_NUMBER leave it as it was. "007.5" with 2 decimals has its zeros cut to "7", then gets
// ".5" and one more zero: 7.50.
NumberRead numberText(StoredBytes bytes, unsigned decimals, std::string& out) {
    const StoredBytes text = trimmed(bytes);
    if (text.empty() || (text.size() == 1 && text[0] == '.')) {
        return NumberRead::BLANK;
    }
    const dbase::DecimalParts parts = dbase::scanDecimalParts(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    // Text left over after the number ("12A") or no digit on either side of the point means this
    // is not a number.
    if (parts.end != text.size() || (parts.whole.empty() && parts.fraction.empty())) {
        return NumberRead::NOT_A_NUMBER;
    }
    std::string_view whole = parts.whole;
    const std::string_view fraction = parts.fraction;
    // The last digit is kept even when it is 0, so "000" becomes "0" and not nothing.
    while (whole.size() > 1 && whole[0] == '0') {
        whole.remove_prefix(1); // JSON has no leading zeros
    }
    if (parts.negative) {
        out.push_back('-');
    }
    if (whole.empty()) {
        out.push_back('0');
    } else {
        out.append(whole);
    }
    // With no fraction and no decimals the point is left out too, since JSON wants a digit after
    // it.
    if (!fraction.empty() || decimals > 0) {
        out.push_back('.');
        out.append(fraction);
        // Only fills up, never cuts: 1.234 in a field with 2 decimals stays 1.234.
        if (fraction.size() < decimals) {
            out.append(decimals - fraction.size(), '0');
        }
    }
    return NumberRead::NUMBER;
}

LogicalRead logicalValue(std::uint8_t byte) {
    switch (byte) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return LogicalRead::IS_TRUE;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return LogicalRead::IS_FALSE;
    case '?':
    case ' ':
    case 0:
        return LogicalRead::UNKNOWN;
    default:
        return LogicalRead::NOT_LOGICAL;
    }
}

std::string shownText(StoredBytes bytes) {
    std::string out;
    appendCp437(trimmed(bytes), out);
    return out;
}

} // namespace j6db
