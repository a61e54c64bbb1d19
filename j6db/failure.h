// What ends an export early: the exit status and the one message that says
// why. The message names the file it is about; main puts the program's name
// in front of it.
#pragma once

#include <string>

namespace j6db {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_DAMAGED = 1; // a file cannot be read or is damaged; the output cannot be written
constexpr int EXIT_USAGE = 2;   // a wrong command line

struct Failure {
    int status = EXIT_DAMAGED;
    std::string message;
};

} // namespace j6db
