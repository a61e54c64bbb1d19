// j6db export and info on sound databases: the sample and the hand-checked fixtures in
// every format, the text of every kind of field, --fields, --find, info,
// large databases in both orders, and the command line.
#include "tests/j6db/j6db_run.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace j6db_test;

using test_support::DbfField;
using test_support::DbfSpec;
using test_support::NdxEntry;
using test_support::NdxSpec;
using test_support::ProgramRun;
using test_support::TempDir;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Runs j6db in dir and checks that the files there are as they were.
ProgramRun runIn(const std::string& dir, const Args& args) {
    // Every run through this helper also checks that j6db wrote nothing into the directory, so
    // tests that use it need no check of their own for that.
    const DirectorySnapshot before(dir);
    ProgramRun run = runJ6db(args, dir);
    EXPECT_TRUE(DirectorySnapshot(dir) == before) << "a file was changed";
    return run;
}

// out is the whole of standard output, line ends included: CSV rows end in \r\n, JSON and JSONL
// lines in \n.
struct Case {
    Args args;
    std::string out;
};

// For runs that must succeed without a word: exit 0, nothing on standard error and exactly the
// given output. A case that expects warnings or a failure has to call runIn itself.
void expectOutputs(const std::string& dir, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            // Joins the arguments into one text for the trace, so that a failure names the command
            // line that caused it.
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const ProgramRun run = runIn(dir, c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.out);
    }
}

// Rioja's unknown logical is an empty column in CSV but null in JSON, while Merlot's blank region
// is "" there. Fields come out in the order asked for, under the file's own spelling. An array
// without records is "[]" on one line. The 21 keys per node follow from the key width: 20 + 4
// bytes an entry, and 512 / 24 rounds down to 21.
TEST(Sample, ExportsInFileOrderOrKeyOrderInEveryFormat) {
    expectOutputs(
        EXAMPLES_DIR,
        {
            {{"export", "STOCK"},
             "NAME,PRICE,INSTOCK,REGION\r\n"
             "Claret Reserve,12.50,true,Bordeaux\r\n"
             "Burgundy,24.00,false,Bourgogne\r\n"
             "Chablis,18.75,true,Bourgogne\r\n"
             "Merlot,9.99,false,\r\n"
             "Rioja,15.25,,La Rioja\r\n"},
            {{"export", "stock", "stockx", "--format", "json"},
             "[\n"
             R"({"NAME": "Burgundy", "PRICE": 24.00, "INSTOCK": false, "REGION": "Bourgogne"},)"
             "\n"
             R"({"NAME": "Chablis", "PRICE": 18.75, "INSTOCK": true, "REGION": "Bourgogne"},)"
             "\n"
             R"({"NAME": "Claret Reserve", "PRICE": 12.50, "INSTOCK": true, "REGION": "Bordeaux"},)"
             "\n"
             R"({"NAME": "Merlot", "PRICE": 9.99, "INSTOCK": false, "REGION": ""},)"
             "\n"
             R"({"NAME": "Rioja", "PRICE": 15.25, "INSTOCK": null, "REGION": "La Rioja"})"
             "\n]\n"},
            {{"export", "--format=jsonl", "--fields", "region,Name", "STOCK.DBF", "STOCKX.ndx"},
             R"({"REGION": "Bourgogne", "NAME": "Burgundy"})"
             "\n"
             R"({"REGION": "Bourgogne", "NAME": "Chablis"})"
             "\n"
             R"({"REGION": "Bordeaux", "NAME": "Claret Reserve"})"
             "\n"
             R"({"REGION": "", "NAME": "Merlot"})"
             "\n"
             R"({"REGION": "La Rioja", "NAME": "Rioja"})"
             "\n"},
            {{"export", "--find", "C", "--fields", "NAME", "STOCK", "STOCKX"},
             "NAME\r\nChablis\r\nClaret Reserve\r\n"},
            {{"export", "--find", "Cl", "--format", "json", "--fields", "NAME", "STOCK", "STOCKX"},
             "[\n{\"NAME\": \"Claret Reserve\"}\n]\n"},
            {{"export", "--find", "Zinfandel", "--format", "json", "STOCK", "STOCKX"}, "[]\n"},
            {{"info", "STOCK", "STOCKX"},
             "data file:     STOCK.DBF\n"
             "version:       2 (dBASE II)\n"
             "records:       5\n"
             "last update:   1987-06-15\n"
             "record length: 42 bytes\n"
             "fields:        4\n"
             "  NAME       C  20\n"
             "  PRICE      N   8, 2 decimals\n"
             "  INSTOCK    L   1\n"
             "  REGION     C  12\n"
             "index file:    STOCKX.NDX\n"
             "key:           NAME\n"
             "key type:      character\n"
             "key width:     20 bytes\n"
             "keys per node: 21\n"
             "depth:         1\n"
             "nodes:         1\n"
             "entries:       5\n"},
        });
}

