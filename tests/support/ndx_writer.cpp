/*
 * Turns a list of keys and record numbers into the bytes of a whole index file. ndxBuild groups
 * entries, already in index order, into leaves, stacks inner levels until one root is left, gives
 * each node a block number and passes the result to ndxAssemble, which lays out the header block
 * and then the nodes. Links are build indexes until the numbering is settled, so placement can
 * change without touching the tree. Bytes that carry no meaning are zeros for seed 0, otherwise a
 * repeatable pseudo-random stream.
 */
#include "tests/support/ndx_writer.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace test_support {

namespace {

constexpr std::size_t HEADER_FIELDS_END = 10; // the expression starts here
constexpr std::size_t EXPRESSION_AREA = 100;

// A small deterministic generator for stale bytes and shuffles.
class Stale {
  public:
    // A state of 0 would stay 0 through every shift and xor, so seed 0 starts from 1.
    explicit Stale(std::uint32_t seed) : state_(seed ? seed : 1) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 11); }

  private:
    std::uint32_t state_;
};

// Fills [from, to) and stops at the end of the block. With seed 0 it writes zeros and leaves the
// stream where it was.
void fillRest(std::vector<std::uint8_t>& block, std::size_t from, std::size_t to,
              std::uint32_t seed, Stale& stale) {
    for (std::size_t i = from; i < to && i < block.size(); ++i) {
        block[i] = seed ? stale.byte() : 0;
    }
}

std::vector<std::uint8_t> sized(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// A node while the tree is built: entries refer to children by build index.
struct BuildNode {
    struct Entry {
        int child = -1;
        std::uint16_t recno = 0;
        std::vector<std::uint8_t> key;
    };
    std::vector<Entry> entries;
    int trailing = -1;
    // Carried up level by level, so that a parent can form its entry without walking down to the
    // leaf.
    Entry last; // the last leaf entry of the subtree (key and record number)
};

} // namespace

// Three bytes go to the count and the trailing word. An entry takes keySize + 2 bytes because
// keySize is two more than the stored key: size 10 means 2 bytes child, 2 record number and 8 key.
// The cap is there because the count is one byte.
std::uint8_t ndxKeysThatFit(std::uint8_t keySize) {
    return static_cast<std::uint8_t>(
        std::min<std::size_t>(255, (NDX_BLOCK_SIZE - 3) / (keySize + 2u)));
}

std::vector<std::uint8_t> ndxNumericKey(double value, std::size_t size) {
    std::vector<std::uint8_t> key(std::max<std::size_t>(size, 6), 0);
    if (value != 0.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.9e", std::fabs(value)); // d.ddddddddde+XX
        // Offset 12 is the exponent's sign, after one digit, the point, nine digits and the e.
        const int exponent = std::atoi(text + 12);
        key[0] = static_cast<std::uint8_t>(((exponent + 64) & 0x7F) | (value < 0 ? 0x80 : 0));
        const std::string digits = std::string(1, text[0]) + std::string(text + 2, 9);
        for (std::size_t d = 0; d < 10; ++d) {
            const int digit = digits[d] - '0';
            key[1 + d / 2] |= static_cast<std::uint8_t>(d % 2 == 0 ? digit << 4 : digit);
        }
    }
    key.resize(size);
    return key;
}

// Raw bytes win over both other forms and are padded with zeros, while text is padded with blanks.
// All are cut to keySize - 2 bytes, and a key size below 2 gives an empty key.
std::vector<std::uint8_t> ndxKeyBytes(const NdxEntry& entry, std::uint8_t keySize, bool numeric) {
    const std::size_t size = keySize >= 2 ? keySize - 2u : 0;
    if (!entry.raw.empty()) {
        return sized(std::vector<std::uint8_t>(entry.raw.begin(), entry.raw.end()), size);
    }
    if (numeric) {
        return ndxNumericKey(entry.value, size);
    }
    std::vector<std::uint8_t> key(entry.key.begin(), entry.key.end());
    key.resize(size, ' ');
    return key;
}

void ndxSort(std::vector<NdxEntry>& entries, std::uint8_t keySize, bool numeric,
             NdxEqualKeys equal) {
    std::stable_sort(entries.begin(), entries.end(), [&](const NdxEntry& a, const NdxEntry& b) {
        // Numeric keys are compared by value, since the sign bit would put negative keys after
        // positive ones in byte order. A raw key on either side has no value to go by, so bytes
        // decide.
        if (numeric && a.raw.empty() && b.raw.empty()) {
            if (a.value != b.value) {
                return a.value < b.value;
            }
        } else {
            const auto ka = ndxKeyBytes(a, keySize, numeric);
            const auto kb = ndxKeyBytes(b, keySize, numeric);
            if (ka != kb) {
                return ka < kb; // vectors of uint8_t compare as unsigned bytes
            }
        }
        // Without this tie-break equal keys keep the order they were given in, which the stable
        // sort guarantees.
        return equal == NdxEqualKeys::BY_RECORD_NUMBER && a.recno < b.recno;
    });
}

