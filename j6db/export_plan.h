// What an export will do, settled from the options and the open database
// before anything is written: the columns, the order, the text to find, and
// whether the data file can be exported at all.
#pragma once

#include "j6db/database_pair.h"
#include "j6db/export_options.h"
#include "j6db/failure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace j6db {

struct ExportPlan {
    std::vector<std::size_t> fields; // indexes into the field table, in column order
    bool deleted = false;            // deleted records too, with a _deleted column
    bool keepBlanks = false;
    bool keyOrder = false;           // through the index
    std::optional<std::string> find; // the text in code page 437, with keyOrder
    // The column name of every field of the file, by field: its name, or,
    // for a later field whose name an earlier one has (in the file they may
    // differ in letter case only), the name with _2, _3, ... added.
    std::vector<std::string> names;
    std::vector<std::string> warnings; // for standard error, one a line
};

// The plan, or why the command line asks for what cannot be done (exit 2)
// or the data file cannot be exported (exit 1).
std::variant<ExportPlan, Failure> planExport(const Options& options, const Database& database);

} // namespace j6db
