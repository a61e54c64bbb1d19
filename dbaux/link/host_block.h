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

#include <cstddef>
#include <cstdint>

namespace dbaux::block {

constexpr std::size_t kReturnEntry = 0;
constexpr std::size_t kServiceEntry = 4;
constexpr std::size_t kServiceParams = 8;
constexpr std::size_t kUnused = 12;
constexpr std::size_t kStatus = 20;
constexpr std::size_t kServiceCode = 21;
constexpr std::size_t kOptions = 22;
constexpr std::size_t kAbortRequest = 23;
constexpr std::size_t kResumeSs = 24;
constexpr std::size_t kResumeSp = 26;
constexpr std::size_t kResumeBp = 28;
constexpr std::size_t kResumeDs = 30;
constexpr std::size_t kResumeEs = 32;
constexpr std::size_t kResumeCs = 34;
constexpr std::size_t kResumeIp = 36;
constexpr std::size_t kCount = 38;
constexpr std::size_t kRequest = 39;
constexpr std::size_t kSlots = 56;

constexpr std::size_t kFarPointerSize = 2 + 2;
constexpr std::size_t kUnusedSize = 8;
constexpr std::size_t kRequestSize = 17;
constexpr std::size_t kSlotCount = 127;
constexpr std::size_t kSlotSize = 2 + 2 + 1;
constexpr std::size_t kSize = kSlots + kSlotCount * kSlotSize; // the bytes dbaux touches

static_assert(kServiceEntry == kReturnEntry + kFarPointerSize);
static_assert(kServiceParams == kServiceEntry + kFarPointerSize);
static_assert(kUnused == kServiceParams + kFarPointerSize);
static_assert(kStatus == kUnused + kUnusedSize);
static_assert(kServiceCode == kStatus + 1);
static_assert(kOptions == kServiceCode + 1);
static_assert(kAbortRequest == kOptions + 1);
static_assert(kResumeSs == kAbortRequest + 1);
static_assert(kResumeSp == kResumeSs + 2 && kResumeBp == kResumeSp + 2);
static_assert(kResumeDs == kResumeBp + 2 && kResumeEs == kResumeDs + 2);
static_assert(kResumeCs == kResumeEs + 2 && kResumeIp == kResumeCs + 2);
static_assert(kCount == kResumeIp + 2);
static_assert(kRequest == kCount + 1);
static_assert(kSlots == kRequest + kRequestSize);
static_assert(kSize == 691);

// Far pointers are stored offset first, then segment.
constexpr std::size_t kFarOffset = 0;
constexpr std::size_t kFarSegment = 2;

// One slot: the value's far pointer, then the type byte.
constexpr std::size_t kSlotValueOffset = 0;
constexpr std::size_t kSlotValueSegment = 2;
constexpr std::size_t kSlotType = 4;
static_assert(kSlotValueSegment == kSlotValueOffset + 2);
static_assert(kSlotType == kSlotValueSegment + 2);
static_assert(kSlotSize == kSlotType + 1);

// Offset of slot n (1 to 127) from the start of the block.
constexpr std::size_t slotOffset(std::size_t n) {
    return 51 + 5 * n;
}
static_assert(slotOffset(1) == kSlots);
static_assert(slotOffset(kSlotCount) + kSlotSize == kSize);

// The block lies this many paragraphs below the program segment prefix.
constexpr std::uint16_t kParagraphsBelowPsp = 0x41;

// Bit 7 of a slot's type byte: set on every slot when a request begins,
// cleared by a stored result. Bits 0 to 6 are the type code.
constexpr std::uint8_t kMark = 0x80;
constexpr std::uint8_t kTypeMask = 0x7F;

// Type codes of arguments and results.
enum TypeCode : std::uint8_t {
    kTypeInt16 = 1,  // 16-bit integer
    kTypeLong = 2,   // 4-byte value
    kTypeReal = 3,   // 4-byte IEEE single-precision real
    kTypeString = 4, // NUL-terminated string
    kTypeKind5 = 5,  // a kind of the shell's; read only as a string
};

// Code form of the request: first byte 0, the code in the second.
constexpr std::uint8_t kCodeInitialise = 0xFA;
constexpr std::uint8_t kCodeEnd = 0xFB;

// Bit 0 of options: an abort request is obeyed.
constexpr std::uint8_t kOptionObeyAbort = 0x01;

// Status codes found in the status byte at hand-back.
enum Status : std::uint8_t {
    kStatusOk = 0,
    kStatusNoSuchSlot = 1,     // code form: slot 64 or more, or a free slot
    kStatusNoSuchName = 2,     // name form: no command matches
    kStatusWrongType = 3,      // the argument's type does not fit
    kStatusNoArgument = 4,     // the request has no such argument (or its value is out of reach)
    kStatusAbort = 17,         // written just before the abort
    kStatusNoDatabase = 18,    // initialise could not make the database control block
    kStatusBadWantedType = 19, // a command asked for a type other than 1 to 5
};

// Service codes.
enum Service : std::uint8_t {
    kServiceShowText = 1,
    kServiceTwoWords = 2,
    kServiceNoArgs = 3,
    kServiceByteWord = 4,
    kServiceGetByte = 5,
};

} // namespace dbaux::block
