// The files the check and the index build read whole: mapped when they are
// regular files, read otherwise, and refused with the reason.
#include "j6db/whole_file.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using test_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const j6db::WholeFile& file) {
    return Bytes(file.bytes().begin(), file.bytes().end());
}

TEST(WholeFile, ReadsEachKindOfFileWhole) {
    TempDir dir;
    Bytes content(70000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    ASSERT_TRUE(test_support::writeFile(dir.file("DATA.DBF"), content));
    ASSERT_TRUE(test_support::writeFile(dir.file("EMPTY.DBF"), Bytes{}));
    ASSERT_EQ(::mkfifo(dir.file("PIPE.DBF").c_str(), 0600), 0);
    const struct {
        const char* name;
        Bytes expected;
    } cases[] = {
        {"DATA.DBF", content},
        {"data.dbf", content}, // found as dbaux finds it, whatever the letter case
        {"EMPTY.DBF", {}},
        {"PIPE.DBF", {}}, // a FIFO no one writes to reads as empty, without waiting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::variant<j6db::WholeFile, j6db::Failure> read = j6db::readWholeFile(dir.file(c.name));
        ASSERT_TRUE(std::holds_alternative<j6db::WholeFile>(read));
        const j6db::WholeFile moved = std::move(std::get<j6db::WholeFile>(read));
        EXPECT_EQ(bytesOf(moved), c.expected);
    }
}

TEST(WholeFile, TellsWhyAFileCannotBeRead) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("SUB.DBF").c_str(), 0700), 0);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"NOSUCH.DBF", ": cannot open it: No such file or directory"},
        {"SUB.DBF", ": cannot open it: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.file(c.name);
        std::variant<j6db::WholeFile, j6db::Failure> read = j6db::readWholeFile(name);
        ASSERT_TRUE(std::holds_alternative<j6db::Failure>(read));
        EXPECT_EQ(std::get<j6db::Failure>(read).status, j6db::EXIT_USAGE);
        EXPECT_EQ(std::get<j6db::Failure>(read).message, name + c.why);
    }
}

// Another program may cut a file short while it is mapped: the bytes past
// its new end are gone, and touching them must end the program with the
// file's name, not a bus error.
TEST(WholeFileDeathTest, AFileCutShortWhileMappedEndsWithItsName) {
    TempDir dir;
    const std::string name = dir.file("DATA.DBF");
    ASSERT_TRUE(test_support::writeFile(name, Bytes(100000, 'x')));
    const auto readAfterCut = [&name] {
        std::variant<j6db::WholeFile, j6db::Failure> read = j6db::readWholeFile(name);
        const std::span<const std::uint8_t> bytes = std::get<j6db::WholeFile>(read).bytes();
        if (::truncate(name.c_str(), 0) != 0) {
            std::_Exit(99);
        }
        unsigned sum = 0;
        for (std::uint8_t b : bytes) {
            sum += b;
        }
        std::_Exit(sum == 0 ? 98 : 97); // not reached: the bytes are gone
    };
    EXPECT_EXIT(readAfterCut(), testing::ExitedWithCode(j6db::EXIT_USAGE),
                "j6db: " + name + ": cut short while it was read");
}

} // namespace
