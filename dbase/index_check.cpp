/*
 * Checks an index file for a sound structure and, where the data file's header is available, for
 * agreement with the records, gathering findings instead of stopping at the first. checkIndexFile
 * reads the header values and has them judged; when nodes can be read by them, it settles whether
 * keys can be compared and hands over to TreeCheck. That walks the tree from the root and keeps in
 * listings_ where a record is first listed. The later passes over the records read those listings,
 * so the walk has to come before them.
 */
#include "dbase/index_check.h"

#include "common/cp437.h"
#include "common/fetch_ahead.h"
#include "common/le_bytes.h"
#include "dbase/index_build.h"
#include "dbase/key_expression.h"
#include "dbase/ndx_layout.h"
#include "dbase/numeric_key.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace dbase {

namespace {

namespace hl = ndx::header_layout;
namespace el = ndx::entry_layout;

// Deeper than any tree that 16-bit node numbers allow with two children to
// an inner node: a walk that goes further is going round.
constexpr std::uint32_t DEEPEST = 64;

// The values as the file states them. The walk computes positions from keySize and keysPerNode, so
// it may start only after checkHeaderValues has returned true.
struct HeaderValues {
    std::uint16_t root = 0;
    std::uint16_t nextFree = 0;
    std::size_t keySize = 0; // L
    std::uint8_t byte7 = 0;
    std::size_t keysPerNode = 0;
    std::uint8_t keyType = 0;
    std::string expression;
};

// The key is a view into the index's bytes, so an entry stays usable after the walk has left its
// node.
struct Entry {
    std::uint16_t child = 0;
    std::uint16_t recno = 0;
    std::span<const std::uint8_t> key;
};

// What the walk keeps of each record for the comparison with the records
// after it: how often the index lists the record, and where its first entry
// lies. Small, as there is one for each of up to 65,535 records.
struct Listing {
    std::uint16_t node = 0; // of the first entry
    std::uint8_t slot = 0;  // the entry's place in that node (K fits a byte)
    // 0 marks a record not listed so far; node and slot mean nothing then.
    std::uint8_t times = 0; // entries met, 2 for more
};

// How far ahead: enough records to cover a wait for memory.
constexpr std::uint32_t FETCH_AHEAD = 16;

// Made for one run: the visited marks, the leaf depth and the counts in result are not reset. The
// arguments are kept as references or views and must outlive the object.
class TreeCheck {
  public:
    // visited_ has a mark for each 16-bit node number. listings_ is indexed by record number,
    // which starts at 1, so it has one place more than there are records. Without a data header it
    // is empty, and the methods that index it test for the header first.
    TreeCheck(std::span<const std::uint8_t> index, std::span<const std::uint8_t> data,
              const DataCheck& dataCheck, const HeaderValues& header,
              const std::optional<KeyExpression>& expression, FindingList& findings,
              IndexCheck& result)
        : index_(index), data_(data), dataCheck_(dataCheck), header_(header),
          expression_(expression), findings_(findings), result_(result), visited_(65536, false),
          listings_(dataCheck.header ? dataCheck.header->recordCount + std::size_t{1} : 0) {}

    // With no usable root nothing gets listed, yet the record passes still run and report each
    // record as missing.
    void run() {
        // Rounded down: a file of 1300 bytes has 2 whole blocks, the header and node 1, and a cut
        // block at the end is not read as a node.
        const std::size_t blocks = index_.size() / ndx::BLOCK_SIZE;
        if (header_.root == 0 || header_.root >= blocks) {
            findings_.fault("root", header_.root == 0
                                        ? std::string("the root is node 0: no tree")
                                        : "the root, node " + std::to_string(header_.root) +
                                              ", lies past the end of the file");
        } else {
            walk(header_.root, 1);
            result_.depth = leafDepth_;
            noteUnreached();
        }
        compareKeys();
        checkRecordsCovered();
    }

