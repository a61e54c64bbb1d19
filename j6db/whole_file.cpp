#include "j6db/whole_file.h"

#include "dbase/db_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace j6db {

std::variant<std::vector<std::uint8_t>, Failure> readWholeFile(const std::string& name) {
    dbase::DbFile* file = dbase::openReadOnlyFile(name.c_str());
    if (file == nullptr) {
        const int error = errno != 0 ? errno : ENOENT;
        return Failure{EXIT_USAGE, name + ": cannot open it: " + std::strerror(error)};
    }
    std::vector<std::uint8_t> bytes;
    // A pipe tells no size: it is read in pieces until it ends.
    const std::int64_t size = file->size();
    std::size_t piece = size > 0 ? static_cast<std::size_t>(size) + 1 : std::size_t{1} << 20;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        const std::size_t got = file->read(bytes.data() + at, piece);
        bytes.resize(at + got);
        if (got < piece) {
            break;
        }
        piece = std::size_t{1} << 20;
    }
    dbase::dbFileClose(file);
    return bytes;
}

std::string fileToWrite(const std::string& name, const char* extension) {
    if (std::optional<std::string> existing = dbase::existingFileName(name.c_str())) {
        return *existing;
    }
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.find('.') == std::string::npos ? name + extension : name;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace j6db
