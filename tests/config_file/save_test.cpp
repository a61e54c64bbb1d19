// Saving replaces the file only once the whole new file is on the disk; any
// failure leaves the old file byte for byte and says why.
#include "common/file_replace.h"
#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/default_config_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using namespace confman;
using j6::FileSystemCalls;
using j6::NAME_TOO_LONG_FOR_TEMPORARY;
using j6::NOT_A_REGULAR_FILE;
using j6::replaceFileContents;
using j6::SaveResult;
using j6::systemFileCalls;

using Bytes = std::vector<std::uint8_t>;
using test_support::defaultFileBytes;

// Seven bytes with a zero among them, far shorter than an encoded configuration, so a partly
// overwritten file cannot pass for the old one in a byte comparison.
const Bytes OLD_CONTENTS = {'o', 'l', 'd', 0, 1, 2, 3};

// Builds a new image at each call, so a test may change its copy without touching another's.
ConfigImage defaultImage() {
    ConfigImage image;
    setDefaultConfiguration(image);
    return image;
}

// The mask drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
// It uses stat, so a link would give its target's mode. If stat fails, the expectation is recorded
// and the zeroed struct yields 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// While it lives, the process acts as an unprivileged user, so that file
// permissions bind it even when the tests run as root.
class Unprivileged {
  public:
    // A process that is not root is already bound by permissions, so it counts as active with
    // nothing to undo.
    Unprivileged() {
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        // The group goes first: once the effective user is no longer root, the process may not
        // switch to this group. Only the effective ids change, which is what lets the destructor
        // take root back.
        dropped_ = ::setegid(NOBODY) == 0 && ::seteuid(NOBODY) == 0;
        active_ = dropped_;
    }
    // Undoes the constructor in reverse: root must be regained before the group can be set back.
    // Nothing happens when no ids were dropped.
    ~Unprivileged() {
        if (dropped_ && ::seteuid(0) == 0) {
            [[maybe_unused]] const int ignored = ::setegid(0);
        }
    }
    // A copy would restore root when it died, while the first object still counts on being
    // unprivileged.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False only when the process is root and could not drop its ids. Permission tests must then
    // skip, because root passes the very checks they rely on.
    bool active() const { return active_; }

  private:
    // Serves as both the user id and the group id.
    static constexpr uid_t NOBODY = 65534;
    // Tells the destructor whether there are ids to restore. It stays false for a process that was
    // not root to begin with, although active_ is then true.
    bool dropped_ = false;
    bool active_ = false;
};

// The state a refused or failed save must leave: the old bytes under the old name and nothing
// beside them. It holds the directory by reference, so it must not outlive the TempDir; the tests
// use it as a temporary within one statement.
struct ExpectUntouched {
    const test_support::TempDir& dir;
    std::string name;
    Bytes contents;

    void check() const {
        EXPECT_EQ(test_support::readFile(dir.file(name)), contents);
        // The whole listing is compared, so this suits only a directory in which the test made a
        // single file.
        EXPECT_EQ(dir.names(), std::vector<std::string>{name})
            << "a temporary file was left behind";
    }
};

TEST(Save, AReadOnlyDirectoryIsReportedAndTheOldFileStays) {
    test_support::TempDir dir;
    // The unprivileged user needs search permission on the outer directory to reach the locked
    // one. Without it EACCES could come from the wrong place.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ASSERT_TRUE(test_support::writeFile(locked + "/j6.cfg", OLD_CONTENTS));
    // The file itself is writable by everyone, so the refusal can come only from the directory,
    // where a temporary file would have to be created.
    ASSERT_EQ(::chmod((locked + "/j6.cfg").c_str(), 0666), 0);
    // Done last, since a test run without root could no longer create the file inside after this.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

    // Declared outside the block so that it outlasts the Unprivileged object. The checks below
    // then run with the process's own rights back.
    SaveResult result{};
    {
        Unprivileged user;
        if (!user.active()) {
            GTEST_SKIP() << "cannot act as an unprivileged user here";
        }
        result = saveConfiguration(defaultImage(), locked + "/j6.cfg");
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::strerror(EACCES));
    EXPECT_EQ(test_support::readFile(locked + "/j6.cfg"), OLD_CONTENTS);
    EXPECT_EQ(test_support::namesIn(locked), std::vector<std::string>{"j6.cfg"});
}

