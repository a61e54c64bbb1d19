/*
 * Turns the words after the program name into a HostOptions, or into a message saying why they
 * cannot be used. A shared scanner sorts the words by the option table, and one loop then applies
 * them in order to a set of defaults. The scanner's own error is looked at after that loop, so a
 * bad value among the scanned words is reported first. parseTimeout holds the number check for
 * --timeout.
 */
#include "j6host/j6host_options.h"

#include "common/option_scan.h"

#include <charconv>
#include <cmath>
#include <vector>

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
    // from_chars stops at the first character that does not fit, so "5s" parses as 5 and is
    // refused only because stop is not end. It also accepts "inf" and "nan", hence the isfinite
    // test. The upper bound keeps the cast below well within range.
    if (text.empty() || ec != std::errc{} || stop != end || !std::isfinite(seconds) ||
        seconds < 0 || seconds > 1e6) {
        return std::nullopt;
    }
    // Rounding up keeps a tiny limit from turning into 0, which means no limit: "0.0004" is 0.4 ms
    // and becomes 1 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

j6::Result<HostOptions> parseCommandLine(int argc, const char* const* argv) {
    static constexpr cli::Option OPTIONS[] = {
        {"--dbaux", nullptr, cli::TAKES_VALUE_OR_EQUALS},
        {"--timeout", nullptr, cli::TAKES_VALUE_OR_EQUALS},
        {"--raw"},
        {"--json"},
        {"--help", "-h"},
        {"--version"},
    };
    const std::vector<std::string> args(argv, argv + argc);
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {.doubleDashEndsOptions = false});
    HostOptions options;
    bool haveScript = false;
    for (const cli::Word& word : scan.words) {
        if (word.is("--dbaux")) {
            if (word.value->empty()) {
                // Not taken as "the default dbaux": that is asked for by leaving it out.
                return j6::fail("--dbaux needs a path");
            }
            options.dbauxPath = *word.value;
        } else if (word.is("--timeout")) {
            options.timeout = parseTimeout(*word.value);
            // Tests for a missing value, not for zero: "0" yields an optional that holds 0 ms and
            // passes.
            if (!options.timeout) {
                return j6::fail("--timeout \"" + *word.value +
                                "\" is not a number of seconds from 0 to 1000000");
            }
        } else if (word.is("--raw")) {
            options.raw = true;
        } else if (word.is("--json")) {
            options.json = true;
        } else if (word.is("--help")) {
            // The loop goes on, so a bad argument after --help still fails, and of --help and
            // --version the later word wins.
            options.action = HostOptions::Action::HELP;
        } else if (word.is("--version")) {
            options.action = HostOptions::Action::VERSION;
        } else if (!haveScript) {
            // scriptPath starts out as "-", so it cannot tell whether a script was named;
            // haveScript can, and makes a second name an error.
            options.scriptPath = word.text;
            haveScript = true;
        } else {
            return j6::fail("unknown or repeated argument \"" + word.text + "\"");
        }
    }
    if (scan.error) {
        if (scan.error->kind == cli::ScanError::Kind::MISSING_VALUE) {
            return j6::fail(scan.error->word + " needs a value");
        }
        return j6::fail("unknown or repeated argument \"" + scan.error->word + "\"");
    }
    return options;
}

} // namespace j6host
