// Running a program from a test and collecting what it printed.
#pragma once

#include <string>
#include <vector>

namespace confman_test {

struct ProcessResult {
    int status = -1;    // exit status, or 128 + signal
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs argv (found on PATH) with standard input from inputPath and waits for it.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::string& inputPath = "/dev/null");

} // namespace confman_test