TEST(Save, AWriteProtectedFileIsNotReplaced) {
    test_support::TempDir dir;
    // Everyone may create and rename in this directory, and a rename does not ask for write
    // permission on the file it replaces. The save must therefore heed the 0444 on the target
    // itself for this test to pass.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
    ASSERT_EQ(::chmod(dir.file("j6.cfg").c_str(), 0444), 0);

    SaveResult result{};
    {
        Unprivileged user;
        if (!user.active()) {
            GTEST_SKIP() << "cannot act as an unprivileged user here";
        }
        result = saveConfiguration(defaultImage(), dir.file("j6.cfg"));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::strerror(EACCES));
    ExpectUntouched{dir, "j6.cfg", OLD_CONTENTS}.check();
}

// Writes the first `room` bytes for real, then every write goes to /dev/full,
// which the kernel answers with ENOSPC as a full disk would.
class DiskFullCalls : public FileSystemCalls {
  public:
    // room is the number of bytes accepted before the disk counts as full. The device is opened
    // once here, and ready() tells whether that worked.
    explicit DiskFullCalls(std::size_t room) : room_(room), full_(::open("/dev/full", O_WRONLY)) {}
    ~DiskFullCalls() override {
        if (full_ >= 0) {
            ::close(full_);
        }
    }
    bool ready() const { return full_ >= 0; }

    long write(int fd, const std::uint8_t* data, std::size_t size) override {
        // With room for 4096 bytes, a write of 5000 returns 4096 as a short write. The caller's
        // next write, for the remaining 904, goes to /dev/full and returns -1 with errno set by
        // the kernel.
        if (room_ > 0) {
            const long written = FileSystemCalls::write(fd, data, std::min(size, room_));
            // A failed write returns -1, which cast to an unsigned type would become a huge
            // number; max turns it into 0, so room_ stays as it was.
            room_ -= static_cast<std::size_t>(std::max(written, 0L));
            return written;
        }
        return ::write(full_, data, size);
    }

  private:
    std::size_t room_;
    int full_;
};

TEST(Save, AFullDiskIsReportedAndTheOldFileStays) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
    // The encoded default file must be longer than this room, or the save would fit and succeed.
    DiskFullCalls calls(4096);
    if (!calls.ready()) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    const SaveResult result = replaceFileContents(dir.file("j6.cfg"), defaultFileBytes(), calls);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::strerror(ENOSPC));
    ExpectUntouched{dir, "j6.cfg", OLD_CONTENTS}.check();
}

// Fails one chosen call with a chosen error; the rest are the system's.
class FailingCalls : public FileSystemCalls {
  public:
    // The steps of a save in the order they are reached. The numbers 0 to 4 appear in the failure
    // trace of the test below.
    enum class Step { MAKE_TEMPORARY, WRITE, SYNC, CLOSE, RENAME };
    FailingCalls(Step step, int error) : step_(step), error_(error) {}

    int makeTemporary(std::string& pathTemplate) override {
        return fails(Step::MAKE_TEMPORARY) ? -1 : FileSystemCalls::makeTemporary(pathTemplate);
    }
    long write(int fd, const std::uint8_t* data, std::size_t size) override {
        return fails(Step::WRITE) ? -1 : FileSystemCalls::write(fd, data, size);
    }
    int sync(int fd) override { return fails(Step::SYNC) ? -1 : FileSystemCalls::sync(fd); }
    int close(int fd) override {
        // A failing close still releases the descriptor, as on Linux.
        if (fails(Step::CLOSE)) {
            FileSystemCalls::close(fd);
            // fails() has already set errno, but the real close has run since and may have changed
            // it.
            errno = error_;
            return -1;
        }
        return FileSystemCalls::close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        return fails(Step::RENAME) ? -1 : FileSystemCalls::rename(from, to);
    }

  private:
    // Sets errno as a side effect when the step matches, so the caller must return its -1 without
    // another call in between. The chosen step fails every time it is called, not just the first.
    bool fails(Step step) const {
        if (step != step_) {
            return false;
        }
        errno = error_;
        return true;
    }
    Step step_;
    int error_;
};

TEST(Save, AFailureAtAnyStepLeavesTheOldFileAndSaysWhy) {
    // Each step gets an error to be recognised in the reported text. From WRITE onwards a
    // temporary file already exists, so these cases also check that it is removed.
    const std::vector<std::pair<FailingCalls::Step, int>> cases = {
        {FailingCalls::Step::MAKE_TEMPORARY, EACCES},
        {FailingCalls::Step::WRITE, EIO},
        {FailingCalls::Step::SYNC, EIO},
        {FailingCalls::Step::CLOSE, EDQUOT},
        {FailingCalls::Step::RENAME, EXDEV},
    };
    const Bytes contents = defaultFileBytes();
    for (const auto& [step, error] : cases) {
        SCOPED_TRACE(static_cast<int>(step));
        test_support::TempDir dir;
        ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
        FailingCalls calls(step, error);
        const SaveResult result = replaceFileContents(dir.file("j6.cfg"), contents, calls);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), std::strerror(error));
        ExpectUntouched{dir, "j6.cfg", OLD_CONTENTS}.check();
    }
}

