// The library ends the program on the few index failures it cannot go on
// from (a node that cannot be read, a reverse index). In j6db such an
// end is one message naming the index file and exit status 1, after the
// whole records written so far.
#pragma once

#include "j6db/output.h"

#include <string>

namespace j6db {

// From now on a fatal report of the library ends j6db so, naming
// indexName; the whole records in out (when given) are written first.
void routeFatalReports(const std::string& indexName, Output* out);

// The message of a fatal report as j6db shows it.
std::string fatalMessage(const char* report);

} // namespace j6db
