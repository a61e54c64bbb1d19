// j6db export and info on damaged or unusable files: one message naming the file and
// what is wrong, exit status 1, no crash or hang, the files left as they
// were, and on standard output nothing that could pass for a whole export.
#include "tests/j6db/j6db_run.h"
#include "tests/support/database_files.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace j6db_test;

using test_support::DbfSpec;
using test_support::NdxEntry;
using test_support::NdxSpec;
using test_support::ProgramRun;
using Bytes = std::vector<std::uint8_t>;
using Args = std::vector<std::string>;

// DATA.DBF: NAME C 8, PRICE N 6.2, five records; DATA.NDX on NAME.
DbfSpec dataSpec() {
    // A record takes 1 + 8 + 6 = 15 bytes. That number and the count of five are written out in
    // the messages expected below, so a change to the fields or records has to be carried into
    // them.
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 8}, {"PRICE", 'N', 6, 2}};
    plan.records = {
        {"ELM", "1.00"}, {"ASH", "2.00"}, {"OAK", "3.00"}, {"BIRCH", "4.00"}, {"YEW", "5.00"}};
    return plan;
}

std::vector<NdxEntry> entriesOf(const DbfSpec& plan) {
    // Field 0 is NAME, and 10 is the key size: the field's 8 bytes plus 2, the same value as
    // keySize in indexOf.
    return test_support::ndxEntriesOn(plan, 0, 10);
}

// A two-level index of the entries: leaves of two keys under one root.
test_support::NdxImage indexOf(const std::vector<NdxEntry>& entries,
                               const std::string& expression = "NAME") {
    // Five entries at two a leaf make three leaves, so the root has two entries and a trailing
    // child. The limit of 4 keys a node is what makes a count of 5 in a leaf a fault.
    NdxSpec plan;
    plan.keySize = 10;
    plan.keysPerNode = 4;
    plan.leafFill = 2;
    plan.expression = expression;
    return test_support::ndxBuild(plan, entries);
}

Bytes dataImage() {
    return test_support::dbfImage(dataSpec());
}

Bytes indexImage() {
    return indexOf(entriesOf(dataSpec())).bytes;
}

// How much may already be on standard output when the export fails. It depends on the format and
// on when the fault is noticed, so each case states it and the test checks it in its own way.
enum class Shown {
    NOTHING,      // standard output is empty
    WHOLE_LINES,  // whole lines only, fewer than a whole export has
    UNCLOSED_JSON // whole records of a JSON array that is not closed
};

// One row of the table. make starts from an empty directory and has to write everything the case
// needs, and message is compared as a whole, so an extra line on standard error fails the case as
// well.
struct Damage {
    const char* name;
    std::function<void(const test_support::TempDir&)> make; // writes the files
    Args args;
    std::string message; // the whole of standard error
    Shown shown;
};

// ASSERT_TRUE returns only from this function, so a failed write is reported but the calling test
// goes on.
void write(const test_support::TempDir& dir, const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(test_support::writeFile(dir.file(name), bytes));
}

// The sound files, with data and index changed by the functions given.
std::function<void(const test_support::TempDir&)>
files(std::function<void(Bytes&)> changeData, std::function<void(Bytes&)> changeIndex = {}) {
    // The closure runs later, from the table, so it must hold copies of both functions; references
    // to the parameters would be dangling by then. An empty function leaves its file sound, which
    // is why files({}) writes an undamaged pair.
    return [=](const test_support::TempDir& dir) {
        Bytes data = dataImage();
        Bytes index = indexImage();
        if (changeData) {
            changeData(data);
        }
        if (changeIndex) {
            changeIndex(index);
        }
        write(dir, "DATA.DBF", data);
        write(dir, "DATA.NDX", index);
    };
}

// Changes the plan before the image is built, so the header and records follow from it
// consistently. No index is written, so these cases export the data file alone.
std::function<void(const test_support::TempDir&)> withSpec(std::function<void(DbfSpec&)> change) {
    return [=](const test_support::TempDir& dir) {
        DbfSpec plan = dataSpec();
        change(plan);
        write(dir, "DATA.DBF", test_support::dbfImage(plan));
    };
}