// Takes at most 7 bytes a call and is interrupted once, as slow devices may be.
class ShortWriteCalls : public FileSystemCalls {
  public:
    // The first call writes nothing and reports EINTR, so the caller must offer the same bytes
    // again. After that 20 bytes would go out as 7, 7 and 6, and the caller must move on by the
    // count returned rather than the count asked for.
    long write(int fd, const std::uint8_t* data, std::size_t size) override {
        if (!interrupted_) {
            interrupted_ = true;
            errno = EINTR;
            return -1;
        }
        return FileSystemCalls::write(fd, data, std::min<std::size_t>(size, 7));
    }

  private:
    bool interrupted_ = false;
};

TEST(Save, ShortAndInterruptedWritesStillWriteTheWholeFile) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
    ShortWriteCalls calls;
    const Bytes contents = defaultFileBytes();
    ASSERT_TRUE(replaceFileContents(dir.file("j6.cfg"), contents, calls).ok());
    EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), contents);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"j6.cfg"});
}

TEST(Save, TheReplacedFileKeepsItsPermissions) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
    // 0640 differs from the 0644 that a new file gets under the common umask 022 and from the 0600
    // of a file made by mkstemp, so it can only have been carried over from the old file. Using
    // chmod keeps the umask out of it.
    ASSERT_EQ(::chmod(dir.file("j6.cfg").c_str(), 0640), 0);
    ASSERT_TRUE(saveConfiguration(defaultImage(), dir.file("j6.cfg")).ok());
    EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), defaultFileBytes());
    EXPECT_EQ(modeOf(dir.file("j6.cfg")), 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"j6.cfg"});
}

// A new file should get 0666 with the mask's bits cleared: 022 gives 0644, 077 gives 0600 and 0
// gives 0666.
TEST(Save, ANewFileTakesTheUmask) {
    for (const auto& [mask, expected] :
         {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0666}}) {
        test_support::TempDir dir;
        // The umask belongs to the whole process, so it is put back straight after the save,
        // before an assertion can leave the test.
        const mode_t previous = ::umask(mask);
        const SaveResult result = saveConfiguration(defaultImage(), dir.file("new.cfg"));
        ::umask(previous);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(modeOf(dir.file("new.cfg")), expected) << "umask " << mask;
    }
}

TEST(Save, ASymbolicLinkIsFollowedAndStaysALink) {
    test_support::TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
    ASSERT_TRUE(test_support::writeFile(dir.file("real/site.cfg"), OLD_CONTENTS));
    // The chain is j6.cfg to hop.cfg to real/site.cfg. A relative target counts from the directory
    // holding the link, not from the process's working directory, so the save has to resolve it
    // that way.
    ASSERT_EQ(::symlink("real/site.cfg", dir.file("hop.cfg").c_str()), 0);            // relative
    ASSERT_EQ(::symlink(dir.file("hop.cfg").c_str(), dir.file("j6.cfg").c_str()), 0); // absolute
    ASSERT_EQ(::symlink("real/missing.cfg", dir.file("dangling.cfg").c_str()), 0);

    ASSERT_TRUE(saveConfiguration(defaultImage(), dir.file("j6.cfg")).ok());
    EXPECT_EQ(test_support::readFile(dir.file("real/site.cfg")), defaultFileBytes());
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link had survived.
    ASSERT_EQ(::lstat(dir.file("j6.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::lstat(dir.file("hop.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // A link to a file not there yet makes that file.
    ASSERT_TRUE(saveConfiguration(defaultImage(), dir.file("dangling.cfg")).ok());
    EXPECT_EQ(test_support::readFile(dir.file("real/missing.cfg")), defaultFileBytes());
    ASSERT_EQ(::lstat(dir.file("dangling.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(Save, WhatCannotBeStoredIsRefusedBeforeTheFileIsTouched) {
    test_support::TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("dir.cfg").c_str(), 0755), 0);
    // A link to itself never resolves, which gives the ELOOP expected below.
    ASSERT_EQ(::symlink("loop.cfg", dir.file("loop.cfg").c_str()), 0);
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));

    ConfigImage tooHigh = defaultImage();
    // The size is written straight into the record's bytes, so the image holds a value that the
    // save has to reject: a height of 26 here and a width of -2 below.
    le::putS16(tooHigh.record.bytes(), confman::record_layout::BANNER_HEIGHT, 26);
    ConfigImage negativeWidth = defaultImage();
    le::putS16(negativeWidth.record.bytes(), confman::record_layout::BANNER_WIDTH, -2);
    for (const ConfigImage* image : {&tooHigh, &negativeWidth}) {
        const SaveResult result = saveConfiguration(*image, dir.file("j6.cfg"));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), "Banner size out of range.");
    }
    EXPECT_EQ(saveConfiguration(defaultImage(), dir.file("dir.cfg")).error(),
              std::strerror(EISDIR));
    EXPECT_EQ(saveConfiguration(defaultImage(), dir.file("loop.cfg")).error(),
              std::strerror(ELOOP));
    EXPECT_EQ(saveConfiguration(defaultImage(), dir.file("none/j6.cfg")).error(),
              std::strerror(ENOENT));
    // Checked after all five refusals: the old file is intact, and no temporary file or missing
    // directory has been created.
    EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), OLD_CONTENTS);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dir.cfg", "j6.cfg", "loop.cfg"}));
}

