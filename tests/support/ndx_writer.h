// Builds dBASE II index files (.NDX) for tests, in the layout dBASE II
// writes. The file is a row of 512-byte blocks; block 0 is the header:
//
//   offset 0   2 bytes, not interpreted by readers
//   offset 2   root node number        offset 4   next free node number
//   offset 6   key size L (a key takes L - 2 bytes in an entry)
//   offset 7   the entry size L + 2     offset 8   K, the most keys a node holds
//   offset 9   key type: 0 character, anything else numeric (dBASE II puts
//              the key's width there)
//   offset 10  key expression, zero-terminated, 100 bytes
//
// and node n is block n: a key count c, then c entries of L + 2 bytes
// (child node, record number, key), then in an inner node the trailing child.
// A leaf's entries have child 0 and it has no trailing child.
//
// Two ways to make one:
// - ndxBuild: the B-tree dBASE II makes from entries in index order (see
//   ndxSort for the order of equal keys: ascending record numbers after a
//   bulk build, the order they came in after updates record by record).
//   Leaves carry no trailing child, inner nodes always do, and each inner
//   entry repeats the last entry (key and record number) of its child's
//   subtree. The fill of leaves and inner nodes, and so the depth,
//   can be chosen; nodes need not be full. The bytes after the used part of
//   each node and after the expression's terminator are stale leftovers
//   (pseudo-random), and the root may sit at any block.
// - ndxAssemble: exactly the nodes given, for hand-made and damaged trees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

constexpr std::size_t NDX_BLOCK_SIZE = 512;

// One entry of an index: its key and the record number it stands for.
struct NdxEntry {
    std::string key;    // character index: the text, padded with blanks to L - 2, cut if longer
    double value = 0.0; // numeric index: the number
    std::uint16_t recno = 0;
    std::string raw; // when not empty, the stored key bytes as given (zero-padded to L - 2)
};

// Header fields (block 0).
struct NdxHeader {
    std::uint16_t word0 = 0;
    std::uint16_t root = 0;
    std::uint16_t nextFree = 0;
    std::uint8_t keySize = 12; // L
    // The entry size E = L + 2, which dBASE II needs to step and find; give a
    // value (0 for a damaged index) to write that instead.
    std::optional<std::uint8_t> byte7;
    std::uint8_t keysPerNode = 0;    // K
    std::uint8_t keyType = 0;        // 0: character; else numeric
    std::string expression = "NAME"; // written as given, then a zero byte
};

// One node as stored. A node with a trailing child has it in `trailing`; a
// node without entries always gets the trailing word (0 unless given), as
// readers take it for one.
struct NdxNode {
    struct Entry {
        std::uint16_t child = 0;
        std::uint16_t recno = 0;
        std::vector<std::uint8_t> key; // the stored key bytes (cut or zero-padded to L - 2)
    };
    std::vector<Entry> entries;
    std::optional<std::uint16_t> trailing;
    std::optional<std::uint8_t> count; // a key count to store instead of entries.size()
};

// Where the nodes go in the file.
enum class NdxPlacement {
    BOTTOM_UP,  // leaves first, left to right, then each level above; the root is the last block
    ROOT_FIRST, // the reverse: the root is block 1
    SHUFFLED,   // a pseudo-random order (from NdxSpec::seed)
};

// How to bulk-build an index.
struct NdxSpec {
    std::uint8_t keySize = 12;    // L
    std::uint8_t keysPerNode = 0; // K; 0: as many as fit, (512 - 3) / (L + 2)
    bool numeric = false;
    std::uint8_t numericTypeByte = 0; // header byte 9 of a numeric index; 0: L - 2
    std::string expression = "NAME";
    std::uint8_t leafFill = 0;  // entries in each leaf; 0: K
    std::uint8_t innerFill = 0; // entries in each inner node (children - 1); 0: K
    NdxPlacement placement = NdxPlacement::BOTTOM_UP;
    std::uint32_t seed = 1; // for the stale bytes and the shuffled placement
    std::uint16_t word0 = 0;
    std::optional<std::uint8_t> byte7; // as NdxHeader::byte7: nothing writes L + 2
};

// A built index: its bytes and what a test may want to know about them.
struct NdxImage {
    std::vector<std::uint8_t> bytes;
    std::uint16_t root = 0;
    int depth = 0;                                  // levels, 1 when the root is a leaf
    std::uint8_t keysPerNode = 0;                   // K as written
    std::vector<std::vector<std::uint16_t>> levels; // node numbers of each level, leaves first
};

// K for key size L when nodes are filled to the block.
std::uint8_t ndxKeysThatFit(std::uint8_t keySize);

// The stored key bytes (L - 2 of them) of an entry.
std::vector<std::uint8_t> ndxKeyBytes(const NdxEntry& entry, std::uint8_t keySize, bool numeric);

// The packed-decimal key of a number: byte 0 the sign (bit 7) and the decimal
// exponent plus 64, then ten digits two to a byte, normalised so that the
// first digit is not 0; zero is all bytes zero. `size` bytes are returned.
std::vector<std::uint8_t> ndxNumericKey(double value, std::size_t size);

// How equal keys stand in an index.
enum class NdxEqualKeys {
    BY_RECORD_NUMBER, // ascending record numbers: what a bulk build (INDEX ON, REINDEX) leaves
    AS_GIVEN,         // in the order they came: what an index updated record by record keeps,
                      // each changed key placed after every entry that already had it
};

// Sorts entries into index order: by the stored key bytes as unsigned values
// (character) or by value (numeric), equal keys as `equal` says (AS_GIVEN
// keeps the order of the vector among them).
void ndxSort(std::vector<NdxEntry>& entries, std::uint8_t keySize, bool numeric,
             NdxEqualKeys equal = NdxEqualKeys::BY_RECORD_NUMBER);

// The bulk-built index of entries, taken in the order given (see ndxSort).
// With no entries the root is one empty leaf.
NdxImage ndxBuild(const NdxSpec& plan, const std::vector<NdxEntry>& entries);

// A file of the header and the nodes given; nodes[i] is node i + 1. Unused
// bytes are stale (pseudo-random from seed) unless seed is 0 (zeros).
std::vector<std::uint8_t> ndxAssemble(const NdxHeader& header, const std::vector<NdxNode>& nodes,
                                      std::uint32_t seed = 1);

} // namespace test_support
