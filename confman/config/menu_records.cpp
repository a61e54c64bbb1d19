/*
 * Makes a new menu entry: a default CmdMenu with prompt type PROMPT_NONE.
 */
#include "confman/config/menu_records.h"

namespace confman {

CmdMenu CmdMenu::inserted() {
    CmdMenu entry;
    entry.setPromptType(PROMPT_NONE);
    return entry;
}

} // namespace confman
