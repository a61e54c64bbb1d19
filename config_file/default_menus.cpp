/*
 * Turns constant tables of menus and entries into the records a configuration image keeps.
 * installDefaultMenus goes through DEFAULT_MENUS, makeMenu encodes the header of one menu, and
 * makeEntry encodes each of its rows. Both start from zeroed bytes and write the columns through
 * the record layouts, so the tables need not know any offsets. The finished list replaces the
 * image's menus in one move, in the order of the tables.
 */
#include "config_file/default_menus.h"

#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/text_slot.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace confman {

namespace {

using namespace prompt_type; // the tables' prompt-type column

// One row of a pull-down menu. The texts are views of string literals, which live as long as the
// program, so rows can be passed about without copying them.
struct DefaultEntry {
    // The key shown in a title is plain text, with dots that line it up at the right: the titles
    // with a key are 26 characters long in the Execution menu and 27 in Knowledge Base. Changing a
    // key means changing both this text and accelKey.
    std::string_view title;
    std::int16_t promptType;
    // Empty in the rows whose type is NONE or FILE_BOX.
    std::string_view prompt;
    std::string_view command;
    // 0 for no key. The ALT keys are negative: -30 stands beside ALT-A, whose scan code on a PC
    // keyboard is 30.
    std::int16_t accelKey;
};

struct DefaultMenu {
    std::string_view title;
    // The columns leave four free between one title and the next: 0 + 11 + 4 = 15, 15 + 16 + 4 =
    // 35 and 35 + 7 + 4 = 46. A longer title therefore moves every menu after it.
    std::int16_t column;
    // The length of the title plus two: "Cache" has 5 letters and gets 7. It is not computed, so
    // it has to be changed together with the title.
    std::int16_t titleWidth;
    // A CTRL key is the place of its letter in the alphabet: E is 5 and K is 11.
    std::int16_t accelKey;
    std::int16_t carried1;
    std::int16_t carried2;
    // The span takes its length from the array, so a row can be added without changing a count
    // here.
    std::span<const DefaultEntry> entries;
};

// clang-format off
// The prompts of "abort" and "exit" end with a blank; the "help" prompt holds
// 0x11 0xC4 0xD9, the picture of the Enter key in code page 437.
constexpr DefaultEntry EXECUTION_ENTRIES[] = {
    {"abort consultation ..ALT-A", CONFIRM_BOX, "Abort consultation? [y/n] ", "abort", -30},
    {"core space available", NONE, "", "core", 0},
    {"exit to DOS .........ALT-Q", CONFIRM_BOX, "Exit to DOS? [y/n] ", "exit", -16},
    {"find a value ........ALT-F", PROMPT_BOX, "EXPRESSION to find", "find", -33},
    {"go run consultation..ALT-G", NONE, "", "go", -34},
    {"help", PROMPT_BOX, "COMMAND NAME or \x11\xC4\xD9" " for J.6 Command Summary", "help", 0},
    {"make end-user system", PROMPT_BOX, "FILENAME for end-user system", "make", 0},
    {"options for response", NONE, "", "options", 0},
    {"restart consultation", NONE, "", "restart", 0},
    {"why is J.6 asking ...ALT-W", NONE, "", "why", -17},
};

// Three rows run "list": one asks for nothing, the other two differ in what their prompt asks for.
// Rows are told apart by title and prompt, not by command.
constexpr DefaultEntry KNOWLEDGE_BASE_ENTRIES[] = {
    {"add a kb entry", EDIT_BOX, "ENTRY to add", "add", 0},
    {"adda to beginning", EDIT_BOX, "ENTRY to add", "adda", 0},
    {"addz to end of kb ....ALT-Z", EDIT_BOX, "ENTRY to add", "addz", -44},
    {"edit a kb entry ......ALT-E", PROMPT_BOX, "LABEL of entry to edit", "edit", -18},
    {"list all entries", NONE, "", "list", 0},
    {"list an entry", PROMPT_BOX, "LABEL of entry to list", "list", 0},
    {"list entries for expr.", PROMPT_BOX, "EXPRESSION { = VALUE } being concluded", "list", 0},
    {"load a kb or fkb .....ALT-L", FILE_BOX, "", "load", -38},
    {"loada to beginning of kb", FILE_BOX, "", "loada", 0},
    {"loadz to end of kb", FILE_BOX, "", "loadz", 0},
    {"save kb in text format", PROMPT_BOX, "FILENAME for kb file", "save", 0},
    {"save kb in fast-load format", PROMPT_BOX, "FILENAME for fkb file", "fsave", 0},
    {"save changes in text format", PROMPT_BOX, "FILENAME for changes kb file", "savechanges", 0},
    {"remove a kb entry", PROMPT_BOX, "LABEL of entry to remove", "remove", 0},
    {"resetkb empty the kb", NONE, "", "resetkb", 0},
    {"uses expr. in rule", PROMPT_BOX, "EXPRESSION being used in rule premise", "uses", 0},
};

constexpr DefaultEntry CACHE_ENTRIES[] = {
    {"loadcache cache file", FILE_BOX, "", "loadcache", 0},
    {"reset all entries", NONE, "", "reset", 0},
    {"reset an expression", PROMPT_BOX, "EXPR { = VALUE { cf CF} } to reset", "reset", 0},
    {"savecache in text format", PROMPT_BOX, "FILENAME for Cache file", "savecache", 0},
    {"savecache in fast-load format", PROMPT_BOX, "FILENAME for Cache file", "fsavecache", 0},
    {"set an expression", PROMPT_BOX, "EXPRESSION {{= VALUE} {cf CF} {because REASON}} {is unknown}", "set", 0},
    {"show all entries", NONE, "", "show", 0},
    {"show value of expr.", PROMPT_BOX, "EXPRESSION to show", "show", 0},
};

// Rows without a prompt carry the full command, such as "panels on"; the row that asks for a speed
// carries just "panels".
constexpr DefaultEntry TRACING_ENTRIES[] = {
    {"log to a file", PROMPT_BOX, "FILENAME to log to", "log", 0},
    {"log printer", NONE, "", "log printer", 0},
    {"log off", NONE, "", "log off", 0},
    {"panels on", NONE, "", "panels on", 0},
    {"panels off", NONE, "", "panels off", 0},
    {"panels speed", PROMPT_BOX, "SPEED of panels (0 to 9)", "panels", 0},
    {"trace on", NONE, "", "trace on", 0},
    {"trace off", NONE, "", "trace off", 0},
    {"trace an expression", PROMPT_BOX, "EXPRESSION to trace", "trace", 0},
    {"traced expression(s)", NONE, "", "traced", 0},
    {"untrace an expression", PROMPT_BOX, "EXPRESSION to stop tracing", "untrace", 0},
};
// clang-format on

// Accelerator keys CTRL-E, CTRL-K, CTRL-C and CTRL-T.
constexpr DefaultMenu DEFAULT_MENUS[] = {
    {"Execution", 0, 11, 5, 0, 0, EXECUTION_ENTRIES},
    {"Knowledge Base", 15, 16, 11, 9, 0, KNOWLEDGE_BASE_ENTRIES},
    {"Cache", 35, 7, 3, 26, 0, CACHE_ENTRIES},
    {"Tracing", 46, 9, 20, 37, 0, TRACING_ENTRIES},
};

// Each column of a row lands in its field of a zero record.
CmdMenu makeEntry(const DefaultEntry& row) {
    namespace entry = cmd_menu_layout;
    // The zeros matter: whatever the writes below do not cover goes into the record as it stands
    // here.
    std::array<std::uint8_t, CmdMenu::SIZE> bytes{};
    writeMenuText(bytes, entry::TITLE, row.title);
    le::putS16(bytes, entry::PROMPT_TYPE, row.promptType);
    writeMenuText(bytes, entry::PROMPT, row.prompt);
    writeMenuText(bytes, entry::COMMAND, row.command);
    le::putS16(bytes, entry::ACCEL_KEY, row.accelKey);
    return CmdMenu(bytes);
}

// Encodes the header first and then appends the entries, which keep the order of the table.
Menu makeMenu(const DefaultMenu& row) {
    namespace header = menu_table_layout;
    std::array<std::uint8_t, MenuTable::SIZE> bytes{};
    writeMenuText(bytes, header::TITLE, row.title);
    le::putS16(bytes, header::COLUMN, row.column);
    le::putS16(bytes, header::TITLE_WIDTH, row.titleWidth);
    le::putS16(bytes, header::ACCEL_KEY, row.accelKey);
    le::putS16(bytes, header::CARRIED1, row.carried1);
    le::putS16(bytes, header::CARRIED2, row.carried2);
    Menu menu{MenuTable(bytes), {}};
    menu.entries.reserve(row.entries.size());
    for (const DefaultEntry& entry : row.entries) {
        menu.entries.push_back(makeEntry(entry));
    }
    return menu;
}

} // namespace

void installDefaultMenus(ConfigImage& image) {
    // Built apart from the image, so if memory runs out on the way the image still has its old
    // menus.
    std::vector<Menu> menus;
    menus.reserve(std::size(DEFAULT_MENUS));
    for (const DefaultMenu& row : DEFAULT_MENUS) {
        menus.push_back(makeMenu(row));
    }
    // Drops the menus the image had; the rest of the image is not touched.
    image.menus = std::move(menus);
}

} // namespace confman