// Without --deleted the record of JONES is passed over, though info still counts it among the 2
// records. With it, _deleted is added as the last column, even when --fields does not name it. In
// key order JONES comes before SMITH, the reverse of file order. The record length is 1 + 5 + 8 +
// 8 + 1 = 23.
TEST(Fixtures, DeletedRecordsBlankNumbersAndSmallLogicals) {
    // quirks.dbf: EMP:NMBR N 5, NAME C 8, PRICE N 8.3, PAID L; record 2 is
    // deleted and its price is dBASE II's empty number "    .   ".
    expectOutputs(
        DBASE_FIXTURES,
        {
            {{"export", "QUIRKS"}, "EMP:NMBR,NAME,PRICE,PAID\r\n101,SMITH,12.500,true\r\n"},
            {{"export", "quirks", "NAMES", "--deleted", "--format", "jsonl"},
             R"({"EMP:NMBR": 102, "NAME": "JONES", "PRICE": null, "PAID": false, )"
             R"("_deleted": true})"
             "\n"
             R"({"EMP:NMBR": 101, "NAME": "SMITH", "PRICE": 12.500, "PAID": true, )"
             R"("_deleted": false})"
             "\n"},
            {{"export", "--deleted", "--fields", "name", "quirks.dbf"},
             "NAME,_deleted\r\nSMITH,false\r\nJONES,true\r\n"},
            {{"info", "quirks", "names"},
             "data file:     quirks.DBF\n"
             "version:       2 (dBASE II)\n"
             "records:       2\n"
             "last update:   none\n"
             "record length: 23 bytes\n"
             "fields:        4\n"
             "  EMP:NMBR   N   5\n"
             "  NAME       C   8\n"
             "  PRICE      N   8, 3 decimals\n"
             "  PAID       L   1\n"
             "index file:    names.NDX\n"
             "key:           NAME\n"
             "key type:      character\n"
             "key width:     8 bytes\n"
             "keys per node: 42\n"
             "depth:         1\n"
             "nodes:         1\n"
             "entries:       2\n"},
        });
}

