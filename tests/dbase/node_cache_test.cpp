// Index nodes: decoding, the cache and its replacement, the fatal "get_node"
// report on damaged indexes, and the write-back at close.
#include "dbase/index_header.h"
#include "dbase/index_search.h"
#include "dbase/node_cache.h"
#include "tests/dbase/dbase_test_util.h"

#include <cstring>
#include <functional>

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;
using dbase_test::innerOf;
using dbase_test::leafOf;
using dbase_test::smallHeader;
using test_support::NdxNode;

Bytes data() {
    return test_support::dbfImage(dbase_test::smallDbf());
}

// get_node() returns a slot number, not a node. The pointer taken from that slot shows this node
// only until a later request reloads the slot with another one.
const dbase::NodeBuffer* nodeAt(dbase::DatabaseControl* db, std::uint16_t n) {
    return db->m_nodes[dbase::get_node(db, n)];
}

// Reads the key up to a terminating zero, so a decoded key has to be terminated in its buffer even
// when it fills its whole width.
std::string keyText(const dbase::KeyEntry* entry) {
    return reinterpret_cast<const char*>(entry->m_key);
}

TEST_F(DbaseTest, DecodesLeavesInnerNodesAndEmptyNodes) {
    NdxNode emptyInner;
    emptyInner.trailing = 7;
    Bytes index = test_support::ndxAssemble(
        smallHeader(2), {leafOf({{"ALPHA", 1}, {"BETA", 2}, {"GAMMAGAMMA", 3}}),
                         innerOf({{1, "GAMMAGAMMA", 3}, {3, "KAPPA", 9}, {4, "OMEGA", 6}}, 5),
                         leafOf({}), emptyInner});
    // A stale non-zero word right after the leaf's last entry (14 bytes each).
    index[512 + 1 + 3 * 14] = 0xEF;
    // Words are stored low byte first, so the stale one reads 0xBEEF. It lies where an inner node
    // keeps its trailing child, yet node 1 is expected to show 0 there: what follows a leaf's
    // entries must not be taken for a child. Node 4 has no keys either, but its trailing 7 is
    // kept.
    index[512 + 1 + 3 * 14 + 1] = 0xBE;
    ASSERT_EQ(openImages(data(), index), 1);

    const struct {
        std::uint16_t node;
        std::vector<std::uint16_t> children; // c + 1: the last is the trailing child
        std::vector<std::uint16_t> recnos;
        std::vector<std::string> keys;
    } cases[] = {
        {1, {0, 0, 0, 0}, {1, 2, 3}, {"ALPHA     ", "BETA      ", "GAMMAGAMMA"}},
        {2, {1, 3, 4, 5}, {3, 9, 6}, {"GAMMAGAMMA", "KAPPA     ", "OMEGA     "}},
        {3, {0}, {}, {}},
        {4, {7}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const dbase::NodeBuffer* node = nodeAt(db, c.node);
        EXPECT_EQ(node->m_node_no, c.node);
        // This has to stop the test on a mismatch, because the loops below index m_entries by the
        // expected sizes.
        ASSERT_EQ(node->m_key_count, c.recnos.size());
        // One entry more than m_key_count is in use: the last one carries only the trailing child,
        // so its record number and key are not compared.
        for (std::size_t i = 0; i < c.children.size(); ++i) {
            EXPECT_EQ(node->m_entries[i]->m_child, c.children[i]) << i;
        }
        for (std::size_t i = 0; i < c.recnos.size(); ++i) {
            EXPECT_EQ(node->m_entries[i]->m_recno, c.recnos[i]);
            EXPECT_EQ(keyText(node->m_entries[i]), c.keys[i]) << "L 12: ten characters";
        }
    }
}

TEST_F(DbaseTest, ReplacesTheLeastUsedBuffer) {
    // Has to be set before the open, which settles m_bufs_in_use from it.
    db->m_node_bufs = 4; // three slots in use
    Bytes index =
        test_support::ndxAssemble(smallHeader(1), {leafOf({{"A", 1}}), leafOf({{"B", 2}}),
                                                   leafOf({{"C", 3}}), leafOf({{"D", 4}})});
    ASSERT_EQ(openImages(data(), index), 1);
    ASSERT_EQ(db->m_index_hdr->m_bufs_in_use, 3);

    // Reads the slots directly instead of through get_node(), which would raise the very counts
    // being compared.
    const auto counts = [this] {
        std::vector<std::pair<std::uint16_t, std::uint32_t>> held;
        for (int slot = 0; slot < 3; ++slot) {
            held.emplace_back(db->m_nodes[slot]->m_node_no, db->m_nodes[slot]->m_use_count);
        }
        return held;
    };
    using Held = std::vector<std::pair<std::uint16_t, std::uint32_t>>;
    // The load counts as the first use, so four requests leave node 1 at 4.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dbase::get_node(db, 1), 0);
    }
    EXPECT_EQ(dbase::get_node(db, 2), 1);
    EXPECT_EQ(dbase::get_node(db, 3), 2);
    EXPECT_EQ(counts(), (Held{{1, 4}, {2, 1}, {3, 1}}));

    // Slots 1 and 2 tie at one use and the lower slot is given up. The new node starts again at 1
    // and does not inherit the count of the old one.
    EXPECT_EQ(dbase::get_node(db, 4), 1) << "counts 4, 1, 1: slot 1 is reloaded";
    EXPECT_EQ(counts(), (Held{{1, 4}, {4, 1}, {3, 1}}));
    // A changed node number alone would not show that the block was read; the key must be that of
    // node 4 too.
    EXPECT_EQ(keyText(db->m_nodes[1]->m_entries[0])[0], 'D');
    EXPECT_EQ(dbase::get_node(db, 3), 2);
    // Node 3 has just risen to 2, so the counts are 4, 1, 2 and slot 1 is again the one to go,
    // this time without a tie.
    EXPECT_EQ(dbase::get_node(db, 2), 1);
    EXPECT_EQ(counts(), (Held{{1, 4}, {2, 1}, {3, 2}}));
}

