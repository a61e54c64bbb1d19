/*
 * Runs a child process with its standard streams tied to files and reads those files back after
 * the wait. runProgram prepares the files and the argument and environment arrays, forks, and
 * passes the pid to waitFor or, under a time limit, to waitWithLimit; both turn the raw wait
 * status into one number through statusOf. The collected files live in a TempDir local to the
 * call, so their content is copied into the result before that directory is removed on return.
 */
#include "tests/support/program_run.h"

#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace test_support {

namespace {

// The pointers lead into the strings of texts, so texts must outlive the result and stay unchanged
// while it is in use.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    // exec finds the end of an array by this null pointer.
    pointers.push_back(nullptr);
    return pointers;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An exit with 3 gives 3; an end by SIGKILL (signal 9) gives 128 + 9 = 137.
int statusOf(int ws) {
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

int waitFor(pid_t pid) {
    int ws = 0;
    pid_t waited = -1;
    // A signal handled in the test process can interrupt the wait, which is then started again so
    // that the child is still reaped.
    while ((waited = ::waitpid(pid, &ws, 0)) < 0 && errno == EINTR) {
    }
    return waited == pid ? statusOf(ws) : -1;
}

// Waits for the program's end or its time limit, whichever comes first; then
// ends what is left of its process group.
int waitWithLimit(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = -1;
    for (;;) {
        int ws = 0;
        // WNOHANG gives 0 while the child runs, so the loop can look at the clock between polls.
        const pid_t done = ::waitpid(pid, &ws, WNOHANG);
        if (done == pid) {
            status = statusOf(ws);
            break;
        }
        if (done < 0 && errno != EINTR) {
            break;
        }
        // The clock is read only after a poll that found the child running, so a child that has
        // already ended keeps its own status. Past the limit the blocking wait reaps the killed
        // child, and status stays -1.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            waitFor(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(-pid, SIGKILL);
    return status;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    ProgramRun run;
    if (argv.empty()) {
        return run;
    }
    const TempDir io;
    const std::string in = options.inputPath.empty() ? io.file("in") : options.inputPath;
    const std::string out = options.outputPath.empty() ? io.file("out") : options.outputPath;
    const std::string err = io.file("err");
    if (options.inputPath.empty()) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the child opens the file.
        std::ofstream(in, std::ios::binary) << options.input;
    }
    // Everything the child needs is made before the fork.
    std::vector<std::string> args = argv;
    std::vector<std::string> envTexts;
    if (!options.clearEnv) {
        for (char** e = environ; *e != nullptr; ++e) {
            envTexts.emplace_back(*e);
        }
    }
    envTexts.insert(envTexts.end(), options.env.begin(), options.env.end());
    const std::vector<char*> argp = pointersTo(args);
    const std::vector<char*> envp = pointersTo(envTexts);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (options.timeLimitSeconds > 0) {
            ::setpgid(0, 0); // its own group, so that what it starts goes with it
        }
        const int fdIn = ::open(in.c_str(), O_RDONLY);
        const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed setup ends the child with 126, a failed exec with 127. _exit runs no
        // destructors, so the child cannot remove the directory that the parent still needs.
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 ||
            ::dup2(fdErr, 2) < 0 ||
            (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0)) {
            ::_exit(126);
        }
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        run.status = options.timeLimitSeconds > 0 ? waitWithLimit(pid, options.timeLimitSeconds)
                                                  : waitFor(pid);
    }
    if (options.outputPath.empty()) {
        run.out = contentsOf(out);
    }
    run.err = contentsOf(err);
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::string::size_type from = 0;
    while (from < text.size()) {
        std::string::size_type end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        // "a\r\n\nb\n" gives "a", "" and "b": an empty line in the middle counts, but a final line
        // end starts no further line.
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        found.push_back(line);
        from = end + 1;
    }
    return found;
}

} // namespace test_support
