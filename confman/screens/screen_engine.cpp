/*
 * Runs a configuration screen described by tables: it reads the offered fields from a span of
 * record bytes into buffers, builds a form on those buffers, and writes them back only when the
 * form is accepted. The preview takes another path: while the form runs, its draft reads the text
 * each field shows and stores it in a copy of the image, leaving the record alone. Both paths end
 * in storeValue, so the preview and an accepted screen turn text into bytes by the same rules. The
 * buffers must stay in place until the form is gone, since fields and draft refer to them.
 */
#include "confman/screens/screen_engine.h"

#include "common/le_bytes.h"
#include "config_file/choice_list.h"
#include "config_file/config_image.h"
#include "config_file/screen_choices.h"
#include "config_file/text_slot.h"
#include "confman/forms/form_driver.h"
#include "confman/hint_line.h"
#include "confman/kit/bar_menu.h"
#include "confman/preview/preview_draft.h"
#include "confman/screens/screen_texts.h"

#include <cassert>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace confman {

namespace {

// Number and text fields have no list and get an empty one, so callers separate them first.
ChoiceList listOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::FORE_COLOR:
        return foreColorList;
    case FieldKind::BACK_COLOR:
        return backColorList;
    case FieldKind::BORDER_TYPE:
        return borderTypeList;
    case FieldKind::ON_OFF:
        return onOffList;
    case FieldKind::MENU_MODE:
        return menuModeList;
    case FieldKind::INTERFACE_MODE:
        return interfaceModeList;
    case FieldKind::NUMBER:
    case FieldKind::TEXT:
        break;
    }
    return {};
}

// A new kind counts as a choice unless it is excluded here, and then needs its list in listOf.
bool isChoice(FieldKind kind) {
    return kind != FieldKind::NUMBER && kind != FieldKind::TEXT;
}

// A field that is not offered gets no FieldState, so its stored bytes are neither read nor
// rewritten by this screen.
bool offered(const ScreenField& field, const ScreenOptions& options) {
    switch (field.offer) {
    case Offer::ALWAYS:
        return true;
    case Offer::WHEN_BORDER_TYPE:
        return options.offersBorderType;
    case Offer::WHEN_SCROLL_SIZE:
        return options.offersScrollSize;
    }
    return false;
}

// The stored number of a byte, word or flag.
int readNumber(std::span<const std::uint8_t> record, const StoredValue& v) {
    switch (v.as) {
    case StoredAs::BYTE:
        return le::get8(record, v.at);
    case StoredAs::WORD:
        return le::getS16(record, v.at);
    case StoredAs::FLAG:
        // Gives 1 or 0 whatever the position of the bit, so that a flag can be looked up in a
        // choice list by code. Reading tests v.bit, while writing changes all of v.bits.
        return (le::get16(record, v.at) & v.bit) != 0 ? 1 : 0;
    case StoredAs::TEXT:
        break;
    }
    return 0;
}

// The place is passed apart from v because one value may go to several places; from v only the
// flag bits are used.
void writeNumber(std::span<std::uint8_t> record, StoredAs as, RecordField at, const StoredValue& v,
                 int number) {
    switch (as) {
    case StoredAs::BYTE:
        le::put8(record, at, static_cast<std::uint8_t>(number));
        break;
    case StoredAs::WORD:
        le::putS16(record, at, static_cast<std::int16_t>(number));
        break;
    case StoredAs::FLAG: {
        const std::uint16_t word = le::get16(record, at);
        // The other bits of the word belong to other settings and stay: with bits 0x0003, a word
        // of 0x0005 becomes 0x0007 for on and 0x0004 for off.
        le::put16(record, at,
                  static_cast<std::uint16_t>(number != 0 ? word | v.bits : word & ~v.bits));
        break;
    }
    case StoredAs::TEXT:
        break;
    }
}

