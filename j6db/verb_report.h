// What every verb says the same way: a failure with the program's name in
// front, the pointer to --help after a wrong command line, --version, and a
// text printed to standard output whose write may fail.
#pragma once

#include "j6db/failure.h"

#include <string>

namespace j6db {

// Says the failure on standard error; returns its exit status.
int reportFailure(const char* verb, const Failure& failure);

// "j6db (J.6 tools) VERSION" and a newline.
std::string versionText();

// Prints text to standard output: EXIT_DONE, or EXIT_DAMAGED when it could
// not be written.
int printText(const std::string& text);

} // namespace j6db
