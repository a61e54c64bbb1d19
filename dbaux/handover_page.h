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

#include "common/record_layout.h"
#include "common/turn_word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dbaux {

namespace page {
inline constexpr std::size_t WORD_COUNT = 7;
} // namespace page

// One hand-over record.
namespace handover_record_layout {
inline constexpr layout::RecordField KIND{0, 1};
inline constexpr layout::RecordField ZERO{1, 1};
inline constexpr layout::RecordField WORDS{2, 2 * page::WORD_COUNT};
inline constexpr std::size_t SIZE = 16;

static_assert(layout::fieldsTileRecord({KIND, ZERO, WORDS}, SIZE));
} // namespace handover_record_layout

namespace page_layout {
inline constexpr layout::RecordField TURN{0, 4};
inline constexpr layout::RecordField UNUSED1{4, 12};
inline constexpr layout::RecordField SHELL_RECORD{16, handover_record_layout::SIZE};
inline constexpr layout::RecordField DBAUX_RECORD{32, handover_record_layout::SIZE};
inline constexpr layout::RecordField UNUSED2{48, 16};
inline constexpr layout::RecordField LIFE{64, 4};
inline constexpr layout::RecordField REST{68, 4028};
inline constexpr std::size_t SIZE = 4096;

static_assert(layout::fieldsTileRecord({TURN, UNUSED1, SHELL_RECORD, DBAUX_RECORD, UNUSED2, LIFE,
                                        REST},
                                       SIZE));
static_assert(TURN.offset % TURN.size == 0 && LIFE.offset % LIFE.size == 0);
} // namespace page_layout

namespace page {

// The turn word's values.
inline constexpr turn::Word SHELL_RUNS = 1;
inline constexpr turn::Word DBAUX_RUNS = 2;

enum Kind : std::uint8_t {
    RETURN_CALL = 0x01,
    SERVICE_CALL = 0x02,
    TERMINATE = 0x03,
    PROGRAM_END = 0x04,
    RESUME = 0x81,
    INTERRUPT_RETURN = 0x82,
    CLOSE = 0x83,
};

// Word numbers of the records from dbaux.
inline constexpr std::size_t ENTRY_OFFSET = 0;
inline constexpr std::size_t ENTRY_SEGMENT = 1;
inline constexpr std::size_t ES = 2;
inline constexpr std::size_t BX = 3;
inline constexpr std::size_t DS = 4;
inline constexpr std::size_t DI = 5;
inline constexpr std::size_t AX = 6;

// Word numbers of the resume: the five registers and the resume address, in
// the order of the block's resume fields.
inline constexpr std::size_t RESUME_SS = 0;
inline constexpr std::size_t RESUME_SP = 1;
inline constexpr std::size_t RESUME_BP = 2;
inline constexpr std::size_t RESUME_DS = 3;
inline constexpr std::size_t RESUME_ES = 4;
inline constexpr std::size_t RESUME_CS = 5;
inline constexpr std::size_t RESUME_IP = 6;

// AH of the program-end record: the DOS function that ends a program.
inline constexpr std::uint8_t END_FUNCTION = 0x4C;

struct Record {
    std::uint8_t kind = 0;
    std::array<std::uint16_t, WORD_COUNT> words{};
};

using RecordBytes = std::array<std::uint8_t, handover_record_layout::SIZE>;

RecordBytes encode(const Record& record);
Record decode(std::span<const std::uint8_t, handover_record_layout::SIZE> bytes);

// The record in field `where` of the page (page_layout).
void putRecord(std::span<std::uint8_t> page, layout::RecordField where, const Record& record);
Record getRecord(std::span<const std::uint8_t> page, layout::RecordField where);

// The turn and life words. The page is mapped at a page boundary, so both
// are aligned for atomic access.
turn::Word& turnWord(std::span<std::uint8_t> page);
turn::Word& lifeWord(std::span<std::uint8_t> page);

} // namespace page

} // namespace dbaux
