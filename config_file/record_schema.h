// The fields of the configuration file's records as the text form names
// them: each with its place in its record (the layout headers of
// confman/config) and the kind of value it holds. The dump and the load walk
// these tables, so a field is described once for both directions.
#pragma once

#include "common/record_layout.h"

#include <span>
#include <string_view>

namespace j6cfg {

enum class FieldKind {
    WORD,           // a signed word, as a number
    FORE_COLOR,     // a colour byte, by foreground colour name
    BACK_COLOR,     // a colour byte, by background colour name
    BORDER_TYPE,    // a word, by border type name
    INTERFACE_MODE, // a word, by interface mode name
    IO_FLAGS,       // the bit word of switches
    RECORD_TEXT,    // a record text slot: at most size - 1 characters
    MENU_TEXT,      // a menu text slot: up to size characters
    PROMPT_TYPE,    // a word, by prompt type name
    ACCEL_KEY,      // a word, by accelerator key name
    GROUP,          // a sub-record: an object of its own fields
};

struct FieldSpec {
    std::string_view name;     // as in docs/config-file.md
    layout::RecordField place; // within the enclosing record
    FieldKind kind;
    std::span<const FieldSpec> members{}; // for a Group: its fields, placed within it
};

using Schema = std::span<const FieldSpec>;

// The ConfigRecord's fields, in file order. The banner's four unused bytes
// are not among them: they are written as zero.
Schema configRecordSchema();

// A MenuTable's fields without its reference bytes and its entry count,
// which the file writer fills in from the menu's entries.
Schema menuTableSchema();

// A CmdMenu's fields: all of its bytes.
Schema cmdMenuSchema();

// The bits of the ioFlags word that have names in the text form.
struct IoFlagBit {
    std::string_view name;
    unsigned bit;
};
std::span<const IoFlagBit> ioFlagBits();

// The members of the text form beside the record's fields: the version
// word, the banner lines, the menus and, in each menu, its entries.
inline constexpr const char* VERSION_KEY = "version";
inline constexpr const char* BANNER_LINES_KEY = "bannerLines";
inline constexpr const char* MENUS_KEY = "menus";
inline constexpr const char* ENTRIES_KEY = "entries";

// The key under which the ioFlags bits without a name are kept.
inline constexpr std::string_view OTHER_BITS_KEY = "otherBits";

} // namespace j6cfg
