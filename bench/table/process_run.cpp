/*
 * Starts child processes and reports how long they ran or what they used. The arguments and
 * environment for execve are built before the fork; the child then changes directory and streams
 * and becomes the program. runRounds repeats the timed run over several plans, while the watched
 * run follows the child and its descendants with ptrace and reads their figures from /proc as they
 * exit. startPeer forks without an exec, for a peer that runs a function of this program.
 */
#include "bench/table/process_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace benchtable {

namespace {

// Whole names are compared, up to the equals sign: a plan entry PATH=/b drops an inherited PATH=/a
// but leaves PATHS alone. The plan's entries go in at the end.
std::vector<std::string> environmentFor(const ProcessPlan& plan) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& extra : plan.env) {
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(text);
        }
    }
    env.insert(env.end(), plan.env.begin(), plan.env.end());
    return env;
}

// The pointers lead into the strings themselves, so texts must outlive the list and stay
// unchanged. execve finds the end of the list by the null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) {
        list.push_back(text.data());
    }
    list.push_back(nullptr);
    return list;
}

} // namespace

// Members are initialised in the order they are declared, so the texts exist before the pointers
// into them are taken. A copy would point into the other object's texts, which is why copying is
// deleted.
ExecArrays::ExecArrays(const ProcessPlan& plan)
    : argTexts_(plan.argv), envTexts_(environmentFor(plan)), argv_(pointers(argTexts_)),
      envp_(pointers(envTexts_)) {}

namespace {

// In the child after the fork: the directory, the streams, then the program.
[[noreturn]] void becomeProgram(const ExecArrays& exec, const ProcessPlan& plan, bool traced) {
    // The directory changes first, so a relative program or output path is resolved from
    // plan.directory. A failure at any step here ends the child with 127, which the parent sees as
    // the exit status.
    if (!plan.directory.empty() && ::chdir(plan.directory.c_str()) != 0) {
        std::perror(plan.directory.c_str());
        ::_exit(127);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    const std::string outPath = plan.output.empty() ? "/dev/null" : plan.output;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        std::perror(outPath.c_str());
        ::_exit(127);
    }
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::close(in);
    ::close(out);
    // The child stops itself before the exec, which gives the parent time to set its ptrace
    // options before the program starts.
    if (traced) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
    }
    ::execve(exec.argv()[0], exec.argv(), exec.envp());
    std::perror(exec.argv()[0]);
    ::_exit(127);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// atoll skips the white space and stops at the unit: "VmHWM:   5120 kB" gives 5120. A missing
// label gives 0.
long long fieldAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + label.size());
}

// Must be called while the process is held at its exit stop: once it goes on, its memory is
// released and the peak can no longer be read.
ProcessPeak snapshot(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    ProcessPeak peak;
    peak.pid = pid;
    peak.name = readWhole(proc + "/comm");
    if (!peak.name.empty() && peak.name.back() == '\n') {
        peak.name.pop_back();
    }
    const std::string status = readWhole(proc + "/status");
    peak.peakKiB = static_cast<long>(fieldAfter(status, "VmHWM:"));
    peak.threadGroup = static_cast<pid_t>(fieldAfter(status, "Tgid:"));
    const std::string io = readWhole(proc + "/io");
    peak.readBytes = fieldAfter(io, "rchar:");
    peak.readCalls = fieldAfter(io, "syscr:");
    return peak;
}

} // namespace

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    // A process ended by SIGKILL, signal 9, gives 137. A status that is neither an exit nor a
    // death by signal gives -1.
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

TimedRun runTimed(const ProcessPlan& plan) {
    const ExecArrays exec(plan);
    TimedRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        becomeProgram(exec, plan, false);
    }
    if (child < 0) {
        return run;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = exitStatusOf(status);
    return run;
}

