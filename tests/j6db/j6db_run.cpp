/*
 * Runs the j6db program for the tests and records the bytes and modification times of a
 * directory's regular files, so that a snapshot taken before a run and one taken after it compare
 * equal only if those files stayed the same.
 */
#include "tests/j6db/j6db_run.h"

#include "tests/support/temp_dir.h"

#include <dirent.h>
#include <sys/stat.h>

namespace j6db_test {

test_support::ProgramRun runJ6db(const std::vector<std::string>& args, const std::string& dir,
                                 const std::string& outputPath) {
    std::vector<std::string> argv{J6DB_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    // A limit, so that a j6db that waits (on a FIFO) fails its test.
    return test_support::runProgram(
        argv, {.directory = dir, .outputPath = outputPath, .timeLimitSeconds = 60});
}

DirectorySnapshot::DirectorySnapshot(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string path = dir + "/" + entry->d_name;
        struct stat status {};
        // Reading a FIFO could wait for a writer, so only regular files are read; this also passes
        // over . and .. entries.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            const std::int64_t mtime =
                std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
            files_[entry->d_name] = {test_support::readFile(path), mtime};
        }
    }
    closedir(listing);
}

} // namespace j6db_test
