// Reading the configuration file into an image.
#include "config_file/config_image.h"
#include "config_file/config_store.h"

#include "common/le_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace confman {

namespace {

// The texts of a DAMAGED result.
constexpr const char* VERSION_READ_ERROR = "Version word read error.";
constexpr const char* BANNER_SIZE_ERROR = "Banner size out of range.";
constexpr const char* MENU_TABLE_ALLOCATION_ERROR = "MenuTable allocation error.";
constexpr const char* MENU_TABLE_READ_ERROR = "MenuTable read count error.";
constexpr const char* CMD_MENU_ALLOCATION_ERROR = "CmdMenu allocation error.";
constexpr const char* CMD_MENU_READ_ERROR = "CmdMenu read count error.";

// The file open for one read, read in large slices: a file of thousands of
// small records costs a few system calls, and each record is taken straight
// from the slice. Closed when it goes out of scope.
class InputFile {
  public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // True when the file is open and is not a directory (which opens on
    // this system but cannot be read).
    bool readable() const {
        struct stat info {};
        return fd_ >= 0 && ::fstat(fd_, &info) == 0 && !S_ISDIR(info.st_mode);
    }

    // Reads into bytes as far as the file goes; returns the number read. The
    // bytes not read keep their values.
    std::size_t read(std::span<std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size() && (next_ < end_ || fill(1))) {
            const std::size_t take = std::min(bytes.size() - done, end_ - next_);
            std::memcpy(bytes.data() + done, slice_.get() + next_, take);
            next_ += take;
            done += take;
        }
        return done;
    }

    // The next N bytes of the file, valid until the next read; null when
    // the file ends before them. (A bare pointer: an optional span comes
    // back through memory, and reading it back stalls every record.)
    template <std::size_t N>
    const std::uint8_t* next() {
        static_assert(N <= SLICE_SIZE);
        if (end_ - next_ < N && !fill(N)) {
            next_ = end_;
            return nullptr;
        }
        const std::uint8_t* bytes = slice_.get() + next_;
        next_ += N;
        return bytes;
    }

    // Reads a word; complete tells whether both of its bytes were there. A
    // byte that was not there counts as zero.
    std::int16_t readWord(bool& complete) {
        std::array<std::uint8_t, 2> bytes{};
        complete = read(bytes) == bytes.size();
        return le::getS16(bytes, 0);
    }

  private:
    static constexpr std::size_t SLICE_SIZE = 64 * 1024;

    // Reads on until at least `wanted` bytes are waiting in the slice; false
    // when the file ends first. A read error ends the file there.
    bool fill(std::size_t wanted) {
        if (!slice_) {
            slice_.reset(new std::uint8_t[SLICE_SIZE]);
        }
        std::memmove(slice_.get(), slice_.get() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
        while (end_ < wanted && fd_ >= 0 && !ended_) {
            const ssize_t got = ::read(fd_, slice_.get() + end_, SLICE_SIZE - end_);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            ended_ = got <= 0;
            end_ += ended_ ? 0 : static_cast<std::size_t>(got);
        }
        return end_ >= wanted;
    }

    int fd_;
    std::unique_ptr<std::uint8_t[]> slice_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

LoadResult damaged(const char* text) {
    return {LoadStatus::DAMAGED, text};
}

// The failure texts of one kind of record.
struct RecordErrors {
    const char* readCount;  // a negative count, or fewer records than counted
    const char* allocation; // no room for the records counted
};
constexpr RecordErrors MENU_TABLE_ERRORS{MENU_TABLE_READ_ERROR, MENU_TABLE_ALLOCATION_ERROR};
constexpr RecordErrors CMD_MENU_ERRORS{CMD_MENU_READ_ERROR, CMD_MENU_ALLOCATION_ERROR};

template <std::size_t SIZE>
using RecordBytes = std::span<const std::uint8_t, SIZE>;

void appendMenu(std::vector<Menu>& menus, RecordBytes<MenuTable::SIZE> bytes) {
    menus.push_back(Menu{MenuTable(bytes), {}});
}

void appendEntry(std::vector<CmdMenu>& entries, RecordBytes<CmdMenu::SIZE> bytes) {
    entries.emplace_back(bytes);
}

// Reads count records, each put into records by append; the text of the
// failure, or null.
template <class Record, std::size_t SIZE>
const char* readRecords(InputFile& file, std::int16_t count, std::vector<Record>& records,
                        const RecordErrors& errors,
                        void (*append)(std::vector<Record>&, RecordBytes<SIZE>)) {
    if (count < 0) {
        return errors.readCount;
    }
    try {
        records.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return errors.allocation;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        const std::uint8_t* bytes = file.next<SIZE>();
        if (bytes == nullptr) {
            return errors.readCount;
        }
        append(records, RecordBytes<SIZE>(bytes, SIZE));
    }
    return nullptr;
}

} // namespace

LoadResult loadConfiguration(ConfigImage& image, const std::string& path) {
    InputFile file(path);
    if (!file.readable()) {
        return {LoadStatus::CANNOT_OPEN, {}};
    }

    bool complete = false;
    const std::int16_t version = file.readWord(complete);
    if (!complete) {
        return damaged(VERSION_READ_ERROR);
    }
    if (version != CONFIG_FORMAT_VERSION) {
        return {LoadStatus::WRONG_VERSION, {}};
    }

    // A file that ends inside the record, the banner lines or the menu count
    // leaves what was not read zero: such a file loads with no menus.
    ConfigImage loaded;
    file.read(loaded.record.bytes());
    if (!bannerSizeFits(loaded.record)) {
        return damaged(BANNER_SIZE_ERROR);
    }
    const std::int16_t height = le::getS16(loaded.record.bytes(), record_layout::BANNER_HEIGHT);
    const auto width =
        static_cast<std::size_t>(le::getS16(loaded.record.bytes(), record_layout::BANNER_WIDTH));
    for (std::int16_t line = 0; line < height; ++line) {
        file.read(std::span(loaded.bannerLines[static_cast<std::size_t>(line)]).first(width));
    }
    const std::int16_t menuCount = file.readWord(complete);

    if (const char* error =
            readRecords(file, menuCount, loaded.menus, MENU_TABLE_ERRORS, appendMenu)) {
        return damaged(error);
    }
    // Each menu's entries, as many as its stored entry count says.
    for (Menu& menu : loaded.menus) {
        const std::int16_t entryCount =
            le::getS16(menu.header.bytes(), menu_table_layout::ENTRY_COUNT);
        if (const char* error =
                readRecords(file, entryCount, menu.entries, CMD_MENU_ERRORS, appendEntry)) {
            return damaged(error);
        }
    }

    image = std::move(loaded);
    return {LoadStatus::LOADED, {}};
}

} // namespace confman
