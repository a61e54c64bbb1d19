// j6db export: a dBASE II database to CSV, JSON or JSON lines on standard
// output (export_options.cpp tells the command line).
#include "dbase/db_file.h"
#include "j6db/database_pair.h"
#include "j6db/export_options.h"
#include "j6db/export_plan.h"
#include "j6db/export_walk.h"
#include "j6db/index_failure_report.h"
#include "j6db/output.h"
#include "j6db/record_writer.h"
#include "j6db/sqlite_writer.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace j6db {

namespace {

int fail(const Failure& failure) {
    return reportFailure("export", failure);
}

// Compares device and inode after following links, so two spellings of a path, or a link and its
// target, count as one file. A name that stat cannot resolve, such as an output not there yet,
// makes this false.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The inputs are compared with the target before the walk starts. The walk then fills the writer,
// and the target's name goes to save() last, so a stopped walk or a writer error returns before
// save() is reached.
int exportToSqlite(const Options& options, const Database& database, const ExportPlan& plan,
                   Output& out, KeyCheck* keys) {
    // An existing file is found whatever its letter case, as the inputs are.
    const std::string existing = dbase::existingFileName(options.output->c_str()).value_or("");
    const std::string target = existing.empty() ? *options.output : existing;
    for (const std::string& input : {database.dataName(), database.indexName()}) {
        // An empty name stands for no input here and is passed over.
        if (!input.empty() &&
            sameFile(target, dbase::existingFileName(input.c_str()).value_or(""))) {
            return fail(Failure{EXIT_USAGE, target + " is an input of the export; it is not "
                                                     "written over"});
        }
    }
    const std::unique_ptr<SqliteWriter> writer = makeSqliteWriter(database, plan);
    if (std::optional<Failure> stopped =
            exportRecords(database, plan, *writer, out, stderr, keys)) {
        return fail(*stopped);
    }
    // exportRecords tells why the walk or `out` failed; what went wrong inside the writer has to
    // be asked for separately, and before save().
    if (std::optional<std::string> error = writer->error()) {
        return fail(
            Failure{EXIT_DAMAGED, target + ": the SQLite database cannot be made: " + *error});
    }
    if (std::optional<std::string> error = writer->save(target)) {
        return fail(Failure{EXIT_DAMAGED, target + ": cannot write it: " + *error});
    }
    return EXIT_DONE;
}

// Opens, plans, then walks, and returns at the first failure, so a refused database or plan ends
// before a writer is made. The walk borrows `database`, the plan and `keys`, which all live here
// until it returns.
int exportDatabase(const Options& options) {
    Database database;
    Output out(STDOUT_FILENO);
    // Set before the open: a reverse index is refused there by a fatal report.
    routeFatalReports(options.index ? withExtension(*options.index, ".NDX") : "", &out);
    if (std::optional<Failure> refused = database.open(options.database, options.index)) {
        return fail(*refused);
    }
    std::variant<ExportPlan, Failure> plan = planExport(options, database);
    if (const Failure* failure = std::get_if<Failure>(&plan)) {
        return fail(*failure);
    }
    for (const std::string& warning : std::get<ExportPlan>(plan).warnings) {
        std::fprintf(stderr, "j6db: %s\n", warning.c_str());
    }
    std::optional<KeyCheck> keys;
    // Without an index `keys` stays empty and the walk is given a null pointer. A KeyCheck that
    // cannot compare costs a warning, not the export: it is still passed on and the records are
    // still written.
    if (database.hasIndex()) {
        keys.emplace(database);
        if (!keys->comparing()) {
            std::fprintf(stderr, "j6db: %s: keys not compared: %s\n", database.indexName().c_str(),
                         keys->notComparedReason().c_str());
        }
    }
    if (options.format == Format::SQLITE) {
        const int status = exportToSqlite(options, database, std::get<ExportPlan>(plan), out,
                                          keys ? &*keys : nullptr);
        if (status != EXIT_DONE) {
            return status;
        }
    } else {
        const std::unique_ptr<RecordWriter> writer = makeWriter(options.format, out);
        if (std::optional<Failure> stopped =
                exportRecords(database, std::get<ExportPlan>(plan), *writer, out, stderr,
                              keys ? &*keys : nullptr)) {
            out.abandon();
            const int status = fail(*stopped);
            // True once the walk has got past the column names. If writing those already failed,
            // there are no records for the note to speak of and the failure message stands alone.
            if (out.recordsBegun()) {
                std::fputs(stoppedExportNote(out).c_str(), stderr);
            }
            return status;
        }
    }
    // Known only after the walk, when the records are already out (for SQLite, the file already
    // saved). So a stale index does not hold back output; it shows in this message and in the exit
    // status.
    if (keys && keys->staleCount() > 0) {
        std::fprintf(stderr,
                     "j6db: %s: the index is stale: keys that do not match their records: %u "
                     "(the first: record %u), so the order and --find may be wrong; rebuild "
                     "it with 'j6db index'\n",
                     database.indexName().c_str(), keys->staleCount(), keys->firstStale());
        // trustIndex changes the status from 1 to 0, while the message above is printed either
        // way.
        return options.trustIndex ? EXIT_DONE : EXIT_DAMAGED;
    }
    return EXIT_DONE;
}

} // namespace

int runExport(int argc, char** argv) {
    const ParsedCommandLine parsed = parseExportCommandLine(argc, argv);
    switch (parsed.action) {
    case ParsedCommandLine::HELP:
        return printText(exportHelpText());
    case ParsedCommandLine::VERSION:
        return printText(versionText());
    case ParsedCommandLine::WRONG:
        // Wrapped as a Failure so that a bad command line is reported the same way as a failed
        // export, with exit status 2.
        return fail(Failure{EXIT_USAGE, parsed.wrong});
    case ParsedCommandLine::RUN:
        break;
    }
    return exportDatabase(parsed.options);
}

} // namespace j6db
