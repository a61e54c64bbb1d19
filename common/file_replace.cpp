#include "common/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace confman {

int FileSystemCalls::makeTemporary(std::string& pathTemplate) {
    return ::mkstemp(pathTemplate.data());
}

long FileSystemCalls::writeGathered(int fd, const struct iovec* pieces, int count) {
    return ::writev(fd, pieces, count);
}

int FileSystemCalls::sync(int fd) {
    return ::fsync(fd);
}

int FileSystemCalls::close(int fd) {
    return ::close(fd);
}

int FileSystemCalls::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileSystemCalls::syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return -1;
    }
    const int synced = ::fsync(fd);
    ::close(fd);
    return synced;
}

FileSystemCalls& systemFileCalls() {
    static FileSystemCalls calls;
    return calls;
}

namespace {

// Symbolic links followed before giving up, as the system does.
constexpr int MAX_LINK_HOPS = 40;

SaveResult failure(int error) {
    return {false, std::strerror(error)};
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that path designates once its symbolic links are followed (it
// may not exist yet), or the error that stops the search.
struct Target {
    std::string path;
    std::optional<struct stat> existing; // the file's state, when it exists
    int error = 0;
};

// The text of the symbolic link at path; false with errno set on failure.
bool readLink(const std::string& path, std::string& link) {
    // Some file systems report a link's size as 0, so grow until it fits.
    for (std::size_t size = 256;; size *= 2) {
        link.assign(size, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < size) {
            link.resize(static_cast<std::size_t>(length));
            return true;
        }
    }
}

Target findTarget(std::string path) {
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return {path, std::nullopt, 0};
            }
            return {path, std::nullopt, errno};
        }
        if (!S_ISLNK(info.st_mode)) {
            return {path, info, 0};
        }
        std::string link;
        if (!readLink(path, link)) {
            return {path, std::nullopt, errno};
        }
        path = (link.starts_with('/') || path.find('/') == std::string::npos)
                   ? link
                   : directoryOf(path) + "/" + link;
    }
    return {path, std::nullopt, ELOOP};
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes every byte of pieces, taking up again after a short write; false
// with errno set when a write fails. The pieces are used up.
bool writeAll(int fd, std::vector<iovec>& pieces, FileSystemCalls& calls) {
    std::size_t first = 0;
    while (first < pieces.size()) {
        const auto count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        const long written = calls.writeGathered(fd, pieces.data() + first, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO; // no progress and no reason given
            return false;
        }
        auto left = static_cast<std::size_t>(written);
        while (first < pieces.size() && left >= pieces[first].iov_len) {
            left -= pieces[first].iov_len;
            ++first;
        }
        if (left > 0 && first < pieces.size()) {
            pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    pieces.clear();
    return true;
}

// Collects the pieces of the contents and writes them together. A lasting
// piece is referred to where it lies; the others are copied into blocks of
// the sink's own. Pieces that follow one another in memory (a menu's
// entries, the copies) become one, so a whole configuration goes out in one
// call, which costs the file system less than many smaller writes.
class GatheringFileSink final : public ByteSink {
  public:
    GatheringFileSink(int fd, FileSystemCalls& calls) : fd_(fd), calls_(calls) {}

    bool put(std::span<const std::uint8_t> bytes) override {
        if (bytes.size() > copyRoom_) {
            const std::size_t size = std::max(bytes.size(), COPY_BLOCK_SIZE);
            copies_.emplace_back(new std::uint8_t[size]);
            copyNext_ = copies_.back().get();
            copyRoom_ = size;
        }
        if (bytes.empty()) {
            return true;
        }
        std::uint8_t* copy = copyNext_;
        std::memcpy(copy, bytes.data(), bytes.size());
        copyNext_ += bytes.size();
        copyRoom_ -= bytes.size();
        return putLasting(std::span<const std::uint8_t>(copy, bytes.size()));
    }

    bool putLasting(std::span<const std::uint8_t> bytes) override {
        if (bytes.empty()) {
            return true;
        }
        auto* start = const_cast<std::uint8_t*>(bytes.data()); // writev only reads it
        if (!pieces_.empty() &&
            static_cast<std::uint8_t*>(pieces_.back().iov_base) + pieces_.back().iov_len == start) {
            pieces_.back().iov_len += bytes.size();
        } else {
            pieces_.push_back({start, bytes.size()});
        }
        return pieces_.size() < MAX_PIECES || flush();
    }

    // Writes what is collected; false with error() set when a write fails.
    bool flush() {
        const bool written = writeAll(fd_, pieces_, calls_);
        error_ = written ? 0 : errno;
        copies_.clear();
        copyNext_ = nullptr;
        copyRoom_ = 0;
        return written;
    }

    int error() const { return error_; }

  private:
    static constexpr std::size_t COPY_BLOCK_SIZE = 16 * 1024;
    // Pieces collected before they are written: a bound on the sink's own
    // memory whatever the contents.
    static constexpr std::size_t MAX_PIECES = 4 * IOV_MAX;

    int fd_;
    FileSystemCalls& calls_;
    std::vector<iovec> pieces_;
    std::vector<std::unique_ptr<std::uint8_t[]>> copies_;
    std::uint8_t* copyNext_ = nullptr; // where the next copy goes in the last block
    std::size_t copyRoom_ = 0;         // bytes left there
    int error_ = 0;
};

} // namespace

SaveResult replaceFileContents(const std::string& path, std::span<const std::uint8_t> contents,
                               FileSystemCalls& calls) {
    return replaceFileContents(
        path, [contents](ByteSink& sink) { return sink.putLasting(contents); }, calls);
}

SaveResult replaceFileContents(const std::string& path, const ContentsWriter& contents,
                               FileSystemCalls& calls) {
    const Target target = findTarget(path);
    if (target.error != 0) {
        return failure(target.error);
    }
    if (target.existing) {
        if (S_ISDIR(target.existing->st_mode)) {
            return failure(EISDIR);
        }
        // A device, a FIFO or a socket would become a plain file in its place.
        if (!S_ISREG(target.existing->st_mode)) {
            return {false, NOT_A_REGULAR_FILE};
        }
        // Keep a write-protected file protected, as writing it in place would.
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
            return failure(errno);
        }
    }

    const std::string directory = directoryOf(target.path);
    std::string temporary = directory + "/." + baseNameOf(target.path) + ".XXXXXX";
    int fd = calls.makeTemporary(temporary);
    if (fd < 0) {
        // The target's own name was accepted above: only the longer name
        // of the temporary file can be too long.
        if (errno == ENAMETOOLONG) {
            return {false, NAME_TOO_LONG_FOR_TEMPORARY};
        }
        return failure(errno);
    }

    const auto abandon = [&](int error) {
        if (fd >= 0) {
            calls.close(fd);
        }
        ::unlink(temporary.c_str());
        return failure(error);
    };

    if (target.existing) {
        if (::fchmod(fd, target.existing->st_mode & 07777) != 0) {
            return abandon(errno);
        }
        // Only a privileged user may give the file away; others keep it.
        if (::fchown(fd, target.existing->st_uid, target.existing->st_gid) != 0) {
            errno = 0;
        }
    } else if (::fchmod(fd, newFileMode()) != 0) {
        return abandon(errno);
    }

    GatheringFileSink sink(fd, calls);
    if (!contents(sink) || !sink.flush()) {
        return abandon(sink.error() != 0 ? sink.error() : EIO);
    }
    if (calls.sync(fd) != 0) {
        return abandon(errno);
    }
    const int closing = fd;
    fd = -1; // closed (or gone) whatever close says
    if (calls.close(closing) != 0) {
        return abandon(errno);
    }
    if (calls.rename(temporary, target.path) != 0) {
        return abandon(errno);
    }
    // Makes the rename itself lasting; a failure here no longer affects the result.
    calls.syncDirectory(directory);
    return {true, {}};
}

} // namespace confman
