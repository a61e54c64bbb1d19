// The block that the shell shares with dbaux: its layout to the byte, the
// slot and type-byte encoding, the request forms and the status codes.
//
// The block begins 0x41 paragraphs below dbaux's program segment prefix.
// dbaux reads and writes only its first 691 bytes:
//
//   OFFSET SIZE WRITER DESCRIPTION
//        0    4 shell  return_entry   far address (offset, segment) of the end-of-request entry
//        4    4 shell  service_entry  far address of the service entry
//        8    4 dbaux  service_params far pointer to the parameter block of the service call
//       12    8 -      not used by dbaux
//       20    1 both   status         request status at hand-back; service result; 17 on abort
//       21    1 dbaux  service_code   the service asked for, 1 to 5
//       22    1 dbaux  options        bit 0: an abort request of the shell is obeyed
//       23    1 shell  abort_request  nonzero: the shell asks dbaux to abort
//       24    2 dbaux  resume_ss ... resume_es (five words: SS, SP, BP, DS, ES)
//       34    2 dbaux  resume_cs      the resume address, segment first
//       36    2 dbaux  resume_ip
//       38    1 both   count          arguments in, results out
//       39   17 shell  request        name form (first byte not 0) or code form (0, code)
//       56  635 both   slots          127 slots of 5 bytes; slot n at 51 + 5n
#pragma once

#include "common/record_layout.h"

#include <cstddef>
#include <cstdint>

