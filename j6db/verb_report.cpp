/*
 * Writes failures and prepared texts to the standard streams and hands back the exit status that
 * belongs to them.
 */
#include "j6db/verb_report.h"

#include "common/version.h"

#include <cstdio>

namespace j6db {

int reportFailure(const char* verb, const Failure& failure) {
    std::fprintf(stderr, "j6db: %s\n", failure.message.c_str());
    if (failure.status == EXIT_USAGE) {
        // An empty verb drops the space as well, which gives 'j6db --help'.
        std::fprintf(stderr, "Try 'j6db%s%s --help' for more information.\n", *verb ? " " : "",
                     verb);
    }
    return failure.status;
}

std::string versionText() {
    return std::string("j6db (J.6 tools) ") + j6::VERSION + "\n";
}

int printText(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_DAMAGED;
}

} // namespace j6db
