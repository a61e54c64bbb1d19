/*
 * Starts a child process, waits for it to end and puts its end into a number or words. startChild
 * returns a pid only once the exec is known to have worked; waitForExit then reaps that pid and
 * gives the raw wait status, which exitStatusOf and describeWaitStatus take. awaitClosed waits on
 * a descriptor instead of a process. Timed waits share pollReadable, which works towards a fixed
 * deadline.
 */
#include "shell_link/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace j6host {

namespace {

// Milliseconds to the deadline for poll: -1 for none, 0 once it has passed.
int pollTimeout(std::optional<Clock::time_point> deadline) {
    if (!deadline) {
        return -1;
    }
    // Rounded up, so that 0.4 ms left waits 1 ms instead of giving up before the deadline; the cap
    // keeps the count within an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits for the descriptor to become readable (or hung up). False at the deadline.
bool pollReadable(int fd, std::optional<Clock::time_point> deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The timeout is worked out anew after each interrupting signal, so signals do not
        // lengthen the wait.
        const int n = ::poll(&p, 1, pollTimeout(deadline));
        if (n > 0) {
            return true;
        }
        if (n == 0) {
            return false;
        }
        if (errno != EINTR) {
            return true; // nothing to wait on: let the caller look
        }
    }
}

} // namespace

j6::Result<pid_t> startChild(const ChildSpec& child) {
    int errPipe[2];
    // Close-on-exec makes this pipe tell how the exec went: success closes the child's end and the
    // parent reads nothing, failure sends errno through it.
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        return j6::fail(std::strerror(errno));
    }
    // Everything the child needs is made before the fork: between fork and
    // exec it makes only async-signal-safe calls.
    std::vector<std::string> envStrings = child.environment;
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        // These pointers lead into envStrings, which must not change from here to the exec.
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string path = child.path;
    char* argv[] = {path.data(), nullptr};
    const char* directory =
        child.workingDirectory.empty() ? nullptr : child.workingDirectory.c_str();
    // Taken before the fork: if the parent dies before the child has asked for its death signal,
    // that signal never comes, and only a changed parent pid shows it.
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127); // the host is already gone
        }
        // Clearing the flags in the child leaves the parent's descriptors close-on-exec, so other
        // children do not inherit them.
        for (const int fd : child.inherit) {
            ::fcntl(fd, F_SETFD, 0);
        }
        // The directory is changed first, so a relative path is looked up from there. A failed
        // chdir reports its errno the same way as a failed exec.
        if (directory == nullptr || ::chdir(directory) == 0) {
            ::execve(argv[0], argv, envp.data());
        }
        const int e = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(errPipe[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(errPipe[1]);
    if (pid < 0) {
        const int e = errno;
        ::close(errPipe[0]);
        return j6::fail(std::strerror(e));
    }
    int execError = 0;
    ssize_t got;
    // Returns at the exec or the child's exit; this needs the parent's own write end closed first,
    // or end of file would never come.
    do {
        got = ::read(errPipe[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(errPipe[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        // The failed child is exiting by itself; waiting here keeps it from staying a zombie.
        waitForExit(pid, std::nullopt);
        return j6::fail(std::strerror(execError));
    }
    return pid;
}

bool awaitClosed(int fd, std::optional<Clock::time_point> deadline) {
    for (;;) {
        if (!pollReadable(fd, deadline)) {
            return false;
        }
        char byte;
        const ssize_t got = ::read(fd, &byte, 1);
        // Bytes that arrive are dropped, so this suits only a stream whose content no longer
        // matters.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            return true;
        }
    }
}

std::optional<int> waitForExit(pid_t pid, std::optional<std::chrono::milliseconds> limit) {
    const auto deadline =
        limit ? std::optional<Clock::time_point>(Clock::now() + *limit) : std::nullopt;
    // A pidfd becomes readable when the process ends; without one (an old
    // kernel), look every millisecond.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        int ws = 0;
        // Looked at before the deadline, so a child that has already ended is reported even with a
        // limit of 0. On a timeout it stays unreaped and can be waited for again.
        const pid_t done = ::waitpid(pid, &ws, WNOHANG);
        if (done == pid) {
            if (pidfd >= 0) {
                ::close(pidfd);
            }
            return ws;
        }
        if (done < 0 && errno != EINTR) {
            break;
        }
        if (deadline && Clock::now() >= *deadline) {
            break;
        }
        // Once the pidfd has reported the end, polling it again would return at once; sleeping
        // avoids a busy loop until waitpid agrees.
        if (pidfd >= 0 && !ended) {
            ended = pollReadable(pidfd, deadline);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (pidfd >= 0) {
        ::close(pidfd);
    }
    return std::nullopt;
}

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        // The shell's convention: SIGKILL, signal 9, gives 137.
        return 128 + WTERMSIG(waitStatus);
    }
    return 1;
}

std::string describeWaitStatus(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    if (WIFSIGNALED(waitStatus)) {
        // The name comes without its SIG prefix, and is null for a signal that has none.
        const char* name = ::sigabbrev_np(WTERMSIG(waitStatus));
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus)) +
               (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
    }
    return "ended";
}

} // namespace j6host