std::function<void(const test_support::TempDir&)>
withEntries(std::function<void(std::vector<NdxEntry>&)> change) {
    // The entries are changed before the tree is built. The nodes are therefore well formed and
    // only what they list is wrong, unlike files(), which patches finished bytes and can break the
    // structure itself.
    return [=](const test_support::TempDir& dir) {
        std::vector<NdxEntry> entries = entriesOf(dataSpec());
        change(entries);
        write(dir, "DATA.DBF", dataImage());
        write(dir, "DATA.NDX", indexOf(entries).bytes);
    };
}

// The first leaf of the sound index, and where its block starts.
std::size_t firstLeafAt() {
    // Level 0 holds the leaves. A node's number is its block number, counted from the header at
    // block 0, so number times 512 is its place in the file.
    return std::size_t{indexOf(entriesOf(dataSpec())).levels[0][0]} * 512;
}

std::size_t rootAt() {
    return std::size_t{indexOf(entriesOf(dataSpec())).root} * 512;
}

// The three faults it lists share one message, so the leaf with too many keys, the child past the
// end and the loop all expect this text and differ only in the node named.
std::string unreadableNode(std::uint16_t node) {
    return "j6db: DATA.NDX: the index is damaged: node " + std::to_string(node) +
           " cannot be read (it lies past the end of the file, holds more keys than a node may, "
           "or leads back to a node above it)\n";
}

// What an export that stops after its header adds. In key order the records
// are read after the index has been walked, so none is written before an
// index fault.
const std::string NONE_WRITTEN = "j6db: no record was written before the export stopped\n";

