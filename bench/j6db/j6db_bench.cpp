// j6db export, timed from outside as a user meets it: a whole-process export
// of a generated 65,535-record database in key order (through its index)
// against the same export in file order, run in turn so that a drift of the
// machine's speed moves both; the peak memory of each (key order holds the
// records, so it grows with the data file); and, in process, what a
// key-order walk reads of the index, by the kernel's count of this
// process's reads.
//
//   build/bench-bin/j6db_bench [RUNS [NPM_DIR]]
//
// RUNS defaults to 11 of each; NPM_DIR to bench/npm, where the xlsx reader
// that j6db export is set against is installed (npm ci). Goals: key order
// within 1.2x of file order; each index node read once; key order's peak
// above file order's by at most the data file's size (it reads it once);
// at least 10x faster than xlsx on a 3,000-record file.
#include "dbase/database.h"
#include "dbase/db_file.h"
#include "dbase/index_shape.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int RECORDS = 65535;
constexpr int SMALL_RECORDS = 3000;

// A database like those kept in the field: key order is not file order
// (keys are shuffled over the records), nodes part-filled.
void writeDatabase(const test_support::TempDir& dir, const std::string& base, int records) {
    test_support::DbfSpec data;
    data.fields = {{"CODE", 'C', 8},    {"NAME", 'C', 20},   {"PRICE", 'N', 10, 2},
                   {"INSTOCK", 'L', 1}, {"REGION", 'C', 12}, {"NOTE", 'C', 30}};
    std::vector<int> order(records);
    for (int i = 0; i < records; ++i) {
        order[i] = i;
    }
    std::uint32_t state = 7;
    for (int i = records - 1; i > 0; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(order[i], order[(state >> 8) % (i + 1)]);
    }
    std::vector<test_support::NdxEntry> entries;
    for (int i = 0; i < records; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "K%06d", order[i]);
        char price[16];
        std::snprintf(price, sizeof price, "%d.%02d", order[i] % 1000, i % 100);
        data.records.push_back({code, "Wine number " + std::to_string(i), price, i % 3 ? "T" : "F",
                                "Region " + std::to_string(i % 17),
                                i % 5 ? "" : "with a note, \"quoted\""});
        entries.push_back({code, 0, static_cast<std::uint16_t>(i + 1), ""});
    }
    test_support::NdxSpec index;
    index.keySize = 10;
    index.leafFill = 30;
    index.expression = "CODE";
    test_support::ndxSort(entries, index.keySize, false);
    if (!test_support::writeFile(dir.file(base + ".DBF"), test_support::dbfImage(data)) ||
        !test_support::writeFile(dir.file(base + ".NDX"),
                                 test_support::ndxBuild(index, entries).bytes)) {
        std::fprintf(stderr, "cannot write the database into %s\n", dir.path().c_str());
        std::exit(1);
    }
}

struct Timing {
    double seconds = 0;
    double peak_mib = 0;
};

// One whole process of words[0] (looked up on PATH), its output written to
// output (thrown away by default). Ends the benchmark when it fails.
Timing runProgram(std::vector<std::string> words, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = -1;
    rusage usage{};
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
        wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", words[0].c_str());
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return Timing{std::chrono::duration<double>(end - start).count(), usage.ru_maxrss / 1024.0};
}

