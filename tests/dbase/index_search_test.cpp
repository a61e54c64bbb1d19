// Stepping through the index in key order and finding keys by their
// beginning, on indexes of every depth and shape.
#include "dbase/index_header.h"
#include "dbase/index_search.h"
#include "dbase/index_shape.h"
#include "dbase/leaf_entries.h"
#include "dbase/node_cache.h"
#include "tests/dbase/dbase_test_util.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

using dbase_test::Bytes;
using dbase_test::DbaseTest;
using dbase_test::innerOf;
using dbase_test::key10;
using dbase_test::leafOf;
using dbase_test::smallHeader;
using test_support::NdxEntry;
using test_support::NdxHeader;
using test_support::NdxNode;
using test_support::NdxPlacement;
using test_support::NdxSpec;
using Recnos = std::vector<std::uint16_t>;

Bytes data() {
    return test_support::dbfImage(dbase_test::smallDbf());
}

// Record numbers in a scrambled order, so that key order is not record order.
std::vector<std::uint16_t> scrambled(std::size_t count) {
    // Record numbers start at 1, because ndx_skip and ndx_find answer 0 when there is nothing to
    // give. A count of 65535 still fits, as the last number is then the largest a uint16_t holds.
    std::vector<std::uint16_t> recnos(count);
    std::iota(recnos.begin(), recnos.end(), 1);
    // The seed is fixed, so a given count gets the same order in each run and a failure can be
    // repeated.
    std::uint32_t state = 12345;
    // A shuffle from the back: place i - 1 swaps with a place from 0 to i - 1, so the numbers 1 to
    // count stay distinct. The low eight bits of the state are shifted out because the low bits of
    // such a generator repeat after short cycles.
    for (std::size_t i = count; i > 1; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(recnos[i - 1], recnos[(state >> 8) % i]);
    }
    return recnos;
}

std::vector<NdxEntry> characterEntries(std::size_t count) {
    std::vector<NdxEntry> entries;
    const std::vector<std::uint16_t> recnos = scrambled(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 100003 is prime and larger than any count used here, so the keys are distinct: i = 1
        // gives W7919 and i = 13 gives 102947 - 100003, W2944. The digits are not padded, so keys
        // of different lengths mix and the order by text is not the order by number.
        entries.push_back({"W" + std::to_string(i * 7919 % 100003), 0, recnos[i], ""});
    }
    return entries;
}

std::vector<NdxEntry> numericEntries(std::size_t count) {
    const double fixed[] = {123.45, -5, 0, 0.05, -123.45, 99999.99, -0.001, 7};
    std::vector<NdxEntry> entries;
    const std::vector<std::uint16_t> recnos = scrambled(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The first eight values bring in signs, zero and fractions. From i = 8 on the values are
        // eighths, which a double holds exactly: i = 8 gives 296 - 500 = -204, and so -25.5.
        const double value = i < std::size(fixed) ? fixed[i] : (double(i * 37 % 1000) - 500) / 8;
        entries.push_back({"", value, recnos[i], ""});
    }
    return entries;
}

// Equal keys spread over many leaves and inner entries, among others.
std::vector<NdxEntry> duplicateEntries(std::size_t count) {
    std::vector<NdxEntry> entries;
    const std::vector<std::uint16_t> recnos = scrambled(count);
    for (std::size_t i = 0; i < count; ++i) {
        // One entry in five gets a key of its own. With 27 entries, i = 0, 5, 10, 15, 20 and 25
        // become OTHER keys and the other 21 are SAME, far more than a leaf of 3 can take.
        entries.push_back({i % 5 == 0 ? "OTHER" + std::to_string(i) : "SAME", 0, recnos[i], ""});
    }
    return entries;
}

// Keys with bytes of 128 and above, which order after every ASCII byte.
std::vector<NdxEntry> highByteEntries(std::size_t) {
    // The count is ignored; the parameter is there so that the function fits Shape::entries. A
    // record number is the key's place in this list, counted from 1, and
    // FindComparesBytesAsUnsigned relies on that, so a key added in the middle would change the
    // numbers it expects.
    const char* keys[] = {"\xE9T\xE9", "ZEBRA", "\x80", "apple", " LEAD", "0001",    "\xFF\xFF",
                          "Z\x81",     "Z",     "\xE9", "Ab",    "\x7F",  "caf\xE9", "cafe"};
    std::vector<NdxEntry> entries;
    std::uint16_t recno = 1;
    for (const char* key : keys) {
        entries.push_back({key, 0, recno++, ""});
    }
    return entries;
}

// One row of the table the stepping and gathering tests walk. The entries come from calling the
// function with count, the node sizes go into an NdxSpec, and depth is what the finished index
// must report.
struct Shape {
    const char* name;
    std::vector<NdxEntry> (*entries)(std::size_t);
    std::size_t count;
    bool numeric;
    // An inner node has one child more than innerFill, the trailing one: an innerFill of 2 gives 3
    // children.
    std::uint8_t keySize, k, leafFill, innerFill;
    int depth;
    NdxPlacement placement;
};

