// Loading configuration files: what a well-formed file gives, that an
// unchanged save gives it back, and what each kind of bad file gives.
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/config_file_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using namespace confman;

using test_support::Bytes;
using test_support::ConfigFileBytes;
using test_support::randomConfigFile;

// Copies the span into a vector because std::span has no equality operator, and because the copy
// stays valid when the image changes.
Bytes bytesOf(std::span<const std::uint8_t> span) {
    return {span.begin(), span.end()};
}

// Everything an image holds, as bytes, to compare two images.
Bytes snapshot(const ConfigImage& image) {
    Bytes all = bytesOf(image.record.bytes());
    for (const BannerLine& line : image.bannerLines) {
        all.insert(all.end(), line.begin(), line.end());
    }
    for (const Menu& menu : image.menus) {
        const Bytes header = bytesOf(menu.header.bytes());
        all.insert(all.end(), header.begin(), header.end());
        // The number of entries goes in before the entries themselves, so the snapshot also shows
        // where each menu ends. It is kept in one byte, which is enough for the menus compared
        // here.
        all.push_back(static_cast<std::uint8_t>(menu.entries.size()));
        for (const CmdMenu& entry : menu.entries) {
            const Bytes e = bytesOf(entry.bytes());
            all.insert(all.end(), e.begin(), e.end());
        }
    }
    return all;
}

// One file to generate; entryCounts has one number for each menu, so its length is the menu count.
struct RoundTripCase {
    int bannerHeight;
    int bannerWidth;
    std::vector<int> entryCounts;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Builds a random file, loads it, checks the image against the generator's own data, then saves it
// and compares the two files byte by byte. Checking the image first tells a load fault from a save
// fault.
TEST_P(RoundTrip, AnUnchangedSaveGivesTheFileBackApartFromTheMeaninglessBytes) {
    const RoundTripCase& c = GetParam();
    // The seed comes from the case itself, so a failing case gives the same file when run alone.
    // For a 5 x 30 banner and four menus it is 5000 + 300 + 4 = 5304.
    std::mt19937 random(static_cast<unsigned>(c.bannerHeight * 1000 + c.bannerWidth * 10 +
                                              static_cast<int>(c.entryCounts.size())));
    const ConfigFileBytes file =
        randomConfigFile(random, c.bannerHeight, c.bannerWidth, c.entryCounts);
    const Bytes original = file.build();

    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("in.cfg"), original));
    ConfigImage image;
    const LoadResult loaded = loadConfiguration(image, dir.file("in.cfg"));
    ASSERT_EQ(loadStatus(loaded), LoadStatus::LOADED) << damageText(loaded);

    // What the image holds: the banner lines that were stored, then zeros.
    for (std::size_t line = 0; line < BANNER_LINE_COUNT; ++line) {
        Bytes expected(BANNER_LINE_SIZE, 0);
        if (line < file.bannerLines.size()) {
            std::copy(file.bannerLines[line].begin(), file.bannerLines[line].end(),
                      expected.begin());
        }
        ASSERT_EQ(bytesOf(image.bannerLines[line]), expected) << "banner line " << line;
    }
    // An ASSERT, because the loop below indexes the image's menus by the case's counts.
    ASSERT_EQ(image.menus.size(), c.entryCounts.size());
    for (std::size_t m = 0; m < c.entryCounts.size(); ++m) {
        EXPECT_EQ(image.menus[m].entries.size(), static_cast<std::size_t>(c.entryCounts[m]));
    }

    ASSERT_TRUE(saveConfiguration(image, dir.file("out.cfg")).ok());
    // The saved file must equal the original except for slots that the save writes as zeros; the
    // random file has arbitrary bytes there.
    Bytes expected = original;
    std::fill_n(expected.begin() + 2 + 1856, 4, 0); // the banner's unused slot
    // Where the first menu table starts: version word, record, banner bytes, menu count. For the 5
    // x 30 banner that is 2 + 2100 + 150 + 2 = 2254.
    const std::size_t menus =
        2 + 2100 + static_cast<std::size_t>(c.bannerHeight * c.bannerWidth) + 2;
    for (std::size_t m = 0; m < c.entryCounts.size(); ++m) {
        // The first four bytes of each 46-byte table are expected as zeros. The entry count
        // follows at offset 4 and has to come through unchanged.
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(menus + 46 * m), 4, 0);
    }
    const Bytes saved = test_support::readFile(dir.file("out.cfg"));
    // Sizes are compared first, so the loop below cannot read past the end of expected.
    ASSERT_EQ(saved.size(), expected.size());
    // Comparing byte by byte stops at the first difference and names its file offset, where
    // comparing whole vectors would print thousands of numbers.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        ASSERT_EQ(saved[i], expected[i]) << "file offset " << i;
    }
}

