/*
 * Builds a data file and a matching index from pseudo-random records, and writes the command
 * scripts that read them. writeBenchDatabase fills a BenchDatabase with the names, sizes and keys
 * of what it made, and the script writers work from that description, so it has to run first. The
 * generators are seeded with fixed numbers and the record count, so the same arguments give the
 * same records and prefixes each time one build runs.
 */
#include "bench/table/bench_database.h"

#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <random>

namespace benchtable {

namespace {

constexpr std::uint8_t KEY_SIZE = 12; // 10 key bytes in each entry
constexpr std::size_t KEY_LENGTH = KEY_SIZE - 2;

std::string randomKey(std::mt19937& random) {
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string key(KEY_LENGTH, ' ');
    for (char& c : key) {
        c = static_cast<char>(letter(random));
    }
    return key;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

bool writeBenchDatabase(const std::string& directory, int records, BenchDatabase& out) {
    out = BenchDatabase{};
    out.directory = directory;
    out.name = "D" + std::to_string(records);
    out.indexName = out.name + "X";
    out.records = records;

    std::mt19937 random(static_cast<std::uint32_t>(records) * 7919u + 1u);
    std::uniform_real_distribution<double> price(0.5, 9999.0);
    std::uniform_int_distribution<int> quantity(0, 99999);
    test_support::DbfSpec plan;
    plan.fields = {{"KEY", 'C', KEY_LENGTH, 0, 0},
                   {"NAME", 'C', 20, 0, 0},
                   {"PRICE", 'N', 8, 2, 0},
                   {"QTY", 'N', 5, 0, 0},
                   {"OK", 'L', 1, 0, 0}};
    std::vector<test_support::NdxEntry> entries;
    for (int i = 0; i < records; ++i) {
        const std::string key = randomKey(random);
        out.keys.push_back(key);
        // The braced list is evaluated left to right, so each record draws key, price and quantity
        // in that order; adding or moving a draw changes the data that follows. OK is F where i is
        // a multiple of 3: records 1, 4, 7 and so on.
        plan.records.push_back({key, "ITEM " + std::to_string(i + 1), fixed(price(random), 2),
                                std::to_string(quantity(random)), i % 3 ? "T" : "F"});
        // Record numbers count from 1 and are stored in 16 bits, which is where the limit of
        // 65,535 records comes from.
        entries.push_back({key, 0.0, static_cast<std::uint16_t>(i + 1), {}});
    }
    test_support::NdxSpec index;
    index.keySize = KEY_SIZE;
    index.expression = "KEY";
    // The entries were gathered in file order, so they are put in key order before the index is
    // built from them.
    test_support::ndxSort(entries, index.keySize, false);
    const test_support::NdxImage image = test_support::ndxBuild(index, entries);
    out.indexBytes = image.bytes.size();
    out.indexNodes = static_cast<int>(image.bytes.size() / test_support::NDX_BLOCK_SIZE) - 1;
    out.depth = image.depth;
    // The data file goes first; if it fails, the index is not written.
    return test_support::writeFile(directory + "/" + out.name + ".DBF",
                                   test_support::dbfImage(plan)) &&
           test_support::writeFile(directory + "/" + out.indexName + ".NDX", image.bytes);
}

bool writeScanScript(const BenchDatabase& db, const std::string& path) {
    std::ofstream script(path);
    script << "open " << db.name << " " << db.indexName << "\n";
    // A skip goes before every read, the first one included: 3 records give 3 pairs, 8 lines with
    // open and close.
    for (int i = 0; i < db.records; ++i) {
        script << "skip\nread " << FIELD_NAMES << "\n";
    }
    script << "close\n";
    // The flush brings out errors of buffered writes, and a stream that failed to open still tests
    // false here.
    return static_cast<bool>(script.flush());
}

std::vector<std::string> randomPrefixes(const BenchDatabase& db, int finds) {
    // The fixed seed lets a caller get the very prefixes that writeFindScript put in its script,
    // given the same database and count.
    std::mt19937 random(12345);
    // Needs at least one key, as size() - 1 is the highest index to draw.
    std::uniform_int_distribution<std::size_t> record(0, db.keys.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, KEY_LENGTH);
    std::vector<std::string> prefixes;
    for (int i = 0; i < finds; ++i) {
        // Key ABCDEFGHIJ with a drawn length of 3 gives ABC; the length is at least 1, so no
        // prefix is empty.
        prefixes.push_back(db.keys[record(random)].substr(0, length(random)));
    }
    return prefixes;
}

bool writeFindScript(const BenchDatabase& db, int finds, const std::string& path) {
    std::ofstream script(path);
    script << "open " << db.name << " " << db.indexName << "\n";
    for (const std::string& prefix : randomPrefixes(db, finds)) {
        script << "findwine " << prefix << " \"\" \"\"\n";
    }
    script << "close\n";
    return static_cast<bool>(script.flush());
}

bool writeOpenCloseScript(const BenchDatabase& db, const std::string& path) {
    std::ofstream script(path);
    script << "open " << db.name << " " << db.indexName << "\nclose\n";
    return static_cast<bool>(script.flush());
}

} // namespace benchtable
