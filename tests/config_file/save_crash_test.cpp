// A save killed at any point leaves the old file or the new one, whole, and
// nothing that stops the next save. A child process saves through system
// calls that kill it with SIGKILL at one point of the save, a later point
// each time, until a save runs to its end.
#include "common/file_replace.h"
#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace confman;
using j6::FileSystemCalls;
using j6::NAME_TOO_LONG_FOR_TEMPORARY;
using j6::NOT_A_REGULAR_FILE;
using j6::replaceFileContents;
using j6::SaveResult;
using j6::systemFileCalls;

using Bytes = std::vector<std::uint8_t>;

Bytes imageBytes(const std::string& bannerLine) {
    ConfigImage image;
    setDefaultConfiguration(image);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT, 1);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH, 40);
    image.setBannerText(1, bannerLine);
    Bytes bytes;
    EXPECT_TRUE(encodeConfiguration(image, bytes).ok());
    return bytes;
}

// The system's calls, with a point before and after each of them (and one
// in the middle of the first write) at which the process can be made to die.
// Before dying it tells the parent, through a pipe, where it is.
class DyingCalls : public FileSystemCalls {
  public:
    DyingCalls(int dieAt, int report) : dieAt_(dieAt), report_(report) {}

    int makeTemporary(std::string& pathTemplate) override {
        const int fd = FileSystemCalls::makeTemporary(pathTemplate);
        reach("the temporary file is open");
        return fd;
    }
    long write(int fd, const std::uint8_t* data, std::size_t size) override {
        if (wrote_ || size < 2) {
            return FileSystemCalls::write(fd, data, size);
        }
        wrote_ = true;
        const long written = FileSystemCalls::write(fd, data, size / 2);
        reach("mid-write, half the file written");
        return written;
    }
    int sync(int fd) override {
        reach("before the file's sync");
        const int result = FileSystemCalls::sync(fd);
        reach("after the file's sync");
        return result;
    }
    int close(int fd) override {
        reach("before the close");
        const int result = FileSystemCalls::close(fd);
        reach("after the close");
        return result;
    }
    int rename(const std::string& from, const std::string& to) override {
        reach("before the rename");
        const int result = FileSystemCalls::rename(from, to);
        renamed_ = result == 0;
        reach("after the rename");
        return result;
    }
    int syncDirectory(const std::string& directory) override {
        reach("at the directory sync");
        const int result = FileSystemCalls::syncDirectory(directory);
        reach("after the directory sync");
        return result;
    }

  private:
    void reach(const char* where) {
        if (++point_ != dieAt_) {
            return;
        }
        // "R" once the new file has taken the old one's place, then where.
        const std::string line = std::string(renamed_ ? "R " : "- ") + where;
        if (::write(report_, line.data(), line.size()) < 0) {
            std::_Exit(3);
        }
        ::kill(::getpid(), SIGKILL);
    }

    int dieAt_;
    int report_;
    int point_ = 0;
    bool wrote_ = false;
    bool renamed_ = false;
};

struct Death {
    bool killed = false; // false: the save ran to its end
    bool renamed = false;
    std::string where;
};

// Saves contents to path in a child that dies at point dieAt.
Death saveAndDie(const std::string& path, const Bytes& contents, int dieAt) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        DyingCalls calls(dieAt, report[1]);
        std::_Exit(replaceFileContents(path, contents, calls).ok() ? 0 : 1);
    }
    ::close(report[1]);
    std::string said;
    char buffer[128];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    Death death;
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
        return death;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    death.killed = true;
    death.renamed = said.rfind("R ", 0) == 0;
    death.where = said.size() > 2 ? said.substr(2) : said;
    return death;
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFileWholeAndTheNextSaveWorks) {
    const Bytes oldBytes = imageBytes("the old file");
    const Bytes newBytes = imageBytes("the new file, killed on its way");
    const Bytes laterBytes = imageBytes("a later save");
    for (const bool hadFile : {true, false}) {
        std::vector<std::string> points;
        for (int dieAt = 1;; ++dieAt) {
            ASSERT_LT(dieAt, 50) << "the save never ran to its end";
            test_support::TempDir dir;
            const std::string path = dir.file("j6.cfg");
            if (hadFile) {
                ASSERT_TRUE(test_support::writeFile(path, oldBytes));
            }
            const Death death = saveAndDie(path, newBytes, dieAt);
            if (!death.killed) {
                EXPECT_EQ(test_support::readFile(path), newBytes);
                EXPECT_EQ(dir.names(), std::vector<std::string>{"j6.cfg"});
                break;
            }
            points.push_back(death.where);
            SCOPED_TRACE((hadFile ? "over a file, killed " : "no file before, killed ") +
                         death.where);

            // The file is the old one until the rename, the new one after it.
            const std::vector<std::string> names = dir.names();
            const bool present = std::find(names.begin(), names.end(), "j6.cfg") != names.end();
            if (death.renamed) {
                EXPECT_EQ(test_support::readFile(path), newBytes);
            } else if (hadFile) {
                EXPECT_EQ(test_support::readFile(path), oldBytes);
            } else {
                EXPECT_FALSE(present);
            }
            // What else is left is at most the dead save's temporary file,
            // hidden beside the file; it names no file a later save uses.
            std::vector<std::string> leftovers;
            for (const std::string& name : names) {
                if (name != "j6.cfg") {
                    leftovers.push_back(name);
                    EXPECT_EQ(name.rfind(".j6.cfg.", 0), 0u) << name;
                }
            }
            EXPECT_LE(leftovers.size(), death.renamed ? 0u : 1u);

            // A later save goes through and loads back; the leftover stays as it was.
            const SaveResult later = replaceFileContents(path, laterBytes, systemFileCalls());
            ASSERT_TRUE(later.ok()) << later.error();
            EXPECT_EQ(test_support::readFile(path), laterBytes);
            ConfigImage loaded;
            EXPECT_EQ(loadStatus(loadConfiguration(loaded, path)), LoadStatus::LOADED);
            std::vector<std::string> expected = leftovers;
            expected.push_back("j6.cfg");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(dir.names(), expected);
        }
        // Every point named in the save's path was reached once.
        EXPECT_EQ(points, (std::vector<std::string>{
                              "the temporary file is open", "mid-write, half the file written",
                              "before the file's sync", "after the file's sync", "before the close",
                              "after the close", "before the rename", "after the rename",
                              "at the directory sync", "after the directory sync"}));
    }
}

} // namespace
