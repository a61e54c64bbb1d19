/*
 * Runs a program to its end with its output and errors sent to two temporary files, then hands
 * back both texts and a status. The files are opened before the child starts and read only after
 * waitpid, when the child itself can write no more. Their destructors close and delete them on
 * every return.
 */
#include "tests/confman/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace confman_test {

namespace {

// A temporary file for one stream of the child. A file, not a pipe: a
// child that leaves a daemon behind (tmux starting its server) would keep a
// pipe open for ever.
struct CaptureFile {
    CaptureFile() {
        std::string pattern = "/tmp/confman-output-XXXXXX";
        fd = mkstemp(pattern.data());
        path = pattern;
    }
    ~CaptureFile() {
        if (fd >= 0) {
            close(fd);
            unlink(path.c_str());
        }
    }
    // Opens the file anew by its path, so reading starts at the beginning whatever the position of
    // fd.
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int fd = -1;
    std::string path;
};

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& inputPath) {
    ProcessResult result;
    CaptureFile out;
    CaptureFile err;
    if (out.fd < 0 || err.fd < 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers lead into the strings of argv, which stay alive through the call.
        // posix_spawnp takes char* but does not change the text.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // As a shell reports it: a child killed by signal 9 gives 137. Failures before the child runs
    // leave the status at -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = out.contents();
    result.errors = err.contents();
    return result;
}

} // namespace confman_test
