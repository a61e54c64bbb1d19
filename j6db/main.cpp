// j6db: the dBASE II tool. The first word names the verb (verbs.cpp holds
// the table); man/j6db.1 and docs/j6db.md tell the whole.
#include "j6db/verb_report.h"
#include "j6db/verbs.h"

#include <csignal>
#include <cstring>
#include <string>

namespace {

using namespace j6db;

std::string verbNames() {
    std::string names;
    for (const Verb& verb : verbs()) {
        names += (names.empty() ? "" : ", ") + std::string(verb.name);
    }
    return names;
}

std::string overview() {
    std::string text = "Usage:\n";
    for (const Verb& verb : verbs()) {
        text += "  j6db " + std::string(verb.usage) + "\n";
    }
    text += "  j6db --help | --version\n"
            "The dBASE II tool: checks, indexes, imports and exports dBASE II data files\n"
            "(.DBF) and their indexes (.NDX). 'j6db VERB --help' tells one verb.\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which is reported
    // as a failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        return reportFailure("", Failure{EXIT_USAGE, "no verb given (" + verbNames() + ")"});
    }
    const std::string first = argv[1];
    if (first == "--help") {
        return printText(overview());
    }
    if (first == "--version") {
        return printText(versionText());
    }
    for (const Verb& verb : verbs()) {
        if (first == verb.name) {
            return verb.run(argc - 1, argv + 1);
        }
    }
    return reportFailure("",
                         Failure{EXIT_USAGE, "unknown verb '" + first + "' (" + verbNames() + ")"});
}
