// j6db export through an index whose keys no longer match their records.
#include "tests/j6db/j6db_run.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace test_support;
using j6db_test::runJ6db;

// The sample with Chablis renamed Zinfandel under the old index, as another
// tool would leave it.
void writeRenamedSample(const TempDir& dir) {
    std::vector<std::uint8_t> data = readFile(EXAMPLES_DIR "/STOCK.DBF");
    const char old[] = "Chablis   ";
    const auto at = std::search(data.begin(), data.end(), old, old + 10);
    ASSERT_NE(at, data.end());
    std::memcpy(&*at, "Zinfandel ", 10);
    ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), data));
    ASSERT_TRUE(writeFile(dir.file("STOCKX.NDX"), readFile(EXAMPLES_DIR "/STOCKX.NDX")));
}

TEST(StaleExportTest, SaysTheIndexIsStaleAndFailsUnlessTrusted) {
    TempDir dir;
    writeRenamedSample(dir);
    const char* said = "STOCKX.NDX: the index is stale: keys that do not match their records: 1 "
                       "(the first: record 3)";
    const ProgramRun plain = runJ6db({"export", "STOCK", "STOCKX"}, dir.path());
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find(said), std::string::npos) << plain.err;
    EXPECT_EQ(lines(plain.out).size(), 6u); // the header row and every record still written

    const ProgramRun found = runJ6db({"export", "STOCK", "STOCKX", "--find", "Ch"}, dir.path());
    EXPECT_EQ(found.status, 1);
    EXPECT_NE(found.err.find(said), std::string::npos) << found.err;

    // The renamed record under its old key is not found by its new name; the
    // index is still told stale.
    const ProgramRun missed = runJ6db({"export", "STOCK", "STOCKX", "--find", "Zin"}, dir.path());
    EXPECT_EQ(missed.status, 1);
    EXPECT_EQ(lines(missed.out).size(), 1u) << "the header row only";
    EXPECT_NE(missed.err.find(said), std::string::npos) << missed.err;

    const ProgramRun trusted = runJ6db({"export", "--trust-index", "STOCK", "STOCKX"}, dir.path());
    EXPECT_EQ(trusted.status, 0);
    EXPECT_NE(trusted.err.find(said), std::string::npos);

    ASSERT_EQ(runJ6db({"index", "STOCK", "STOCKX"}, dir.path()).status, 0);
    const ProgramRun rebuilt = runJ6db({"export", "STOCK", "STOCKX"}, dir.path());
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(rebuilt.err, "");
}

// Keys computed by an expression, numeric keys among them, in key order and
// through --find, which each meet the renamed record.
TEST(StaleExportTest, ComparesTheKeysOfEveryKindOfExpression) {
    const struct {
        const char* expression;
        const char* old; // bytes of record 3 that another tool changes
        const char* changed;
        const char* find; // the beginning of the old key; null: none
    } cases[] = {
        {"!(NAME)", "Chablis   ", "Zinfandel ", "CH"},
        {"$(NAME,1,3)+STR(PRICE,8,2)", "Chablis   ", "Zinfandel ", "Cha   18"},
        {"TRIM(NAME)+'/'", "Chablis   ", "Zinfandel ", "Chablis/"},
        {"PRICE", "   18.75", "   99.00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), readFile(EXAMPLES_DIR "/STOCK.DBF")));
        ASSERT_EQ(runJ6db({"index", "STOCK", "BYEXPR", "--on", c.expression}, dir.path()).status,
                  0);
        ASSERT_EQ(runJ6db({"export", "STOCK", "BYEXPR"}, dir.path()).status, 0);
        std::vector<std::uint8_t> data = readFile(dir.file("STOCK.DBF"));
        const std::size_t length = std::strlen(c.old);
        const auto at = std::search(data.begin(), data.end(), c.old, c.old + length);
        ASSERT_NE(at, data.end());
        std::memcpy(&*at, c.changed, length);
        ASSERT_TRUE(writeFile(dir.file("STOCK.DBF"), data));
        std::vector<std::vector<std::string>> exports = {{"export", "STOCK", "BYEXPR"}};
        if (c.find != nullptr) {
            exports.push_back({"export", "STOCK", "BYEXPR", "--find", c.find});
        }
        for (const std::vector<std::string>& args : exports) {
            const ProgramRun run = runJ6db(args, dir.path());
            EXPECT_EQ(run.status, 1) << args.size();
            EXPECT_NE(run.err.find("keys that do not match their records: 1 (the first: record "
                                   "3)"),
                      std::string::npos)
                << run.err;
        }
    }
}

TEST(StaleExportTest, SaysOnceThatKeysOfAnExpressionNotUnderstoodWereNotCompared) {
    TempDir dir;
    writeRenamedSample(dir);
    std::vector<std::uint8_t> index = readFile(dir.file("STOCKX.NDX"));
    const char expression[] = "UPPER(NAME)";
    std::memcpy(index.data() + 10, expression, sizeof expression);
    ASSERT_TRUE(writeFile(dir.file("STOCKX.NDX"), index));
    const ProgramRun run = runJ6db({"export", "STOCK", "STOCKX"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines(run.err),
              (std::vector<std::string>{"j6db: STOCKX.NDX: keys not compared: expression not "
                                        "understood: UPPER(NAME) (the function UPPER() is not "
                                        "understood)"}));
}

} // namespace
