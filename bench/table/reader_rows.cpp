// Our programs set against general-purpose readers from the npm registry
// (bench/npm), whole process each, on the same file. A comparison is one
// call of compareWithReader.
#include "bench/table/samples.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"
#include "tests/support/temp_dir.h"

#include <filesystem>

namespace benchtable {

namespace {

struct Contender {
    std::string name; // as the table shows it
    ProcessPlan plan;
};

// The peaks of every process of a watched run, added up.
long totalPeak(const WatchedRun& run) {
    long total = 0;
    for (const ProcessPeak& process : run.processes) {
        total += process.peakKiB;
    }
    return total;
}

// Two rows: the time of ours against the reader's, and the peak memory of
// all our processes against the reader's. speedGoal is the most the time
// ratio may be.
void compareWithReader(const Setup& setup, Table& table, const Contender& ours,
                       const Contender& reader, double speedGoal, const std::string& goalText) {
    const Rounds rounds = runRounds({ours.plan, reader.plan}, setup.runs);
    if (!rounds.error.empty()) {
        table.failed(ours.name, rounds.error);
        return;
    }
    const double speed = pairedRatio(rounds.seconds[0], rounds.seconds[1]);
    table.add({ours.name, duration(median(rounds.seconds[0])),
               reader.name + ", " + duration(median(rounds.seconds[1])), ratio(speed),
               atMost(speed, speedGoal, goalText)});

    const WatchedRun ourRun = runWatched(ours.plan);
    const WatchedRun readerRun = runWatched(reader.plan);
    if (!ourRun.error.empty() || !readerRun.error.empty()) {
        table.failed("peak memory", ourRun.error + readerRun.error);
        return;
    }
    const double memory =
        static_cast<double>(totalPeak(ourRun)) / static_cast<double>(totalPeak(readerRun));
    table.add({"peak resident memory, all processes: " + ours.name, mebibytes(totalPeak(ourRun)),
               reader.name + ", " + mebibytes(totalPeak(readerRun)), ratio(memory),
               atMost(memory, 0.1, "a small fraction (at most 0.1x)")});
}

} // namespace

void addReaderRows(Setup& setup, Table& table) {
    const BenchDatabase& db = setup.databases.at(setup.readerSize);
    const std::string records = count(db.records) + " records";
    table.section("The same " + records + " read by a general-purpose reader");
    if (!std::filesystem::exists(setup.npm + "/node_modules/xlsx")) {
        table.unavailable("xlsx", "the npm packages of " + setup.npm + " are not installed");
        return;
    }
    const std::string dataFile = db.directory + "/" + db.name + ".DBF";
    Contender xlsx{"xlsx, file order, with node", setup.node("read-dbf.js", {dataFile})};

    // The reader must have read every record for the comparison to stand.
    ProcessPlan check = xlsx.plan;
    check.output = setup.file("xlsx-count.out");
    const TimedRun run = runTimed(check);
    const std::vector<std::uint8_t> printed = test_support::readFile(check.output);
    if (run.exitStatus != 0 ||
        std::string(printed.begin(), printed.end()) != std::to_string(db.records) + "\n") {
        table.failed("xlsx", "it did not read " + records);
        return;
    }

    const Contender scan{"key-order scan through j6host, whole process",
                         setup.j6host(db, setup.file("scan-" + db.name + ".j6"))};
    compareWithReader(setup, table, scan, xlsx, 1.0 / 3, "at least 3x faster (at most 0.33x)");
}

} // namespace benchtable
