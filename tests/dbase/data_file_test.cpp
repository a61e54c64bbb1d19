// The data file: header and descriptor rules, record positioning, field
// values, the sticky read failure, the end marks written at close.
#include "dbase/data_file.h"
#include "dbase/memory_budget.h"
#include "tests/dbase/dbase_test_util.h"

#include <cstring>

#include <sys/stat.h>

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;
using test_support::DbfField;
using test_support::DbfSpec;

// Reads m_value up to its first zero byte, so the result depends on the reader ending each text
// value with one. Characters left behind that zero by an earlier, longer value do not show up.
std::string textOf(const dbase::FieldEntry& field) {
    return reinterpret_cast<const char*>(field.m_value);
}

// Copies the first count bytes. The count must not exceed bytes.size(), since the end iterator
// would then lie outside the vector. Tests use it to cut an image short or to compare the part a
// close must leave alone.
Bytes head(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// ---- Header ---------------------------------------------------------------

struct RefusedHeader {
    const char* name;
    Bytes bytes;
    std::uint8_t code;
};

// One control block goes through all the cases, so each failed open has to replace the code left
// by the one before and leave no file attached.
TEST_F(DbaseTest, OpenRefusesWhatIsNotADataFile) {
    Bytes good = test_support::dbfImage(dbase_test::smallDbf());
    Bytes version3 = good;
    version3[0] = 3;
    // The version is judged before the rest of the header is read, so an empty file and version 3
    // give ERR_NOT_DBASE, while a good version byte with a cut header gives ERR_READING_FIELD. The
    // header is 1 version byte, 2 for the count, 3 for the date and 2 for the record length: 5
    // bytes stop inside the date, 7 inside the length.
    const RefusedHeader cases[] = {
        {"empty file", {}, dbase::ERR_NOT_DBASE},
        {"version 3", version3, dbase::ERR_NOT_DBASE},
        {"version byte only", head(good, 1), dbase::ERR_READING_FIELD},
        {"count and part of the date", head(good, 5), dbase::ERR_READING_FIELD},
        {"record length cut short", head(good, 7), dbase::ERR_READING_FIELD},
    };
    for (const RefusedHeader& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("BAD.DBF", c.bytes);
        EXPECT_EQ(open("BAD.DBF", ""), 0);
        EXPECT_EQ(db->m_error, c.code);
        EXPECT_EQ(db->m_data_file, nullptr);
        EXPECT_EQ(test_support::readFile(path), c.bytes) << "a refused file is not changed";
    }
    EXPECT_EQ(open("MISSING.DBF", ""), 0);
    EXPECT_EQ(db->m_error, dbase::ERR_FILE_NOT_OPENED);
    EXPECT_TRUE(test_support::readFile(dir.file("MISSING.DBF")).empty()) << "nothing is created";
}

TEST_F(DbaseTest, ReadsTheFieldDescriptors) {
    DbfSpec five;
    five.fields = {{"A", 'C', 3}, {"B", 'N', 4}, {"C", 'L', 1}, {"D", 'C', 2}, {"E", 'N', 3}};
    five.records = {{"abc", "12", "T", "de", "7"}};

    DbfSpec stopped = five; // the 11th name byte of the fourth descriptor is not zero
    // Index 3 is the fourth descriptor. The list ends before it, so "D" and "E" are dropped
    // although the records still contain their data, and the count is 3.
    stopped.fields[3].nameEnd = 'X';

    DbfSpec names;
    // "FULLNAMEXY" has ten characters, the longest name that still leaves the 11th byte zero. A
    // longer one would run into the byte that ends the list.
    names.fields = {{"emp:nmbr", 'N', 5}, {"Price", 'N', 8, 3}, {"FULLNAMEXY", 'C', 4}};
    names.records = {{"101", "12.5", "abcd"}};

    // With 32 descriptors the table is full, so the list has to end by its limit and not by an end
    // byte. The "z" in the last field differs from the "x" in the others, which shows that field
    // 32 is read from its own place in the record.
    DbfSpec all32;
    for (int i = 0; i < 32; ++i) {
        all32.fields.push_back({"F" + std::to_string(i), 'C', 1});
    }
    all32.records = {std::vector<std::string>(32, "x")};
    all32.records[0][31] = "z";

    struct Case {
        const char* name;
        DbfSpec plan;
        std::uint8_t count;
        std::vector<std::string> names;
    } cases[] = {
        {"five fields", five, 5, {"A", "B", "C", "D", "E"}},
        {"non-zero 11th byte ends the list", stopped, 3, {"A", "B", "C"}},
        {"lower-case names and a colon", names, 3, {"EMP:NMBR", "PRICE", "FULLNAMEXY"}},
        {"all 32 descriptors", all32, 32, {}},
    };
    // The order of the table matters: the checks after the loop look at the fields of the last
    // case, so the 32-field plan has to stay at the end. Its list of names is empty, which skips
    // the name comparison.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("F.DBF", test_support::dbfImage(c.plan));
        ASSERT_EQ(open("F.DBF", ""), 1);
        EXPECT_EQ(db->m_error, 0);
        ASSERT_EQ(db->m_field_count, c.count);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_STREQ(db->m_fields[i].m_name, c.names[i].c_str());
        }
        // Records start at 521 whatever the number of fields.
        ASSERT_EQ(dbase::db_read(db, 1), 1);
        EXPECT_EQ(db->m_fields[0].m_type, c.plan.fields[0].type);
        EXPECT_EQ(db->m_fields[0].m_length, c.plan.fields[0].width);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
    // The field entries outlive db_close, so the values of the last record read can still be
    // examined here.
    EXPECT_EQ(textOf(db->m_fields[31]), "z");
    // In the case before, the field at index 1 was Price with 3 decimals. A 0 here shows that its
    // setting did not carry over into the next database.
    EXPECT_EQ(db->m_fields[1].m_decimals, 0);
}

