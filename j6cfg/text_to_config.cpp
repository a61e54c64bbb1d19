// From the text form to the image.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/menu_choices.h"
#include "config_file/record_schema.h"
#include "config_file/screen_choices.h"
#include "config_file/value_names.h"
#include "j6cfg/config_text.h"
#include "j6cfg/slot_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace j6cfg {

namespace {

using Bytes = std::span<std::uint8_t>;

// The limits are 64-bit so that a number is compared before it is narrowed. Narrowed first, 70000
// would turn into 4464 and pass for a word.
constexpr std::int64_t WORD_MIN = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t WORD_MAX = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t BYTE_MAX = std::numeric_limits<std::uint8_t>::max();
// Flags use all 16 bits without a sign, hence up to 65535 where a word ends at 32767.
constexpr std::int64_t BITS_MAX = std::numeric_limits<std::uint16_t>::max();

// The names of a list for a message: the names are "BLACK", "BLUE", ...
std::string listedNames(confman::ChoiceList list) {
    std::string out = "the names are ";
    for (const confman::ChoiceEntry& entry : list) {
        // Compares addresses to find the first entry, so the loop has to take entries by
        // reference; a copy would never match and the list would begin with a comma.
        out += &entry == &list.front() ? "\"" : ", \"";
        out += entry.name;
        out += '"';
    }
    return out;
}

// What a coded field takes, for its messages.
struct CodeRule {
    confman::ChoiceList list;
    const char* what;  // "a foreground colour"
    std::string names; // the names, or some of them, for a message
    // Both ends are included. They bound a value given as a number, which need not have a name in
    // the list.
    std::int64_t min;
    std::int64_t max;
};

// Colours are stored in one byte and the other codes in a signed word, which decides the range. A
// kind without a case of its own is treated as an accelerator key, so a new coded kind needs its
// case here.
CodeRule codeRule(FieldKind kind) {
    switch (kind) {
    case FieldKind::FORE_COLOR:
        return {confman::foreColorList, "a foreground colour", listedNames(confman::foreColorList),
                0, BYTE_MAX};
    case FieldKind::BACK_COLOR:
        return {confman::backColorList, "a background colour", listedNames(confman::backColorList),
                0, BYTE_MAX};
    case FieldKind::BORDER_TYPE:
        return {borderTypeNames, "a border type", listedNames(borderTypeNames), WORD_MIN, WORD_MAX};
    case FieldKind::INTERFACE_MODE:
        return {confman::interfaceModeList, "an interface mode",
                listedNames(confman::interfaceModeList), WORD_MIN, WORD_MAX};
    case FieldKind::PROMPT_TYPE:
        return {confman::promptTypeList, "a prompt type", listedNames(confman::promptTypeList),
                WORD_MIN, WORD_MAX};
    default:
        return {confman::accelKeyList, "an accelerator key",
                "names such as \"F1\", \"CTRL-F1\", \"ALT-F1\", \"ALT-A\", \"ALT-0\", \"CTRL-A\", "
                "\"A\", \"a\", \"0\", and \"\" for none",
                WORD_MIN, WORD_MAX};
    }
}

// Reads JSON values into the bytes of a record and collects faults instead of stopping at the
// first. A value that is refused adds a fault and, for numbers and codes, leaves its bytes as they
// were, so one pass can tell the user about every field it reaches. It holds references to the
// document and the fault list, and both must outlive it.
class TextReader {
  public:
    TextReader(const LocatedJson& doc, std::vector<TextFault>& faults)
        : doc_(doc), faults_(faults) {}

    bool ok() const { return faults_.empty(); }

    // Faults are appended in the order they are found; configFromText sorts them by line at the
    // end.
    void fault(const FieldPath& path, std::string message) {
        faults_.push_back({doc_.lineOf(path), path.shown(), std::move(message)});
    }

