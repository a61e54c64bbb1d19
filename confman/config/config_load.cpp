// Reading the configuration file into an image.
#include "confman/config/config_image.h"
#include "confman/config/config_store.h"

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
#include <optional>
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

    // The next N bytes of the file, valid until the next read; empty when
    // the file ends before them.
    template <std::size_t N>
    std::optional<std::span<const std::uint8_t, N>> next() {
        static_assert(N <= SLICE_SIZE);
        if (end_ - next_ < N && !fill(N)) {
            next_ = end_;
            return std::nullopt;
        }
        const std::span<const std::uint8_t, N> bytes(slice_.get() + next_, N);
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

// Reads count MenuTable records into menus; the text of the failure, or null.
const char* readMenuTables(InputFile& file, std::int16_t count, std::vector<Menu>& menus) {
    if (count < 0) {
        return MENU_TABLE_READ_ERROR;
    }
    try {
        menus.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return MENU_TABLE_ALLOCATION_ERROR;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        const auto bytes = file.next<MenuTable::SIZE>();
        if (!bytes) {
            return MENU_TABLE_READ_ERROR;
        }
        menus.push_back(Menu{MenuTable(*bytes), {}});
    }
    return nullptr;
}

// Reads the entries of menu, as many as its stored entry count says; the
// text of the failure, or null.
const char* readMenuEntries(InputFile& file, Menu& menu) {
    const std::int16_t count =
        le::getS16(menu.header.bytes(), menu_table_layout::ENTRY_COUNT.offset);
    if (count < 0) {
        return CMD_MENU_READ_ERROR;
    }
    try {
        menu.entries.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return CMD_MENU_ALLOCATION_ERROR;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        const auto bytes = file.next<CmdMenu::SIZE>();
        if (!bytes) {
            return CMD_MENU_READ_ERROR;
        }
        menu.entries.emplace_back(*bytes);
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
    const ConstBannerSettings banner = std::as_const(loaded.record).banner();
    for (std::int16_t line = 0; line < banner.height(); ++line) {
        file.read(std::span(loaded.bannerLines[static_cast<std::size_t>(line)])
                      .first(static_cast<std::size_t>(banner.width())));
    }
    const std::int16_t menuCount = file.readWord(complete);

    if (const char* error = readMenuTables(file, menuCount, loaded.menus)) {
        return damaged(error);
    }
    for (Menu& menu : loaded.menus) {
        if (const char* error = readMenuEntries(file, menu)) {
            return damaged(error);
        }
    }

    image = std::move(loaded);
    return {LoadStatus::LOADED, {}};
}

} // namespace confman