// Sizes at and between the limits, among them a width without a height and the reverse, where the
// product is 0 and no banner bytes are stored although one of the sizes is set.
INSTANTIATE_TEST_SUITE_P(
    WellFormedFiles, RoundTrip,
    ::testing::Values(RoundTripCase{0, 0, {}},               // no banner, no menus
                      RoundTripCase{3, 20, {0}},             // one empty menu
                      RoundTripCase{25, 81, {16, 0, 3}},     // the largest banner
                      RoundTripCase{1, 1, {1}},              // the smallest banner
                      RoundTripCase{0, 81, {2}},             // width without height
                      RoundTripCase{24, 0, {}},              // height without width
                      RoundTripCase{5, 30, {10, 16, 8, 11}}, // the built-in shape
                      RoundTripCase{2, 40, {17, 0, 0, 40}}), // more entries than the editor makes
    [](const ::testing::TestParamInfo<RoundTripCase>& param) {
        // Builds a test name from the case's numbers, such as Banner3x20Menus_0. GoogleTest wants
        // unique names of letters, digits and underscores, so two cases with equal numbers would
        // clash.
        std::string name = "Banner" + std::to_string(param.param.bannerHeight) + "x" +
                           std::to_string(param.param.bannerWidth) + "Menus";
        for (int count : param.param.entryCounts) {
            name += "_" + std::to_string(count);
        }
        return name;
    });

// Takes the expected bytes from the file at fixed offsets, not from the generator's fields, so it
// also pins down the layout itself.
TEST(Load, ABannerOfHeight3AndWidth20Takes60BytesBeforeTheMenuCount) {
    std::mt19937 random(3);
    const Bytes bytes = randomConfigFile(random, 3, 20, {2}).build();
    // The sum is 2472 bytes. If the generator's layout changed, this fails before the offsets
    // below are used.
    ASSERT_EQ(bytes.size(), 2u + 2100 + 60 + 2 + 46 + 2 * 131);
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("banner.cfg"), bytes));
    ConfigImage image;
    ASSERT_EQ(loadStatus(loadConfiguration(image, dir.file("banner.cfg"))), LoadStatus::LOADED);
    // Each of the three lines takes its 20 bytes, in order, and nothing more.
    for (std::size_t line = 0; line < BANNER_LINE_COUNT; ++line) {
        Bytes expected(BANNER_LINE_SIZE, 0);
        if (line < 3) {
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(2102 + 20 * line);
            std::copy(from, from + 20, expected.begin());
        }
        EXPECT_EQ(bytesOf(image.bannerLines[line]), expected) << "line " << line;
    }
    // The menu count follows the 60 banner bytes: one menu of two entries.
    ASSERT_EQ(image.menus.size(), 1u);
    // Both sizes are asserted because the loop reads two entries of the first menu.
    ASSERT_EQ(image.menus[0].entries.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        // 2164 is 2102 + 60 + 2, the start of the menu table. The entries follow it at 2210 and
        // 2341, and the second ends with the file at 2472.
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(2164 + 46 + 131 * j);
        EXPECT_EQ(bytesOf(image.menus[0].entries[j].bytes()), Bytes(from, from + 131));
    }
}

// A damaged file and the status and text it must give. The message stays empty for a wrong
// version, which is reported through its status and not as damage.
struct BadFileCase {
    const char* what;
    Bytes file;
    LoadStatus status;
    std::string message;
};

