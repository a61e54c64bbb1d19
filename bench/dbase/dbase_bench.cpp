// The database library alone, without the link: key-order scans of
// generated databases of 1,000, 16,000 and 65,535 records, and random finds
// in the largest. Prints one table; every figure comes from this run, and
// the goals are ratios within it:
//   - index bytes read in a full scan against the index file's size (each
//     node read once: at most 1.01);
//   - the time of a step (under 0.2 us) and the time per record at 65,535
//     records against 1,000 (at most 1.2);
//   - node reads per find against the depth of the index (at most 1).
// Times are medians over repeated runs; the files are written once into a
// fresh directory and stay in the page cache.
#include "dbase/database.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t BLOCK = 512;
constexpr int FINDS = 10000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A small deterministic generator, so that every run measures the same files.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

  private:
    std::uint64_t state_;
};

// Ten capital letters, distinct for distinct i (a bijection of the low bits).
std::string keyOf(std::uint32_t i) {
    std::uint64_t x = (std::uint64_t{i} * 2654435761u) ^ 0x5bd1e995u;
    std::string key(10, 'A');
    for (char& c : key) {
        c = static_cast<char>('A' + x % 26);
        x /= 26;
    }
    return key;
}

// A database of `records` records with a 10-character key field, indexed on
// it with full nodes (K 36), as a bulk build leaves them.
struct Database {
    std::string dbf, ndx;
    std::size_t records = 0;
    std::size_t index_bytes = 0;
    int depth = 0;
    std::vector<std::string> keys; // in key order
};

Database writeDatabase(const test_support::TempDir& dir, std::size_t records) {
    test_support::DbfSpec dbf;
    dbf.fields = {{"NAME", 'C', 10, 0, 0}, {"PRICE", 'N', 8, 2, 0}, {"OK", 'L', 1, 0, 0}};
    std::vector<test_support::NdxEntry> entries;
    for (std::size_t n = 1; n <= records; ++n) {
        const std::string key = keyOf(static_cast<std::uint32_t>(n));
        dbf.records.push_back({key, std::to_string(n % 1000) + ".25", n % 2 ? "T" : "F"});
        entries.push_back({key, 0.0, static_cast<std::uint16_t>(n), {}});
    }
    test_support::NdxSpec plan;
    plan.keySize = 12;
    test_support::ndxSort(entries, plan.keySize, false);
    const test_support::NdxImage image = test_support::ndxBuild(plan, entries);

    Database db;
    const std::string base = "D" + std::to_string(records);
    db.dbf = dir.file(base + ".DBF");
    db.ndx = dir.file(base + ".NDX");
    db.records = records;
    db.index_bytes = image.bytes.size();
    db.depth = image.depth;
    for (const test_support::NdxEntry& entry : entries) {
        db.keys.push_back(entry.key);
    }
    if (!test_support::writeFile(db.dbf, test_support::dbfImage(dbf)) ||
        !test_support::writeFile(db.ndx, image.bytes)) {
        std::fprintf(stderr, "cannot write %s\n", db.dbf.c_str());
        std::exit(1);
    }
    return db;
}

dbase::DatabaseControl* open(const Database& data) {
    dbase::DatabaseControl* db = nullptr;
    if (!dbase::db_create(&db)) {
        std::abort();
    }
    std::snprintf(db->m_data_name, sizeof db->m_data_name, "%s", data.dbf.c_str());
    std::snprintf(db->m_index_name, sizeof db->m_index_name, "%s", data.ndx.c_str());
    db->m_use_index = 1;
    if (!dbase::db_open(db)) {
        std::fprintf(stderr, "cannot open %s\n", data.dbf.c_str());
        std::exit(1);
    }
    return db;
}

void close(dbase::DatabaseControl* db) {
    dbase::db_close(db);
    dbase::db_free(db);
}

struct Scan {
    std::vector<double> step_samples;   // per step, stepping only
    std::vector<double> record_samples; // per record, open + step and read every record + close
    std::uint64_t node_reads = 0;
    std::uint64_t index_bytes = 0; // read by the scan, the header at open included
};

// Open, step to the end (timed), close: the seconds per step.
double timeSteps(const Database& data, Scan& scan) {
    dbase::DatabaseControl* db = open(data);
    const dbase::ReadCounts at_open = dbase::ndxReadCounts(db);
    std::size_t stepped = 0;
    const Clock::time_point start = Clock::now();
    while (dbase::ndx_skip(db) != 0) {
        ++stepped;
    }
    const double seconds = secondsSince(start);
    const dbase::ReadCounts after = dbase::ndxReadCounts(db);
    scan.node_reads = after.reads - at_open.reads;
    scan.index_bytes = after.bytes;
    close(db);
    if (stepped != data.records) {
        std::fprintf(stderr, "%zu records stepped of %zu\n", stepped, data.records);
        std::exit(1);
    }
    return seconds / static_cast<double>(data.records);
}

// Open, step and read every record, close (all timed): the seconds per record.
double timeRecords(const Database& data) {
    const Clock::time_point start = Clock::now();
    dbase::DatabaseControl* db = open(data);
    for (std::uint16_t recno; (recno = dbase::ndx_skip(db)) != 0;) {
        if (!dbase::db_read(db, recno)) {
            std::fprintf(stderr, "record %u cannot be read\n", unsigned{recno});
            std::exit(1);
        }
    }
    close(db);
    return secondsSince(start) / static_cast<double>(data.records);
}

