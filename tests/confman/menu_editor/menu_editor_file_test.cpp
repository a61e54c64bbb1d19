// The menu editor between real files: a file is read, edited in the editor
// and saved, and the saved menus are read back byte by byte.
#include "config_file/config_store.h"
#include "tests/confman/menu_editor/editor_fixture.h"
#include "tests/support/config_file_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace kit;
using menu_editor_test::EditorFixture;
using test_support::Bytes;
using test_support::ConfigFileBytes;
using test_support::putWord;
using test_support::TempDir;

constexpr std::size_t MENU_COUNT_OFFSET = 2 + 2100; // after the version word and the record
// A header holds the entry count at 4, the title at 6, the column at 36, the title width at 38 and
// the key at 40. An entry holds the title at 0, the prompt type at 30, the prompt at 32, the
// command at 97 and the order number at 129. The bare offsets in the tests below refer to these
// places.
constexpr std::size_t HEADER_SIZE = 46;
constexpr std::size_t ENTRY_SIZE = 131;

// The menus of a saved file without banner lines, as its bytes lay them out.
struct SavedMenus {
    std::vector<Bytes> headers;
    std::vector<std::vector<Bytes>> entries; // per menu
};

// Reads two bytes, low byte first. The cast to 16 bits brings back the sign: C5 FF is 0xFFC5 and
// yields -59, where a plain int would give 65477. An offset past the end throws.
int wordAt(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// Stops at the first zero byte or after size characters, so a field filled to its end without a
// terminator is still read whole and not beyond.
std::string textAt(const Bytes& bytes, std::size_t offset, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && bytes.at(offset + i) != 0; ++i) {
        text += static_cast<char>(bytes[offset + i]);
    }
    return text;
}

// The file holds all headers first and then the entries of all menus in header order, so two
// passes share one running offset. With two menus the headers start at 2104 and the first entry at
// 2104 + 2 * 46 = 2196.
SavedMenus readMenus(const std::vector<unsigned char>& file) {
    const Bytes bytes(file.begin(), file.end());
    SavedMenus menus;
    const int count = wordAt(bytes, MENU_COUNT_OFFSET);
    std::size_t at = MENU_COUNT_OFFSET + 2;
    for (int i = 0; i < count; ++i, at += HEADER_SIZE) {
        menus.headers.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + HEADER_SIZE));
    }
    for (const Bytes& header : menus.headers) {
        std::vector<Bytes> entries;
        // The number of entries is known only from the header's own count word. A wrong count
        // would shift the start of every later menu, which the end check below brings to light.
        for (int i = 0; i < wordAt(header, 4); ++i, at += ENTRY_SIZE) {
            entries.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + ENTRY_SIZE));
        }
        menus.entries.push_back(entries);
    }
    EXPECT_EQ(at, bytes.size()) << "nothing follows the last entry";
    return menus;
}

// A file of random bytes (after every terminator too) with menus of the
// given entry counts at columns 0, 10, 20, ...; entry i of a menu is titled
// "e<i+1>" and its order number is 100 + i.
ConfigFileBytes fileWithMenus(const std::vector<int>& entryCounts, unsigned seed) {
    // A fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    ConfigFileBytes file = test_support::randomConfigFile(random, 0, 0, entryCounts);
    for (std::size_t m = 0; m < file.menus.size(); ++m) {
        // Rising columns mean the menus are already in column order, so an editor that sorts them
        // has nothing to move.
        putWord(file.menus[m].header, 36, static_cast<int>(10 * m));
        for (std::size_t i = 0; i < file.menus[m].entries.size(); ++i) {
            Bytes& entry = file.menus[m].entries[i];
            const std::string title = "e" + std::to_string(i + 1);
            // Only the title and its terminator are overwritten. The random bytes behind them
            // stay, so a save that tidied up the rest of the field would show as a difference.
            std::copy(title.begin(), title.end(), entry.begin());
            entry[title.size()] = 0;
            // Numbers from 100 up cannot be mistaken for the 1, 2, 3 ... that storing a menu
            // writes.
            putWord(entry, 129, 100 + static_cast<int>(i));
        }
    }
    return file;
}

// The path is made from the directory, so the directory has to be declared first.
struct FileFixture : EditorFixture {
    TempDir dir;
    std::string path = dir.file("j6.cfg");

    // Writes the built bytes to disk and reads them through the real loader into the fixture's
    // image. It returns void because ASSERT_EQ can only be used in such a function.
    void load(const ConfigFileBytes& file) {
        const Bytes bytes = file.build();
        test_support::writeFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
        ASSERT_EQ(confman::loadStatus(confman::loadConfiguration(image, path)),
                  confman::LoadStatus::LOADED);
    }
    // The whole key script, "q" included, must be queued before this call. The save goes to the
    // same path and replaces the loaded file, so tests compare with the ConfigFileBytes they kept.
    SavedMenus runAndSave() {
        run();
        EXPECT_TRUE(confman::saveConfiguration(image, path).ok());
        return readMenus(test_support::readFile(path));
    }
};

