// j6db check on real files: one damage a row, each named by its finding and
// exit 1; sound files and what dBASE II does not write but dbaux reads are
// exit 0.
#include "tests/j6db/j6db_run.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace test_support;
using j6db_test::DirectorySnapshot;
using j6db_test::runJ6db;

// The key size is the field's ten bytes plus 2. The entry size is 2 more again, the 14 that the
// byte 7 case below expects.
constexpr std::uint8_t NAME_KEY = 12; // NAME C10

// Eight records on NAME; the index as a bulk build leaves it, three keys a
// leaf so that it has two levels.
struct Files {
    // Damage can be done at two depths. A change to data, entries or shape is carried into the
    // files by the builders, while bytes put into dataBytes or indexBytes go to disk as they are
    // and the matching plan is then ignored.
    DbfSpec data;
    std::vector<NdxEntry> entries;
    NdxSpec shape;
    std::vector<std::uint8_t> dataBytes;  // when not empty, instead of dbfImage(data)
    std::vector<std::uint8_t> indexBytes; // when not empty, instead of the built index

    Files() {
        data.fields = {{"NAME", 'C', 10}, {"PRICE", 'N', 8, 2}};
        const char* names[] = {"Rioja",  "Chablis", "Merlot",  "Burgundy",
                               "Claret", "Barolo",  "Chianti", "Tokaji"};
        for (int i = 0; i < 8; ++i) {
            // The name goes into the record and into the index entry separately. A case that later
            // renames a record therefore leaves the index with the old key, which is how the stale
            // key arises.
            data.records.push_back({names[i], std::to_string(i) + ".50"});
            entries.push_back({names[i], 0, static_cast<std::uint16_t>(i + 1), {}});
        }
        // Only record 2 is marked deleted. It stays in the index, and the JSON test counts on
        // exactly one deleted record and eight keys.
        data.deleted = {false, true};
        // In key order the records are 6, 4, 2, 7, 5, 3, 1, 8 (Barolo to Tokaji). Cases that pick
        // entries by position rely on this, so another name in the list can change what they
        // damage.
        ndxSort(entries, NAME_KEY, false);
        shape.keySize = NAME_KEY;
        // Lower case on purpose or not, the expression has to be matched to the field NAME for the
        // keys to be compared at all.
        shape.expression = "name";
        shape.leafFill = 3;
    }

    // Called after the damage is done, since it reads the plans and the byte overrides as they are
    // at that moment.
    void write(const TempDir& dir) const {
        ASSERT_TRUE(
            writeFile(dir.file("WINE.DBF"), dataBytes.empty() ? dbfImage(data) : dataBytes));
        ASSERT_TRUE(writeFile(dir.file("WINE.NDX"),
                              indexBytes.empty() ? ndxBuild(shape, entries).bytes : indexBytes));
    }
};

