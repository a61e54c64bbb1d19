// Key-order scans and finds through j6host, whole process, with the index
// reads they make and the memory they take; and the library alone.
#include "bench/table/cpu_pair.h"
#include "bench/table/index_reads.h"
#include "bench/table/library_timing.h"
#include "bench/table/link_round_trip.h"
#include "bench/table/samples.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <string>

namespace benchtable {

namespace {

// The count and its unit as every row label here words them, so rows about the same database read
// alike.
std::string records(int n) {
    return count(n) + " records";
}

// Lines that answer "ok" in j6host's output: the open, the close and each
// served skip or find.
int answeredOk(const std::string& outputPath) {
    // The whole output is read back into memory and searched for the exact answer line, newline
    // included, so a line with another slot, type or text adds nothing to the count.
    const std::vector<std::uint8_t> bytes = test_support::readFile(outputPath);
    const std::string text(bytes.begin(), bytes.end());
    const std::string ok = "slot 1, type 4: \"ok\"\n";
    int found = 0;
    for (std::size_t at = text.find(ok); at != std::string::npos; at = text.find(ok, at + 1)) {
        ++found;
    }
    return found;
}

// Adds two rows from a single traced run of the scan: bytes read against the size of the index
// file, and read calls against its number of nodes. Only the bytes carry a goal. With an index of
// 1,000,000 bytes, up to 1,010,000 read bytes meet it, which leaves room for little beyond one
// pass over the file.
void addIndexReadRows(Setup& setup, Table& table, const BenchDatabase& db,
                      const ProcessPlan& scan) {
    if (!indexReadsCanBeCounted()) {
        table.unavailable("index reads, " + records(db.records), "strace is not installed");
        return;
    }
    const IndexReads reads = countIndexReads(scan, setup.work);
    if (!reads.ok) {
        table.failed("index reads, " + records(db.records), reads.error);
        return;
    }
    const double bytesRatio = static_cast<double>(reads.bytes) / static_cast<double>(db.indexBytes);
    table.add({"index bytes read in the scan, " + records(db.records), byteCount(reads.bytes),
               "the index file, " + byteCount(static_cast<long long>(db.indexBytes)),
               ratio(bytesRatio), atMost(bytesRatio, 1.01, "at most the file + 1%")});
    // A ratio of 1.0 here means as many read calls as the index has nodes. It has no goal and is
    // shown for information.
    table.add({"index reads in the scan, " + records(db.records),
               count(static_cast<double>(reads.calls)),
               "index nodes, " + count(db.indexNodes) + " (depth " + std::to_string(db.depth) + ")",
               ratio(static_cast<double>(reads.calls) / db.indexNodes),
               {}});
}

// Runs the scan once more under watch and reports the peaks of dbaux and j6host side by side. The
// goal applies to dbaux alone, and only when withGoal is set; otherwise the row is informative.
void addMemoryRow(Setup& setup, Table& table, const BenchDatabase& db, const std::string& script,
                  bool withGoal) {
    // The plan is built afresh with its output sent to a file, because the answers have to be
    // counted afterwards and an empty output would go to /dev/null.
    ProcessPlan watched = setup.j6host(db, script);
    watched.output = setup.file("scan-" + db.name + ".out");
    const WatchedRun run = runWatched(watched);
    const std::string measure = "peak resident memory, scan of " + records(db.records);
    if (!run.error.empty() || run.exitStatus != 0) {
        table.failed(measure, run.error.empty()
                                  ? "j6host ended with status " + std::to_string(run.exitStatus)
                                  : run.error);
        return;
    }
    // A peak counts only if the scan did all its work. The open and the close answer too, so a
    // database of 1,000 records must give 1,002 ok lines.
    if (answeredOk(watched.output) != db.records + 2) {
        table.failed(measure, "the scan did not answer every record");
        return;
    }
    const long dbaux = peakOf(run, "dbaux");
    // Peaks are in KiB, so the limit of 8 * 1024 is 8 MiB.
    table.add(
        {measure + ": dbaux / j6host", mebibytes(dbaux) + " / " + mebibytes(peakOf(run, "j6host")),
         "", "",
         withGoal ? below(static_cast<double>(dbaux), 8 * 1024, "dbaux under 8 MiB") : Goal{}});
}

// Seconds of a skip and a read through the link, timed as the link rows time
// them (the two sides pinned to two processors): the median of several
// measures of `pairs` each. Negative, with the reason in error, when the
// link could not be measured.
double timeSkipAndRead(const std::string& dbauxPath, const BenchDatabase& db, int pairs,
                       std::string& error) {
    const CpuPair cpus;
    LinkRoundTrip link(dbauxPath, db);
    // The peer is pinned only when the link came up and this side is pinned itself. A link that
    // failed to start passes by here, skips the loop below and is reported by the check after it.
    if (link.error().empty() && cpus.pinned() && !cpus.pinToOther(link.dbaux())) {
        error = "the other side could not be pinned";
        return -1;
    }
    std::vector<double> times;
    // Stops at the first link error. The figure pushed by a failing measure does no harm, since
    // the error check below returns before the median is taken. Without errors the result is the
    // fourth smallest of seven sums.
    for (int i = 0; i < 7 && link.error().empty(); ++i) {
        const LinkRoundTrip::Times t = link.measure(pairs);
        times.push_back(t.skip + t.read);
    }
    if (!link.error().empty()) {
        error = link.error();
        return -1;
    }
    return median(times);
}

// The whole-process scan set against the requests it is made of: what
// j6host adds to each record's skip and read (reading and parsing the two
// script lines, printing the two outcomes) shows in the ratio. Each scan is
// followed at once by its yardstick, so both see the same machine.
void addAgainstRoundTripRow(Setup& setup, Table& table, const ProcessPlan& scan,
                            const BenchDatabase& scanned) {
    const BenchDatabase& linkDb = setup.databases.at(setup.scanSizes.front());
    // The number of pairs is capped at the records of the first scan size, the database the link
    // is timed on, whatever size the scan itself has.
    const int pairs = std::min(linkDb.records, setup.smoke ? 50 : 1000);
    const std::string measure =
        "scan of " + records(scanned.records) + " through j6host, whole process: per record";
    std::vector<double> perRecord;
    std::vector<double> skipAndRead;
    // Round -1 is a warm-up: both sides run and must succeed, but their times are dropped. With
    // setup.runs at 5 there are six passes and five kept pairs.
    for (int round = -1; round < setup.runs; ++round) {
        const TimedRun run = runTimed(scan);
        if (run.exitStatus != 0) {
            table.failed(measure, "j6host ended with status " + std::to_string(run.exitStatus));
            return;
        }
        std::string error;
        const double pair = timeSkipAndRead(setup.programs + "/dbaux", linkDb, pairs, error);
        if (pair < 0) {
            table.failed(measure, error);
            return;
        }
        if (round >= 0) {
            // Both lists grow together, so entry r of each comes from the same round, which
            // pairedRatio depends on. A scan of 0.5 s over 100,000 records enters as 5 us.
            perRecord.push_back(run.seconds / scanned.records);
            skipAndRead.push_back(pair);
        }
    }
    const double perPair = pairedRatio(perRecord, skipAndRead);
    // The goal is left out in a smoke run, which times at most 50 pairs per measure.
    table.add({measure, duration(median(perRecord)),
               "request round trips of a skip and a read (twice the per-request row), " +
                   duration(median(skipAndRead)),
               ratio(perPair), setup.smoke ? Goal{} : atMost(perPair, 1.3, "at most 1.3x")});
}

} // namespace

// Times the scans of all sizes together, then the library on the same databases, and writes the
// rows size by size. The index i means the same size in scans, rounds.seconds, perRecord, library
// and setup.scanSizes, so these must stay in step. scanSizes must not be empty, and its first and
// last entries are taken as the smallest and largest.
void addScanRows(Setup& setup, Table& table) {
    table.section("Key-order scans: open, skip and read of every record, close");
    std::vector<ProcessPlan> scans;
    for (int size : setup.scanSizes) {
        const BenchDatabase& db = setup.databases.at(size);
        scans.push_back(setup.j6host(db, setup.file("scan-" + db.name + ".j6")));
    }
    // All sizes go through the same rounds, so a large scan can later be paired with the first
    // size's scan of the same round.
    const Rounds rounds = runRounds(scans, setup.runs);
    if (!rounds.error.empty()) {
        table.failed("key-order scans", rounds.error);
        return;
    }
    // Dividing by the record count makes sizes comparable: 0.02 s for 10,000 records and 0.2 s for
    // 100,000 are both 2 us per record.
    std::vector<std::vector<double>> perRecord;
    for (std::size_t i = 0; i < scans.size(); ++i) {
        perRecord.emplace_back();
        for (double seconds : rounds.seconds[i]) {
            perRecord.back().push_back(seconds / setup.scanSizes[i]);
        }
    }

    std::vector<LibraryTimes> library;
    for (int size : setup.scanSizes) {
        // No finds are asked for, as the rows below use only the step and read figures.
        library.push_back(timeLibrary(setup.databases.at(size), 0));
    }

    const int smallest = setup.scanSizes.front();
    const int largest = setup.scanSizes.back();
    for (std::size_t i = 0; i < scans.size(); ++i) {
        const int size = setup.scanSizes[i];
        const BenchDatabase& db = setup.databases.at(size);
        const std::string measure =
            "scan of " + records(size) + " through j6host, whole process: per record";
        // The first size has no smaller one to be set against, so its yardstick is the library
        // alone. The ratio stays blank when the library gave no positive time to divide by.
        if (i == 0) {
            const double whole = median(perRecord[i]);
            table.add({measure,
                       duration(whole),
                       "library alone, step and read, " + duration(library[i].stepAndRead),
                       library[i].stepAndRead > 0 ? ratio(whole / library[i].stepAndRead) : "",
                       {}});
        } else {
            // Near 1.0 when the cost per record does not grow with the file: 2.2 us against 2.0 us
            // gives 1.1. Sizes between the first and the largest show the ratio without a goal.
            const double flatness = pairedRatio(perRecord[i], perRecord[0]);
            table.add({measure, duration(median(perRecord[i])),
                       "the same at " + count(smallest) + ", " + duration(median(perRecord[0])),
                       ratio(flatness),
                       size == largest ? atMost(flatness, 1.2, "at most 1.2x") : Goal{}});
        }
        // The absolute limit and the comparison with link round trips are made for the largest
        // size only.
        if (size == largest) {
            const double whole = median(rounds.seconds[i]);
            table.add({"scan of " + records(size) + " through j6host, whole process",
                       duration(whole), "", "",
                       setup.smoke ? Goal{} : below(whole, 0.5, "under 0.5 s")});
            addAgainstRoundTripRow(setup, table, scans[i], db);
        }
        addIndexReadRows(setup, table, db, scans[i]);
        // The script path is taken from the end of the plan's arguments, so the script has to
        // remain the last argument that setup.j6host puts there.
        addMemoryRow(setup, table, db, scans[i].argv.back(), size == largest);
    }

    for (std::size_t i = 0; i < library.size(); ++i) {
        // Checked before sizes are skipped, so an incomplete walk is reported for a middle size
        // too, although only the first and last sizes get a row.
        if (!library[i].ok) {
            table.failed("library alone, " + records(setup.scanSizes[i]), "a walk was not whole");
            continue;
        }
        if (i != 0 && i + 1 != library.size()) {
            continue;
        }
        const std::string measure = "library alone, " + records(setup.scanSizes[i]) + ": per step";
        table.add(
            {measure, duration(library[i].step),
             i == 0 ? "" : "the same at " + count(smallest) + ", " + duration(library[0].step),
             i == 0 ? "" : ratio(library[i].step / library[0].step),
             below(library[i].step, 0.2e-6, "under 0.2 us")});
    }
}

// Isolates the cost of a find by running two scripts, one with the finds and one that only opens
// and closes, and subtracting the second from the first. The same subtraction serves for the times
// and for the index reads.
void addFindRows(Setup& setup, Table& table) {
    const BenchDatabase& db = setup.databases.at(setup.findSize);
    table.section(count(setup.finds) + " finds of random prefixes, " + records(db.records));
    const ProcessPlan finds = setup.j6host(db, setup.file("find-" + db.name + ".j6"));
    const ProcessPlan openClose = setup.j6host(db, setup.file("open-close-" + db.name + ".j6"));
    const Rounds rounds = runRounds({finds, openClose}, setup.runs);
    if (!rounds.error.empty()) {
        table.failed("finds", rounds.error);
        return;
    }
    std::vector<double> perFind;
    for (std::size_t r = 0; r < rounds.seconds[0].size(); ++r) {
        // Subtracted within a round, before the median, so both runs saw similar conditions. With
        // 1,000 finds, 0.030 s less 0.010 s gives 20 us per find.
        perFind.push_back((rounds.seconds[0][r] - rounds.seconds[1][r]) / setup.finds);
    }
    const double find = median(perFind);
    table.add({"find through j6host, whole process less its open and close: per find",
               duration(find),
               "spinning futex ping-pong, " + duration(setup.futexRoundTrip),
               setup.futexRoundTrip > 0 ? ratio(find / setup.futexRoundTrip) : "",
               {}});
    // A missed find fails only this row; the index reads below are still counted.
    const LibraryTimes library = timeLibrary(db, setup.finds);
    if (library.ok) {
        table.add({"library alone: per find", duration(library.find), "", "", {}});
    } else {
        table.failed("library alone: per find", "a find missed");
    }

    if (!indexReadsCanBeCounted()) {
        table.unavailable("index reads per find", "strace is not installed");
        return;
    }
    const IndexReads withFinds = countIndexReads(finds, setup.work);
    const IndexReads without = countIndexReads(openClose, setup.work);
    if (!withFinds.ok || !without.ok) {
        table.failed("index reads per find", withFinds.ok ? without.error : withFinds.error);
        return;
    }
    // Reads made by the open and close cancel out. For 1,000 finds, 4,010 calls less 10 is 4 per
    // find, and at depth 4 that is 1.0 per level, just within the goal.
    const double perFindReads = static_cast<double>(withFinds.calls - without.calls) / setup.finds;
    const double perLevel = perFindReads / db.depth;
    table.add({"index reads per find", count(perFindReads),
               "the index's depth, " + std::to_string(db.depth), ratio(perLevel),
               atMost(perLevel, 1.0, "at most one node a level")});
}

} // namespace benchtable
