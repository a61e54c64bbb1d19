/*
 * Turns text into the bytes of a record's field and reports by result code what cannot be stored
 * unchanged. Numbers and logicals are first stripped of outer blanks, while character data is
 * taken as it comes. Each function makes its checks before it writes, so a refused value leaves
 * the field's old bytes in place.
 */
#include "dbase/stored_value.h"

#include "common/ascii_case.h"
#include "dbase/decimal_value.h"

#include <algorithm>
#include <string>

namespace dbase {

namespace {

constexpr std::uint8_t BLANK = ' ';

std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks only must end here, as substr would throw when given npos as its start.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

using ascii::sameIgnoringCase;

} // namespace

StoreResult storeCharacter(std::span<const std::uint8_t> text, std::span<std::uint8_t> field,
                           bool cut, bool* wasCut) {
    if (wasCut != nullptr) {
        *wasCut = false;
    }
    if (text.size() > field.size()) {
        if (!cut) {
            return StoreResult::TOO_LONG;
        }
        // The first bytes are kept. From here on the text is no longer than the field, which keeps
        // the copy and the padding inside it.
        text = text.first(field.size());
        if (wasCut != nullptr) {
            *wasCut = true;
        }
    }
    std::copy(text.begin(), text.end(), field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(text.size()), field.end(), BLANK);
    return StoreResult::STORED;
}

StoreResult storeNumber(std::string_view text, unsigned decimals, std::span<std::uint8_t> field) {
    text = withoutBlanks(text);
    if (text.empty()) {
        std::fill(field.begin(), field.end(), BLANK);
        return StoreResult::STORED;
    }
    const DecimalParts parts = scanDecimalParts(text);
    std::string_view whole = parts.whole;
    std::string_view fraction = parts.fraction;
    if (whole.empty() && fraction.empty()) {
        return StoreResult::NOT_A_NUMBER;
    }
    // The scan stopped before the end of the text, and the character there picks the answer: 1e5
    // is EXPONENT, 12x is NOT_A_NUMBER.
    if (parts.end < text.size()) {
        return text[parts.end] == 'e' || text[parts.end] == 'E' ? StoreResult::EXPONENT
                                                                : StoreResult::NOT_A_NUMBER;
    }
    // One digit always stays, so 007 becomes 7 and 000 becomes 0.
    while (whole.size() > 1 && whole[0] == '0') {
        whole.remove_prefix(1);
    }
    // With 2 decimals 1.500 is cut to 1.50, but 1.505 keeps its third digit and is refused below
    // rather than rounded.
    while (fraction.size() > decimals && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    if (fraction.size() > decimals) {
        return StoreResult::DOES_NOT_FIT;
    }
    // With 2 decimals the text -.5 becomes -0.50, which takes 5 bytes of the field, as the sign
    // and the point count towards the width.
    std::string stored = parts.negative ? "-" : "";
    stored += whole.empty() ? std::string_view("0") : whole;
    if (decimals > 0) {
        stored += '.';
        stored += fraction;
        stored.append(decimals - fraction.size(), '0');
    }
    if (stored.size() > field.size()) {
        return StoreResult::DOES_NOT_FIT;
    }
    const std::size_t pad = field.size() - stored.size();
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(pad), BLANK);
    std::copy(stored.begin(), stored.end(), field.begin() + static_cast<std::ptrdiff_t>(pad));
    return StoreResult::STORED;
}

StoreResult storeLogical(std::string_view text, std::uint8_t& byte) {
    text = withoutBlanks(text);
    if (text.empty() || text == "?") {
        byte = '?';
    } else if (sameIgnoringCase(text, "T") || sameIgnoringCase(text, "Y") || text == "true") {
        byte = 'T';
    } else if (sameIgnoringCase(text, "F") || sameIgnoringCase(text, "N") || text == "false") {
        byte = 'F';
    } else {
        return StoreResult::NOT_LOGICAL;
    }
    return StoreResult::STORED;
}

} // namespace dbase