// A file with just the banner size set. The sizes 26 and 82 are one past the 25 x 81 that the
// round trip loads.
ConfigFileBytes withBanner(int height, int width) {
    ConfigFileBytes file;
    file.bannerHeight = height;
    file.bannerWidth = width;
    return file;
}

// Applies the change before the file is built, so the rest of the file is well formed. The fixed
// seed gives the same contents on each run.
Bytes fileWith(const std::function<void(ConfigFileBytes&)>& change) {
    std::mt19937 random(7);
    ConfigFileBytes file = randomConfigFile(random, 2, 10, {3, 1});
    change(file);
    return file.build();
}

// A file whose menu part is cut after `keep` bytes of the menu records.
Bytes cutInMenus(int menuCount, std::size_t keep) {
    std::mt19937 random(11);
    // Each menu gets two entries, so its share is 46 + 2 * 131 = 308 bytes, and cutInMenus(1, 46 +
    // 262) keeps the file whole.
    std::vector<int> counts(static_cast<std::size_t>(menuCount), 2);
    const Bytes whole = randomConfigFile(random, 0, 0, counts).build();
    // There is no banner, so the menu records start at 2104 and keep is counted from there; it
    // must not exceed what the file has. For two menus, 46 + 45 keeps the first table and all but
    // one byte of the second.
    return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(2 + 2100 + 2 + keep));
}

// Takes the file by value and returns the changed copy, so it can wrap a call that builds one.
Bytes withWord(Bytes file, std::size_t offset, int value) {
    test_support::putWord(file, offset, value);
    return file;
}

TEST(Load, EachFaultOfTheFileGivesItsResultAndLeavesTheImageAsItWas) {
    // The cuts fall at different places: inside a table, between two entries, inside an entry.
    // With 2 * 46 + 3 * 131 the first menu is complete and the second has one of its two entries.
    // The negative counts are put into files that are otherwise whole, so nothing but the count
    // can cause the failure.
    const std::vector<BadFileCase> cases = {
        {"empty file", {}, LoadStatus::DAMAGED, "Version word read error."},
        {"one byte", {0x08}, LoadStatus::DAMAGED, "Version word read error."},
        {"version 7", fileWith([](ConfigFileBytes& f) { f.version = 7; }),
         LoadStatus::WRONG_VERSION, ""},
        {"version 9", fileWith([](ConfigFileBytes& f) { f.version = 9; }),
         LoadStatus::WRONG_VERSION, ""},
        {"version 8 big-endian", fileWith([](ConfigFileBytes& f) { f.version = 0x0800; }),
         LoadStatus::WRONG_VERSION, ""},
        {"banner height 26", withBanner(26, 1).build(), LoadStatus::DAMAGED,
         "Banner size out of range."},
        {"banner width 82", withBanner(1, 82).build(), LoadStatus::DAMAGED,
         "Banner size out of range."},
        {"banner height -1", withBanner(-1, 10).build(), LoadStatus::DAMAGED,
         "Banner size out of range."},
        {"banner width -1", withBanner(2, -1).build(), LoadStatus::DAMAGED,
         "Banner size out of range."},
        {"fewer MenuTable records than counted", cutInMenus(2, 46 + 45), LoadStatus::DAMAGED,
         "MenuTable read count error."},
        {"a negative menu count", withWord(cutInMenus(1, 46 + 262), 2102, -1), LoadStatus::DAMAGED,
         "MenuTable read count error."},
        {"fewer CmdMenu records than counted", cutInMenus(2, 2 * 46 + 3 * 131), LoadStatus::DAMAGED,
         "CmdMenu read count error."},
        {"a CmdMenu record cut short", cutInMenus(1, 46 + 131 + 130), LoadStatus::DAMAGED,
         "CmdMenu read count error."},
        {"a negative entry count", withWord(cutInMenus(1, 46 + 262), 2104 + 4, -1),
         LoadStatus::DAMAGED, "CmdMenu read count error."},
    };

    test_support::TempDir dir;
    ConfigImage defaults;
    setDefaultConfiguration(defaults);
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test_support::writeFile(dir.file("bad.cfg"), c.file));
        // Starts from the defaults, not from an empty image, so that any part a failed load had
        // already overwritten shows in the snapshot.
        ConfigImage image = defaults;
        const LoadResult result = loadConfiguration(image, dir.file("bad.cfg"));
        EXPECT_EQ(loadStatus(result), c.status);
        // For the wrong versions this also checks that no damage text is given.
        EXPECT_EQ(damageText(result), c.message);
        EXPECT_EQ(snapshot(image), snapshot(defaults));
        EXPECT_EQ(test_support::readFile(dir.file("bad.cfg")), c.file); // never written
    }
}