namespace dbaux {

// A far pointer: offset first, then segment.
namespace far_pointer_layout {
inline constexpr layout::RecordField OFFSET{0, 2};
inline constexpr layout::RecordField SEGMENT{2, 2};
inline constexpr std::size_t SIZE = 4;

static_assert(layout::fieldsTileRecord({OFFSET, SEGMENT}, SIZE));
} // namespace far_pointer_layout

// One slot: the value's far pointer, then the type byte.
namespace slot_layout {
inline constexpr layout::RecordField VALUE_OFFSET{0, 2};
inline constexpr layout::RecordField VALUE_SEGMENT{2, 2};
inline constexpr layout::RecordField TYPE{4, 1};
inline constexpr std::size_t SIZE = 5;

static_assert(layout::fieldsTileRecord({VALUE_OFFSET, VALUE_SEGMENT, TYPE}, SIZE));
} // namespace slot_layout

namespace block {
inline constexpr std::size_t SLOT_COUNT = 127;
} // namespace block

// The bytes of the block that dbaux touches.
namespace block_layout {
inline constexpr layout::RecordField RETURN_ENTRY{0, far_pointer_layout::SIZE};
inline constexpr layout::RecordField SERVICE_ENTRY{4, far_pointer_layout::SIZE};
inline constexpr layout::RecordField SERVICE_PARAMS{8, far_pointer_layout::SIZE};
inline constexpr layout::RecordField UNUSED{12, 8};
inline constexpr layout::RecordField STATUS{20, 1};
inline constexpr layout::RecordField SERVICE_CODE{21, 1};
inline constexpr layout::RecordField OPTIONS{22, 1};
inline constexpr layout::RecordField ABORT_REQUEST{23, 1};
inline constexpr layout::RecordField RESUME_SS{24, 2};
inline constexpr layout::RecordField RESUME_SP{26, 2};
inline constexpr layout::RecordField RESUME_BP{28, 2};
inline constexpr layout::RecordField RESUME_DS{30, 2};
inline constexpr layout::RecordField RESUME_ES{32, 2};
inline constexpr layout::RecordField RESUME_CS{34, 2};
inline constexpr layout::RecordField RESUME_IP{36, 2};
inline constexpr layout::RecordField COUNT{38, 1};
inline constexpr layout::RecordField REQUEST{39, 17};
inline constexpr layout::RecordField SLOTS{56, block::SLOT_COUNT* slot_layout::SIZE};
inline constexpr std::size_t SIZE = 691;

static_assert(layout::fieldsTileRecord({RETURN_ENTRY, SERVICE_ENTRY, SERVICE_PARAMS, UNUSED, STATUS,
                                        SERVICE_CODE, OPTIONS, ABORT_REQUEST, RESUME_SS, RESUME_SP,
                                        RESUME_BP, RESUME_DS, RESUME_ES, RESUME_CS, RESUME_IP,
                                        COUNT, REQUEST, SLOTS},
                                       SIZE));
} // namespace block_layout

namespace block {

// Slot n (1 to 127), in block offsets.
constexpr layout::RecordField slotField(std::size_t n) {
    return layout::RecordField{51 + 5 * n, slot_layout::SIZE};
}
static_assert(slotField(1).offset == block_layout::SLOTS.offset);
static_assert(slotField(SLOT_COUNT).end() == block_layout::SIZE);

// The block lies this many paragraphs below the program segment prefix.
inline constexpr std::uint16_t PARAGRAPHS_BELOW_PSP = 0x41;

// Bit 7 of a slot's type byte: set on every slot when a request begins,
// cleared by a stored result. Bits 0 to 6 are the type code.
inline constexpr std::uint8_t MARK = 0x80;
inline constexpr std::uint8_t TYPE_MASK = 0x7F;

// Type codes of arguments and results.
enum TypeCode : std::uint8_t {
    TYPE_INT16 = 1,  // 16-bit integer
    TYPE_LONG = 2,   // 4-byte value
    TYPE_REAL = 3,   // 4-byte IEEE single-precision real
    TYPE_STRING = 4, // NUL-terminated string
    TYPE_KIND5 = 5,  // a kind of the shell's; read only as a string
};

// Code form of the request: first byte 0, the code in the second.
inline constexpr std::uint8_t CODE_INITIALISE = 0xFA;
inline constexpr std::uint8_t CODE_END = 0xFB;

// Bit 0 of options: an abort request is obeyed.
inline constexpr std::uint8_t OPTION_OBEY_ABORT = 0x01;

// Status codes found in the status byte at hand-back.
enum Status : std::uint8_t {
    STATUS_OK = 0,
    STATUS_NO_SUCH_SLOT = 1,     // code form: slot 64 or more, or a free slot
    STATUS_NO_SUCH_NAME = 2,     // name form: no command matches
    STATUS_WRONG_TYPE = 3,       // the argument's type does not fit
    STATUS_NO_ARGUMENT = 4,      // the request has no such argument (or its value is out of reach)
    STATUS_ABORT = 17,           // written just before the abort
    STATUS_NO_DATABASE = 18,     // initialise could not make the database control block
    STATUS_BAD_WANTED_TYPE = 19, // a command asked for a type other than 1 to 5
};

// Service codes.
enum Service : std::uint8_t {
    SERVICE_SHOW_TEXT = 1,
    SERVICE_TWO_WORDS = 2,
    SERVICE_NO_ARGS = 3,
    SERVICE_BYTE_WORD = 4,
    SERVICE_GET_BYTE = 5,
};

} // namespace block

// The parameter blocks of the services (service 3 has none), which lie in
// dbaux's data segment.
namespace show_text_params_layout {
inline constexpr layout::RecordField TEXT_OFFSET{0, 2};
inline constexpr layout::RecordField TEXT_SEGMENT{2, 2};
inline constexpr layout::RecordField LENGTH{4, 2}; // counting the NUL
inline constexpr std::size_t SIZE = 6;

static_assert(layout::fieldsTileRecord({TEXT_OFFSET, TEXT_SEGMENT, LENGTH}, SIZE));
} // namespace show_text_params_layout

namespace two_words_params_layout {
inline constexpr layout::RecordField FIRST{0, 2};
inline constexpr layout::RecordField SECOND{2, 2};
inline constexpr std::size_t SIZE = 4;

static_assert(layout::fieldsTileRecord({FIRST, SECOND}, SIZE));
} // namespace two_words_params_layout

namespace byte_word_params_layout {
inline constexpr layout::RecordField BYTE{0, 2}; // widened to a word, high byte 0
inline constexpr layout::RecordField WORD{2, 2};
inline constexpr std::size_t SIZE = 4;

static_assert(layout::fieldsTileRecord({BYTE, WORD}, SIZE));
} // namespace byte_word_params_layout

namespace get_byte_params_layout {
inline constexpr layout::RecordField WORD{0, 2}; // filled in by the shell; its low byte counts
inline constexpr std::size_t SIZE = 2;

static_assert(layout::fieldsTileRecord({WORD}, SIZE));
} // namespace get_byte_params_layout

} // namespace dbaux