// A field's buffers and the data its kit field refers to, for as long as the form lives.
struct FieldState {
    // Points into the layout's table, which must outlive the form.
    const ScreenField* entry;
    // What the field edits: the text itself, or for a choice the name of the stored code.
    std::string text;
    std::int16_t number = 0;
    confman::FieldKeyTable keys;
    confman::FieldRange range;
    // Null until addToForm has run, and still null if the form did not take the field.
    kit::Field* field = nullptr;
};

void fill(FieldState& state, std::span<const std::uint8_t> record) {
    const ScreenField& entry = *state.entry;
    if (entry.value.as == StoredAs::TEXT) {
        state.text = readRecordText(record, entry.value.at);
    } else if (entry.kind == FieldKind::NUMBER) {
        state.number = static_cast<std::int16_t>(readNumber(record, entry.value));
    } else {
        // A stored code that is not in the list shows as empty text; storeValue relies on this to
        // leave such a code alone.
        state.text = std::string(choiceName(listOf(entry.kind), readNumber(record, entry.value)));
    }
}

void addToForm(kit::Form& form, FieldState& state) {
    const ScreenField& entry = *state.entry;
    const bool number = entry.kind == FieldKind::NUMBER;
    const std::string picture = kit::picture(number ? '9' : 'X', entry.width);
    kit::Field* field = nullptr;
    if (entry.label == nullptr) {
        field = number ? form.addField(entry.row, entry.column, entry.width, state.number)
                       : form.addField(entry.row, entry.column, entry.width, state.text);
    } else if (number) {
        field = confman::addLabelledField(form, entry.row, entry.column, entry.label, picture,
                                          state.number);
    } else {
        field = confman::addLabelledField(form, entry.row, entry.column, entry.label, picture,
                                          state.text);
    }
    assert(field != nullptr && "a screen table's field must fit the standard form");
    state.field = field;
    // The assert above vanishes in a build with NDEBUG; the field is then left out, and its buffer
    // still holds the value read from the record.
    if (field == nullptr) {
        return;
    }
    field->setPrompt(entry.prompt);
    field->setHelp(entry.help);
    if (isChoice(entry.kind)) {
        confman::makeChoiceField(*field, state.keys, listOf(entry.kind));
    } else if (entry.range) {
        state.range = confman::FieldRange{entry.range->minimum, entry.range->maximum};
        // The field gets a pointer to the range inside this state, so the state may not move while
        // the form exists.
        field->setUserData(&state.range);
        field->setValidator(confman::checkNumberRange);
    } else if (entry.value.as == StoredAs::TEXT) {
        // Typing stops where the slot does (its size less the terminator).
        field->setMaxLength(static_cast<int>(entry.value.at.size) - 1);
    }
}

// Stores one field's value (its text, or its number for a number field).
void storeValue(const ScreenField& entry, const std::string& text, std::int16_t number,
                std::span<std::uint8_t> record) {
    const StoredValue& v = entry.value;
    // Writes the main place and then the further ones the entry lists, so that copies of one
    // setting stay equal.
    auto store = [&](auto&& write) {
        write(v.at);
        for (const RecordField& also : v.alsoAt) {
            write(also);
        }
    };
    if (v.as == StoredAs::TEXT) {
        store([&](RecordField at) { writeRecordText(record, at, text); });
        return;
    }
    int value = number;
    if (isChoice(entry.kind)) {
        // Choices travel as names and are turned back into codes only here; the list's end code
        // means no entry matched and must not reach the record.
        value = choiceCode(listOf(entry.kind), text);
        if (value == CHOICE_END_CODE) {
            return; // still the empty text of a code the list lacks: keep that code
        }
    }
    store([&](RecordField at) { writeNumber(record, v.as, at, v, value); });
}

void copyBack(const FieldState& state, std::span<std::uint8_t> record) {
    storeValue(*state.entry, state.text, state.number, record);
}