TEST(Load, AMissingFileOrADirectoryCannotBeOpenedAndChangesNothing) {
    test_support::TempDir dir;
    // The directory has a plausible file name, so the path alone does not give it away.
    ASSERT_EQ(::mkdir(dir.file("J6.CFG").c_str(), 0755), 0);
    ConfigImage defaults;
    setDefaultConfiguration(defaults);
    // Each path gets its own copy of the defaults, so a change made by the first load cannot hide
    // behind the second.
    for (const std::string& path : {dir.file("none.cfg"), dir.file("J6.CFG")}) {
        ConfigImage image = defaults;
        EXPECT_EQ(loadStatus(loadConfiguration(image, path)), LoadStatus::CANNOT_OPEN) << path;
        EXPECT_EQ(snapshot(image), snapshot(defaults));
    }
}

// The length is counted from the start of the file, so it includes the two bytes of the version
// word.
struct TruncatedCase {
    const char* what;
    std::size_t length; // bytes of the whole file kept
};

// Unlike a file cut inside the menu records, one that ends in the record or the banner is no
// error: the load succeeds and what is missing reads as zero. A change that made short reads fail
// here would break this rule.
TEST(Load, AFileEndingInsideTheRecordOrTheBannerLoadsWithZerosForWhatWasMissing) {
    std::mt19937 random(5);
    ConfigFileBytes file = randomConfigFile(random, 3, 20, {2});
    const Bytes whole = file.build();
    const std::vector<TruncatedCase> cases = {
        {"only the version word", 2},
        {"inside the record", 2 + 1000},
        {"right after the record", 2 + 2100},
        {"inside the banner lines", 2 + 2100 + 30},
    };
    test_support::TempDir dir;
    for (const TruncatedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length));
        ASSERT_TRUE(test_support::writeFile(dir.file("cut.cfg"), cut));
        ConfigImage image;
        // The image is filled with the defaults first, so zeros found afterwards must come from
        // the load and not from a fresh image.
        setDefaultConfiguration(image);
        ASSERT_EQ(loadStatus(loadConfiguration(image, dir.file("cut.cfg"))), LoadStatus::LOADED);

        Bytes expectedRecord(2100, 0);
        // The bytes of the record that are in the file. A length of 1002 gives 1000 of them, and
        // the other 1100 are expected as zeros.
        const std::size_t recordBytes = std::min<std::size_t>(c.length - 2, 2100);
        std::copy_n(cut.begin() + 2, recordBytes, expectedRecord.begin());
        EXPECT_EQ(bytesOf(image.record.bytes()), expectedRecord);
        // Banner bytes present, at most the 3 * 20 stored. The comparison comes first because the
        // lengths are unsigned, and subtracting 2102 from a shorter one would wrap to a huge
        // number.
        std::size_t bannerRead = c.length > 2102 ? std::min<std::size_t>(c.length - 2102, 60) : 0;
        for (std::size_t line = 0; line < BANNER_LINE_COUNT; ++line) {
            Bytes expectedLine(BANNER_LINE_SIZE, 0);
            const std::size_t n = std::min<std::size_t>(bannerRead, 20);
            if (line < 3) {
                std::copy_n(cut.begin() + static_cast<std::ptrdiff_t>(2102 + 20 * line), n,
                            expectedLine.begin());
                bannerRead -= n;
            }
            EXPECT_EQ(bytesOf(image.bannerLines[line]), expectedLine) << "line " << line;
        }
        // A menu count that is wholly missing reads as 0, so no menu records are expected and none
        // are reported as lacking.
        EXPECT_EQ(image.menus.size(), 0u);
    }
}

