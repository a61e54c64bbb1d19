// How much of the index a run reads: the run is traced by strace (only its
// read calls stop it) and the calls on files named *.NDX are added up.
#pragma once

#include "bench/table/process_run.h"

#include <string>

namespace benchtable {

struct IndexReads {
    bool ok = false;
    std::string error;
    long long calls = 0; // read calls on the index
    long long bytes = 0; // bytes they returned
};

// Runs plan under strace, its trace files in scratchDirectory.
IndexReads countIndexReads(const ProcessPlan& plan, const std::string& scratchDirectory);

// True when strace can be run here.
bool indexReadsCanBeCounted();

} // namespace benchtable
