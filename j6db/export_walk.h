// The walk: every record of the plan, in file order or in key order through
// the index, read as stored, turned into cells and handed to the writer;
// the output is committed after each record.
#pragma once

#include "j6db/database_pair.h"
#include "j6db/export_plan.h"
#include "j6db/failure.h"
#include "j6db/key_check.h"
#include "j6db/output.h"
#include "j6db/record_writer.h"

#include <cstdio>
#include <optional>

namespace j6db {

// nullopt when every record was written and the output flushed. Otherwise
// why the walk stopped; the output then holds the whole records written
// before, the writer's closing text missing (a JSON array stays unclosed).
//
// In key order (without --find) the index must list every record once:
// an entry for no record, a record listed twice, or a record left out is
// damage, for an export that claims every record must not miss one.
// Warnings about single fields (a number field that holds no number) go to
// `warnings`, one a line. In key order, keys (when given) compares each
// entry's key with its record.
std::optional<Failure> exportRecords(const Database& database, const ExportPlan& plan,
                                     RecordWriter& writer, Output& out,
                                     std::FILE* warnings = stderr, KeyCheck* keys = nullptr);

} // namespace j6db
