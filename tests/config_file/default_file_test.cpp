// A configuration saved from the defaults is, byte for byte, the file that
// docs/config-file.md describes (its default values and its built-in menus).
// The expected bytes are written out here by hand from that document's
// tables, independently of the library's own tables.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace confman;

using Bytes = std::vector<std::uint8_t>;

// Writes bytes at offset into image.
void put(Bytes& image, std::size_t offset, const Bytes& bytes) {
    // A failed ASSERT leaves only this helper. That skips the copy past the end and marks the test
    // as failed, but the caller goes on building its image.
    ASSERT_LE(offset + bytes.size(), image.size());
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void putText(Bytes& image, std::size_t offset, const std::string& text) {
    // No NUL is written. The images start zeroed, which supplies the terminator and the rest of
    // the slot.
    put(image, offset, Bytes(text.begin(), text.end()));
}

void putWord(Bytes& image, std::size_t offset, int value) {
    // Masking after the shift gives the two's complement bytes of a negative key code: -30 becomes
    // E2 FF, low byte first.
    put(image, offset,
        {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)});
}

// The 2100 bytes of the default record.
Bytes expectedRecord() {
    // Whatever is not set below is expected to be zero in the file, including the unused tail of
    // each text slot.
    Bytes r(2100, 0);
    // These 28 bytes run up to the first prompt. Words are low byte first, so 64 00 is a reasoning
    // scroll size of 100 and the 32 00 at the end a consultation scroll size of 50.
    put(r, 0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03, 0x64, 0x00, 0x32, 0x00, 0x32, 0x00,
               0x0A, 0x00, 0x09, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x07, 0x00, 0x07, 0x00, 0x32, 0x00});
    putText(r, 28, "J.6> ");
    putText(r, 58, ">> ");
    // Windows: colours, border type, row, column, width, height.
    put(r, 88,
        {0x0F, 0x01, 0x0F, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x0F, 0x00});
    putText(r, 88 + 14, "APPLICATION DISPLAY");
    // 194 is the scroll word after the window frame. Only the display and question windows get 50;
    // it stays zero in the other five.
    putWord(r, 88 + 194, 50);
    put(r, 284,
        {0x0F, 0x01, 0x0F, 0x01, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x08, 0x00});
    putText(r, 284 + 14, "QUESTION");
    putWord(r, 284 + 194, 50);
    put(r, 480,
        {0x0F, 0x01, 0x0F, 0x01, 0x01, 0x00, 0x10, 0x00, 0x2D, 0x00, 0x24, 0x00, 0x08, 0x00});
    putText(r, 480 + 14, "ANSWER");
    put(r, 676,
        {0x0F, 0x01, 0x0F, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x0F, 0x00});
    putText(r, 676 + 74, "F2 Alternate Drive/Directory");
    // Label places within a window are 14 for top left, 74 for bottom left and 104 for bottom
    // right.
    putText(r, 676 + 104, "ESC to Cancel");
    put(r, 872,
        {0x0F, 0x01, 0x0F, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x04, 0x00});
    putText(r, 872 + 104, "ESC to Cancel");
    put(r, 1068,
        {0x0F, 0x01, 0x0F, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x0C, 0x00});
    putText(r, 1068 + 74, "F10 to Accept");
    putText(r, 1068 + 104, "ESC to Cancel");
    put(r, 1264,
        {0x0F, 0x01, 0x0F, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x04, 0x00});
    putText(r, 1264 + 14, "CONFIRM");
    putText(r, 1264 + 104, "ESC to Cancel");
    // Menu box: colours, highlight, menu line, menu line highlight, border
    // type, row, column, width 29, height 18.
    put(r, 1460, {0x0F, 0x01, 0x0F, 0x01, 0x00, 0x02, 0x00, 0x07, 0x0F, 0x04,
                  0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1D, 0x00, 0x12, 0x00});
    // The label block of the menu box starts at 20, not 14, and the bottom right label is the
    // fourth of 30 bytes each, hence 90 more.
    putText(r, 1460 + 20 + 90, "ESC to Cancel");
    // Banner: colours and a single-line border, no size.
    put(r, 1662, {0x0F, 0x01, 0x0F, 0x01, 0x01, 0x00});
    putText(r, 2016, "F2 Scroll  F9 Mode  F10 Menus          J.6  Brantlewick, Inc.");
    // The interface mode, 3, and the flag word 0x000B fill the last four bytes, 2096 to 2099.
    put(r, 2096, {0x03, 0x00, 0x0B, 0x00});
    return r;
}

