#include "config_file/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace confman {

namespace {

// Bytes asked of the system in one call: at least a slice, and as much as
// is wanted up to a limit.
constexpr std::size_t SLICE_SIZE = 64 * 1024;
constexpr std::size_t ONE_CALL_LIMIT = 16u << 20;

// Makes the reads of a file opened without waiting wait for their bytes
// again; false with errno set when it cannot.
bool readsWait(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

FileInput::FileInput(const std::string& path, FifoOpen fifo) {
    const bool noWait = fifo == FifoOpen::NO_WAIT;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (noWait ? O_NONBLOCK : 0));
    struct stat info {};
    if (fd_ < 0 || (noWait && !readsWait(fd_)) || ::fstat(fd_, &info) != 0) {
        openError_ = errno;
    } else if (S_ISDIR(info.st_mode)) {
        openError_ = EISDIR;
    } else if (S_ISREG(info.st_mode)) {
        regularSize_ = static_cast<std::size_t>(info.st_size);
    }
    if (openError_ != 0) {
        ended_ = true;
    }
}

FileInput::~FileInput() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void FileInput::readUpTo(std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::size_t have = bytes.size();
    while (have < size && !ended_) {
        // What is wanted in one call, when that is known and not huge;
        // otherwise room doubling with what is there. Never less than a slice:
        // a pipe gives what it holds without waiting for more.
        const std::size_t left = size - have;
        const std::size_t room =
            std::max(left <= ONE_CALL_LIMIT ? left : std::max(have, SLICE_SIZE), SLICE_SIZE);
        bytes.resize(have + room);
        const ssize_t got = ::read(fd_, bytes.data() + have, room);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ended_ = true;
            readError_ = got < 0 ? errno : 0;
        } else {
            have += static_cast<std::size_t>(got);
        }
    }
    bytes.resize(have);
}

} // namespace confman
