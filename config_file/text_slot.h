// Texts in fixed slots of records.
//
// Texts are code page 437 bytes held in a std::string. Two kinds of slot:
// a record slot of N bytes holds at most N - 1 characters and a NUL; a menu
// slot of N bytes holds up to N characters, with a NUL only when shorter.
// Storing a text writes its characters and, when there is room, one NUL; the
// bytes after that keep what they held. A text given to store ends at its
// first NUL, if it has one.
#pragma once

#include "common/record_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace confman {

// The text of a record slot: the bytes before the first NUL, at most
// slot.size() - 1 of them.
std::string readRecordText(std::span<const std::uint8_t> slot);

// Stores text into a record slot, cut to slot.size() - 1 characters.
// Returns true when the whole text was stored.
bool writeRecordText(std::span<std::uint8_t> slot, std::string_view text);

// The text of a menu slot: the bytes before the first NUL, at most slot.size().
std::string readMenuText(std::span<const std::uint8_t> slot);

// Stores text into a menu slot, cut to slot.size() characters.
// Returns true when the whole text was stored.
bool writeMenuText(std::span<std::uint8_t> slot, std::string_view text);

// The same for the text slot that field `slot` of a record's bytes holds.
std::string readRecordText(std::span<const std::uint8_t> record, layout::RecordField slot);
bool writeRecordText(std::span<std::uint8_t> record, layout::RecordField slot,
                     std::string_view text);
std::string readMenuText(std::span<const std::uint8_t> record, layout::RecordField slot);
bool writeMenuText(std::span<std::uint8_t> record, layout::RecordField slot, std::string_view text);

} // namespace confman
