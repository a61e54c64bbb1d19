// The shell's view of the link: where things lie in the 1 MiB real-mode
// area, the block it shares with dbaux, and the hand-over page that follows
// the area in the shared object.
//
// This is the host's own reading of the layout, written from
// docs/host-link.md and not taken from dbaux's headers, on purpose: a second
// implementation of the same bytes, so that a layout mistake on either side
// shows up as a failing test instead of being shared by both.
//
// Area (far pointer segment:offset = byte segment * 16 + offset):
//
//   SEGMENT  BYTES    WHAT
//   0x0040   0x0100   BIOS data area (video mode 3, page 0, cursor)
//   0x1000   0xF000   the shell's own memory: argument values of a request
//   0x1FBF   691      the block, 0x41 paragraphs below dbaux's prefix
//   0x2000   0x100    dbaux's program segment prefix; word 2 = 0x3010
//   0x2010   0x10000  dbaux's data segment (its memory ends at segment 0x3010)
//   0xB000   0x1000   monochrome text memory
//   0xB800   0x4000   colour text memory
//   0xF000   -        the return entry (0xF000:0x0100) and the service entry
//                     (0xF000:0x0200): addresses only, nothing is stored there
//
// The block (offsets from its start):
//
//   0 return_entry, 4 service_entry, 8 service_params (far pointers, offset
//   first), 20 status, 21 service_code, 22 options, 23 abort_request,
//   24..37 resume SS SP BP DS ES CS IP, 38 count, 39 request (17 bytes),
//   56 slots: slot n (1 to 127) at 51 + 5n: value offset, value segment, type
//
// The hand-over page (4096 bytes at offset 0x100000 of the shared object):
//
//   0 turn (bits 0-7: 1 the host runs, 2 dbaux runs; bit 8 while the waiting
//   side sleeps on it; bits 16-31 the CPU of the last hand-over + 1, see
//   common/turn_word.h), 16 the host's record, 32 dbaux's record, 64 dbaux's life
//   word (its thread id; a robust futex). A record: kind, 0, seven
//   little-endian words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace j6host {

constexpr std::size_t kAreaSize = 0x100000;

struct Far {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    friend bool operator==(const Far&, const Far&) = default;
};

constexpr std::uint32_t linear(Far p) {
    return std::uint32_t{p.segment} * 16u + p.offset;
}

namespace area {
constexpr std::uint16_t kBiosDataSegment = 0x0040;
constexpr std::uint16_t kShellSegment = 0x1000;
constexpr std::size_t kShellBytes = 0xF000;
constexpr std::uint16_t kPsp = 0x2000;
constexpr std::uint16_t kBlockSegment = kPsp - 0x41;
constexpr std::uint16_t kDataSegment = kPsp + 0x10;
constexpr std::uint16_t kMemoryTop = kDataSegment + 0x1000;
constexpr Far kReturnEntry{0x0100, 0xF000};
constexpr Far kServiceEntry{0x0200, 0xF000};
static_assert(kShellSegment * 16u + kShellBytes <= kBlockSegment * 16u);
} // namespace area

namespace block {
constexpr std::size_t kReturnEntry = 0;
constexpr std::size_t kServiceEntry = 4;
constexpr std::size_t kServiceParams = 8;
constexpr std::size_t kStatus = 20;
constexpr std::size_t kServiceCode = 21;
constexpr std::size_t kOptions = 22;
constexpr std::size_t kAbortRequest = 23;
constexpr std::size_t kResume = 24; // seven words: SS SP BP DS ES CS IP
constexpr std::size_t kResumeWords = 7;
constexpr std::size_t kCount = 38;
constexpr std::size_t kRequest = 39;
constexpr std::size_t kRequestSize = 17;
constexpr std::size_t kSlots = 56;
constexpr std::size_t kSlotCount = 127;
constexpr std::size_t kSlotSize = 5;
constexpr std::size_t kSize = kSlots + kSlotCount * kSlotSize;
static_assert(kServiceEntry == kReturnEntry + 4 && kServiceParams == kServiceEntry + 4);
static_assert(kStatus == kServiceParams + 4 + 8);
static_assert(kServiceCode == kStatus + 1 && kOptions == kServiceCode + 1);
static_assert(kAbortRequest == kOptions + 1 && kResume == kAbortRequest + 1);
static_assert(kCount == kResume + 2 * kResumeWords && kRequest == kCount + 1);
static_assert(kSlots == kRequest + kRequestSize && kSize == 691);

constexpr std::size_t slot(std::size_t n) {
    return 51 + 5 * n;
}
constexpr std::size_t kSlotOffset = 0;
constexpr std::size_t kSlotSegment = 2;
constexpr std::size_t kSlotType = 4;
constexpr std::uint8_t kMark = 0x80;
static_assert(slot(1) == kSlots && slot(kSlotCount) + kSlotSize == kSize);
} // namespace block

enum Type : std::uint8_t {
    kInt16 = 1,
    kLong = 2,
    kReal = 3,
    kString = 4,
    kKind5 = 5,
};

constexpr std::uint8_t kCodeInitialise = 0xFA;
constexpr std::uint8_t kCodeEnd = 0xFB;

namespace page {
constexpr std::size_t kObjectOffset = kAreaSize; // where the page lies in the shared object
constexpr std::size_t kSize = 4096;
constexpr std::size_t kTurn = 0;
constexpr std::size_t kHostRecord = 16;
constexpr std::size_t kDbauxRecord = 32;
constexpr std::size_t kLife = 64;
constexpr std::uint32_t kHostRuns = 1;
constexpr std::uint32_t kDbauxRuns = 2;
static_assert(kHostRecord % 16 == 0 && kDbauxRecord == kHostRecord + 16 && kLife >= 48);
} // namespace page

// A hand-over record: 16 bytes, the kind, a 0 byte, seven little-endian words.
namespace message {
constexpr std::size_t kSize = 16;
constexpr std::size_t kWords = 2;
constexpr std::size_t kWordCount = 7;
static_assert(kSize == kWords + 2 * kWordCount);
enum Kind : std::uint8_t {
    kReturnCall = 0x01,      // words: entry off, entry seg, ES, BX, DS
    kServiceCall = 0x02,     // words: entry off, entry seg, ES, BX, DS, DI, AX
    kTerminate = 0x03,       // words: -, -, ES, -, DS, -, AX
    kProgramEnd = 0x04,      // words: -, -, -, -, DS, -, AX (AH 0x4C, AL return code)
    kResume = 0x81,          // words: SS SP BP DS ES CS IP
    kInterruptReturn = 0x82, // words: -, -, -, BX, DS
    kClose = 0x83,           // the host ends the link
};
constexpr std::size_t kEntryOffset = 0;
constexpr std::size_t kEntrySegment = 1;
constexpr std::size_t kEs = 2;
constexpr std::size_t kBx = 3;
constexpr std::size_t kDs = 4;
constexpr std::size_t kDi = 5;
constexpr std::size_t kAx = 6;
} // namespace message

// The environment entry through which dbaux finds its link.
constexpr const char* kLinkVariable = "J6_DBAUX_LINK";

} // namespace j6host
