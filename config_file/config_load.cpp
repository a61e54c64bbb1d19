// Taking the bytes of a configuration file into an image.
#include "config_file/config_file_layout.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

namespace confman {

LoadStatus loadStatus(const LoadResult& result) {
    if (result.ok()) {
        return LoadStatus::LOADED;
    }
    switch (result.error().kind) {
    case LoadFailureKind::CANNOT_OPEN:
        return LoadStatus::CANNOT_OPEN;
    case LoadFailureKind::WRONG_VERSION:
        return LoadStatus::WRONG_VERSION;
    default:
        return LoadStatus::DAMAGED;
    }
}

std::string damageText(const LoadResult& result) {
    return result.ok() ? "" : damageText(result.error());
}

namespace {

// The file from a position on. Reading past its end gives zeros and moves
// on all the same, so that the offsets of what follows stay those of the
// layout.
class FileCursor {
  public:
    explicit FileCursor(std::span<const std::uint8_t> file) : file_(file) {}

    std::size_t at() const { return at_; }

    // The whole records of `size` bytes left from here.
    std::size_t recordsLeft(std::size_t size) const {
        return at_ < file_.size() ? (file_.size() - at_) / size : 0;
    }

    // Copies the next bytes.size() bytes; those past the end keep their values.
    void read(std::span<std::uint8_t> bytes) {
        if (at_ < file_.size()) {
            const std::size_t take = std::min(bytes.size(), file_.size() - at_);
            std::memcpy(bytes.data(), file_.data() + at_, take);
        }
        at_ += bytes.size();
    }

    std::int16_t readWord() {
        std::array<std::uint8_t, 2> word{};
        read(word);
        return le::getS16(word, 0);
    }

    // The next record, which the caller has made sure is whole.
    template <std::size_t SIZE>
    std::span<const std::uint8_t, SIZE> record() {
        const std::span<const std::uint8_t, SIZE> bytes(file_.data() + at_, SIZE);
        at_ += SIZE;
        return bytes;
    }

