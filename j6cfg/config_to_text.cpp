// From the image to the text form.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/menu_choices.h"
#include "config_file/record_schema.h"
#include "config_file/screen_choices.h"
#include "config_file/value_names.h"
#include "j6cfg/config_text.h"
#include "j6cfg/slot_text.h"

#include <algorithm>

namespace j6cfg {

namespace {

using Bytes = std::span<const std::uint8_t>;

// A code by its name in list, or as a number when the list has no name for it.
Json named(confman::ChoiceList list, int code) {
    if (const auto name = nameOf(list, code)) {
        return std::string(*name);
    }
    return code;
}

// Turns each listed bit into a true or false member and collects the rest as one number, so no set
// bit is lost. If the list had only bits 0 and 1, flags 5 would give true, false and, since 5 & ~3
// is 4, a remainder of 4. A remainder of zero adds no member.
Json ioFlagsToJson(std::uint16_t flags) {
    Json out = Json::object();
    std::uint16_t named = 0;
    for (const IoFlagBit& bit : ioFlagBits()) {
        out[std::string(bit.name)] = ((flags >> bit.bit) & 1u) != 0;
        named = static_cast<std::uint16_t>(named | 1u << bit.bit);
    }
    if (const std::uint16_t other = flags & ~named) {
        out[std::string(OTHER_BITS_KEY)] = other;
    }
    return out;
}

// Declared ahead because fieldToJson and fieldsToJson call each other: a group's members are
// fields again.
Json fieldsToJson(Bytes bytes, Schema schema);

// The place in fieldSpec counts from the start of bytes. A GROUP therefore passes down only its
// own part of the record, and its members' places count from the start of the group.
Json fieldToJson(Bytes bytes, const FieldSpec& fieldSpec) {
    const layout::RecordField& at = fieldSpec.place;
    switch (fieldSpec.kind) {
    case FieldKind::WORD:
        return le::getS16(bytes, at);
    case FieldKind::FORE_COLOR:
        return named(confman::foreColorList, le::get8(bytes, at));
    case FieldKind::BACK_COLOR:
        return named(confman::backColorList, le::get8(bytes, at));
    case FieldKind::BORDER_TYPE:
        return named(borderTypeNames, le::getS16(bytes, at));
    case FieldKind::INTERFACE_MODE:
        return named(confman::interfaceModeList, le::getS16(bytes, at));
    case FieldKind::IO_FLAGS:
        // Read unsigned, unlike the words above, so that the top bit is a flag and not a sign.
        return ioFlagsToJson(le::get16(bytes, at));
    case FieldKind::RECORD_TEXT:
        // A record text may use all but one byte of its slot, a menu text the whole of it: in a
        // slot of 10 bytes, 9 against 10.
        return slotToJson(layout::bytesOf(bytes, at), at.size - 1);
    case FieldKind::MENU_TEXT:
        return slotToJson(layout::bytesOf(bytes, at), at.size);
    case FieldKind::PROMPT_TYPE:
        return named(confman::promptTypeList, le::getS16(bytes, at));
    case FieldKind::ACCEL_KEY:
        return named(confman::accelKeyList, le::getS16(bytes, at));
    case FieldKind::GROUP:
        return fieldsToJson(layout::bytesOf(bytes, at), fieldSpec.members);
    }
    return nullptr;
}

Json fieldsToJson(Bytes bytes, Schema schema) {
    Json out = Json::object();
    for (const FieldSpec& fieldSpec : schema) {
        // Json is an ordered type, so the members stand in the text in the order of the schema.
        out[std::string(fieldSpec.name)] = fieldToJson(bytes, fieldSpec);
    }
    return out;
}

// The lines the file stores: `height` lines, `width` bytes of each; a line of
// the full 81 bytes holds 80 characters and its NUL.
Json bannerLinesToJson(const confman::ConfigImage& image) {
    Json lines = Json::array();
    if (!confman::bannerSizeFits(image.record)) {
        return lines; // no file holds such a banner, nor its lines
    }
    namespace rec = confman::record_layout;
    const std::int16_t height = le::getS16(image.record.bytes(), rec::BANNER_HEIGHT);
    // A negative width becomes 0 before the cast, which would otherwise turn -1 into a huge length
    // for first() below.
    const auto width = static_cast<std::size_t>(
        std::max<std::int16_t>(le::getS16(image.record.bytes(), rec::BANNER_WIDTH), 0));
    // A width of 81 gives a limit of 80, while a width of 40 stays 40.
    const std::size_t limit = std::min(width, confman::BANNER_LINE_SIZE - 1);
    for (std::int16_t line = 0; line < height; ++line) {
        const confman::BannerLine& bytes = image.bannerLines[static_cast<std::size_t>(line)];
        lines.push_back(slotToJson(Bytes(bytes).first(width), limit));
    }
    return lines;
}

Json menusToJson(const confman::ConfigImage& image) {
    Json menus = Json::array();
    for (const confman::Menu& menu : image.menus) {
        Json out = fieldsToJson(menu.header.bytes(), menuTableSchema());
        // entries points into out, so add no other key to out while it is in use: an ordered
        // object keeps its members in a vector, and a new one could move them. Moving out into
        // menus has to wait until the entries are filled.
        Json& entries = out[ENTRIES_KEY] = Json::array();
        for (const confman::CmdMenu& entry : menu.entries) {
            entries.push_back(fieldsToJson(entry.bytes(), cmdMenuSchema()));
        }
        menus.push_back(std::move(out));
    }
    return menus;
}

} // namespace

Json configToJson(const confman::ConfigImage& image) {
    Json out = Json::object();
    out[VERSION_KEY] = confman::CONFIG_FORMAT_VERSION;
    // Held in a variable because items() only refers to the object. The loop then moves the
    // record's fields up to the top level, beside the version, the banner lines and the menus, so
    // their names must not clash with those keys.
    Json record = fieldsToJson(image.record.bytes(), configRecordSchema());
    for (auto& [key, value] : record.items()) {
        out[key] = std::move(value);
    }
    out[BANNER_LINES_KEY] = bannerLinesToJson(image);
    out[MENUS_KEY] = menusToJson(image);
    return out;
}

std::string configToText(const confman::ConfigImage& image) {
    // dump() throws on a string that is not valid UTF-8, so the strings built above have to be.
    return configToJson(image).dump(2) + "\n";
}

} // namespace j6cfg
