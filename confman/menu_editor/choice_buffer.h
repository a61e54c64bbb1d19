// The buffer of a choice field that remembers the code it was filled from.
//
// A stored code that the list lacks shows as the empty text. Such a code is
// kept when the form is accepted without the user stepping the field: the
// empty text then stands for "unknown", not for the list's entry of that
// name (in the accelerator key list, "no key"). Once the user steps the
// field, the code of the name it shows is stored.
#pragma once

#include "config_file/choice_list.h"
#include "confman/forms/form_driver.h"

#include <cstdint>
#include <string>

namespace confman {

class ChoiceBuffer {
  public:
    explicit ChoiceBuffer(ChoiceList list) : list_(list) {}

    // Shows the name of code (the empty text when the list lacks it), as
    // not yet stepped.
    void fill(std::int16_t code);
    // Makes field a choice field over this buffer: protected, F2 and
    // Shift-F2 stepping through the list.
    void attach(kit::Field& field);

    std::string& name() { return name_; }
    // The code to store: the code it was filled from until the user steps
    // the field, then the shown name's code.
    std::int16_t code() const;

  private:
    ChoiceList list_;
    std::int16_t filledFrom_ = 0;
    std::string name_;
    confman::FieldKeyTable keys_;
};

} // namespace confman
