// What every section of the table needs: where the programs are, where the
// generated files go, how many runs to make, and the generated databases.
#pragma once

#include "bench/table/bench_database.h"
#include "bench/table/process_run.h"

#include <map>
#include <string>
#include <vector>

namespace benchtable {

struct Setup {
    std::string programs;      // dbaux, j6host, confman
    std::string benchPrograms; // bench_bare_screen
    std::string work;          // generated files
    std::string npm;           // bench/npm, with its node_modules installed
    int runs = 5;              // rounds of each whole-process comparison
    bool smoke = false;        // tiny sizes, one run: only shows that everything starts

    std::vector<int> scanSizes; // record counts of the key-order scans, smallest first
    int findSize = 0;           // the database the finds search
    int finds = 0;
    int readerSize = 0; // the file the general-purpose readers read
    std::map<int, BenchDatabase> databases;

    double futexRoundTrip = 0; // seconds, once the link rows have measured it

    // j6host running script on db, in db's directory.
    ProcessPlan j6host(const BenchDatabase& db, const std::string& script) const;
    // A script of bench/npm run by node with its arguments.
    ProcessPlan node(const std::string& script, const std::vector<std::string>& args) const;
    // The path of a generated file.
    std::string file(const std::string& name) const { return work + "/" + name; }
};

// The sections, in the order the table shows them.
class Table;
void addLinkRows(Setup& setup, Table& table);
void addScanRows(Setup& setup, Table& table);
void addFindRows(Setup& setup, Table& table);
void addReaderRows(Setup& setup, Table& table);
void addConfmanRows(Setup& setup, Table& table);
void addIndexCheckRows(Setup& setup, Table& table);
void addJ6dbRows(Setup& setup, Table& table);

} // namespace benchtable