// Rounds that take every database in turn, each as many times as makes about
// 65,535 records, so that a change of the machine's load between rounds
// touches every size alike; the median of the rounds' means.
std::vector<Scan> measureScans(const std::vector<Database>& databases, int rounds) {
    std::vector<Scan> scans(databases.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t d = 0; d < databases.size(); ++d) {
            const Database& data = databases[d];
            const std::size_t repeat = std::max<std::size_t>(1, 65535 / data.records);
            double steps = 0, records = 0;
            for (std::size_t r = 0; r < repeat; ++r) {
                steps += timeSteps(data, scans[d]);
                records += timeRecords(data);
            }
            scans[d].step_samples.push_back(steps / static_cast<double>(repeat));
            scans[d].record_samples.push_back(records / static_cast<double>(repeat));
        }
    }
    return scans;
}

struct Finds {
    double find_seconds = 0;
    double reads_per_find = 0;    // on an open database, the cache warming as it goes
    std::uint64_t most_reads = 0; // of one find on a freshly opened database
};

Finds measureFinds(const Database& data, int runs) {
    Random random(42);
    std::vector<std::string> prefixes;
    for (int i = 0; i < FINDS; ++i) {
        const std::string& key = data.keys[random.next() % data.keys.size()];
        prefixes.push_back(key.substr(0, 1 + random.next() % key.size()));
    }
    Finds finds;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        dbase::DatabaseControl* db = open(data);
        const std::uint16_t root = dbase::ndxRoot(db);
        const std::uint64_t before = dbase::ndxReadCounts(db).reads;
        const Clock::time_point start = Clock::now();
        for (const std::string& prefix : prefixes) {
            if (dbase::ndx_find(db, root, prefix.c_str()) == 0) {
                std::fprintf(stderr, "no match for %s\n", prefix.c_str());
                std::exit(1);
            }
        }
        times.push_back(secondsSince(start) / FINDS);
        finds.reads_per_find = static_cast<double>(dbase::ndxReadCounts(db).reads - before) / FINDS;
        close(db);
    }
    // The worst a find can do: every node of its way down missing from the cache.
    for (int i = 0; i < 200; ++i) {
        dbase::DatabaseControl* db = open(data);
        const std::uint64_t before = dbase::ndxReadCounts(db).reads;
        dbase::ndx_find(db, dbase::ndxRoot(db), prefixes[static_cast<std::size_t>(i)].c_str());
        finds.most_reads = std::max(finds.most_reads, dbase::ndxReadCounts(db).reads - before);
        close(db);
    }
    finds.find_seconds = median(times);
    return finds;
}

} // namespace

int main() {
    test_support::TempDir dir;
    const std::size_t sizes[] = {1000, 16000, 65535};
    std::vector<Database> databases;
    for (std::size_t records : sizes) {
        databases.push_back(writeDatabase(dir, records));
    }

    std::printf("Key-order scans (open, step to the end, close), 10-character keys, full nodes\n");
    std::printf("%8s %6s %6s | %8s %8s | %10s %8s | %11s %9s %11s\n", "records", "nodes", "depth",
                "step us", "x 1,000", "record us", "x 1,000", "node reads", "per node",
                "bytes/size");
    const std::vector<Scan> scans = measureScans(databases, 15);
    const double step_at_1000 = median(scans.front().step_samples);
    const double record_at_1000 = median(scans.front().record_samples);
    for (std::size_t d = 0; d < databases.size(); ++d) {
        const Database& data = databases[d];
        const Scan& scan = scans[d];
        const double step = median(scan.step_samples);
        const double record = median(scan.record_samples);
        const std::size_t nodes = data.index_bytes / BLOCK - 1;
        std::printf("%8zu %6zu %6d | %8.3f %8.2f | %10.3f %8.2f | %11llu %9.2f %11.4f\n",
                    data.records, nodes, data.depth, step * 1e6, step / step_at_1000, record * 1e6,
                    record / record_at_1000, static_cast<unsigned long long>(scan.node_reads),
                    static_cast<double>(scan.node_reads) / static_cast<double>(nodes),
                    static_cast<double>(scan.index_bytes) / static_cast<double>(data.index_bytes));
    }
    std::printf("  step us: one step, stepping only; record us: open, step and read every\n"
                "  record, close, per record; x 1,000: against the same at 1,000 records;\n"
                "  bytes/size: index bytes read by a scan (the header at open included)\n"
                "  against the index file's size. Medians of 15 rounds over every size.\n\n");

    const Database& largest = databases.back();
    const Finds finds = measureFinds(largest, 9);
    std::printf("Finds of %d random prefixes of 1 to 10 characters, %zu records, depth %d\n", FINDS,
                largest.records, largest.depth);
    std::printf("%10s %16s %18s %14s\n", "find us", "reads per find", "most of one, cold",
                "most / depth");
    std::printf("%10.3f %16.3f %18llu %14.2f\n", finds.find_seconds * 1e6, finds.reads_per_find,
                static_cast<unsigned long long>(finds.most_reads),
                static_cast<double>(finds.most_reads) / largest.depth);
    return 0;
}
