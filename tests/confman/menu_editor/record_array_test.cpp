// Inserting and removing records in the exactly sized arrays of the image.
#include "config_file/menu_records.h"
#include "confman/menu_editor/record_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using confman::CmdMenu;
using confman::InsertPlace;

// Entries whose titles name them; every other byte differs too, so a record
// that is copied wrong or zeroed shows.
std::vector<CmdMenu> entries(const std::string& names) {
    std::vector<CmdMenu> list;
    for (char name : names) {
        std::array<std::uint8_t, CmdMenu::SIZE> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The cast keeps the low 8 bits, so the values wrap instead of overflowing in long
            // records.
            bytes[i] = static_cast<std::uint8_t>(name + i);
        }
        bytes[0] = static_cast<std::uint8_t>(name);
        // The NUL ends the title after one character, which names() reads back.
        bytes[1] = 0;
        list.emplace_back(std::span<const std::uint8_t, CmdMenu::SIZE>(bytes));
    }
    return list;
}

// The titles in order; a new (all zero) record shows as '0'.
std::string names(const std::vector<CmdMenu>& list) {
    std::string out;
    for (const CmdMenu& entry : list) {
        // Testing for zero first also keeps at(0) away from the empty title of a new record, where
        // it would throw.
        bool zero = true;
        for (std::uint8_t b : entry.bytes()) {
            zero = zero && b == 0;
        }
        out += zero ? '0' : entry.title().at(0);
    }
    return out;
}

TEST(RecordArray, InsertPlacesAZeroRecordAndDesignatesIt) {
    struct Case {
        const char* before;
        std::size_t current;
        InsertPlace place;
        const char* after;
        std::size_t designated;
    };
    // AFTER puts the new record at current + 1 and BEFORE at current, and current moves to it:
    // index 2 becomes 3 or stays 2. In an empty list both give index 0.
    const Case cases[] = {
        {"abcde", 2, InsertPlace::AFTER, "abc0de", 3},
        {"abcde", 2, InsertPlace::BEFORE, "ab0cde", 2},
        {"abcde", 4, InsertPlace::AFTER, "abcde0", 5},
        {"abcde", 0, InsertPlace::BEFORE, "0abcde", 0},
        {"", 0, InsertPlace::AFTER, "0", 0},
        {"", 0, InsertPlace::BEFORE, "0", 0},
    };
    for (const Case& c : cases) {
        std::vector<CmdMenu> list = entries(c.before);
        const std::vector<CmdMenu> original = list;
        std::size_t current = c.current;
        confman::insertRecord(list, current, c.place);
        EXPECT_EQ(names(list), c.after) << c.before << " at " << c.current;
        EXPECT_EQ(current, c.designated) << c.before << " at " << c.current;
        // A vector that grows usually reserves more than it needs; here the capacity must equal
        // the size.
        EXPECT_EQ(list.capacity(), list.size()) << "no spare room";
        // Every old record arrives byte for byte.
        std::size_t from = 0;
        // The index into the original advances only on old records. With the new one at 3, list[4]
        // is compared with original[3].
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i != current) {
                EXPECT_TRUE(std::ranges::equal(list[i].bytes(), original[from++].bytes()));
            }
        }
    }
}

// The index itself never changes; the records behind it move up. After removing index 4 of five,
// current equals the size and designates no record, so it must be checked before it is used as an
// index.
TEST(RecordArray, RemoveDropsOneRecordAndDesignatesTheNext) {
    struct Case {
        const char* before;
        std::size_t current;
        const char* after;
    };
    const Case cases[] = {
        {"abcde", 2, "abde"}, // designates d
        {"abcde", 0, "bcde"}, // designates b
        {"abcde", 4, "abcd"}, // designates the end
        {"a", 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<CmdMenu> list = entries(c.before);
        std::size_t current = c.current;
        confman::removeRecord(list, current);
        EXPECT_EQ(names(list), c.after) << c.before << " at " << c.current;
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(list.capacity(), list.size());
    }
}

} // namespace
