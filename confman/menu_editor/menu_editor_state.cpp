/*
 * Keeps the shown menu's index and the typed position numbers, and applies the editor's changes
 * directly to the menus it refers to. Stepping, creating and deleting keep the index below the
 * number of menus, or at 0 when there are none, and the other operations rely on that.
 */
#include "confman/menu_editor/menu_editor_state.h"

#include "confman/menu_editor/menu_order.h"
#include "confman/menu_editor/record_array.h"

#include <algorithm>

namespace confman {

MenuEditorState::MenuEditorState(std::vector<Menu>& menus) : menus_(menus) {
    resetPositionNumbers();
}

std::span<const CmdMenu> MenuEditorState::shownEntries() const {
    const std::vector<CmdMenu>& entries = currentMenu().entries;
    return std::span<const CmdMenu>(entries).first(std::min(entries.size(), ENTRY_ROWS));
}

std::size_t MenuEditorState::rowCount() const {
    return hasMenus() ? std::max<std::size_t>(shownEntries().size(), 1) : 0;
}

void MenuEditorState::showNext() {
    currentMenuIndex_ = hasMenus() ? (currentMenuIndex_ + 1) % menus_.size() : 0;
}

void MenuEditorState::stepBack() {
    // The size is added first because the index is unsigned: 0 - 1 would wrap, while (0 + 3 - 1) %
    // 3 gives 2.
    currentMenuIndex_ = hasMenus() ? (currentMenuIndex_ + menus_.size() - 1) % menus_.size() : 0;
}

void MenuEditorState::createMenu() {
    insertRecord(menus_, currentMenuIndex_, InsertPlace::BEFORE);
}

void MenuEditorState::deleteMenu() {
    if (!hasMenus()) {
        return;
    }
    removeRecord(menus_, currentMenuIndex_);
    // Removing the last menu leaves the index one past the end: index 2 of 3 becomes 2 % 2 = 0.
    currentMenuIndex_ = hasMenus() ? currentMenuIndex_ % menus_.size() : 0;
}

bool MenuEditorState::entriesFull() const {
    return currentMenu().entries.size() >= MAX_MENU_ENTRIES;
}

std::optional<std::size_t> MenuEditorState::insertEntry(std::size_t row) {
    if (!hasMenus() || entriesFull()) {
        return std::nullopt;
    }
    std::vector<CmdMenu>& entries = menus_[currentMenuIndex_].entries;
    std::size_t current = std::min(row, entries.empty() ? 0 : entries.size() - 1);
    insertRecord(entries, current, InsertPlace::AFTER);
    // insertRecord leaves current on the new, all-zero record, which the preset entry replaces.
    entries[current] = CmdMenu::inserted();
    return current;
}

std::size_t MenuEditorState::deleteEntry(std::size_t row) {
    if (!hasMenus() || row >= shownEntries().size()) {
        return row;
    }
    std::vector<CmdMenu>& entries = menus_[currentMenuIndex_].entries;
    // Compared with the whole array, not the shown rows: row 15 of 20 entries is not the last, and
    // the entry behind it moves up there.
    const bool wasLast = row + 1 == entries.size();
    std::size_t current = row;
    removeRecord(entries, current);
    return wasLast && row > 0 ? row - 1 : row;
}

void MenuEditorState::resetPositionNumbers() {
    for (std::size_t j = 0; j < ENTRY_ROWS; ++j) {
        positionNumbers_[j] = static_cast<std::int16_t>(j + 1);
    }
}

void MenuEditorState::storeHeader(std::string_view title, std::optional<std::int16_t> accelKey,
                                  std::int16_t column) {
    if (!hasMenus()) {
        return;
    }
    MenuTable& header = menus_[currentMenuIndex_].header;
    header.setTitle(title);
    // The width counts the title only up to its field size: "File" gives 4 + 2 = 6.
    header.setTitleWidth(
        static_cast<std::int16_t>(std::min(title.size(), menu_table_layout::TITLE.size) + 2));
    header.setColumn(column);
    if (accelKey) {
        header.setAccelKey(*accelKey);
    }
}

void MenuEditorState::storeOrder() {
    if (hasMenus()) {
        std::vector<CmdMenu>& entries = menus_[currentMenuIndex_].entries;
        const std::size_t shown = shownEntries().size();
        // Numbers 3, 1, 2 typed on rows 0 to 2 put row 1 first, then row 2, then row 0.
        for (std::size_t j = 0; j < shown; ++j) {
            entries[j].setOrderNumber(positionNumbers_[j]);
        }
        sortEntriesByOrder(entries, shown);
    }
    resetPositionNumbers();
}

} // namespace confman
