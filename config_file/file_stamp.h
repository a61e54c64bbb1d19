// What tells one version of a file from another without reading it: which
// file it is, how long it is and when it was last changed. A save compares
// the stamp of the file as it was read with the one it has now, so that it
// does not silently undo what another program saved meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace confman {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path, its symbolic links followed; a stamp with
// exists false when there is no such file (or it cannot be looked at).
FileStamp stampOf(const std::string& path);

} // namespace confman
