// Lists of named codes that choice fields step through, and the two lookups.
//
// A list is an ordered span of entries; its end plays the part of the end
// entry (name "", code -1): a name that no entry has gives code -1, a code
// that no entry has gives the empty name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace confman {

struct ChoiceEntry {
    std::string_view name; // code page 437 bytes
    std::int8_t code;
};

using ChoiceList = std::span<const ChoiceEntry>;

// The code of the end entry.
inline constexpr int CHOICE_END_CODE = -1;

// The code of the first entry whose name equals name exactly (case counts),
// or CHOICE_END_CODE when there is none.
int choiceCode(ChoiceList list, std::string_view name);

// The name of the first entry whose code equals code (a stored word, compared
// with the entry's code sign-extended), or "" when there is none.
std::string_view choiceName(ChoiceList list, int code);

} // namespace confman
