#include "config_file/text_slot.h"

#include <algorithm>

namespace confman {

namespace {

// The bytes before the first NUL of slot, at most limit of them.
std::string readUpTo(std::span<const std::uint8_t> slot, std::size_t limit) {
    const auto end = slot.begin() + static_cast<std::ptrdiff_t>(std::min(limit, slot.size()));
    const auto nul = std::find(slot.begin(), end, std::uint8_t{0});
    return std::string(slot.begin(), nul);
}

// Writes the characters of text (up to its first NUL, at most limit of
// them) and a NUL when the slot has room for it.
bool writeUpTo(std::span<std::uint8_t> slot, std::string_view text, std::size_t limit) {
    text = text.substr(0, text.find('\0'));
    const std::size_t count = std::min({text.size(), limit, slot.size()});
    std::copy_n(text.begin(), count, slot.begin());
    if (count < slot.size()) {
        slot[count] = 0;
    }
    return count == text.size();
}

} // namespace

std::string readRecordText(std::span<const std::uint8_t> slot) {
    return slot.empty() ? std::string() : readUpTo(slot, slot.size() - 1);
}

bool writeRecordText(std::span<std::uint8_t> slot, std::string_view text) {
    return slot.empty() ? text.empty() : writeUpTo(slot, text, slot.size() - 1);
}

std::string readMenuText(std::span<const std::uint8_t> slot) {
    return readUpTo(slot, slot.size());
}

bool writeMenuText(std::span<std::uint8_t> slot, std::string_view text) {
    return writeUpTo(slot, text, slot.size());
}

std::string readRecordText(std::span<const std::uint8_t> record, layout::RecordField slot) {
    return readRecordText(layout::bytesOf(record, slot));
}

bool writeRecordText(std::span<std::uint8_t> record, layout::RecordField slot,
                     std::string_view text) {
    return writeRecordText(layout::bytesOf(record, slot), text);
}

std::string readMenuText(std::span<const std::uint8_t> record, layout::RecordField slot) {
    return readMenuText(layout::bytesOf(record, slot));
}

bool writeMenuText(std::span<std::uint8_t> record, layout::RecordField slot,
                   std::string_view text) {
    return writeMenuText(layout::bytesOf(record, slot), text);
}

} // namespace confman
