// The generated databases of the benchmarks, written with the test support
// writers: records in the order they were added, with random 10-character
// keys, and a bulk-built index on the key (nodes filled to the block). And
// the j6host scripts that read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchtable {

struct BenchDatabase {
    std::string directory;
    std::string name;      // of the data file, without .DBF
    std::string indexName; // without .NDX
    int records = 0;
    std::size_t indexBytes = 0;    // the index file's size
    int indexNodes = 0;            // nodes in the index (blocks less the header)
    int depth = 0;                 // levels of the index, 1 when the root is a leaf
    std::vector<std::string> keys; // in file order
};

// The fields every record has, in a read request's order.
inline constexpr const char* FIELD_NAMES = "KEY NAME PRICE QTY OK";

// Writes NAME.DBF and NAMEX.NDX (NAME is D and the record count) into
// directory; records at most 65,535. False when a file cannot be written.
bool writeBenchDatabase(const std::string& directory, int records, BenchDatabase& out);

// A script that opens the database, steps through every record in key order
// reading all its fields, and closes it.
bool writeScanScript(const BenchDatabase& db, const std::string& path);

// A script that opens the database, finds `finds` random prefixes of its
// keys (1 to 10 characters of a random record's key), and closes it.
bool writeFindScript(const BenchDatabase& db, int finds, const std::string& path);

// A script that opens the database and closes it.
bool writeOpenCloseScript(const BenchDatabase& db, const std::string& path);

// finds random prefixes of the keys, as writeFindScript sends them.
std::vector<std::string> randomPrefixes(const BenchDatabase& db, int finds);

} // namespace benchtable
