#include "j6cfg/config_check.h"

#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/menu_record_layout.h"
#include "j6cfg/config_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

namespace j6cfg {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t WORD_SIZE = 2;
constexpr std::size_t RECORD_START = WORD_SIZE;
constexpr std::size_t BANNER_LINES_START = RECORD_START + confman::ConfigRecord::SIZE;
constexpr std::size_t BANNER_WIDTH_AT = RECORD_START + confman::record_layout::BANNER_WIDTH.offset;
constexpr std::size_t BANNER_HEIGHT_AT =
    RECORD_START + confman::record_layout::BANNER_HEIGHT.offset;
constexpr std::size_t BANNER_UNUSED_AT =
    RECORD_START + confman::record_layout::BANNER_UNUSED.offset;

// A signed word of the file; zero where the file has ended.
std::int16_t wordAt(const Bytes& file, std::size_t offset) {
    std::uint8_t word[WORD_SIZE] = {};
    for (std::size_t i = 0; i < WORD_SIZE && offset + i < file.size(); ++i) {
        word[i] = file[offset + i];
    }
    return le::getS16(word, 0);
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where the menus begin, after the record and the banner lines.
std::size_t menuCountAt(const Bytes& file) {
    const auto height =
        static_cast<std::size_t>(std::max<std::int16_t>(wordAt(file, BANNER_HEIGHT_AT), 0));
    const auto width =
        static_cast<std::size_t>(std::max<std::int16_t>(wordAt(file, BANNER_WIDTH_AT), 0));
    return BANNER_LINES_START + height * width;
}

// A plain account of why the loader refused the file, from its bytes.
std::string refusalDetail(const Bytes& file, const std::string& message) {
    if (file.size() < WORD_SIZE) {
        return "the file is " + plural(file.size(), "byte", "bytes") +
               " long, shorter than its version word";
    }
    if (message == "Banner size out of range.") {
        return "the banner's height is " + std::to_string(wordAt(file, BANNER_HEIGHT_AT)) +
               " and its width " + std::to_string(wordAt(file, BANNER_WIDTH_AT)) +
               "; the file can hold at most 25 lines of 81 bytes";
    }
    const std::size_t countAt = menuCountAt(file);
    const std::int16_t menus = wordAt(file, countAt);
    const std::size_t tablesAt = countAt + WORD_SIZE;
    if (menus < 0) {
        return "the menu count is " + std::to_string(menus);
    }
    const std::size_t tableBytes = static_cast<std::size_t>(menus) * confman::MenuTable::SIZE;
    if (file.size() < tablesAt + tableBytes) {
        const std::size_t whole =
            (file.size() - std::min(file.size(), tablesAt)) / confman::MenuTable::SIZE;
        return "the menu count is " + std::to_string(menus) + ", but the file holds only " +
               plural(whole, "whole MenuTable record", "whole MenuTable records") + " after it";
    }
    std::size_t entriesAt = tablesAt + tableBytes;
    for (std::int16_t m = 0; m < menus; ++m) {
        const std::size_t table = tablesAt + static_cast<std::size_t>(m) * confman::MenuTable::SIZE;
        const std::int16_t count =
            wordAt(file, table + confman::menu_table_layout::ENTRY_COUNT.offset);
        const std::string which = "menu " + std::to_string(m + 1) + " of " + std::to_string(menus);
        if (count < 0) {
            return which + " counts " + std::to_string(count) + " entries";
        }
        const std::size_t need = static_cast<std::size_t>(count) * confman::CmdMenu::SIZE;
        if (file.size() < entriesAt + need) {
            const std::size_t whole =
                (file.size() - std::min(file.size(), entriesAt)) / confman::CmdMenu::SIZE;
            return which + " counts " + std::to_string(count) +
                   " entries, but the file holds only " +
                   plural(whole, "whole CmdMenu record", "whole CmdMenu records") + " for it";
        }
        entriesAt += need;
    }
    return message;
}

// What an unchanged save by confman would change in a file it read.
std::vector<std::string> saveChanges(const Bytes& file, const confman::ConfigImage& image) {
    Bytes saved;
    std::string reason;
    if (!confman::encodeConfiguration(image, saved, reason)) {
        return {"confman could not save it again: " + reason};
    }
    std::vector<std::string> notes;
    if (file.size() < saved.size()) {
        const std::size_t countAt = menuCountAt(saved);
        const char* where = file.size() < BANNER_LINES_START ? "inside the record"
                            : file.size() < countAt          ? "inside the banner lines"
                                                             : "inside the menu count";
        notes.push_back("the file ends " + std::string(where) + ", after " +
                        plural(file.size(), "byte", "bytes") +
                        "; confman reads the rest as zeros and a save writes them");
    }
    const auto differs = [&](std::size_t from, std::size_t size) {
        for (std::size_t i = from; i < from + size && i < file.size() && i < saved.size(); ++i) {
            if (file[i] != saved[i]) {
                return true;
            }
        }
        return false;
    };
    if (differs(BANNER_UNUSED_AT, confman::record_layout::BANNER_UNUSED.size)) {
        notes.emplace_back("the banner's four unused bytes (record offsets 1856-1859) are not "
                           "zero; a save writes them as zero");
    }
    const std::size_t tablesAt = menuCountAt(saved) + WORD_SIZE;
    std::size_t references = 0;
    for (std::size_t m = 0; m < image.menus.size(); ++m) {
        references += differs(tablesAt + m * confman::MenuTable::SIZE,
                              confman::menu_table_layout::ENTRIES.size);
    }
    if (references > 0) {
        notes.push_back("the first four bytes of " +
                        plural(references, "MenuTable record are", "MenuTable records are") +
                        " not zero; a save writes them as zero");
    }
    if (file.size() > saved.size()) {
        notes.push_back(plural(file.size() - saved.size(), "byte", "bytes") +
                        " after the last menu entry are ignored; a save drops them");
    }
    if (notes.empty()) {
        notes.emplace_back("a save by confman gives it back byte for byte");
    }
    return notes;
}

std::string contents(const confman::ConfigImage& image) {
    std::size_t entries = 0;
    for (const confman::Menu& menu : image.menus) {
        entries += menu.entries.size();
    }
    const std::int16_t height =
        le::getS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT);
    const std::int16_t width =
        le::getS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH);
    return plural(image.menus.size(), "menu", "menus") + " with " +
           plural(entries, "entry", "entries") + ", a banner of " +
           plural(static_cast<std::size_t>(height), "line", "lines") + " of " +
           std::to_string(width) + " bytes";
}

