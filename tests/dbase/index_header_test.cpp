// The index header at open and close, and how many cache buffers an open
// allocates.
#include "dbase/index_header.h"
#include "dbase/node_cache.h"
#include "tests/dbase/dbase_test_util.h"

#include <numeric>

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;
using test_support::NdxHeader;
using test_support::NdxNode;

// An index of one leaf holding `keys` entries.
Bytes oneLeafIndex(const NdxHeader& header, int keys = 2) {
    // The caller's header is copied and its root set to 1, because the only node follows the
    // header directly and nodes are counted from 1.
    NdxHeader h = header;
    h.root = 1;
    NdxNode leaf;
    for (int i = 0; i < keys; ++i) {
        // Child 0 marks a leaf entry. Keys "A", "B", ... rise together with record numbers 1, 2,
        // ..., so stepping through the index must yield 1, 2, ... in turn.
        leaf.entries.push_back(
            {0, static_cast<std::uint16_t>(i + 1), {static_cast<std::uint8_t>('A' + i)}});
    }
    return test_support::ndxAssemble(h, {leaf});
}

// The defaults describe ten-character keys, since the key size counts two bytes more than the
// characters. An entry takes key size + 2 bytes, here 14.
NdxHeader headerWith(const std::string& expression, std::uint8_t keySize = 12, std::uint8_t k = 3) {
    NdxHeader header;
    header.expression = expression;
    header.keySize = keySize;
    header.keysPerNode = k;
    return header;
}

Bytes data() {
    return test_support::dbfImage(dbase_test::smallDbf());
}

// The minus counts only as the first character of the expression. Each open runs in the death
// test's child process, so the control block of this process stays unopened and the loop can go
// on.
TEST_F(DbaseTest, ReverseIndexEndsTheProgram) {
    for (const char* expression : {"-NAME", "-name+code"}) {
        SCOPED_TRACE(expression);
        EXPECT_EXIT(openImages(data(), oneLeafIndex(headerWith(expression))),
                    ::testing::ExitedWithCode(dbase_test::FATAL_EXIT),
                    dbase_test::fatalPattern("Cannot process reverse index file"));
    }
}

TEST_F(DbaseTest, ExpressionWithAMinusFurtherOnIsAccepted) {
    ASSERT_EQ(openImages(data(), oneLeafIndex(headerWith("name-code"))), 1);
    EXPECT_STREQ(db->m_index_hdr->m_key_expr, "NAME-CODE");
    EXPECT_EQ(dbase::ndx_skip(db), 1);
}

TEST_F(DbaseTest, HeaderFaultsRefuseTheOpenWithCode5) {
    // The expression starts at offset 10, so the first ten bytes of this image hold the numbers of
    // the header and no character of the expression. One byte more is enough for an open to
    // succeed. The two oversized cases exceed a node of 512 bytes: 6 entries of 102 bytes make
    // 612, and 37 of 14 make 518.
    const Bytes good = oneLeafIndex(headerWith("NAME"));
    const struct {
        const char* name;
        Bytes index;
    } cases[] = {
        {"empty file", {}},
        {"cut before the expression", Bytes(good.begin(), good.begin() + 10)},
        {"key size 1", oneLeafIndex(headerWith("NAME", 1))},
        {"key size 0", oneLeafIndex(headerWith("NAME", 0))},
        {"keys too wide for the node", oneLeafIndex(headerWith("NAME", 100, 6))},
        {"too many keys for the node", oneLeafIndex(headerWith("NAME", 12, 37))},
    };
    // The same control block goes through every case without a close in between, so a refused open
    // must leave it ready for the next. The data file is good each time, yet it must not stay open
    // either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openImages(data(), c.index), 0);
        EXPECT_EQ(db->m_error, dbase::ERR_INDEX_FILE);
        EXPECT_EQ(db->m_data_file, nullptr);
        EXPECT_EQ(db->m_index_file, nullptr);
        EXPECT_EQ(db->m_use_index, 0);
        EXPECT_EQ(db->m_nodes[0], nullptr) << "a refused header allocates nothing";
    }
    // The largest node that still fits: 36 entries of 14 bytes.
    EXPECT_EQ(openImages(data(), oneLeafIndex(headerWith("NAME", 12, 36))), 1);
}

