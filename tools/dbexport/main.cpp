// dbexport: a dBASE II database to CSV, JSON or JSON lines on standard
// output (options.cpp tells the command line, man/dbexport.1 the whole).
#include "tools/dbexport/database_files.h"
#include "tools/dbexport/export_plan.h"
#include "tools/dbexport/export_walk.h"
#include "tools/dbexport/fatal_report.h"
#include "tools/dbexport/header_info.h"
#include "tools/dbexport/options.h"
#include "tools/dbexport/output.h"
#include "tools/dbexport/record_writer.h"

#include <cstdio>
#include <unistd.h>

namespace {

using namespace dbexport;

// Reports on stderr, so that standard output holds nothing but the export, and hands back the
// failure's own status for the caller to return. Only a usage error adds the pointer to --help.
int fail(const Failure& failure) {
    std::fprintf(stderr, "dbexport: %s\n", failure.message.c_str());
    if (failure.status == kExitUsage) {
        std::fputs("Try 'dbexport --help' for more information.\n", stderr);
    }
    return failure.status;
}

// Each step returns at its first failure, so a later one can count on an opened database and a
// finished plan.
int run(const Options& options) {
    Database database;
    Output out(STDOUT_FILENO);
    // Set before the open: a reverse index is refused there by a fatal report.
    route_fatal_reports(options.index ? with_extension(*options.index, ".NDX") : "", &out);
    if (std::optional<Failure> refused = database.open(options.database, options.index)) {
        return fail(*refused);
    }
    if (options.info) {
        const std::optional<Failure> stopped = write_info(database, out);
        return stopped ? fail(*stopped) : kExitDone;
    }
    std::variant<ExportPlan, Failure> plan = plan_export(options, database);
    if (const Failure* failure = std::get_if<Failure>(&plan)) {
        return fail(*failure);
    }
    // The writer appends straight into the text of out, so out has to outlive it; declared
    // earlier, out is destroyed later.
    const std::unique_ptr<RecordWriter> writer = make_writer(options.format, out);
    if (std::optional<Failure> stopped =
            export_records(database, std::get<ExportPlan>(plan), *writer, out)) {
        // The failure may have come in the middle of a record. This drops the text after the last
        // commit and writes the whole records still held; the status comes from the failure
        // however that write ends.
        out.abandon();
        return fail(*stopped);
    }
    return kExitDone;
}

} // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parse_command_line(argc, argv);
    switch (parsed.action) {
    case ParsedCommandLine::kHelp:
        std::fputs(help_text(), stdout);
        // Text put to stdout may still sit in the stdio buffer, so a full disk can show only at
        // the flush, and the status depends on it.
        return std::fflush(stdout) == 0 ? kExitDone : kExitDamaged;
    case ParsedCommandLine::kVersion:
        std::fputs(version_text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? kExitDone : kExitDamaged;
    case ParsedCommandLine::kWrong:
        return fail(Failure{kExitUsage, parsed.wrong});
    case ParsedCommandLine::kRun:
        break;
    }
    return run(parsed.options);
}
