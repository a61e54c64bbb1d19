// j6db index and j6db check, whole process each, on the largest generated
// database: the index build against sqlite3 building an index on the same
// column of the same records, and the check against cat reading both files.
#include "bench/table/process_comparison.h"
#include "bench/table/samples.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

#include <filesystem>

namespace benchtable {

namespace {

// The records in an SQLite file of one table t, made once by the export and
// sqlite3's CSV import (not timed). Empty when it cannot be made.
std::string sqliteCopy(const Setup& setup, const BenchDatabase& db, const std::string& j6db) {
    const std::string csv = setup.file(db.name + ".csv");
    const std::string sqlite = setup.file(db.name + ".sqlite");
    std::filesystem::remove(sqlite);
    ProcessPlan exported{{j6db, "export", db.name}, db.directory, {}, csv};
    ProcessPlan imported{{SQLITE, sqlite, ".import --csv " + csv + " t"}, {}, {}, {}};
    if (runTimed(exported).exitStatus != 0 || runTimed(imported).exitStatus != 0) {
        return "";
    }
    return sqlite;
}

} // namespace

void addIndexCheckRows(Setup& setup, Table& table) {
    const BenchDatabase& db = setup.databases.at(setup.findSize);
    table.section("j6db index and check, " + count(db.records) + " records");
    const std::string j6db = setup.programs + "/j6db";
    if (!std::filesystem::exists(j6db)) {
        table.unavailable("j6db index", j6db + " is not built");
        return;
    }
    const ProcessPlan index{
        {j6db, "index", db.name, "BENCHX", "--on", "KEY"}, db.directory, {}, {}};
    if (!std::filesystem::exists(SQLITE)) {
        table.unavailable("j6db index", std::string(SQLITE) + " is not installed");
    } else if (const std::string sqlite = sqliteCopy(setup, db, j6db); sqlite.empty()) {
        table.failed("j6db index", "the records could not be put into SQLite");
    } else {
        // Each round drops the index the round before made; an empty DROP
        // costs SQLite next to nothing.
        const ProcessPlan create{
            {SQLITE, sqlite, "DROP INDEX IF EXISTS k; CREATE INDEX k ON t(KEY);"}, {}, {}, {}};
        compareProcesses(setup, table, "j6db index on KEY, whole process", index,
                         "sqlite3 CREATE INDEX on KEY", create, 1.0, "faster (below 1x)");
    }

    const ProcessPlan check{{j6db, "check", db.name, db.indexName}, db.directory, {}, {}};
    const ProcessPlan cat{
        {"/bin/cat", db.name + ".DBF", db.indexName + ".NDX"}, db.directory, {}, {}};
    compareProcesses(setup, table, "j6db check of the data and its index, whole process", check,
                     "cat of both files", cat, 3.0, "within 3x");
}

} // namespace benchtable
