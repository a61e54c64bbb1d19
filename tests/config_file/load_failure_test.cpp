// What a failed load says about the file: the kind, the record and its
// index, the file offset, the counts and the word read, from the file of
// the built-in defaults with one thing damaged; and the messages confman
// prints for it.
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/config_file_builder.h"
#include "tests/support/default_config_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

namespace {

using namespace confman;

using test_support::Bytes;
using test_support::defaultFileBytes;

// The defaults' file: no banner, four menus of 10, 16, 8 and 11 entries.
constexpr std::size_t MENU_COUNT_AT = 2102;
// The menu count at 2102 is a two-byte word, so the tables start right after it.
constexpr std::size_t TABLES_AT = 2104;
// All four 46-byte tables come before the first entry, which puts the entries at 2104 + 184 =
// 2288.
constexpr std::size_t ENTRIES_AT = TABLES_AT + 4 * 46;
// The entries lie menu by menu, 131 bytes each; the first menu's ten take 1310 bytes, so the
// second menu's start at 3598.
constexpr std::size_t SECOND_MENU_ENTRIES_AT = ENTRIES_AT + 10 * 131;

// Puts every value the tests compare into one string, so a single EXPECT_EQ checks them all and
// prints both sides in full. A value that a case leaves at its default is compared too, so a stray
// menu index or errno fails the test. A field added to LoadFailure goes unchecked until it is
// added here.
std::string shown(const LoadResult& result) {
    if (result.ok()) {
        return "loaded";
    }
    const LoadFailure* failure = &result.error();
    return "kind " + std::to_string(static_cast<int>(failure->kind)) + ", part " +
           std::to_string(static_cast<int>(failure->part)) + ", offset " +
           std::to_string(failure->offset) + ", menu " + std::to_string(failure->menu) +
           ", entry " + std::to_string(failure->entry) + ", " + std::to_string(failure->found) +
           " of " + std::to_string(failure->expected) + ", value " +
           std::to_string(failure->value) + ", errno " + std::to_string(failure->systemError);
}

// Works on its own copy of the defaults' file, so damages never add up between cases.
Bytes damaged(const std::function<void(Bytes&)>& damage) {
    Bytes file = defaultFileBytes();
    damage(file);
    return file;
}

// Meant for sizes below the full length; a larger one would make resize append zeros instead of
// cutting.
Bytes cutTo(std::size_t size) {
    return damaged([size](Bytes& file) { file.resize(size); });
}

// Overwrites one word at an offset counted from the start of the file, version word included.
Bytes withWord(std::size_t offset, int value) {
    return damaged([=](Bytes& file) { test_support::putWord(file, offset, value); });
}

// The expected failure names just the fields that differ from LoadFailure's defaults; shown
// compares the others as well.
struct FailureCase {
    const char* what;
    Bytes file;
    LoadFailure failure;
};

// Runs on bytes in memory, so no file system error can mix with the faults of the contents.
TEST(LoadFailure, EachDamageSaysWhatAndWhere) {
    using enum LoadFailureKind;
    // For a cut record the offset is where that record starts, not where the file ends. Cut after
    // five entries and 7 bytes, the second menu's failure is at 3598 + 655 = 4253, entry 5, with 5
    // of 16 found. A count cut after its low byte still reads as 4, so the failure moves on to the
    // first table, at 2104. A bad count or banner size gives the offset of the word itself and the
    // value read there.
    const FailureCase cases[] = {
        {"empty", {}, {.kind = VERSION_WORD_SHORT, .part = FilePart::VERSION_WORD, .expected = 2}},
        {"one byte",
         {8},
         {.kind = VERSION_WORD_SHORT, .part = FilePart::VERSION_WORD, .expected = 2, .found = 1}},
        {"version 7",
         withWord(0, 7),
         {.kind = WRONG_VERSION, .part = FilePart::VERSION_WORD, .value = 7}},
        {"version 8 big-endian",
         withWord(0, 0x0800),
         {.kind = WRONG_VERSION, .part = FilePart::VERSION_WORD, .value = 0x0800}},
        {"banner height 26",
         withWord(1676, 26),
         {.kind = BANNER_SIZE, .part = FilePart::BANNER_HEIGHT, .offset = 1676, .value = 26}},
        {"banner width -1",
         withWord(1674, -1),
         {.kind = BANNER_SIZE, .part = FilePart::BANNER_WIDTH, .offset = 1674, .value = -1}},
        {"a negative menu count",
         withWord(MENU_COUNT_AT, -1),
         {.kind = MENU_TABLE_COUNT,
          .part = FilePart::MENU_COUNT,
          .offset = MENU_COUNT_AT,
          .value = -1}},
        {"two MenuTable records and a piece of the third",
         cutTo(TABLES_AT + 2 * 46 + 10),
         {.kind = MENU_TABLE_COUNT,
          .part = FilePart::MENU_TABLE,
          .offset = TABLES_AT + 2 * 46,
          .menu = 2,
          .expected = 4,
          .found = 2}},
        {"a count cut after its low byte",
         cutTo(MENU_COUNT_AT + 1),
         {.kind = MENU_TABLE_COUNT,
          .part = FilePart::MENU_TABLE,
          .offset = TABLES_AT,
          .expected = 4}},
        {"a negative entry count in the third menu",
         withWord(TABLES_AT + 2 * 46 + 4, -1),
         {.kind = CMD_MENU_COUNT,
          .part = FilePart::ENTRY_COUNT,
          .offset = TABLES_AT + 2 * 46 + 4,
          .menu = 2,
          .value = -1}},
        {"the second menu's entries cut after five and a piece",
         cutTo(SECOND_MENU_ENTRIES_AT + 5 * 131 + 7),
         {.kind = CMD_MENU_COUNT,
          .part = FilePart::CMD_MENU,
          .offset = SECOND_MENU_ENTRIES_AT + 5 * 131,
          .menu = 1,
          .entry = 5,
          .expected = 16,
          .found = 5}},
        {"one byte short",
         cutTo(defaultFileBytes().size() - 1),
         {.kind = CMD_MENU_COUNT,
          .part = FilePart::CMD_MENU,
          .offset = defaultFileBytes().size() - 131,
          .menu = 3,
          .entry = 10,
          .expected = 11,
          .found = 10}},
    };
    ConfigImage defaults;
    setDefaultConfiguration(defaults);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the filled defaults, so a load that cleared or replaced the menus before
        // failing would show in their number.
        ConfigImage image = defaults;
        const LoadResult result = loadConfigurationFromBytes(image, c.file);
        // The expected failure is wrapped in a result by j6::fail, so both sides go through the
        // same formatting.
        EXPECT_EQ(shown(result), shown(j6::fail(c.failure)));
        EXPECT_EQ(image.menus.size(), defaults.menus.size()) << "the image changed";
    }
}

