// Running a j6host script: each line is parsed and sent in turn, every
// outcome printed, and the run's exit status worked out:
//
//   0      every request was handed back (whatever its status) and the end
//          request answered, or there was no request at all (--raw)
//   1      an error of j6host's own (a line it cannot parse, a request too
//          big for its memory, a dbaux it cannot start, a broken link, a
//          script it cannot read, output it cannot write)
//   124    a request timed out; dbaux was ended
//   N      dbaux ended before the end request was answered: its exit status
//          (255 after a fatal report, 17 after an abort, 3 when it was still
//          waiting as a --raw script ended, 128 + the signal when killed), or
//          4 when that status is 0
#pragma once

#include "shell_link/dbaux_session.h"

#include <iosfwd>
#include <string>

namespace j6host {

constexpr int EXIT_OWN_ERROR = 1;
constexpr int EXIT_ENDED_EARLY = 4;
constexpr int EXIT_TIMED_OUT = 124;

struct RunSettings {
    bool raw = false;
    bool json = false;           // one JSON object a request, and {"exit": N} last
    bool interactive = false;    // prompt before each line, go on after a bad one
    bool flushEachReply = false; // write each outcome out at once (a person watches)
};

// Runs the script from `in` on the session, printing to `out` and `err`.
// Returns the exit status.
int runScript(Session& session, std::istream& in, std::ostream& out, std::ostream& err,
              const RunSettings& settings);

} // namespace j6host