    // True when value is an object whose members are the names of schema
    // and those of extra; tells each missing and each unknown member.
    bool checkMembers(const Json& value, const FieldPath& path, Schema schema,
                      std::initializer_list<const char*> extra) {
        if (!value.is_object()) {
            fault(path, "must be an object of fields");
            return false;
        }
        const auto known = [&](std::string_view key) {
            return std::any_of(schema.begin(), schema.end(),
                               [&](const FieldSpec& fieldSpec) { return fieldSpec.name == key; }) ||
                   std::any_of(extra.begin(), extra.end(),
                               [&](const char* name) { return key == name; });
        };
        // Stays true until a member is unknown or missing; the checks go on after the first fault
        // so that all of them are told.
        bool whole = true;
        for (const auto& [key, member] : value.items()) {
            if (!known(key)) {
                fault(path.member(key), "is not a field here");
                whole = false;
            }
        }
        const auto missing = [&](std::string_view name) {
            if (!value.contains(std::string(name))) {
                fault(path.member(name), "is missing");
                whole = false;
            }
        };
        for (const FieldSpec& fieldSpec : schema) {
            missing(fieldSpec.name);
        }
        for (const char* name : extra) {
            missing(name);
        }
        return whole;
    }

    // Gives the number when it is whole and within min to max, otherwise records the given message
    // and returns nothing. Numbers with a fraction part, such as 1.0, are refused because JSON
    // reads them as floating point. max must not be negative, as it is converted to unsigned for
    // the first comparison.
    std::optional<std::int64_t> wholeNumber(const Json& value, const FieldPath& path,
                                            std::int64_t min, std::int64_t max,
                                            const std::string& otherwise) {
        std::optional<std::int64_t> number;
        // Unsigned must be asked first, since is_number_integer() is true for unsigned values as
        // well.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // Compared before the conversion to signed: 18446744073709551615 would otherwise
            // become -1 and pass as a word.
            if (u <= static_cast<std::uint64_t>(max)) {
                number = static_cast<std::int64_t>(u);
            }
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        }
        // An empty number means a wrong type or an unsigned value above max; both get the same
        // message as one out of range.
        if (!number || *number < min || *number > max) {
            fault(path, otherwise);
            return std::nullopt;
        }
        return number;
    }

    std::optional<std::int64_t> word(const Json& value, const FieldPath& path) {
        return wholeNumber(value, path, WORD_MIN, WORD_MAX,
                           "must be a whole number from -32768 to 32767");
    }

    // A coded value: a name of its list, or a number that fits the field.
    std::optional<std::int64_t> code(const Json& value, const FieldPath& path, FieldKind kind) {
        const CodeRule rule = codeRule(kind);
        const std::string range = std::to_string(rule.min) + " to " + std::to_string(rule.max);
        if (value.is_string()) {
            // The value found in the list is returned without a range check, so the codes in a
            // list must fit the field that uses it.
            if (const auto found = codeOf(rule.list, value.get<std::string>())) {
                return *found;
            }
            fault(path, "\"" + value.get<std::string>() + "\" is not " + rule.what + " (" +
                            rule.names + "; a number from " + range + " is taken as it is)");
            return std::nullopt;
        }
        return wholeNumber(value, path, rule.min, rule.max,
                           std::string("must be ") + rule.what + " name or a number from " + range);
    }

