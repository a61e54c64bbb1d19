/*
 * Starts the real program as a child process and collects its exit status and output, and provides
 * the means to compare a directory before and after. A run sends the child's streams to files in a
 * temporary directory, waits for it to end and only then reads them back. The snapshot and the
 * line splitter work on their own, so a test can take a snapshot on either side of a run and
 * compare the two.
 */
#include "tests/dbexport/dbexport_run.h"

#include "tests/support/temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dbexport_test {

Outcome run_dbexport(const std::vector<std::string>& args, const std::string& dir,
                     const std::string& output_path) {
    // Files, not pipes, so that nothing blocks on a full pipe.
    const testsupport::TempDir io;
    const std::string out = output_path.empty() ? io.file("out") : output_path;
    const std::string err = io.file("err");
    std::vector<std::string> words{DBEXPORT_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // These pointers lead into the strings of words, which must not be changed or resized
        // until the spawn is done.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so a relative output path is opened from the
    // test's own directory before the child moves to dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Outcome run;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) {
            // A child killed by signal 11 gives 128 + 11 = 139. If the spawn or the wait fails,
            // status keeps its initial -1.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto text = [](const std::string& path) {
        const std::vector<std::uint8_t> bytes = testsupport::read_file(path);
        return std::string(bytes.begin(), bytes.end());
    };
    if (output_path.empty()) {
        run.out = text(out);
    }
    run.err = text(err);
    return run;
}

DirectorySnapshot::DirectorySnapshot(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string path = dir + "/" + entry->d_name;
        struct stat status {};
        // Leaves out subdirectories, along with the "." and ".." entries.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            // Whole nanoseconds, so 2 s and 5 ns become 2000000005. A file rewritten with the same
            // bytes still differs by its time.
            const std::int64_t mtime =
                std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
            files_[entry->d_name] = {testsupport::read_file(path), mtime};
        }
    }
    closedir(listing);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::string::size_type from = 0;
    // A final line end adds no empty line: "a\r\nb\n" gives "a" and "b". An empty line in the
    // middle is kept, and an empty text gives none.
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

} // namespace dbexport_test