TEST_F(DbaseTest, OneBufferServesEveryRequestByReloading) {
    ASSERT_EQ(dbase::free_memory() > 0, true);
    Bytes index =
        test_support::ndxAssemble(smallHeader(1), {leafOf({{"A", 1}}), leafOf({{"B", 2}})});
    ASSERT_EQ(openImages(data(), index), 1);
    // Leave only slot 0, as an open short of memory does.
    for (int slot = 1; slot < dbase::CACHE_SLOTS; ++slot) {
        // The pointer is cleared right after the buffer is freed, since a slot left pointing at it
        // would be used or freed again later.
        dbase::free_node(db, db->m_nodes[slot]);
        db->m_nodes[slot] = nullptr;
    }
    db->m_index_hdr->m_bufs_in_use = 0;
    // The repeated 2 matters: a request answered from the cache would raise the count to 2, as in
    // the test above, but 1 is expected each time.
    for (std::uint16_t n : {1, 2, 2, 1}) {
        EXPECT_EQ(dbase::get_node(db, n), 0);
        EXPECT_EQ(db->m_nodes[0]->m_node_no, n);
        EXPECT_EQ(db->m_nodes[0]->m_use_count, 1u);
    }
}

// ---- Damaged indexes ------------------------------------------------------

enum class Action { GET_NODE, STEP, FIND };