    // Builds the 16 flag bits from named switches, each true or false, and an optional number for
    // the bits without a name. With the switch of bit 1 true and 16 for the others, the result is
    // 2 | 16 = 18.
    void ioFlags(const Json& value, const FieldPath& path, Bytes bytes,
                 const layout::RecordField& at) {
        if (!value.is_object()) {
            fault(path, "must be an object of switches");
            return;
        }
        std::uint16_t flags = 0;
        // The mask of all bits that have a switch, made from the table so that it follows when a
        // switch is added; the message below, which spells out bits 0-3, does not.
        std::uint16_t named = 0;
        for (const IoFlagBit& bit : ioFlagBits()) {
            named = static_cast<std::uint16_t>(named | 1u << bit.bit);
        }
        for (const auto& [key, member] : value.items()) {
            const std::string& name = key; // a binding that a lambda can take
            const FieldPath memberPath = path.member(name);
            const auto bit = std::find_if(ioFlagBits().begin(), ioFlagBits().end(),
                                          [&](const IoFlagBit& b) { return b.name == name; });
            if (bit != ioFlagBits().end()) {
                if (!member.is_boolean()) {
                    fault(memberPath, "must be true or false");
                } else if (member.get<bool>()) {
                    flags = static_cast<std::uint16_t>(flags | 1u << bit->bit);
                }
            } else if (key == OTHER_BITS_KEY) {
                const std::string otherwise = "must be a number from 0 to 65535 without bits 0-3 "
                                              "(those are the named switches)";
                const auto other = wholeNumber(member, memberPath, 0, BITS_MAX, otherwise);
                // A named bit may not come in through the number, or it could contradict its
                // switch. With bits 0 to 3 named the mask is 15, so 16 is taken and 17 is refused,
                // because 17 & 15 is 1. When other is empty, wholeNumber has already told the
                // fault.
                if (other && (*other & named) != 0) {
                    fault(memberPath, otherwise);
                } else if (other) {
                    flags = static_cast<std::uint16_t>(flags | *other);
                }
            } else {
                fault(memberPath, "is not a switch of ioFlags");
            }
        }
        // Each named switch must be present, even when false; the number for the other bits may be
        // left out and then counts as 0.
        for (const IoFlagBit& bit : ioFlagBits()) {
            if (!value.contains(std::string(bit.name))) {
                fault(path.member(bit.name), "is missing");
            }
        }
        // Written even after a fault, which does no harm to the result: the recorded fault makes
        // configFromText return false.
        le::put16(bytes, at, flags);
    }

    void text(const Json& value, const FieldPath& path, Bytes slot, std::size_t limit) {
        std::string reason;
        if (!slotFromJson(value, slot, limit, reason)) {
            fault(path, reason);
        }
    }

    // Reads the members of schema from an object into bytes, calling one() for each, which calls
    // back here for a group. Members listed in extra are only checked for presence; the caller
    // reads their values itself.
    void fields(const Json& value, const FieldPath& path, Schema schema, Bytes bytes,
                std::initializer_list<const char*> extra = {}) {
        // The result is ignored on purpose of the flow below: a missing or unknown member is
        // recorded, and the members that are there are still read, so their faults come out in the
        // same run.
        checkMembers(value, path, schema, extra);
        if (!value.is_object()) {
            return;
        }
        for (const FieldSpec& fieldSpec : schema) {
            const std::string key(fieldSpec.name);
            // The lookup goes through a const object, where operator[] needs an existing key; an
            // absent one has already been told as missing.
            if (value.contains(key)) {
                one(value[key], path.member(fieldSpec.name), fieldSpec, bytes);
            }
        }
    }

    // Picks the reader for the field's kind and stores what it returns at the field's place in
    // bytes. A kind that has no case here would be checked for presence but never stored.
    void one(const Json& value, const FieldPath& path, const FieldSpec& fieldSpec, Bytes bytes) {
        const layout::RecordField& at = fieldSpec.place;
        switch (fieldSpec.kind) {
        case FieldKind::WORD:
            if (const auto v = word(value, path)) {
                le::putS16(bytes, at, static_cast<std::int16_t>(*v));
            }
            return;
        case FieldKind::FORE_COLOR:
        case FieldKind::BACK_COLOR:
            // The cast to a byte loses nothing for a number, since code() holds colour numbers to
            // 0 to 255.
            if (const auto v = code(value, path, fieldSpec.kind)) {
                le::put8(bytes, at, static_cast<std::uint8_t>(*v));
            }
            return;
        case FieldKind::BORDER_TYPE:
        case FieldKind::INTERFACE_MODE:
        case FieldKind::PROMPT_TYPE:
        case FieldKind::ACCEL_KEY:
            if (const auto v = code(value, path, fieldSpec.kind)) {
                le::putS16(bytes, at, static_cast<std::int16_t>(*v));
            }
            return;
        case FieldKind::IO_FLAGS:
            ioFlags(value, path, bytes, at);
            return;
        case FieldKind::RECORD_TEXT:
            // The last byte of a record slot is reserved for the NUL, so a field of 31 bytes takes
            // 30 characters.
            text(value, path, layout::bytesOf(bytes, at), at.size - 1);
            return;
        case FieldKind::MENU_TEXT:
            // A menu slot may be filled to its last byte and then has no NUL.
            text(value, path, layout::bytesOf(bytes, at), at.size);
            return;
        case FieldKind::GROUP:
            // Hands down just the group's bytes, so the places in the group's schema count from
            // the start of the group and not of the record.
            fields(value, path, fieldSpec.members, layout::bytesOf(bytes, at));
            return;
        }
    }