// The prompt types are codes, not positions: 1 none, 2 prompt box, 4 confirm box, 5 file box, 6
// edit box. A key of 0 means no accelerator, and ALT with a letter is the negated scan code.
struct Entry {
    std::string title;
    int promptType;
    std::string prompt;
    std::string command;
    int accelKey;
};

// The number of entries is not a member: expectedFile takes it from the vector, so the two cannot
// disagree.
struct MenuRow {
    std::string title;
    int column, titleWidth, accelKey, carried1, carried2;
    std::vector<Entry> entries;
};

// clang-format off
const std::vector<Entry> EXECUTION = {
    {"abort consultation ..ALT-A", 4, "Abort consultation? [y/n] ", "abort", -30},
    {"core space available", 1, "", "core", 0},
    {"exit to DOS .........ALT-Q", 4, "Exit to DOS? [y/n] ", "exit", -16},
    {"find a value ........ALT-F", 2, "EXPRESSION to find", "find", -33},
    {"go run consultation..ALT-G", 1, "", "go", -34},
    {"help", 2, "COMMAND NAME or \x11\xC4\xD9" " for J.6 Command Summary", "help", 0},
    {"make end-user system", 2, "FILENAME for end-user system", "make", 0},
    {"options for response", 1, "", "options", 0},
    {"restart consultation", 1, "", "restart", 0},
    {"why is J.6 asking ...ALT-W", 1, "", "why", -17},
};
// Sixteen entries, exactly MAX_MENU_ENTRIES. The key named in a title is only text; the last
// column holds the code that is stored, such as -44 for ALT-Z.
const std::vector<Entry> KNOWLEDGE_BASE = {
    {"add a kb entry", 6, "ENTRY to add", "add", 0},
    {"adda to beginning", 6, "ENTRY to add", "adda", 0},
    {"addz to end of kb ....ALT-Z", 6, "ENTRY to add", "addz", -44},
    {"edit a kb entry ......ALT-E", 2, "LABEL of entry to edit", "edit", -18},
    {"list all entries", 1, "", "list", 0},
    {"list an entry", 2, "LABEL of entry to list", "list", 0},
    {"list entries for expr.", 2, "EXPRESSION { = VALUE } being concluded", "list", 0},
    {"load a kb or fkb .....ALT-L", 5, "", "load", -38},
    {"loada to beginning of kb", 5, "", "loada", 0},
    {"loadz to end of kb", 5, "", "loadz", 0},
    {"save kb in text format", 2, "FILENAME for kb file", "save", 0},
    {"save kb in fast-load format", 2, "FILENAME for fkb file", "fsave", 0},
    {"save changes in text format", 2, "FILENAME for changes kb file", "savechanges", 0},
    {"remove a kb entry", 2, "LABEL of entry to remove", "remove", 0},
    {"resetkb empty the kb", 1, "", "resetkb", 0},
    {"uses expr. in rule", 2, "EXPRESSION being used in rule premise", "uses", 0},
};
const std::vector<Entry> CACHE = {
    {"loadcache cache file", 5, "", "loadcache", 0},
    {"reset all entries", 1, "", "reset", 0},
    {"reset an expression", 2, "EXPR { = VALUE { cf CF} } to reset", "reset", 0},
    {"savecache in text format", 2, "FILENAME for Cache file", "savecache", 0},
    {"savecache in fast-load format", 2, "FILENAME for Cache file", "fsavecache", 0},
    {"set an expression", 2, "EXPRESSION {{= VALUE} {cf CF} {because REASON}} {is unknown}", "set", 0},
    {"show all entries", 1, "", "show", 0},
    {"show value of expr.", 2, "EXPRESSION to show", "show", 0},
};
// The entry vectors have to stay above MENUS, which copies them while the globals are initialised
// in the order they are defined.
const std::vector<Entry> TRACING = {
    {"log to a file", 2, "FILENAME to log to", "log", 0},
    {"log printer", 1, "", "log printer", 0},
    {"log off", 1, "", "log off", 0},
    {"panels on", 1, "", "panels on", 0},
    {"panels off", 1, "", "panels off", 0},
    {"panels speed", 2, "SPEED of panels (0 to 9)", "panels", 0},
    {"trace on", 1, "", "trace on", 0},
    {"trace off", 1, "", "trace off", 0},
    {"trace an expression", 2, "EXPRESSION to trace", "trace", 0},
    {"traced expression(s)", 1, "", "traced", 0},
    {"untrace an expression", 2, "EXPRESSION to stop tracing", "untrace", 0},
};
// clang-format on