TEST_F(DbaseTest, DamagedIndexEndsWithTheGetNodeReport) {
    const NdxNode leafA = leafOf({{"A", 1}, {"B", 2}});
    Bytes countAboveK = test_support::ndxAssemble(smallHeader(1), {leafA});
    // Node n starts at byte 512 x n, after the header block, and its first byte is the key count.
    countAboveK[512] = 4; // K is 3
    const Bytes twoLevels = test_support::ndxAssemble(
        smallHeader(1), {innerOf({{2, "B", 2}}, 3), leafA, leafOf({{"C", 3}, {"D", 4}})});
    // Node 3 starts at 1536. The 20 bytes left of it hold the count, one whole entry of 14 bytes
    // and 5 bytes of the second, while the count still promises two.
    const Bytes cutShort(twoLevels.begin(), twoLevels.begin() + 1536 + 20);

    // The error number tells the kinds of failure apart: 0 when the node number itself is refused,
    // 27 for a block or link that makes no sense, 26 when the position cannot be reached. For a
    // loop the node named is the one the walk was about to enter again. In "find going round" the
    // text Q is above B, so the search takes the trailing children, 1 to 2 and 2 to 1, and would
    // not reach a leaf.
    const struct {
        const char* name;
        Bytes index;
        Action action;
        std::uint16_t node; // for GET_NODE
        std::string message;
        dbase_test::Faults faults;
    } cases[] = {
        {"node 0",
         twoLevels,
         Action::GET_NODE,
         0,
         "get_node: couldn't find node: 0, p->m_error=0 ",
         {}},
        {"count above K",
         countAboveK,
         Action::STEP,
         0,
         "get_node: couldn't find node: 1, p->m_error=27 ",
         {}},
        {"block cut short inside its entries",
         cutShort,
         Action::STEP,
         0,
         "get_node: couldn't find node: 3, p->m_error=27 ",
         {}},
        {"child beyond the file",
         test_support::ndxAssemble(smallHeader(2), {leafA, innerOf({{1, "B", 2}}, 300)}),
         Action::STEP,
         0,
         "get_node: couldn't find node: 300, p->m_error=27 ",
         {}},
        {"child back to the root",
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "B", 2}}, 3), leafA, innerOf({{1, "Z", 9}}, 2)}),
         Action::STEP,
         0,
         "get_node: couldn't find node: 1, p->m_error=27 ",
         {}},
        {"leftmost child back to itself",
         test_support::ndxAssemble(smallHeader(1), {innerOf({{1, "B", 2}}, 2), leafA}),
         Action::STEP,
         0,
         "get_node: couldn't find node: 1, p->m_error=27 ",
         {}},
        {"find going round",
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "B", 2}}, 2), innerOf({{1, "B", 2}}, 1)}),
         Action::FIND,
         0,
         "get_node: couldn't find node: 2, p->m_error=27 ",
         {}},
        {"node that cannot be positioned",
         twoLevels,
         Action::STEP,
         0,
         "get_node: couldn't find node: 3, p->m_error=26 ",
         {".NDX", false, -1, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The faults are in place before the open, so the files opened next are subject to them.
        dbase_test::setFaults(c.faults);
        ASSERT_EQ(openImages(data(), c.index), 1);
        // The statement runs in a child process. If the damage goes unnoticed, the child reaches
        // exit(0), which is not the expected code, and the check fails instead of hanging on to a
        // survivor.
        EXPECT_EXIT(
            {
                if (c.action == Action::GET_NODE) {
                    dbase::get_node(db, c.node);
                } else if (c.action == Action::FIND) {
                    dbase::ndx_find(db, dbase::ndxRoot(db), "Q");
                } else {
                    stepAll();
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(dbase_test::FATAL_EXIT), dbase_test::fatalPattern(c.message));
        // Only the child ended; the database is still open in this process and must be closed
        // before the next case opens its own.
        ASSERT_EQ(dbase::db_close(db), 1);
        dbase_test::clearFaults();
    }
}

// ---- Write-back at close --------------------------------------------------

TEST_F(DbaseTest, ModifiedNodeIsWrittenBackInTheLayoutItWasReadIn) {
    for (bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "numeric" : "character");
        test_support::NdxSpec plan;
        plan.numeric = numeric;
        // An entry is a child word, a record number and the key, keySize + 2 bytes in all. This
        // leaves 8 bytes for a numeric key and 10 characters for a text.
        plan.keySize = numeric ? 10 : 12;
        plan.keysPerNode = 3;
        std::vector<test_support::NdxEntry> entries;
        for (int i = 0; i < 7; ++i) {
            // Each entry has both a text and a number, so the same list serves both kinds of
            // index.
            entries.push_back(
                {"KEY" + std::to_string(i), i * 10.5 - 20, static_cast<std::uint16_t>(i + 1), ""});
        }
        const Bytes before = test_support::ndxBuild(plan, entries).bytes; // leaves are 1, 2, 3
        ASSERT_EQ(openImages(data(), before), 1);
        dbase::NodeBuffer* node = db->m_nodes[dbase::get_node(db, 2)];
        // Node 2 holds the fourth to sixth entries, so m_entries[1] is the fifth, KEY4 or 22, and
        // its record number changes from 5 to 77.
        node->m_entries[1]->m_recno = 77;
        node->m_modified = 1;
        ASSERT_EQ(dbase::db_close(db), 1);

        Bytes expected = before;
        // Node 2 starts at 1024; then come the count byte, one whole entry and the child word of
        // the second. The record number follows, low byte first.
        expected[1024 + 1 + (plan.keySize + 2) * 1 + 2] = 77;
        expected[1024 + 1 + (plan.keySize + 2) * 1 + 3] = 0;
        if (numeric) {
            // Keys come back in the encoder's form: -20 + 4 x 10.5 = 22 is 0x41 0x22.
            std::uint8_t* k = &expected[1024 + 1 + (plan.keySize + 2) * 1 + 4];
            const std::uint8_t key22[8] = {0x41, 0x22, 0, 0, 0, 0, 0, 0};
            std::memcpy(k, key22, 8);
        }
        const Bytes after = test_support::readFile(dir.file("DATA.NDX"));
        // The header block is left out because the close writes it as well. All node blocks are
        // compared, so a write that strays into a neighbouring node fails here.
        EXPECT_EQ(Bytes(after.begin() + 512, after.end()),
                  Bytes(expected.begin() + 512, expected.end()));
    }
}

TEST_F(DbaseTest, NodeWithoutKeysIsWrittenWithItsTrailingChild) {
    NdxNode onlyTrailing;
    onlyTrailing.trailing = 2;
    ASSERT_EQ(openImages(data(), test_support::ndxAssemble(smallHeader(1),
                                                           {onlyTrailing, leafOf({{"A", 1}})})),
              1);
    dbase::NodeBuffer* node = db->m_nodes[dbase::get_node(db, 1)];
    // With no keys, entry 0 is the trailing one. Clearing its child cuts leaf 2 off and turns node
    // 1 into a leaf.
    node->m_entries[0]->m_child = 0; // now an empty leaf
    node->m_modified = 1;
    ASSERT_EQ(dbase::db_close(db), 1);
    // Opening again makes the next checks read the file and not the buffer changed above.
    ASSERT_EQ(open("DATA.DBF", "DATA.NDX"), 1);
    EXPECT_EQ(nodeAt(db, 1)->m_entries[0]->m_child, 0);
    EXPECT_EQ(dbase::ndx_skip(db), 0);
}

TEST_F(DbaseTest, FailedWriteBackEndsTheProgram) {
    const Bytes index =
        test_support::ndxAssemble(smallHeader(1), {leafOf({{"A", 1}}), leafOf({{"B", 2}})});
    const struct {
        const char* name;
        bool modify;
        // With no node modified, the close writes no node, so the first write to fail is that of
        // the header.
        std::string message;
    } cases[] = {{"a modified node", true, "error flushing node: 1"},
                 {"the header", false, "error writing key file header"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbase_test::setFaults({".NDX", false, 0});
        ASSERT_EQ(openImages(data(), index), 1);
        dbase::get_node(db, 1);
        dbase::get_node(db, 2);
        // The two requests fill slots 0 and 1 in turn, so this marks the buffer holding node 2.
        // The 1 in the expected message is the slot, not the node number.
        db->m_nodes[1]->m_modified = c.modify ? 1 : 0;
        EXPECT_EXIT(dbase::db_close(db), ::testing::ExitedWithCode(dbase_test::FATAL_EXIT),
                    dbase_test::fatalPattern(c.message));
        dbase_test::clearFaults();
        // The child's failed close changed nothing here. With the mark taken back and the faults
        // cleared, this process can close without writing the node.
        db->m_nodes[1]->m_modified = 0;
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

} // namespace
