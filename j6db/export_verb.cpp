// j6db export: a dBASE II database to CSV, JSON or JSON lines on standard
// output (export_options.cpp tells the command line).
#include "j6db/database_pair.h"
#include "j6db/export_options.h"
#include "j6db/export_plan.h"
#include "j6db/export_walk.h"
#include "j6db/index_failure_report.h"
#include "j6db/output.h"
#include "j6db/record_writer.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace j6db {

namespace {

int fail(const Failure& failure) {
    return reportFailure("export", failure);
}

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
    const std::unique_ptr<RecordWriter> writer = makeWriter(options.format, out);
    std::optional<KeyCheck> keys;
    if (database.hasIndex()) {
        keys.emplace(database);
        if (!keys->comparing()) {
            std::fprintf(stderr, "j6db: %s: keys not compared: %s\n", database.indexName().c_str(),
                         keys->notComparedReason().c_str());
        }
    }
    if (std::optional<Failure> stopped = exportRecords(
            database, std::get<ExportPlan>(plan), *writer, out, stderr, keys ? &*keys : nullptr)) {
        out.abandon();
        const int status = fail(*stopped);
        if (out.recordsBegun()) {
            std::fputs(stoppedExportNote(out).c_str(), stderr);
        }
        return status;
    }
    if (keys && keys->staleCount() > 0) {
        std::fprintf(stderr,
                     "j6db: %s: the index is stale: keys that do not match their records: %u "
                     "(the first: record %u), so the order and --find may be wrong; rebuild "
                     "it with 'j6db index'\n",
                     database.indexName().c_str(), keys->staleCount(), keys->firstStale());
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
        return fail(Failure{EXIT_USAGE, parsed.wrong});
    case ParsedCommandLine::RUN:
        break;
    }
    return exportDatabase(parsed.options);
}

} // namespace j6db
