// j6host: our stand-in for the shell's side of dbaux. It starts dbaux, sends
// the requests of a script (one a line, from a file or standard input),
// serves dbaux's services and prints every outcome. See docs/j6host.md.
#include "host/dbaux_session.h"
#include "host/reply_format.h"
#include "host/script_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using namespace j6host;

constexpr const char* kUsage =
    "usage: j6host [--dbaux PATH] [--raw] [--json] [SCRIPT]\n"
    "  Starts dbaux and sends it the requests of SCRIPT (standard input when\n"
    "  SCRIPT is missing or -), one a line. Without --raw the initialise request\n"
    "  is sent first and the end request last. The exit status is dbaux's\n"
    "  return code, or 1 for an error of j6host's own.\n";

// The dbaux that sits next to this program.
std::string defaultDbaux() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "dbaux";
    }
    std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so /opt/x/j6host gives /opt/x/dbaux. Were there no slash, npos + 1 would
    // wrap to 0 and the result would be the bare name.
    return path.substr(0, slash + 1) + "dbaux";
}

// The early return for a blank line is needed: substr with npos as its start would throw.
// Stripping \r as well keeps the carriage return of a DOS line end out of the printed request.
std::string trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return std::string(line.substr(first, last - first + 1));
}

// What one request leaves behind for the next. main stops reading lines as soon as either flag is
// set, and exitCode counts only while ownError is false.
struct Runner {
    Session& session;
    bool json;
    bool ended = false;    // dbaux is gone: no further request can be served
    bool ownError = false; // j6host could not do what a line asked: no further line runs
    int exitCode = 0;      // what j6host exits with once dbaux is gone

    // Sends one request and prints its outcome.
    void send(const std::string& text, const Request& request, long line) {
        const Reply reply = session.send(request);
        std::cout << (json ? formatJson(text, reply) + "\n" : formatText(text, reply));
        std::cout.flush();
        // HandedBack returns at once and leaves the flags and the exit code alone, so the script
        // goes on. Each other outcome sets exitCode here and then one of the two flags below.
        switch (reply.outcome) {
        case Outcome::HandedBack:
            return;
        case Outcome::ProgramEnded:
            exitCode = reply.returnCode;
            break;
        case Outcome::Aborted:
        case Outcome::Died:
            exitCode = session.exitStatus();
            break;
        case Outcome::LinkError:
        case Outcome::NotSent:
            exitCode = 1;
            break;
        }
        if (reply.outcome == Outcome::Died || reply.outcome == Outcome::LinkError ||
            reply.outcome == Outcome::NotSent) {
            std::cerr << "j6host: " << (line > 0 ? "line " + std::to_string(line) + ": " : "")
                      << reply.error << "\n";
        }
        // A request that could not be laid out leaves dbaux waiting.
        const bool waiting = reply.outcome == Outcome::NotSent && session.running();
        // ownError is only ever added to: the end request that follows a failed line must not
        // clear it. ended stays false while dbaux waits, which is what lets main still send that
        // end request.
        ownError = ownError || waiting;
        ended = !waiting;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string dbauxPath = defaultDbaux();
    std::string scriptPath = "-";
    bool raw = false;
    bool json = false;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --dbaux in last place has no value, matches no later branch either, as it begins with
        // a dash, and ends in the error below as an incomplete option.
        if (arg == "--dbaux" && i + 1 < argc) {
            dbauxPath = argv[++i];
        } else if (arg == "--raw") {
            raw = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // A lone - is the name for standard input, not an option. Once a script is named, a
            // second name falls through to the error branch.
            return 0;
        } else if ((arg == "-" || arg.empty() || arg[0] != '-') && !haveScript) {
            scriptPath = arg;
            haveScript = true;
        } else {
            std::cerr << "j6host: unknown or incomplete option \"" << arg << "\"\n" << kUsage;
            return 1;
        }
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptPath != "-") {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "j6host: cannot open the script " << scriptPath << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
        in = &file;
    }
    // A script piped into standard input is not interactive: it gets no prompt, and its first bad
    // line stops the run.
    const bool interactive = in == &std::cin && ::isatty(STDIN_FILENO);

    SessionOptions options;
    options.dbauxPath = dbauxPath;
    Session session(options);
    Runner runner{session, json};
    if (!raw) {
        runner.send("#0xFA", Request::coded(kCodeInitialise), 0);
    }
    long lineNumber = 0;
    std::string line;
    // If the initialise request already ended dbaux, the loop body does not run at all and no line
    // is read.
    while (!runner.ended && !runner.ownError) {
        if (interactive) {
            std::cout << "j6host> " << std::flush;
        }
        // Running out of lines sets neither flag, so the end request below is still sent unless
        // --raw was given.
        if (!std::getline(*in, line)) {
            break;
        }
        ++lineNumber;
        ScriptLine parsed;
        std::string error;
        if (!parseScriptLine(line, parsed, error)) {
            std::cerr << "j6host: line " << lineNumber << ": " << error << "\n";
            // At a terminal the line can simply be typed again. In a script the run stops instead,
            // so that later lines do not run without the one that failed.
            if (interactive) {
                continue;
            }
            runner.ownError = true;
            break;
        }
        switch (parsed.kind) {
        case ScriptLine::Kind::Skip:
            break;
        case ScriptLine::Kind::SetOptions:
            session.setOptions(parsed.value);
            break;
        case ScriptLine::Kind::SetAbort:
            session.setAbortRequest(parsed.value);
            break;
        case ScriptLine::Kind::Send:
            // The line as written, without its outer blanks, labels the printed outcome; what is
            // sent is the parsed request.
            runner.send(trimmed(line), parsed.request, lineNumber);
            break;
        }
    }
    // One more line is read just to learn whether anything was left over, so a script whose last
    // line ended dbaux gets no message.
    if ((runner.ended || runner.ownError) && std::getline(*in, line)) {
        std::cerr << "j6host: " << (runner.ownError ? "" : "dbaux has ended; ")
                  << "the lines after line " << lineNumber << " are not run\n";
    }
    if (!runner.ended && !raw) {
        // Also after a bad line, so that dbaux closes its database.
        runner.send("#0xFB", Request::coded(kCodeEnd), 0);
    }
    // dbaux can still be waiting here: after a --raw script without an end request, or when the
    // end request was handed back or could not be laid out.
    if (!runner.ended) {
        const int status = session.close();
        // A negative status leaves the exit code as it was. After an error of j6host's own the
        // message is left out, since the script was cut short.
        if (status >= 0 && !runner.ownError) {
            std::cerr << "j6host: the script did not end dbaux; it " << session.howItEnded()
                      << " when the link closed\n";
            runner.exitCode = status;
        }
    }
    const int exitCode = runner.ownError ? 1 : runner.exitCode;
    if (json) {
        std::cout << "{\"exit\": " << exitCode << "}\n";
    }
    return exitCode;
}
