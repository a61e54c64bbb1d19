// j6cfg: the binary configuration file j6.cfg as reviewable text. See
// man/j6cfg.1 and docs/j6cfg.md.
#include "common/version.h"
#include "j6cfg/j6cfg_options.h"
#include "j6cfg/verbs.h"

#include <csignal>
#include <iostream>
#include <new>

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which is reported
    // as a failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    using namespace j6cfg;
    const Command command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.error.empty()) {
        complain(command.error);
        std::cerr << USAGE;
        return EXIT_TROUBLE;
    }
    try {
        switch (command.kind) {
        case Command::Kind::HELP:
            std::cout << USAGE;
            return afterPrinting(EXIT_DONE);
        case Command::Kind::VERSION:
            std::cout << "j6cfg (J.6 tools) " << j6::VERSION << "\n";
            return afterPrinting(EXIT_DONE);
        case Command::Kind::DUMP:
            return runDump(command.configs[0]);
        case Command::Kind::LOAD:
            return runLoad(command.text, command.output);
        case Command::Kind::DIFF:
            return runDiff(command.configs[0], command.configs[1]);
        case Command::Kind::CHECK:
            return runCheck(*command.configs[0], command.strict);
        case Command::Kind::RENDER:
            return runRender(command.configs[0], command.output, command.overlay);
        }
    } catch (const std::bad_alloc&) {
        complain("out of memory");
    }
    return EXIT_TROUBLE;
}
