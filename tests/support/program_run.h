// Running a program from a test: its exit status and what it wrote.
//
// The standard streams go through files in a directory of the run's own,
// never pipes, so that nothing blocks on a full pipe and a program that
// leaves a daemon behind (tmux starting its server) cannot hold the run open.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int status = -1; // exit status, or 128 + signal; -1 when it could not be started or was stopped
    std::string out; // standard output (empty when it went to outputPath)
    std::string err; // standard error
};

struct RunOptions {
    std::string directory = {};  // where it runs; empty: where the test runs
    std::string input = {};      // its standard input, unless inputPath is given
    std::string inputPath = {};  // a file to read its standard input from
    std::string outputPath = {}; // where its standard output goes (/dev/full); empty: collected
    std::vector<std::string> env = {}; // entries to add ("NAME=value")
    bool clearEnv = false;             // the environment is env alone
    // Seconds it may take; 0: no limit. A program given a limit runs in a
    // process group of its own, which is killed past the limit (status -1)
    // and, with whatever it started, when the program ends.
    int timeLimitSeconds = 0;
};

// Runs argv and waits for it to end. argv[0] is a path, or a name looked up
// on PATH.
ProgramRun runProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// The lines of a text, without their line ends (LF or CR LF).
std::vector<std::string> lines(const std::string& text);

} // namespace test_support
