// The two orders of the menu editor: the menus by their bar column when the
// editor ends, and a menu's entries by the position numbers typed in front
// of their rows. Both sorts are stable: records that compare equal keep the
// order they had.
#pragma once

#include "config_file/menu_records.h"

#include <cstddef>
#include <vector>

namespace confman {

// 1 when a's column is greater than b's, -1 when smaller, 0 when equal
// (signed words).
int compareMenuColumns(const MenuTable& a, const MenuTable& b);

// The same over the entries' orderNumber words.
int compareEntryOrder(const CmdMenu& a, const CmdMenu& b);

// Orders the menus by column, ascending.
void sortMenusByColumn(std::vector<Menu>& menus);

// Orders the first `count` entries by orderNumber, ascending; the entries
// after them stay where they are.
void sortEntriesByOrder(std::vector<CmdMenu>& entries, std::size_t count);

} // namespace confman
