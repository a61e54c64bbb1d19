// The exit statuses of the dbaux process.
#pragma once

namespace dbaux {

constexpr int EXIT_END = 0;          // after the end request
constexpr int EXIT_NO_HOST = 2;      // not started by a host, or the link could not be set up
constexpr int EXIT_LINK_GONE = 3;    // the shell went away or broke the link
constexpr int EXIT_AFTER_ABORT = 17; // the abort was raised
constexpr int EXIT_FATAL = 0x7FFF;   // the fatal report; the shell sees its low byte, 255

} // namespace dbaux
