#include "confman/forms/form_driver.h"

#include "confman/kit/key_codes.h"
#include "confman/kit/kit.h"

#include <algorithm>

namespace confman {

using namespace kit;

void FieldKeyTable::bindChoice(int slot, ChoiceList list) {
    if (slot > 0 && slot < SLOT_COUNT) {
        slots[static_cast<std::size_t>(slot)] = FieldKeySlot{KEY_ACTION_CHOICE, list, {}, 0};
    }
}

void FieldKeyTable::bindHandler(int slot, FieldKeyHandler handler, std::int16_t argument) {
    if (slot > 0 && slot < SLOT_COUNT) {
        slots[static_cast<std::size_t>(slot)] =
            FieldKeySlot{KEY_ACTION_HANDLER, {}, std::move(handler), argument};
    }
}

std::string_view stepChoice(ChoiceList list, std::string_view current, bool forward) {
    if (list.empty()) {
        return {};
    }
    const auto found = std::find_if(list.begin(), list.end(),
                                    [current](const auto& entry) { return entry.name == current; });
    if (found == list.end()) {
        return forward ? list.front().name : list.back().name;
    }
    if (forward) {
        const auto next = found + 1;
        return next == list.end() ? list.front().name : next->name;
    }
    return found == list.begin() ? list.back().name : (found - 1)->name;
}

void makeChoiceField(Field& field, FieldKeyTable& table, ChoiceList list) {
    field.setProtected(true);
    table.bindChoice(2, list);
    field.setUserData(&table);
}

namespace {

// The slot and direction of a function key's stop code: F1-F10 forward,
// Shift-F1 - Shift-F10 backward; slot 0 for any other code.
struct FunctionKey {
    int slot = 0;
    bool forward = true;
};

FunctionKey functionKeyOf(int stopCode) {
    for (int k = 1; k <= 10; ++k) {
        if (stopCode == key::functionKey(k)) {
            return {k, true};
        }
        if (stopCode == key::shiftFunctionKey(k)) {
            return {k, false};
        }
    }
    return {};
}

} // namespace

bool runForm(Form& form, int n) {
    Kit& kit = form.kit();
    if (form.fieldCount() == 0) {
        return false;
    }
    while (true) {
        if (kit.formStopCode == STOP_ABANDON) {
            return false;
        }
        n = std::clamp(n, 0, form.fieldCount() - 1);
        kit.currentFieldIndex = n;
        const int start = n;
        Field& field = form.field(start);
        const int stop = form.edit(n);

        if (stop == STOP_NEXT && n == start && start == form.fieldCount() - 1) {
            kit.currentFieldIndex = 0;
            return true;
        }
        if (const FunctionKey fk = functionKeyOf(stop); fk.slot != 0) {
            n = start; // the key acts on the field where it was pressed
            if (FieldKeyTable* table = field.userData<FieldKeyTable>()) {
                const FieldKeySlot& slot = table->slots[static_cast<std::size_t>(fk.slot)];
                if (slot.action == KEY_ACTION_CHOICE) {
                    field.store(stepChoice(slot.list, field.text(), fk.forward));
                    table->choiceStepped = true;
                } else if (slot.action == KEY_ACTION_HANDLER && slot.handler) {
                    const std::int16_t result = slot.handler(slot.argument);
                    if (result != 0) {
                        kit.formStopCode = result;
                        return false;
                    }
                }
            }
        }
        if (stop == STOP_ACCEPT || stop == STOP_ABANDON) {
            return false;
        }
    }
}

int showFieldHelp(Kit& kit) {
    Field* field = kit.currentField();
    if (field == nullptr || field->help().empty()) {
        kit.beep();
        return STAY_IN_FIELD;
    }
    kit.hideCursor();
    Window& box = kit.helpBox();
    box.open();
    box.printWrapped(field->help());
    kit.showPrompt(HELP_EXIT_TEXT);
    while (kit.readKey() != key::ESC) {
        kit.beep();
    }
    box.close();
    kit.showCursor();
    if (field->prompt().empty()) {
        kit.hidePrompt();
    } else {
        kit.showPrompt(field->prompt());
    }
    return STAY_IN_FIELD;
}

std::string rangeMessage(const FieldRange& range) {
    return "Number must be from " + std::to_string(range.minimum) + " to " +
           std::to_string(range.maximum) + ".";
}

bool checkNumberRange(Field& field) {
    const j6::Result<std::int16_t> value = parseFieldNumber(field.text());
    if (!value) {
        field.form().kit().showError(value.error());
        return false;
    }
    const FieldRange* range = field.userData<const FieldRange>();
    if (range == nullptr || (*value >= range->minimum && *value <= range->maximum)) {
        return true;
    }
    field.form().kit().showError(rangeMessage(*range));
    return false;
}

namespace {

// A picture is one character repeated: its length is the field's width.
bool pictureOf(std::string_view picture, char c) {
    return !picture.empty() && picture.find_first_not_of(c) == std::string_view::npos;
}

template <class Buffer>
Field* addLabelled(Form& form, int row, int column, std::string_view label,
                   std::string_view picture, char pictureChar, Buffer& buffer) {
    if (!pictureOf(picture, pictureChar)) {
        return nullptr;
    }
    const int fieldColumn = column + static_cast<int>(label.size()) + 1;
    Field* field = form.addField(row, fieldColumn, static_cast<int>(picture.size()), buffer);
    if (field != nullptr && !label.empty()) {
        form.addText(row, column, std::string(label));
    }
    return field;
}

} // namespace

Field* addLabelledField(Form& form, int row, int column, std::string_view label,
                        std::string_view picture, std::string& buffer) {
    return addLabelled(form, row, column, label, picture, 'X', buffer);
}

Field* addLabelledField(Form& form, int row, int column, std::string_view label,
                        std::string_view picture, std::int16_t& buffer) {
    return addLabelled(form, row, column, label, picture, '9', buffer);
}

FormKeyTable standardFormKeys(FormKeyHandler preview) {
    using A = FormKeyAction;
    FormKeyTable keys{
        {key::F1, A::CALL_HANDLER, showFieldHelp},
        {key::F2, A::END_EDIT},
        {key::SHIFT_F2, A::END_EDIT},
        {key::F3, A::END_EDIT},
        {key::F4, A::END_EDIT},
        {key::F5, A::CLEAR_FIELD},
        {key::F6, A::CLEAR_TO_END},
        {key::F10, A::ACCEPT},
        {key::ESC, A::ACCEPT},
        {key::PGDN, A::NEXT_FIELD},
        {key::DOWN, A::NEXT_FIELD},
        {key::ENTER, A::NEXT_FIELD},
        {key::PGUP, A::PREVIOUS_FIELD},
        {key::UP, A::PREVIOUS_FIELD},
        {key::LEFT, A::CURSOR_LEFT},
        {key::RIGHT, A::CURSOR_RIGHT},
        {key::INS, A::TOGGLE_INSERT},
        {key::DEL, A::DELETE_CHAR},
        {key::BACKSPACE, A::BACKSPACE},
    };
    if (preview) {
        keys.push_back({key::F8, A::CALL_HANDLER, std::move(preview)});
    }
    return keys;
}

} // namespace confman
