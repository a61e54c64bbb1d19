// What a reader that shows a database's own text needs of the library:
// files opened for reading only, records as stored, the first key in order
// that is not below a text, and the shape of an index.
#include "dbase/db_file.h"
#include "dbase/index_shape.h"
#include "dbase/prefix_seek.h"
#include "dbase/raw_record.h"
#include "tests/dbase/dbase_test_util.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;
using test_support::NdxEntry;
using test_support::NdxHeader;
using test_support::NdxNode;
using test_support::NdxSpec;
using Recnos = std::vector<std::uint16_t>;

Bytes fixture(const std::string& name) {
    return test_support::readFile(std::string(DBASE_FIXTURES) + "/" + name);
}

// Installs the read-only opener for the test it is made in.
struct ReadOnlyFiles {
    // The opener is one setting for the whole library. Undoing it in the destructor restores the
    // default even when a failed ASSERT leaves the test early.
    ReadOnlyFiles() { dbase::setFileOpener(dbase::openReadOnlyFile); }
    ~ReadOnlyFiles() { dbase::setFileOpener(nullptr); }
};

std::int64_t mtimeNs(const std::string& path) {
    // Zeroed first, so a failed stat() yields time 0 after its report and not stray memory.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Nanoseconds reveal a rewrite within the same second, even one that puts the same bytes back.
    // The seconds are widened before they are multiplied.
    return std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
}

TEST_F(DbaseTest, ReadOnlyFilesAreFoundAsDosFindsThemAndNeverWritten) {
    const std::string data = write("QUIRKS.DBF", fixture("quirks.dbf"));
    const std::string index = write("NAMES.NDX", fixture("names.ndx"));
    // Taken after the files are written and before they are opened, so any change of time comes
    // from the library.
    const std::int64_t dataTime = mtimeNs(data);
    const std::int64_t indexTime = mtimeNs(index);
    {
        ReadOnlyFiles readOnly;
        ASSERT_EQ(open("quirks.dbf", "names.ndx"), 1) << "found without regard to case";
        // Index order, not record order: the key of record 2 comes first.
        EXPECT_EQ(stepAll(), (Recnos{2, 1}));
        EXPECT_EQ(db->m_data_file->write("X", 1), 0u) << "nothing goes through";
        // db_free closes the files as they are; db_close would try the end marks.
    }
    dbase::db_free(db);
    // The handle belongs to the fixture, so the freed one is replaced by a new one.
    ASSERT_EQ(dbase::db_create(&db), 1);
    EXPECT_EQ(test_support::readFile(data), fixture("quirks.dbf"));
    EXPECT_EQ(test_support::readFile(index), fixture("names.ndx"));
    EXPECT_EQ(mtimeNs(data), dataTime);
    EXPECT_EQ(mtimeNs(index), indexTime);

    const struct {
        // A directory needs a check of its own, because opening one for reading succeeds on POSIX
        // systems.
        std::string name;
        int error;
    } refused[] = {{dir.file("NOSUCH.DBF"), ENOENT}, {dir.path(), EISDIR}, {"", ENOENT}};
    for (const auto& [name, error] : refused) {
        SCOPED_TRACE(name);
        // Cleared each round, so a code left by the previous name cannot pass for this one.
        errno = 0;
        EXPECT_EQ(dbase::openReadOnlyFile(name.c_str()), nullptr);
        EXPECT_EQ(errno, error);
    }
}

