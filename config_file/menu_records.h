// The pull-down menus of the configuration: MenuTable headers and CmdMenu
// entries, each kept as its exact record bytes with typed accessors.
//
// Menu texts are code page 437 bytes; a menu slot of N bytes holds up to N
// characters (a full slot has no terminator), and every reader takes at most
// N bytes, so a full title never runs into the field after it.
#pragma once

#include "config_file/field_access.h"
#include "config_file/menu_record_layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace confman {

// One MenuTable record. A new record is all zero. Its entry count and its
// four reference bytes are not offered: the entries vector of its Menu is
// the count, and the file writer stores that count and writes the reference
// bytes as zero.
class MenuTable {
  public:
    static constexpr std::size_t SIZE = menu_table_layout::SIZE;

    MenuTable() = default;
    // Inline, so that a load of thousands of records copies each in place.
    explicit MenuTable(std::span<const std::uint8_t, SIZE> bytes) : bytes_(field::copyOf(bytes)) {}

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }

    std::string title() const { return field::getMenuText(bytes_, menu_table_layout::TITLE); }
    std::int16_t column() const { return field::getWord(bytes_, menu_table_layout::COLUMN); }
    std::int16_t titleWidth() const {
        return field::getWord(bytes_, menu_table_layout::TITLE_WIDTH);
    }
    std::int16_t accelKey() const { return field::getWord(bytes_, menu_table_layout::ACCEL_KEY); }
    std::int16_t carried1() const { return field::getWord(bytes_, menu_table_layout::CARRIED1); }
    std::int16_t carried2() const { return field::getWord(bytes_, menu_table_layout::CARRIED2); }

    // Stores at most 30 characters; true when the whole text fitted.
    bool setTitle(std::string_view v) {
        return field::putMenuText(bytes_, menu_table_layout::TITLE, v);
    }
    void setColumn(std::int16_t v) { field::putWord(bytes_, menu_table_layout::COLUMN, v); }
    void setTitleWidth(std::int16_t v) {
        field::putWord(bytes_, menu_table_layout::TITLE_WIDTH, v);
    }
    void setAccelKey(std::int16_t v) { field::putWord(bytes_, menu_table_layout::ACCEL_KEY, v); }
    void setCarried1(std::int16_t v) { field::putWord(bytes_, menu_table_layout::CARRIED1, v); }
    void setCarried2(std::int16_t v) { field::putWord(bytes_, menu_table_layout::CARRIED2, v); }

  private:
    std::array<std::uint8_t, SIZE> bytes_{};
};

// One CmdMenu record. A new record is all zero; the menu editor's new entry
// is CmdMenu::inserted().
class CmdMenu {
  public:
    static constexpr std::size_t SIZE = cmd_menu_layout::SIZE;

    CmdMenu() = default;
    explicit CmdMenu(std::span<const std::uint8_t, SIZE> bytes) : bytes_(field::copyOf(bytes)) {}

    // An entry as the menu editor inserts it: all zero but "No prompt".
    static CmdMenu inserted();

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }

    std::string title() const { return field::getMenuText(bytes_, cmd_menu_layout::TITLE); }
    std::int16_t promptType() const { return field::getWord(bytes_, cmd_menu_layout::PROMPT_TYPE); }
    std::string prompt() const { return field::getMenuText(bytes_, cmd_menu_layout::PROMPT); }
    std::string command() const { return field::getMenuText(bytes_, cmd_menu_layout::COMMAND); }
    std::int16_t accelKey() const { return field::getWord(bytes_, cmd_menu_layout::ACCEL_KEY); }
    std::int16_t orderNumber() const {
        return field::getWord(bytes_, cmd_menu_layout::ORDER_NUMBER);
    }

    // The text setters store at most the slot's size (30, 65, 30) and return
    // true when the whole text fitted.
    bool setTitle(std::string_view v) {
        return field::putMenuText(bytes_, cmd_menu_layout::TITLE, v);
    }
    void setPromptType(std::int16_t v) { field::putWord(bytes_, cmd_menu_layout::PROMPT_TYPE, v); }
    bool setPrompt(std::string_view v) {
        return field::putMenuText(bytes_, cmd_menu_layout::PROMPT, v);
    }
    bool setCommand(std::string_view v) {
        return field::putMenuText(bytes_, cmd_menu_layout::COMMAND, v);
    }
    void setAccelKey(std::int16_t v) { field::putWord(bytes_, cmd_menu_layout::ACCEL_KEY, v); }
    void setOrderNumber(std::int16_t v) {
        field::putWord(bytes_, cmd_menu_layout::ORDER_NUMBER, v);
    }

  private:
    std::array<std::uint8_t, SIZE> bytes_{};
};

// One pull-down menu: its header and its entries, in order. The number of
// entries is what the file stores as the header's entry count.
struct Menu {
    MenuTable header;
    std::vector<CmdMenu> entries;
};

} // namespace confman
