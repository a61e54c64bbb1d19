// The entry table of the menu editor: five bordered column windows side by
// side (rows 5-22) that share their border columns, so that together they
// form one table with T-pieces between the columns. Inner row j shows entry
// j of the shown menu, on the same screen row as its position number.
#pragma once

#include "config_file/menu_records.h"
#include "confman/kit/kit.h"
#include "confman/kit/window.h"

#include <array>
#include <cstddef>
#include <span>

namespace confman {

// The rows the table shows: the first 16 entries of a menu.
inline constexpr int ENTRY_TABLE_ROWS = static_cast<int>(MAX_MENU_ENTRIES);
inline constexpr int ENTRY_TABLE_FIRST_ROW = 6; // screen row of inner row 0

class EntryTable {
  public:
    static constexpr std::size_t COLUMN_COUNT = 5;

    explicit EntryTable(kit::Kit& kit);
    EntryTable(const EntryTable&) = delete;
    EntryTable& operator=(const EntryTable&) = delete;

    // Opens the five windows from left to right (each saves what lies under
    // it) and closes them in the opposite order, so closing puts back the
    // screen as it was before the first one opened.
    void open();
    void close();

    // Writes rows 0-15 from the first 16 entries; the rows without an entry
    // are blank.
    void show(std::span<const CmdMenu> entries);

  private:
    std::array<kit::Window, COLUMN_COUNT> windows_;
};

} // namespace confman
