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
//   0x2010   0x10000  dbaux's data segment (its memory ends at segment 0x3010);
//                     its first 0x2910 bytes are laid out as data_layout says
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

#include "common/record_layout.h"

#include <cstddef>
#include <cstdint>

namespace j6host {

inline constexpr std::size_t AREA_SIZE = 0x100000;

struct Far {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    friend bool operator==(const Far&, const Far&) = default;
};

constexpr std::uint32_t linear(Far p) {
    return std::uint32_t{p.segment} * 16u + p.offset;
}

namespace area {
inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x0040;
inline constexpr std::uint16_t SHELL_SEGMENT = 0x1000;
inline constexpr std::size_t SHELL_BYTES = 0xF000;
inline constexpr std::uint16_t PSP = 0x2000;
inline constexpr std::uint16_t BLOCK_SEGMENT = PSP - 0x41;
inline constexpr std::uint16_t DATA_SEGMENT = PSP + 0x10;
inline constexpr std::uint16_t MEMORY_TOP = DATA_SEGMENT + 0x1000;
inline constexpr std::uint32_t MONO_TEXT = 0xB0000;
inline constexpr std::size_t MONO_TEXT_BYTES = 0x1000;
inline constexpr std::uint32_t COLOUR_TEXT = 0xB8000;
inline constexpr std::size_t COLOUR_TEXT_BYTES = 0x4000;
inline constexpr Far RETURN_ENTRY{0x0100, 0xF000};
inline constexpr Far SERVICE_ENTRY{0x0200, 0xF000};
static_assert(SHELL_SEGMENT * 16u + SHELL_BYTES <= BLOCK_SEGMENT * 16u);
} // namespace area

// What the host writes of the BIOS data area (at BIOS_DATA_SEGMENT).
namespace bda_layout {
inline constexpr layout::RecordField BEFORE_VIDEO{0x00, 0x49};
inline constexpr layout::RecordField VIDEO_MODE{0x49, 1};
inline constexpr layout::RecordField COLUMNS{0x4A, 2};
inline constexpr layout::RecordField PAGE_SIZE{0x4C, 2};
inline constexpr layout::RecordField PAGE_START{0x4E, 2};
inline constexpr layout::RecordField CURSOR_POSITIONS{0x50, 16};
inline constexpr layout::RecordField CURSOR_SHAPE{0x60, 2};
inline constexpr layout::RecordField ACTIVE_PAGE{0x62, 1};
inline constexpr layout::RecordField CRTC_PORT{0x63, 2};
inline constexpr layout::RecordField MODE_CONTROL{0x65, 1};
inline constexpr layout::RecordField AFTER_VIDEO{0x66, 0x9A};
inline constexpr std::size_t SIZE = 0x100;
static_assert(layout::fieldsTileRecord({BEFORE_VIDEO, VIDEO_MODE, COLUMNS, PAGE_SIZE, PAGE_START,
                                        CURSOR_POSITIONS, CURSOR_SHAPE, ACTIVE_PAGE, CRTC_PORT,
                                        MODE_CONTROL, AFTER_VIDEO},
                                       SIZE));
} // namespace bda_layout

// dbaux's program segment prefix (at area::PSP).
namespace psp_layout {
inline constexpr layout::RecordField INT20{0, 2};
inline constexpr layout::RecordField MEMORY_TOP{2, 2};
inline constexpr layout::RecordField REST{4, 252};
inline constexpr std::size_t SIZE = 0x100;
static_assert(layout::fieldsTileRecord({INT20, MEMORY_TOP, REST}, SIZE));
} // namespace psp_layout

// dbaux's data segment (at area::DATA_SEGMENT), where the far pointers of its
// results point: the constant texts of the answers and the value buffers of
// "read", buffer i for argument i + 1.
namespace data_layout {
inline constexpr std::size_t VALUE_BUFFER_COUNT = 127;
inline constexpr std::size_t VALUE_BUFFER_SIZE = 80;
inline constexpr layout::RecordField NOT_USED{0x0000, 16};
inline constexpr layout::RecordField SERVICE_PARAMS{0x0010, 16};
inline constexpr layout::RecordField TEXTS{0x0020, 4 * 16}; // "ok", "not found", ...
inline constexpr layout::RecordField REPORT_TEXT{0x0060, 256};
inline constexpr layout::RecordField VALUE_BUFFERS{0x0160, VALUE_BUFFER_COUNT* VALUE_BUFFER_SIZE};
inline constexpr std::size_t SIZE = 0x2910;
static_assert(
    layout::fieldsTileRecord({NOT_USED, SERVICE_PARAMS, TEXTS, REPORT_TEXT, VALUE_BUFFERS}, SIZE));
} // namespace data_layout

namespace block {
inline constexpr std::size_t SLOT_COUNT = 127;
inline constexpr std::uint8_t MARK = 0x80;
} // namespace block

namespace slot_layout {
inline constexpr layout::RecordField VALUE_OFFSET{0, 2};
inline constexpr layout::RecordField VALUE_SEGMENT{2, 2};
inline constexpr layout::RecordField TYPE{4, 1};
inline constexpr std::size_t SIZE = 5;
static_assert(layout::fieldsTileRecord({VALUE_OFFSET, VALUE_SEGMENT, TYPE}, SIZE));
} // namespace slot_layout

// The block (at area::BLOCK_SEGMENT); far pointers hold the offset first.
namespace block_layout {
inline constexpr layout::RecordField RETURN_ENTRY{0, 4};
inline constexpr layout::RecordField SERVICE_ENTRY{4, 4};
inline constexpr layout::RecordField SERVICE_PARAMS{8, 4};
inline constexpr layout::RecordField NOT_USED{12, 8};
inline constexpr layout::RecordField STATUS{20, 1};
inline constexpr layout::RecordField SERVICE_CODE{21, 1};
inline constexpr layout::RecordField OPTIONS{22, 1};
inline constexpr layout::RecordField ABORT_REQUEST{23, 1};
inline constexpr layout::RecordField RESUME{24, 7 * 2}; // SS SP BP DS ES CS IP
inline constexpr layout::RecordField COUNT{38, 1};
inline constexpr layout::RecordField REQUEST{39, 17};
inline constexpr layout::RecordField SLOTS{56, block::SLOT_COUNT* slot_layout::SIZE};
inline constexpr std::size_t SIZE = 691;
static_assert(layout::fieldsTileRecord({RETURN_ENTRY, SERVICE_ENTRY, SERVICE_PARAMS, NOT_USED,
                                        STATUS, SERVICE_CODE, OPTIONS, ABORT_REQUEST, RESUME, COUNT,
                                        REQUEST, SLOTS},
                                       SIZE));
} // namespace block_layout

namespace block {
// Slot n (1 to 127), in block offsets.
constexpr layout::RecordField slotField(std::size_t n) {
    return layout::RecordField{51 + 5 * n, slot_layout::SIZE};
}
static_assert(slotField(1).offset == block_layout::SLOTS.offset);
static_assert(slotField(SLOT_COUNT).end() == block_layout::SIZE);
} // namespace block

enum Type : std::uint8_t {
    TYPE_INT16 = 1,
    TYPE_LONG = 2,
    TYPE_REAL = 3,
    TYPE_STRING = 4,
    TYPE_KIND5 = 5,
};

inline constexpr std::uint8_t CODE_INITIALISE = 0xFA;
inline constexpr std::uint8_t CODE_END = 0xFB;

// A hand-over record: the kind, a 0 byte, seven little-endian words.
namespace message_layout {
inline constexpr layout::RecordField KIND{0, 1};
inline constexpr layout::RecordField ZERO{1, 1};
inline constexpr layout::RecordField WORDS{2, 7 * 2};
inline constexpr std::size_t SIZE = 16;
static_assert(layout::fieldsTileRecord({KIND, ZERO, WORDS}, SIZE));
} // namespace message_layout

// The hand-over page (at page::OBJECT_OFFSET of the shared object).
namespace page_layout {
inline constexpr layout::RecordField TURN{0, 4};
inline constexpr layout::RecordField NOT_USED1{4, 12};
inline constexpr layout::RecordField HOST_RECORD{16, message_layout::SIZE};
inline constexpr layout::RecordField DBAUX_RECORD{32, message_layout::SIZE};
inline constexpr layout::RecordField NOT_USED2{48, 16};
inline constexpr layout::RecordField LIFE{64, 4};
inline constexpr layout::RecordField NOT_USED3{68, 4096 - 68};
inline constexpr std::size_t SIZE = 4096;
static_assert(layout::fieldsTileRecord({TURN, NOT_USED1, HOST_RECORD, DBAUX_RECORD, NOT_USED2, LIFE,
                                        NOT_USED3},
                                       SIZE));
} // namespace page_layout

namespace page {
inline constexpr std::size_t OBJECT_OFFSET = AREA_SIZE; // where the page lies in the shared object
inline constexpr std::uint32_t HOST_RUNS = 1;
inline constexpr std::uint32_t DBAUX_RUNS = 2;
} // namespace page

namespace message {
enum Kind : std::uint8_t {
    RETURN_CALL = 0x01,      // words: entry off, entry seg, ES, BX, DS
    SERVICE_CALL = 0x02,     // words: entry off, entry seg, ES, BX, DS, DI, AX
    TERMINATE = 0x03,        // words: -, -, ES, -, DS, -, AX
    PROGRAM_END = 0x04,      // words: -, -, -, -, DS, -, AX (AH 0x4C, AL return code)
    RESUME = 0x81,           // words: SS SP BP DS ES CS IP
    INTERRUPT_RETURN = 0x82, // words: -, -, -, BX, DS
    CLOSE = 0x83,            // the host ends the link
};
// Word numbers.
inline constexpr std::size_t ENTRY_OFFSET = 0;
inline constexpr std::size_t ENTRY_SEGMENT = 1;
inline constexpr std::size_t ES = 2;
inline constexpr std::size_t BX = 3;
inline constexpr std::size_t DS = 4;
inline constexpr std::size_t DI = 5;
inline constexpr std::size_t AX = 6;
} // namespace message

// The environment entry through which dbaux finds its link.
inline constexpr const char* LINK_VARIABLE = "J6_DBAUX_LINK";

} // namespace j6host
