#include "tests/support/program_run.h"

#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace test_support {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
        const int fdIn = ::open(in.c_str(), O_RDONLY);
        const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 ||
            ::dup2(fdErr, 2) < 0 ||
            (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0)) {
            ::_exit(126);
        }
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    int ws = 0;
    pid_t waited = -1;
    while (pid > 0 && (waited = ::waitpid(pid, &ws, 0)) < 0 && errno == EINTR) {
    }
    if (pid > 0 && waited == pid) {
        run.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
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
