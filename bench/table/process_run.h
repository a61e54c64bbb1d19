// Whole-process runs of a program, as a user starts it: timed from the fork
// to the reaping, or watched at each process's exit for its peak memory and
// its read counts.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace benchtable {

struct ProcessPlan {
    std::vector<std::string> argv; // argv[0] is the program's path
    std::string directory;         // where it runs; empty: here
    std::vector<std::string> env;  // NAME=VALUE entries added to this environment
    std::string output;            // where standard output goes; empty: /dev/null
};

// What execve takes for plan, made before the fork (so the child only
// calls what is safe between a fork and an exec): the arguments, and this
// process's environment with plan's entries put in, replacing any of the
// same name.
class ExecArrays {
  public:
    explicit ExecArrays(const ProcessPlan& plan);
    ExecArrays(const ExecArrays&) = delete;
    ExecArrays& operator=(const ExecArrays&) = delete;

    char* const* argv() const { return argv_.data(); }
    char* const* envp() const { return envp_.data(); }

  private:
    std::vector<std::string> argTexts_;
    std::vector<std::string> envTexts_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

struct TimedRun {
    double seconds = 0;  // wall time from before the fork to after the reaping
    int exitStatus = -1; // 128 + signal when a signal ended it
};

// Runs plan to its end. Standard input is /dev/null, standard error is kept.
TimedRun runTimed(const ProcessPlan& plan);

// Side by side: each plan runs once unmeasured, then `runs` rounds in which
// each runs once, in turn (every other round in the opposite order);
// seconds[i][r] is plan i's time in round r.
struct Rounds {
    std::vector<std::vector<double>> seconds;
    std::string error; // a run that did not end with status 0
};
Rounds runRounds(const std::vector<ProcessPlan>& plans, int runs);

// One process of a watched run, as it stood when it exited.
struct ProcessPeak {
    pid_t pid = 0;
    pid_t threadGroup = 0;
    std::string name;        // the kernel's command name
    long peakKiB = 0;        // peak resident memory (VmHWM)
    long long readBytes = 0; // bytes passed to read calls (rchar)
    long long readCalls = 0; // read calls (syscr)
};

struct WatchedRun {
    int exitStatus = -1;
    std::vector<ProcessPeak> processes; // in the order they exited
    std::string error;                  // when the run could not be watched
};

// Runs plan and every process it starts under ptrace, stopping each only at
// its fork, exec and exit, so the figures are those of the real programs.
WatchedRun runWatched(const ProcessPlan& plan);

// The peak of the first process of that name, 0 when none ran.
long peakOf(const WatchedRun& run, const std::string& name);

// The exit status that a wait status stands for: the code, or 128 + signal.
int exitStatusOf(int waitStatus);

// Forks a peer process that dies with this one and runs serve, then ends;
// its process id, or -1 when it could not be made.
pid_t startPeer(void (*serve)(void* context), void* context);

} // namespace benchtable
