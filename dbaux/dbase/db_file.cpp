// Files on disk through C streams, and the DOS-like name lookup.
#include "dbaux/dbase/db_file.h"

#include "dbaux/dbase/memory_budget.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

void* DbFile::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return budget_alloc(size);
}

void DbFile::operator delete(void* block) noexcept {
    budget_free(block);
}

void DbFile::operator delete(void* block, const std::nothrow_t&) noexcept {
    budget_free(block);
}

std::size_t DbFile::read(void* into, std::size_t count) {
    const std::int64_t at = tell();
    const std::size_t got = at < 0 ? kNoPosition : read_at(at, into, count);
    if (got == kNoPosition) {
        return 0;
    }
    seek(at + static_cast<std::int64_t>(got), kFromStart);
    return got;
}

std::size_t DbFile::read_at(std::int64_t offset, void* into, std::size_t count) {
    const std::size_t got = read_from(offset, into, count);
    ++counts_.m_reads;
    counts_.m_bytes += got == kNoPosition ? 0 : got;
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
        const int whence = origin == kFromStart ? SEEK_SET
                           : origin == kFromEnd ? SEEK_END
                                                : SEEK_CUR;
        return std::fseek(stream_, static_cast<long>(offset), whence) == 0;
    }
    std::int64_t tell() override { return std::ftell(stream_); }
    std::int64_t size() override {
        struct stat status {};
        if (!push_writes() || fstat(fileno(stream_), &status) != 0) {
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
    std::size_t read_from(std::int64_t offset, void* into, std::size_t count) override {
        if (offset < 0 || !push_writes()) {
            return kNoPosition;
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
                return kNoPosition;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

  private:
    bool push_writes() { return !unpushed_ || flush(); }

    std::FILE* stream_;
    bool unpushed_ = false; // writes may wait in the stream's buffer
};

static_assert(sizeof(StdioFile) <= kFileObjectCharge);

constexpr std::size_t kPathMax = 4096;

bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (x != y) {
            return false;
        }
    }
    return *a == *b;
}

// The name of the file in name's directory that matches its last part
// without regard to case, written to found; false when there is none. Of
// several matches the first in byte order is taken, so the choice does not
// depend on the order of the directory.
bool find_ignoring_case(const char* name, char (&found)[kPathMax]) {
    const char* slash = std::strrchr(name, '/');
    const char* base = slash ? slash + 1 : name;
    const std::size_t dir_length = slash ? static_cast<std::size_t>(slash - name) + 1 : 0;
    if (*base == '\0' || dir_length >= kPathMax) {
        return false;
    }
    char dir[kPathMax];
    if (dir_length == 0) {
        std::strcpy(dir, ".");
    } else {
        std::memcpy(dir, name, dir_length);
        dir[dir_length] = '\0';
    }
    DIR* listing = opendir(dir);
    if (listing == nullptr) {
        return false;
    }
    bool any = false;
    char best[256] = "";
    while (const dirent* entry = readdir(listing)) {
        if (same_ignoring_case(entry->d_name, base) &&
            (!any || std::strcmp(entry->d_name, best) < 0)) {
            std::snprintf(best, sizeof best, "%s", entry->d_name);
            any = true;
        }
    }
    closedir(listing);
    if (!any || dir_length + std::strlen(best) >= kPathMax) {
        return false;
    }
    std::memcpy(found, name, dir_length);
    std::strcpy(found + dir_length, best);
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

// Opens name in mode, looking it up as DOS would when no file has exactly
// that name. On failure errno tells why the open of the name itself failed.
std::FILE* open_as_dos_finds(const char* name, const char* mode) {
    if (name == nullptr || *name == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    std::FILE* stream = std::fopen(name, mode);
    if (stream == nullptr && errno == ENOENT) {
        char found[kPathMax];
        if (find_ignoring_case(name, found)) {
            stream = std::fopen(found, mode);
        } else {
            errno = ENOENT; // the directory scan may have left another code
        }
    }
    return stream;
}

FileOpener g_opener = open_existing_file;

} // namespace

DbFile* open_existing_file(const char* name) {
    return wrap(open_as_dos_finds(name, "r+b"));
}

DbFile* open_read_only_file(const char* name) {
    std::FILE* stream = open_as_dos_finds(name, "rb");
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

void set_file_opener(FileOpener opener) {
    g_opener = opener ? opener : open_existing_file;
}

DbFile* db_file_open(const char* name) {
    return g_opener(name);
}

ReadCounts ndx_read_counts(const DatabaseControl* db) {
    return db != nullptr && db->m_index_file != nullptr ? db->m_index_file->read_counts()
                                                        : ReadCounts{};
}

ReadCounts db_read_counts(const DatabaseControl* db) {
    return db != nullptr && db->m_data_file != nullptr ? db->m_data_file->read_counts()
                                                       : ReadCounts{};
}

int db_file_close(DbFile* file) {
    if (file == nullptr) {
        return 1;
    }
    const bool closed = file->close();
    delete file;
    return closed ? 1 : 0;
}

} // namespace dbase
