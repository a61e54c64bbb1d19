// The exit statuses of the dbaux process.
#pragma once

namespace dbaux {

constexpr int kExitEnd = 0;         // after the end request
constexpr int kExitNoHost = 2;      // not started by a host, or the link could not be set up
constexpr int kExitLinkGone = 3;    // the shell went away or broke the link
constexpr int kExitAfterAbort = 17; // the abort was raised
constexpr int kExitFatal = 0x7FFF;  // the fatal report; the shell sees its low byte, 255

} // namespace dbaux
