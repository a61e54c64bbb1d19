// Replacing a file's contents safely: the new contents go to a new file
// beside the old one, which takes the old one's place only once every byte
// is written and on the disk.
#pragma once

#include "common/save_result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace j6 {

// The reasons of a refusal that the system has no words for.
inline constexpr const char* NOT_A_REGULAR_FILE = "it is not a regular file";
inline constexpr const char* NAME_TOO_LONG_FOR_TEMPORARY =
    "the name is too long to make a temporary file beside it";

// The system calls that a replacement makes where it can fail for want of
// room or rights; tests stand in for some of them. Each returns what its
// POSIX namesake returns and leaves errno set on failure.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;
    virtual int makeTemporary(std::string& pathTemplate); // mkstemp: fills in the XXXXXX
    // write: may write fewer bytes than it is given.
    virtual long write(int fd, const std::uint8_t* data, std::size_t size);
    virtual int sync(int fd); // fsync
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    // Makes a rename in directory lasting: opens the directory, fsyncs and
    // closes it; returns what fsync returns (-1 when it cannot be opened).
    virtual int syncDirectory(const std::string& directory);
};

// The calls as the system makes them.
FileSystemCalls& systemFileCalls();

// Puts contents in place of the file at path. The bytes go to a new file
// beside it, in one write loop that takes up again after a short or
// interrupted write; the new file is synced, renamed over the old one, and
// the directory synced. A symbolic link is followed: the file it points to is
// replaced and the link stays. The new file keeps the old one's permission
// bits (and owner, where allowed); a file that did not exist gets 0666 less
// the umask. An existing file that may not be written is refused, and so is
// one that is not a regular file (a device, a FIFO, a socket: it would be
// replaced by a plain file), with NOT_A_REGULAR_FILE. On failure the old
// file is untouched, no new file is left behind, and reason tells why in the
// system's words.
SaveResult replaceFileContents(const std::string& path, std::span<const std::uint8_t> contents,
                               FileSystemCalls& calls = systemFileCalls());

} // namespace j6
