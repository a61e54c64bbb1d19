/*
 * Turns two constant tables into form fields. addHeaderFields and addEntryFields pass their table
 * to addItemFields, which has addItemField create each field and then sets its prompt and help. A
 * table row names its buffer by pointer to member, so the table is tied to no particular buffers
 * object, and the member's type selects text, choice or number handling.
 */
#include "confman/menu_editor/editor_forms.h"

#include "confman/forms/form_driver.h"
#include "confman/menu_editor/editor_texts.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace confman {

namespace {

template <class Buffers>
struct FieldSpec {
    int row; // of the label, inside the form
    int column;
    std::string_view label; // the field starts one column after it
    int width;
    // A text, a choice of a list or a number (with its range).
    std::variant<std::string Buffers::*, ChoiceBuffer Buffers::*, std::int16_t Buffers::*> buffer;
    std::string_view prompt;
    std::string_view help;
    confman::FieldRange range{};
};

template <class Buffers>
kit::Field* addItemField(kit::Form& form, const FieldSpec<Buffers>& item, Buffers& buffers) {
    // The lambda is compiled once for each pointer type in the variant, so the branches are chosen
    // at compile time and each one only has to fit its own buffer type.
    return std::visit(
        [&](auto member) -> kit::Field* {
            auto& buffer = buffers.*member;
            using Buffer = std::remove_reference_t<decltype(buffer)>;
            if constexpr (std::is_same_v<Buffer, std::string>) {
                return confman::addLabelledField(form, item.row, item.column, item.label,
                                                 kit::picture('X', item.width), buffer);
            } else if constexpr (std::is_same_v<Buffer, ChoiceBuffer>) {
                kit::Field* field =
                    confman::addLabelledField(form, item.row, item.column, item.label,
                                              kit::picture('X', item.width), buffer.name());
                // The field edits the name string inside the ChoiceBuffer; attach then adds the
                // stepping keys, which needs a field that was really created.
                if (field != nullptr) {
                    buffer.attach(*field);
                }
                return field;
            } else {
                // Whatever is neither a string nor a ChoiceBuffer lands here, so a new kind of
                // buffer needs a branch of its own above.
                kit::Field* field = confman::addLabelledField(
                    form, item.row, item.column, item.label, kit::picture('9', item.width), buffer);
                if (field != nullptr) {
                    // The field gets a pointer to the range, not a copy. It stays valid because
                    // the tables are static; a FieldSpec built on the stack would not do.
                    field->setUserData(&item.range);
                    field->setValidator(confman::checkNumberRange);
                }
                return field;
            }
        },
        item.buffer);
}

template <class Buffers>
void addItemFields(kit::Form& form, std::span<const FieldSpec<Buffers>> items, Buffers& buffers) {
    for (const FieldSpec<Buffers>& item : items) {
        // A null field only skips its own prompt and help; the loop goes on with the next row.
        if (kit::Field* field = addItemField(form, item, buffers)) {
            field->setPrompt(std::string(item.prompt));
            field->setHelp(std::string(item.help));
        }
    }
}

using namespace editor_text;
using H = HeaderBuffers;
using E = EntryBuffers;

const FieldSpec<H> HEADER_FIELDS[] = {
    {0, 1, "Title:", 30, &H::title, MENU_TITLE_PROMPT, MENU_TITLE_HELP},
    {0, 39, "Accelerator Key:", 10, &H::accelKey, ACCEL_KEY_PROMPT, MENU_ACCEL_KEY_HELP},
    {0, 67, "Column:", 2, &H::column, COLUMN_PROMPT, COLUMN_HELP, {0, 79}},
};

// The label columns make the colons line up at column 16: 6 + 11 - 1 for "Menu Entry:", 1 + 16 - 1
// for "Accelerator Key:". The prompt's label is empty because its field has a row to itself.
const FieldSpec<E> ENTRY_FIELDS[] = {
    {0, 6, "Menu Entry:", 30, &E::title, MENU_TITLE_PROMPT, ENTRY_TITLE_HELP},
    {1, 5, "Prompt Type:", 14, &E::promptType, PROMPT_TYPE_PROMPT, PROMPT_TYPE_HELP},
    {3, 3, "", 65, &E::prompt, PROMPT_TEXT_PROMPT, PROMPT_TEXT_HELP},
    {4, 5, "J.6 Command:", 30, &E::command, COMMAND_PROMPT, COMMAND_HELP},
    {5, 1, "Accelerator Key:", 10, &E::accelKey, ACCEL_KEY_PROMPT, ENTRY_ACCEL_KEY_HELP},
};

} // namespace

void addHeaderFields(kit::Form& form, HeaderBuffers& buffers) {
    addItemFields<H>(form, HEADER_FIELDS, buffers);
}

void addEntryFields(kit::Form& form, EntryBuffers& buffers) {
    // Stands one row above its field and ends at column 16 like the other labels.
    form.addText(2, 10, "Prompt:");
    addItemFields<E>(form, ENTRY_FIELDS, buffers);
}

} // namespace confman
