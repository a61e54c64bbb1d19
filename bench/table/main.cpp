// bench_table: measures everything the project promises about speed and
// memory, side by side in one run, and prints one table. See
// docs/benchmarks.md; scripts/run-bench.sh builds and runs it.
#include "bench/table/bench_database.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/utsname.h>
#include <thread>

namespace {

using namespace benchtable;

constexpr const char* USAGE =
    "usage: bench_table --programs DIR --bench-programs DIR --work DIR [--npm DIR]\n"
    "                   [--runs N] [--build TEXT] [--smoke] [--only SECTION]\n"
    "  Generates its databases in --work, times dbaux, j6host and confman (from\n"
    "  --programs) against their yardsticks and prints one Markdown table.\n"
    "  --npm names bench/npm with its packages installed; --smoke runs tiny sizes\n"
    "  once, only to show that everything starts; --only runs one section: link,\n"
    "  scans, finds, readers, confman, j6db-index-check or j6db-import-export.\n";

// One part of the table: the name --only accepts, and the function that measures it and adds its
// rows.
struct Section {
    const char* name;
    void (*add)(Setup&, Table&);
};

// The sections run in this order when --only is absent. A name changed here must be changed in
// USAGE as well.
constexpr Section SECTIONS[] = {{"link", addLinkRows},
                                {"scans", addScanRows},
                                {"finds", addFindRows},
                                {"readers", addReaderRows},
                                {"confman", addConfmanRows},
                                {"j6db-index-check", addIndexCheckRows},
                                {"j6db-import-export", addJ6dbRows}};

std::string processorName() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("model name")) {
            // The value follows a colon and one space, hence the 2. The first processor's entry is
            // enough.
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown processor";
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string oneMinute;
    in >> oneMinute;
    // If the file can't be opened or is empty, the extraction fails and the stream tests false.
    return in ? oneMinute : "unknown";
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    // gmtime matches the UTC written into the format, so the stamp doesn't depend on the local
    // time zone.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

// Writes a database and its three scripts for each distinct size and records them in
// setup.databases, where the sections look them up by size. It must therefore finish before any
// section runs.
bool prepare(Setup& setup) {
    std::filesystem::create_directories(setup.work);
    std::vector<int> sizes = setup.scanSizes;
    sizes.push_back(setup.findSize);
    sizes.push_back(setup.readerSize);
    for (int size : sizes) {
        // Sizes may repeat: the full run lists 1000, 10000, 65535, 65535 and 3000, which makes
        // four databases, and the smoke run's 100, 400, 400 and 100 make two.
        if (setup.databases.contains(size)) {
            continue;
        }
        const std::string directory = setup.file("db" + std::to_string(size));
        std::filesystem::create_directories(directory);
        BenchDatabase db;
        // The order matters: writeBenchDatabase fills db, whose name and keys the script writers
        // and their file names use. The first failure stops the chain.
        if (!writeBenchDatabase(directory, size, db) ||
            !writeScanScript(db, setup.file("scan-" + db.name + ".j6")) ||
            !writeFindScript(db, setup.finds, setup.file("find-" + db.name + ".j6")) ||
            !writeOpenCloseScript(db, setup.file("open-close-" + db.name + ".j6"))) {
            std::cerr << "bench_table: cannot write the database files in " << directory << "\n";
            return false;
        }
        // db is moved from here, so the scripts have to be written before this.
        setup.databases.emplace(size, std::move(db));
    }
    return true;
}

} // namespace

namespace benchtable {

ProcessPlan Setup::j6host(const BenchDatabase& db, const std::string& script) const {
    // The program starts in the database's directory, so a relative script path would be looked up
    // there.
    return ProcessPlan{{programs + "/j6host", script}, db.directory, {}, {}};
}

ProcessPlan Setup::node(const std::string& script, const std::vector<std::string>& args) const {
    ProcessPlan plan{{"/usr/bin/node", npm + "/" + script}, npm, {}, {}};
    plan.argv.insert(plan.argv.end(), args.begin(), args.end());
    return plan;
}

} // namespace benchtable

int main(int argc, char** argv) {
    Setup setup;
    std::string build = "as configured";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches no branch that needs one and ends up as
        // "unknown or incomplete".
        const bool hasValue = i + 1 < argc;
        if (arg == "--programs" && hasValue) {
            setup.programs = argv[++i];
        } else if (arg == "--bench-programs" && hasValue) {
            setup.benchPrograms = argv[++i];
        } else if (arg == "--work" && hasValue) {
            setup.work = argv[++i];
        } else if (arg == "--npm" && hasValue) {
            setup.npm = argv[++i];
        } else if (arg == "--runs" && hasValue) {
            // atoi gives 0 for text that isn't a number; the lower bound turns that, and negative
            // counts, into one run.
            setup.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--build" && hasValue) {
            build = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only = argv[++i];
        } else if (arg == "--smoke") {
            setup.smoke = true;
        } else if (arg == "--help") {
            std::cout << USAGE;
            return 0;
        } else {
            std::cerr << "bench_table: unknown or incomplete option \"" << arg << "\"\n" << USAGE;
            return 2;
        }
    }
    const bool known = std::any_of(std::begin(SECTIONS), std::end(SECTIONS),
                                   [&only](const Section& s) { return only == s.name; });
    // --npm may be left out; the other three directories are required. An unknown --only name is
    // refused here, before anything is generated, instead of giving an empty table.
    if (setup.programs.empty() || setup.benchPrograms.empty() || setup.work.empty() ||
        (!only.empty() && !known)) {
        std::cerr << USAGE;
        return 2;
    }
    // The programs run in directories of their own.
    for (std::string* path : {&setup.programs, &setup.benchPrograms, &setup.work, &setup.npm}) {
        // Only --npm can still be empty here. It stays empty, so that it still reads as not given.
        if (!path->empty()) {
            *path = std::filesystem::absolute(*path).lexically_normal().string();
        }
    }
    if (setup.smoke) {
        // Set after the options are read, so --smoke overrides --runs whichever comes first.
        setup.runs = 1;
        setup.scanSizes = {100, 400};
        setup.findSize = 400;
        setup.finds = 50;
        setup.readerSize = 100;
    } else {
        // 65535 is the most records writeBenchDatabase takes.
        setup.scanSizes = {1000, 10000, 65535};
        setup.findSize = 65535;
        setup.finds = 10000;
        setup.readerSize = 3000;
    }
    // Read before the databases are generated, so that the figure shows how busy the machine was
    // without this program's own work.
    const std::string loadAtStart = loadAverage();
    if (!prepare(setup)) {
        return 1;
    }

    Table table;
    for (const Section& section : SECTIONS) {
        if (only.empty() || only == section.name) {
            section.add(setup, table);
        }
    }

    utsname system{};
    ::uname(&system);
    // Printed only after the sections have run, so the time shown is that of the end of the
    // measurements, while the load average is from the start.
    std::cout << "Measured " << today() << " on " << processorName() << ", "
              << std::thread::hardware_concurrency() << " processors, Linux " << system.release
              << "; build " << build << "; load average " << loadAtStart
              << " at the start (1 minute)"
              << ".\n"
              << "Each figure is a median; a whole-process figure is the median of " << setup.runs
              << " runs (after one unmeasured run). Each ratio is the median of the ratios of "
                 "figures measured one right after the other in this run.\n\n";
    table.print(std::cout);
    // A failed row doesn't stop the table from being printed, but the exit status is 1. Usage
    // errors give 2.
    return table.failures() == 0 ? 0 : 1;
}
