// The fatal report: formats the message and hands it to the hook that the
// link layer installs; the hook ends the program.
#include "dbase/database.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace dbase {

namespace {

// Room for the longest message of the library with five-digit numbers.
constexpr std::size_t MESSAGE_SIZE = 128;

void reportAndExit(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(255);
}

FatalHook installedHook = reportAndExit;

} // namespace

void setFatalHook(FatalHook hook) {
    installedHook = hook ? hook : reportAndExit;
}

void fatal_error(const char* format, ...) {
    char message[MESSAGE_SIZE];
    va_list values;
    va_start(values, format);
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    installedHook(message);
    // A hook must not return; if one does, nothing can go on.
    std::abort();
}

} // namespace dbase
