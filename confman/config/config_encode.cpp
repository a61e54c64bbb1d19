/*
 * Turns a configuration image into the bytes of its file. The image is first checked against the
 * format's limits, then its exact size is computed, and a zeroed buffer of that size is filled
 * from front to back through a PieceCursor. fileSize and the sequence of put calls describe the
 * same layout, so a change to one needs the same change in the other.
 */
#include "confman/config/config_encode.h"

#include "confman/config/config_image.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <limits>
#include <span>

namespace confman {

namespace {

// Counts are stored as signed words: 32768 would read back as negative, which loading rejects.
constexpr std::size_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t WORD_SIZE = 2;

// The size of the whole file the image makes.
std::size_t fileSize(const ConfigImage& image) {
    // Needs a banner size that passed bannerSizeFits, as a negative height or width would become
    // huge in the casts below.
    const ConstBannerSettings banner = image.record.banner();
    std::size_t size =
        WORD_SIZE + ConfigRecord::SIZE +
        static_cast<std::size_t>(banner.height()) * static_cast<std::size_t>(banner.width()) +
        WORD_SIZE + image.menus.size() * MenuTable::SIZE;
    for (const Menu& menu : image.menus) {
        size += menu.entries.size() * CmdMenu::SIZE;
    }
    return size;
}

// Hands out the pieces of a buffer that already has the file's size, one
// after another, so every piece is written in place.
class PieceCursor {
  public:
    explicit PieceCursor(std::span<std::uint8_t> file) : rest_(file) {}

    // size must not exceed what is left, because first and subspan do not check it.
    std::span<std::uint8_t> next(std::size_t size) {
        const std::span<std::uint8_t> piece = rest_.first(size);
        rest_ = rest_.subspan(size);
        return piece;
    }
    void putWord(std::int16_t value) { le::putS16(next(WORD_SIZE), 0, value); }
    void putBytes(std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), next(bytes.size()).begin());
    }
    bool atEnd() const { return rest_.empty(); }

  private:
    std::span<std::uint8_t> rest_;
};

void putRecord(PieceCursor& cursor, const ConfigRecord& record) {
    const std::span<std::uint8_t> piece = cursor.next(ConfigRecord::SIZE);
    std::copy(record.bytes().begin(), record.bytes().end(), piece.begin());
    const std::span<std::uint8_t> unused =
        piece.subspan(record_layout::BANNER_UNUSED.offset, record_layout::BANNER_UNUSED.size);
    std::fill(unused.begin(), unused.end(), std::uint8_t{0});
}

void putMenuTable(PieceCursor& cursor, const Menu& menu) {
    const std::span<std::uint8_t> piece = cursor.next(MenuTable::SIZE);
    std::copy(menu.header.bytes().begin(), menu.header.bytes().end(), piece.begin());
    // These two fields replace what the copied header held: a header that says 3 over a vector of
    // 5 entries is written with 5.
    le::put32(piece, menu_table_layout::ENTRIES.offset, 0);
    le::putS16(piece, menu_table_layout::ENTRY_COUNT.offset,
               static_cast<std::int16_t>(menu.entries.size()));
}

} // namespace

bool encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out,
                         std::string& reason) {
    if (!bannerSizeFits(image.record)) {
        reason = "Banner size out of range.";
        return false;
    }
    if (image.menus.size() > MAX_COUNT) {
        reason = "Too many menus to store.";
        return false;
    }
    if (std::any_of(image.menus.begin(), image.menus.end(),
                    [](const Menu& menu) { return menu.entries.size() > MAX_COUNT; })) {
        reason = "Too many entries in a menu to store.";
        return false;
    }

    // The buffer gets its final size before the cursor takes a span of it; resizing it later could
    // leave that span dangling.
    out.assign(fileSize(image), 0);
    PieceCursor cursor(out);
    cursor.putWord(CONFIG_FORMAT_VERSION);
    putRecord(cursor, image.record);

    const ConstBannerSettings banner = image.record.banner();
    const auto width = static_cast<std::size_t>(banner.width());
    for (std::int16_t line = 0; line < banner.height(); ++line) {
        const BannerLine& text = image.bannerLines[static_cast<std::size_t>(line)];
        cursor.putBytes(std::span(text).first(width));
    }

    cursor.putWord(static_cast<std::int16_t>(image.menus.size()));
    for (const Menu& menu : image.menus) {
        putMenuTable(cursor, menu);
    }
    // A second pass, because all tables come before any entry: menus A and B give table A, table
    // B, entries of A, entries of B, the order in which loadConfiguration reads them.
    for (const Menu& menu : image.menus) {
        for (const CmdMenu& entry : menu.entries) {
            cursor.putBytes(entry.bytes());
        }
    }
    return cursor.atEnd();
}

} // namespace confman
