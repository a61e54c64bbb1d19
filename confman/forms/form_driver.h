// The form driver that every form of the program runs on: runForm, the
// per-field key tables (choice lists and handlers on F2, Shift-F2, F3, F4),
// F1 help, the range check of number fields, labelled fields and the form
// key table the program installs in the kit. It sits above the kit, which
// edits one field at a time and knows nothing of the configuration's choice
// lists.
//
// How to use it, on top of the kit's form.h:
//
//   std::string colour{confman::choiceName(list, stored)};
//   std::int16_t row = stored;
//   confman::FieldKeyTable colourKeys;        // lives as long as the form
//   confman::FieldRange rowRange{0, 23};
//   kit::Form form(kit);
//   kit::Field* f = confman::addLabelledField(form, 7, 2, "Foreground Color:",
//                                             kit::picture('X', 15), colour);
//   confman::makeChoiceField(*f, colourKeys, list); // protected, F2 / Shift-F2 step
//   f->setPrompt("..."); f->setHelp("...");
//   kit::Field* r = confman::addLabelledField(form, 17, 4, "Starting Row: ",
//                                             kit::picture('9', 2), row);
//   r->setUserData(&rowRange); r->setValidator(confman::checkNumberRange);
//   while (confman::runForm(form, 0)) {}        // Enter on the last field wraps
//   if (kit.formStopCode == kit::STOP_ACCEPT) { ... store the buffers ... }
//   kit.formStopCode = 0;
//   form.remove();
//
// A handler bound to a slot (bindHandler) gets the slot's argument when its
// key is pressed on the field; a result of 0 lets the user go on in the
// field, any other result ends runForm with it in formStopCode (STOP_REDRAW
// for "I changed what the form shows"). kit.currentFieldIndex tells, and
// may be moved by the handler, where the next runForm should start.
#pragma once

#include "config_file/choice_list.h"
#include "confman/kit/form.h"
#include "confman/kit/form_keys.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace confman {

// Actions of a FieldKeyTable slot.
inline constexpr std::int16_t KEY_ACTION_NONE = 0;
inline constexpr std::int16_t KEY_ACTION_CHOICE = -1;  // step through the slot's list
inline constexpr std::int16_t KEY_ACTION_HANDLER = -2; // call the slot's handler

using FieldKeyHandler = std::function<std::int16_t(std::int16_t argument)>;

struct FieldKeySlot {
    std::int16_t action = KEY_ACTION_NONE;
    ChoiceList list{};
    FieldKeyHandler handler;
    std::int16_t argument = 0;
};

// Binds function keys of one field: slot k (1-10) serves Fk and Shift-Fk;
// slot 0 is never used. Only F2, Shift-F2, F3 and F4 reach runForm with
// the standard form keys, so slots 2, 3 and 4 are the ones that act.
struct FieldKeyTable {
    static constexpr int SLOT_COUNT = 11;
    std::array<FieldKeySlot, SLOT_COUNT> slots{};
    // Set by runForm whenever it steps one of the slots' choice lists, so the
    // field's owner can tell a name the user chose from the one it filled in.
    bool choiceStepped = false;

    void bindChoice(int slot, ChoiceList list);
    void bindHandler(int slot, FieldKeyHandler handler, std::int16_t argument);
};

// The range a number field's checkNumberRange accepts, both ends included.
struct FieldRange {
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
};

// Edits form from field startField until the user ends it. True when the
// user went forward (Enter, Down, PgDn) from the last field: then
// kit.currentFieldIndex is 0 and the caller may start again from field 0.
// False otherwise, with kit.formStopCode saying why: STOP_ACCEPT (F10 or
// Esc on a valid field), STOP_ABANDON (the console is gone), or a field key
// handler's result. F2, Shift-F2, F3 and F4 act on the field they are
// pressed in through its FieldKeyTable, and editing goes on there.
// runForm returns false at once when formStopCode is STOP_ABANDON, and
// when the form has no fields (leaving formStopCode as it was).
bool runForm(kit::Form& form, int startField);

// The name after (forward) or before current in list, wrapping around at
// both ends. A text that no entry has gives the first name forward and the
// last one backward. "" for an empty list.
std::string_view stepChoice(ChoiceList list, std::string_view current, bool forward);

// Makes field a choice field of list: protected (typing is refused), with
// slot 2 of table stepping through the list (F2 forward, Shift-F2 back).
// table becomes the field's user datum and must outlive the form's use.
void makeChoiceField(kit::Field& field, FieldKeyTable& table, ChoiceList list);

// F1: shows the current field's help in the help box until Esc (other keys
// beep), with "Press Esc to exit help and continue..." on the prompt line;
// then puts back what the box covered and the field's prompt. Beeps when the
// field has no help. Returns STAY_IN_FIELD.
int showFieldHelp(kit::Kit& kit);
inline constexpr const char* HELP_EXIT_TEXT = "Press Esc to exit help and continue...";

// The validator of a range-checked integer field: the integer check, then
// the field's FieldRange (its user datum). Outside it, "Number must be from
// MIN to MAX." on the error line and the field stays current. A field
// without a range passes once its number is an integer.
bool checkNumberRange(kit::Field& field);
std::string rangeMessage(const FieldRange& range);

// A label at (row, column) of the form and a field right after it, at
// column + length(label) + 1 (also when the label is ""). The picture's
// length is the field's width: "XXX" for text (buffer a std::string), "99"
// for an integer (buffer a std::int16_t). Nothing when the kit refuses the
// field (outside the form, or a picture that does not suit the buffer).
kit::Field* addLabelledField(kit::Form& form, int row, int column, std::string_view label,
                             std::string_view picture, std::string& buffer);
kit::Field* addLabelledField(kit::Form& form, int row, int column, std::string_view label,
                             std::string_view picture, std::int16_t& buffer);

// The 19 keys of every form: F1 help; F2, Shift-F2, F3, F4 end the field
// edit with their own codes; F5 clears the field, F6 clears it from the
// cursor; F10 and Esc accept; PgDn, Down, Enter next field; PgUp, Up
// previous field; Left, Right, Ins, Del, Backspace edit. With a preview
// handler, F8 runs it too (and editing goes on where it was).
kit::FormKeyTable standardFormKeys(kit::FormKeyHandler preview = {});

} // namespace confman
