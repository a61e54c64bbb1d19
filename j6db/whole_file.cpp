#include "j6db/whole_file.h"

#include "dbase/db_file.h"
#include "j6db/mapping_guard.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace j6db {

WholeFile::WholeFile(std::vector<std::uint8_t> bytes) : read_(std::move(bytes)) {}

WholeFile::WholeFile(const void* mapped, std::size_t size) : mapped_(mapped), mappedSize_(size) {}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : read_(std::move(other.read_)), mapped_(other.mapped_), mappedSize_(other.mappedSize_) {
    other.mapped_ = nullptr;
    other.mappedSize_ = 0;
}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
    if (this != &other) {
        WholeFile gone(std::move(*this));
        read_ = std::move(other.read_);
        mapped_ = other.mapped_;
        mappedSize_ = other.mappedSize_;
        other.mapped_ = nullptr;
        other.mappedSize_ = 0;
    }
    return *this;
}

WholeFile::~WholeFile() {
    if (mapped_ != nullptr) {
        releaseMapping(mapped_);
        ::munmap(const_cast<void*>(mapped_), mappedSize_);
    }
}

std::span<const std::uint8_t> WholeFile::bytes() const {
    if (mapped_ != nullptr) {
        return {static_cast<const std::uint8_t*>(mapped_), mappedSize_};
    }
    return read_;
}

namespace {

// The mapping of the regular, non-empty file that name finds; nothing when
// it cannot be mapped. The file is then read the plain way, which also tells
// why it cannot be read when it cannot.
std::optional<WholeFile> mapped(const std::string& name) {
    const std::optional<std::string> found = dbase::existingFileName(name.c_str());
    if (!found) {
        return std::nullopt;
    }
    // Without waiting, as a FIFO would make an open wait for a writer.
    const int fd = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    void* at = MAP_FAILED;
    std::size_t size = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::uint64_t>(status.st_size) < std::numeric_limits<std::size_t>::max()) {
        size = static_cast<std::size_t>(status.st_size);
        // Populated at once: one call maps every page the check will read,
        // instead of a fault for each few of them.
        at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (at == MAP_FAILED) {
        return std::nullopt;
    }
    if (!guardMapping(at, size, name)) {
        ::munmap(at, size);
        return std::nullopt;
    }
    return WholeFile(at, size);
}

std::variant<WholeFile, Failure> readInPieces(const std::string& name) {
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
    return WholeFile(std::move(bytes));
}

} // namespace

std::variant<WholeFile, Failure> readWholeFile(const std::string& name) {
    if (std::optional<WholeFile> file = mapped(name)) {
        return std::move(*file);
    }
    return readInPieces(name);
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