TEST(CheckVerbTest, NamesEachFault) {
    // Each finding is looked for as a part of the output, because one damage can cause several
    // findings. Copying entries[4] (Claret, record 5) over entries[5] also removes Merlot, record
    // 3, from the index, but only the second listing is asked for.
    const struct {
        const char* fault;
        std::function<void(Files&)> damage;
        const char* finding;
    } cases[] = {
        {"a renamed key under the old index", [](Files& f) { f.data.records[1][0] = "Zinfandel"; },
         "WINE.NDX: record 2: node 1: the index holds the key \"Chablis\", but the record gives "
         "\"Zinfandel\""},
        {"a record missing from the index",
         [](Files& f) { std::erase_if(f.entries, [](const NdxEntry& e) { return e.recno == 4; }); },
         "WINE.NDX: record 4: missing from the index"},
        {"a record listed twice", [](Files& f) { f.entries[5] = f.entries[4]; },
         "listed a second time in the index"},
        {"an entry past the count",
         [](Files& f) {
             // "Zz" sorts after Tokaji, so the keys stay in order and the record number 9 is the
             // only thing wrong.
             f.entries.push_back({"Zz", 0, 9, {}});
         },
         "an entry for record 9, past the data file's 8 records"},
        {"keys out of order", [](Files& f) { std::swap(f.entries[0], f.entries[6]); },
         "keys out of order"},
        {"a header count lower than the file holds",
         [](Files& f) {
             f.data.recordCount = 6;
             // The entries for records 7 and 8 go too. Otherwise the index would point past the
             // lowered count and add findings of its own.
             std::erase_if(f.entries, [](const NdxEntry& e) { return e.recno > 6; });
         },
         "WINE.DBF: the header counts 6 records, but 2 more follow them in the file"},
        {"a header count higher than the file holds", [](Files& f) { f.data.recordCount = 10; },
         "WINE.DBF: the header counts 10 records, but the file holds 8"},
        {"a cut record",
         [](Files& f) {
             f.dataBytes = dbfImage(f.data);
             // A record takes 19 bytes: one for the deletion mark, 10 for NAME and 8 for PRICE.
             // Cutting five bytes after the start of record 8 leaves the 5 of 19 that the finding
             // names, and also removes the end mark.
             f.dataBytes.resize(dbfRecordOffset(f.data, 8) + 5);
         },
         "WINE.DBF: record 8: cut short: 5 of its 19 bytes are in the file"},
        {"a missing end mark", [](Files& f) { f.data.trailer = ""; },
         "WINE.DBF: no end mark (0x1A) after the last record: the file ends there"},
        {"byte 7 wrong", [](Files& f) { f.shape.byte7 = 0; },
         "WINE.NDX: header byte 7 holds 0, but dBASE II needs the entry size 14 there"},
        {"a loop of nodes",
         [](Files& f) {
             NdxHeader header;
             // The root is node 1 and the leaf node 2, in the order they are given to ndxAssemble.
             // The root's entry leads properly to node 2, and only its trailing child closes the
             // loop.
             header.root = 1;
             header.keysPerNode = 36;
             header.expression = "NAME";
             NdxNode root;
             root.entries.push_back({2, 1, {'R'}});
             root.trailing = 1; // back to itself
             NdxNode leaf;
             leaf.entries.push_back({0, 1, {'R'}});
             f.indexBytes = ndxAssemble(header, {root, leaf});
         },
         "WINE.NDX: node 1: is reached a second time: a loop or a shared child"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        TempDir dir;
        Files files;
        c.damage(files);
        files.write(dir);
        // Taken once the damaged files are on disk, so that a difference afterwards can only come
        // from the run of check.
        const DirectorySnapshot before(dir.path());
        const ProgramRun run = runJ6db({"check", "WINE", "WINE"}, dir.path());
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.out.find(c.finding), std::string::npos) << run.out;
        EXPECT_TRUE(DirectorySnapshot(dir.path()) == before);
    }
}

