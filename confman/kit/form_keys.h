// The stop codes of a field edit and the form key table: which key does
// what while the kit edits a form (form.h).
//
// The program hands the kit one table for all its forms (Kit::setFormKeys);
// until it does, every key is the kit's own. A key the table does not name
// is the kit's own: a character is typed into the field, Home and End move
// to the start and the end of the field, Tab goes to the next field, any
// other key beeps.
#pragma once

#include <functional>
#include <vector>

namespace kit {

class Kit;

// Stop codes: why the edit of a field ended (left in Kit::formStopCode).
// A key bound with FormKeyAction::END_EDIT ends the edit with the key's own
// code (F2 -60, Shift-F2 -85, F3 -61, F4 -62).
inline constexpr int STOP_NEXT = 1;     // Enter, Down, PgDn: the next field is current
inline constexpr int STOP_PREVIOUS = 2; // Up, PgUp: the previous field is current
inline constexpr int STAY_IN_FIELD = 5; // a key handler's result: go on editing the field
inline constexpr int STOP_ABANDON = 6;  // the form is given up without storing (console gone)
inline constexpr int STOP_ACCEPT = 7;   // F10, Esc: the current field was valid
inline constexpr int STOP_REDRAW = 8;   // never set by the kit: a field key handler's result

enum class FormKeyAction {
    CALL_HANDLER,   // run the key's handler: STAY_IN_FIELD goes on, another result ends the edit
    END_EDIT,       // end the field edit with the key's code as stop code
    ACCEPT,         // STOP_ACCEPT, once the field is valid
    NEXT_FIELD,     // STOP_NEXT (the last field stays current)
    PREVIOUS_FIELD, // STOP_PREVIOUS (the first field stays current)
    CLEAR_FIELD,    // blank the whole field, cursor to its start
    CLEAR_TO_END,   // blank the field from the cursor on
    CURSOR_LEFT,    // beep at the start
    CURSOR_RIGHT,   // beep past the last column
    TOGGLE_INSERT,  // insert or overwrite; the cursor is a block in insert mode
    DELETE_CHAR,    // the character under the cursor
    BACKSPACE,      // the character left of the cursor
};

using FormKeyHandler = std::function<int(Kit&)>;

struct FormKey {
    int key; // key_codes.h
    FormKeyAction action;
    FormKeyHandler handler = {}; // for FormKeyAction::CALL_HANDLER
};

using FormKeyTable = std::vector<FormKey>;

} // namespace kit
