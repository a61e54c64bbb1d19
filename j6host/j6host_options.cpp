#include "j6host/j6host_options.h"

#include <charconv>
#include <cmath>

namespace j6host {

const char* const USAGE =
    "usage: j6host [--dbaux PATH] [--raw] [--json] [--timeout SECONDS] [SCRIPT]\n"
    "       j6host --help | --version\n"
    "Starts dbaux and sends it the requests of SCRIPT (standard input when SCRIPT\n"
    "is missing or -), one a line, and prints every outcome.\n"
    "\n"
    "  --dbaux PATH        the dbaux to start (default: the dbaux beside j6host)\n"
    "  --raw               send only what the script says; without it the\n"
    "                      initialise request goes first and the end request last\n"
    "  --json              print one JSON object a request\n"
    "  --timeout SECONDS   end dbaux when a request takes longer (0: no limit;\n"
    "                      default: 60 for a script, no limit at a terminal)\n"
    "  --help, --version   print this text, or the version, and exit\n"
    "\n"
    "Exit status: 0 when every request was handed back and the end request\n"
    "answered; 1 for an error of j6host's own; 124 when a request timed out;\n"
    "otherwise dbaux's exit status (255 after a fatal report, 17 after an abort,\n"
    "128 + N when killed by signal N), or 4 when it ended early with status 0.\n"
    "See j6host(1).\n";

std::optional<std::chrono::milliseconds> parseTimeout(const std::string& text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || ec != std::errc{} || stop != end || !std::isfinite(seconds) ||
        seconds < 0 || seconds > 1e6) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

bool parseCommandLine(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    bool haveScript = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        // --dbaux and --timeout take their value as the next word or after '='.
        for (const char* withValue : {"--dbaux", "--timeout"}) {
            const std::string name = withValue;
            if (arg == name) {
                if (i + 1 >= argc) {
                    error = name + " needs a value";
                    return false;
                }
                value = argv[++i];
            } else if (arg.starts_with(name + "=")) {
                value = arg.substr(name.size() + 1);
                arg = name;
            }
        }
        if (arg == "--dbaux") {
            if (value->empty()) {
                // Not taken as "the default dbaux": that is asked for by leaving it out.
                error = "--dbaux needs a path";
                return false;
            }
            options.dbauxPath = *value;
        } else if (arg == "--timeout") {
            options.timeout = parseTimeout(*value);
            if (!options.timeout) {
                error = "--timeout \"" + *value + "\" is not a number of seconds from 0 to 1000000";
                return false;
            }
        } else if (arg == "--raw") {
            options.raw = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help" || arg == "-h") {
            options.action = HostOptions::Action::HELP;
        } else if (arg == "--version") {
            options.action = HostOptions::Action::VERSION;
        } else if ((arg == "-" || arg.empty() || arg[0] != '-') && !haveScript) {
            options.scriptPath = arg;
            haveScript = true;
        } else {
            error = "unknown or repeated argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

} // namespace j6host