  private:
    std::span<const std::uint8_t> index_;
    std::span<const std::uint8_t> data_;
    const DataCheck& dataCheck_;
    const HeaderValues& header_;
    const std::optional<KeyExpression>& expression_;
    FindingList& findings_;
    IndexCheck& result_;
    std::vector<bool> visited_;
    std::vector<Listing> listings_; // by record number
    // Level of the first leaf met, which the others have to share; the root is level 1, and 0
    // means no leaf so far.
    std::uint32_t leafDepth_ = 0;
    std::optional<Entry> lastLeaf_;      // the leaf entry met last, in tree order
    std::vector<std::uint8_t> computed_; // the key of the record compared last

    bool numeric() const { return header_.keyType != 0; }

    // Blocks are given out from next free on, so each one before it was
    // once a node: one that no node of the tree leads to any longer is read
    // by no one (a note, as it harms no reader; the tool that wrote the
    // index lost it).
    void noteUnreached() {
        const std::size_t end =
            std::min<std::size_t>(header_.nextFree, index_.size() / ndx::BLOCK_SIZE);
        for (std::size_t n = 1; n < end; ++n) {
            if (!visited_[n]) {
                findings_.note("unreached-node",
                               "lies before next free, but no node of the tree leads to it", 0,
                               static_cast<std::uint32_t>(n));
            }
        }
    }

