// j6db import and export, whole process each, on the largest generated
// database: the import of its CSV against sqlite3 importing the same CSV,
// and the export in key order (through the index, keys scattered over the
// file) against the export in file order.
#include "bench/table/process_comparison.h"
#include "bench/table/samples.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

#include <filesystem>

namespace benchtable {

void addJ6dbRows(Setup& setup, Table& table) {
    const BenchDatabase& db = setup.databases.at(setup.findSize);
    table.section("j6db import and export, " + count(db.records) + " records");
    const std::string j6db = setup.programs + "/j6db";
    if (!std::filesystem::exists(j6db)) {
        table.unavailable("j6db import", j6db + " is not built");
        return;
    }
    // The CSV both imports read, made once by the export (not timed).
    const std::string csv = setup.file(db.name + "-rows.csv");
    if (runTimed(ProcessPlan{{j6db, "export", db.name}, db.directory, {}, csv}).exitStatus != 0) {
        table.failed("j6db import", "the CSV could not be made");
        return;
    }
    const ProcessPlan import{
        {j6db, "import", csv, "-o", setup.file("IMPORTED.DBF"), "--like", db.name},
        db.directory,
        {},
        {}};
    if (!std::filesystem::exists(SQLITE)) {
        table.unavailable("j6db import", std::string(SQLITE) + " is not installed");
    } else {
        // Each round drops the table the round before made, so that every
        // import starts from an empty database file.
        const std::string sqlite = setup.file("imported.sqlite");
        std::filesystem::remove(sqlite);
        const ProcessPlan sqliteImport{
            {SQLITE, sqlite, "DROP TABLE IF EXISTS t", ".import --csv " + csv + " t"}, {}, {}, {}};
        compareProcesses(setup, table, "j6db import of the CSV, whole process", import,
                         "sqlite3 .import of it", sqliteImport, 1.0, "faster (below 1x)");
    }

    const ProcessPlan keyOrder{{j6db, "export", db.name, db.indexName}, db.directory, {}, {}};
    const ProcessPlan fileOrder{{j6db, "export", db.name}, db.directory, {}, {}};
    compareProcesses(setup, table, "j6db export in key order (CSV), whole process", keyOrder,
                     "the same in file order", fileOrder, 1.2, "within 1.2x");
}

} // namespace benchtable
