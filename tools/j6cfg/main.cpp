// j6cfg: the binary configuration file j6.cfg as reviewable text. See
// man/j6cfg.1 and docs/j6cfg.md.
#include "common/version.h"
#include "tools/j6cfg/command_line.h"
#include "tools/j6cfg/commands.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    using namespace j6cfg;
    const Command command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // A wrong command line is known by its non-empty error text, tested before the kind is looked
    // at. Its usage text goes to stderr with a trouble status, whereas requested help goes to
    // stdout and counts as done.
    if (!command.error.empty()) {
        complain(command.error);
        std::cerr << USAGE;
        return EXIT_TROUBLE;
    }
    try {
        switch (command.kind) {
        case Command::Kind::Help:
            std::cout << USAGE;
            return EXIT_DONE;
        case Command::Kind::Version:
            std::cout << "j6cfg (J.6 tools) " << j6::VERSION << "\n";
            return EXIT_DONE;
        case Command::Kind::Dump:
            return runDump(command.configs[0]);
        case Command::Kind::Load:
            return runLoad(command.text, command.output);
        case Command::Kind::Diff:
            return runDiff(command.configs[0], command.configs[1]);
        case Command::Kind::Check:
            // Check dereferences its configuration, so the parser must have set one; Dump and Diff
            // pass theirs on as they are.
            return runCheck(*command.configs[0]);
        }
    } catch (const std::bad_alloc&) {
        complain("out of memory");
    }
    // Reached after memory runs out, or if the kind matches no case.
    return EXIT_TROUBLE;
}
