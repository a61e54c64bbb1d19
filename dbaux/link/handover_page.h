// The hand-over page: the 4096 bytes that follow the 1 MiB area in the
// object the shell shares with dbaux. The hand-overs that a DOS program
// makes with far calls, an interrupt return, a jump to a resume point,
// interrupt 22h and the program's end are records written here, and the
// turn word says which side may run: the two processes never run at once.
//
//   OFFSET SIZE WRITER DESCRIPTION
//        0    4 both   turn   1: the shell runs, 2: dbaux runs; + 0x100 while
//                             the waiting side sleeps on it (a futex); bits
//                             16-31 the CPU of the last hand-over + 1
//                             (common/turn_word.h)
//        4   12 -      not used
//       16   16 shell  the shell's hand-over record (resume, interrupt return, close)
//       32   16 dbaux  dbaux's hand-over record (return call, service call,
//                      terminate, program end)
//       48   16 -      not used
//       64    4 dbaux  life   dbaux's thread id while it lives (a robust
//                             futex: the kernel sets bit 30 at its death and
//                             wakes a shell that set bit 31 to sleep on it)
//
// The turn and life words are 32-bit words in the machine's byte order, read
// and written atomically; nothing else of the page is. A record is the kind,
// a zero byte and seven 16-bit words, least significant byte first:
//
//   KIND                          W0        W1        W2  W3  W4  W5  W6
//   0x01 return call      (d->s)  entry off entry seg ES  BX  DS  0   0
//   0x02 service call     (d->s)  entry off entry seg ES  BX  DS  DI  AX (AL = service code)
//   0x03 terminate        (d->s)  0         0         ES  0   DS  0   AX (the block's segment)
//   0x04 program end      (d->s)  0         0         0   0   DS  0   AX (AH 0x4C, AL return code)
//   0x81 resume           (s->d)  SS        SP        BP  DS  ES  CS  IP (as loaded from the block)
//   0x82 interrupt return (s->d)  0         0         0   BX  DS  0   0
//   0x83 close            (s->d)  0 ...: the shell ends the link
//
// A side writes its record, then hands the turn over (turn_word.h); the
// other side reads the record only once the turn is its own. dbaux trusts
// nothing the shell writes here: a turn that is neither side's, or a record
// that does not answer what dbaux did, ends it.
#pragma once

#include "common/turn_word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dbaux::page {

constexpr std::size_t kSize = 4096;
constexpr std::size_t kTurn = 0;
constexpr std::size_t kShellRecord = 16;
constexpr std::size_t kDbauxRecord = 32;
constexpr std::size_t kLife = 64;
constexpr std::size_t kWordSize = 4;

// One record.
constexpr std::size_t kKind = 0;
constexpr std::size_t kZero = 1;
constexpr std::size_t kWords = 2;
constexpr std::size_t kWordCount = 7;
constexpr std::size_t kRecordSize = kWords + 2 * kWordCount;

static_assert(kZero == kKind + 1 && kWords == kZero + 1 && kRecordSize == 16);
static_assert(kShellRecord >= kTurn + kWordSize && kDbauxRecord == kShellRecord + kRecordSize);
static_assert(kLife >= kDbauxRecord + kRecordSize && kLife + kWordSize <= kSize);
static_assert(kTurn % kWordSize == 0 && kLife % kWordSize == 0);

// The turn word's values.
constexpr turn::Word kShellRuns = 1;
constexpr turn::Word kDbauxRuns = 2;

enum Kind : std::uint8_t {
    kReturnCall = 0x01,
    kServiceCall = 0x02,
    kTerminate = 0x03,
    kProgramEnd = 0x04,
    kResume = 0x81,
    kInterruptReturn = 0x82,
    kClose = 0x83,
};

// Word numbers of the records from dbaux.
constexpr std::size_t kEntryOffset = 0;
constexpr std::size_t kEntrySegment = 1;
constexpr std::size_t kEs = 2;
constexpr std::size_t kBx = 3;
constexpr std::size_t kDs = 4;
constexpr std::size_t kDi = 5;
constexpr std::size_t kAx = 6;

// Word numbers of the resume: the five registers and the resume address, in
// the order of the block's resume fields.
constexpr std::size_t kResumeSs = 0;
constexpr std::size_t kResumeSp = 1;
constexpr std::size_t kResumeBp = 2;
constexpr std::size_t kResumeDs = 3;
constexpr std::size_t kResumeEs = 4;
constexpr std::size_t kResumeCs = 5;
constexpr std::size_t kResumeIp = 6;

// AH of the program-end record: the DOS function that ends a program.
constexpr std::uint8_t kEndFunction = 0x4C;

struct Record {
    std::uint8_t kind = 0;
    std::array<std::uint16_t, kWordCount> words{};
};

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

RecordBytes encode(const Record& record);
Record decode(std::span<const std::uint8_t, kRecordSize> bytes);

// The record at offset `at` of the page.
void putRecord(std::span<std::uint8_t> page, std::size_t at, const Record& record);
Record getRecord(std::span<const std::uint8_t> page, std::size_t at);

// The turn and life words. The page is mapped at a page boundary, so both
// are aligned for atomic access.
turn::Word& turnWord(std::span<std::uint8_t> page);
turn::Word& lifeWord(std::span<std::uint8_t> page);

} // namespace dbaux::page
