// Start-up of a full-screen program as a user sees it: the program runs in a
// new 80 x 25 pseudo-terminal, and the time from the fork until its output
// shows each of a few texts is taken as the output arrives.
#pragma once

#include "bench/table/process_run.h"

#include <string>
#include <vector>

namespace benchtable {

struct ScreenTimes {
    std::string error;         // empty when every text was seen
    std::vector<double> shown; // seconds from the fork to each text, in order
};

// Runs plan (its output setting is not used) until its output, with the
// terminal's control sequences taken out, has shown each of `texts` in turn,
// or until limitSeconds; then ends it with SIGTERM.
ScreenTimes timeScreens(const ProcessPlan& plan, const std::vector<std::string>& texts,
                        double limitSeconds);

} // namespace benchtable