// Renaming over a device, a FIFO or a socket would put a plain file in its
// place (as root, in place of the system's /dev/null).
TEST(Save, ATargetThatIsNotARegularFileIsRefusedAndStaysWhatItIs) {
    test_support::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.cfg").c_str(), 0644), 0);
    // Reaches the FIFO through a link, so the file type must be judged after the link is followed.
    ASSERT_EQ(::symlink("fifo.cfg", dir.file("to-fifo.cfg").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket.cfg");
    // Strictly less, so that at least one zero of the zeroed address remains after the path as its
    // terminator.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding is what creates the socket's file in the directory.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> targets{"fifo.cfg", "to-fifo.cfg", "socket.cfg"};
    // A character device of its own (the null device's numbers), where the
    // system lets this user make one.
    if (::mknod(dir.file("null.cfg").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        targets.push_back("null.cfg");
    }

    for (const std::string& name : targets) {
        SCOPED_TRACE(name);
        const SaveResult result = saveConfiguration(defaultImage(), dir.file(name));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), NOT_A_REGULAR_FILE);
    }
    ::close(sock);
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file("fifo.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(dir.file("to-fifo.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // Closing a Unix socket does not remove its file, so the name is still there to look at.
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Four targets mean that mknod succeeded; otherwise there is no device to check.
    if (targets.size() == 4) {
        ASSERT_EQ(::lstat(dir.file("null.cfg").c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    // The targets stand in the order they were added, with to-fifo.cfg before socket.cfg, so they
    // are sorted to match the listing.
    std::vector<std::string> names = targets;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names) << "a temporary file was left behind";
}

// The target's name is legal, but the temporary file's, eight bytes longer,
// is not.
TEST(Save, ANameTooLongForTheTemporaryFileSaysSo) {
    test_support::TempDir dir;
    // With eight more bytes the temporary name has 258, over the usual limit of 255 for one name;
    // 250 itself is within it.
    const std::string name(250, 'n');
    ASSERT_TRUE(test_support::writeFile(dir.file(name), OLD_CONTENTS));
    // The first target exists and the second does not, so the same message is expected whether a
    // file is being replaced or created.
    for (const std::string& target : {name, std::string(251, 'm')}) {
        const SaveResult result = saveConfiguration(defaultImage(), dir.file(target));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), NAME_TOO_LONG_FOR_TEMPORARY);
    }
    EXPECT_EQ(test_support::readFile(dir.file(name)), OLD_CONTENTS);
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

TEST(Save, TheBannerLinesStoredFollowTheSizeAtTheMomentOfWriting) {
    ConfigImage image = defaultImage();
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT, 2);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH, 3);
    // With a height of 2 and a width of 3, this line is cut to "abc", while the "x" below is
    // filled up with two zeros.
    image.setBannerText(0, "abcdef");
    image.setBannerText(1, "x");
    test_support::TempDir dir;
    ASSERT_TRUE(saveConfiguration(image, dir.file("j6.cfg")).ok());
    const Bytes file = test_support::readFile(dir.file("j6.cfg"));
    // Two lines of three bytes add 6 to the default file, which holds only if the default
    // configuration stores no banner bytes.
    ASSERT_EQ(file.size(), defaultFileBytes().size() + 6);
    // The banner fills offsets 2102 to 2107, so the byte after it is at 2108.
    EXPECT_EQ(Bytes(file.begin() + 2102, file.begin() + 2108), (Bytes{'a', 'b', 'c', 'x', 0, 0}));
    EXPECT_EQ(file[2108], 4); // the menu count follows
}

// Far more than one write's worth: 200 menus of 16 entries, every entry
// different, so a piece written twice or out of place shows.
ConfigImage largeImage() {
    ConfigImage image = defaultImage();
    // Drops the default menus, so the count is exactly 200 and menu 199 is the last.
    image.menus.clear();
    for (int m = 0; m < 200; ++m) {
        Menu menu;
        menu.header.setTitle("Menu " + std::to_string(m));
        for (int e = 0; e < 16; ++e) {
            CmdMenu entry = CmdMenu::inserted();
            entry.setTitle("entry " + std::to_string(m) + "." + std::to_string(e));
            // Numbers the entries across menus without a repeat, from 0 to 199 * 16 + 15 = 3199.
            entry.setCommand("command " + std::to_string(m * 16 + e));
            menu.entries.push_back(entry);
        }
        image.menus.push_back(menu);
    }
    return image;
}

TEST(Save, ALargeConfigurationIsWrittenAndReadBackByteForByte) {
    const ConfigImage image = largeImage();
    Bytes expected;
    ASSERT_TRUE(encodeConfiguration(image, expected).ok());
    // Guards the premise of the test: if the encoding shrank, this would fail rather than quietly
    // test a small file.
    ASSERT_GT(expected.size(), 400'000u);

    test_support::TempDir dir;
    ASSERT_TRUE(saveConfiguration(image, dir.file("j6.cfg")).ok());
    EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), expected);

    ConfigImage loaded;
    ASSERT_EQ(loadStatus(loadConfiguration(loaded, dir.file("j6.cfg"))), LoadStatus::LOADED);
    ASSERT_EQ(loaded.menus.size(), 200u);
    // The last entry of the last menu; its number is right only if nothing before it was lost or
    // shifted.
    EXPECT_EQ(loaded.menus[199].entries[15].command(), "command 3199");
    // Encoding the loaded image again compares every stored field at once, without naming them.
    Bytes again;
    ASSERT_TRUE(encodeConfiguration(loaded, again).ok());
    EXPECT_EQ(again, expected);
}

