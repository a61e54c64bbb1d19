// The pull-down menus of the configuration: MenuTable headers and CmdMenu
// entries, each kept as its exact record bytes, with the typed accessors
// that the menu editor edits them through.
//
// Menu texts are code page 437 bytes; a menu slot of N bytes holds up to N
// characters (a full slot has no terminator), and every reader takes at most
// N bytes, so a full title never runs into the field after it.
#pragma once

#include "common/le_bytes.h"
#include "config_file/menu_record_layout.h"
#include "config_file/record_copy.h"
#include "config_file/text_slot.h"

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
// bytes as zero. Nor are its two carried words, which no one edits: they
// come from the file or the built-in menus and pass through unchanged.
class MenuTable {
  public:
    static constexpr std::size_t SIZE = menu_table_layout::SIZE;

    MenuTable() = default;
    // Inline, so that a load of thousands of records copies each in place.
    explicit MenuTable(std::span<const std::uint8_t, SIZE> bytes) : bytes_(copyOf(bytes)) {}

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }

    std::string title() const { return readMenuText(bytes_, menu_table_layout::TITLE); }
    std::int16_t column() const { return le::getS16(bytes_, menu_table_layout::COLUMN); }
    std::int16_t accelKey() const { return le::getS16(bytes_, menu_table_layout::ACCEL_KEY); }

    // Stores at most 30 characters; true when the whole text fitted.
    bool setTitle(std::string_view v) { return writeMenuText(bytes_, menu_table_layout::TITLE, v); }
    void setColumn(std::int16_t v) { le::putS16(bytes_, menu_table_layout::COLUMN, v); }
    void setTitleWidth(std::int16_t v) { le::putS16(bytes_, menu_table_layout::TITLE_WIDTH, v); }
    void setAccelKey(std::int16_t v) { le::putS16(bytes_, menu_table_layout::ACCEL_KEY, v); }

  private:
    std::array<std::uint8_t, SIZE> bytes_{};
};

// One CmdMenu record. A new record is all zero; the menu editor's new entry
// is CmdMenu::inserted().
class CmdMenu {
  public:
    static constexpr std::size_t SIZE = cmd_menu_layout::SIZE;

    CmdMenu() = default;
    explicit CmdMenu(std::span<const std::uint8_t, SIZE> bytes) : bytes_(copyOf(bytes)) {}

    // An entry as the menu editor inserts it: all zero but "No prompt".
    static CmdMenu inserted();

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }

    std::string title() const { return readMenuText(bytes_, cmd_menu_layout::TITLE); }
    std::int16_t promptType() const { return le::getS16(bytes_, cmd_menu_layout::PROMPT_TYPE); }
    std::string prompt() const { return readMenuText(bytes_, cmd_menu_layout::PROMPT); }
    std::string command() const { return readMenuText(bytes_, cmd_menu_layout::COMMAND); }
    std::int16_t accelKey() const { return le::getS16(bytes_, cmd_menu_layout::ACCEL_KEY); }
    std::int16_t orderNumber() const { return le::getS16(bytes_, cmd_menu_layout::ORDER_NUMBER); }

    // The text setters store at most the slot's size (30, 65, 30) and return
    // true when the whole text fitted.
    bool setTitle(std::string_view v) { return writeMenuText(bytes_, cmd_menu_layout::TITLE, v); }
    void setPromptType(std::int16_t v) { le::putS16(bytes_, cmd_menu_layout::PROMPT_TYPE, v); }
    bool setPrompt(std::string_view v) { return writeMenuText(bytes_, cmd_menu_layout::PROMPT, v); }
    bool setCommand(std::string_view v) {
        return writeMenuText(bytes_, cmd_menu_layout::COMMAND, v);
    }
    void setAccelKey(std::int16_t v) { le::putS16(bytes_, cmd_menu_layout::ACCEL_KEY, v); }
    void setOrderNumber(std::int16_t v) { le::putS16(bytes_, cmd_menu_layout::ORDER_NUMBER, v); }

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
