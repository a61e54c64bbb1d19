/*
 * Takes a file's identity, size and modification time from a single stat call, so that all the
 * values belong to one moment.
 */
#include "config_file/file_stamp.h"

#include <sys/stat.h>

namespace confman {

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Every failure of stat gives this same stamp, so two of them compare equal.
        return {};
    }
    return {true,
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace confman