TEST_F(DbaseTest, ShortExpressionAreaIsReadAndNothingOfAnEarlierIndexKept) {
    // The long expression goes through the control block first, so that any of its characters
    // surviving the close would show up behind the "N" of the second index.
    ASSERT_EQ(openImages(data(), oneLeafIndex(headerWith("LONGER+EXPRESSION"))), 1);
    ASSERT_EQ(dbase::db_close(db), 1);
    const Bytes index = oneLeafIndex(headerWith("NAME"));
    EXPECT_EQ(openImages(data(), Bytes(index.begin(), index.begin() + 11)), 1);
    // All 100 bytes of the expression are compared by explicit length. A comparison as C strings
    // would stop at the first zero and miss leftovers after it.
    EXPECT_EQ(std::string(db->m_index_hdr->m_key_expr, 100), "N" + std::string(99, '\0'));
}

TEST_F(DbaseTest, CloseWritesTheHeaderBack) {
    // Unusual values in the fields that stepping does not need: if close wrote zeros or defaults
    // there instead of what was read, the comparison below would fail.
    NdxHeader header = headerWith("name+code");
    header.word0 = 0xBEEF;
    header.byte7 = 0x5A;
    header.nextFree = 9;
    const Bytes before = oneLeafIndex(header); // stale bytes after the expression
    // Without nonzero bytes at these two places the test would prove little. Offset 100 lies in
    // the expression area, 10 to 109, whose stale bytes are kept; offset 300 lies in the rest of
    // the header, 110 to 511, which close fills with zeros.
    ASSERT_NE(before[100], 0);
    ASSERT_NE(before[300], 0);
    ASSERT_EQ(openImages(data(), before), 1);
    EXPECT_EQ(dbase::ndx_skip(db), 1);
    ASSERT_EQ(dbase::db_close(db), 1);

    const Bytes after = test_support::readFile(dir.file("DATA.NDX"));
    ASSERT_EQ(after.size(), before.size());
    Bytes expected = before;
    std::copy_n("NAME+CODE", 9, expected.begin() + 10); // upper-cased, the rest as read
    std::fill(expected.begin() + 110, expected.begin() + 512, 0);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 512),
              Bytes(expected.begin(), expected.begin() + 512));
    EXPECT_EQ(Bytes(after.begin() + 512, after.end()), Bytes(before.begin() + 512, before.end()))
        << "the nodes are not written";
}

// Another program rewrote the index while it was open: the header read at
// open would give the new index its old root and next free node.
TEST_F(DbaseTest, CloseKeepsAnIndexHeaderThatAnotherProgramChanged) {
    NdxHeader header = headerWith("name");
    header.nextFree = 2;
    NdxHeader rebuilt = header;
    rebuilt.nextFree = 3;
    NdxHeader otherKey = headerWith("code");
    const Bytes before = oneLeafIndex(header);
    // The index on disk says "name" while the header in memory holds "NAME". This image must still
    // count as unchanged, so neither letter case nor the bytes from 110 on may pass for another
    // program's change.
    Bytes tailChanged = before; // bytes after the expression, which close zeroes anyway
    tailChanged[300] ^= 0xFF;
    const struct {
        const char* name;
        Bytes changed;
        bool writtenBack;
    } cases[] = {
        {"rebuilt with another next free node", oneLeafIndex(rebuilt, 3), false},
        {"rebuilt on another key", oneLeafIndex(otherKey), false},
        {"cut inside the header", Bytes(before.begin(), before.begin() + 50), false},
        {"changed only after the expression", tailChanged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openImages(data(), before), 1);
        EXPECT_EQ(dbase::ndx_skip(db), 1);
        // The file is replaced between open and close, while the library still holds the old
        // header. Close reports success in every case, whether or not it writes that header back.
        ASSERT_TRUE(test_support::writeFile(dir.file("DATA.NDX"), c.changed));
        ASSERT_EQ(dbase::db_close(db), 1);
        // A header that was not written back leaves the file exactly as the other program made it;
        // the one cut to 50 bytes must not grow again.
        Bytes expected = c.changed;
        if (c.writtenBack) {
            std::copy_n("NAME", 4, expected.begin() + 10);
            std::fill(expected.begin() + 110, expected.begin() + 512, 0);
        }
        EXPECT_EQ(test_support::readFile(dir.file("DATA.NDX")), expected);
    }
}

