// dbexport: a dBASE II database to CSV, JSON or JSON lines on standard
// output (options.cpp tells the command line, man/dbexport.1 the whole).
#include "dbexport/database_pair.h"
#include "dbexport/export_plan.h"
#include "dbexport/export_walk.h"
#include "dbexport/header_info.h"
#include "dbexport/index_failure_report.h"
#include "dbexport/options.h"
#include "dbexport/output.h"
#include "dbexport/record_writer.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace dbexport;

int fail(const Failure& failure) {
    std::fprintf(stderr, "dbexport: %s\n", failure.message.c_str());
    if (failure.status == EXIT_USAGE) {
        std::fputs("Try 'dbexport --help' for more information.\n", stderr);
    }
    return failure.status;
}

int run(const Options& options) {
    Database database;
    Output out(STDOUT_FILENO);
    // Set before the open: a reverse index is refused there by a fatal report.
    routeFatalReports(options.index ? withExtension(*options.index, ".NDX") : "", &out);
    if (std::optional<Failure> refused = database.open(options.database, options.index)) {
        return fail(*refused);
    }
    if (options.info) {
        const std::optional<Failure> stopped = writeInfo(database, out);
        return stopped ? fail(*stopped) : EXIT_DONE;
    }
    std::variant<ExportPlan, Failure> plan = planExport(options, database);
    if (const Failure* failure = std::get_if<Failure>(&plan)) {
        return fail(*failure);
    }
    const std::unique_ptr<RecordWriter> writer = makeWriter(options.format, out);
    if (std::optional<Failure> stopped =
            exportRecords(database, std::get<ExportPlan>(plan), *writer, out)) {
        out.abandon();
        return fail(*stopped);
    }
    return EXIT_DONE;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which is reported
    // as a failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    switch (parsed.action) {
    case ParsedCommandLine::HELP:
        std::fputs(helpText(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_DAMAGED;
    case ParsedCommandLine::VERSION:
        std::fputs(versionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_DAMAGED;
    case ParsedCommandLine::WRONG:
        return fail(Failure{EXIT_USAGE, parsed.wrong});
    case ParsedCommandLine::RUN:
        break;
    }
    return run(parsed.options);
}