std::vector<std::uint8_t> ndxAssemble(const NdxHeader& header, const std::vector<NdxNode>& nodes,
                                      std::uint32_t seed) {
    Stale stale(seed);
    const std::size_t keyBytes = header.keySize >= 2 ? header.keySize - 2u : 0;
    std::vector<std::uint8_t> file((nodes.size() + 1) * NDX_BLOCK_SIZE, 0);

    std::vector<std::uint8_t> block(NDX_BLOCK_SIZE, 0);
    le::put16(block, 0, header.word0);
    le::put16(block, 2, header.root);
    // Block 0 is the header and the nodes take blocks 1 to n, so the first free block is n + 1
    // unless the header names one.
    le::put16(block, 4,
              header.nextFree ? header.nextFree : static_cast<std::uint16_t>(nodes.size() + 1));
    le::put8(block, 6, header.keySize);
    le::put8(block, 7, header.byte7.value_or(static_cast<std::uint8_t>(header.keySize + 2)));
    le::put8(block, 8, header.keysPerNode);
    le::put8(block, 9, header.keyType);
    const std::size_t expr = std::min(header.expression.size(), EXPRESSION_AREA);
    std::copy_n(header.expression.begin(), expr, block.begin() + HEADER_FIELDS_END);
    std::size_t used = HEADER_FIELDS_END + expr;
    // An expression that fills its whole area gets no terminating zero.
    if (used < HEADER_FIELDS_END + EXPRESSION_AREA) {
        block[used++] = 0;
    }
    fillRest(block, used, NDX_BLOCK_SIZE, seed, stale);
    std::copy(block.begin(), block.end(), file.begin());

    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const NdxNode& node = nodes[n];
        // A given count may disagree with the entries, which are all written regardless.
        std::vector<std::uint8_t> image(
            1, node.count.value_or(static_cast<std::uint8_t>(node.entries.size())));
        for (const NdxNode::Entry& entry : node.entries) {
            std::vector<std::uint8_t> bytes(4, 0);
            le::put16(bytes, 0, entry.child);
            le::put16(bytes, 2, entry.recno);
            const std::vector<std::uint8_t> key = sized(entry.key, keyBytes);
            bytes.insert(bytes.end(), key.begin(), key.end());
            image.insert(image.end(), bytes.begin(), bytes.end());
        }
        // A node without entries always has its trailing word, 0 unless given.
        const bool hasTrailing = node.trailing || node.entries.empty();
        if (hasTrailing) {
            const std::uint16_t trailing = node.trailing.value_or(0);
            image.push_back(static_cast<std::uint8_t>(trailing & 0xFF));
            image.push_back(static_cast<std::uint8_t>(trailing >> 8));
        }
        // A node with too many entries grows past the block here; the copy below then drops the
        // excess, so the next block is untouched.
        image.resize(std::max(image.size(), NDX_BLOCK_SIZE));
        fillRest(image, 1 + node.entries.size() * (keyBytes + 4) + (hasTrailing ? 2 : 0),
                 NDX_BLOCK_SIZE, seed, stale);
        std::copy_n(image.begin(), NDX_BLOCK_SIZE, file.begin() + (n + 1) * NDX_BLOCK_SIZE);
    }
    return file;
}