TEST(Fixtures, ANumericIndexGivesTheRecordsInTheOrderOfTheirNumbers) {
    // price.ndx: -5 (record 3), 0 (4), 0.05 (2), 123.45 (1).
    TempDir dir;
    DbfSpec plan;
    plan.fields = {{"PRICE", 'N', 8, 2}, {"NAME", 'C', 6}};
    // The index is a ready-made fixture, so the records must stand at the numbers it refers to:
    // 123.45 first, then 0.05, -5 and 0. The letters A to D spell out the key order, and a wrong
    // order shows at once in the NAME column.
    plan.records = {{"123.45", "D"}, {"0.05", "C"}, {"-5.00", "A"}, {"0.00", "B"}};
    ASSERT_TRUE(test_support::writeFile(dir.file("PRICES.DBF"), test_support::dbfImage(plan)));
    ASSERT_TRUE(test_support::writeFile(
        dir.file("PRICE.NDX"), test_support::readFile(std::string(DBASE_FIXTURES) + "/price.ndx")));
    expectOutputs(dir.path(), {
                                  {{"export", "PRICES", "PRICE"},
                                   "PRICE,NAME\r\n-5.00,A\r\n0.00,B\r\n0.05,C\r\n123.45,D\r\n"},
                              });
    // A find compares leading characters, which has no meaning for numeric keys. It is refused as
    // wrong use, with status 2 and the hint, and not answered with an empty export.
    const ProgramRun run = runIn(dir.path(), {"export", "PRICES", "PRICE", "--find", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "j6db: --find needs an index of character keys; PRICE.NDX holds "
                       "numbers\nTry 'j6db export --help' for more information.\n");
}

// Every kind of field text, one record a case:
//   TEXT C 12      code page 437 to UTF-8, quoting, blanks
//   AMOUNT N 8.2   numbers with the field's decimals; blank is null
//   COUNT N 5      whole numbers
//   FLAG L         T/t/Y/y, F/f/N/n, ? and blank
DbfSpec valuesSpec() {
    // Each text is stored in a field of fixed width, so short ones gain blanks. The expected
    // output shows the rules: trailing blanks are dropped, leading ones stay, and byte 0xFF, a
    // no-break space in code page 437, is not a blank to be dropped. "123.456" keeps its third
    // decimal although the field declares two, whereas "12.5" is filled up to 12.50.
    DbfSpec plan;
    plan.fields = {{"TEXT", 'C', 12}, {"AMOUNT", 'N', 8, 2}, {"COUNT", 'N', 5}, {"FLAG", 'L', 1}};
    plan.records = {
        {"Caf\x82 cr\x8Ame", "12.5", "007", "T"},
        {"a,b \"q\"", "-.5", "+3", "?"},
        {"  lead", "", "   ", " "},
        {"\xC4\xC4\xFF", "1.2.3", "12ab", "X"},
        {"\x01\x7F", "-0", "1 2", "n"},
        {"", "123.456", "0", "y"},
    };
    return plan;
}

TEST(FieldText, EveryKindOfValueInEveryFormat) {
    TempDir dir;
    ASSERT_TRUE(
        test_support::writeFile(dir.file("VALUES.DBF"), test_support::dbfImage(valuesSpec())));
    // Only texts that cannot be read as their type are warned about. The blank fields of record 3
    // and the "?" of record 2 are null as well, but those are valid ways of storing no value, so
    // they have no line here.
    const std::string warnings =
        "j6db: VALUES.DBF: record 4, field AMOUNT: \"1.2.3\" is not a number; exported as "
        "null\n"
        "j6db: VALUES.DBF: record 4, field COUNT: \"12ab\" is not a number; exported as null\n"
        "j6db: VALUES.DBF: record 4, field FLAG: \"X\" is not a logical value; exported as "
        "null\n"
        "j6db: VALUES.DBF: record 5, field COUNT: \"1 2\" is not a number; exported as null\n";
    // With --keep-blanks the text is given at its full width of 12: the ten characters of the
    // first record are followed by two blanks. A width counts stored bytes, not the longer UTF-8
    // they turn into.
    const struct {
        Args args;
        std::string out;
    } cases[] = {
        {{"export", "VALUES"},
         "TEXT,AMOUNT,COUNT,FLAG\r\n"
         "Caf\xC3\xA9 cr\xC3\xA8me,12.50,7,true\r\n"
         "\"a,b \"\"q\"\"\",-0.50,3,\r\n"
         "  lead,,,\r\n"
         "\xE2\x94\x80\xE2\x94\x80\xC2\xA0,,,\r\n"
         "\xE2\x98\xBA\xE2\x8C\x82,-0.00,,false\r\n"
         ",123.456,0,true\r\n"},
        {{"export", "VALUES", "--format", "jsonl", "--keep-blanks", "--fields", "TEXT"},
         "{\"TEXT\": \"Caf\xC3\xA9 cr\xC3\xA8me  \"}\n"
         "{\"TEXT\": \"a,b \\\"q\\\"     \"}\n"
         "{\"TEXT\": \"  lead      \"}\n"
         "{\"TEXT\": \"\xE2\x94\x80\xE2\x94\x80\xC2\xA0         \"}\n"
         "{\"TEXT\": \"\xE2\x98\xBA\xE2\x8C\x82          \"}\n"
         "{\"TEXT\": \"            \"}\n"},
        {{"export", "VALUES", "--format", "json", "--fields", "AMOUNT,COUNT,FLAG"},
         "[\n"
         "{\"AMOUNT\": 12.50, \"COUNT\": 7, \"FLAG\": true},\n"
         "{\"AMOUNT\": -0.50, \"COUNT\": 3, \"FLAG\": null},\n"
         "{\"AMOUNT\": null, \"COUNT\": null, \"FLAG\": null},\n"
         "{\"AMOUNT\": null, \"COUNT\": null, \"FLAG\": null},\n"
         "{\"AMOUNT\": -0.00, \"COUNT\": null, \"FLAG\": false},\n"
         "{\"AMOUNT\": 123.456, \"COUNT\": 0, \"FLAG\": true}\n"
         "]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun run = runIn(dir.path(), c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        // The last argument tells the cases apart. The run that exports TEXT alone must give no
        // warnings. The other two both include AMOUNT, COUNT and FLAG, so they give all four.
        if (c.args.back() == "TEXT") {
            EXPECT_EQ(run.err, "") << "a field not exported is not looked at";
        } else {
            EXPECT_EQ(run.err, warnings);
        }
    }
}

// A database of `count` records whose key order is not file order: record
// n holds ID n and a key drawn from few letters (many duplicates), indexed
// in a deep tree of part-filled nodes whose inner entries hold keys that
// match a find before the first match in key order.
struct Keyed {
    // data keeps the records in file order, entries the same records in key order. Tests take the
    // expected rows from entries, so this is also the reference for what the index should give.
    DbfSpec data;
    std::vector<NdxEntry> entries; // in index order
};

// keyWidth is the width of the KEY field in bytes, not the key size of the index. With textWidth 0
// the four text fields are left out and the records stay small.
Keyed keyedDatabase(int count, std::uint8_t keyWidth, std::uint8_t textWidth) {
    Keyed keyed;
    keyed.data.fields = {{"ID", 'N', 5}, {"KEY", 'C', keyWidth}};
    for (int t = 0; textWidth > 0 && t < 4; ++t) {
        keyed.data.fields.push_back({"T" + std::to_string(t), 'C', textWidth});
    }
    // A fixed start and unsigned arithmetic that wraps at 32 bits give the same database on every
    // run, so a failure can be repeated.
    std::uint32_t state = 99;
    for (int n = 1; n <= count; ++n) {
        state = state * 1103515245u + 12345u;
        std::string key;
        // Keys have one to four letters out of three, which allows 3 + 9 + 27 + 81 = 120 different
        // keys. With 300 records at least 180 of them must repeat a key that another one has.
        for (int i = 0, length = 1 + (state >> 8) % 4; i < length; ++i) {
            key.push_back("ABC"[(state >> (10 + 2 * i)) % 3]);
        }
        // The record's number is stored twice, as ID and in T0. A row put together from two
        // different records would show as a pair that does not match.
        keyed.data.records.push_back({std::to_string(n), key, "R" + std::to_string(n)});
        // Record numbers in an index are 16 bits wide, so count must not go above 65535.
        keyed.entries.push_back({key, 0, static_cast<std::uint16_t>(n), ""});
    }
    // The sort has to use the same key size as writeKeyed gives the index, keyWidth + 2. The order
    // it leaves among equal keys is the order the tests expect in the export.
    test_support::ndxSort(keyed.entries, keyWidth + 2, false);
    return keyed;
}

// keyWidth must be the value given to keyedDatabase, or the index would not match the KEY field it
// is said to be built on.
void writeKeyed(const TempDir& dir, const Keyed& keyed, std::uint8_t keyWidth) {
    NdxSpec index;
    index.keySize = keyWidth + 2;
    // The small nodes make the tree deep with few records: 300 entries at three a leaf already
    // need 100 leaves.
    index.keysPerNode = 4;
    index.leafFill = 3;
    index.innerFill = 2;
    index.expression = "KEY";
    // Shuffled nodes do not lie in key order in the file, so an export that read them one after
    // another, without following the children, would give the wrong order.
    index.placement = test_support::NdxPlacement::SHUFFLED;
    ASSERT_TRUE(test_support::writeFile(dir.file("KEYED.DBF"), test_support::dbfImage(keyed.data)));
    ASSERT_TRUE(test_support::writeFile(dir.file("KEYED.NDX"),
                                        test_support::ndxBuild(index, keyed.entries).bytes));
}

TEST(Find, ExportsEveryKeyThatBeginsWithTheTextInKeyOrder) {
    TempDir dir;
    const Keyed keyed = keyedDatabase(300, 6, 0);
    writeKeyed(dir, keyed, 6);
    // The texts cover the edges. An empty one matches every key, "CCCCC" is longer than the
    // longest key of four letters, and "@" and "D" sort just before and just after all the keys.
    for (const std::string text : {"", "A", "AB", "ABC", "ABCA", "C", "CCCC", "CCCCC", "D", "@"}) {
        SCOPED_TRACE("'" + text + "'");
        Lines expected = {"ID"};
        for (const NdxEntry& entry : keyed.entries) {
            // The expected rows come from a plain pass over all entries, without use of the order.
            // Every duplicate has to appear, and in the same order as in the index.
            if (entry.key.compare(0, text.size(), text) == 0 && entry.key.size() >= text.size()) {
                expected.push_back(std::to_string(entry.recno));
            }
        }
        const ProgramRun run =
            runIn(dir.path(), {"export", "KEYED", "KEYED", "--fields", "ID", "--find", text});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines(run.out), expected);
    }
}

TEST(LargeDatabases, EveryRecordWholeInKeyOrderAndInFileOrder) {
    // 3,000 records of 1,012 bytes: file order reads them in many runs, key
    // order in several batches.
    TempDir dir;
    // Four text fields of 250 bytes bring a record to 1 + 5 + 6 + 1000 = 1012 bytes, and the file
    // to about 3 MB.
    const Keyed keyed = keyedDatabase(3000, 6, 250);
    writeKeyed(dir, keyed, 6);
    // ID and T0 are enough to prove each row whole, as both carry the record's number. Leaving out
    // the other fields keeps the output small.
    Lines inKeyOrder = {"ID,T0"};
    for (const NdxEntry& entry : keyed.entries) {
        inKeyOrder.push_back(std::to_string(entry.recno) + ",R" + std::to_string(entry.recno));
    }
    Lines inFileOrder = {"ID,T0"};
    // Without an index the records come in the order of their numbers, so this list is built from
    // the count and not from entries.
    for (int n = 1; n <= 3000; ++n) {
        inFileOrder.push_back(std::to_string(n) + ",R" + std::to_string(n));
    }
    const ProgramRun keyedRun =
        runIn(dir.path(), {"export", "KEYED", "KEYED", "--fields", "ID,T0"});
    EXPECT_EQ(keyedRun.status, 0) << keyedRun.err;
    EXPECT_EQ(lines(keyedRun.out), inKeyOrder);
    const ProgramRun fileRun = runIn(dir.path(), {"export", "KEYED", "--fields", "ID,T0"});
    EXPECT_EQ(fileRun.status, 0) << fileRun.err;
    EXPECT_EQ(lines(fileRun.out), inFileOrder);
}

// A header row belongs to CSV even when no record follows, JSON must still be a valid array, and
// JSONL has nothing to write at all. Going through an index without entries, or searching it, must
// give the same results and no error.
TEST(EmptyDatabases, GiveTheHeaderRowOrAnEmptyArray) {
    TempDir dir;
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 8}};
    ASSERT_TRUE(test_support::writeFile(dir.file("EMPTY.DBF"), test_support::dbfImage(plan)));
    ASSERT_TRUE(test_support::writeFile(dir.file("EMPTY.NDX"),
                                        test_support::ndxBuild(NdxSpec{}, {}).bytes));
    expectOutputs(dir.path(), {
                                  {{"export", "EMPTY"}, "NAME\r\n"},
                                  {{"export", "EMPTY", "EMPTY"}, "NAME\r\n"},
                                  {{"export", "EMPTY", "EMPTY", "--format", "json"}, "[]\n"},
                                  {{"export", "EMPTY", "--format", "jsonl"}, ""},
                                  {{"export", "EMPTY", "EMPTY", "--find", "X"}, "NAME\r\n"},
                              });
}