const Shape SHAPES[] = {
    // A leaf of 3 and inner nodes of 3 children hold 3, 9, 27, 81 at
    // depths 1 to 4; two fewer leave the last leaf short.
    {"character, depth 1", characterEntries, 3, false, 12, 3, 3, 2, 1, NdxPlacement::BOTTOM_UP},
    {"character, depth 2", characterEntries, 7, false, 12, 3, 3, 2, 2, NdxPlacement::BOTTOM_UP},
    {"character, depth 3", characterEntries, 25, false, 12, 3, 3, 2, 3, NdxPlacement::ROOT_FIRST},
    {"character, depth 4", characterEntries, 79, false, 12, 3, 3, 2, 4, NdxPlacement::SHUFFLED},
    {"numeric, depth 1", numericEntries, 3, true, 10, 3, 3, 2, 1, NdxPlacement::BOTTOM_UP},
    {"numeric, depth 2", numericEntries, 8, true, 10, 3, 3, 2, 2, NdxPlacement::SHUFFLED},
    {"numeric, depth 3", numericEntries, 25, true, 10, 3, 3, 2, 3, NdxPlacement::ROOT_FIRST},
    {"numeric, depth 4", numericEntries, 79, true, 10, 3, 3, 2, 4, NdxPlacement::BOTTOM_UP},
    {"duplicates, depth 3", duplicateEntries, 27, false, 12, 3, 3, 2, 3, NdxPlacement::BOTTOM_UP},
    {"duplicates, depth 4, part-filled", duplicateEntries, 40, false, 12, 4, 2, 2, 4,
     NdxPlacement::SHUFFLED},
    {"bytes of 128 and above", highByteEntries, 14, false, 8, 3, 2, 1, 3, NdxPlacement::BOTTOM_UP},
    {"full nodes", characterEntries, 2000, false, 12, 0, 0, 0, 3, NdxPlacement::BOTTOM_UP},
    {"deeper than nine levels", characterEntries, 3000, false, 12, 2, 2, 1, 11,
     NdxPlacement::SHUFFLED},
};

// The index a shape describes, with its entries in index order.
test_support::NdxImage built(const Shape& shape, std::vector<NdxEntry>& entries) {
    NdxSpec plan;
    plan.numeric = shape.numeric;
    plan.keySize = shape.keySize;
    plan.keysPerNode = shape.k;
    plan.leafFill = shape.leafFill;
    plan.innerFill = shape.innerFill;
    plan.placement = shape.placement;
    // The caller's list is filled and sorted in place, and the index is built from that same list.
    // The tests can therefore use it as the expected order without reading the index back.
    entries = shape.entries(shape.count);
    test_support::ndxSort(entries, plan.keySize, plan.numeric);
    return test_support::ndxBuild(plan, entries);
}

TEST_F(DbaseTest, StepsThroughEveryEntryInKeyOrder) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        std::vector<NdxEntry> entries;
        const test_support::NdxImage image = built(shape, entries);
        // Checks that the fill figures really lead to the depth the row is named for. Otherwise a
        // change in the builder could quietly leave a depth untested.
        ASSERT_EQ(image.depth, shape.depth);

        Recnos expected;
        for (const NdxEntry& entry : entries) {
            expected.push_back(entry.recno);
        }
        ASSERT_EQ(openImages(data(), image.bytes), 1);
        EXPECT_EQ(stepAll(), expected);
        // Reaching the end is a lasting state: another step answers 0 again and does not start
        // over from the first entry.
        EXPECT_EQ(dbase::ndx_skip(db), 0) << "the end, again";
        EXPECT_EQ(db->m_index_hdr->m_current->m_recno, expected.back()) << "stays on the last";
        // The database is closed within the loop because the next shape is opened through the same
        // db.
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// An index updated record by record keeps equal keys in the order they were
// given, not by record number: runs of equal names whose record numbers are
// mixed, spread over leaves and inner entries, at two and three levels.
struct UpdatedIndex {
    // Here names is the number of distinct keys, so a run of equal keys has count / names entries:
    // 12 / 3 = 4, 40 / 4 = 10 and 2000 / 40 = 50.
    const char* name;
    std::size_t count, names;
    std::uint8_t k, leafFill, innerFill;
    int depth;
};

const UpdatedIndex UPDATED_INDEXES[] = {
    {"two levels", 12, 3, 4, 3, 3, 2},
    {"three levels", 40, 4, 3, 3, 3, 3},
    {"three levels, full nodes, runs of 50", 2000, 40, 0, 0, 0, 3},
};

// The entries of such an index in node order.
std::vector<NdxEntry> updatedEntries(const UpdatedIndex& shape) {
    std::vector<NdxEntry> entries;
    const std::vector<std::uint16_t> recnos = scrambled(shape.count);
    for (std::size_t i = 0; i < shape.count; ++i) {
        // The sum is 100 plus the remainder of i * 7. As 7 shares no factor with 3, 4 or 40, the
        // names come up equally often: with 3 names, i = 0, 1, 2, 3 give NAME100, NAME101,
        // NAME102, NAME100. Starting at 100 keeps the numbers at three digits, so text order and
        // number order agree.
        entries.push_back({"NAME" + std::to_string(100 + i * 7 % shape.names), 0, recnos[i], ""});
    }
    // AS_GIVEN keeps equal keys in the order they were pushed, which is the scrambled record
    // order. That is what sets these indexes apart from those of SHAPES.
    test_support::ndxSort(entries, 12, false, test_support::NdxEqualKeys::AS_GIVEN);
    return entries;
}