// Entries must come sorted: they are cut into leaves as they stand. For example, 150 entries with
// both fills at 4 give levels of 38, 8, 2 and 1 nodes, a depth of 4.
NdxImage ndxBuild(const NdxSpec& plan, const std::vector<NdxEntry>& entries) {
    const std::uint8_t k = plan.keysPerNode ? plan.keysPerNode : ndxKeysThatFit(plan.keySize);
    // A fill of at least 1 keeps the loops below advancing.
    const std::size_t leafFill = std::max<std::size_t>(1, plan.leafFill ? plan.leafFill : k);
    const std::size_t innerFill = std::max<std::size_t>(1, plan.innerFill ? plan.innerFill : k);

    std::vector<BuildNode> nodes;
    std::vector<std::vector<int>> levels(1);
    // An empty list still makes one leaf without entries, which becomes the root.
    for (std::size_t at = 0; at < entries.size() || nodes.empty(); at += leafFill) {
        BuildNode leaf;
        for (std::size_t i = at; i < std::min(entries.size(), at + leafFill); ++i) {
            leaf.entries.push_back(
                {-1, entries[i].recno, ndxKeyBytes(entries[i], plan.keySize, plan.numeric)});
        }
        if (!leaf.entries.empty()) {
            leaf.last = leaf.entries.back();
        }
        levels[0].push_back(static_cast<int>(nodes.size()));
        nodes.push_back(leaf);
        if (entries.empty()) {
            break;
        }
    }

    while (levels.back().size() > 1) {
        const std::vector<int>& below = levels.back();
        std::vector<std::vector<int>> groups;
        // An inner node with innerFill entries has one child more, reached through the trailing
        // link.
        for (std::size_t at = 0; at < below.size(); at += innerFill + 1) {
            groups.emplace_back(below.begin() + static_cast<std::ptrdiff_t>(at),
                                below.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(below.size(), at + innerFill + 1)));
        }
        // A last group of one child would make an inner node without entries.
        if (groups.size() > 1 && groups.back().size() == 1) {
            // With innerFill 2, seven children split 3, 3, 1 and become 3, 2, 2. With innerFill 1,
            // three children split 2, 1; the pair cannot spare one, so all three share a node that
            // exceeds the fill by one entry.
            std::vector<int>& previous = groups[groups.size() - 2];
            if (previous.size() >= 3) {
                groups.back().insert(groups.back().begin(), previous.back());
                previous.pop_back();
            } else {
                previous.push_back(groups.back().front());
                groups.pop_back();
            }
        }
        std::vector<int> level;
        for (const std::vector<int>& group : groups) {
            BuildNode inner;
            for (std::size_t j = 0; j + 1 < group.size(); ++j) {
                // Each entry holds the last key and record number of its child's subtree. The
                // group's final child gets no entry, only the trailing link.
                BuildNode::Entry entry = nodes[static_cast<std::size_t>(group[j])].last;
                entry.child = group[j];
                inner.entries.push_back(entry);
            }
            inner.trailing = group.back();
            inner.last = nodes[static_cast<std::size_t>(group.back())].last;
            level.push_back(static_cast<int>(nodes.size()));
            nodes.push_back(inner);
        }
        // Must come last, because below refers into levels and adding a level may move it.
        levels.push_back(level);
    }

    // Block numbers: build index order is bottom-up already.
    std::vector<std::size_t> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    if (plan.placement == NdxPlacement::ROOT_FIRST) {
        std::reverse(order.begin(), order.end());
    } else if (plan.placement == NdxPlacement::SHUFFLED) {
        // A generator of its own keeps the shuffle apart from the filler bytes, and it shuffles
        // for seed 0 too.
        Stale shuffle(plan.seed * 2654435761u + 7);
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[shuffle.next() % i]);
        }
    }
    std::vector<std::uint16_t> blockOf(nodes.size());
    for (std::size_t position = 0; position < order.size(); ++position) {
        // Inverts order: with three nodes reversed, order is 2, 1, 0, so node 2 gets block 1 and
        // node 0 block 3.
        blockOf[order[position]] = static_cast<std::uint16_t>(position + 1);
    }

    std::vector<NdxNode> stored(nodes.size());
    for (std::size_t b = 0; b < nodes.size(); ++b) {
        const BuildNode& node = nodes[b];
        // Stored by block number less one, as ndxAssemble writes element n to block n + 1.
        NdxNode& out = stored[blockOf[b] - 1u];
        for (const BuildNode::Entry& entry : node.entries) {
            // Leaf entries have no child and store 0.
            const std::uint16_t child =
                entry.child < 0 ? 0 : blockOf[static_cast<std::size_t>(entry.child)];
            out.entries.push_back({child, entry.recno, entry.key});
        }
        if (node.trailing >= 0) {
            out.trailing = blockOf[static_cast<std::size_t>(node.trailing)];
        }
    }

    NdxImage image;
    image.root = blockOf[static_cast<std::size_t>(levels.back().front())];
    image.depth = static_cast<int>(levels.size());
    image.keysPerNode = k;
    // Levels run from the leaves up to the root, each listing its blocks in key order whatever
    // their place in the file.
    for (const std::vector<int>& level : levels) {
        std::vector<std::uint16_t> numbers;
        for (int id : level) {
            numbers.push_back(blockOf[static_cast<std::size_t>(id)]);
        }
        image.levels.push_back(numbers);
    }

    NdxHeader header;
    header.word0 = plan.word0;
    header.root = image.root;
    header.keySize = plan.keySize;
    header.byte7 = plan.byte7;
    header.keysPerNode = k;
    // Character indexes store 0. Numeric ones store the given type byte or else the key length, at
    // least 1, so key size 8 gives 6.
    header.keyType = plan.numeric ? (plan.numericTypeByte
                                         ? plan.numericTypeByte
                                         : static_cast<std::uint8_t>(std::max(1, plan.keySize - 2)))
                                  : 0;
    header.expression = plan.expression;
    image.bytes = ndxAssemble(header, stored, plan.seed);
    return image;
}

} // namespace test_support
