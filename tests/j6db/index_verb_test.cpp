// j6db index on real files: the index it builds is the one the test writer
// builds for the same keys at the same fill, dbaux steps and finds through
// it, and it writes nothing when a key cannot be computed.
#include "dbase/database.h"
#include "dbase/index_build.h"
#include "tests/j6db/j6db_run.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace test_support;
using j6db_test::DirectorySnapshot;
using j6db_test::runJ6db;

// Only a to z change. A code page byte such as \x82 is left as it is, so "\x82t\xE9" becomes
// "\x82T\xE9", and the index must hold the same bytes.
std::string upperAscii(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// For a text that is empty or all blanks the search gives npos, and npos + 1 wraps to 0, so the
// whole text goes.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Cuts as well as pads: a text longer than width loses its tail.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// NAME C10, DESC C98, CODE N6, PRICE N8.2: names and descriptions with high
// code page bytes and repeats (equal keys), negative numbers, every seventh
// record deleted.
DbfSpec stock(std::size_t count) {
    // Six names with five endings repeat after 30 records. The last name is split in two literals
    // because \x would otherwise take the b and e after it as hex digits.
    const char* names[] = {"burgundy",
                           "Chablis",
                           "\x82t\xE9",
                           "Merlot  x",
                           "rioja",
                           "\x9A"
                           "ber"};
    DbfSpec spec;
    spec.fields = {{"NAME", 'C', 10}, {"DESC", 'C', 98}, {"CODE", 'N', 6}, {"PRICE", 'N', 8, 2}};
    for (std::size_t i = 0; i < count; ++i) {
        char price[16];
        // Quarters have an exact binary form and fit two decimals, so std::stod gets back the very
        // value. Record 1 gives (0 - 300) / 4 = -75.00, and prices repeat after 1000 records.
        std::snprintf(price, sizeof price, "%.2f", (static_cast<int>(i * 7 % 1000) - 300) / 4.0);
        spec.records.push_back({names[i % 6] + std::to_string(i % 5),
                                "\xA4 item " + std::to_string(i * 37 % (count / 2 + 1)),
                                std::to_string(static_cast<int>(i * 13 % 200) - 100), price});
        spec.deleted.push_back(i % 7 == 3);
    }
    return spec;
}

// The entry the writer gets for record i under each expression of the table.
NdxEntry expectedEntry(const std::string& expression, const DbfSpec& spec, std::size_t i) {
    const std::vector<std::string>& r = spec.records[i];
    NdxEntry entry;
    entry.recno = static_cast<std::uint16_t>(i + 1);
    if (expression == "PRICE") {
        entry.value = std::stod(r[3]);
    } else if (expression == "DESC") {
        entry.key = r[1];
    } else if (expression == "!(TRIM(NAME))+STR(CODE,6)") {
        char code[8];
        std::snprintf(code, sizeof code, "%6s", r[2].c_str());
        // TRIM works on the full ten-byte field, and STR sets the number to the right in six
        // bytes: record 1, burgundy0 with code -100, gives "BURGUNDY0  -100".
        entry.key = upperAscii(trimmed(padded(r[0], 10))) + code;
    } else if (expression == "$(name, 2, 4)") {
        // The expression counts from 1 and substr from 0. Padding first gives short names their
        // blanks: "\x82t\xE9" with the ending 2 yields t, \xE9, 2 and one blank.
        entry.key = padded(r[0], 10).substr(1, 4);
    }
    return entry;
}

std::vector<std::uint16_t> stepAll(dbase::DatabaseControl* db) {
    std::vector<std::uint16_t> recnos;
    // Record number 0 ends the walk. The bound lies above 65535, the largest record number, so an
    // index that leads in a circle fails the comparison instead of hanging the test.
    for (std::uint16_t r = dbase::ndx_skip(db); r != 0 && recnos.size() < 70000;
         r = dbase::ndx_skip(db)) {
        recnos.push_back(r);
    }
    return recnos;
}

TEST(IndexVerbTest, BuildsTheWritersIndexThatDbauxStepsAndFindsThrough) {
    const struct {
        const char* expression;
        std::size_t records;
        std::uint8_t keySize;
        bool numeric;
        int depth;
    } cases[] = {
        {"DESC", 3, 100, false, 1},         {"DESC", 12, 100, false, 2},
        {"DESC", 48, 100, false, 3},        {"DESC", 150, 100, false, 4},
        {"PRICE", 2000, 8, true, 3},        {"!(TRIM(NAME))+STR(CODE,6)", 500, 18, false, 3},
        {"$(name, 2, 4)", 40, 6, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " over " + std::to_string(c.records));
        TempDir dir;
        const DbfSpec spec = stock(c.records);
        ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), dbfImage(spec)));
        // Both names are typed in lower case: stock has to find STOCK.DBF, while the new index is
        // expected under the name as typed, byexpr.NDX. The later runs ask for it as BYEXPR.
        const ProgramRun run =
            runJ6db({"index", "stock", "byexpr", "--on", c.expression}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;

        std::vector<NdxEntry> entries;
        // Deleted records are not left out: the index is expected to hold an entry for each
        // record.
        for (std::size_t i = 0; i < spec.records.size(); ++i) {
            entries.push_back(expectedEntry(c.expression, spec, i));
        }
        ndxSort(entries, c.keySize, c.numeric);
        NdxSpec shape;
        shape.keySize = c.keySize;
        shape.numeric = c.numeric;
        shape.numericTypeByte = c.numeric ? 8 : 0;
        shape.expression = c.expression;
        // Leaves and inner pages take the fill that the builder's own bulkFill gives for this key
        // size. With another fill the keys would fall on other pages and the byte comparison would
        // fail.
        shape.leafFill = shape.innerFill =
            static_cast<std::uint8_t>(dbase::bulkFill(ndxKeysThatFit(c.keySize)));
        shape.seed = 0; // no leftovers: the builder writes zeros after the used part
        const NdxImage expected = ndxBuild(shape, entries);
        // Checks the table itself: the record count must still give a tree of the stated depth.
        // The byte comparison below carries that over to the built index.
        EXPECT_EQ(expected.depth, c.depth);
        const std::vector<std::uint8_t> built = readFile(dir.file("byexpr.NDX"));
        ASSERT_EQ(built, expected.bytes);

        const ProgramRun check = runJ6db({"check", "STOCK", "BYEXPR"}, dir.path());
        EXPECT_EQ(check.status, 0) << check.out;
        // Every key that the export compares with its record matches.
        const ProgramRun exported = runJ6db({"export", "STOCK", "BYEXPR"}, dir.path());
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");

        dbase::DatabaseControl* db = nullptr;
        ASSERT_EQ(dbase::db_create(&db), 1);
        // snprintf would cut a long path without a word. The index path is one byte longer than
        // the data path, so this one check covers both.
        ASSERT_LT(dir.file("byexpr.NDX").size(), std::size_t{dbase::NAME_SLOT});
        std::snprintf(db->m_data_name, dbase::NAME_SLOT, "%s", dir.file("STOCK.DBF").c_str());
        std::snprintf(db->m_index_name, dbase::NAME_SLOT, "%s", dir.file("byexpr.NDX").c_str());
        db->m_use_index = 1;
        ASSERT_EQ(dbase::db_open(db), 1);
        std::vector<std::uint16_t> order;
        for (const NdxEntry& entry : entries) {
            order.push_back(entry.recno);
        }
        EXPECT_EQ(stepAll(db), order);
        if (!c.numeric) {
            // Text keys only, every 17th entry. Keys are cut to the key size less 2, the text
            // width in these cases, and lose their trailing blanks before the search.
            for (std::size_t i = 0; i < entries.size(); i += 17) {
                const std::string key = trimmed(padded(entries[i].key, c.keySize - 2u));
                const std::uint16_t found = dbase::ndx_find(db, dbase::ndxRoot(db), key.c_str());
                ASSERT_NE(found, 0) << key;
                // Keys repeat, so the search may land on another record than the entry's own; only
                // the key of the record found has to agree.
                EXPECT_EQ(trimmed(padded(expectedEntry(c.expression, spec, found - 1u).key,
                                         c.keySize - 2u)),
                          key);
            }
        }
        dbase::db_free(db);
    }
}