TEST(Damaged, OneMessageExitOneAndNothingPassedOffAsWhole) {
    const std::uint16_t firstLeaf = indexOf(entriesOf(dataSpec())).levels[0][0];
    // The header and field table take 521 bytes and the records 75, which makes 596. Cutting 20
    // bytes leaves 576: 55 bytes of records, or three whole ones and 10 bytes of the fourth, as
    // the message says.
    const std::size_t endOfData = 521 + 5 * 15;
    // The index cases patch bytes by place. In the header, byte 6 is the key size and byte 8 the
    // keys per node. In a node, byte 0 is the count of keys and bytes 1 and 2 the first child, low
    // byte first. Writing 0x40 there names node 64, which would start at 32768, far past the end
    // of this small file.
    const Damage cases[] = {
        {"a missing data file",
         files({}),
         {"export", "NOSUCH"},
         "j6db: NOSUCH.DBF: cannot open it: No such file or directory\n",
         Shown::NOTHING},
        {"a missing index",
         files({}),
         {"export", "DATA", "NOSUCH"},
         "j6db: NOSUCH.NDX: cannot open it: No such file or directory\n",
         Shown::NOTHING},
        {"a directory",
         [](const test_support::TempDir& dir) { ::mkdir(dir.file("DIR.DBF").c_str(), 0700); },
         {"export", "DIR"},
         "j6db: DIR.DBF: cannot open it: Is a directory\n",
         Shown::NOTHING},
        {"a FIFO no one writes to (opening it must not wait for a writer)",
         [](const test_support::TempDir& dir) { ::mkfifo(dir.file("DATA.DBF").c_str(), 0600); },
         {"export", "DATA"},
         "j6db: DATA.DBF: the file is empty, not a dBASE II data file\n",
         Shown::NOTHING},
        {"an index that is a FIFO",
         [](const test_support::TempDir& dir) {
             // The data file is sound, so the run gets as far as opening the index. The FIFO must
             // read as an empty file there instead of blocking.
             write(dir, "DATA.DBF", dataImage());
             ::mkfifo(dir.file("DATA.NDX").c_str(), 0600);
         },
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: the index header is cut short: the file holds 0 bytes\n",
         Shown::NOTHING},
        {"an empty file",
         [](const test_support::TempDir& dir) { write(dir, "DATA.DBF", {}); },
         {"export", "DATA"},
         "j6db: DATA.DBF: the file is empty, not a dBASE II data file\n",
         Shown::NOTHING},
        {"a later version's file",
         files([](Bytes& data) { data[0] = 0x03; }),
         {"export", "DATA"},
         "j6db: DATA.DBF: not a dBASE II data file (its first byte is 0x03; dBASE II writes "
         "0x02)\n",
         Shown::NOTHING},
        {"a header cut short",
         files([](Bytes& data) { data.resize(7); }),
         {"export", "DATA"},
         "j6db: DATA.DBF: the header is cut short: the file holds 7 bytes\n",
         Shown::NOTHING},
        {"records cut short",
         files([=](Bytes& data) { data.resize(endOfData - 20); }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.DBF: the header counts 5 records of 15 bytes, but the file ends after 3 "
         "(it holds 576 bytes, not 596)\n",
         Shown::NOTHING},
        {"records shorter than their fields",
         withSpec([](DbfSpec& plan) { plan.recordLength = 5; }),
         {"export", "DATA"},
         "j6db: DATA.DBF: the fields take 15 bytes a record, but the header gives records of "
         "5\n",
         Shown::NOTHING},
        {"a type dBASE II does not have",
         withSpec([](DbfSpec& plan) {
             // The width stays at 6, so the record length still fits and the type is the only
             // fault.
             plan.fields[1] = {"WHEN", 'D', 6};
         }),
         {"export", "DATA"},
         "j6db: DATA.DBF: field WHEN has the type 'D', which dBASE II does not have (C, N or "
         "L)\n",
         Shown::NOTHING},
        {"no fields",
         withSpec([](DbfSpec& plan) {
             // The records have to go with the fields, as their texts are given field by field.
             plan.fields.clear();
             plan.records.clear();
         }),
         {"export", "DATA"},
         "j6db: DATA.DBF: the header declares no fields\n",
         Shown::NOTHING},
        {"an index header cut short",
         files({}, [](Bytes& index) { index.resize(5); }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: the index header is cut short: the file holds 5 bytes\n",
         Shown::NOTHING},
        {"a key size below 2",
         files({}, [](Bytes& index) { index[6] = 1; }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: not a usable index: its key size is 1 (at least 2)\n",
         Shown::NOTHING},
        {"nodes too big for a block",
         files({}, [](Bytes& index) { index[8] = 200; }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: not a usable index: 200 keys of 10 bytes do not fit a node of 512 "
         "bytes\n",
         Shown::NOTHING},
        {"a reverse index",
         [](const test_support::TempDir& dir) {
             // The leading minus sign in the expression marks a reverse index. The rest of the
             // index is the sound one, so the refusal comes from the expression alone.
             write(dir, "DATA.DBF", dataImage());
             write(dir, "DATA.NDX", indexOf(entriesOf(dataSpec()), "-NAME").bytes);
         },
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: Cannot process reverse index file\n",
         Shown::NOTHING},
        {"a leaf with more keys than a node may hold",
         files({}, [](Bytes& index) { index[firstLeafAt()] = 5; }),
         {"export", "DATA", "DATA"},
         unreadableNode(firstLeaf) + NONE_WRITTEN,
         Shown::WHOLE_LINES},
        {"a child past the end of the file",
         files({}, [](Bytes& index) { index[rootAt() + 1] = 0x40; }),
         {"export", "DATA", "DATA", "--format", "json"},
         unreadableNode(0x40) + NONE_WRITTEN,
         Shown::NOTHING},
        {"a child that leads back to the root",
         files(
             {},
             [](Bytes& index) { index[rootAt() + 1] = static_cast<std::uint8_t>(rootAt() / 512); }),
         {"export", "DATA", "DATA"},
         unreadableNode(static_cast<std::uint16_t>(rootAt() / 512)) + NONE_WRITTEN,
         Shown::WHOLE_LINES},
        {"an entry for no record",
         withEntries([](std::vector<NdxEntry>& entries) { entries[2].recno = 9; }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: an entry stands for record 9, but DATA.DBF holds 5 records\n" +
             NONE_WRITTEN,
         Shown::WHOLE_LINES},
        {"a record listed twice",
         withEntries([](std::vector<NdxEntry>& entries) { entries[4].recno = 2; }),
         {"export", "DATA", "DATA"},
         "j6db: DATA.NDX: record 2 is listed twice\n" + NONE_WRITTEN,
         Shown::WHOLE_LINES},
        {"a record left out of the index",
         withEntries([](std::vector<NdxEntry>& entries) { entries.pop_back(); }),
         {"export", "DATA", "DATA", "--format", "json"},
         "j6db: DATA.NDX: it lists 4 of the 5 records of DATA.DBF (record 5 is not in it); "
         "without the index every record is exported, in file order\n"
         "j6db: 4 records were written before the export stopped\n",
         Shown::UNCLOSED_JSON},
    };
    // Each case gets a directory of its own, and the snapshot is taken after make has run. The
    // messages name files without a path because the program runs inside that directory.
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        c.make(dir);
        const DirectorySnapshot before(dir.path());
        const ProgramRun run = runJ6db(c.args, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_TRUE(DirectorySnapshot(dir.path()) == before) << "a file was changed";

        switch (c.shown) {
        // JSON writes nothing before its first record, not even the opening bracket. That is why a
        // broken tree gives NOTHING for JSON, while the same kind of fault in CSV leaves the
        // header row behind.
        case Shown::NOTHING:
            EXPECT_EQ(run.out, "");
            break;
        case Shown::WHOLE_LINES:
            ASSERT_FALSE(run.out.empty());
            EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n") << "a line cut short";
            // A whole export has six lines, the header and five records. Fewer than six cannot be
            // taken for one.
            EXPECT_LT(lines(run.out).size(), 6u) << "passed off as every record";
            break;
        case Shown::UNCLOSED_JSON:
            // A record missing from the index shows only once all its entries have been exported,
            // so four records are out by then. Each is followed by its comma or line end only when
            // the next thing is written, so the output stops right at a closing brace.
            EXPECT_EQ(run.out.substr(0, 2), "[\n");
            EXPECT_EQ(run.out.back(), '}') << "the array must stay unclosed";
            EXPECT_EQ(run.out.find(']'), std::string::npos);
            break;
        }
    }
}

TEST(Damaged, InfoDescribesWhatItCanThenTellsTheDamage) {
    test_support::TempDir dir;
    // Both inner entries of the root lead to the same leaf.
    files({}, [](Bytes& index) {
        // A root entry takes 12 bytes here, two for the child and the ten of the key size. The
        // first child is at bytes 1 and 2 of the node and the second at 13 and 14, so both bytes
        // of the number are copied.
        index[rootAt() + 1 + 12] = index[rootAt() + 1];
        index[rootAt() + 2 + 12] = index[rootAt() + 2];
    })(dir);
    const ProgramRun run = runJ6db({"info", "DATA", "DATA"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // Dividing by the block size turns the leaf's place back into its node number.
    EXPECT_EQ(run.err, "j6db: DATA.NDX: the index is damaged: node " +
                           std::to_string(firstLeafAt() / 512) + " is reached twice\n");
    // The keys per node come from the header and are printed before the tree is walked. The depth
    // needs the walk, so with the damage it must not appear at all.
    EXPECT_NE(run.out.find("keys per node: 4\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("depth:"), std::string::npos);
}

TEST(Damaged, AnOutputThatCannotBeWrittenIsAFailure) {
    test_support::TempDir dir;
    files({})(dir);
    // The third argument is where standard output goes. On Linux /dev/full accepts being opened
    // and then fails every write with ENOSPC, so the error appears only when output is written.
    const ProgramRun run = runJ6db({"export", "DATA", "DATA"}, dir.path(), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "j6db: cannot write the output: No space left on device\n" + NONE_WRITTEN);
}

// Past a file-size limit (ulimit -f) the write fails with EFBIG instead of
// the signal killing the program: a failed run that says why.
TEST(Damaged, AFileSizeLimitIsAFailedWriteNotAKill) {
    test_support::TempDir dir;
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 20, 0, 0}};
    // The CSV comes to 1896 bytes: 6 for the header row and 80, 810 and 1000 for the names with
    // one, two and three digits. That is past a limit of 1 whether the shell counts blocks of 512
    // or 1024 bytes.
    for (int r = 0; r < 200; ++r) {
        plan.records.push_back({"name " + std::to_string(r)});
    }
    // Written by the test itself, before the shell sets the limit, so the limit cannot touch the
    // database files.
    ASSERT_TRUE(test_support::writeIndexedDatabase(plan, dir.file("BIG.DBF"), dir.file("BIG.NDX")));
    // The argument after the script becomes $0, which avoids quoting the path of the program in
    // the script. exec puts j6db in the shell's place, so the status is its own, and a kill by
    // SIGXFSZ would show directly.
    const ProgramRun run = test_support::runProgram(
        {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" export BIG BIG > out.csv", J6DB_PATH},
        {.directory = dir.path(), .timeLimitSeconds = 60});
    EXPECT_EQ(run.status, 1);
    // Only the first line is compared, which leaves room for a further line on how many records
    // were written.
    EXPECT_EQ(lines(run.err).front(), "j6db: cannot write the output: File too large");
}

} // namespace
