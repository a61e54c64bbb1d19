/*
 * Times the dbase library by direct calls within this process. timeLibrary walks the database
 * twice in key order, without and with reading the records, and then may look up random prefixes.
 * Each of these opens the database anew and closes it after the clock has stopped, so neither
 * opening nor closing is in the figures.
 */
#include "bench/table/library_timing.h"

#include "dbase/database.h"

#include <chrono>
#include <cstdio>

namespace benchtable {

namespace {

using Clock = std::chrono::steady_clock;

// Returns an open control that the caller must hand to closeDatabase, or null, in which case the
// control has already been freed here.
dbase::DatabaseControl* openDatabase(const BenchDatabase& db) {
    dbase::DatabaseControl* control = nullptr;
    if (!dbase::db_create(&control)) {
        dbase::db_free(control);
        return nullptr;
    }
    std::snprintf(control->m_data_name, sizeof control->m_data_name, "%s/%s.DBF",
                  db.directory.c_str(), db.name.c_str());
    std::snprintf(control->m_index_name, sizeof control->m_index_name, "%s/%s.NDX",
                  db.directory.c_str(), db.indexName.c_str());
    control->m_use_index = 1;
    control->m_mem_reserve = dbase::DEFAULT_MEM_RESERVE;
    if (!dbase::db_open(control)) {
        dbase::db_free(control);
        return nullptr;
    }
    return control;
}

void closeDatabase(dbase::DatabaseControl* control) {
    dbase::db_close(control);
    dbase::db_free(control);
}

// Seconds per record of one whole walk; negative when it was not whole.
double walk(const BenchDatabase& db, bool read) {
    dbase::DatabaseControl* control = openDatabase(db);
    if (control == nullptr) {
        return -1;
    }
    int steps = 0;
    const auto start = Clock::now();
    // A record number of 0 ends the walk. The break skips the increment, so a failed read leaves
    // the count short: if the 400th read fails, steps is 399, which doesn't match db.records, and
    // the result is -1.
    for (std::uint16_t recno; (recno = dbase::ndx_skip(control)) != 0; ++steps) {
        if (read && !dbase::db_read(control, recno)) {
            break;
        }
    }
    const std::chrono::duration<double> spent = Clock::now() - start;
    closeDatabase(control);
    return steps == db.records ? spent.count() / steps : -1;
}

} // namespace

LibraryTimes timeLibrary(const BenchDatabase& db, int finds) {
    LibraryTimes times;
    times.step = walk(db, false);
    times.stepAndRead = walk(db, true);
    // An early return leaves ok false, which tells the caller not to use the figures.
    if (times.step < 0 || times.stepAndRead < 0) {
        return times;
    }
    if (finds > 0) {
        const std::vector<std::string> prefixes = randomPrefixes(db, finds);
        dbase::DatabaseControl* control = openDatabase(db);
        if (control == nullptr) {
            return times;
        }
        int found = 0;
        const auto start = Clock::now();
        for (const std::string& prefix : prefixes) {
            // The comparison adds 1 for each hit. The prefixes come from keys in the database, so
            // fewer hits than finds means a lookup failed.
            found += dbase::ndx_find(control, dbase::ndxRoot(control), prefix.c_str()) != 0;
        }
        const std::chrono::duration<double> spent = Clock::now() - start;
        closeDatabase(control);
        if (found != finds) {
            return times;
        }
        times.find = spent.count() / finds;
    }
    times.ok = true;
    return times;
}

} // namespace benchtable
