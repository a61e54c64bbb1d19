// j6db info: what the headers of a database and its index say, as lines of
// text (header_info.cpp writes them).
#include "common/option_scan.h"
#include "j6db/database_pair.h"
#include "j6db/header_info.h"
#include "j6db/index_failure_report.h"
#include "j6db/output.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace j6db {

namespace {

constexpr const char* HELP = "Usage: j6db info DATABASE [INDEX]\n"
                             "Describe a dBASE II database: its header and fields, and the "
                             "header and shape\n"
                             "of the index INDEX when it is given. The files are only read.\n"
                             "\n"
                             "  --help            show this help and exit\n"
                             "  --version         show the version and exit\n"
                             "\n"
                             "Exit status: 0 when described; 1 when a file cannot be read or "
                             "is damaged;\n"
                             "2 for a wrong command line.\n";

// Gives each failure of this verb the same "info" label, whether it comes from the command line,
// the opening or the writing.
int fail(const Failure& failure) {
    return reportFailure("info", failure);
}

} // namespace

// Settles the command line first, so a wrong one is refused before any file is opened.
int runInfo(int argc, char** argv) {
    static constexpr cli::Option OPTIONS[] = {{"--help"}, {"--version"}};
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {.doubleDashEndsOptions = true});
    std::vector<std::string> names;
    // --help and --version are answered as they are met, the earlier one winning, and before a
    // scan error or the number of names is looked at.
    for (const cli::Word& word : scan.words) {
        if (word.is("--help")) {
            return printText(HELP);
        }
        if (word.is("--version")) {
            return printText(versionText());
        }
        names.push_back(word.text);
    }
    if (scan.error) {
        return fail(Failure{EXIT_USAGE, "unknown option '" + scan.error->word + "'"});
    }
    if (names.empty()) {
        return fail(Failure{EXIT_USAGE, "no DATABASE given"});
    }
    // names[2] is the first word too many, so the message points at it.
    if (names.size() > 2) {
        return fail(Failure{EXIT_USAGE, "too many names: '" + names[2] + "'"});
    }
    // An absent INDEX stays distinct from an empty name; open gets this optional as it is.
    const std::optional<std::string> index =
        names.size() == 2 ? std::optional<std::string>(names[1]) : std::nullopt;
    Database database;
    Output out(STDOUT_FILENO);
    // Set before open, so that a fatal report raised during the opening already names the index
    // and finds the output. The address of out is kept, so no report may come through it after
    // this function has returned.
    routeFatalReports(index ? withExtension(*index, ".NDX") : "", &out);
    if (std::optional<Failure> refused = database.open(names[0], index)) {
        return fail(*refused);
    }
    // An empty result means that the description was written; otherwise the failure decides the
    // exit status.
    const std::optional<Failure> stopped = writeInfo(database, out);
    return stopped ? fail(*stopped) : EXIT_DONE;
}

} // namespace j6db