Bytes updatedIndex(const UpdatedIndex& shape, const std::vector<NdxEntry>& entries) {
    NdxSpec plan;
    plan.keysPerNode = shape.k;
    plan.leafFill = shape.leafFill;
    plan.innerFill = shape.innerFill;
    plan.placement = NdxPlacement::SHUFFLED;
    const test_support::NdxImage image = test_support::ndxBuild(plan, entries);
    // An EXPECT and not an ASSERT, because ASSERT macros return without a value and cannot stand
    // in a function that returns one.
    EXPECT_EQ(image.depth, shape.depth);
    return image.bytes;
}

// The answer expected from stepping on when entries[first] is the next entry. With first equal to
// the size the list is empty, as it should be after the last entry.
Recnos recnosFrom(const std::vector<NdxEntry>& entries, std::size_t first) {
    Recnos recnos;
    for (std::size_t i = first; i < entries.size(); ++i) {
        recnos.push_back(entries[i].recno);
    }
    return recnos;
}

TEST_F(DbaseTest, EqualKeysStepInNodeOrderWhateverTheirRecordNumbers) {
    for (const UpdatedIndex& shape : UPDATED_INDEXES) {
        SCOPED_TRACE(shape.name);
        const std::vector<NdxEntry> entries = updatedEntries(shape);
        // The comparison calls one entry less than another only if their keys are equal and its
        // record number is lower, so different keys never count as out of order. Two neighbours
        // with the same key and records 7 and 2 are enough to make is_sorted answer false, which
        // is what the test needs to prove anything.
        ASSERT_FALSE(std::is_sorted(entries.begin(), entries.end(),
                                    [](const NdxEntry& a, const NdxEntry& b) {
                                        return a.key == b.key && a.recno < b.recno;
                                    }))
            << "the runs must not be in record order";
        ASSERT_EQ(openImages(data(), updatedIndex(shape, entries)), 1);
        EXPECT_EQ(stepAll(), recnosFrom(entries, 0));
        EXPECT_EQ(dbase::ndx_skip(db), 0);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// From an entry a find met (first met, in an inner node or a leaf), from
// the middle of a run after a find that failed, after a step that had no
// memory for its path, and from a current entry set from outside: the steps
// go on in node order.
TEST_F(DbaseTest, StepsGoOnInNodeOrderFromEveryWayOfGettingThere) {
    for (const UpdatedIndex& shape : UPDATED_INDEXES) {
        SCOPED_TRACE(shape.name);
        const std::vector<NdxEntry> entries = updatedEntries(shape);
        const Bytes index = updatedIndex(shape, entries);
        // Turns a record number into a place in the expected order. Record numbers are unique
        // here, while keys are not, so only the record number can tell which entry of a run is
        // meant.
        const auto at = [&](std::uint16_t recno) {
            return static_cast<std::size_t>(
                std::find_if(entries.begin(), entries.end(),
                             [&](const NdxEntry& e) { return e.recno == recno; }) -
                entries.begin());
        };
        // Every third name is tried: NAME100 alone with 3 names, NAME100 and NAME103 with 4, and
        // 14 names with 40.
        for (std::size_t name = 0; name < shape.names; name += 3) {
            const std::string key = "NAME" + std::to_string(100 + name);
            SCOPED_TRACE(key);
            for (bool shortOfMemory : {false, true}) {
                ASSERT_EQ(openImages(data(), index), 1);
                // Which entry of a run the find meets first depends on the node layout, so the
                // test checks only that the key is right and takes the expected steps from
                // wherever the find landed.
                const std::uint16_t found = dbase::ndx_find(db, dbase::ndxRoot(db), key.c_str());
                ASSERT_NE(found, 0);
                EXPECT_EQ(entries[at(found)].key, key);
                if (shortOfMemory) {
                    const std::size_t budget = dbase::memoryBudget();
                    // Taking the free memory off the budget and adding the reserve less one byte
                    // leaves the budget just too small for a step that needs a node copy.
                    dbase::setMemoryBudget(budget - dbase::free_memory() +
                                           dbase::DEFAULT_MEM_RESERVE - 1);
                    // The answer 0 means either the end or a lack of memory. The check after it
                    // shows that the current entry is still the one found, so the scan can be
                    // taken up again.
                    EXPECT_EQ(dbase::ndx_skip(db), 0) << "no memory for the path";
                    EXPECT_EQ(db->m_index_hdr->m_current->m_recno, found);
                    // The budget goes back before the next steps, which must then continue as if
                    // the failed one had not been tried.
                    dbase::setMemoryBudget(budget);
                }
                EXPECT_EQ(stepAll(), recnosFrom(entries, at(found) + 1));
                ASSERT_EQ(dbase::db_close(db), 1);
            }
        }

        const Recnos all = recnosFrom(entries, 0);
        // The added 1 matters. With 40 entries in runs of 10, 20 steps would stop on the last
        // entry of a run, but 21 stop on the first entry of the next, with equal keys still ahead.
        // With 2000 entries in runs of 50, 1001 steps do the same; with 12 in runs of 4, 7 steps
        // stop on the third of a run.
        const std::size_t middle = entries.size() / 2 + 1;
        ASSERT_EQ(openImages(data(), index), 1);
        EXPECT_EQ(stepAll(middle), Recnos(all.begin(), all.begin() + middle));
        // This text falls between NAME100 and NAME101, so the search goes down among existing keys
        // and still finds none that begins with it.
        EXPECT_EQ(dbase::ndx_find(db, dbase::ndxRoot(db), "NAME1000"), 0);
        EXPECT_EQ(stepAll(), recnosFrom(entries, middle)) << "after a failed find";
        ASSERT_EQ(dbase::db_close(db), 1);

        // The current entry set by other means than a step or a find.
        ASSERT_EQ(openImages(data(), index), 1);
        // Three steps give the index a current entry and a path that leads to it. The entry is
        // then replaced below without touching the path, so the next step must not go on from
        // where the path points.
        stepAll(3);
        const std::size_t set = entries.size() * 2 / 3;
        dbase::KeyEntry* current = db->m_index_hdr->m_current;
        const std::vector<std::uint8_t> stored = test_support::ndxKeyBytes(entries[set], 12, false);
        // The whole key buffer is cleared first, so that no byte of the old key stays behind the
        // new one.
        std::memset(current->m_key, 0, current->keyBytes);
        std::memcpy(current->m_key, stored.data(), stored.size());
        // The key alone does not fix the place, since other entries of the run share it. The
        // record number has to be set along with it.
        current->m_recno = entries[set].recno;
        EXPECT_EQ(stepAll(), recnosFrom(entries, set + 1)) << "from an entry set from outside";
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// Steps, finds of prefixes, steps short of memory and reopenings in a
// random order, on indexes of random shapes with runs of equal keys: every
// step answers the entry after the current one in node order (or 0 at the
// end, or 0 short of memory with the current entry kept), every find an
// entry that begins with its text.
TEST_F(DbaseTest, RandomStepsAndFindsFollowTheNodeOrder) {
    std::uint32_t state = 2024;
    // Answers a number from 0 to below - 1, so below must not be 0; the calls add 1 where a count
    // could otherwise come out as 0. The draws share one state, so an added or removed call
    // changes all later shapes and operations.
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    for (int shape = 0; shape < 12; ++shape) {
        SCOPED_TRACE(shape);
        const std::size_t count = 1 + next(400);
        const std::size_t names = 1 + next(12);
        const std::vector<std::uint16_t> recnos = scrambled(count);
        std::vector<NdxEntry> entries;
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back({"K" + std::to_string(next(names)), 0, recnos[i], ""});
        }
        test_support::ndxSort(entries, 12, false, test_support::NdxEqualKeys::AS_GIVEN);
        NdxSpec plan;
        plan.keysPerNode = static_cast<std::uint8_t>(2 + next(6));
        // Both fills are drawn from 1 to keysPerNode, which itself lies between 2 and 7, so nodes
        // range from nearly empty to full and no fill exceeds what a node may hold.
        plan.leafFill = static_cast<std::uint8_t>(1 + next(plan.keysPerNode));
        plan.innerFill = static_cast<std::uint8_t>(1 + next(plan.keysPerNode));
        plan.placement = NdxPlacement::SHUFFLED;
        plan.seed = state;
        ASSERT_EQ(openImages(data(), test_support::ndxBuild(plan, entries).bytes), 1);

        std::size_t at = 0; // entries[at - 1] is the current entry; 0 before the first step
        // Answers the entry's place plus 1, the form in which at is kept: a find that lands on
        // entries[4] makes at 5, and the next step must answer entries[5].
        const auto placeOf = [&](std::uint16_t recno) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].recno == recno) {
                    return i + 1;
                }
            }
            ADD_FAILURE() << "record " << recno << " is in no entry";
            return std::size_t{0};
        };
        for (int op = 0; op < 300; ++op) {
            // Of twelve draws, 0 closes and reopens, 1 and 2 find, 3 and 4 step short of memory,
            // and 5 to 11 take a plain step.
            const std::uint32_t what = next(12);
            if (what < 1) {
                ASSERT_EQ(dbase::db_close(db), 1); // the path goes with its copies
                ASSERT_EQ(open("DATA.DBF", "DATA.NDX"), 1);
                // A newly opened index has no current entry, so the next step must answer the
                // first one.
                at = 0;
            } else if (what < 3) {
                // The substr applies to the number only, cutting it to 0, 1 or 2 digits. A drawn
                // 11 can become K, K1 or K11, and K1 is also the beginning of K10. Since names
                // itself can be drawn, some texts match no key.
                const std::string text = "K" + std::to_string(next(names + 1)).substr(0, next(3));
                const std::uint16_t found = dbase::ndx_find(db, dbase::ndxRoot(db), text.c_str());
                // After a find that met nothing, at stays as it was, so the next step also checks
                // that a failed find did not move the current entry.
                if (found != 0) {
                    at = placeOf(found);
                    EXPECT_EQ(entries[at - 1].key.compare(0, text.size(), text), 0) << text;
                }
            } else if (what < 5) {
                const std::size_t budget = dbase::memoryBudget();
                dbase::setMemoryBudget(budget - dbase::free_memory() + dbase::DEFAULT_MEM_RESERVE -
                                       1);
                const std::uint16_t recno = dbase::ndx_skip(db);
                dbase::setMemoryBudget(budget);
                // A step under the small budget may still succeed, if it needs no new copy. Both
                // outcomes are accepted: 0 leaves at alone, and any other answer must be the entry
                // that follows.
                if (recno != 0) {
                    ASSERT_LT(at, entries.size());
                    ASSERT_EQ(recno, entries[at++].recno) << op;
                }
            } else {
                const std::uint16_t recno = dbase::ndx_skip(db);
                // At the end at stays on the last entry, so further steps must go on answering 0
                // until a find or a reopening moves it.
                if (at == entries.size()) {
                    ASSERT_EQ(recno, 0) << op;
                } else {
                    ASSERT_EQ(recno, entries[at++].recno) << op;
                }
            }
            // Checked after each operation, including those that answered 0. While at is 0 no step
            // or find has set a current entry, so there is nothing to compare.
            if (at > 0) {
                ASSERT_EQ(db->m_index_hdr->m_current->m_recno, entries[at - 1].recno) << op;
            }
        }
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// The expected record numbers are written out by hand, so this test does not take its order from
// ndxSort as the tests over SHAPES do.
TEST_F(DbaseTest, NumericKeysStepByValue) {
    NdxSpec plan;
    plan.numeric = true;
    plan.keySize = 10;
    std::vector<NdxEntry> entries = {
        {"", 0.05, 1, ""}, {"", 123.45, 2, ""}, {"", -5, 3, ""}, {"", 0, 4, ""}};
    test_support::ndxSort(entries, 10, true);
    ASSERT_EQ(openImages(data(), test_support::ndxBuild(plan, entries).bytes), 1);
    EXPECT_EQ(stepAll(), (Recnos{3, 4, 1, 2})); // -5, 0, 0.05, 123.45
}

// A hand-made two-level index: the root's entry repeats the last key of its
// first leaf.
//   node 1 (root):  [ABC/3 -> node 2]  trailing node 3
//   node 2 (leaf):  ABA/1  ABB/2  ABC/3
//   node 3 (leaf):  ABD/4  ABE/5  XYZ/6
Bytes findIndex() {
    // An inner entry is written as child, key and record number, followed by the trailing child,
    // and nodes are numbered from 1 in the order listed. ABC/3 stands both in the root and in node
    // 2, which is what the find tests turn on.
    return test_support::ndxAssemble(
        smallHeader(1), {innerOf({{2, "ABC", 3}}, 3), leafOf({{"ABA", 1}, {"ABB", 2}, {"ABC", 3}}),
                         leafOf({{"ABD", 4}, {"ABE", 5}, {"XYZ", 6}})});
}

// A find looks at a node's own entries before it goes down. For ABA the root's ABC does not match
// and orders after it, so the search enters node 2 and meets record 1; for ABD it orders before,
// so the search takes the trailing child, node 3.
TEST_F(DbaseTest, FindReturnsTheFirstMatchMetOnTheWayDown) {
    ASSERT_EQ(openImages(data(), findIndex()), 1);
    // Keys are 10 bytes long, padded with blanks. XYZ with 7 blanks fills the key and matches,
    // while an eighth blank makes the text 11 bytes, which no key can begin with.
    const struct {
        const char* text;
        std::uint16_t found;
    } cases[] = {
        {"AB", 3}, // the root's entry, before the leaf's ABA
        {"A", 3},
        {"", 3}, // entry 0 of the root
        {"ABA", 1},
        {"ABD", 4},
        {"XY", 6},
        {"XYZ       ", 6},  // the whole key, blanks included
        {"XYZ        ", 0}, // one byte longer than the key
        {"ABCDEFGHIJKLMNOP", 0},
        {"ABZ", 0},
        {"Q", 0},
        {"\xC1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dbase::ndx_find(db, dbase::ndxRoot(db), c.text), c.found);
    }
    // A find that starts at node 0 just answers 0, unlike a step on an index whose root is 0,
    // which ends the program.
    EXPECT_EQ(dbase::ndx_find(db, 0, "AB"), 0);
}

TEST_F(DbaseTest, FindMovesTheCurrentEntryOnlyWhenItMatches) {
    ASSERT_EQ(openImages(data(), findIndex()), 1);
    const std::uint16_t root = dbase::ndxRoot(db);
    EXPECT_EQ(dbase::ndx_skip(db), 1);
    EXPECT_EQ(dbase::ndx_find(db, root, "ZZZ"), 0);
    EXPECT_EQ(dbase::ndx_skip(db), 2) << "a failed find leaves the position";
    EXPECT_EQ(dbase::ndx_find(db, root, "AB"), 3);
    // The find stopped on ABC/3 in the root, and the same entry is also the last of node 2. The
    // step must go past both to ABD/4 and not answer 3 a second time.
    EXPECT_EQ(dbase::ndx_skip(db), 4) << "a step continues in key order from the entry found";
    EXPECT_EQ(dbase::ndx_find(db, root, "ABA"), 1);
    EXPECT_EQ(stepAll(), (Recnos{2, 3, 4, 5, 6}));
}

// If bytes were compared as signed, 0xE9 would be negative and order before the letters, and the
// search would turn to the wrong child. Each text here begins just one key, so the result does not
// depend on which node is met first.
TEST_F(DbaseTest, FindComparesBytesAsUnsigned) {
    NdxSpec plan;
    plan.keySize = 8;
    plan.keysPerNode = 3;
    std::vector<NdxEntry> entries = highByteEntries(0);
    test_support::ndxSort(entries, 8, false);
    ASSERT_EQ(openImages(data(), test_support::ndxBuild(plan, entries).bytes), 1);
    const std::uint16_t root = dbase::ndxRoot(db);
    EXPECT_EQ(dbase::ndx_find(db, root, "\xE9T"), 1);
    EXPECT_EQ(dbase::ndx_find(db, root, "caf\xE9"), 13);
    EXPECT_EQ(dbase::ndx_find(db, root, "Z\x81"), 8);
    EXPECT_EQ(dbase::ndx_find(db, root, "\xFF\xFF"), 7);
}

struct OddShape {
    const char* name;
    Bytes index;
    Recnos steps;
};

// Sound indexes of shapes that bulk builds do not make.
std::vector<OddShape> oddShapes() {
    NdxNode onlyTrailing;
    onlyTrailing.trailing = 2;
    // The steps listed are the leaf entries alone; a stale key in an inner node must guide the
    // search without being answered. In the index with M/9, the step from D/4 leaves nodes 9, 5
    // and 2 as their last children, passes M/9 in the root and goes down through node 3 to N/6.
    return {
        {"an empty root", test_support::ndxAssemble(smallHeader(1), {leafOf({})}), {}},
        {"an empty leftmost leaf",
         test_support::ndxAssemble(
             smallHeader(1), {innerOf({{2, "", 0}}, 3), leafOf({}), leafOf({{"A", 1}, {"B", 2}})}),
         {1, 2}},
        {"an empty leaf in the middle",
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "A", 1}, {3, "A", 1}}, 4), leafOf({{"A", 1}}),
                                    leafOf({}), leafOf({{"C", 3}})}),
         {1, 3}},
        {"an inner node with only its trailing child",
         test_support::ndxAssemble(smallHeader(1), {onlyTrailing, leafOf({{"A", 5}, {"B", 6}})}),
         {5, 6}},
        {"a stale entry three levels up", // M/9 is in no leaf: the step from D climbs twice
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "M", 9}}, 3), innerOf({{4, "B", 2}}, 5),
                                    innerOf({{10, "N", 6}}, 11), innerOf({{6, "A", 1}}, 7),
                                    innerOf({{8, "C", 3}}, 9), leafOf({{"A", 1}}),
                                    leafOf({{"B", 2}}), leafOf({{"C", 3}}), leafOf({{"D", 4}}),
                                    leafOf({{"N", 6}}), leafOf({{"X", 8}})}),
         {1, 2, 3, 4, 6, 8}},
        {"an inner entry with a key no leaf holds", // stale: C/3 is not in the leaves
         test_support::ndxAssemble(
             smallHeader(1),
             {innerOf({{2, "C", 3}}, 3), leafOf({{"A", 1}, {"B", 2}}), leafOf({{"D", 4}})}),
         {1, 2, 4}},
    };
}