Rounds runRounds(const std::vector<ProcessPlan>& plans, int runs) {
    Rounds rounds;
    rounds.seconds.resize(plans.size());
    // Round -1 is the unmeasured one. With three plans, rounds -1 and 1 run them as 2, 1, 0 and
    // round 0 as 0, 1, 2; in C++ -1 % 2 is -1, so it counts as odd.
    for (int round = -1; round < runs; ++round) {
        for (std::size_t turn = 0; turn < plans.size(); ++turn) {
            // Every other round in the opposite order, so none always runs first.
            const std::size_t i = round % 2 == 0 ? turn : plans.size() - 1 - turn;
            const TimedRun run = runTimed(plans[i]);
            // One failed run ends everything, leaving lists that may differ in length, so a caller
            // must look at error before using seconds.
            if (run.exitStatus != 0) {
                rounds.error =
                    plans[i].argv.back() + " ended with status " + std::to_string(run.exitStatus);
                return rounds;
            }
            if (round >= 0) {
                rounds.seconds[i].push_back(run.seconds);
            }
        }
    }
    return rounds;
}

WatchedRun runWatched(const ProcessPlan& plan) {
    const ExecArrays exec(plan);
    WatchedRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        becomeProgram(exec, plan, true);
    }
    if (child < 0) {
        run.error = std::strerror(errno);
        return run;
    }
    int status = 0;
    // This wait collects the stop the child raises before its exec. A child that failed earlier,
    // say on its directory, has exited instead, and its 127 is kept in exitStatus.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        run.error = "the program did not stop for the watch";
        run.exitStatus = exitStatusOf(status);
        return run;
    }
    // The fork, vfork and clone options put new processes and threads under the watch by
    // themselves. The exec option turns the plain SIGTRAP after an exec into an event stop, and
    // the last one kills whatever is still watched if this process ends.
    const long options = PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE |
                         PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL;
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options)) != 0) {
        run.error = std::string("ptrace: ") + std::strerror(errno);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return run;
    }
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);

    // live decides when the loop ends; seen tells a newcomer's first SIGSTOP from a later, real
    // one.
    std::set<pid_t> seen{child};
    std::set<pid_t> live{child};
    while (!live.empty()) {
        // __WALL is needed to wait for threads as well as for ordinary child processes.
        const pid_t pid = ::waitpid(-1, &status, __WALL);
        if (pid < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            live.erase(pid);
            if (pid == child) {
                run.exitStatus = exitStatusOf(status);
            }
            continue;
        }
        if (!WIFSTOPPED(status)) {
            continue;
        }
        // Entered at any stop rather than at the parent's fork event, because a new process's
        // first stop can be reported before that event.
        live.insert(pid);
        const int signal = WSTOPSIG(status);
        // ptrace puts the event number above the low 16 bits of the status; it is 0 for an
        // ordinary signal stop.
        const int event = (status >> 16) & 0xFF;
        long deliver = 0;
        if (event == PTRACE_EVENT_EXIT) {
            // Threads are watched too; the leader stands for the process.
            const ProcessPeak peak = snapshot(pid);
            if (peak.threadGroup == pid) {
                run.processes.push_back(peak);
            }
        } else if (event == 0 && signal == SIGSTOP && !seen.contains(pid)) {
            // The stop a new process makes when the watch takes it on.
        } else if (event == 0 && signal != SIGTRAP) {
            deliver = signal; // a real signal: let it through
        }
        seen.insert(pid);
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(deliver));
    }
    return run;
}

pid_t startPeer(void (*serve)(void* context), void* context) {
    const pid_t parent = ::getpid();
    const pid_t peer = ::fork();
    if (peer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before the prctl call, no death signal would come. The changed parent
        // id reveals that, and the peer ends without serving.
        if (::getppid() == parent) {
            serve(context);
        }
        ::_exit(0);
    }
    return peer;
}

// The kernel cuts command names to 15 characters, so a longer name never matches. With several
// processes of one name, the first to exit is taken.
long peakOf(const WatchedRun& run, const std::string& name) {
    for (const ProcessPeak& process : run.processes) {
        if (process.name == name) {
            return process.peakKiB;
        }
    }
    return 0;
}

} // namespace benchtable