TEST(IndexVerbTest, RebuildsAStaleIndexInPlaceKeepingItsMode) {
    TempDir dir;
    DbfSpec spec = stock(30);
    ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), dbfImage(spec)));
    ASSERT_EQ(runJ6db({"index", "STOCK", "NAMES", "--on", "NAME"}, dir.path()).status, 0);
    ASSERT_EQ(::chmod(dir.file("NAMES.NDX").c_str(), 0640), 0);
    // Record 5 was rioja4. The index still holds that key, and the check that follows must give 1,
    // which shows there is something for the rebuild to mend.
    spec.records[4][0] = "Zinfandel";
    ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), dbfImage(spec)));
    const std::vector<std::uint8_t> data = readFile(dir.file("STOCK.DBF"));
    EXPECT_EQ(runJ6db({"check", "STOCK", "NAMES"}, dir.path()).status, 1);

    // No --on this time: the expression has to come from the old index, which is why that file
    // must exist.
    const ProgramRun rebuild = runJ6db({"index", "stock.dbf", "names"}, dir.path());
    ASSERT_EQ(rebuild.status, 0) << rebuild.err;
    EXPECT_EQ(runJ6db({"check", "STOCK", "NAMES"}, dir.path()).status, 0);
    EXPECT_EQ(readFile(dir.file("STOCK.DBF")), data);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("NAMES.NDX").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // The exact list also shows that no second file, such as names.ndx or a temporary one, stays
    // behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"NAMES.NDX", "STOCK.DBF"}));
}

TEST(IndexVerbTest, WritesNothingWhenTheKeysCannotBeMade) {
    TempDir dir;
    DbfSpec spec = stock(10);
    // Record 7 gets a CODE that is not a number. It matters only to the case that makes CODE the
    // key.
    spec.records[6][2] = "12x";
    ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), dbfImage(spec)));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"index", "STOCK", "NEW", "--on", "UPPER(NAME)"},
         1,
         "expression not understood: UPPER(NAME) (the function UPPER() is not understood)"},
        {{"index", "STOCK", "NEW", "--on", "CODE"}, 1, "record 7: no key: CODE holds"},
        {{"index", "STOCK", "NEW", "--on", "PRICE+PRICE"},
         1,
         "the key width of this sum is not known"},
        {{"index", "STOCK", "MISSING"}, 2, "MISSING.NDX: cannot open it"},
        {{"index", "STOCK", "STOCK.DBF", "--on", "NAME"}, 2, "is the data file itself"},
        {{"index", "STOCK"}, 2, "give DATABASE and INDEX"},
    };
    // Taken once, before the first case, so a file left or touched by one case also fails the
    // cases after it.
    const DirectorySnapshot before(dir.path());
    for (const auto& c : cases) {
        const ProgramRun run = runJ6db(c.args, dir.path());
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(DirectorySnapshot(dir.path()) == before) << c.message;
    }
}

} // namespace
