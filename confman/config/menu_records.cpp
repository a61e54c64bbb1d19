#include "confman/config/menu_records.h"

#include <algorithm>

namespace confman {

MenuTable::MenuTable(std::span<const std::uint8_t, SIZE> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

CmdMenu::CmdMenu(std::span<const std::uint8_t, SIZE> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

CmdMenu CmdMenu::inserted() {
    CmdMenu entry;
    entry.setPromptType(PROMPT_NONE);
    return entry;
}

} // namespace confman
