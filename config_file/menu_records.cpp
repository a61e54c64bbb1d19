/*
 * Builds a new menu entry: zero bytes, then prompt type 1.
 */
#include "config_file/menu_records.h"

namespace confman {

CmdMenu CmdMenu::inserted() {
    CmdMenu entry;
    // Zero is not among the prompt type codes.
    entry.setPromptType(prompt_type::NONE);
    return entry;
}

} // namespace confman
