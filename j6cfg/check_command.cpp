/*
 * Resolves the file name, prints the verdict and its notes, and lists layout findings only for a
 * readable file. Strict mode therefore changes the exit code of readable files alone; an
 * unreadable one gives EXIT_NO either way.
 */
#include "config_file/config_path.h"
#include "j6cfg/config_check.h"
#include "j6cfg/layout_findings.h"
#include "j6cfg/verbs.h"

#include <iostream>

namespace j6cfg {

int runCheck(const std::string& file, bool strict) {
    const std::string path = confman::resolveConfigPath(file);
    const CheckReport report = checkConfigFile(path);
    std::cout << path << ": " << report.verdict << "\n";
    for (const std::string& note : report.notes) {
        std::cout << "  " << note << "\n";
    }
    const std::size_t findings = report.readable ? printLayoutFindings(path) : 0;
    if (strict && findings > 0) {
        return afterPrinting(EXIT_FINDINGS);
    }
    return afterPrinting(report.readable ? EXIT_DONE : EXIT_NO);
}

} // namespace j6cfg