// The load of a path gives the same values, and the system's reason for a
// file it cannot open; a device without end is read only as far as needed.
TEST(LoadFailure, AFileOnDiskGivesTheSameValueAsItsBytes) {
    test_support::TempDir dir;
    // A directory stands in for a path that exists but cannot be read as a file.
    ASSERT_EQ(::mkdir(dir.file("dir.cfg").c_str(), 0755), 0);
    const Bytes cut = cutTo(SECOND_MENU_ENTRIES_AT + 5 * 131 + 7);
    ASSERT_TRUE(test_support::writeFile(dir.file("cut.cfg"), cut));
    ConfigImage image;
    EXPECT_EQ(shown(loadConfiguration(image, dir.file("cut.cfg"))),
              shown(loadConfigurationFromBytes(image, cut)));

    // The first two cases name no kind and so rely on LoadFailure's default. The zeros of
    // /dev/zero make a version word of 0, so the load must stop after that word; one that read to
    // the end first would never return.
    const std::pair<std::string, LoadFailure> cases[] = {
        {dir.file("none.cfg"), {.systemError = ENOENT}},
        {dir.file("dir.cfg"), {.systemError = EISDIR}},
        {"/dev/zero",
         {.kind = LoadFailureKind::WRONG_VERSION, .part = FilePart::VERSION_WORD, .value = 0}},
    };
    for (const auto& [path, failure] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(shown(loadConfiguration(image, path)), shown(j6::fail(failure)));
    }
}

// A pipe whose writer keeps it open: the load takes what the layout asks
// for and does not wait for an end that does not come.
TEST(LoadFailure, APipeIsReadOnlyAsFarAsTheLayoutGoes) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Bytes file = defaultFileBytes();
    // Three bytes past the last entry, which the load has no reason to ask for.
    file.insert(file.end(), {1, 2, 3});
    // Nothing reads the pipe yet, so the whole file must fit in its buffer or this write would
    // block. The defaults' file with the three extra bytes is 8186 bytes, well below the usual
    // Linux capacity of 64 KiB.
    ASSERT_EQ(::write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    ConfigImage image;
    // Runs the load on another thread so that a load that hangs can be noticed instead of hanging
    // the test with it.
    auto loading = std::async(std::launch::async, [&] {
        return loadConfiguration(image, "/dev/fd/" + std::to_string(ends[0]));
    });
    // The result is kept and not asserted yet: returning here would leave the write end open, and
    // the future's destructor would wait for a load that cannot finish.
    const bool done = loading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    ::close(ends[1]); // lets a load that waits for the end go on
    // Waits for the thread to end, so it comes after the write end is closed and before the read
    // end is.
    const LoadResult result = loading.get();
    ::close(ends[0]);
    ASSERT_TRUE(done) << "the load waited for the end of the pipe";
    EXPECT_EQ(shown(result), "loaded");
    EXPECT_EQ(image.menus.size(), 4u);
}

TEST(LoadFailure, ConfmanPrintsTheVersionOrTheFatalMessageAndNothingForAMissingFile) {
    using enum LoadFailureKind;
    // Just the version message carries the file name. A file that cannot be opened gives an empty
    // text, and the other kinds give the fatal form.
    const std::pair<LoadFailureKind, const char*> cases[] = {
        {CANNOT_OPEN, ""},
        {WRONG_VERSION, "Incorrect version of the J6 configuration file: 'MY.CFG'\n"},
        {VERSION_WORD_SHORT, "\nABORT:- Version word read error.\n\n"},
        {BANNER_SIZE, "\nABORT:- Banner size out of range.\n\n"},
        {MENU_TABLE_COUNT, "\nABORT:- MenuTable read count error.\n\n"},
        {MENU_TABLE_ALLOCATION, "\nABORT:- MenuTable allocation error.\n\n"},
        {CMD_MENU_COUNT, "\nABORT:- CmdMenu read count error.\n\n"},
        {CMD_MENU_ALLOCATION, "\nABORT:- CmdMenu allocation error.\n\n"},
    };
    for (const auto& [kind, message] : cases) {
        // Only the kind is filled in, so these texts must not depend on the offset or the counts.
        EXPECT_EQ(confmanLoadMessage({.kind = kind}, "MY.CFG"), message);
    }
}

} // namespace
