#include "config_file/choice_list.h"

namespace confman {

int choiceCode(ChoiceList list, std::string_view name) {
    for (const ChoiceEntry& entry : list) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return CHOICE_END_CODE;
}

std::string_view choiceName(ChoiceList list, int code) {
    for (const ChoiceEntry& entry : list) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return {};
}

} // namespace confman