TEST_F(DbaseTest, RawRecordsAreTheStoredBytesInRunsOfRecords) {
    const Bytes image = fixture("quirks.dbf");
    write("QUIRKS.DBF", image);
    ASSERT_EQ(open("QUIRKS.DBF", ""), 1);

    dbase::FieldSpan spans[dbase::MAX_FIELDS];
    // One byte for the deletion mark and 5 + 8 + 8 + 1 for the fields make 23. The mark is at
    // offset 0, so the first field begins at 1.
    EXPECT_EQ(dbase::fieldSpans(db, spans), 23u);
    const std::pair<std::size_t, std::size_t> expected[] = {{1, 5}, {6, 8}, {14, 8}, {22, 1}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(std::make_pair(spans[i].offset, spans[i].width), expected[i]) << i;
    }

    unsigned char both[46] = {};
    ASSERT_EQ(dbase::dbReadRaw(db, 1, 2, both), 46u);
    // The records start at byte 521 of the file, and two of 23 bytes end at 567.
    EXPECT_EQ(Bytes(both, both + 46), Bytes(image.begin() + 521, image.begin() + 567));
    unsigned char one[23] = {};
    ASSERT_EQ(dbase::dbReadRaw(db, 2, 1, one), 23u);
    EXPECT_EQ(one[0], '*') << "a deleted record is read as stored";
    EXPECT_EQ(Bytes(one + 6, one + 14), Bytes({'J', 'O', 'N', 'E', 'S', ' ', ' ', ' '}));

    // A run is refused as a whole and not trimmed: from record 2 a count of 2 would need a record
    // 3, so not even record 2 is read.
    const struct {
        std::uint16_t first;
        std::size_t count;
    } refusals[] = {{0, 1}, {3, 1}, {2, 2}, {1, 0}};
    for (const auto& [first, count] : refusals) {
        EXPECT_EQ(dbase::dbReadRaw(db, first, count, both), 0u) << first << "+" << count;
    }

    // Set to 9 beforehand, so the zeros expected below must have been stored by the call.
    std::uint8_t date[3] = {9, 9, 9};
    ASSERT_TRUE(dbase::dbReadDate(db, date));
    EXPECT_EQ(Bytes(date, date + 3), Bytes({0, 0, 0}));
    EXPECT_EQ(dbase::dbDataSize(db), static_cast<std::int64_t>(image.size()));
    // Checked after the refused runs, which must not leave an error behind for later calls.
    EXPECT_EQ(db->m_error, 0) << "no code left";
}

TEST_F(DbaseTest, ARawRunCutShortByTheEndOfTheFileGivesWhatArrived) {
    test_support::DbfSpec plan = dbase_test::smallDbf(3);
    plan.fields.push_back({"FLAG", 'L', 9}); // a logical takes one byte whatever it says
    plan.date = {6, 15, 87};
    // The header claims one record more than is stored. Without that, a run of 4 would be refused
    // for its numbers before the file's end came into play.
    plan.recordCount = 4;
    // An end mark would add a byte after the records and shift the count of what is left.
    plan.trailer = "";
    Bytes image = test_support::dbfImage(plan);
    image.resize(image.size() - 5); // record 3 loses its last 5 bytes
    write("SHORT.DBF", image);
    ASSERT_EQ(open("SHORT.DBF", ""), 1);

    dbase::FieldSpan spans[dbase::MAX_FIELDS];
    EXPECT_EQ(dbase::fieldSpans(db, spans), 12u);
    EXPECT_EQ(spans[1].width, 1u);
    unsigned char run[4 * 12] = {};
    // Three records of 12 bytes less the 5 cut off leave 31: two whole records and 7 bytes of the
    // third.
    EXPECT_EQ(dbase::dbReadRaw(db, 1, 4, run), 31u);
    EXPECT_EQ(dbase::dbReadRaw(db, 1, 2, run), 24u) << "the whole records still read";
    std::uint8_t date[3] = {};
    ASSERT_TRUE(dbase::dbReadDate(db, date));
    EXPECT_EQ(Bytes(date, date + 3), Bytes({6, 15, 87}));
}

// Entries of texts in index order, with record numbers 1, 2, ... in that order.
std::vector<NdxEntry> entriesOf(const std::vector<std::string>& keys) {
    std::vector<NdxEntry> entries;
    for (const std::string& key : keys) {
        entries.push_back({key, 0, static_cast<std::uint16_t>(entries.size() + 1), ""});
    }
    // Numbers are given before the sort, so a record number tells a key's place in the list passed
    // in, not its place in the index.
    test_support::ndxSort(entries, 8, false);
    return entries;
}

// What an export of the keys beginning with text meets: seek, then step
// while the key is not above the text, keeping those that begin with it.
Recnos prefixRun(dbase::DatabaseControl* db, const std::string& text) {
    Recnos met;
    // Both the seek and the step answer 0 when no entry is left, which ends the run.
    for (std::uint16_t recno = dbase::ndxSeekPrefix(db, text.c_str()); recno != 0;
         recno = dbase::ndx_skip(db)) {
        const int order = dbase::ndxCurrentPrefixOrder(db, text.c_str());
        // Keys come in ascending order, so once one is above the text no later one can begin with
        // it.
        if (order > 0) {
            break;
        }
        if (order == 0) {
            met.push_back(recno);
        }
    }
    return met;
}

// The same by looking at every entry.
Recnos everyMatch(const std::vector<NdxEntry>& sorted, const std::string& text) {
    Recnos met;
    for (const NdxEntry& entry : sorted) {
        std::string key = entry.key;
        // Stored keys are six characters filled with blanks. This is why "B " finds the key "B",
        // and why a text of seven characters matches nothing.
        key.resize(6, ' ');
        if (key.compare(0, text.size(), text) == 0) {
            met.push_back(entry.recno);
        }
    }
    return met;
}

