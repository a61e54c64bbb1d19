// Starting dbaux as a child process and reaping it: the fork and exec with
// the descriptors it inherits, the parent-death signal that ends it with the
// host, the wait for it to end, and its end in words.
#pragma once

#include "common/result.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace j6host {

using Clock = std::chrono::steady_clock;

struct ChildSpec {
    std::string path;
    std::vector<std::string> environment; // the child's whole environment, NAME=value
    std::vector<int> inherit;             // descriptors kept open across the exec
    std::string workingDirectory;         // empty: the host's own
};

// Starts the program. The child gets SIGKILL when the thread that started
// it ends, so it never outlives the host. Returns once the child runs the
// program, with its process id, or with the reason it could not (the
// exec's own error included).
j6::Result<pid_t> startChild(const ChildSpec& child);

// Waits until the descriptor's other end is closed (the child closed it, or
// ended). False when the deadline came first.
bool awaitClosed(int fd, std::optional<Clock::time_point> deadline);

// Waits up to `limit` (none: for ever) for the process to end and reaps it:
// its wait status, or nothing when it still runs (or is not a child to reap).
std::optional<int> waitForExit(pid_t pid, std::optional<std::chrono::milliseconds> limit);

// The shell's reading of a wait status: the exit status, or 128 + the signal
// that killed the process.
int exitStatusOf(int waitStatus);

// "exited with status N" or "killed by signal N (NAME)".
std::string describeWaitStatus(int waitStatus);

} // namespace j6host
