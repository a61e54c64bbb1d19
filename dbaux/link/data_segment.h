// The layout of dbaux's data segment inside the shared area: everything the
// shell reads through a far pointer that dbaux hands it lives here (result
// texts, the value buffers of "read", the parameter block of a service call,
// the text of a report). The segment begins right after the program segment
// prefix; the shell gives dbaux the memory up to the segment in the prefix's
// word at offset 2, as DOS does.
//
//   OFFSET SIZE  DESCRIPTION
//   0x0000   16  not used; service 3 names offset 0 as its (empty) parameter block
//   0x0010   16  parameter block of the service call in progress (up to three words)
//   0x0020   16  "ok"
//   0x0030   16  "not found"
//   0x0040   16  "close error"
//   0x0050   16  "end of file"
//   0x0060  256  text of the report being shown
//   0x0160 10160 value buffers of "read": 127 buffers of 80 bytes
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbaux::data {

// The data segment is this many paragraphs above the program segment prefix.
constexpr std::uint16_t kParagraphsAbovePsp = 0x10;
// Offset 2 of the prefix: the first segment beyond the program's memory.
constexpr std::size_t kPspMemoryTop = 2;
constexpr std::size_t kPspSize = 256;
static_assert(kPspSize == kParagraphsAbovePsp * 16);

constexpr std::size_t kTextSlot = 16;
constexpr std::size_t kValueBufferSize = 80;
constexpr std::size_t kValueBufferCount = 127;

constexpr std::uint16_t kNoArgs = 0x0000;
constexpr std::uint16_t kServiceParams = 0x0010;
constexpr std::uint16_t kTextOk = 0x0020;
constexpr std::uint16_t kTextNotFound = 0x0030;
constexpr std::uint16_t kTextCloseError = 0x0040;
constexpr std::uint16_t kTextEndOfFile = 0x0050;
constexpr std::uint16_t kReportText = 0x0060;
constexpr std::uint16_t kValueBuffers = 0x0160;
constexpr std::size_t kReportTextSize = 256;
constexpr std::size_t kSize = kValueBuffers + kValueBufferCount * kValueBufferSize;

static_assert(kServiceParams == kNoArgs + 16);
static_assert(kTextOk == kServiceParams + 16);
static_assert(kTextNotFound == kTextOk + kTextSlot);
static_assert(kTextCloseError == kTextNotFound + kTextSlot);
static_assert(kTextEndOfFile == kTextCloseError + kTextSlot);
static_assert(kReportText == kTextEndOfFile + kTextSlot);
static_assert(kValueBuffers == kReportText + kReportTextSize);
static_assert(kSize == 0x2910);

// Paragraphs the data segment needs.
constexpr std::uint16_t kParagraphs = static_cast<std::uint16_t>((kSize + 15) / 16);

// Offset of value buffer i (0 to 126).
constexpr std::uint16_t valueBuffer(std::size_t i) {
    return static_cast<std::uint16_t>(kValueBuffers + i * kValueBufferSize);
}

} // namespace dbaux::data