// A count cut after its first byte counts that byte: here it promises a menu.
TEST(Load, ACountByteAloneCountsAsTheLowByte) {
    ConfigFileBytes file;
    Bytes bytes = file.build();
    // Keeps the version word and the record and drops what follows, so the byte added next is the
    // first half of the menu count.
    bytes.resize(2102);
    bytes.push_back(0x01); // one menu promised, none there
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("count.cfg"), bytes));
    ConfigImage image;
    // The failure shows that the single byte was used: had it been dropped, the count would be 0
    // and the file would load, as the one cut right after the record does.
    EXPECT_EQ(damageText(loadConfiguration(image, dir.file("count.cfg"))),
              "MenuTable read count error.");
}

TEST(Load, BytesAfterTheLastMenuAreIgnored) {
    std::mt19937 random(9);
    Bytes bytes = randomConfigFile(random, 1, 5, {1}).build();
    // Three bytes that belong to no record; the counts say where the file's contents end, not its
    // size.
    bytes.insert(bytes.end(), {1, 2, 3});
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("tail.cfg"), bytes));
    ConfigImage image;
    ASSERT_EQ(loadStatus(loadConfiguration(image, dir.file("tail.cfg"))), LoadStatus::LOADED);
    EXPECT_EQ(image.menus.size(), 1u);
}

// Gives both functions their text directly, without a load, so the line breaks and the wording are
// fixed apart from how failures are found.
TEST(Messages, TheVersionAndFatalTexts) {
    EXPECT_EQ(versionMessage("MY.CFG"),
              "Incorrect version of the J6 configuration file: 'MY.CFG'\n");
    EXPECT_EQ(fatalMessage("MenuTable read count error."),
              "\nABORT:- MenuTable read count error.\n\n");
}

} // namespace

namespace {

using namespace confman;

// Random contents after a valid version word, often with a banner size and
// counts that fit: whatever the bytes, loading ends with a result and never
// reaches outside the image (the sanitizer build would tell).
TEST(Load, AnyContentGivesAResultWithoutHarm) {
    // All rounds draw from one generator with a fixed seed, so a run can be repeated, but a draw
    // added or removed changes every file after it.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    // Up to 6000 bytes, so some files end inside the record and others reach the menus.
    std::uniform_int_distribution<std::size_t> length(0, 6000);
    test_support::TempDir dir;
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes file(length(random));
        for (std::uint8_t& b : file) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        // Three rounds in four get the valid version 8. The others keep random bytes there and so
        // mostly test the version check. Files under two bytes have no room for the word.
        if (file.size() >= 2 && round % 4 != 0) {
            test_support::putWord(file, 0, 8);
        }
        // Even rounds get a banner size within the limits, height 0 to 25 and width 0 to 81;
        // random words would nearly always be refused there. Rounds such as 2 and 6 get both this
        // and the valid version, and so can reach the menu counts.
        if (file.size() >= 2 + 2100 && round % 2 == 0) {
            test_support::putWord(file, 2 + 1674, byte(random) % 26);
            test_support::putWord(file, 2 + 1672, byte(random) % 82);
        }
        ASSERT_TRUE(test_support::writeFile(dir.file("any.cfg"), file));
        ConfigImage image;
        const LoadResult result = loadConfiguration(image, dir.file("any.cfg"));
        // Damage must come with a text, and any other result without one.
        if (loadStatus(result) == LoadStatus::DAMAGED) {
            EXPECT_FALSE(damageText(result).empty());
        } else {
            // The file was just written, so a result saying that it cannot be opened counts as a
            // failure.
            EXPECT_TRUE(loadStatus(result) == LoadStatus::LOADED ||
                        loadStatus(result) == LoadStatus::WRONG_VERSION);
            EXPECT_TRUE(damageText(result).empty());
            loaded += loadStatus(result) == LoadStatus::LOADED;
        }
    }
    // Keeps the test from passing with every file refused. A file with a valid version that ends
    // before the banner size, say at 1000 bytes, counts as well, since its missing sizes and menu
    // count read as 0.
    EXPECT_GT(loaded, 0); // some files got as far as their menus
}

} // namespace