    // An array of at most max elements; tells when it is not.
    bool array(const Json& value, const FieldPath& path, std::size_t max, const char* what) {
        if (!value.is_array()) {
            fault(path, std::string("must be an array of ") + what);
            return false;
        }
        // Exactly max elements are accepted. The test comes before any element is read, so an
        // array that is too long is refused whole.
        if (value.size() > max) {
            fault(path, "holds " + std::to_string(value.size()) + " " + what + ", more than the " +
                            std::to_string(max) + " the file can hold");
            return false;
        }
        return true;
    }

  private:
    const LocatedJson& doc_;
    std::vector<TextFault>& faults_;
};

void readVersion(TextReader& reader, const Json& value, const FieldPath& path) {
    // The type is tested first because get() throws on a value that is not a number, such as a
    // text.
    if (!value.is_number_integer() || value.get<std::int64_t>() != confman::CONFIG_FORMAT_VERSION) {
        reader.fault(path, "must be " + std::to_string(confman::CONFIG_FORMAT_VERSION) +
                               ", the version of the file confman reads");
    }
}

// The banner's size decides how the file stores its lines, so it must fit
// the line table before the lines are read.
bool bannerSizeFits(TextReader& reader, const confman::ConfigRecord& record,
                    const FieldPath& banner) {
    namespace rec = confman::record_layout;
    // Read back from the record, not from the JSON, so the check sees what was really stored. If
    // the height or width was refused earlier, this is the value that a new image starts with.
    const std::int16_t height = le::getS16(record.bytes(), rec::BANNER_HEIGHT);
    const std::int16_t width = le::getS16(record.bytes(), rec::BANNER_WIDTH);
    bool fits = true;
    // The height and the width are both checked before returning, so two bad sizes give two
    // faults.
    if (height < 0 || height > confman::MAX_BANNER_HEIGHT) {
        reader.fault(banner.member("height"), "must be from 0 to 25 for the banner lines");
        fits = false;
    }
    if (width < 0 || width > confman::MAX_BANNER_WIDTH) {
        reader.fault(banner.member("width"), "must be from 0 to 81 for the banner lines");
        fits = false;
    }
    return fits;
}

void readBannerLines(TextReader& reader, const Json& value, const FieldPath& path,
                     confman::ConfigImage& image) {
    namespace rec = confman::record_layout;
    const std::span<const std::uint8_t> record = image.record.bytes();
    // Relies on bannerSizeFits having passed: a height of -1 would become a huge size here, and
    // the loop below could run past the end of bannerLines.
    const auto height = static_cast<std::size_t>(le::getS16(record, rec::BANNER_HEIGHT));
    if (!value.is_array()) {
        reader.fault(path, "must be an array of texts");
        return;
    }
    // Fewer lines than the height are accepted, and the rest stay as the new image has them. With
    // a height of 3, two lines are fine and four are refused.
    if (value.size() > height) {
        reader.fault(path, "holds " + std::to_string(value.size()) +
                               " lines, more than the banner's height of " +
                               std::to_string(height));
        return;
    }
    const auto width = static_cast<std::size_t>(le::getS16(record, rec::BANNER_WIDTH));
    // Normally a line may fill the whole width, and then no NUL is stored within it. Only a width
    // equal to the full size of a stored line is lowered by one, which leaves the last byte free.
    const std::size_t limit = std::min(width, confman::BANNER_LINE_SIZE - 1);
    for (std::size_t line = 0; line < value.size(); ++line) {
        // The slot handed on is just the first width bytes of the line, so the bytes beyond the
        // width are not touched.
        reader.text(value[line], path.element(line),
                    std::span(image.bannerLines[line]).first(width), limit);
    }
}

// The limit of 32767 holds for the number of menus and again for the entries of each single menu.
constexpr std::size_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();

