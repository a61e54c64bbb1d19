// j6host's command line:
//
//   j6host [--dbaux PATH] [--raw] [--json] [--timeout SECONDS] [SCRIPT]
//   j6host --help | --version
#pragma once

#include "common/result.h"

#include <chrono>
#include <optional>
#include <string>

namespace j6host {

struct HostOptions {
    enum class Action { RUN, HELP, VERSION } action = Action::RUN;
    std::string dbauxPath;        // empty: the dbaux beside j6host
    std::string scriptPath = "-"; // "-": standard input
    bool raw = false;
    bool json = false;
    // --timeout as given: 0 means no limit; none: the default (no limit when
    // typing at a terminal, SCRIPT_TIMEOUT for a script).
    std::optional<std::chrono::milliseconds> timeout;
};

constexpr std::chrono::seconds SCRIPT_TIMEOUT{60};

// The text of --help.
extern const char* const USAGE;

// Parses the arguments after the program name; the reason when they cannot
// be used.
j6::Result<HostOptions> parseCommandLine(int argc, const char* const* argv);

// "SECONDS" of --timeout: a number of seconds, fractions allowed, from 0 (no
// limit) to a million. Nothing when the text is not one.
std::optional<std::chrono::milliseconds> parseTimeout(const std::string& text);

} // namespace j6host
