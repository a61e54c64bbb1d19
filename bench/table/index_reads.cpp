/*
 * Counts the read calls a program makes on index files, and the bytes they return, by running it
 * under strace and parsing the trace. countIndexReads puts the strace command in front of the
 * plan's own, runs it, and passes each line of each trace file to countLine, which adds to one
 * IndexReads. The totals count only when ok is set; otherwise error says why.
 */
#include "bench/table/index_reads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace benchtable {

namespace {

constexpr const char* STRACE = "/usr/bin/strace";

bool endsWithIndexName(std::string path) {
    // Upper case makes the test accept .ndx as well; path is a copy, so the caller's string stays
    // as it was.
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return path.ends_with(".NDX");
}

// Adds one trace line: NAME(FD</path>, ...) = RESULT
void countLine(const std::string& line, IndexReads& reads) {
    const std::size_t open = line.find("(");
    const std::size_t pathStart = line.find('<');
    const std::size_t pathEnd = line.find('>', pathStart);
    // Searched from the end, because the result is the last thing on the line.
    const std::size_t result = line.rfind(") = ");
    if (open == std::string::npos || pathStart == std::string::npos ||
        pathEnd == std::string::npos || result == std::string::npos || pathStart < open) {
        return;
    }
    if (!endsWithIndexName(line.substr(pathStart + 1, pathEnd - pathStart - 1))) {
        return;
    }
    // The 4 skips ") = ". A line ending in ") = 512" adds one call and 512 bytes; a failed read
    // gives -1 and an end of file 0, which add a call but no bytes.
    const long long got = std::atoll(line.c_str() + result + 4);
    ++reads.calls;
    if (got > 0) {
        reads.bytes += got;
    }
}

} // namespace

bool indexReadsCanBeCounted() {
    return std::filesystem::exists(STRACE);
}

IndexReads countIndexReads(const ProcessPlan& plan, const std::string& scratchDirectory) {
    IndexReads reads;
    const std::filesystem::path traces = std::filesystem::path(scratchDirectory) / "traces";
    std::error_code ignored;
    // Traces left from an earlier run would be added to this one's totals, since every file in the
    // directory is read.
    std::filesystem::remove_all(traces, ignored);
    std::filesystem::create_directories(traces, ignored);

    ProcessPlan traced = plan;
    // With -ff each process gets a trace file of its own, so lines of different processes do not
    // mix. -y prints the path behind each descriptor, which countLine relies on, and -s 0 keeps
    // the data read out of the lines.
    traced.argv = {STRACE, "-f",
                   "-ff",  "-qq",
                   "-o",   (traces / "t").string(),
                   "-s",   "0",
                   "-y",   "--seccomp-bpf",
                   "-e",   "trace=read,pread64,readv,preadv,preadv2",
                   "-e",   "signal=none",
                   "--"};
    traced.argv.insert(traced.argv.end(), plan.argv.begin(), plan.argv.end());
    const TimedRun run = runTimed(traced);
    // strace passes on the exit status of the program it runs, so a failure of either ends up
    // here.
    if (run.exitStatus != 0) {
        reads.error = "the traced run ended with status " + std::to_string(run.exitStatus);
        return reads;
    }
    for (const auto& file : std::filesystem::directory_iterator(traces)) {
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            countLine(line, reads);
        }
    }
    std::filesystem::remove_all(traces, ignored);
    reads.ok = true;
    return reads;
}

} // namespace benchtable