// The bytes of a menu header with its 4 meaningless leading bytes zeroed.
Bytes withoutReference(Bytes header) {
    std::fill_n(header.begin(), 4, 0);
    return header;
}

TEST(MenuEditorFile, SteppingAndQuittingLeavesMenusInColumnOrderByteForByte) {
    FileFixture f;
    const ConfigFileBytes file = fileWithMenus({3, 0, 20, 5}, 7);
    f.load(file);
    // Five steps over four menus, so the stepping also goes on past the last one.
    for (int i = 0; i < 5; ++i) {
        f.press('n');
    }
    f.press('q');
    const SavedMenus saved = f.runAndSave();
    ASSERT_EQ(saved.headers.size(), file.menus.size());
    for (std::size_t m = 0; m < file.menus.size(); ++m) {
        Bytes expected = file.menus[m].header;
        // The count word is set from the entries given to the file, here 3, 0, 20 and 5, so the
        // comparison covers it as well.
        putWord(expected, 4, static_cast<int>(file.menus[m].entries.size()));
        EXPECT_EQ(withoutReference(saved.headers[m]), withoutReference(expected)) << m;
        EXPECT_EQ(saved.entries[m], file.menus[m].entries) << m;
    }
}

TEST(MenuEditorFile, EditAcceptedUntouchedChangesOnlyTheTitleWidthAndOrderNumbers) {
    FileFixture f;
    const ConfigFileBytes file = fileWithMenus({4, 3}, 11);
    f.load(file);
    f.press('e').press(key::F10).press('q');
    const SavedMenus saved = f.runAndSave();
    Bytes expected = file.menus[0].header;
    putWord(expected, 4, 4);
    const std::string title = textAt(expected, 6, 30);
    // Accepting the header recomputes the width as the title's length plus 2. The title is random,
    // so its length is read from the bytes.
    putWord(expected, 38, static_cast<int>(title.size()) + 2);
    EXPECT_EQ(withoutReference(saved.headers[0]), withoutReference(expected));
    for (std::size_t i = 0; i < 4; ++i) {
        Bytes entry = file.menus[0].entries[i];
        // The stored order numbers 100 to 103 become 1 to 4; all other bytes of the entry must
        // stay.
        putWord(entry, 129, static_cast<int>(i + 1));
        EXPECT_EQ(saved.entries[0][i], entry) << i;
    }
    // The second menu was not edited and keeps even its old numbers, 100 to 102.
    EXPECT_EQ(saved.entries[1], file.menus[1].entries);
}

TEST(MenuEditorFile, TwentyEntryMenuKeepsEntriesSeventeenToTwentyBehindTheEditedOnes) {
    FileFixture f;
    const ConfigFileBytes file = fileWithMenus({20}, 3);
    f.load(file);
    f.toEntryList();
    // Entry "e1" now shares position 3 with "e3". On equal numbers the upper row comes first,
    // which gives e2, e1, e3.
    f.type("3");                       // row 0 goes to position 3
    f.press(key::DOWN).press(key::F3); // full: beeps
    f.press(key::DOWN).press(key::F2); // row 2: the entry form
    f.press(key::ENTER).press(key::ENTER).press(key::ENTER).press(key::F5).type("new command");
    f.press(key::F10); // stores the entry, the header and the order
    // "e3" is in row 2 before and after the reordering, so its new command shows on screen row 6 +
    // 2 = 8.
    f.check([](const Screen& s) {
        EXPECT_EQ(menu_editor_test::rowTitle(s, 0), "e2");
        EXPECT_EQ(menu_editor_test::rowTitle(s, 15), "e16");
        EXPECT_EQ(menu_editor_test::trimmed(s.text(8, 58, 11)), "new command");
    });
    f.press(key::ESC).press('q');
    const SavedMenus saved = f.runAndSave();
    EXPECT_EQ(f.console.beeps(), 1);
    ASSERT_EQ(saved.entries.at(0).size(), 20u);
    std::vector<std::string> titles;
    for (const Bytes& entry : saved.entries[0]) {
        titles.push_back(textAt(entry, 0, 30));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"e2",  "e1",  "e3",  "e4",  "e5",  "e6",  "e7",
                                                "e8",  "e9",  "e10", "e11", "e12", "e13", "e14",
                                                "e15", "e16", "e17", "e18", "e19", "e20"}));
    // Entries the table cannot show are compared whole, order numbers 116 to 119 included, since
    // storing the shown rows must not touch them.
    for (std::size_t i = 16; i < 20; ++i) {
        EXPECT_EQ(saved.entries[0][i], file.menus[0].entries[i]) << "entry " << i + 1;
    }
    EXPECT_EQ(textAt(saved.entries[0][2], 97, 30), "new command");
    // Esc stored once more: the shown rows carry the numbers 1 ... 16.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(wordAt(saved.entries[0][i], 129), static_cast<int>(i + 1));
    }
    EXPECT_EQ(wordAt(saved.headers[0], 4), 20);
}

