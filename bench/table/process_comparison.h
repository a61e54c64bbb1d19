// A row that times one of our programs against a yardstick program, each a
// whole process, in paired rounds.
#pragma once

#include "bench/table/process_run.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

#include <string>

namespace benchtable {

inline constexpr char SQLITE[] = "/usr/bin/sqlite3";

// Adds the row `name`: ours against `other`, their paired ratio held to
// `goal` (described by `goalText`), or the failure of either run.
void compareProcesses(const Setup& setup, Table& table, const std::string& name,
                      const ProcessPlan& ours, const std::string& otherName,
                      const ProcessPlan& other, double goal, const std::string& goalText);

} // namespace benchtable