    // <0, 0, >0 as a is below, equal to or above b.
    int compare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) const {
        if (numeric()) {
            double x = 0;
            double y = 0;
            numeric_key_decode(x, a);
            numeric_key_decode(y, b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Just the common length counts, so a key equals a longer one that begins with it.
        // checkExpression lets no text index through to the record comparison when its key size
        // differs.
        return std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    }

    // For messages, not for deciding equality: ten significant digits can make two different
    // numbers look alike, and trailing blanks of a text are dropped.
    std::string shown(std::span<const std::uint8_t> key) const {
        if (numeric()) {
            double value = 0;
            numeric_key_decode(value, key);
            char text[64];
            std::snprintf(text, sizeof text, "%.10g", value);
            return text;
        }
        std::size_t length = key.size();
        while (length > 0 && (key[length - 1] == ' ' || key[length - 1] == 0)) {
            --length;
        }
        return "\"" + cp437::toUtf8(key.first(length), cp437::Controls::AS_GLYPHS) + "\"";
    }

    // A node's block, its c entries read from it as they are needed (no
    // copy of them for each of thousands of nodes), and the trailing child.
    struct Node {
        std::span<const std::uint8_t> block;
        std::size_t count = 0;
        std::uint16_t trailing = 0;
        bool inner = false;
    };

    // i has to be below the node's count, which readNode has held to K. With L = 10 an entry takes
    // 12 bytes, of which the key has 8.
    Entry entryOf(const Node& node, std::size_t i) const {
        const std::size_t size = ndx::entrySize(header_.keySize);
        const auto at = node.block.subspan(ndx::node_layout::ENTRIES + i * size, size);
        return {le::get16(at, el::CHILD), le::get16(at, el::RECNO),
                at.subspan(el::KEY, header_.keySize - 2)};
    }

    // n has to be a node that enter has let through, so that its block lies inside the file. A
    // count above K gives nothing, as its entries could reach past the block.
    std::optional<Node> readNode(std::uint16_t n) {
        Node node;
        node.block = index_.subspan(n * ndx::BLOCK_SIZE, ndx::BLOCK_SIZE);
        node.count = le::get8(node.block, ndx::node_layout::COUNT);
        if (node.count > header_.keysPerNode) {
            findings_.fault("key-count",
                            "holds " + std::to_string(node.count) +
                                " keys, more than K = " + std::to_string(header_.keysPerNode),
                            0, n);
            return std::nullopt;
        }
        // The first entry's child tells the kind of node, being 0 in a leaf. An empty node has no
        // first entry and is taken for inner until its trailing child decides: with one it is an
        // inner node without keys, with none an empty leaf.
        node.inner = node.count == 0 || entryOf(node, 0).child != 0;
        if (node.inner) {
            node.trailing = le::get16(node.block, ndx::node_layout::ENTRIES +
                                                      node.count * ndx::entrySize(header_.keySize));
            node.inner = node.count > 0 || node.trailing != 0;
        }
        return node;
    }

    // Decides whether the walk may go into node n. Since a node is let in once, the walk ends even
    // when child links form a loop, and a shared subtree is counted once.
    bool enter(std::uint16_t n, std::uint32_t depth) {
        if (n == 0) {
            return false;
        }
        if (static_cast<std::size_t>(n) >= index_.size() / ndx::BLOCK_SIZE) {
            findings_.fault("node-past-end",
                            "is a child in the tree but lies past the end of the file", 0, n);
            return false;
        }
        if (visited_[n]) {
            findings_.fault("node-twice", "is reached a second time: a loop or a shared child", 0,
                            n);
            return false;
        }
        // Bounds the recursion of walk, which uses a stack frame for each level.
        if (depth > DEEPEST) {
            findings_.fault("too-deep", "lies deeper than " + std::to_string(DEEPEST) + " levels",
                            0, n);
            return false;
        }
        // Marked before its children are walked, so a link back to an ancestor is caught.
        visited_[n] = true;
        ++result_.nodes;
        // Reported without refusing the node: its entries are still walked and checked.
        if (n >= header_.nextFree) {
            findings_.fault("node-past-next-free",
                            "is in the tree, but next free (" + std::to_string(header_.nextFree) +
                                ") says it is free",
                            0, n);
        }
        return true;
    }

    // Goes through the tree in key order: the subtree of child i, then entry i, then the next
    // child. lastLeaf_ is carried across the calls, which is how checkInnerEntry gets the last
    // leaf entry below the child just walked.
    void walk(std::uint16_t n, std::uint32_t depth) {
        if (!enter(n, depth)) {
            return;
        }
        const std::optional<Node> node = readNode(n);
        if (!node) {
            return;
        }
        if (!node->inner) {
            visitLeaf(n, *node, depth);
            return;
        }
        if (node->count == 0) {
            findings_.fault("empty-node", "an inner node without keys", 0, n);
        }
        // One pass more than there are entries: a node with 2 keys has 3 children, the third being
        // the trailing one, which has no entry to check.
        for (std::size_t i = 0; i <= node->count; ++i) {
            const std::optional<Entry> entry =
                i < node->count ? std::optional<Entry>(entryOf(*node, i)) : std::nullopt;
            const std::uint16_t child = entry ? entry->child : node->trailing;
            if (child == 0) {
                findings_.fault("missing-child",
                                "entry " + std::to_string(i + 1) + " of an inner node has no child",
                                0, n);
                // The entry's own check is skipped as well, because lastLeaf_ would belong to an
                // earlier child.
                continue;
            }
            walk(child, depth + 1);
            if (entry) {
                checkInnerEntry(n, i, *entry);
            }
        }
    }

    // An inner entry has to repeat the last entry of its subtree in both key and record: if the
    // leaves under it end with "CAT" for record 7, so must it.
    void checkInnerEntry(std::uint16_t n, std::size_t i, const Entry& entry) {
        if (!lastLeaf_) {
            return;
        }
        if (compare(entry.key, lastLeaf_->key) != 0 || entry.recno != lastLeaf_->recno) {
            findings_.fault("inner-entry",
                            "entry " + std::to_string(i + 1) + " is " + shown(entry.key) +
                                " (record " + std::to_string(entry.recno) +
                                "), but the last entry below it is " + shown(lastLeaf_->key) +
                                " (record " + std::to_string(lastLeaf_->recno) + ")",
                            0, n);
        }
    }

    void visitLeaf(std::uint16_t n, const Node& node, std::uint32_t depth) {
        if (leafDepth_ == 0) {
            leafDepth_ = depth;
        } else if (depth != leafDepth_) {
            findings_.fault("leaf-depth",
                            "a leaf at level " + std::to_string(depth) + ", others are at level " +
                                std::to_string(leafDepth_),
                            0, n);
        }
        // An empty root leaf is the valid form of an index without keys, as buildIndex writes it.
        if (node.count == 0 && n != header_.root) {
            findings_.fault("empty-node", "a leaf without keys", 0, n);
        }
        for (std::size_t i = 0; i < node.count; ++i) {
            const Entry entry = entryOf(node, i);
            // The first entry's child is 0 already, or readNode would have called the node inner.
            if (i > 0 && entry.child != 0) {
                findings_.fault("leaf-child",
                                "entry " + std::to_string(i + 1) + " of a leaf has a child", 0, n);
            }
            // lastLeaf_ still holds the last entry of the leaf before, so the order is checked
            // across leaves too. Equal keys pass, whatever the order of their records.
            if (lastLeaf_ && compare(entry.key, lastLeaf_->key) < 0) {
                findings_.fault("key-order",
                                "keys out of order: " + shown(entry.key) + " (record " +
                                    std::to_string(entry.recno) + ") follows " +
                                    shown(lastLeaf_->key) + " (record " +
                                    std::to_string(lastLeaf_->recno) + ")",
                                0, n);
            }
            // Moved on even after a fault, so that one key out of place is not held against what
            // follows: 10, 5, 6 gives one finding, for 5.
            lastLeaf_ = entry;
            ++result_.entries;
            checkAgainstData(n, i, entry);
        }
    }

    void checkAgainstData(std::uint16_t n, std::size_t slot, const Entry& entry) {
        if (!dataCheck_.header) {
            return;
        }
        // Has to come before the lookup, since listings_ ends at the record count.
        if (entry.recno == 0 || entry.recno > dataCheck_.header->recordCount) {
            faultPastCount(n, entry);
            return;
        }
        // The first entry's place is kept and later ones do not replace it. A third listing
        // changes nothing, so a record gets one such finding however often it comes.
        Listing& listing = listings_[entry.recno];
        if (listing.times == 0) {
            listing = {n, static_cast<std::uint8_t>(slot), 1};
        } else if (listing.times == 1) {
            listing.times = 2;
            faultTwice(n, entry);
        }
    }

    // The findings of the walk over every entry, apart from it so that the
    // walk itself stays small.
    void faultPastCount(std::uint16_t n, const Entry& entry) {
        findings_.fault("entry-past-count",
                        "an entry for record " + std::to_string(entry.recno) +
                            ", past the data file's " +
                            std::to_string(dataCheck_.header->recordCount) + " records",
                        0, n);
    }
    void faultTwice(std::uint16_t n, const Entry& entry) {
        findings_.fault("record-twice", "listed a second time in the index", entry.recno, n);
    }

    // Valid for a listing whose times is above 0, as its node and slot then come from a node
    // already read. Node 3, slot 2 with L = 10 gives 3 x 512 + 1 + 2 x 12 + 4 = 1565.
    std::span<const std::uint8_t> keyOf(const Listing& listing) const {
        const std::size_t at = listing.node * ndx::BLOCK_SIZE + ndx::node_layout::ENTRIES +
                               listing.slot * ndx::entrySize(header_.keySize) + el::KEY;
        return index_.subspan(at, header_.keySize - 2);
    }

    // Each record's key against the first entry that lists it, in record
    // order: the data file is read front to back, the index's keys (the
    // smaller file) in any order.
    void compareKeys() {
        if (!expression_ || !dataCheck_.header) {
            return;
        }
        const std::uint32_t count = dataCheck_.header->recordCount;
        const std::optional<std::pair<std::size_t, std::size_t>> inPlace =
            expression_->keyInPlace();
        for (std::uint32_t r = 1; r <= count; ++r) {
            // Unlisted records are passed over, as their listing names no node to fetch from.
            if (r + FETCH_AHEAD <= count && listings_[r + FETCH_AHEAD].times != 0) {
                j6::fetchAhead(keyOf(listings_[r + FETCH_AHEAD]).data());
            }
            const Listing& listing = listings_[r];
            if (listing.times == 0) {
                continue;
            }
            const std::span<const std::uint8_t> record = recordBytes(dataCheck_, data_, r);
            if (record.empty()) {
                continue; // the data file's check tells that the record is cut short or missing
            }
            const std::span<const std::uint8_t> stored = keyOf(listing);
            // A mismatch here settles nothing: the computed key below decides.
            if (inPlace && keyIsInPlace(*inPlace, record, stored)) {
                continue;
            }
            // computed_ is a member so that its storage can serve one record after another. A key
            // that cannot be computed says nothing against the index, so it gets a note and not a
            // fault.
            if (const j6::Result<void> computed = expression_->keyInto(record, computed_);
                !computed) {
                findings_.note("key-not-computed", "key not compared: " + computed.error(), r,
                               listing.node);
            } else if (compare(computed_, stored) != 0) {
                findings_.fault("stale-key",
                                "the index holds the key " + shown(stored) +
                                    ", but the record gives " + shown(computed_),
                                r, listing.node);
            }
        }
    }

    // Whether the stored key is the record's bytes at (offset, width), where
    // a key of one character field lies: the common key, compared without
    // making it.
    static bool keyIsInPlace(std::pair<std::size_t, std::size_t> place,
                             std::span<const std::uint8_t> record,
                             std::span<const std::uint8_t> stored) {
        // The widths must agree first, or the comparison would read past the stored key or pass
        // over part of it.
        const auto [offset, width] = place;
        return width == stored.size() && offset + width <= record.size() &&
               std::memcmp(record.data() + offset, stored.data(), width) == 0;
    }

    // Needs the walk's listings but no key expression, so it also works for an index whose keys
    // could not be compared.
    void checkRecordsCovered() {
        if (!dataCheck_.header) {
            return;
        }
        for (std::uint32_t r = 1; r <= dataCheck_.header->recordCount; ++r) {
            if (listings_[r].times == 0) {
                findings_.fault("record-missing", "missing from the index", r);
            }
        }
    }
};

HeaderValues readHeader(std::span<const std::uint8_t> index) {
    HeaderValues header;
    header.root = le::get16(index, hl::ROOT);
    header.nextFree = le::get16(index, hl::NEXT_FREE);
    header.keySize = le::get8(index, hl::KEY_SIZE);
    header.byte7 = le::get8(index, hl::BYTE7);
    header.keysPerNode = le::get8(index, hl::KEYS_PER_NODE);
    header.keyType = le::get8(index, hl::KEY_TYPE);
    header.expression = hl::expressionOf(index);
    return header;
}

// The header's own values; false when the nodes cannot be read by them.
bool checkHeaderValues(const HeaderValues& header, std::span<const std::uint8_t> index,
                       std::span<const std::uint8_t> word0, FindingList& findings) {
    if (le::get16(word0, hl::WORD0) != 0) {
        findings.note("header", "bytes 0-1 are not zero, as dBASE II writes them");
    }
    // A stored key has L - 2 bytes, an unsigned length that would wrap round to a huge one for L
    // below 2.
    if (header.keySize < 2) {
        findings.fault("key-size",
                       "the key size L is " + std::to_string(header.keySize) + " (at least 2)");
        return false;
    }
    const std::size_t entry = ndx::entrySize(header.keySize);
    // The walk takes the entry size from L and not from byte 7, so it can go on.
    if (header.byte7 != entry) {
        findings.fault("byte7", "header byte 7 holds " + std::to_string(header.byte7) +
                                    ", but dBASE II needs the entry size " + std::to_string(entry) +
                                    " there to step or find");
    }
    // For L = 8, 50 entries fit. A larger K would let entries run past the block, so the nodes are
    // not read; a smaller one is usable and gets a note.
    const std::size_t fits = keysPerNode(header.keySize);
    if (header.keysPerNode == 0 || header.keysPerNode > fits) {
        findings.fault("keys-per-node", "K is " + std::to_string(header.keysPerNode) + "; 1 to " +
                                            std::to_string(fits) + " keys of " +
                                            std::to_string(header.keySize) + " bytes fit a node");
        return false;
    }
    if (header.keysPerNode < fits) {
        findings.note("keys-per-node", "K is " + std::to_string(header.keysPerNode) +
                                           "; dBASE II writes " + std::to_string(fits));
    }
    if (!header.expression.empty() && header.expression[0] == '-') {
        findings.fault("reverse", "a reverse index (the expression begins with \"-\"), which "
                                  "dbaux refuses");
    }
    const std::size_t blocks = index.size() / ndx::BLOCK_SIZE;
    // Next free may equal the number of blocks, as in a file that ends with its last used block: 5
    // blocks allow up to 5.
    if (header.nextFree > blocks) {
        findings.fault("next-free", "next free is node " + std::to_string(header.nextFree) +
                                        ", past the end of the file (" + std::to_string(blocks) +
                                        " blocks)");
    } else if (header.nextFree <= header.root) {
        findings.fault("next-free", "next free is node " + std::to_string(header.nextFree) +
                                        ", not after the root (" + std::to_string(header.root) +
                                        ")");
    }
    return true;
}

// The expression and its agreement with the header; nothing when the keys
// cannot be compared.
std::optional<KeyExpression> checkExpression(const HeaderValues& header, const DataCheck& dataCheck,
                                             FindingList& findings) {
    if (!dataCheck.header) {
        return std::nullopt;
    }
    std::variant<KeyExpression, std::string> parsed =
        KeyExpression::parse(header.expression, *dataCheck.header);
    if (const std::string* why = std::get_if<std::string>(&parsed)) {
        findings.note("expression", "keys not compared: expression not understood: " +
                                        header.expression + " (" + *why + ")");
        return std::nullopt;
    }
    KeyExpression expression = std::get<KeyExpression>(parsed);
    // For text, a wrong type byte or key size ends the comparison, as stored and computed keys
    // would then differ in form.
    if (expression.kind() == KeyExpression::TEXT) {
        if (header.keyType != 0) {
            findings.fault("key-type", "the key type byte says numeric keys, but " +
                                           header.expression + " is a text");
            return std::nullopt;
        }
        if (header.keySize != expression.keySize()) {
            findings.fault("key-size", "the key size L is " + std::to_string(header.keySize) +
                                           ", but " + header.expression + " makes keys of " +
                                           std::to_string(*expression.width()) + " (L " +
                                           std::to_string(expression.keySize()) + ")");
            return std::nullopt;
        }
        return expression;
    }
    if (header.keyType == 0) {
        findings.fault("key-type", "the key type byte says text keys, but " + header.expression +
                                       " is a number");
        return std::nullopt;
    }
    if (header.keySize != ndx::NUMERIC_KEY_BUFFER) {
        findings.note("key-size", "a numeric index with key size L " +
                                      std::to_string(header.keySize) + "; dBASE II writes 8");
    }
    // L - 2 is the length of a stored key; with too few bytes for a number the keys are not
    // compared.
    if (header.keySize - 2 < ndx::NUMERIC_KEY_DECODED) {
        return std::nullopt;
    }
    // No reason to stop: the walk asks of the type byte just whether it is 0.
    if (expression.width() && *expression.width() != header.keyType) {
        findings.note("key-type", "the key type byte holds " + std::to_string(header.keyType) +
                                      "; dBASE II writes the width " +
                                      std::to_string(*expression.width()) + " there");
    }
    return expression;
}

} // namespace

// TreeCheck writes the depth and the counts of nodes and entries straight into result, while
// findings gather in one list, the header's first, and are put into result on both ways out.
IndexCheck checkIndexFile(std::span<const std::uint8_t> index, std::span<const std::uint8_t> data,
                          const DataCheck& dataCheck) {
    IndexCheck result;
    FindingList findings;
    if (index.size() < ndx::BLOCK_SIZE) {
        findings.fault("header-cut", "the index header is cut short: the file holds " +
                                         std::to_string(index.size()) + " of its 512 bytes");
        result.findings = findings.take();
        return result;
    }
    const HeaderValues header = readHeader(index);
    if (checkHeaderValues(header, index, index, findings)) {
        std::optional<KeyExpression> expression = checkExpression(header, dataCheck, findings);
        // Tells that the expression could be used, not that each key was compared: a single record
        // may still fail and get a note.
        result.keysCompared = expression.has_value();
        TreeCheck(index, data, dataCheck, header, expression, findings, result).run();
    }
    result.findings = findings.take();
    return result;
}

} // namespace dbase