// A file of bytes that lives as long as it does; empty path when it could not
// be made.
class TemporaryCopy {
  public:
    explicit TemporaryCopy(const std::string& bytes) {
        const char* directory = std::getenv("TMPDIR");
        std::string name =
            std::string(directory && *directory ? directory : "/tmp") + "/j6cfg-check.XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            return;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (::close(fd) == 0 && done == bytes.size()) {
            path_ = name;
        } else {
            ::unlink(name.c_str());
        }
    }
    ~TemporaryCopy() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

bool isPipeOrDevice(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

CheckReport checkConfigFile(const std::string& path) {
    // The file is read twice, as confman loads it and byte for byte. A pipe
    // or a FIFO gives its bytes only once (a second open of a FIFO would wait
    // for another writer): its bytes are read once and checked from a copy.
    if (isPipeOrDevice(path)) {
        std::string bytes;
        std::string reason;
        if (!readWholeFile(path, std::numeric_limits<std::size_t>::max(), bytes, reason,
                           FifoOpen::NO_WAIT)) {
            return {false, "cannot be read: " + reason, {}};
        }
        const TemporaryCopy copy(bytes);
        if (copy.path().empty()) {
            return {false, "cannot be checked: no room for a copy of its bytes", {}};
        }
        return checkConfigFile(copy.path());
    }
    CheckReport report;
    confman::ConfigImage image;
    const FileRead read = readConfigFile(path, image);
    if (read.outcome == FileOutcome::CANNOT_OPEN) {
        report.verdict = "confman cannot open it (" + read.reason +
                         ") and would start from its built-in defaults";
        return report;
    }
    std::string bytes;
    std::string reason;
    if (!readWholeFile(path, std::numeric_limits<std::size_t>::max(), bytes, reason)) {
        report.verdict = "cannot be read: " + reason;
        return report;
    }
    const Bytes file(bytes.begin(), bytes.end());
    if (read.outcome == FileOutcome::REFUSED) {
        report.verdict = "confman refuses it: " + read.reason;
        const std::string detail = refusalDetail(file, read.reason);
        if (detail != read.reason) {
            report.notes.push_back(detail);
        }
        return report;
    }
    report.readable = true;
    report.verdict = "confman reads it: " + contents(image);
    report.notes = saveChanges(file, image);
    return report;
}

} // namespace j6cfg
