// The hand-checked byte fixtures: the library reads them as they are meant,
// and the test-support writers, which make the files of the other tests,
// reproduce them byte for byte.
#include "dbase/index_header.h"
#include "tests/dbase/dbase_test_util.h"

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;

Bytes fixture(const std::string& name) {
    const Bytes bytes = test_support::readFile(std::string(DBASE_FIXTURES) + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

test_support::DbfSpec quirksDbf() {
    test_support::DbfSpec plan;
    plan.fields = {{"EMP:NMBR", 'N', 5}, {"NAME", 'C', 8}, {"PRICE", 'N', 8, 3}, {"PAID", 'L', 1}};
    plan.records = {{"101", "SMITH", "12.500", "y"}, {"102", "JONES", "    .   ", "f"}};
    plan.deleted = {false, true};
    plan.trailer = "\x1A"
                   "leftover";
    return plan;
}

// The numeric index of quirksDbf()'s prices, as the writer builds it.
Bytes priceIndex() {
    test_support::NdxSpec price;
    price.numeric = true;
    price.keySize = 10;
    price.numericTypeByte = 8;
    price.expression = "PRICE";
    price.leafFill = 2;
    price.seed = 0;  // no leftover bytes
    price.byte7 = 0; // as the fixture was written, before byte 7 was known to matter
    std::vector<test_support::NdxEntry> entries = {
        {"", 123.45, 1, ""}, {"", 0.05, 2, ""}, {"", -5, 3, ""}, {"", 0, 4, ""}};
    test_support::ndxSort(entries, 10, true);
    return test_support::ndxBuild(price, entries).bytes;
}

TEST_F(DbaseTest, ReadsTheQuirksOfRealFiles) {
    // The writer, which makes the data files of the other tests, writes it byte for byte.
    EXPECT_EQ(test_support::dbfImage(quirksDbf()), fixture("quirks.dbf"));
    write("QUIRKS.DBF", fixture("quirks.dbf"));
    write("NAMES.NDX", fixture("names.ndx"));
    ASSERT_EQ(open("QUIRKS.DBF", "NAMES.NDX"), 1);
    EXPECT_EQ(db->m_rec_count, 2);
    EXPECT_EQ(db->m_rec_len, 23);
    ASSERT_EQ(db->m_field_count, 4);
    EXPECT_STREQ(db->m_fields[0].m_name, "EMP:NMBR");
    EXPECT_STREQ(db->m_index_hdr->m_key_expr, "NAME");

    EXPECT_EQ(dbase::ndx_skip(db), 2);
    ASSERT_EQ(dbase::db_read(db, 2), 1); // deleted, read all the same
    EXPECT_DOUBLE_EQ(dbase::fieldNumber(db->m_fields[0]), 102);
    EXPECT_STREQ(reinterpret_cast<const char*>(db->m_fields[1].m_value), "JONES   ");
    EXPECT_DOUBLE_EQ(dbase::fieldNumber(db->m_fields[2]), 0.0);
    EXPECT_EQ(db->m_fields[3].m_value[0], 'f');
    EXPECT_EQ(db->m_fields[2].m_decimals, 3);

    EXPECT_EQ(dbase::ndx_skip(db), 1);
    ASSERT_EQ(dbase::db_read(db, 1), 1);
    EXPECT_DOUBLE_EQ(dbase::fieldNumber(db->m_fields[2]), 12.5);
    EXPECT_EQ(db->m_fields[3].m_value[0], 'y');
    EXPECT_EQ(dbase::ndx_skip(db), 0);
    EXPECT_EQ(dbase::ndx_find(db, dbase::ndxRoot(db), "SM"), 1);

    ASSERT_EQ(dbase::db_close(db), 1);
    const Bytes data = test_support::readFile(dir.file("QUIRKS.DBF"));
    ASSERT_EQ(data.size(), 1024u);
    const Bytes original = fixture("quirks.dbf");
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 567),
              Bytes(original.begin(), original.begin() + 567));
    EXPECT_EQ(Bytes(data.begin() + 567, data.end()), Bytes(1024 - 567, 0x1A));
    const Bytes index = test_support::readFile(dir.file("NAMES.NDX"));
    Bytes expected = fixture("names.ndx");
    std::copy_n("NAME", 4, expected.begin() + 10);
    EXPECT_EQ(index, expected);
}

TEST_F(DbaseTest, StepsTheNumericFixtureByValue) {
    // The writer, which makes the numeric indexes of the other tests, builds it byte for byte.
    EXPECT_EQ(priceIndex(), fixture("price.ndx"));
    write("QUIRKS.DBF", fixture("quirks.dbf"));
    write("PRICE.NDX", fixture("price.ndx"));
    ASSERT_EQ(open("QUIRKS.DBF", "PRICE.NDX"), 1);
    EXPECT_NE(db->m_index_hdr->m_key_numeric, 0);
    EXPECT_EQ(dbase::ndxRoot(db), 3);
    EXPECT_EQ(stepAll(), (std::vector<std::uint16_t>{3, 4, 2, 1}));
    // Find compares text with the stored bytes; on numbers it only must not overrun them.
    EXPECT_EQ(dbase::ndx_find(db, 3, std::string(200, 'x').c_str()), 0);
}

} // namespace
