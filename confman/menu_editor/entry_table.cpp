#include "confman/menu_editor/entry_table.h"

#include "config_file/menu_choices.h"
#include "confman/kit/attributes.h"
#include "confman/kit/border_set.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace confman {

namespace {

// Border sets of the table's windows (horizontal, vertical, top-left,
// top-right, bottom-right, bottom-left): the first opens the table with
// ┌ and └, the inner ones join their neighbours with ┬ and ┴, the last
// closes it with ┐ and ┘.
constexpr kit::BorderSet FIRST_COLUMN{1, {0xC4, 0xB3, 0xDA, 0xC2, 0xC1, 0xC0}};
constexpr kit::BorderSet INNER_COLUMN{1, {0xC4, 0xB3, 0xC2, 0xC2, 0xC1, 0xC1}};
constexpr kit::BorderSet LAST_COLUMN{1, {0xC4, 0xB3, 0xC2, 0xBF, 0xD9, 0xC1}};

constexpr int TABLE_TOP = ENTRY_TABLE_FIRST_ROW - 1;
constexpr int TABLE_HEIGHT = ENTRY_TABLE_ROWS + 2;

using CellText = std::string (*)(const CmdMenu&);

struct TableColumn {
    const char* title;
    int firstColumn; // screen column of the left border
    int lastColumn;  // screen column of the right border, shared with the next window
    kit::BorderSet border;
    CellText text; // cut to the inner width when shown
};

const TableColumn COLUMNS[EntryTable::COLUMN_COUNT] = {
    {"Menu Entry", 4, 25, FIRST_COLUMN, [](const CmdMenu& e) { return e.title(); }},
    {"Prompt Type", 25, 37, INNER_COLUMN,
     [](const CmdMenu& e) { return std::string(choiceName(promptTypeList, e.promptType())); }},
    {"Prompt", 37, 57, INNER_COLUMN, [](const CmdMenu& e) { return e.prompt(); }},
    {"J.6 Command", 57, 69, INNER_COLUMN, [](const CmdMenu& e) { return e.command(); }},
    {"Key", 69, 78, LAST_COLUMN,
     [](const CmdMenu& e) { return std::string(choiceName(accelKeyList, e.accelKey())); }},
};

kit::Window makeWindow(kit::Kit& kit, const TableColumn& column) {
    const kit::Rect frame{TABLE_TOP, column.firstColumn, TABLE_HEIGHT,
                          column.lastColumn - column.firstColumn + 1};
    kit::Window window(kit, frame, column.border, kit::ATTR_FORM, kit::ATTR_FORM);
    window.setTitle(column.title);
    window.setMargin(0);
    return window;
}

} // namespace

EntryTable::EntryTable(kit::Kit& kit)
    : windows_{makeWindow(kit, COLUMNS[0]), makeWindow(kit, COLUMNS[1]),
               makeWindow(kit, COLUMNS[2]), makeWindow(kit, COLUMNS[3]),
               makeWindow(kit, COLUMNS[4])} {}

void EntryTable::open() {
    for (kit::Window& window : windows_) {
        window.open();
    }
}

void EntryTable::close() {
    std::for_each(windows_.rbegin(), windows_.rend(), [](kit::Window& w) { w.close(); });
}

void EntryTable::show(std::span<const CmdMenu> entries) {
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        kit::Window& window = windows_[c];
        const std::size_t width = static_cast<std::size_t>(window.columns());
        for (int row = 0; row < ENTRY_TABLE_ROWS; ++row) {
            const std::size_t i = static_cast<std::size_t>(row);
            std::string cell = i < entries.size() ? COLUMNS[c].text(entries[i]) : std::string();
            cell.resize(width, ' ');
            window.print(row, 0, cell);
        }
    }
}

} // namespace confman