  private:
    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
};

// The banner size field outside the line table, if any.
std::optional<LoadFailure> bannerSizeFault(const ConfigRecord& record) {
    const std::int16_t height = le::getS16(record.bytes(), record_layout::BANNER_HEIGHT);
    const std::int16_t width = le::getS16(record.bytes(), record_layout::BANNER_WIDTH);
    if (height < 0 || height > MAX_BANNER_HEIGHT) {
        return LoadFailure{.kind = LoadFailureKind::BANNER_SIZE,
                           .part = FilePart::BANNER_HEIGHT,
                           .offset = file_layout::BANNER_HEIGHT.offset,
                           .value = height};
    }
    if (width < 0 || width > MAX_BANNER_WIDTH) {
        return LoadFailure{.kind = LoadFailureKind::BANNER_SIZE,
                           .part = FilePart::BANNER_WIDTH,
                           .offset = file_layout::BANNER_WIDTH.offset,
                           .value = width};
    }
    return std::nullopt;
}

// How the failures of one kind of record are told.
struct RecordFaults {
    LoadFailureKind count;      // a negative count, or fewer records than counted
    LoadFailureKind allocation; // no room for the records counted
    FilePart countPart;         // where the count lies
    FilePart recordPart;        // what a missing record is
};
constexpr RecordFaults MENU_TABLE_FAULTS{LoadFailureKind::MENU_TABLE_COUNT,
                                         LoadFailureKind::MENU_TABLE_ALLOCATION,
                                         FilePart::MENU_COUNT, FilePart::MENU_TABLE};
constexpr RecordFaults CMD_MENU_FAULTS{LoadFailureKind::CMD_MENU_COUNT,
                                       LoadFailureKind::CMD_MENU_ALLOCATION, FilePart::ENTRY_COUNT,
                                       FilePart::CMD_MENU};

// Where a count lies and which menu it belongs to.
struct CountAt {
    std::size_t offset;
    std::size_t menu; // the menu of an entry count
};

void appendMenu(std::vector<Menu>& menus, std::span<const std::uint8_t, MenuTable::SIZE> bytes) {
    menus.push_back(Menu{MenuTable(bytes), {}});
}

void appendEntry(std::vector<CmdMenu>& entries,
                 std::span<const std::uint8_t, CmdMenu::SIZE> bytes) {
    entries.emplace_back(bytes);
}

// Reads `count` records from the cursor into records, each put there by
// append; the failure, or nothing.
template <class Record, std::size_t SIZE>
std::optional<LoadFailure> readRecords(FileCursor& file, std::int16_t count, const CountAt& where,
                                       std::vector<Record>& records, const RecordFaults& faults,
                                       void (*append)(std::vector<Record>&,
                                                      std::span<const std::uint8_t, SIZE>)) {
    if (count < 0) {
        return LoadFailure{.kind = faults.count,
                           .part = faults.countPart,
                           .offset = where.offset,
                           .menu = where.menu,
                           .value = count};
    }
    try {
        records.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return LoadFailure{.kind = faults.allocation,
                           .part = faults.countPart,
                           .offset = where.offset,
                           .menu = where.menu,
                           .expected = count};
    }
    const auto wanted = static_cast<std::size_t>(count);
    const std::size_t whole = std::min(file.recordsLeft(SIZE), wanted);
    if (whole < wanted) {
        const std::size_t missing = file.at() + whole * SIZE;
        const bool entries = faults.recordPart == FilePart::CMD_MENU;
        return LoadFailure{.kind = faults.count,
                           .part = faults.recordPart,
                           .offset = missing,
                           .menu = entries ? where.menu : whole,
                           .entry = entries ? whole : 0,
                           .expected = count,
                           .found = static_cast<long>(whole)};
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        append(records, file.record<SIZE>());
    }
    return std::nullopt;
}

} // namespace

LoadResult loadConfigurationFromBytes(ConfigImage& image, std::span<const std::uint8_t> file) {
    if (file.size() < file_layout::VERSION.size) {
        return j6::fail(LoadFailure{.kind = LoadFailureKind::VERSION_WORD_SHORT,
                                    .part = FilePart::VERSION_WORD,
                                    .expected = static_cast<long>(file_layout::VERSION.size),
                                    .found = static_cast<long>(file.size())});
    }
    const std::int16_t version = le::getS16(file, file_layout::VERSION);
    if (version != CONFIG_FORMAT_VERSION) {
        return j6::fail(LoadFailure{.kind = LoadFailureKind::WRONG_VERSION,
                                    .part = FilePart::VERSION_WORD,
                                    .value = version});
    }

    // A file that ends inside the record, the banner lines or the menu count
    // leaves what was not there zero: such a file loads with no menus.
    ConfigImage loaded;
    FileCursor in(file);
    in.readWord();
    in.read(loaded.record.bytes());
    if (const std::optional<LoadFailure> fault = bannerSizeFault(loaded.record)) {
        return j6::fail(*fault);
    }
    const std::int16_t height = le::getS16(loaded.record.bytes(), record_layout::BANNER_HEIGHT);
    const auto width =
        static_cast<std::size_t>(le::getS16(loaded.record.bytes(), record_layout::BANNER_WIDTH));
    for (std::int16_t line = 0; line < height; ++line) {
        in.read(std::span(loaded.bannerLines[static_cast<std::size_t>(line)]).first(width));
    }
    const CountAt menuCountAt{in.at(), 0};
    const std::int16_t menuCount = in.readWord();
    if (const std::optional<LoadFailure> fault =
            readRecords(in, menuCount, menuCountAt, loaded.menus, MENU_TABLE_FAULTS, appendMenu)) {
        return j6::fail(*fault);
    }
    // Each menu's entries, as many as its stored entry count says.
    const std::size_t tablesAt = menuCountAt.offset + file_layout::COUNT_SIZE;
    for (std::size_t m = 0; m < loaded.menus.size(); ++m) {
        Menu& menu = loaded.menus[m];
        const CountAt entryCountAt{
            tablesAt + m * MenuTable::SIZE + menu_table_layout::ENTRY_COUNT.offset, m};
        const std::int16_t entryCount =
            le::getS16(menu.header.bytes(), menu_table_layout::ENTRY_COUNT);
        if (const std::optional<LoadFailure> fault = readRecords(
                in, entryCount, entryCountAt, menu.entries, CMD_MENU_FAULTS, appendEntry)) {
            return j6::fail(*fault);
        }
    }

    image = std::move(loaded);
    return {};
}

} // namespace confman