// A note is not a finding: the run must still exit 0 and end with the line "sound". Rows whose
// note is null check that verdict alone.
TEST(CheckVerbTest, SoundFilesAndReadableOddities) {
    const struct {
        const char* files;
        std::function<void(Files&)> change;
        const char* note;
    } cases[] = {
        {"as a bulk build leaves them", [](Files&) {}, nullptr},
        {"equal keys in insertion order",
         [](Files& f) {
             // Records 3 and 8 share a key. The entries are rebuilt from the records so that the
             // index agrees with the new names.
             f.data.records[2][0] = f.data.records[7][0] = "Same";
             f.entries.clear();
             for (std::uint16_t r = 1; r <= 8; ++r) {
                 f.entries.push_back({f.data.records[r - 1u][0], 0, r, {}});
             }
             // Puts record 8 ahead of record 3, and AS_GIVEN keeps that order through the sort.
             // Equal keys therefore stand in the index against their record numbers, which check
             // must accept.
             std::swap(f.entries[2], f.entries[7]);
             ndxSort(f.entries, NAME_KEY, false, NdxEqualKeys::AS_GIVEN);
         },
         nullptr},
        {"blocks after next free, as PACK leaves them",
         [](Files& f) {
             f.indexBytes = ndxBuild(f.shape, f.entries).bytes;
             // Three blocks of filler follow the tree while the header's next free stays as built,
             // so they count as unused space and their contents must not matter.
             f.indexBytes.resize(f.indexBytes.size() + 3 * NDX_BLOCK_SIZE, 0x5A);
         },
         nullptr},
        {"a block before next free that the tree does not reach",
         [](Files& f) {
             f.indexBytes = ndxBuild(f.shape, f.entries).bytes;
             // Eight keys at three a leaf make three leaves, and with the root and the header
             // block that is 5 blocks, numbered 0 to 4. The block added is number 5, and next free
             // becomes 6, so node 5 is inside the used range without a parent.
             const std::size_t blocks = f.indexBytes.size() / NDX_BLOCK_SIZE;
             f.indexBytes.resize(f.indexBytes.size() + NDX_BLOCK_SIZE, 0);
             f.indexBytes[4] = static_cast<std::uint8_t>(blocks + 1); // next free, low byte
         },
         "note: node 5: lies before next free, but no node of the tree leads to it"},
        {"a K below what fits", [](Files& f) { f.shape.keysPerNode = 4; },
         "WINE.NDX: note: K is 4; dBASE II writes 36"},
        {"an expression not understood", [](Files& f) { f.shape.expression = "UPPER(NAME)"; },
         "WINE.NDX: note: keys not compared: expression not understood: UPPER(NAME)"},
        {"an empty database of record length 0",
         [](Files& f) {
             // A record length of 0 is accepted only while there are no records. The entries must
             // go as well, or they would stand for records that the file does not hold.
             f.data.records.clear();
             f.data.recordLength = 0;
             f.entries.clear();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        TempDir dir;
        Files files;
        c.change(files);
        files.write(dir);
        const ProgramRun run = runJ6db({"check", "WINE.DBF", "WINE.NDX"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(lines(run.out).back(), "sound");
        if (c.note) {
            EXPECT_NE(run.out.find(c.note), std::string::npos) << run.out;
        }
    }
}

TEST(CheckVerbTest, TellsScriptsInJsonAndRefusesWhatItCannotRead) {
    TempDir dir;
    Files files;
    files.data.records[1][0] = "Zinfandel";
    files.write(dir);
    // The names are typed in lower case although the files are WINE.DBF and WINE.NDX. They are
    // found all the same, and the report gives the name as typed with the extension added, hence
    // wine.NDX below.
    const ProgramRun run = runJ6db({"check", "--json", "wine", "wine"}, dir.path());
    EXPECT_EQ(run.status, 1);
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["sound"], false);
    EXPECT_EQ(report["files"][0]["deleted"], 1);
    EXPECT_EQ(report["files"][1]["keys"], 8);
    ASSERT_EQ(report["findings"].size(), 1u);
    EXPECT_EQ(report["findings"][0]["kind"], "stale-key");
    EXPECT_EQ(report["findings"][0]["record"], 2);
    EXPECT_EQ(report["findings"][0]["file"], "wine.NDX");

    // A finding that quotes stored bytes which are not UTF-8 (0x82 is e
    // acute in code page 437) is given as UTF-8.
    Files accented;
    // Not a number, so PRICE is reported with its stored text. The field is 8 wide and filled from
    // the left with blanks, which gives the six blanks before the 4 in the text expected below.
    accented.data.records[0][1] = "4\x82";
    accented.write(dir);
    const ProgramRun quoted = runJ6db({"check", "--json", "wine"}, dir.path());
    EXPECT_EQ(quoted.status, 1) << quoted.err;
    // With exceptions turned off, output that is not valid JSON gives a discarded value, and the
    // next check can then show what was printed instead of ending in a throw.
    const nlohmann::json bytes = nlohmann::json::parse(quoted.out, nullptr, false);
    ASSERT_FALSE(bytes.is_discarded()) << quoted.out << quoted.err;
    // dump() escapes the quotation marks inside the message again, so the pattern has a backslash
    // before each of them.
    EXPECT_NE(bytes.dump().find("PRICE holds \\\"      4\xC3\xA9\\\""), std::string::npos)
        << quoted.out;

    // Status 2 covers both a file that cannot be opened and a wrong command line, keeping status 1
    // for damage that was found. Export differs here: it exits 1 for a missing file.
    EXPECT_EQ(runJ6db({"check", "nosuch"}, dir.path()).status, 2);
    EXPECT_EQ(runJ6db({"check", "wine", "nosuch"}, dir.path()).status, 2);
    EXPECT_EQ(runJ6db({"check"}, dir.path()).status, 2);
    EXPECT_EQ(runJ6db({"check", "--fast", "wine"}, dir.path()).status, 2);
}

TEST(CheckVerbTest, TheShippedSampleIsSound) {
    // EXAMPLES_DIR must be a string literal macro, since it is joined to the names by placing the
    // literals side by side.
    const ProgramRun run = runJ6db({"check", EXAMPLES_DIR "/STOCK", EXAMPLES_DIR "/STOCKX"}, ".");
    EXPECT_EQ(run.status, 0) << run.out;
}

} // namespace