const std::vector<MenuRow> MENUS = {
    {"Execution", 0, 11, 5, 0, 0, EXECUTION},
    {"Knowledge Base", 15, 16, 11, 9, 0, KNOWLEDGE_BASE},
    {"Cache", 35, 7, 3, 26, 0, CACHE},
    {"Tracing", 46, 9, 20, 37, 0, TRACING},
};

Bytes expectedFile() {
    // Two bytes precede the record, so each record offset is 2 higher in the file.
    Bytes file = {0x08, 0x00};
    const Bytes record = expectedRecord();
    file.insert(file.end(), record.begin(), record.end());
    // This literal 4 has to match the number of rows in MENUS.
    file.insert(file.end(), {0x04, 0x00});
    // The headers of all menus come first and the entries follow in a second pass. Nothing
    // separates the entries of one menu from the next, so only the counts at header offset 4 tell
    // where each menu ends.
    for (const MenuRow& menu : MENUS) {
        Bytes m(46, 0);
        putWord(m, 4, static_cast<int>(menu.entries.size()));
        putText(m, 6, menu.title);
        putWord(m, 36, menu.column);
        putWord(m, 38, menu.titleWidth);
        putWord(m, 40, menu.accelKey);
        putWord(m, 42, menu.carried1);
        putWord(m, 44, menu.carried2);
        file.insert(file.end(), m.begin(), m.end());
    }
    for (const MenuRow& menu : MENUS) {
        for (const Entry& entry : menu.entries) {
            // Bytes 129 and 130, the order number, stay zero in each entry.
            Bytes e(131, 0);
            putText(e, 0, entry.title);
            putWord(e, 30, entry.promptType);
            putText(e, 32, entry.prompt);
            putText(e, 97, entry.command);
            putWord(e, 127, entry.accelKey);
            file.insert(file.end(), e.begin(), e.end());
        }
    }
    return file;
}

TEST(DefaultFile, IsByteForByteTheDescribedFile) {
    test_support::TempDir dir;
    ConfigImage image;
    setDefaultConfiguration(image);
    ASSERT_TRUE(saveConfiguration(image, dir.file("j6.cfg")).ok());
    const Bytes file = test_support::readFile(dir.file("j6.cfg"));

    // That is 8183 bytes for 45 entries. The size is asserted first because the checks below use
    // fixed positions in the file.
    ASSERT_EQ(file.size(), 2u + 2100 + 2 + 46 * 4 + 131 * (10 + 16 + 8 + 11));
    const Bytes leading = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03,
                           0x64, 0x00, 0x32, 0x00, 0x32, 0x00, 0x0A, 0x00, 0x09, 0x00,
                           0x0B, 0x00, 0x0C, 0x00, 0x07, 0x00, 0x07, 0x00, 0x32, 0x00};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 30), leading);
    EXPECT_EQ(Bytes(file.begin() + 30, file.begin() + 36), (Bytes{'J', '.', '6', '>', ' ', 0}));
    // The flag word is at 2098 in the record, so at 2100 in the file.
    EXPECT_EQ(file[2100], 0x0B);
    EXPECT_EQ(file[2101], 0x00);
    // The "help" entry: the sixth of the first menu, its prompt at entry offset 32.
    const std::size_t help = 2 + 2100 + 2 + 46 * 4 + 131 * 5;
    EXPECT_EQ(std::string(file.begin() + help, file.begin() + help + 4), "help");
    // The three bytes follow "COMMAND NAME or ", which is 16 characters long.
    const Bytes helpPrompt(file.begin() + help + 32 + 16, file.begin() + help + 32 + 19);
    EXPECT_EQ(helpPrompt, (Bytes{0x11, 0xC4, 0xD9}));

    const Bytes expected = expectedFile();
    ASSERT_EQ(file.size(), expected.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        ASSERT_EQ(file[i], expected[i]) << "file offset " << i;
    }
}

TEST(DefaultFile, DefaultsReplaceWhateverTheImageHeld) {
    ConfigImage image;
    // The image is made dirty in each part: a record byte, a banner line and more menus than the
    // defaults have. Defaults that only filled in or appended would leave some of it behind.
    image.record.bytes().front() = 0x77;
    image.bannerLines[3].fill('x');
    image.menus.resize(9);
    setDefaultConfiguration(image);
    EXPECT_EQ(le::getS16(image.record.bytes(), record_layout::RESERVED1), 0);
    EXPECT_EQ(image.bannerText(3), "");
    ASSERT_EQ(image.menus.size(), 4u);
    EXPECT_EQ(image.menus[1].header.title(), "Knowledge Base");
    EXPECT_EQ(image.menus[1].entries.size(), MAX_MENU_ENTRIES); // the editor's limit
}

} // namespace
