// j6db export --format sqlite, read back with the sqlite3 program: the
// rows, their types and their order, the schema, and the refusals.
#include "tests/j6db/j6db_run.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace j6db_test;

using test_support::DbfSpec;
using test_support::ProgramRun;
using test_support::TempDir;

// What sqlite3 answers to sql on file, one row a line, columns split by |.
std::string query(const std::string& file, const std::string& sql) {
    // A failed query is reported here, but its output still goes back to the caller. NULL and an
    // empty text both print as nothing, which is why the queries also ask for typeof.
    const ProgramRun run =
        test_support::runProgram({"sqlite3", file, sql}, {.timeLimitSeconds = 60});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(Sqlite, TheSampleInKeyOrderWithTypedColumnsAndAnIndexOnTheKey) {
    TempDir dir;
    for (const char* name : {"STOCK.DBF", "STOCKX.NDX"}) {
        ASSERT_TRUE(test_support::writeFile(
            dir.file(name), test_support::readFile(std::string(EXAMPLES_DIR) + "/" + name)));
    }
    const ProgramRun run = runJ6db(
        {"export", "--format", "sqlite", "-o", "stock.sqlite", "--deleted", "STOCK", "STOCKX"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string file = dir.file("stock.sqlite");
    // The query has no ORDER BY, so the rows come as the export wrote them: record 2, Burgundy,
    // before record 1, Claret Reserve, shows key order. Record 5 has no INSTOCK value and must
    // give null, not 0.
    EXPECT_EQ(query(file, "SELECT _recno, NAME, PRICE, typeof(PRICE), INSTOCK, typeof(INSTOCK), "
                          "REGION, _deleted FROM STOCK"),
              "2|Burgundy|24.0|real|0|integer|Bourgogne|0\n"
              "3|Chablis|18.75|real|1|integer|Bourgogne|0\n"
              "1|Claret Reserve|12.5|real|1|integer|Bordeaux|0\n"
              "4|Merlot|9.99|real|0|integer||0\n"
              "5|Rioja|15.25|real||null|La Rioja|0\n");
    EXPECT_EQ(query(file, "SELECT type, name, sql FROM sqlite_master"),
              "table|STOCK|CREATE TABLE \"STOCK\" (\"_recno\" INTEGER, \"NAME\" TEXT, \"PRICE\" "
              "REAL, \"INSTOCK\" INTEGER, \"REGION\" TEXT, \"_deleted\" INTEGER)\n"
              "index|STOCK_NAME|CREATE INDEX \"STOCK_NAME\" ON \"STOCK\" (\"NAME\")\n");
}

TEST(Sqlite, WholeNumbersAreIntegersBlanksAreNullAndDeletedRecordsStayOut) {
    TempDir dir;
    DbfSpec plan;
    plan.fields = {{"CODE", 'N', 6}, {"NOTE", 'C', 10}, {"OK", 'L', 1}};
    // Record 2 is all blanks, record 3 is deleted, and record 4 holds ? in the logical field,
    // which must become null just as a blank does. The byte \x82 must come out as é in UTF-8.
    plan.records = {{"-42", "caf\x82", "T"}, {"", "", " "}, {"7", "gone", "F"}, {"0", "it's", "?"}};
    plan.deleted = {false, false, true, false};
    ASSERT_TRUE(test_support::writeFile(dir.file("items.dbf"), test_support::dbfImage(plan)));
    // The fields are named in another letter case and another order than in the file. No index is
    // given, so the rows follow the records and the database gets no index either.
    const ProgramRun run = runJ6db(
        {"export", "items", "--format=sqlite", "--output", "out.db", "--fields", "note,CODE,ok"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The last row keeps its record number 4: numbers are not closed up over the deleted record 3.
    EXPECT_EQ(query(dir.file("out.db"),
                    "SELECT _recno, NOTE, CODE, typeof(CODE), OK, typeof(OK) FROM items"),
              "1|caf\xC3\xA9|-42|integer|1|integer\n"
              "2|||null||null\n"
              "4|it's|0|integer||null\n");
    EXPECT_EQ(query(dir.file("out.db"), "SELECT count(*) FROM sqlite_master WHERE type='index'"),
              "0\n");
}

TEST(Sqlite, NeedsAFileOfItsOwn) {
    TempDir dir;
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 4}};
    ASSERT_TRUE(test_support::writeFile(dir.file("DATA.DBF"), test_support::dbfImage(plan)));
    // One snapshot serves all the cases. The last of them names the input in another letter case,
    // data.dbf for DATA.DBF, and must be refused before anything is created or changed.
    const DirectorySnapshot before(dir.path());
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export", "--format", "sqlite", "DATA"},
         "j6db: --format sqlite makes a file: name it with -o FILE.sqlite\n"},
        {{"export", "-o", "x.sqlite", "DATA"},
         "j6db: -o is for --format sqlite; the other formats go to standard output\n"},
        {{"export", "--format", "sqlite", "-o", "data.dbf", "DATA"},
         "j6db: DATA.DBF is an input of the export; it is not written over\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const ProgramRun run = runJ6db(c.args, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err + "Try 'j6db export --help' for more information.\n");
    }
    EXPECT_TRUE(DirectorySnapshot(dir.path()) == before) << "a file was changed";
}

} // namespace
