// A configuration screen as data: its texts and its fields, each field
// bound to where its value lives in the configuration record. One engine
// (screen_engine.h) runs every table.
//
// Rows and columns count inside the standard form's border: row r, column
// c of a table is screen row r + 1, column c + 1.
#pragma once

#include "common/record_layout.h"
#include "confman/kit/attributes.h"

#include <cstdint>
#include <optional>
#include <span>

namespace confman {

using layout::RecordField;

// What the user sees in a field and how it edits.
enum class FieldKind {
    FORE_COLOR,     // foreColorList, stepped with F2 / Shift-F2
    BACK_COLOR,     // backColorList
    BORDER_TYPE,    // borderTypeList
    ON_OFF,         // onOffList
    MENU_MODE,      // menuModeList
    INTERFACE_MODE, // interfaceModeList
    NUMBER,         // a 16-bit integer, typed as digits
    TEXT,           // a text, typed
};

// How the value is kept in the record.
enum class StoredAs {
    BYTE, // one byte (a colour)
    WORD, // a 16-bit word (a number, a border type, a mode)
    TEXT, // a NUL-terminated text slot: at most its size less one characters
    FLAG, // bits of a bit word: shown from `bit`, stored into all of `bits`
};

struct StoredValue {
    RecordField at; // offset within the screen's record
    StoredAs as;
    std::uint16_t bit = 0;  // FLAG: the bit the field shows
    std::uint16_t bits = 0; // FLAG: the bits its value sets or clears
    // Further places that receive the same value on accept (their old
    // values are not shown).
    std::span<const RecordField> alsoAt = {};
};

// Fields that only some screens of a shared table offer.
enum class Offer { ALWAYS, WHEN_BORDER_TYPE, WHEN_SCROLL_SIZE };

struct FieldRangeSpec {
    std::int16_t minimum;
    std::int16_t maximum;
};

struct ScreenField {
    int row;
    int column;
    const char* label; // nullptr: no label, the field starts at `column`
    FieldKind kind;
    int width;
    StoredValue value;
    const char* prompt;
    const char* help;
    std::optional<FieldRangeSpec> range = std::nullopt;
    Offer offer = Offer::ALWAYS;
};

struct ScreenText {
    int row;
    int column;
    const char* text;
    int attr = kit::ATTR_HEADING; // section headings; plain texts use ATTR_FORM
};

struct ScreenLayout {
    std::span<const ScreenText> texts;
    std::span<const ScreenField> fields; // in cursor order
};

// What a screen shares with the layout it runs: its title and which of the
// optional fields it offers.
struct ScreenOptions {
    const char* title;
    bool offersBorderType = false;
    bool offersScrollSize = false;
    // The preview (F8) of the screen: the part of the shell's screen the
    // screen edits, marked ("answerWindow"), and the overlay it shows first
    // ("file-box"); "" for none.
    const char* previewRect = "";
    const char* previewOverlay = "";
};

} // namespace confman