TEST_F(DbaseTest, PrefixSeekStartsAtTheFirstMatchInKeyOrderAtEveryDepth) {
    std::vector<std::string> keys;
    for (int i = 0; i < 60; ++i) {
        // Some keys repeat on purpose of the prefix run: i = 1 and i = 29 both give "B1", with
        // record numbers 2 and 30, so a seek has to land on the first of several equal keys.
        keys.push_back(std::string(1, static_cast<char>('A' + i % 4)) + std::to_string(i % 7) +
                       (i % 3 == 0 ? "X" : ""));
    }
    // Bytes from 0x80 up sort after the letters only if characters are compared as unsigned. "B"
    // is itself the beginning of other keys.
    keys.insert(keys.end(), {"\xE9t\xE9", "\x80", "ZZZZZZ", "B"});
    const std::vector<NdxEntry> entries = entriesOf(keys);
    // The empty text matches every key. "0" lies below all keys and "\xFF" above them, and "A9"
    // falls between two groups, so the seek is also tried where nothing matches.
    const std::string texts[] = {"",  "A",   "A1", "B",      "B3X",  "C6",      "D",    "0",
                                 "E", "ZZZ", "B ", "ZZZZZZ", "\xE9", "ZZZZZZZ", "\xFF", "A9"};
    const std::pair<std::uint8_t, std::uint8_t> shapes[] = {{0, 0}, {3, 3}, {3, 1}}; // K, leaf fill
    for (const auto& [keysPerNode, leafFill] : shapes) {
        NdxSpec plan;
        plan.keySize = 8;
        plan.keysPerNode = keysPerNode;
        plan.leafFill = leafFill;
        plan.innerFill = 2;
        plan.placement = test_support::NdxPlacement::SHUFFLED;
        const test_support::NdxImage image = test_support::ndxBuild(plan, entries);
        SCOPED_TRACE("depth " + std::to_string(image.depth));
        // 60 + 4 keys need 64 records, so each record number in the index exists in the table.
        ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(64)), image.bytes), 1);
        for (const std::string& text : texts) {
            // The lists are compared in order, so a match that is missed, met twice or out of turn
            // fails.
            EXPECT_EQ(prefixRun(db, text), everyMatch(entries, text)) << "'" << text << "'";
        }
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// Inner entries that promise more than their subtrees hold (keys removed
// from a leaf after the tree was built), and an empty leaf:
//   node 1 (root):  [M/9 -> node 2] [T/8 -> node 3]  trailing node 4
//   node 2 (leaf):  B/1  D/2         (no M: removed)
//   node 3 (leaf):  (empty)
//   node 4 (leaf):  U/3  W/4
NdxNode leaf(const std::vector<std::pair<std::string, std::uint16_t>>& entries) {
    NdxNode node;
    for (const auto& [text, recno] : entries) {
        std::vector<std::uint8_t> key(text.begin(), text.end());
        // A key size of 8 leaves six characters for the text.
        key.resize(6, ' ');
        // Child 0 makes the entry one of a leaf; a caller that wants an inner node sets the
        // children afterwards.
        node.entries.push_back({0, recno, key});
    }
    return node;
}

TEST_F(DbaseTest, PrefixSeekFindsWhatAStaleInnerEntryAndAnEmptyLeafWouldHide) {
    NdxNode root = leaf({{"M", 9}, {"T", 8}});
    // Giving the entries children turns the node made by leaf() into the inner root.
    root.entries[0].child = 2;
    root.entries[1].child = 3;
    root.trailing = 4;
    NdxHeader header;
    header.root = 1;
    header.keySize = 8;
    header.keysPerNode = 3;
    const Bytes index = test_support::ndxAssemble(
        header, {root, leaf({{"B", 1}, {"D", 2}}), NdxNode{}, leaf({{"U", 3}, {"W", 4}})});
    ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(9)), index), 1);
    const struct {
        const char* text;
        // "E" is below M, so the seek goes down to node 2, where B and D are both too low. It has
        // to go on past the empty node 3 to U in node 4. The full run for "" holds no 9 or 8:
        // entries of inner nodes only guide the search and are not results.
        Recnos met;
    } cases[] = {{"E", {}}, {"U", {3}}, {"P", {}}, {"", {1, 2, 3, 4}}, {"W", {4}}, {"D", {2}}};
    for (const auto& [text, met] : cases) {
        EXPECT_EQ(prefixRun(db, text), met) << "'" << text << "'";
    }
    // The runs above cannot show where a seek without a match lands, since they are empty either
    // way.
    EXPECT_EQ(dbase::ndxSeekPrefix(db, "E"), 3u) << "the first key not below E";
}