// The value a field shows now (typed, not yet stored), over record. False,
// storing nothing, when a number does not parse or is out of its range.
bool storeShownValue(const FieldState& state, std::span<std::uint8_t> record) {
    if (state.field == nullptr) {
        return true;
    }
    const ScreenField& entry = *state.entry;
    // The shown text is read, not the state's buffer, because a value still being typed may not
    // have reached the buffer.
    const std::string shown = state.field->text();
    if (entry.kind != FieldKind::NUMBER) {
        storeValue(entry, shown, 0, record);
        return true;
    }
    // With a range of 1 to 24, "12" is stored, while "30" gives false and leaves the value already
    // in the record.
    const j6::Result<std::int16_t> number = kit::parseFieldNumber(shown);
    if (!number ||
        (entry.range && (*number < entry.range->minimum || *number > entry.range->maximum))) {
        return false;
    }
    storeValue(entry, {}, *number, record);
    return true;
}

// The fields' current values over a copy of the image whose record holds
// `record` (the bytes the screen edits).
PreviewDraft draftOf(const std::deque<FieldState>& states, std::span<std::uint8_t> record,
                     const ScreenOptions& options) {
    PreviewDraft draft;
    draft.marked = options.previewRect;
    draft.overlay = options.previewOverlay;
    // Holds states by reference and the record as a span, so the draft may be used only while
    // runScreen's locals and the edited bytes exist.
    draft.apply = [&states, record](const ConfigImage& live, ConfigImage& copy) {
        std::vector<std::string> notTaken;
        const std::span<const std::uint8_t> liveBytes = live.record.bytes();
        const std::uint8_t* start = liveBytes.data();
        // The record might lie outside the image, and the built-in < gives no dependable order for
        // pointers into different arrays; std::less does.
        const std::less<const std::uint8_t*> before;
        if (before(record.data(), start) ||
            before(start + liveBytes.size(), record.data() + record.size())) {
            return notTaken; // not the image's record: nothing to draw over it
        }
        // The copy has the same layout, so the distance found in the live image applies to it: a
        // record that starts 200 bytes in is drawn 200 bytes into the copy.
        const auto offset = static_cast<std::size_t>(record.data() - start);
        const std::span<std::uint8_t> target = copy.record.bytes().subspan(offset, record.size());
        for (const FieldState& state : states) {
            if (!storeShownValue(state, target)) {
                notTaken.emplace_back(state.entry->label != nullptr ? state.entry->label
                                                                    : "a field");
            }
        }
        return notTaken;
    };
    return draft;
}

} // namespace

int runScreen(kit::Kit& kit, std::span<std::uint8_t> record, const ScreenLayout& layout,
              const ScreenOptions& options) {
    // A deque does not move its elements as it grows, so the addresses given to the form stay
    // valid. It is declared before the form and therefore destroyed after it.
    std::deque<FieldState> states;
    for (const ScreenField& entry : layout.fields) {
        if (offered(entry, options)) {
            fill(states.emplace_back(FieldState{&entry, {}, 0, {}, {}}), record);
        }
    }

    kit::Form form(kit);
    form.setSavesUnder(true);
    form.addCentredText(1, options.title, kit::ATTR_FORM);
    form.addCentredText(3, HINT_TEXT, kit::ATTR_HINT);
    for (const ScreenText& text : layout.texts) {
        form.addText(text.row, text.column, text.text, text.attr);
    }
    for (FieldState& state : states) {
        addToForm(form, state);
    }
    PreviewDraft draft = draftOf(states, record, options);
    form.setUserData(&draft);

    // Cleared first, so that a code left by an earlier form cannot pass for an accept of this one.
    kit.formStopCode = 0;
    while (confman::runForm(form, 0)) {
    }
    // Any other way out leaves the record as it was, since typing has changed only the buffers.
    if (kit.formStopCode == kit::STOP_ACCEPT) {
        for (const FieldState& state : states) {
            copyBack(state, record);
        }
    }
    kit.formStopCode = 0;
    form.remove();
    kit.hideCursor();
    return kit::STAY_IN_MENU;
}

} // namespace confman