// The cut keeps the 8 header bytes, the first 16-byte descriptor and 12 bytes of the second, which
// is its name and type without a width. Unlike a cut in the first 8 bytes, this does not fail the
// open: the incomplete descriptor is just not counted.
TEST_F(DbaseTest, DescriptorCutShortEndsTheList) {
    DbfSpec plan = dbase_test::smallDbf();
    plan.fields.push_back({"SECOND", 'C', 4});
    write("CUT.DBF", head(test_support::dbfImage(plan), 8 + 16 + 12));
    ASSERT_EQ(open("CUT.DBF", ""), 1);
    EXPECT_EQ(db->m_field_count, 1);
}

// ---- Records --------------------------------------------------------------

TEST_F(DbaseTest, PositionsRecordsAndRefusesNumbersOutOfRange) {
    DbfSpec plan;
    plan.fields = {{"TEXT", 'C', 29}}; // record length 30
    plan.records = {{"first"}, {"second"}, {"third"}};
    const Bytes image = test_support::dbfImage(plan);
    // Checks the test image itself before the reader is tried on it. Record n starts at 521 + (n -
    // 1) x 30, so record 3 starts at 581, and the 1 added skips the deletion flag in front of the
    // first field.
    ASSERT_EQ(image[521 + 1], 'f');
    ASSERT_EQ(image[581 + 1], 't');
    write("R.DBF", image);
    ASSERT_EQ(open("R.DBF", ""), 1);
    EXPECT_EQ(db->m_rec_len, 30);

    // The rows run in sequence on one open file, and text is what the field holds after the call.
    // A refused number leaves the previous record in place: 0 after record 3 still shows "third",
    // and 4 and 65535 after record 1 still show "first".
    const struct {
        std::uint16_t recno;
        int result;
        const char* text;
    } cases[] = {{3, 1, "third"}, {0, 0, "third"},     {1, 1, "first"},
                 {4, 0, "first"}, {65535, 0, "first"}, {2, 1, "second"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recno);
        EXPECT_EQ(dbase::db_read(db, c.recno), c.result);
        EXPECT_EQ(db->m_error, 0) << "a refused number sets no code";
        // The field is padded with blanks to 29 characters, so only the leading part is compared.
        EXPECT_EQ(textOf(db->m_fields[0]).substr(0, std::strlen(c.text)), c.text);
    }
}