TEST_F(DbaseTest, PrefixSeekAnswersNothingForANumericOrEmptyIndex) {
    NdxSpec numeric;
    numeric.numeric = true;
    numeric.keySize = 10;
    ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(1)),
                         test_support::ndxBuild(numeric, {{"", 5, 1, ""}}).bytes),
              1);
    // In a text index the empty text would match any entry, so the 0 here is due to the numeric
    // keys and not to a missing match.
    EXPECT_EQ(dbase::ndxSeekPrefix(db, ""), 0u);
    ASSERT_EQ(dbase::db_close(db), 1);

    ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(1)),
                         test_support::ndxBuild(NdxSpec{}, {}).bytes),
              1);
    EXPECT_EQ(dbase::ndxSeekPrefix(db, ""), 0u);
}

TEST_F(DbaseTest, ShapeCountsEveryNodeAndEntryOnce) {
    // With three keys to a node, 0 and 3 entries fit a single leaf and the larger counts need
    // several levels.
    for (const int count : {0, 3, 7, 25, 200}) {
        NdxSpec plan;
        plan.keysPerNode = 3;
        plan.leafFill = 3;
        plan.innerFill = 2;
        plan.placement = test_support::NdxPlacement::SHUFFLED;
        const test_support::NdxImage image =
            test_support::ndxBuild(plan, dbase_test::numberedEntries(count));
        ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(count)), image.bytes), 1);
        dbase::IndexShape shape{};
        ASSERT_TRUE(dbase::ndxShape(db, shape)) << count;
        // The builder lists its nodes level by level; their total is counted independently of the
        // walk under test.
        std::size_t nodes = 0;
        for (const auto& level : image.levels) {
            nodes += level.size();
        }
        EXPECT_EQ(shape.depth, static_cast<std::uint32_t>(image.depth)) << count;
        EXPECT_EQ(shape.nodes, nodes) << count;
        // Inner nodes hold keys as well, but the total equals the entries put in, so only those in
        // leaves are counted.
        EXPECT_EQ(shape.entries, static_cast<std::uint32_t>(count));
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

TEST_F(DbaseTest, ShapeTellsADamagedTreeApart) {
    NdxHeader header;
    header.root = 1;
    header.keySize = 8;
    header.keysPerNode = 3;
    // All children but the last go into entries and the last becomes the trailing child, so the
    // list must not be empty. A single child gives a node without keys.
    const auto inner = [](std::vector<std::uint16_t> children) {
        NdxNode node;
        for (std::size_t i = 0; i + 1 < children.size(); ++i) {
            node.entries.push_back({children[i], 1, {'K', ' ', ' ', ' ', ' ', ' '}});
        }
        node.trailing = children.back();
        return node;
    };
    // A chain of nodes without keys, each leading to the next.
    std::vector<NdxNode> chain;
    // Nodes 1 to DEEPEST_INDEX + 1 each lead to the next, and the leaf added below ends the chain,
    // so depth is its only defect.
    for (std::uint16_t n = 1; n <= dbase::DEEPEST_INDEX + 1; ++n) {
        chain.push_back(inner({static_cast<std::uint16_t>(n + 1)}));
    }
    chain.push_back(leaf({{"K", 1}}));
    // The node reported depends on the problem: for NODE_TWICE it is the child reached a second
    // time, for MISSING_CHILD the parent that holds the 0. In the cycle, node 3 leads back to the
    // root, hence 1.
    const struct {
        const char* name;
        std::vector<NdxNode> nodes;
        dbase::IndexShape::Problem problem;
        std::uint16_t node;
    } cases[] = {
        {"a shared child", {inner({2, 2}), leaf({{"K", 1}})}, dbase::IndexShape::NODE_TWICE, 2},
        {"a cycle",
         {inner({2, 3}), leaf({{"K", 1}}), inner({1})},
         dbase::IndexShape::NODE_TWICE,
         1},
        {"a child 0", {inner({2, 0}), leaf({{"K", 1}})}, dbase::IndexShape::MISSING_CHILD, 1},
        {"too deep", chain, dbase::IndexShape::TOO_DEEP, dbase::DEEPEST_INDEX + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openImages(test_support::dbfImage(dbase_test::smallDbf(2)),
                             test_support::ndxAssemble(header, c.nodes)),
                  1);
        dbase::IndexShape shape{};
        // Damage is an answer here and not the end of the program as with get_node(), so the call
        // returns 0 and leaves the finding in shape.
        EXPECT_EQ(dbase::ndxShape(db, shape), 0);
        EXPECT_EQ(shape.problem, c.problem);
        EXPECT_EQ(shape.node, c.node);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

} // namespace
