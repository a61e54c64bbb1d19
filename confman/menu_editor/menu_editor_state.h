// What the menu editor shows and changes, apart from the screen: the
// image's menus, which one is shown, and the position numbers typed in
// front of its entry rows.
//
// The editor shows one menu at a time and at most its first 16 entries
// (ENTRY_ROWS). A menu read from a file may hold more: the entries beyond
// the 16th are neither shown nor edited, and they stay, unchanged and in
// their order, behind the shown ones through every insertion, removal and
// reordering.
#pragma once

#include "config_file/menu_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace confman {

class MenuEditorState {
  public:
    static constexpr std::size_t ENTRY_ROWS = MAX_MENU_ENTRIES;

    // Shows the first menu, with the position numbers 1 ... 16.
    explicit MenuEditorState(std::vector<Menu>& menus);

    bool hasMenus() const { return !menus_.empty(); }
    std::size_t menuCount() const { return menus_.size(); }
    std::size_t currentMenuIndex() const { return currentMenuIndex_; }
    // The shown menu, or a blank one (no title, no key, column 0, no
    // entries) when there are no menus.
    const Menu& currentMenu() const { return hasMenus() ? menus_[currentMenuIndex_] : blankMenu_; }
    // The entries on the table's rows: the first 16 of the shown menu.
    std::span<const CmdMenu> shownEntries() const;
    // Rows of the entry list: one per shown entry, and one even for a menu
    // without entries; none when there are no menus.
    std::size_t rowCount() const;

    // Steps to the next menu, from the last to the first.
    void showNext();
    // Steps to the previous menu, from the first to the last.
    void stepBack();

    // Puts a new, empty menu in front of the shown one and shows it.
    void createMenu();
    // Removes the shown menu with its entries and shows the one that
    // followed it (the first when it was the last). Nothing without menus.
    void deleteMenu();

    // True when the shown menu cannot take another entry.
    bool entriesFull() const;
    // Puts a new entry (all zero but "No prompt") right after row, or as the
    // only entry of an empty menu. The row of the new entry, or nothing when
    // the menu is full or there are no menus.
    std::optional<std::size_t> insertEntry(std::size_t row);
    // Removes the entry on row (nothing for a menu without entries). The row
    // the cursor goes to: one up when the removed entry was the menu's last,
    // else the same row.
    std::size_t deleteEntry(std::size_t row);

    // The numbers shown in front of the rows, typed over by the user.
    std::array<std::int16_t, ENTRY_ROWS>& positionNumbers() { return positionNumbers_; }
    void resetPositionNumbers();

    // Stores the header of the shown menu: the title (at most 30
    // characters), its width (length + 2), the column, and the key code
    // when one is given (nothing keeps the stored code).
    void storeHeader(std::string_view title, std::optional<std::int16_t> accelKey,
                     std::int16_t column);
    // Gives each shown entry the number on its row, orders the shown entries
    // by those numbers (equal numbers keep their order) and numbers the rows
    // 1 ... 16 again.
    void storeOrder();

    // The entry on row of the shown menu; row must be a shown entry.
    CmdMenu& entry(std::size_t row) { return menus_[currentMenuIndex_].entries[row]; }

  private:
    std::vector<Menu>& menus_;
    std::size_t currentMenuIndex_ = 0;
    Menu blankMenu_;
    std::array<std::int16_t, ENTRY_ROWS> positionNumbers_{};
};

} // namespace confman