// Each case writes a one-record file, reads it and compares the field in the form its type calls
// for. Numbers are converted on request by fieldNumber, while text and logical values are compared
// as stored.
TEST_F(DbaseTest, ReadsEachFieldType) {
    // Plain texts in the table: GCC 12 at -O3 warns falsely (-Wmaybe-uninitialized)
    // about strings inside an array of aggregates.
    struct FieldPlan {
        const char* name;
        char type;
        std::uint8_t width;
        std::uint8_t decimals = 0;
    };
    // A number may have blanks before it and other characters after it: "  7.25xy" gives 7.25. A
    // field with no digits, blank or with a lone decimal point, counts as 0 and is not an error.
    // Logical bytes come back unchanged, so "y" is not raised to upper case and "?" stays
    // distinguishable from a set value.
    const struct {
        const char* name;
        FieldPlan field;
        const char* stored;
        double number;    // 'N'
        const char* text; // 'C'; 'L': its first byte
    } cases[] = {
        {"text keeps trailing blanks", {"T", 'C', 8}, "ab", 0, "ab      "},
        {"blank text", {"T", 'C', 4}, "", 0, "    "},
        {"number with leading blanks", {"N", 'N', 7, 2}, "  12.50", 12.5, ""},
        {"negative number", {"N", 'N', 6}, "-5", -5, ""},
        {"number with exponent", {"N", 'N', 8}, "1.5E3", 1500, ""},
        {"text after the number", {"N", 'N', 8}, "  7.25xy", 7.25, ""},
        {"blanks only", {"N", 'N', 8, 3}, "", 0, ""},
        {"blanks and a decimal point", {"N", 'N', 8, 3}, "    .   ", 0, ""},
        {"logical in lower case", {"L", 'L', 1}, "y", 0, "y"},
        {"logical never set", {"L", 'L', 1}, "?", 0, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbfSpec plan;
        // The second field shows that the reader moves on by exactly the declared width; one byte
        // too many or too few would spoil "end".
        plan.fields = {{c.field.name, c.field.type, c.field.width, c.field.decimals},
                       {"AFTER", 'C', 3}};
        plan.records = {{c.stored, "end"}};
        write("T.DBF", test_support::dbfImage(plan));
        ASSERT_EQ(open("T.DBF", ""), 1);
        ASSERT_EQ(dbase::db_read(db, 1), 1);
        const dbase::FieldEntry& field = db->m_fields[0];
        if (c.field.type == 'N') {
            EXPECT_DOUBLE_EQ(dbase::fieldNumber(field), c.number);
        } else if (c.field.type == 'L') {
            EXPECT_EQ(field.m_value[0], static_cast<unsigned char>(c.text[0]));
        } else {
            EXPECT_EQ(textOf(field), c.text);
        }
        EXPECT_EQ(textOf(db->m_fields[1]), "end") << "the next field starts right after";
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// The value is cut to 254 characters, but all 255 bytes are consumed from the record. If the
// position moved by the 254 kept, the next field would begin with the last 'w' instead of "ok".
TEST_F(DbaseTest, WidestTextFieldKeeps254Characters) {
    DbfSpec plan;
    plan.fields = {{"WIDE", 'C', 255}, {"AFTER", 'C', 2}};
    plan.records = {{std::string(255, 'w'), "ok"}};
    write("W.DBF", test_support::dbfImage(plan));
    ASSERT_EQ(open("W.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 1);
    EXPECT_EQ(textOf(db->m_fields[0]), std::string(254, 'w'));
    EXPECT_EQ(textOf(db->m_fields[1]), "ok");
}

// Once a record fails, the failure sticks to the open database: record 3 is well formed and record
// 1 was read before, yet both are refused afterwards. Closing and opening again clears it.
TEST_F(DbaseTest, LettersInANumberFailEveryReadUntilTheNextOpen) {
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 5}, {"PRICE", 'N', 6}, {"CODE", 'C', 2}};
    plan.records = {{"first", "1", "aa"}, {"secnd", "abc", "bb"}, {"third", "3", "cc"}};
    write("L.DBF", test_support::dbfImage(plan));
    ASSERT_EQ(open("L.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 1);

    // The fields are filled in record order and the read stops at the bad PRICE, so after a
    // failure the field entries hold a mix of two records and must not be used as one.
    EXPECT_EQ(dbase::db_read(db, 2), 0);
    EXPECT_EQ(db->m_error, dbase::ERR_RECORD_READ);
    EXPECT_EQ(textOf(db->m_fields[0]), "secnd") << "fields before the bad one hold the new record";
    EXPECT_EQ(textOf(db->m_fields[2]), "aa") << "fields after it keep the previous record";
    EXPECT_EQ(dbase::db_read(db, 3), 0);
    EXPECT_EQ(dbase::db_read(db, 1), 0);

    ASSERT_EQ(dbase::db_close(db), 1);
    ASSERT_EQ(open("L.DBF", ""), 1);
    EXPECT_EQ(db->m_error, 0);
    ASSERT_EQ(dbase::db_read(db, 3), 1);
    EXPECT_DOUBLE_EQ(dbase::fieldNumber(db->m_fields[1]), 3);
}

TEST_F(DbaseTest, RecordsThatCannotBeReadFailWithCode24) {
    DbfSpec promised = dbase_test::smallDbf(2);
    // With 2 records stored and 5 counted, record 3 passes the range check and the failure has to
    // come from the read itself. Record 3 would start at 521 + 2 x 11 = 543, and clearing the
    // trailer makes the file end right there.
    promised.recordCount = 5; // more records than the file holds
    promised.trailer.clear();
    // A field of type 'M' does not stop the open; it is refused only when a record is read.
    DbfSpec unknownType;
    unknownType.fields = {{"MEMO", 'M', 10}};
    unknownType.records = {{"x"}};

    const struct {
        const char* name;
        DbfSpec plan;
        std::uint16_t recno;
    } cases[] = {{"beyond the end of the file", promised, 3}, {"unknown type", unknownType, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("E.DBF", test_support::dbfImage(c.plan));
        ASSERT_EQ(open("E.DBF", ""), 1);
        EXPECT_EQ(dbase::db_read(db, c.recno), 0);
        EXPECT_EQ(db->m_error, dbase::ERR_RECORD_READ);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// The deletion flag does not make db_read skip or refuse a record, so callers get deleted records
// under their ordinary numbers. The ten characters expected are the 11-byte record less that flag.
TEST_F(DbaseTest, DeletedRecordIsReadLikeAnyOther) {
    DbfSpec plan = dbase_test::smallDbf(2);
    plan.deleted = {false, true};
    write("D.DBF", test_support::dbfImage(plan));
    ASSERT_EQ(open("D.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 2), 1);
    EXPECT_EQ(textOf(db->m_fields[0]), "REC2      ");
}

// Both files are read through the same control block, so the 40 'W' may still lie in the value
// buffer when the 20 'n' arrive. Without a zero byte set after the new characters, the text would
// go on with the old ones. The wide file has to come first for this to be tested.
TEST_F(DbaseTest, NarrowFieldAfterAWideOneYieldsOnlyItsCharacters) {
    DbfSpec wide;
    wide.fields = {{"NAME", 'C', 40}};
    wide.records = {{std::string(40, 'W')}};
    DbfSpec narrow;
    narrow.fields = {{"NAME", 'C', 20}};
    narrow.records = {{std::string(20, 'n')}};
    write("WIDE.DBF", test_support::dbfImage(wide));
    write("NARROW.DBF", test_support::dbfImage(narrow));

    ASSERT_EQ(open("WIDE.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 1);
    ASSERT_EQ(dbase::db_close(db), 1);
    ASSERT_EQ(open("NARROW.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 1);
    EXPECT_EQ(textOf(db->m_fields[0]), std::string(20, 'n'));
}

// ---- Names and files ------------------------------------------------------

// A read at an offset leaves the position alone; a read at the position
// moves past what it got; both are counted, with the bytes that arrived.
TEST_F(DbaseTest, FileReadsAtAnOffsetOrThePositionAreCounted) {
    const std::string path = write("F.BIN", Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
    dbase::DbFile* file = dbase::openExistingFile(path.c_str());
    ASSERT_NE(file, nullptr);
    char got[8] = {};
    EXPECT_EQ(file->readAt(4, got, 2), 2u);
    EXPECT_EQ(std::string(got, 2), "EF");
    EXPECT_EQ(file->read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "ABC");
    EXPECT_EQ(file->read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "DEF");
    // Six of the eight bytes have been read at this point, so a request for 8 yields the remaining
    // 2. A short count marks the end of the file, not an error.
    EXPECT_EQ(file->read(got, 8), 2u) << "to the end";
    EXPECT_EQ(file->readAt(100, got, 8), 0u);
    EXPECT_EQ(file->size(), 8);
    // The reads delivered 2 + 3 + 3 + 2 + 0 bytes, 10 in all. The one at offset 100 got nothing
    // but still counts as a read, which makes 5.
    const dbase::ReadCounts counts = file->readCounts();
    EXPECT_EQ(counts.reads, 5u);
    EXPECT_EQ(counts.bytes, 10u);
    EXPECT_EQ(dbase::dbFileClose(file), 1);
}

TEST_F(DbaseTest, FindsFilesAsDosWouldWhateverTheirCase) {
    write("stock.dbf", test_support::dbfImage(dbase_test::smallDbf()));
    write("Stockx.Ndx", test_support::ndxBuild({}, dbase_test::numberedEntries(3)).bytes);
    ASSERT_EQ(open("STOCK.DBF", "STOCKX.NDX"), 1);
    EXPECT_EQ(dbase::db_close(db), 1);

    // An exact match is taken before one that differs in case.
    DbfSpec other = dbase_test::smallDbf(7);
    // Now stock.dbf and STOCK.DBF lie side by side, which takes a file system that distinguishes
    // case. The record count of 7 tells which of them was opened.
    write("STOCK.DBF", test_support::dbfImage(other));
    ASSERT_EQ(open("STOCK.DBF", ""), 1);
    EXPECT_EQ(db->m_rec_count, 7);
}

// Without write permission bits a file cannot be opened, also when the
// tests run as root, who could write it anyway: the close must not write
// into a file its owner made read-only.
TEST_F(DbaseTest, AReadOnlyFileCannotBeOpenedWhoeverRunsIt) {
    const struct {
        const char* name;
        const char* readOnly;
        std::uint8_t code;
    } cases[] = {
        {"the data file", "R.DBF", dbase::ERR_FILE_NOT_OPENED},
        {"the index file", "R.NDX", dbase::ERR_INDEX_FILE},
    };
    // In the index case the data file opens before the index is refused, so this also covers
    // giving up a data file that is already open. It must be released unchanged: an ordinary close
    // would have filled its 544 bytes up to 1024 with end marks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = write("R.DBF", test_support::dbfImage(dbase_test::smallDbf(2)));
        const std::string index = write("R.NDX", test_support::ndxBuild({}, {}).bytes);
        const Bytes dataBefore = test_support::readFile(data);
        ASSERT_EQ(::chmod(dir.file(c.readOnly).c_str(), 0444), 0);
        EXPECT_EQ(open("R.DBF", "R.NDX"), 0);
        EXPECT_EQ(db->m_error, c.code);
        EXPECT_EQ(db->m_data_file, nullptr);
        EXPECT_EQ(test_support::readFile(data), dataBefore);
        // The next pass writes both files again under the same names, which an ordinary user could
        // not do while one is read-only.
        ASSERT_EQ(::chmod(dir.file(c.readOnly).c_str(), 0644), 0);
    }
}

// The data file is already open when the index turns out to be missing. The failed open has to let
// go of it without the end marks of a normal close, and must not leave the index switched on.
TEST_F(DbaseTest, MissingIndexClosesTheDataFileAndCreatesNothing) {
    const std::string data = write("DATA.DBF", test_support::dbfImage(dbase_test::smallDbf()));
    const Bytes before = test_support::readFile(data);
    EXPECT_EQ(open("DATA.DBF", "NOPE.NDX"), 0);
    EXPECT_EQ(db->m_error, dbase::ERR_INDEX_FILE);
    EXPECT_EQ(db->m_data_file, nullptr);
    EXPECT_EQ(db->m_use_index, 0);
    EXPECT_TRUE(test_support::readFile(dir.file("NOPE.NDX")).empty());
    EXPECT_EQ(test_support::readFile(data), before);
}

// ---- Close ----------------------------------------------------------------

TEST_F(DbaseTest, CloseWritesEndMarksUpToA1024ByteBoundary) {
    DbfSpec empty = dbase_test::smallDbf(0);
    DbfSpec to2048; // three records of 509 bytes end at 521 + 1527 = 2048
    to2048.fields = {{"BIG", 'C', 254}, {"BIG2", 'C', 254}};
    to2048.records = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
    DbfSpec leftovers = dbase_test::smallDbf(2); // two records of 11 bytes end at 543
    leftovers.trailer = std::string("\x1A") + "stale bytes after the mark";

    const struct {
        const char* name;
        DbfSpec plan;
        std::size_t dataEnd;
        std::size_t marks;
    } cases[] = {
        {"no records", empty, 521, 503},
        {"records end on a boundary", to2048, 2048, 1024},
        {"leftovers after the mark", leftovers, 543, 481},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = test_support::dbfImage(c.plan);
        const std::string path = write("M.DBF", before);
        ASSERT_EQ(open("M.DBF", ""), 1);
        ASSERT_EQ(dbase::db_close(db), 1);
        const Bytes after = test_support::readFile(path);
        ASSERT_EQ(after.size(), c.dataEnd + c.marks);
        EXPECT_EQ(head(after, c.dataEnd), head(before, c.dataEnd));
        // Compares everything behind the records, so old bytes between the first mark and the
        // boundary would be noticed as well.
        EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(c.dataEnd), after.end()),
                  Bytes(c.marks, 0x1A));
        EXPECT_EQ(db->m_data_file, nullptr);
    }
}

// A header that counts more records than the file holds: the file is
// damaged, and close does not extend it with end marks far past its end
// (count and length 0xFFFF would make a 687-byte file one of 4 GiB).
TEST_F(DbaseTest, CloseLeavesAFileShorterThanItsRecordsAsItIs) {
    DbfSpec huge = dbase_test::smallDbf(15); // 521 + 15 x 11 + the end mark: 687 bytes
    huge.recordCount = 0xFFFF;
    huge.recordLength = 0xFFFF;
    DbfSpec oneShort = dbase_test::smallDbf(3);
    oneShort.recordCount = 3;
    // Without a trailer the image ends with the last record byte. The pop_back below then shortens
    // the record itself and not merely an end mark: 521 + 33 = 554 bytes become 553.
    oneShort.trailer = "";
    Bytes cut = test_support::dbfImage(oneShort);
    cut.pop_back(); // the third record ends one byte past the file
    // Even with no records the data would start at 521, so a file of 300 bytes is already shorter
    // than its records' end. It still opens, and close leaves it alone.
    DbfSpec headerOnly = dbase_test::smallDbf(0);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"count and length 0xFFFF", test_support::dbfImage(huge)},
        {"the last record one byte short", cut},
        {"no records, the header cut short", head(test_support::dbfImage(headerOnly), 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("S.DBF", c.file);
        ASSERT_EQ(open("S.DBF", ""), 1);
        EXPECT_EQ(dbase::db_close(db), 1);
        EXPECT_EQ(test_support::readFile(path), c.file);
    }
    EXPECT_EQ(cases[0].file.size(), 687u);

    // Records that end exactly at the end of the file still get their marks.
    oneShort.recordCount = 3;
    // Only the copy in cut was shortened, so this image has all 554 bytes. It is the limit on the
    // other side: one byte more than the damaged case, and 470 marks fill it up to 1024.
    const Bytes whole = test_support::dbfImage(oneShort);
    const std::string path = write("S.DBF", whole);
    ASSERT_EQ(open("S.DBF", ""), 1);
    EXPECT_EQ(dbase::db_close(db), 1);
    const Bytes after = test_support::readFile(path);
    ASSERT_EQ(after.size(), 1024u);
    EXPECT_EQ(head(after, whole.size()), whole);
}

// Another program changed the data file while it was open: the end marks,
// written after the records counted at open, would overwrite its records.
TEST_F(DbaseTest, CloseWritesNoMarksOverWhatAnotherProgramChanged) {
    DbfSpec grown = dbase_test::smallDbf(150); // records 101-150 appended, the count updated
    // The header has the same count and record length as at open, so it does not give the change
    // away; the file has only become longer. Marks from 521 + 100 x 11 = 1621 up to 2048 would
    // wipe out records from 101 on.
    DbfSpec notCounted = grown;                // appended, the count not yet updated
    notCounted.recordCount = 100;
    DbfSpec wider = dbase_test::smallDbf(100);
    wider.fields[0].width = 12;               // rebuilt with a wider field: the records moved
    DbfSpec fewer = dbase_test::smallDbf(60); // packed: the records counted at open are gone
    // The 40 x 11 filler bytes keep the file as long as the 100 records counted at open: 521 + 660
    // + 440 = 1621. A check that the file is long enough would pass, and the lower count in the
    // header has to reveal the change.
    fewer.trailer = std::string(40 * 11, 'x');
    const struct {
        const char* name;
        DbfSpec changed;
    } cases[] = {
        {"records appended", grown},
        {"records appended, not yet counted", notCounted},
        {"a different record length", wider},
        {"fewer records", fewer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("G.DBF", test_support::dbfImage(dbase_test::smallDbf(100)));
        ASSERT_EQ(open("G.DBF", ""), 1);
        ASSERT_EQ(dbase::db_read(db, 100), 1);
        const Bytes changed = test_support::dbfImage(c.changed);
        ASSERT_TRUE(test_support::writeFile(path, changed)); // in place: the open file sees it
        EXPECT_EQ(dbase::db_close(db), 1);
        EXPECT_EQ(test_support::readFile(path), changed);
    }
}

// The file is complete and its header fits, so the failed read alone holds back the marks. The
// close itself still reports success.
TEST_F(DbaseTest, CloseAfterAFailedReadWritesNoMarks) {
    DbfSpec plan;
    plan.fields = {{"PRICE", 'N', 4}};
    plan.records = {{"oops"}};
    const std::string path = write("X.DBF", test_support::dbfImage(plan));
    const Bytes before = test_support::readFile(path);
    ASSERT_EQ(open("X.DBF", ""), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 0);
    EXPECT_EQ(dbase::db_close(db), 1);
    EXPECT_EQ(test_support::readFile(path), before);
}

// The fault makes the close of the file with the given suffix fail, first the data file, then the
// index. In both cases db_close returns 0 but still writes the marks, drops both file pointers and
// switches the index off, so nothing is left for the caller to close again.
TEST_F(DbaseTest, CloseReportsAFailedCloseAfterDoingAllItCould) {
    for (const char* suffix : {".DBF", ".NDX"}) {
        SCOPED_TRACE(suffix);
        dbase_test::setFaults({suffix, true});
        const std::string data = write("C.DBF", test_support::dbfImage(dbase_test::smallDbf(0)));
        write("C.NDX", test_support::ndxBuild({}, {}).bytes);
        ASSERT_EQ(open("C.DBF", "C.NDX"), 1);
        EXPECT_EQ(dbase::db_close(db), 0);
        EXPECT_EQ(test_support::readFile(data).size(), 1024u) << "the marks were written";
        EXPECT_EQ(db->m_data_file, nullptr);
        EXPECT_EQ(db->m_index_file, nullptr);
        EXPECT_EQ(db->m_use_index, 0);
        dbase_test::clearFaults();
    }
}

// The fault lets 10 bytes through and then fails, so the file ends at 521 + 10 = 531 instead of
// 1024. Unlike a failed close, a failed write of the marks is not reported: db_close still returns
// 1.
TEST_F(DbaseTest, AWriteThatFailsEndsTheMarksThere) {
    dbase_test::setFaults({".DBF", false, 10});
    const std::string data = write("C.DBF", test_support::dbfImage(dbase_test::smallDbf(0)));
    ASSERT_EQ(open("C.DBF", ""), 1);
    EXPECT_EQ(dbase::db_close(db), 1);
    EXPECT_EQ(test_support::readFile(data).size(), 521u + 10u);
}

TEST_F(DbaseTest, OpenAndReadChangeNothing) {
    DbfSpec plan = dbase_test::smallDbf(4);
    plan.trailer = "\x1A"
                   "leftover";
    const std::string path = write("U.DBF", test_support::dbfImage(plan));
    const Bytes before = test_support::readFile(path);
    ASSERT_EQ(open("U.DBF", ""), 1);
    for (std::uint16_t n = 1; n <= 4; ++n) {
        ASSERT_EQ(dbase::db_read(db, n), 1);
    }
    EXPECT_EQ(test_support::readFile(path), before);
    // db_free differs from db_close here: it releases the file without writing end marks, so the
    // leftover text after the first mark survives.
    dbase::db_free(db); // freed without a close: the file is closed as it is
    db = nullptr;
    EXPECT_EQ(test_support::readFile(path), before);
}

// An open on a control block in use performs a full close first, end marks included: A grows from
// 521 + 11 bytes of data to 1024. Reading record 5 then proves that B is the file in use, since A
// has a single record.
TEST_F(DbaseTest, OpeningAnotherDatabaseClosesTheOpenOneFirst) {
    const std::string first = write("A.DBF", test_support::dbfImage(dbase_test::smallDbf(1)));
    write("B.DBF", test_support::dbfImage(dbase_test::smallDbf(5)));
    ASSERT_EQ(open("A.DBF", ""), 1);
    ASSERT_EQ(open("B.DBF", ""), 1);
    EXPECT_EQ(test_support::readFile(first).size(), 1024u) << "A got its end marks";
    EXPECT_EQ(db->m_rec_count, 5);
    ASSERT_EQ(dbase::db_read(db, 5), 1);
}

// ---- The control block ----------------------------------------------------

TEST(DatabaseControl, CreateDrawsOnTheBudget) {
    // One byte too few for the control block: nothing can be handed out, so the pointer stays null
    // and there is no m_error to look at.
    dbase::setMemoryBudget(sizeof(dbase::DatabaseControl) - 1);
    dbase::DatabaseControl* db = nullptr;
    EXPECT_EQ(dbase::db_create(&db), 0);
    EXPECT_EQ(db, nullptr);

    // The block itself fits, but the 8 bytes left are too few for what db_create allocates next.
    // It returns 0 and still hands over the block, so that the caller can read m_error; the caller
    // then has to free it despite the failure.
    dbase::setMemoryBudget(sizeof(dbase::DatabaseControl) + 8);
    EXPECT_EQ(dbase::db_create(&db), 0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->m_error, dbase::ERR_ALLOC);
    dbase::db_free(db);

    // The budget is shared by the whole process, so the default also has to be back in place for
    // the tests that run later.
    dbase::setMemoryBudget(dbase::defaultMemoryBudget());
    ASSERT_EQ(dbase::db_create(&db), 1);
    EXPECT_EQ(db->m_mem_reserve, 3000);
    EXPECT_EQ(db->m_node_bufs, 0);
    EXPECT_LT(dbase::free_memory(), dbase::defaultMemoryBudget());
    dbase::db_free(db);
    // The budget is back at its full amount, so db_free returned everything db_create had drawn,
    // not just the control block.
    EXPECT_EQ(dbase::free_memory(), dbase::defaultMemoryBudget());
}

// The conversion works in place and returns the text, hence the writable array. The "az" covers
// both ends of the letter range, and the bytes 0xE9 and 0x81 must stay as they are, which a
// conversion that follows the locale would not guarantee.
TEST(MakeUpper, ChangesOnlyAsciiLetters) {
    char text[] = "emp:nmbr az\xe9\x81_09";
    EXPECT_STREQ(dbase::make_upper(text), "EMP:NMBR AZ\xe9\x81_09");
}

} // namespace
