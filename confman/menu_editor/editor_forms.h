// The fields of the editor's two forms of alike fields, the header row and
// the entry form, each built from one table: where each field and its
// label go, which buffer it edits, its prompt and its help.
#pragma once

#include "config_file/menu_choices.h"
#include "confman/kit/form.h"
#include "confman/menu_editor/choice_buffer.h"

#include <cstdint>
#include <string>

namespace confman {

// The buffers of the header row: "Title:", "Accelerator Key:", "Column:".
struct HeaderBuffers {
    std::string title;
    ChoiceBuffer accelKey{accelKeyList};
    std::int16_t column = 0;
};

// The buffers of the entry form: "Menu Entry:", "Prompt Type:", the prompt,
// "J.6 Command:", "Accelerator Key:".
struct EntryBuffers {
    std::string title;
    ChoiceBuffer promptType{promptTypeList};
    std::string prompt;
    std::string command;
    ChoiceBuffer accelKey{accelKeyList};
};

// Adds the header's three fields to form (positions inside the form).
void addHeaderFields(kit::Form& form, HeaderBuffers& buffers);

// Adds the entry form's "Prompt:" label and its five fields to form.
void addEntryFields(kit::Form& form, EntryBuffers& buffers);

} // namespace confman
