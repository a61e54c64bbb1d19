// The database library alone, in this process, without the link: the
// figures the link's own cost is set against.
#pragma once

#include "bench/table/bench_database.h"

namespace benchtable {

struct LibraryTimes {
    bool ok = false;
    double step = 0;        // seconds per step of a whole key-order walk
    double stepAndRead = 0; // seconds per step with a read of the record
    double find = 0;        // seconds per find of a random prefix (0 unless asked)
};

// One walk of the database with steps only, one with a read of each record,
// and `finds` finds of the prefixes writeFindScript sends.
LibraryTimes timeLibrary(const BenchDatabase& db, int finds);

} // namespace benchtable
