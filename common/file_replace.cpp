#include "common/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace j6 {

int FileSystemCalls::makeTemporary(std::string& pathTemplate) {
    return ::mkstemp(pathTemplate.data());
}

long FileSystemCalls::write(int fd, const std::uint8_t* data, std::size_t size) {
    return ::write(fd, data, size);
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
    return j6::fail(std::strerror(error));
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

// Writes every byte of contents, taking up again after a short write; false
// with errno set when a write fails.
bool writeAll(int fd, std::span<const std::uint8_t> contents, FileSystemCalls& calls) {
    while (!contents.empty()) {
        const long written = calls.write(fd, contents.data(), contents.size());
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
        contents = contents.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

SaveResult replaceFileContents(const std::string& path, std::span<const std::uint8_t> contents,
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
            return j6::fail(NOT_A_REGULAR_FILE);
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
            return j6::fail(NAME_TOO_LONG_FOR_TEMPORARY);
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

    if (!writeAll(fd, contents, calls)) {
        return abandon(errno);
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
    return {};
}

} // namespace j6
