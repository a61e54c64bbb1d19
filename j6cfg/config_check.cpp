/*
 * Judges a configuration file by loading it and, if that works, by encoding the loaded image again
 * and comparing the result with the original bytes. checkConfigFile gets the bytes and loads them;
 * reportOn then chooses between a summary with the effects of a save, a file that cannot be
 * opened, and a refusal with its explanation. The load must have filled the image before reportOn
 * looks at it, and only a successful load makes it do so.
 */
#include "j6cfg/config_check.h"

#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_file_layout.h"
#include "config_file/config_image.h"
#include "config_file/file_input.h"
#include "config_file/menu_record_layout.h"
#include "j6cfg/config_files.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace j6cfg {

namespace {

using Bytes = std::vector<std::uint8_t>;
using confman::FilePart;
using confman::LoadFailure;
using confman::LoadFailureKind;

// Just 1 takes the singular: "1 byte", but "0 bytes".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Menus and entries are indexed from 0 in the code and counted from 1 in messages, so index 3 is
// shown as menu 4.
std::string ordinal(std::size_t index) {
    return std::to_string(index + 1);
}

// A plain account of a failure: what the file holds against what it promises.
std::vector<std::string> explain(const LoadFailure& failure) {
    // A negative number would become a huge one in the unsigned type, so it is raised to 0 first.
    const auto expected = static_cast<std::size_t>(std::max(failure.expected, 0L));
    const auto found = static_cast<std::size_t>(std::max(failure.found, 0L));
    const std::string at = "file offset " + std::to_string(failure.offset);
    switch (failure.kind) {
    // Nothing to add for these two: the verdict already carries the reason.
    case LoadFailureKind::CANNOT_OPEN:
    case LoadFailureKind::WRONG_VERSION:
        return {};
    case LoadFailureKind::VERSION_WORD_SHORT:
        return {"the file is " + plural(found, "byte", "bytes") +
                " long, shorter than its version word"};
    case LoadFailureKind::BANNER_SIZE:
        return {"the banner's " +
                std::string(failure.part == FilePart::BANNER_HEIGHT ? "height" : "width") +
                ", at " + at + ", is " + std::to_string(failure.value) +
                "; the file can hold at most " + std::to_string(confman::MAX_BANNER_HEIGHT) +
                " lines of " + std::to_string(confman::MAX_BANNER_WIDTH) + " bytes"};
    case LoadFailureKind::MENU_TABLE_COUNT:
        // One failure kind covers two cases. Either the count itself is at fault and only its
        // value is given, or the count promises more records than the file holds. With a count of
        // 5 and 3 whole records, the note names both numbers and the place where the first missing
        // record would begin.
        if (failure.part == FilePart::MENU_COUNT) {
            return {"the menu count, at " + at + ", is " + std::to_string(failure.value)};
        }
        return {"the menu count is " + std::to_string(expected) + ", but the file holds only " +
                    plural(found, "whole MenuTable record", "whole MenuTable records") +
                    " after it",
                "the first one missing, the MenuTable record of menu " + ordinal(failure.menu) +
                    ", would begin at " + at};
    case LoadFailureKind::CMD_MENU_COUNT:
        // The same split as for the menu count: the entry count itself is at fault, or the file
        // has too few CmdMenu records for it.
        if (failure.part == FilePart::ENTRY_COUNT) {
            return {"menu " + ordinal(failure.menu) + " counts " + std::to_string(failure.value) +
                    " entries, at " + at};
        }
        return {"menu " + ordinal(failure.menu) + " counts " + std::to_string(expected) +
                    " entries, but the file holds only " +
                    plural(found, "whole CmdMenu record", "whole CmdMenu records") + " for it",
                "the first one missing, entry " + ordinal(failure.entry) + " of menu " +
                    ordinal(failure.menu) + ", would begin at " + at};
    case LoadFailureKind::MENU_TABLE_ALLOCATION:
        return {"there is no memory for the " + std::to_string(expected) +
                " MenuTable records that the menu count, at " + at + ", promises"};
    case LoadFailureKind::CMD_MENU_ALLOCATION:
        return {"there is no memory for the " + std::to_string(expected) + " entries of menu " +
                ordinal(failure.menu) + ", counted at " + at};
    }
    return {};
}

// What an unchanged save by confman would change in a file it read.
std::vector<std::string> saveChanges(std::span<const std::uint8_t> file,
                                     const confman::ConfigImage& image) {
    Bytes saved;
    // Without an encoded copy there is nothing to compare with, so this is the only note.
    if (const j6::Result<void> encoded = confman::encodeConfiguration(image, saved); !encoded) {
        return {"confman could not save it again: " + encoded.error()};
    }
    const std::int16_t height =
        le::getS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT);
    const std::int16_t width =
        le::getS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH);
    // The banner lines have no fixed length, so the place of the menu count follows from the
    // record: 10 lines of 60 bytes put it 600 bytes after BANNER_LINES_AT.
    const std::size_t menuCountAt =
        confman::file_layout::BANNER_LINES_AT + static_cast<std::size_t>(height * width);
    std::vector<std::string> notes;
    // A file shorter than its saved form was still accepted by the load. The boundaries are tested
    // from the front, so the first one that lies beyond the file's end names the part that was
    // cut.
    if (file.size() < saved.size()) {
        const char* where = file.size() < confman::file_layout::BANNER_LINES_AT
                                ? "inside the record"
                            : file.size() < menuCountAt ? "inside the banner lines"
                                                        : "inside the menu count";
        notes.push_back("the file ends " + std::string(where) + ", after " +
                        plural(file.size(), "byte", "bytes") +
                        "; confman reads the rest as zeros and a save writes them");
    }
    // Compares one range and stops at the end of the shorter side. Bytes missing from a short file
    // are thus not reported a second time as differences.
    const auto differs = [&](std::size_t from, std::size_t size) {
        for (std::size_t i = from; i < from + size && i < file.size() && i < saved.size(); ++i) {
            if (file[i] != saved[i]) {
                return true;
            }
        }
        return false;
    };
    if (differs(confman::file_layout::BANNER_UNUSED.offset,
                confman::file_layout::BANNER_UNUSED.size)) {
        notes.emplace_back("the banner's four unused bytes (record offsets 1856-1859) are not "
                           "zero; a save writes them as zero");
    }
    const std::size_t tablesAt = menuCountAt + confman::file_layout::COUNT_SIZE;
    std::size_t references = 0;
    // The MenuTable records follow the menu count directly, one for each menu. differs gives a
    // bool that adds 0 or 1, so this counts records, not bytes.
    for (std::size_t m = 0; m < image.menus.size(); ++m) {
        references += differs(tablesAt + m * confman::MenuTable::SIZE,
                              confman::menu_table_layout::ENTRIES.size);
    }
    if (references > 0) {
        notes.push_back("the first four bytes of " +
                        plural(references, "MenuTable record are", "MenuTable records are") +
                        " not zero; a save writes them as zero");
    }
    // Cannot occur together with the note on a short file, as the two sizes are compared the
    // opposite way.
    if (file.size() > saved.size()) {
        notes.push_back(plural(file.size() - saved.size(), "byte", "bytes") +
                        " after the last menu entry are ignored; a save drops them");
    }
    if (notes.empty()) {
        notes.emplace_back("a save by confman gives it back byte for byte");
    }
    return notes;
}

