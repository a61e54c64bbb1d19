// j6db import on real files: export's CSV, JSON and JSON lines back to data
// files byte for byte, every refusal with its line and field (and nothing
// written), --truncate, the header, and a file that dbaux leaves as it is.
#include "tests/j6db/j6db_run.h"
#include "tests/support/database_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace j6db_test;

using test_support::DbfField;
using test_support::DbfSpec;
using test_support::ProgramRun;
using test_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Offset of the first record in a data file. The tests below slice at it to look at the header and
// the records separately.
constexpr std::size_t HEADER = test_support::DBF_HEADER_SIZE;

// Converting each char to uint8_t keeps bytes above 0x7F whether char is signed or not, so "\xE2"
// arrives as 0xE2. A failed ASSERT_TRUE leaves only this helper; the calling test is marked failed
// but runs on.
void write(const TempDir& dir, const std::string& name, const std::string& text) {
    ASSERT_TRUE(test_support::writeFile(dir.file(name), Bytes(text.begin(), text.end())));
}

// A database whose every value is in its stored form: texts with code page
// 437 bytes above 0x7F and below 0x20, numbers right-aligned with their
// decimals and a leading zero, blank numbers, logicals T, F and ?, deleted
// records, a name with a colon.
DbfSpec storedForms() {
    DbfSpec plan;
    // The widths add up to 46, so with the deletion mark a record takes 47 bytes. The colon in the
    // first name is there because the field syntax also separates its parts with colons.
    plan.fields = {{"EMP:NMBR", 'N', 5, 0},
                   {"NAME", 'C', 12},
                   {"PRICE", 'N', 8, 2},
                   {"PAID", 'L', 1},
                   {"NOTE", 'C', 20}};
    // Each row strains the text formats somewhere: 0x81 and 0x82 are ü and é in code page 437,
    // quotes and commas need quoting in CSV, the spaces in "  lead" must survive, and 99999 and
    // 99999.99 fill their fields to the last column. A value changed here must stay in stored
    // form, or the byte comparison fails on formatting alone.
    plan.records = {
        {"101", "Smith", "12.50", "T", "plain"},
        {"-7", "M\x81ller", "-0.50", "F", "caf\x82, \"quoted\""},
        {"", "\x01\x7F\x1F", "", "?", "line, with comma"},
        {"0", "  lead", "0.00", "T", ""},
        {"99999", "Zo\xEB", "99999.99", "F", "\xB0\xB1\xB2 \xE0\xE1"},
    };
    // Runs parallel to the records: the second and the fourth are marked deleted.
    plan.deleted = {false, true, false, true, false};
    // Month, day, year less 1900. The round trip passes the same day as --date 1987-06-15, because
    // the header comparison covers the date bytes too.
    plan.date = {6, 15, 87};
    return plan;
}

// Cuts out the record area, so that whatever follows the last record stays out of the comparison.
// A file too short for its records gives an empty result instead of a read past its end, and so
// compares unequal to the original.
Bytes recordsOf(const Bytes& file, const DbfSpec& plan) {
    const std::size_t end = HEADER + plan.records.size() * test_support::dbfRecordLength(plan);
    return file.size() < end ? Bytes{} : Bytes(file.begin() + HEADER, file.begin() + end);
}

