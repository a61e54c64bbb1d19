// What ends an export early: the exit status and the one message that says
// why. The message names the file it is about; main puts the program's name
// in front of it.
#pragma once

#include <string>

namespace dbexport {

constexpr int kExitDone = 0;
constexpr int kExitDamaged = 1; // a file cannot be read or is damaged; the output cannot be written
constexpr int kExitUsage = 2;   // a wrong command line

struct Failure {
    int status = kExitDamaged;
    std::string message;
};

} // namespace dbexport
