/*
 * Turns the text of --fields into field descriptions and judges whether a set of fields can make a
 * dBASE II data file. The text is split at commas, and each item is read from its right end, so
 * that what is left over on the left is the name, colons included. Once all items are read, the
 * list goes through the same structure check that other callers can use on fields from elsewhere.
 * Refusals come back as text instead of being thrown: a string in place of the fields, or a fault
 * that is not empty. The first problem found is the one told.
 */
#include "j6db/field_list.h"

#include "common/ascii_case.h"

#include <charconv>
#include <optional>

namespace j6db {

namespace {

constexpr std::size_t MOST_FIELDS = 32;
constexpr std::size_t LONGEST_NAME = 10;
constexpr unsigned WIDEST_CHARACTER = 254;
constexpr unsigned WIDEST_NUMBER = 63;
// Counts the byte in front of the fields as well as the fields themselves.
constexpr std::size_t LONGEST_RECORD = 1000;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

using ascii::upper;

// Takes one to three digits and nothing else, so the value is at most 999. from_chars accepts no
// sign or leading blank for an unsigned number, and "12x" is refused because reading ends before
// the text does.
std::optional<unsigned> number(std::string_view text) {
    unsigned value = 0;
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Empty parts are kept: "A,,B" gives three parts and "" gives one empty part, so a stray comma in
// --fields becomes an item that parseItem refuses. The parts are views into `text` and last no
// longer than it does.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

bool isType(std::string_view part, char type) {
    // Only the part is upper-cased, so `type` must be given as a capital.
    return part.size() == 1 && upper(part)[0] == type;
}

// One item, read from the right: NAME:L, NAME:C:W, NAME:N:W or NAME:N:W:D.
std::variant<dbase::NewField, std::string> parseItem(std::string_view item) {
    const std::vector<std::string_view> parts = split(item, ':');
    const std::size_t n = parts.size();
    // Gives the name left of the last `used` parts. The parts point into `item`, so the difference
    // of the pointers is an offset, and 1 is taken off for the colon. In "A:B:C:20" with 2 used,
    // "C" starts at 4, the length is 3 and the name is "A:B". There must be more parts than
    // `used`, which the tests on n below ensure.
    const auto nameOf = [&](std::size_t used) {
        const std::size_t length = parts[n - used].data() - item.data() - 1;
        return upper(item.substr(0, length));
    };
    const std::string wrong =
        "'" + std::string(item) + "' is not NAME:C:WIDTH, NAME:N:WIDTH[:DECIMALS] or NAME:L";
    if (n >= 4 && isType(parts[n - 3], 'N') && number(parts[n - 2]) && number(parts[n - 1])) {
        return dbase::NewField{nameOf(3), 'N', static_cast<std::uint8_t>(*number(parts[n - 2])),
                               static_cast<std::uint8_t>(*number(parts[n - 1]))};
    }
    if (n >= 3 && (isType(parts[n - 2], 'C') || isType(parts[n - 2], 'N')) &&
        number(parts[n - 1])) {
        const unsigned width = *number(parts[n - 1]);
        // Checked before the cast to 8 bits, where 276 would turn into 20 and look like a proper
        // width.
        if (width > 255) {
            return wrong;
        }
        return dbase::NewField{nameOf(2), upper(parts[n - 2])[0], static_cast<std::uint8_t>(width),
                               0};
    }
    if (n >= 2 && isType(parts[n - 1], 'L')) {
        return dbase::NewField{nameOf(1), 'L', 1, 0};
    }
    return wrong;
}

} // namespace

std::string shownType(const dbase::NewField& field) {
    switch (field.type) {
    case 'L':
        return "L";
    case 'N':
        return "N " + std::to_string(field.width) +
               (field.decimals > 0 ? "," + std::to_string(field.decimals) : "");
    default:
        // Also shows a type that is none of C, N and L, as the message refusing it needs.
        return std::string(1, field.type) + " " + std::to_string(field.width);
    }
}

std::variant<std::vector<dbase::NewField>, std::string> parseFieldList(std::string_view list) {
    std::vector<dbase::NewField> fields;
    for (const std::string_view item : split(list, ',')) {
        auto parsed = parseItem(item);
        if (const std::string* wrong = std::get_if<std::string>(&parsed)) {
            return "--fields: " + *wrong;
        }
        fields.push_back(std::get<dbase::NewField>(std::move(parsed)));
    }
    // Runs after all items are parsed, so an item that cannot be read is told before a fault in an
    // earlier field's name or width.
    if (std::string fault = structureFault(fields); !fault.empty()) {
        return "--fields: " + fault;
    }
    return fields;
}

std::string structureFault(const std::vector<dbase::NewField>& fields) {
    if (fields.empty() || fields.size() > MOST_FIELDS) {
        return std::to_string(fields.size()) + " fields; a dBASE II data file has 1 to 32";
    }
    // Starts at 1 for the deletion mark that precedes the fields in a dBASE record.
    std::size_t recordLength = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const dbase::NewField& field = fields[i];
        const std::string& name = field.name;
        // The test for an empty name comes first, so name[0] is not read when there is no first
        // letter.
        bool nameSound = !name.empty() && name.size() <= LONGEST_NAME && isLetter(name[0]);
        for (const char c : name) {
            nameSound = nameSound && (isLetter(c) || isDigit(c) || c == ':');
        }
        if (!nameSound) {
            return "field name '" + name +
                   "' is not a letter followed by letters, digits and ':', at most 10 in all";
        }
        for (std::size_t k = 0; k < i; ++k) {
            // Both names are upper-cased because this list need not come from parseFieldList:
            // "Price" and "PRICE" are the same name here.
            if (upper(fields[k].name) == upper(name)) {
                return "field " + upper(name) + " is named twice";
            }
        }
        const std::string shown = "field " + name + " (" + shownType(field) + ")";
        if (field.type == 'C' && (field.width < 1 || field.width > WIDEST_CHARACTER)) {
            return shown + ": a character field is 1 to 254 wide";
        }
        if (field.type == 'N' && (field.width < 1 || field.width > WIDEST_NUMBER)) {
            return shown + ": a numeric field is 1 to 63 wide";
        }
        // Leaves room for the point and one place before it: N 8 may have 6 decimals (7 is less
        // than 8) but not 7 (8 is not). Without decimals no point is needed, so N 1 passes.
        if (field.type == 'N' && field.decimals > 0 && field.decimals + 1 >= field.width) {
            return shown + ": the decimals must be fewer than the width less one";
        }
        if (field.type != 'C' && field.type != 'N' && field.type != 'L') {
            return shown + ": dBASE II has only C, N and L fields";
        }
        // The type is known to be C, N or L by now. L counts as 1 whatever width it carries: C 20,
        // N 8 and L make 1 + 20 + 8 + 1 = 30.
        recordLength += field.type == 'L' ? 1 : field.width;
    }
    if (recordLength > LONGEST_RECORD) {
        return "records of " + std::to_string(recordLength) +
               " bytes; dBASE II records hold at most 1,000";
    }
    return "";
}

} // namespace j6db
