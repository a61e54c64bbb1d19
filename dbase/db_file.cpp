// Files on disk through C streams, and the DOS-like name lookup.
#include "dbase/db_file.h"

#include "common/ascii_case.h"
#include "dbase/memory_budget.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

void* DbFile::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return budgetAlloc(size);
}

void DbFile::operator delete(void* block) noexcept {
    budgetFree(block);
}

void DbFile::operator delete(void* block, const std::nothrow_t&) noexcept {
    budgetFree(block);
}

std::size_t DbFile::read(void* into, std::size_t count) {
    const std::int64_t at = tell();
    const std::size_t got = at < 0 ? NO_POSITION : readAt(at, into, count);
    if (got == NO_POSITION) {
        return 0;
    }
    seek(at + static_cast<std::int64_t>(got), FROM_START);
    return got;
}

std::size_t DbFile::readAt(std::int64_t offset, void* into, std::size_t count) {
    const std::size_t got = readFrom(offset, into, count);
    ++counts_.reads;
    counts_.bytes += got == NO_POSITION ? 0 : got;
    return got;
}

namespace {

// A C stream opened "r+b". Reads go straight to the file at their offset;
// writes (at close only) go through the stream at its position, and are
// pushed to the file before anything is read or measured.
class StdioFile final : public DbFile {
  public:
    explicit StdioFile(std::FILE* stream) : stream_(stream) {}

    std::size_t write(const void* from, std::size_t count) override {
        unpushed_ = true;
        return std::fwrite(from, 1, count, stream_);
    }
    bool seek(std::int64_t offset, Origin origin) override {
        const int whence = origin == FROM_START ? SEEK_SET
                           : origin == FROM_END ? SEEK_END
                                                : SEEK_CUR;
        return std::fseek(stream_, static_cast<long>(offset), whence) == 0;
    }
    std::int64_t tell() override { return std::ftell(stream_); }
    std::int64_t size() override {
        struct stat status {};
        if (!pushWrites() || fstat(fileno(stream_), &status) != 0) {
            return -1;
        }
        return status.st_size;
    }
    bool flush() override {
        if (std::fflush(stream_) != 0) {
            return false;
        }
        unpushed_ = false;
        return true;
    }
    bool close() override {
        std::FILE* stream = stream_;
        stream_ = nullptr;
        return std::fclose(stream) == 0;
    }

  protected:
    std::size_t readFrom(std::int64_t offset, void* into, std::size_t count) override {
        if (offset < 0 || !pushWrites()) {
            return NO_POSITION;
        }
        auto* bytes = static_cast<unsigned char*>(into);
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = pread(fileno(stream_), bytes + got, count - got,
                                    static_cast<off_t>(offset) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && got == 0 && (errno == EINVAL || errno == EOVERFLOW)) {
                return NO_POSITION;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

  private:
    bool pushWrites() { return !unpushed_ || flush(); }

    std::FILE* stream_;
    bool unpushed_ = false; // writes may wait in the stream's buffer
};

static_assert(sizeof(StdioFile) <= FILE_OBJECT_CHARGE);

constexpr std::size_t LONGEST_PATH = 4096;

// The name of the file in name's directory that matches its last part
// without regard to case, written to found; false when there is none. Of
// several matches the first in byte order is taken, so the choice does not
// depend on the order of the directory.
bool findIgnoringCase(const char* name, char (&found)[LONGEST_PATH]) {
    const char* slash = std::strrchr(name, '/');
    const char* base = slash ? slash + 1 : name;
    const std::size_t dirLength = slash ? static_cast<std::size_t>(slash - name) + 1 : 0;
    if (*base == '\0' || dirLength >= LONGEST_PATH) {
        return false;
    }
    char dir[LONGEST_PATH];
    if (dirLength == 0) {
        std::strcpy(dir, ".");
    } else {
        std::memcpy(dir, name, dirLength);
        dir[dirLength] = '\0';
    }
    DIR* listing = opendir(dir);
    if (listing == nullptr) {
        return false;
    }
    bool any = false;
    char best[256] = "";
    while (const dirent* entry = readdir(listing)) {
        if (ascii::sameIgnoringCase(entry->d_name, base) &&
            (!any || std::strcmp(entry->d_name, best) < 0)) {
            std::snprintf(best, sizeof best, "%s", entry->d_name);
            any = true;
        }
    }
    closedir(listing);
    if (!any || dirLength + std::strlen(best) >= LONGEST_PATH) {
        return false;
    }
    std::memcpy(found, name, dirLength);
    std::strcpy(found + dirLength, best);
    return true;
}

DbFile* wrap(std::FILE* stream) {
    if (stream == nullptr) {
        return nullptr;
    }
    DbFile* file = new (std::nothrow) StdioFile(stream);
    if (file == nullptr) {
        std::fclose(stream);
    }
    return file;
}

// A file without any write permission bit is refused as an unprivileged
// user finds it, also for a privileged one, who could write it anyway: a
// read-only file cannot be opened, whoever runs the program.
std::FILE* openForUpdate(const char* path) {
    std::FILE* stream = std::fopen(path, "r+b");
    struct stat status {};
    if (stream != nullptr && fstat(fileno(stream), &status) == 0 &&
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        std::fclose(stream);
        errno = EACCES;
        return nullptr;
    }
    return stream;
}

// For reading only, without waiting: an open for reading of a FIFO that no
// one writes to would wait for a writer for ever; opened without waiting, it
// reads as empty.
std::FILE* openForReading(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* stream =
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? nullptr : ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

// Opens name with openPath, looking it up as DOS would when no file has exactly
// that name. On failure errno tells why the open of the name itself failed.
std::FILE* openAsDosFinds(const char* name, std::FILE* (*openPath)(const char*)) {
    if (name == nullptr || *name == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    std::FILE* stream = openPath(name);
    if (stream == nullptr && errno == ENOENT) {
        char found[LONGEST_PATH];
        if (findIgnoringCase(name, found)) {
            stream = openPath(found);
        } else {
            errno = ENOENT; // the directory scan may have left another code
        }
    }
    return stream;
}

FileOpener installedOpener = openExistingFile;

} // namespace

DbFile* openExistingFile(const char* name) {
    return wrap(openAsDosFinds(name, openForUpdate));
}

DbFile* openReadOnlyFile(const char* name) {
    std::FILE* stream = openAsDosFinds(name, openForReading);
    // A directory opens for reading on Linux but yields no bytes: refuse it
    // here, where the reason can still be told.
    struct stat status {};
    if (stream != nullptr && (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode))) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return wrap(stream);
}

std::optional<std::string> existingFileName(const char* name) {
    struct stat status {};
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    if (::stat(name, &status) == 0) {
        return std::string(name);
    }
    char found[LONGEST_PATH];
    if (errno == ENOENT && findIgnoringCase(name, found)) {
        return std::string(found);
    }
    return std::nullopt;
}

void setFileOpener(FileOpener opener) {
    installedOpener = opener ? opener : openExistingFile;
}

DbFile* dbFileOpen(const char* name) {
    return installedOpener(name);
}

ReadCounts ndxReadCounts(const DatabaseControl* db) {
    return db != nullptr && db->m_index_file != nullptr ? db->m_index_file->readCounts()
                                                        : ReadCounts{};
}

ReadCounts dbReadCounts(const DatabaseControl* db) {
    return db != nullptr && db->m_data_file != nullptr ? db->m_data_file->readCounts()
                                                       : ReadCounts{};
}

bool dbFileClose(DbFile* file) {
    if (file == nullptr) {
        return true;
    }
    const bool closed = file->close();
    delete file;
    return closed;
}

} // namespace dbase