TEST_F(DbaseTest, OddButSoundShapesStepInOrder) {
    for (const OddShape& c : oddShapes()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openImages(data(), c.index), 1);
        EXPECT_EQ(stepAll(), c.steps);
        EXPECT_EQ(dbase::ndx_skip(db), 0);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

TEST_F(DbaseTest, StepFromAnEntryFoundInAnInnerNodeThatNoLeafHolds) {
    ASSERT_EQ(
        openImages(data(), test_support::ndxAssemble(smallHeader(1), {innerOf({{2, "C", 3}}, 3),
                                                                      leafOf({{"A", 1}, {"B", 2}}),
                                                                      leafOf({{"D", 4}})})),
        1);
    // The root's entry matches, so the find ends there and the current entry becomes one that
    // stepping would never have reached. The next step has to find its place by key order alone.
    EXPECT_EQ(dbase::ndx_find(db, dbase::ndxRoot(db), "C"), 3);
    EXPECT_EQ(dbase::ndx_skip(db), 4) << "the entry that follows C in key order";
    EXPECT_EQ(dbase::ndx_skip(db), 0);
}

// A step short of memory must fail without harm: it answers 0, keeps record 1 as the current entry
// and lets the scan go on once memory is back.
TEST_F(DbaseTest, StepWithoutMemoryForANodeCopyReportsTheEndAndKeepsThePosition) {
    NdxSpec plan;
    plan.keysPerNode = 3;
    std::vector<NdxEntry> entries = dbase_test::numberedEntries(9);
    ASSERT_EQ(openImages(data(), test_support::ndxBuild(plan, entries).bytes), 1); // depth 3
    EXPECT_EQ(dbase::ndx_skip(db), 1) << "the first step needs no copy";
    const std::size_t budget = dbase::memoryBudget();
    dbase::setMemoryBudget(budget - dbase::free_memory() + dbase::DEFAULT_MEM_RESERVE - 1);
    EXPECT_EQ(dbase::ndx_skip(db), 0);
    EXPECT_EQ(db->m_index_hdr->m_current->m_recno, 1);
    // No half-built path may stay behind, or a later step could go on from a place that does not
    // belong to the current entry.
    EXPECT_TRUE(path_empty(db->m_index_hdr->path));
    dbase::setMemoryBudget(budget);
    EXPECT_EQ(stepAll(), (Recnos{2, 3, 4, 5, 6, 7, 8, 9}));
}

// Seventeen levels whose every node has both children in the node below: a
// scan in node order would meet the one leaf 65,536 times. Going forward
// enters every node of a sound index once, so the scan ends with the fatal
// report once it has entered more nodes than an index can have.
TEST_F(DbaseTest, AChildSharedByTwoParentsCannotMakeAScanEndless) {
    std::vector<NdxNode> nodes;
    for (std::uint16_t n = 1; n <= 16; ++n) {
        // The entry's child and the trailing child are both n + 1, so the number of ways down
        // doubles at each of the 16 inner levels: 2 to the power of 16 is 65,536 visits to node
        // 17.
        nodes.push_back(innerOf({{static_cast<std::uint16_t>(n + 1), "A", 1}}, n + 1));
    }
    nodes.push_back(leafOf({{"A", 1}}));
    ASSERT_EQ(openImages(data(), test_support::ndxAssemble(smallHeader(1), nodes)), 1);
    // The limit of 1,048,576 steps is well above 65,536, so it cannot be what ends the scan.
    // EXPECT_EXIT runs the statement in a child process, so the test itself survives the fatal
    // exit. The node number is left open in the pattern.
    EXPECT_EXIT(stepAll(1u << 20), ::testing::ExitedWithCode(dbase_test::FATAL_EXIT),
                "FATAL<get_node: couldn't find node: [0-9]+, p->m_error=27 >");
}

// Opening an index whose header names root 0 succeeds, and ndxRoot reports the 0. The fatal report
// comes only with the first step, which tries to fetch node 0.
TEST_F(DbaseTest, StepOnAnIndexWithoutRootEndsTheProgram) {
    NdxHeader header = smallHeader(0);
    ASSERT_EQ(openImages(data(), test_support::ndxAssemble(header, {leafOf({{"A", 1}})})), 1);
    EXPECT_EQ(dbase::ndxRoot(db), 0);
    EXPECT_EXIT(dbase::ndx_skip(db), ::testing::ExitedWithCode(dbase_test::FATAL_EXIT),
                dbase_test::fatalPattern("get_node: couldn't find node: 0, p->m_error=0 "));
}

// Two states are covered: nothing opened yet, and a database opened without an index. In both the
// calls must answer 0 and not touch index data that is not there.
TEST_F(DbaseTest, StepAndFindAnswerZeroWithoutAnOpenIndex) {
    EXPECT_EQ(dbase::ndx_skip(db), 0);
    EXPECT_EQ(dbase::ndx_find(db, 1, "A"), 0);
    EXPECT_EQ(dbase::ndxRoot(db), 0);
    write("DATA.DBF", data());
    ASSERT_EQ(open("DATA.DBF", ""), 1);
    EXPECT_EQ(dbase::ndx_skip(db), 0);
    EXPECT_EQ(dbase::ndxRoot(db), 0);
}

// The largest database a header can count: generated here, opened, stepped
// end to end with each record read, and closed.
TEST_F(DbaseTest, LargestDatabaseStepsEndToEnd) {
    // The record count and the record numbers are 16 bits wide, so this is the highest value they
    // can take, and any counter that runs one past it would wrap to 0.
    constexpr std::size_t RECORDS = 65535;
    test_support::DbfSpec dbf;
    dbf.fields = {{"CODE", 'C', 6}, {"SERIAL", 'N', 6}};
    std::vector<NdxEntry> entries;
    const std::vector<std::uint16_t> recnos = scrambled(RECORDS);
    dbf.records.resize(RECORDS);
    for (std::size_t i = 0; i < RECORDS; ++i) {
        char code[8];
        // Five digits with leading zeros make text order the same as the order of i, up to C65534.
        // The entries are therefore already sorted and ndxSort is not needed. Six characters and
        // the closing zero byte fit the buffer of 8.
        std::snprintf(code, sizeof code, "C%05zu", i);
        // Record recnos[i] holds the i-th key in order.
        dbf.records[recnos[i] - 1u] = {code, std::to_string(i)};
        entries.push_back({code, 0, recnos[i], ""});
    }
    NdxSpec plan;
    plan.keySize = 8;
    plan.leafFill = 40;
    const test_support::NdxImage image = test_support::ndxBuild(plan, entries);
    ASSERT_EQ(openImages(test_support::dbfImage(dbf), image.bytes), 1);
    EXPECT_EQ(db->m_rec_count, RECORDS);

    std::size_t stepped = 0;
    for (std::uint16_t recno; (recno = dbase::ndx_skip(db)) != 0; ++stepped) {
        // Stops a scan that goes on too long before recnos is read past its end.
        ASSERT_LT(stepped, RECORDS);
        ASSERT_EQ(recno, recnos[stepped]);
        ASSERT_EQ(dbase::db_read(db, recno), 1);
        // SERIAL holds the key's place in the order, so this shows that the record number leads to
        // the record the key was made from, and not merely that the numbers come in the right
        // sequence.
        ASSERT_EQ(dbase::fieldNumber(db->m_fields[1]), double(stepped));
    }
    EXPECT_EQ(stepped, RECORDS);
    // The last key has to be reachable from the root as well, after a scan that has already run to
    // the end.
    EXPECT_EQ(dbase::ndx_find(db, dbase::ndxRoot(db), "C65534"), recnos.back());
    EXPECT_EQ(dbase::db_close(db), 1);
}

// ---- Gathering every leaf entry at once --------------------------------

// What an export in key order takes instead of stepping: the same entries in
// the same order, with their keys as stored, on every shape stepping walks.
TEST_F(DbaseTest, GatheringTheLeavesMeetsWhatSteppingMeets) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        std::vector<NdxEntry> entries;
        const test_support::NdxImage image = built(shape, entries);
        ASSERT_EQ(openImages(data(), image.bytes), 1);
        dbase::LeafEntries gathered;
        ASSERT_TRUE(gathered.gather(db, 65535));
        // Stepping comes after the gathering and must still start at the first entry, so the
        // gathering may not set or move the current entry.
        EXPECT_EQ(gathered.recnos(), stepAll());
        ASSERT_EQ(gathered.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::vector<std::uint8_t> stored =
                test_support::ndxKeyBytes(entries[i], shape.keySize, shape.numeric);
            const std::span<const std::uint8_t> key = gathered.storedKey(i);
            // The form of equal with four iterators also compares the lengths, so a key cut short
            // or too long fails too. For numeric shapes the bytes are those of the stored number,
            // not its text.
            ASSERT_TRUE(std::equal(key.begin(), key.end(), stored.begin(), stored.end())) << i;
        }
        ASSERT_EQ(dbase::db_close(db), 1);
    }
    for (const UpdatedIndex& shape : UPDATED_INDEXES) {
        SCOPED_TRACE(shape.name);
        const std::vector<NdxEntry> entries = updatedEntries(shape);
        ASSERT_EQ(openImages(data(), updatedIndex(shape, entries)), 1);
        dbase::LeafEntries gathered;
        ASSERT_TRUE(gathered.gather(db, 65535));
        EXPECT_EQ(gathered.recnos(), recnosFrom(entries, 0));
        ASSERT_EQ(dbase::db_close(db), 1);
    }
    // Empty leaves must add nothing, and inner entries that no leaf holds must be left out, as
    // they are when stepping.
    for (const OddShape& c : oddShapes()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openImages(data(), c.index), 1);
        dbase::LeafEntries gathered;
        ASSERT_TRUE(gathered.gather(db, 65535));
        EXPECT_EQ(gathered.recnos(), c.steps);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
}