// One whole j6db export process, its output thrown away.
Timing run(const std::vector<std::string>& args) {
    std::vector<std::string> words{J6DB_PATH, "export"};
    words.insert(words.end(), args.begin(), args.end());
    return runProgram(words);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bytes this process has read through read calls so far (the kernel's
// own count), and how many calls: during a walk only the index is read.
struct ProcessReads {
    std::uint64_t bytes = 0;
    std::uint64_t calls = 0;
};

ProcessReads processReads() {
    ProcessReads reads;
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (io == nullptr) {
        return reads;
    }
    char name[32];
    unsigned long long value = 0;
    while (std::fscanf(io, "%31s %llu", name, &value) == 2) {
        if (std::strcmp(name, "rchar:") == 0) {
            reads.bytes = value;
        } else if (std::strcmp(name, "syscr:") == 0) {
            reads.calls = value;
        }
    }
    std::fclose(io);
    return reads;
}

struct WalkReads {
    std::uint32_t nodes = 0;
    std::uint32_t depth = 0;
    double blocks = 0; // the bytes a walk through every entry reads, in 512-byte blocks
    std::uint64_t calls = 0;
};

WalkReads countWalkReads(const test_support::TempDir& dir) {
    dbase::DatabaseControl* db = nullptr;
    dbase::setFileOpener(dbase::openReadOnlyFile);
    if (!dbase::db_create(&db)) {
        std::exit(1);
    }
    std::snprintf(db->m_data_name, sizeof db->m_data_name, "%s", dir.file("BIG.DBF").c_str());
    std::snprintf(db->m_index_name, sizeof db->m_index_name, "%s", dir.file("BIG.NDX").c_str());
    db->m_use_index = 1;
    if (!dbase::db_open(db)) {
        std::fprintf(stderr, "cannot open the database\n");
        std::exit(1);
    }
    WalkReads reads;
    dbase::IndexShape shape{};
    dbase::ndxShape(db, shape);
    reads.nodes = shape.nodes;
    reads.depth = shape.depth;
    const ProcessReads before = processReads();
    int steps = 0;
    while (dbase::ndx_skip(db) != 0) {
        ++steps;
    }
    const ProcessReads after = processReads();
    // Less the reads of /proc/self/io itself, one call each.
    reads.calls = after.calls - before.calls - 1;
    reads.blocks = static_cast<double>(after.bytes - before.bytes) / 512.0;
    dbase::db_free(db);
    dbase::setFileOpener(nullptr);
    if (steps != RECORDS) {
        std::fprintf(stderr, "the walk met %d entries, not %d\n", steps, RECORDS);
        std::exit(1);
    }
    return reads;
}

// j6db export against the general-purpose xlsx reader of bench/npm (when its
// packages are installed there), both reading every record and field of the
// 3,000-record file in file order, in turn.
void compareWithXlsx(const test_support::TempDir& dir, const std::string& npm, int runs) {
    const std::string script = npm + "/read-dbf.js";
    if (!std::filesystem::exists(npm + "/node_modules/xlsx") || !std::filesystem::exists(script)) {
        std::printf("xlsx: not measured: %s holds no installed xlsx reader (npm ci there)\n",
                    npm.c_str());
        return;
    }
    const std::string small = dir.file("SMALL");
    const std::vector<std::string> reader{"node", script, small + ".DBF"};
    // The comparison stands only if the reader read every record.
    runProgram(reader, dir.file("xlsx.out"));
    const std::vector<std::uint8_t> said = test_support::readFile(dir.file("xlsx.out"));
    if (std::string(said.begin(), said.end()) != std::to_string(SMALL_RECORDS) + "\n") {
        std::printf("xlsx: not measured: it did not read the %d records\n", SMALL_RECORDS);
        return;
    }
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < runs; ++i) {
        const Timing a = run({small});
        const Timing b = runProgram(reader);
        ours.push_back(a.seconds);
        theirs.push_back(b.seconds);
        ratios.push_back(b.seconds / a.seconds);
    }
    std::printf("%d records, file order, whole process, %d runs each; medians\n", SMALL_RECORDS,
                runs);
    std::printf("  j6db export (CSV)          %8.1f ms\n", median(ours) * 1000);
    std::printf("  xlsx (node, every row)     %8.1f ms\n", median(theirs) * 1000);
    std::printf("  xlsx / j6db export         %8.1fx     goal: at least 10x\n", median(ratios));
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string npm = argc > 2 ? argv[2] : NPM_DIR;
    const test_support::TempDir dir;
    // Written by a child, so that this process stays small: a spawned
    // program's peak memory counts the spawner's until the program starts.
    const pid_t writer = fork();
    if (writer == 0) {
        writeDatabase(dir, "BIG", RECORDS);
        writeDatabase(dir, "SMALL", SMALL_RECORDS);
        _exit(0);
    }
    int written = -1;
    if (writer < 0 || waitpid(writer, &written, 0) != writer || written != 0) {
        std::fprintf(stderr, "cannot write the databases\n");
        return 1;
    }
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    const std::string big = dir.file("BIG");
    const std::string small = dir.file("SMALL");

    run({big, big}); // warm the page cache and the program
    std::vector<double> key_order, file_order, ratios, small_peak, key_peak, file_peak;
    for (int i = 0; i < runs; ++i) {
        const Timing keyed = run({big, big});
        const Timing plain = run({big});
        const Timing little = run({small, small});
        key_order.push_back(keyed.seconds);
        file_order.push_back(plain.seconds);
        ratios.push_back(keyed.seconds / plain.seconds);
        key_peak.push_back(keyed.peak_mib);
        file_peak.push_back(plain.peak_mib);
        small_peak.push_back(little.peak_mib);
    }
    const WalkReads reads = countWalkReads(dir);

    std::printf(
        "j6db export, whole process, %d records (keys shuffled over the file), %d runs each; "
        "medians\n",
        RECORDS, runs);
    std::printf("  file order (CSV)           %8.1f ms   peak %5.1f MiB\n",
                median(file_order) * 1000, median(file_peak));
    std::printf("  key order (CSV, index)     %8.1f ms   peak %5.1f MiB\n",
                median(key_order) * 1000, median(key_peak));
    std::printf("  key order / file order     %8.2fx     goal: at most 1.2x\n", median(ratios));
    // Key order holds the records it reads (the data file is read once), so
    // its peak grows with the data: by no more than the records' size.
    const double recordsMib =
        static_cast<double>(std::filesystem::file_size(big + ".DBF")) / (1024.0 * 1024.0);
    std::printf("  key order over file order  %+8.1f MiB  goal: at most the data file's %.1f MiB\n",
                median(key_peak) - median(file_peak), recordsMib);
    std::printf("  key order, %d records    peak %5.1f MiB\n", SMALL_RECORDS, median(small_peak));
    std::printf("  (a peak cannot read below this program's own, %.1f MiB)\n",
                own.ru_maxrss / 1024.0);
    std::printf("index of %u nodes, depth %u: a key-order walk reads %.0f blocks of 512 bytes in "
                "%llu reads, %.2f blocks a node (goal: 1)\n",
                reads.nodes, reads.depth, reads.blocks,
                static_cast<unsigned long long>(reads.calls), reads.blocks / reads.nodes);
    compareWithXlsx(dir, npm, runs);
    return 0;
}
