/*
 * Pairs a stored code with its shown name; the key table's choiceStepped flag decides which one
 * code() answers from.
 */
#include "confman/menu_editor/choice_buffer.h"

namespace confman {

void ChoiceBuffer::fill(std::int16_t code) {
    filledFrom_ = code;
    name_ = std::string(choiceName(list_, code));
    // Without this, a refilled buffer would still count as stepped.
    keys_.choiceStepped = false;
}

void ChoiceBuffer::attach(kit::Field& field) {
    confman::makeChoiceField(field, keys_, list_);
}

std::int16_t ChoiceBuffer::code() const {
    if (!keys_.choiceStepped) {
        return filledFrom_;
    }
    return static_cast<std::int16_t>(choiceCode(list_, name_));
}

} // namespace confman