// Whatever stepping would find fault with, or an export would refuse, is
// left to stepping: the gathering answers false and keeps nothing.
TEST_F(DbaseTest, GatheringLeavesEveryFaultToStepping) {
    const Bytes sound = findIndex(); // root 1, leaves 2 and 3, records 1 to 6
    // The count alone is raised to 4; both entries are sound, with records in range and not used
    // elsewhere. The refusal can thus come only from the count.
    NdxNode tooMany = leafOf({{"ABD", 4}, {"ABE", 5}});
    tooMany.count = 4;
    std::vector<NdxNode> deep;
    // A chain in which each node has a single child, the next one. No node is met twice and no
    // child is missing, so the depth is the only fault: DEEPEST_INDEX + 1 inner nodes with a leaf
    // below them.
    for (std::uint16_t n = 1; n <= dbase::DEEPEST_INDEX + 1; ++n) {
        NdxNode onlyTrailing;
        onlyTrailing.trailing = static_cast<std::uint16_t>(n + 1);
        deep.push_back(onlyTrailing);
    }
    deep.push_back(leafOf({{"A", 1}}));
    // The index of findIndex with its second leaf replaced, so that the fault lies in that leaf
    // alone. Records 1 to 3 are already taken by the first leaf, which is why ABD/2 lists a record
    // twice.
    const auto twoLeaves = [](const NdxNode& second) {
        return test_support::ndxAssemble(
            smallHeader(1),
            {innerOf({{2, "ABC", 3}}, 3), leafOf({{"ABA", 1}, {"ABB", 2}, {"ABC", 3}}), second});
    };
    const struct {
        const char* name;
        Bytes index;
        // The highest record number the gathering may accept. With 6, the entry ABD/7 is past the
        // records.
        std::uint32_t most;
    } cases[] = {
        {"a child that leads back to the root",
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "ABC", 3}}, 1), leafOf({{"ABA", 1}})}),
         6},
        {"an inner node with a child 0",
         test_support::ndxAssemble(
             smallHeader(1), {innerOf({{2, "ABA", 1}, {0, "ABC", 3}}, 2), leafOf({{"ABA", 1}})}),
         6},
        {"a child past the end of the file",
         test_support::ndxAssemble(smallHeader(1),
                                   {innerOf({{2, "ABC", 3}}, 40), leafOf({{"ABA", 1}})}),
         6},
        {"a leaf cut short by the end of the file", Bytes(sound.begin(), sound.end() - 490), 6},
        {"more keys than a node may hold", twoLeaves(tooMany), 6},
        {"an entry for record 0", twoLeaves(leafOf({{"ABD", 0}})), 6},
        {"an entry past the records", twoLeaves(leafOf({{"ABD", 7}})), 6},
        {"a record listed twice", twoLeaves(leafOf({{"ABD", 2}})), 6},
        {"deeper than any index", test_support::ndxAssemble(smallHeader(1), deep), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openImages(data(), c.index), 1);
        dbase::LeafEntries gathered;
        EXPECT_FALSE(gathered.gather(db, c.most));
        // In the cases built with twoLeaves, the first leaf holds three good entries ahead of the
        // fault. They must be dropped too, so that a caller never takes part of the order for the
        // whole.
        EXPECT_EQ(gathered.size(), 0u);
        ASSERT_EQ(dbase::db_close(db), 1);
    }
    ASSERT_EQ(openImages(data(), sound), 1);
    dbase::LeafEntries gathered;
    // The limit equals the highest record number in the index, XYZ/6, so it is inclusive. It also
    // shows that the limit of 6 used above is not in itself a reason to refuse.
    EXPECT_TRUE(gathered.gather(db, 6)) << "the sound index the faults were made from";
    EXPECT_EQ(gathered.recnos(), (Recnos{1, 2, 3, 4, 5, 6}));
}

} // namespace