// Three formats times two ways to give the structure make six imports, each compared with the one
// original file.
TEST(Import, ExportsOfStoredFormsComeBackByteForByte) {
    TempDir dir;
    const DbfSpec plan = storedForms();
    const Bytes original = test_support::dbfImage(plan);
    ASSERT_TRUE(test_support::writeFile(dir.file("ORIG.DBF"), original));
    const struct {
        const char* format;
        const char* file;
    } formats[] = {{"csv", "rows.csv"}, {"json", "rows.json"}, {"jsonl", "rows.jsonl"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        // The deleted records have to be exported as well, since the comparison expects all five
        // records, deletion marks included.
        const ProgramRun exported = runJ6db(
            {"export", "--deleted", "--keep-blanks", "--format", f.format, "ORIG"}, dir.path());
        ASSERT_EQ(exported.status, 0) << exported.err;
        write(dir, f.file, exported.out);
        // The structure comes once from the original file and once spelled out. The second form
        // writes emp:nmbr in lower case, yet the header must still equal the original's EMP:NMBR;
        // its own colon must not be taken for the one before the type.
        for (const std::vector<std::string>& structure :
             {std::vector<std::string>{"--like", "ORIG"},
              std::vector<std::string>{"--fields",
                                       "emp:nmbr:N:5,NAME:C:12,PRICE:N:8:2,PAID:L,NOTE:C:20"}}) {
            // COPY is used for all six imports, so every run after the first also replaces an
            // existing file.
            std::vector<std::string> args{"import", f.file, "-o", "COPY", "--date", "1987-06-15"};
            args.insert(args.end(), structure.begin(), structure.end());
            const ProgramRun imported = runJ6db(args, dir.path());
            ASSERT_EQ(imported.status, 0) << imported.err;
            EXPECT_EQ(imported.err, "");
            const Bytes copy = test_support::readFile(dir.file("COPY.DBF"));
            EXPECT_EQ(recordsOf(copy, plan), recordsOf(original, plan));
            // The header as dBASE II writes it; field addresses aside, the
            // test writer's header is that too.
            ASSERT_GE(copy.size(), HEADER);
            // Reached only after the size check above; without it, a short copy would make this
            // range run past the end of the vector.
            EXPECT_EQ(Bytes(copy.begin(), copy.begin() + HEADER),
                      Bytes(original.begin(), original.begin() + HEADER));
        }
    }
}

TEST(Import, WritesTheFileAsDbauxLeavesItSoOpeningAndClosingChangesNoByte) {
    TempDir dir;
    write(dir, "in.csv", "NAME,QTY\r\nBeta,2\r\nAlpha,10\r\n");
    const ProgramRun imported = runJ6db(
        {"import", "in.csv", "-o", "DATA", "--fields", "NAME:C:8,QTY:N:4", "--date", "2024-02-29"},
        dir.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    const Bytes made = test_support::readFile(dir.file("DATA.DBF"));
    // Two records of 13 bytes each; this is the offset of the first byte after them.
    const std::size_t end = HEADER + 2 * 13;
    ASSERT_EQ(made.size(), 1024u) << "end marks up to the next 1024-byte boundary";
    EXPECT_EQ(made[3], 2);   // month
    EXPECT_EQ(made[4], 29);  // day
    EXPECT_EQ(made[5], 124); // year less 1900
    EXPECT_EQ(made[6], 13);  // record length: 1 + 8 + 4
    // Texts are padded on the right and numbers on the left, and each record starts with a blank,
    // the mark of a record not deleted. The rows stay in input order, Beta before Alpha.
    EXPECT_EQ(Bytes(made.begin() + HEADER, made.begin() + end),
              Bytes({' ', 'B', 'e', 't', 'a', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '2',
                     ' ', 'A', 'l', 'p', 'h', 'a', ' ', ' ', ' ', ' ', ' ', '1', '0'}));
    EXPECT_EQ(made[end], 0x1A);
    EXPECT_EQ(made.back(), 0x1A);

    // The same two rows in the same order as in the CSV, because the index built from them has to
    // point at the records of the imported file.
    DbfSpec keys;
    keys.fields = {{"NAME", 'C', 8}, {"QTY", 'N', 4}};
    keys.records = {{"Beta", "2"}, {"Alpha", "10"}};
    test_support::NdxSpec shape;
    // Must agree with the last argument of ndxEntriesOn below, which is also 10.
    shape.keySize = 10;
    shape.seed = 0;
    ASSERT_TRUE(test_support::writeFile(
        dir.file("DATA.NDX"),
        test_support::ndxBuild(shape, test_support::ndxEntriesOn(keys, 0, 10)).bytes));
    // Opens the file together with its index, moves and reads, then closes. The two names in the
    // output show that the records were really read, so the unchanged bytes checked at the end are
    // not those of a file that never opened.
    const ProgramRun host =
        test_support::runProgram({J6HOST_PATH}, {.directory = dir.path(),
                                                 .input = "open DATA DATA\nskip\nread NAME QTY\n"
                                                          "skip\nread NAME\nclose\n",
                                                 .timeLimitSeconds = 60});
    ASSERT_EQ(host.status, 0) << host.err;
    EXPECT_NE(host.out.find("\"Alpha\""), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("\"Beta\""), std::string::npos) << host.out;
    EXPECT_EQ(test_support::readFile(dir.file("DATA.DBF")), made) << "dbaux changed the file";
}

TEST(Import, RefusesEveryBadValueWithItsLineAndFieldAndWritesNothing) {
    // The limits the cases run into: with N 6,2 the point and two decimals leave three places
    // before the point, so 1234.5 would need the seven characters of 1234.50.
    const std::string fields = "NAME:C:4,PRICE:N:6:2,OK:L";
    const struct {
        const char* name;
        std::string file;
        std::string text;
        // Compared in full, so wording, punctuation and the quoted value all matter.
        std::string message; // the line after "j6db: FILE: "
    } cases[] = {
        {"a text longer than its field", "in.csv", "NAME\nAlpha\n",
         "line 2, field NAME: \"Alpha\" is 5 characters, longer than the field (C 4; --truncate "
         "cuts such texts)"},
        {"a character code page 437 lacks", "in.csv", "NAME\n\xE2\x82\xAC\n",
         "line 2, field NAME: \"\xE2\x82\xAC\" holds a character that code page 437 lacks "
         "(U+20AC)"},
        {"too many digits", "in.csv", "PRICE\n1234.5\n",
         "line 2, field PRICE: \"1234.5\" does not fit N 6,2"},
        {"too many decimals", "in.csv", "PRICE\n1.005\n",
         "line 2, field PRICE: \"1.005\" does not fit N 6,2"},
        {"not a number", "in.csv", "PRICE\n12a\n", "line 2, field PRICE: \"12a\" is not a number"},
        {"an exponent", "in.json", "[\n{\"PRICE\": 1e2}\n]",
         "line 2, field PRICE: \"1e2\" has an exponent; write the number's digits out"},
        {"a logical of another letter", "in.csv", "OK\nX\n",
         "line 2, field OK: \"X\" is not a logical value (T, F, Y, N, ?, true, false or blank)"},
        {"a logical in other words", "in.csv", "OK\nyes\n",
         "line 2, field OK: \"yes\" is not a logical value (T, F, Y, N, ?, true, false or blank)"},
        {"a truth value for a number", "in.jsonl", "{\"PRICE\": true}\n",
         "line 1, field PRICE: true is a truth value, not for a numeric field"},
        {"a column that names no field", "in.csv", "NAME,COLOUR\nA,red\n",
         "line 1, field COLOUR: the column names no field (the fields: NAME, PRICE, OK)"},
        {"two columns for one field", "in.csv", "NAME,name\nA,B\n",
         "line 1, field name: a second column for the same field"},
        {"a row of more values than columns", "in.csv", "NAME\r\nA\r\nB,C\r\n",
         "line 3: 2 values, but the header row names 1 column"},
        {"a quote left open", "in.csv", "NAME\n\"A\nB\n", "line 2: a quoted field is not closed"},
        {"a nested value", "in.json", "[{\"NAME\": [1]}]",
         "line 1, field NAME: an array is not a value of a field"},
        {"a JSON object where an array is wanted", "in.json", "{\"NAME\": \"A\"}",
         "line 1: the text must be an array of objects"},
        {"a _deleted that is not a truth value", "in.csv", "NAME,_deleted\nA,maybe\n",
         "line 2, field _deleted: \"maybe\" is not true, false or blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write(dir, c.file, c.text);
        // Taken after the input is written and before the program runs, so any difference later
        // comes from the import.
        const DirectorySnapshot before(dir.path());
        const ProgramRun run =
            runJ6db({"import", c.file, "-o", "OUT", "--fields", fields}, dir.path());
        // Bad data ends with status 1 and the "nothing was written" line; a bad command line, as
        // tested further down, ends with status 2 and a pointer to the help.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "j6db: " + c.file + ": " + c.message + "\nj6db: nothing was written\n");
        EXPECT_TRUE(DirectorySnapshot(dir.path()) == before) << "a file was written";
    }
}

TEST(Import, RefusesWhatNoDataFileCanHold) {
    TempDir dir;
    std::string many = "N\n";
    for (int i = 0; i < 65536; ++i) {
        many += "1\n";
    }
    write(dir, "many.csv", many);
    const ProgramRun tooMany =
        runJ6db({"import", "many.csv", "-o", "OUT", "--fields", "N:N:1"}, dir.path());
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.err, "j6db: many.csv: line 65537: more than 65,535 records; a dBASE II data "
                           "file holds no more\nj6db: nothing was written\n");

    // Column A exists in few of the structures below, yet each expected message is about --fields:
    // the structure is refused before the columns are matched to it.
    write(dir, "in.csv", "A\n1\n");
    std::string thirtyThree;
    // Builds F0:L,F1:L up to F32:L, one field over the limit of 32; the comma is left out before
    // the first.
    for (int i = 0; i < 33; ++i) {
        thirtyThree += (i ? ",F" : "F") + std::to_string(i) + ":L";
    }
    // Most cases sit right at a limit. N 4,3 fails because 3 is not less than 4 - 1, four fields
    // of 254 plus the deletion mark give 1017 bytes, and A and a count as the same name.
    const struct {
        std::string spec;
        std::string message;
    } cases[] = {
        {"NAME:C:255", "field NAME (C 255): a character field is 1 to 254 wide"},
        {"NAME:C:0", "field NAME (C 0): a character field is 1 to 254 wide"},
        {"N:N:64", "field N (N 64): a numeric field is 1 to 63 wide"},
        {"N:N:4:3", "field N (N 4,3): the decimals must be fewer than the width less one"},
        {"1ST:L", "field name '1ST' is not a letter followed by letters, digits and ':', at most "
                  "10 in all"},
        {"ELEVENCHARS:L", "field name 'ELEVENCHARS' is not a letter followed by letters, digits "
                          "and ':', at most 10 in all"},
        {"A:L,a:C:2", "field A is named twice"},
        {"A:C:254,B:C:254,C:C:254,D:C:254", "records of 1017 bytes; dBASE II records hold at "
                                            "most 1,000"},
        {thirtyThree, "33 fields; a dBASE II data file has 1 to 32"},
        {"NAME:X:3", "'NAME:X:3' is not NAME:C:WIDTH, NAME:N:WIDTH[:DECIMALS] or NAME:L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        const ProgramRun run =
            runJ6db({"import", "in.csv", "-o", "OUT", "--fields", c.spec}, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "j6db: --fields: " + c.message +
                               "\nTry 'j6db import --help' for more information.\n");
    }
    // Checked once after all runs: only the two inputs are left, so neither the oversized import
    // nor a refused structure made an OUT file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.csv", "many.csv"}));
}

TEST(Import, TruncateCutsLongTextsAndCountsThem) {
    TempDir dir;
    // Starts with a UTF-8 byte order mark, which must not become part of the first column name. A
    // hex escape takes in every hex digit that follows, so a name starting with A to F would need
    // its own string literal. Code also has to match the field CODE in another letter case.
    write(dir, "in.csv", "\xEF\xBB\xBFNAME,Code\r\nLonger,1\r\nFits,2\r\nAlso long,3\r\n");
    const ProgramRun run = runJ6db(
        {"import", "in.csv", "-o", "out.dbf", "--fields", "NAME:C:4,CODE:N:2", "--truncate"},
        dir.path());
    EXPECT_EQ(run.status, 0);
    // Longer and Also long are cut to four characters; Fits is exactly four wide and is not
    // counted. The cuts are reported on the error stream, yet the status stays 0.
    EXPECT_EQ(run.err, "j6db: in.csv: 2 texts were cut to the width of their field\n");
    const ProgramRun back = runJ6db({"export", "out"}, dir.path());
    EXPECT_EQ(back.out, "NAME,CODE\r\nLong,1\r\nFits,2\r\nAlso,3\r\n");
}

TEST(Import, StoresNumbersAndLogicalsAsDbaseTwoDoes) {
    TempDir dir;
    // Numbers come as strings and as bare JSON numbers. The empty third line makes no record, and
    // the last object leaves L out altogether.
    write(dir, "in.jsonl",
          "{\"N\": \"-.5\", \"L\": \"y\"}\n"
          "{\"N\": \"007\", \"L\": \"N\"}\n"
          "\n"
          "{\"N\": 12.50000, \"L\": false}\n"
          "{\"N\": null, \"L\": null}\n"
          "{\"N\": \" 3 \"}\n");
    const ProgramRun run =
        runJ6db({"import", "in.jsonl", "-o", "OUT", "--fields", "N:N:6:2,L:L"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes made = test_support::readFile(dir.file("OUT.DBF"));
    // Five records of 8 bytes: deletion mark, six for N, one for L.
    const std::string records(made.begin() + HEADER, made.begin() + HEADER + 5 * 8);
    // -.5 gains its zero, 007 loses its own, and 12.50000 fits two decimals because only zeros are
    // dropped, unlike 1.005 in the refusals above. A null number is stored as blanks, while a null
    // or absent logical becomes a question mark.
    EXPECT_EQ(records, std::string("  -0.50T") + "   7.00F" + "  12.50F" + "       ?" + "   3.00?");
}

TEST(Import, KeepsItsInputsAndNamesTheNewFile) {
    TempDir dir;
    write(dir, "in.csv", "NAME\nA\n");
    // An existing file is found whatever its letter case, and replaced.
    write(dir, "old.dbf", "stale");
    EXPECT_EQ(
        runJ6db({"import", "in.csv", "-o", "OLD.DBF", "--fields", "NAME:C:2"}, dir.path()).status,
        0);
    // The replaced file keeps the name old.dbf; no second OLD.DBF appears beside it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.csv", "old.dbf"}));
    EXPECT_EQ(test_support::readFile(dir.file("old.dbf")).size(), 1024u);

    const DirectorySnapshot before(dir.path());
    // These are refused for the command line alone. No in.txt exists in the directory, yet the
    // complaint is about its extension. old and OLD must be recognised as one file. 1987 is no
    // leap year, and 2155 is the last year that fits a single byte counted from 1900.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"import", "in.csv", "-o", "in.csv", "--fields", "NAME:C:2"},
         "j6db: in.csv is an input of the import; it is not written over\n"},
        {{"import", "in.csv", "-o", "old", "--like", "OLD"},
         "j6db: old.dbf is an input of the import; it is not written over\n"},
        {{"import", "in.txt", "-o", "new", "--fields", "NAME:C:2"},
         "j6db: cannot tell the format of 'in.txt' by its extension (.csv, .json, .jsonl): give "
         "--format\n"},
        {{"import", "in.csv", "-o", "new", "--fields", "NAME:C:2", "--like", "old"},
         "j6db: --fields and --like cannot be combined: give the structure one way\n"},
        {{"import", "in.csv", "-o", "new"},
         "j6db: the structure is needed: --fields NAME:C:20,... or --like EXISTING.DBF\n"},
        {{"import", "in.csv", "--fields", "NAME:C:2"},
         "j6db: no DATABASE given: -o DATABASE names the file to make\n"},
        {{"import", "in.csv", "-o", "new", "--fields", "NAME:C:2", "--date", "1987-02-29"},
         "j6db: --date: '1987-02-29' is not a date YYYY-MM-DD from 1900 to 2155\n"},
        {{"import", "in.csv", "-o", "new", "--fields", "NAME:C:2", "--index", "X"},
         "j6db: --index X needs --on EXPRESSION right after it\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.err);
        const ProgramRun run = runJ6db(c.args, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err + "Try 'j6db import --help' for more information.\n");
    }
    EXPECT_TRUE(DirectorySnapshot(dir.path()) == before) << "a file was changed";
}

} // namespace

namespace {

TEST(Import, BuildsTheIndexesAskedForOrWritesNothing) {
    TempDir dir;
    write(dir, "in.csv", "NAME,PRICE\r\nrioja,15.25\r\nBurgundy,24.00\r\nchablis,9.99\r\n");
    // Each --index is paired with the --on right after it. One index is named without an extension
    // and one with it, to check that .NDX is added only where it is missing.
    const ProgramRun run =
        runJ6db({"import", "in.csv", "-o", "WINE", "--fields", "NAME:C:10,PRICE:N:6:2", "--index",
                 "BYNAME", "--on", "!(NAME)", "--index", "byprice.ndx", "--on", "PRICE"},
                dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"BYNAME.NDX", "WINE.DBF", "byprice.ndx", "in.csv"}));
    const ProgramRun check = runJ6db({"check", "WINE", "BYNAME", "byprice"}, dir.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // The input order is rioja, Burgundy, chablis, which neither export returns, so the order must
    // come from the index. The names are printed as they were stored, not in the capitals that
    // !(NAME) makes for the key.
    EXPECT_EQ(runJ6db({"export", "WINE", "BYNAME", "--fields", "NAME"}, dir.path()).out,
              "NAME\r\nBurgundy\r\nchablis\r\nrioja\r\n");
    // Ordered by value: 9.99, 15.25, 24.00. Compared as left-aligned text, 9.99 would come last.
    EXPECT_EQ(runJ6db({"export", "WINE", "byprice", "--fields", "NAME"}, dir.path()).out,
              "NAME\r\nchablis\r\nrioja\r\nBurgundy\r\n");

    // A fresh directory, so that the closing check of names sees only what the refused import
    // leaves.
    TempDir other;
    write(other, "in.csv", "NAME\r\nA\r\n");
    const ProgramRun refused = runJ6db(
        {"import", "in.csv", "-o", "OUT", "--fields", "NAME:C:4", "--index", "X", "--on", "COLOUR"},
        other.path());
    // Status 1, not 2, although the expression stands on the command line: it is refused like bad
    // data, and OUT.DBF must not be left behind without its index.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "j6db: X.NDX: expression not understood: COLOUR (no field COLOUR)\n"
                           "j6db: nothing was written\n");
    EXPECT_EQ(other.names(), std::vector<std::string>{"in.csv"});
}

} // namespace