// Takes at most `cap` bytes a write, wherever that falls: inside a record or
// at its end.
class CappedWriteCalls : public FileSystemCalls {
  public:
    explicit CappedWriteCalls(std::size_t cap) : cap_(cap) {}
    long write(int fd, const std::uint8_t* data, std::size_t size) override {
        // Counts every call, also one that fails, so a test can tell how many writes the save
        // needed.
        ++calls_;
        return FileSystemCalls::write(fd, data, std::min(size, cap_));
    }
    int calls() const { return calls_; }

  private:
    std::size_t cap_;
    int calls_ = 0;
};

TEST(Save, WritesCutShortAnywhereStillWriteTheWholeFile) {
    const ConfigImage image = largeImage();
    Bytes expected;
    ASSERT_TRUE(encodeConfiguration(image, expected).ok());
    // The caps run from one call per byte to a cap larger than the whole file, which never
    // shortens a write.
    for (const std::size_t cap :
         {std::size_t{1}, std::size_t{131}, std::size_t{4093}, std::size_t{1} << 30}) {
        SCOPED_TRACE(cap);
        test_support::TempDir dir;
        CappedWriteCalls calls(cap);
        ASSERT_TRUE(replaceFileContents(dir.file("j6.cfg"), expected, calls).ok());
        EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), expected);
        // True only for the last cap. A count of 1 shows that the save does not split the contents
        // itself.
        if (cap > expected.size()) {
            EXPECT_EQ(calls.calls(), 1); // the whole file in one call
        }
    }
}

TEST(Save, ADiskThatFillsPartWayThroughALargeSaveLeavesTheOldFile) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), OLD_CONTENTS));
    // The disk fills after 100,000 bytes, well inside a file that the test above requires to
    // exceed 400,000. A large part of the temporary file has really been written by then and must
    // be removed again.
    DiskFullCalls calls(100'000);
    if (!calls.ready()) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    Bytes contents;
    ASSERT_TRUE(encodeConfiguration(largeImage(), contents).ok());
    const SaveResult result = replaceFileContents(dir.file("j6.cfg"), contents, calls);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::strerror(ENOSPC));
    ExpectUntouched{dir, "j6.cfg", OLD_CONTENTS}.check();
}

} // namespace