TEST(EmptyDatabases, ARecordLengthOfZeroWithNoRecordsIsANeverFilledDatabase) {
    // dBASE II writes a record length of 0 into a database it created and
    // never filled.
    TempDir dir;
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 8}, {"QTY", 'N', 3}};
    // Overrides the length that would follow from the fields, 1 + 8 + 3 = 12.
    plan.recordLength = 0;
    ASSERT_TRUE(test_support::writeFile(dir.file("NEW.DBF"), test_support::dbfImage(plan)));
    expectOutputs(dir.path(), {
                                  {{"export", "NEW"}, "NAME,QTY\r\n"},
                                  {{"export", "NEW", "--format", "json"}, "[]\n"},
                              });
    const ProgramRun info = runIn(dir.path(), {"info", "NEW"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("records:       0\nlast update:   none\nrecord length: 0 bytes\n"),
              std::string::npos)
        << info.out;

    // The same header with one record in the file is damage: the length of 0 is excused only while
    // the record count is 0. The file is written over, so the second run sees the new state.
    plan.records = {{"A", "1"}};
    ASSERT_TRUE(test_support::writeFile(dir.file("NEW.DBF"), test_support::dbfImage(plan)));
    const ProgramRun damaged = runIn(dir.path(), {"export", "NEW"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "j6db: NEW.DBF: the fields take 12 bytes a record, but the header "
                           "gives records of 0\n");
}

TEST(Columns, FieldsWhoseNamesDifferOnlyInLetterCaseGetColumnsOfTheirOwn) {
    TempDir dir;
    DbfSpec plan;
    // The third field differs from the first in letter case alone. Names are shown and looked up
    // without regard to case, so the two would clash if both were exported as NAME.
    plan.fields = {{"NAME", 'C', 4}, {"QTY", 'N', 3}, {"name", 'C', 4}};
    plan.records = {{"ab", "1", "cd"}};
    ASSERT_TRUE(test_support::writeFile(dir.file("TWICE.DBF"), test_support::dbfImage(plan)));
    // This warning is expected of every case below, also of the one that exports only the first
    // NAME. It is about the file's fields, not about the columns chosen.
    const std::string warning = "j6db: TWICE.DBF: field 3 has the name NAME of an earlier field "
                                "(the two may differ in letter case only); it is exported as "
                                "NAME_2\n";
    // Asking for "name" gives the first field, not the one spelled that way in the file. The later
    // field is reached only through its new name, in either letter case.
    const Case cases[] = {
        {{"export", "TWICE"}, "NAME,QTY,NAME_2\r\nab,1,cd\r\n"},
        {{"export", "TWICE", "--format", "jsonl"},
         R"({"NAME": "ab", "QTY": 1, "NAME_2": "cd"})"
         "\n"},
        {{"export", "TWICE", "--fields", "name"}, "NAME\r\nab\r\n"},
        {{"export", "TWICE", "--fields", "name_2,NAME"}, "NAME_2,NAME\r\ncd,ab\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun run = runIn(dir.path(), c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, warning);
    }
}

// An empty name between two commas is treated as a field that does not exist, and a field named
// twice is refused even when the spelling differs. The euro sign is refused too, since code page
// 437 has no such character and a search could never match.
TEST(CommandLine, HelpVersionAndWrongUse) {
    const struct {
        Args args;
        int status;
        std::string outBegins; // stdout begins with this
        std::string err;
    } cases[] = {
        {{"export", "--help"}, 0, "Usage: j6db export [OPTION]... DATABASE [INDEX]\n", ""},
        {{"export", "--version"}, 0, "j6db (J.6 tools) ", ""},
        {{"export"}, 2, "", "j6db: no DATABASE given\n"},
        {{"export", "A", "B", "C"}, 2, "", "j6db: too many names: 'C'\n"},
        {{"export", "--format", "xml", "STOCK"},
         2,
         "",
         "j6db: unknown format 'xml' (csv, json, jsonl or sqlite)\n"},
        {{"export", "--fields"}, 2, "", "j6db: option '--fields' needs a value\n"},
        {{"export", "--colour", "STOCK"}, 2, "", "j6db: unknown option '--colour'\n"},
        {{"export", "-x", "STOCK"}, 2, "", "j6db: unknown option '-x'\n"},
        {{"export", "STOCK", "--fields", "NAME,NOSUCH"},
         2,
         "",
         "j6db: --fields: STOCK.DBF has no field 'NOSUCH' (its fields: NAME, PRICE, INSTOCK, "
         "REGION)\n"},
        {{"export", "STOCK", "--fields", "NAME,,PRICE"},
         2,
         "",
         "j6db: --fields: STOCK.DBF has no field '' (its fields: NAME, PRICE, INSTOCK, "
         "REGION)\n"},
        {{"export", "STOCK", "--fields", "NAME,name"},
         2,
         "",
         "j6db: --fields: 'name' is named twice\n"},
        {{"export", "STOCK", "--find", "C"},
         2,
         "",
         "j6db: --find needs an INDEX: the keys it looks at are the index's\n"},
        {{"export", "STOCK", "STOCKX", "--find", "\xE2\x82\xAC"},
         2,
         "",
         "j6db: --find: the text holds a character that code page 437 lacks, so no key can "
         "begin with it\n"},
    };
    for (const auto& c : cases) {
        // The case with "export" alone has no second argument, so args[1] may be read only after
        // the size is checked.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
        const ProgramRun run = runIn(EXAMPLES_DIR, c.args);
        EXPECT_EQ(run.status, c.status);
        // Only the beginning is compared, so the rest of the help text and the version number can
        // change without touching this test.
        EXPECT_EQ(run.out.substr(0, c.outBegins.size()), c.outBegins);
        if (c.status == 2) {
            // Wrong use must leave standard output empty, as a script may be sending it to a file.
            // The hint that closes each of these messages is added here, so the table holds only
            // the first line.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.err + "Try 'j6db export --help' for more information.\n");
        } else {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

TEST(CommandLine, TheFirstWordPicksTheVerb) {
    // Which help is recommended depends on how far the command line was understood. Without a
    // known verb it is the overview, and after one it is the help of that verb. The hint therefore
    // varies by row and is part of each err here.
    const std::string tryOverview = "Try 'j6db --help' for more information.\n";
    const std::string tryInfo = "Try 'j6db info --help' for more information.\n";
    const struct {
        Args args;
        int status;
        std::string outBegins;
        std::string err;
    } cases[] = {
        {{}, 2, "", "j6db: no verb given (check, export, import, index, info)\n" + tryOverview},
        {{"exprot", "STOCK"},
         2,
         "",
         "j6db: unknown verb 'exprot' (check, export, import, index, info)\n" + tryOverview},
        {{"--help"}, 0, "Usage:\n  j6db check DATABASE [INDEX]...\n", ""},
        {{"--version"}, 0, "j6db (J.6 tools) ", ""},
        {{"info", "--help"}, 0, "Usage: j6db info DATABASE [INDEX]\n", ""},
        {{"info"}, 2, "", "j6db: no DATABASE given\n" + tryInfo},
        {{"info", "--deleted", "STOCK"}, 2, "", "j6db: unknown option '--deleted'\n" + tryInfo},
        {{"info", "STOCK", "STOCKX", "MORE"}, 2, "", "j6db: too many names: 'MORE'\n" + tryInfo},
        {{"export", "--info", "STOCK"},
         2,
         "",
         "j6db: unknown option '--info'\nTry 'j6db export --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        // The first case has no arguments at all, so args[0] may be read only when the list is not
        // empty.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        const ProgramRun run = runIn(EXAMPLES_DIR, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.substr(0, c.outBegins.size()), c.outBegins);
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