// Used for the verdict on a loaded file, and adds up the entries of all menus: two menus of 3 and
// 4 entries read "2 menus with 7 entries".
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

} // namespace

CheckReport reportOn(std::span<const std::uint8_t> file, const confman::LoadResult& result,
                     const confman::ConfigImage& image) {
    // The only branch that reports the file as readable and the only one that uses the image or
    // the bytes. The others work from the failure alone.
    if (result.ok()) {
        return {true, "confman reads it: " + contents(image), saveChanges(file, image)};
    }
    const LoadFailure& failure = result.error();
    if (failure.kind == LoadFailureKind::CANNOT_OPEN) {
        return {false,
                "confman cannot open it (" + failureReason(failure) +
                    ") and would start from its built-in defaults",
                {}};
    }
    return {false, "confman refuses it: " + failureReason(failure), explain(failure)};
}

CheckReport checkConfigFile(const std::string& path, confman::ConfigImage& image) {
    // The bytes are read once, as far as the file goes: a pipe or a FIFO
    // gives them only once. A FIFO without a writer is not waited for (it
    // reads as empty). The load and the save comparison both work on them.
    confman::FileInput input(path, confman::FifoOpen::NO_WAIT);
    // The open error is wrapped as a load failure so that reportOn words it. The empty bytes and
    // the image are not looked at on that path.
    if (input.openError() != 0) {
        return reportOn({},
                        j6::fail(LoadFailure{.kind = LoadFailureKind::CANNOT_OPEN,
                                             .systemError = input.openError()}),
                        image);
    }
    Bytes bytes;
    // The largest size_t as the limit means no limit: bytes after the last entry are wanted too,
    // since saveChanges reports them.
    input.readUpTo(bytes, std::numeric_limits<std::size_t>::max());
    // Tested before the load: the bytes that came in before a read error would otherwise be judged
    // as if they were the whole file.
    if (input.readError() != 0) {
        return {false, std::string("cannot be read: ") + std::strerror(input.readError()), {}};
    }
    // The load runs while the arguments are evaluated, so image, passed by reference, is already
    // filled when reportOn starts.
    return reportOn(bytes, confman::loadConfigurationFromBytes(image, bytes), image);
}

} // namespace j6cfg