// Appends one menu to the image for each array element, with its header and then its entries. A
// faulty menu or entry is appended too and reading goes on, so later ones are still checked; the
// paths in the messages use the positions in the text.
void readMenus(TextReader& reader, const Json& value, const FieldPath& path,
               confman::ConfigImage& image) {
    if (!reader.array(value, path, MAX_COUNT, "menus")) {
        return;
    }
    for (std::size_t m = 0; m < value.size(); ++m) {
        const Json& menuText = value[m];
        const FieldPath menuPath = path.element(m);
        // The reference stays valid for this pass, because the next menu is appended only when the
        // loop comes round again.
        confman::Menu& menu = image.menus.emplace_back();
        // Starts as zeros, so a header field that is missing or refused stays 0. The bytes are
        // filled first and become a MenuTable only afterwards.
        std::array<std::uint8_t, confman::MenuTable::SIZE> header{};
        reader.fields(menuText, menuPath, menuTableSchema(), header, {ENTRIES_KEY});
        menu.header = confman::MenuTable(header);
        // Nothing needs telling here: fields() has already recorded a value that is no object or
        // has no entries. The menu stays in the image without entries.
        if (!menuText.is_object() || !menuText.contains(ENTRIES_KEY)) {
            continue;
        }
        const Json& entries = menuText[ENTRIES_KEY];
        const FieldPath entriesPath = menuPath.member(ENTRIES_KEY);
        if (!reader.array(entries, entriesPath, MAX_COUNT, "entries")) {
            continue;
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            // A fresh zeroed array for each entry, so nothing carries over from the entry before.
            std::array<std::uint8_t, confman::CmdMenu::SIZE> entry{};
            reader.fields(entries[e], entriesPath.element(e), cmdMenuSchema(), entry);
            menu.entries.emplace_back(entry);
        }
    }
}

} // namespace

// Parses the text, then fills a new image from it: version, record fields, banner lines, menus.
// Returns true only when no fault was found. On a syntax error there is a single fault and the
// image is left untouched; on any later fault the image is partly filled and must not be used as a
// configuration.
bool configFromText(std::string_view text, confman::ConfigImage& image,
                    std::vector<TextFault>& faults) {
    faults.clear();
    LocatedJson doc;
    TextFault syntax;
    if (!readLocatedJson(text, doc, syntax)) {
        faults.push_back(syntax);
        return false;
    }

    // Whatever the caller's image held is dropped, so readMenus appends to an image without the
    // caller's old menus.
    image = confman::ConfigImage();
    TextReader reader(doc, faults);
    const FieldPath top;
    const Json& root = doc.root;
    // The result is not needed, as each step below asks for its own member and a missing one is
    // recorded here.
    reader.checkMembers(root, top, configRecordSchema(),
                        {VERSION_KEY, BANNER_LINES_KEY, MENUS_KEY});
    if (root.is_object()) {
        if (root.contains(VERSION_KEY)) {
            readVersion(reader, root[VERSION_KEY], top.member(VERSION_KEY));
        }
        // The top level calls one() for each field instead of fields(), with the whole record as
        // the bytes. This loop must finish before the banner lines are read, since it stores the
        // height and width they depend on.
        for (const FieldSpec& fieldSpec : configRecordSchema()) {
            const std::string key(fieldSpec.name);
            if (root.contains(key)) {
                reader.one(root[key], top.member(fieldSpec.name), fieldSpec, image.record.bytes());
            }
        }
        // The size check stands first in the condition so that a bad size is told even when the
        // text has no banner lines. When it fails, the lines are skipped, as they could not be
        // placed.
        if (bannerSizeFits(reader, image.record, top.member("banner")) &&
            root.contains(BANNER_LINES_KEY)) {
            readBannerLines(reader, root[BANNER_LINES_KEY], top.member(BANNER_LINES_KEY), image);
        }
        if (root.contains(MENUS_KEY)) {
            readMenus(reader, root[MENUS_KEY], top.member(MENUS_KEY), image);
        }
    }

    // Faults were found in the order of the checks, for instance missing members before bad
    // values. Sorting by line lets the user go through the text from top to bottom, and the stable
    // sort keeps faults of one line in the order they were found.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const TextFault& a, const TextFault& b) { return a.line < b.line; });
    return faults.empty();
}

} // namespace j6cfg
