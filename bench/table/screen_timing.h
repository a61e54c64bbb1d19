// Start-up of a full-screen program as a user sees it: the program runs in a
// new 80 x 25 pseudo-terminal, and the time from the fork until its output
// shows each of a few texts is taken as the output arrives.
#pragma once

#include "bench/table/process_run.h"

#include <chrono>
#include <memory>
#include <optional>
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

// A full-screen program in a pseudo-terminal of rows x 80, driven by keys:
// each key's time is from writing it to the arrival of the text its screen
// shows. Two of them can run side by side, so that their keys alternate and
// each pair of times meets the same load on the machine.
class KeyedScreen {
  public:
    // Starts plan and waits until it shows readyText; error() tells when it
    // did not within limitSeconds.
    KeyedScreen(const ProcessPlan& plan, int rows, const std::string& readyText,
                double limitSeconds);
    ~KeyedScreen(); // ends the program with SIGTERM
    KeyedScreen(const KeyedScreen&) = delete;
    KeyedScreen& operator=(const KeyedScreen&) = delete;

    // Writes key (the bytes a terminal sends for it) and waits for text:
    // the seconds it took, or nothing (with error() set).
    std::optional<double> press(const std::string& key, const std::string& text);
    const std::string& error() const { return error_; }

  private:
    std::optional<double> waitFor(const std::string& text);

    int pid_ = -1;
    int terminal_ = -1;
    std::string output_; // the text shown so far, control sequences taken out
    std::size_t searchFrom_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::string error_;
    struct Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace benchtable