TEST_F(DbaseTest, SettlesTheWantedNumberOfBuffers) {
    // Ample memory, so that only the limits on the wanted number decide: 0 stands for 10, anything
    // else is brought into the range 3 to 49.
    dbase::setMemoryBudget(4 * 1024 * 1024);
    const struct {
        std::int16_t wanted;
        std::int16_t settled;
    } cases[] = {{0, 10}, {2, 3}, {60, 49}, {-4, 3}, {3, 3}, {49, 49}, {50, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        // Set anew before each open, because the open replaces it with the settled number.
        db->m_node_bufs = c.wanted;
        ASSERT_EQ(openImages(data(), oneLeafIndex(headerWith("NAME"))), 1);
        EXPECT_EQ(db->m_node_bufs, c.settled);
        // This field holds the highest slot in use, not a count: 10 buffers give 9.
        EXPECT_EQ(db->m_index_hdr->m_bufs_in_use, c.settled - 1);
        for (int slot = 0; slot < dbase::CACHE_SLOTS; ++slot) {
            EXPECT_EQ(db->m_nodes[slot] != nullptr, slot < c.settled) << slot;
        }
        ASSERT_EQ(dbase::db_close(db), 1);
        EXPECT_EQ(db->m_nodes[0], nullptr);
    }
}

// Memory cut to what an open needs before its buffers plus room for
// `buffers`, with the threshold in mind.
class ShortMemoryTest : public DbaseTest {
  protected:
    // The budget an open takes before the cache, and what one buffer takes.
    void measure(const Bytes& index) {
        // Opens with three and with four buffers differ by exactly one buffer, which gives
        // nodeBytes; taking three of them off the first figure leaves baseBytes. Three is the
        // smallest number an open settles on. Call this while the budget is still ample, with the
        // index the test will use; it leaves the files closed.
        std::size_t used[2];
        for (int i = 0; i < 2; ++i) {
            db->m_node_bufs = static_cast<std::int16_t>(3 + i);
            ASSERT_EQ(openImages(data(), index), 1);
            used[i] = dbase::memoryBudget() - dbase::free_memory();
            ASSERT_EQ(dbase::db_close(db), 1);
        }
        nodeBytes = used[1] - used[0];
        baseBytes = used[0] - 3 * nodeBytes;
    }
    std::size_t nodeBytes = 0;
    std::size_t baseBytes = 0;
};

TEST_F(ShortMemoryTest, AllocatesAsManyBuffersAsTheThresholdAllows) {
    const Bytes index = oneLeafIndex(headerWith("NAME"));
    measure(index);
    const std::size_t threshold = dbase::cacheThreshold(12, 3, dbase::DEFAULT_MEM_RESERVE);
    // For 2 buffers the budget is base + one buffer + T. Before the first buffer one buffer + T is
    // free, before the second exactly T, before a third less than T, so allocation stops at two.
    // For 0 the budget is one byte short of T from the start.
    for (int buffers : {0, 1, 2, 5, 10}) {
        SCOPED_TRACE(buffers);
        // Buffer j is allocated while T is free before it.
        dbase::setMemoryBudget(buffers == 0 ? baseBytes + threshold - 1
                                            : baseBytes + (buffers - 1) * nodeBytes + threshold);
        // Zero asks for 10 buffers, the largest number tried here, so memory sets the limit in the
        // smaller cases.
        db->m_node_bufs = 0;
        ASSERT_EQ(openImages(data(), index), 1);
        int allocated = 0;
        while (allocated < dbase::CACHE_SLOTS && db->m_nodes[allocated] != nullptr) {
            ++allocated;
        }
        EXPECT_EQ(allocated, buffers);
        // With no buffer at all the highest slot is -1.
        EXPECT_EQ(db->m_index_hdr->m_bufs_in_use, buffers - 1);
        // Stepping needs at least one buffer; without any, the first node fetched ends the
        // program.
        if (buffers > 0) {
            EXPECT_EQ(stepAll(), (std::vector<std::uint16_t>{1, 2}));
        }
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

TEST_F(ShortMemoryTest, OneBufferStepsADeepIndex) {
    test_support::NdxSpec plan;
    plan.keysPerNode = 3;
    const test_support::NdxImage image =
        test_support::ndxBuild(plan, dbase_test::numberedEntries(27));
    // The depth is checked because the test depends on it: with three levels and one buffer, going
    // down or back up has to load another node over the current one.
    ASSERT_EQ(image.depth, 3);
    measure(image.bytes);
    dbase::setMemoryBudget(baseBytes + dbase::cacheThreshold(12, 3, dbase::DEFAULT_MEM_RESERVE));
    db->m_node_bufs = 0;
    // The data file has only three records, but stepping takes its record numbers from the index,
    // so 27 entries can be walked.
    ASSERT_EQ(openImages(data(), image.bytes), 1);
    ASSERT_EQ(db->m_index_hdr->m_bufs_in_use, 0);
    std::vector<std::uint16_t> all(27);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(stepAll(), all);
}

TEST_F(ShortMemoryTest, WithoutBuffersTheFirstNodeEndsTheProgram) {
    const Bytes index = oneLeafIndex(headerWith("NAME"));
    measure(index);
    // One byte below the threshold no buffer is allocated. The open succeeds all the same, and the
    // failure comes only when the root, node 1, is fetched.
    dbase::setMemoryBudget(baseBytes + dbase::cacheThreshold(12, 3, 3000) - 1);
    ASSERT_EQ(openImages(data(), index), 1);
    EXPECT_EXIT(dbase::ndx_skip(db), ::testing::ExitedWithCode(dbase_test::FATAL_EXIT),
                dbase_test::fatalPattern("get_node: couldn't find node: 1, p->m_error=0 "));
}

TEST_F(DbaseTest, TooLittleMemoryForTheCurrentEntryRefusesTheOpen) {
    write("DATA.DBF", data());
    write("DATA.NDX", oneLeafIndex(headerWith("NAME")));
    // Budget minus free memory is what is in use already, so exactly 2999 bytes are free when the
    // open begins.
    dbase::setMemoryBudget(dbase::memoryBudget() - dbase::free_memory() + 2999);
    EXPECT_EQ(open("DATA.DBF", "DATA.NDX"), 0);
    EXPECT_EQ(db->m_error, dbase::ERR_INDEX_FILE);
}

TEST_F(DbaseTest, ReopeningTakesTheNewIndexHeader) {
    ASSERT_EQ(openImages(data(), oneLeafIndex(headerWith("NAME", 12, 3), 3)), 1);
    EXPECT_EQ(stepAll().size(), 3u);
    ASSERT_EQ(dbase::db_close(db), 1);

    // Key size, keys per node, key type, expression and number of entries all differ from the
    // first index, so a value kept from it would show in one of the checks.
    NdxHeader numeric = headerWith("PRICE", 10, 4);
    numeric.keyType = 8;
    ASSERT_EQ(openImages(data(), oneLeafIndex(numeric, 1)), 1);
    EXPECT_EQ(db->m_index_hdr->m_key_size, 10);
    EXPECT_EQ(db->m_index_hdr->m_keys_per_node, 4);
    EXPECT_NE(db->m_index_hdr->m_key_numeric, 0);
    EXPECT_STREQ(db->m_index_hdr->m_key_expr, "PRICE");
    EXPECT_EQ(stepAll(), (std::vector<std::uint16_t>{1}));
}

} // namespace
