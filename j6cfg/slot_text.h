// A text slot of a record as a value of the text form, and back.
//
// A slot of N bytes holds a text of at most `limit` characters (N - 1 in a
// record slot, N in a menu slot) and, when shorter than that, its NUL. The
// bytes after the NUL mean nothing, but confman keeps them, so the text form
// keeps them too: a slot whose bytes after the text and its NUL are all
// zero is a plain string; any other is {"text": ..., "kept": "41 00 42"},
// the kept bytes being the end of the slot, from its first non-zero byte
// after the text, in hexadecimal. Texts are UTF-8 of code page 437.
#pragma once

#include "common/result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace j6cfg {

using Json = nlohmann::ordered_json;

inline constexpr const char* TEXT_KEY = "text";
inline constexpr const char* KEPT_KEY = "kept";

// The text form of a slot.
Json slotToJson(std::span<const std::uint8_t> slot, std::size_t limit);

// Fills slot (every byte of it) from a text-form value; the reason ("holds
// 31 characters, more than the 30 the field takes") when the value cannot
// be stored, and the slot is then unspecified.
j6::Result<void> slotFromJson(const Json& value, std::span<std::uint8_t> slot, std::size_t limit);

} // namespace j6cfg
