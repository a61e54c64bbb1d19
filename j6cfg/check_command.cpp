#include "config_file/config_path.h"
#include "j6cfg/config_check.h"
#include "j6cfg/verbs.h"

#include <iostream>

namespace j6cfg {

int runCheck(const std::string& file) {
    const std::string path = confman::resolveConfigPath(file);
    const CheckReport report = checkConfigFile(path);
    std::cout << path << ": " << report.verdict << "\n";
    for (const std::string& note : report.notes) {
        std::cout << "  " << note << "\n";
    }
    return afterPrinting(report.readable ? EXIT_DONE : EXIT_NO);
}

} // namespace j6cfg