TEST(MenuEditorFile, TwentyEntryMenuLosesOnlyTheDeletedEntry) {
    FileFixture f;
    const ConfigFileBytes file = fileWithMenus({20}, 5);
    f.load(file);
    f.toEntryList();
    // Fifteen steps down from row 0 reach row 15, the last one the table shows.
    for (int i = 0; i < 15; ++i) {
        f.press(key::DOWN);
    }
    f.press(key::F4); // row 15, "e16": "e17" moves up into the table
    f.check([](const Screen& s) {
        EXPECT_EQ(menu_editor_test::rowTitle(s, 15), "e17");
        EXPECT_EQ(s.cursor.row, 6 + 15);
    });
    f.press(key::ESC).press('q');
    const SavedMenus saved = f.runAndSave();
    ASSERT_EQ(saved.entries.at(0).size(), 19u);
    EXPECT_EQ(wordAt(saved.headers[0], 4), 19);
    // "e17" is a shown row now and storing renumbers it, so only its title is compared.
    EXPECT_EQ(textAt(saved.entries[0][15], 0, 30), "e17");
    for (std::size_t i = 16; i < 19; ++i) {
        // With "e16" gone, each later entry sits one place lower: saved index 16 is the former
        // index 17, "e18".
        EXPECT_EQ(saved.entries[0][i], file.menus[0].entries[i + 1]) << "entry " << i + 2;
    }
}

TEST(MenuEditorFile, SavedMenusAreTheOnesShownInColumnOrder) {
    FileFixture f;
    confman::setDefaultConfiguration(f.image);
    // Copied before the script runs, because the editor changes the image in place and the end of
    // the test needs the original menus.
    const confman::ConfigImage defaults = f.image;
    f.press('c').press('y'); // in front of Execution
    // Fills the header field by field: the title, one F2 step for the key, then the column. Enter
    // on the last field leads into the entry list.
    f.press('e').type("Macros").press(key::ENTER).press(key::F2).press(key::ENTER);
    f.press(key::F5).type("50").press(key::ENTER); // the empty entry list
    // F3 adds the entry to the empty list and F2 opens its form. There the title is typed, F2
    // steps the prompt type, and the prompt and command follow.
    f.press(key::F3).press(key::F2).type("first").press(key::ENTER).press(key::F2);
    f.press(key::ENTER).type("NAME").press(key::ENTER).type("go").press(key::F10);
    // The F10 before this one ended the entry form; this one ends the list, so the next keys are
    // menu commands again.
    f.press(key::F10);
    f.press('n').press('n').press('n'); // Cache
    f.press('d').press('y');
    f.press('q');
    const SavedMenus saved = f.runAndSave();

    std::vector<std::string> titles;
    std::vector<int> columns, counts;
    for (const Bytes& header : saved.headers) {
        titles.push_back(textAt(header, 6, 30));
        columns.push_back(wordAt(header, 36));
        counts.push_back(wordAt(header, 4));
    }
    // The new menu was created in front, yet its column 50 places it behind "Tracing" at 46.
    // "Cache" was deleted.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Execution", "Knowledge Base", "Tracing", "Macros"}));
    EXPECT_EQ(columns, (std::vector<int>{0, 15, 46, 50}));
    EXPECT_EQ(counts, (std::vector<int>{10, 16, 11, 1}));

    const Bytes& macros = saved.headers[3];
    EXPECT_EQ(wordAt(macros, 38), 8);   // titleWidth
    EXPECT_EQ(wordAt(macros, 40), -59); // F1, one step from no key
    EXPECT_EQ(wordAt(macros, 42), 0);
    EXPECT_EQ(wordAt(macros, 44), 0);
    const Bytes& entry = saved.entries[3][0];
    EXPECT_EQ(textAt(entry, 0, 30), "first");
    EXPECT_EQ(wordAt(entry, 30), 2); // "Prompt Box", one step from "No prompt"
    EXPECT_EQ(textAt(entry, 32, 65), "NAME");
    EXPECT_EQ(textAt(entry, 97, 30), "go");
    EXPECT_EQ(wordAt(entry, 127), 0);
    EXPECT_EQ(wordAt(entry, 129), 1);
    // These 57 bytes are the rest of the prompt field behind "NAME", up to the command at 97. A
    // new entry starts zeroed, so nothing stray reaches the file.
    EXPECT_EQ(std::count(entry.begin() + 40, entry.begin() + 97, 0), 57) << "zero after the texts";

    // The menus nobody edited are written as the built-in set holds them.
    const std::pair<std::size_t, std::size_t> untouched[] = {{0, 0}, {1, 1}, {2, 3}};
    // Each pair is a saved index and a built-in index. "Tracing" moved from 3 to 2 when "Cache"
    // was deleted.
    for (const auto& [savedIndex, defaultIndex] : untouched) {
        const confman::Menu& menu = defaults.menus[defaultIndex];
        ASSERT_EQ(saved.entries[savedIndex].size(), menu.entries.size());
        for (std::size_t i = 0; i < menu.entries.size(); ++i) {
            EXPECT_TRUE(std::ranges::equal(saved.entries[savedIndex][i], menu.entries[i].bytes()))
                << menu.header.title() << " entry " << i;
        }
    }
}

} // namespace
