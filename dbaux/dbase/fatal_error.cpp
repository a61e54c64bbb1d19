// The fatal report: formats the message and hands it to the hook that the
// link layer installs; the hook ends the program.
#include "dbaux/dbase/database.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace dbase {

namespace {

// Room for the longest message of the library with five-digit numbers.
constexpr std::size_t kMessageSize = 128;

void report_and_exit(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(255);
}

FatalHook g_hook = report_and_exit;

} // namespace

void set_fatal_hook(FatalHook hook) {
    g_hook = hook ? hook : report_and_exit;
}

void fatal_error(const char* format, ...) {
    char message[kMessageSize];
    va_list values;
    va_start(values, format);
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    g_hook(message);
    // A hook must not return; if one does, nothing can go on.
    std::abort();
}

} // namespace dbase
