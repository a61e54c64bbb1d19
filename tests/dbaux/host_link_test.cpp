// The link layer on an in-memory area: the mark, arguments in, results out,
// the hand-back, the abort, the services and the resume point.
#include "tests/support/fake_shell.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace dbaux;

using test_support::FakeShell;
using test_support::Hand;

TEST(HostLink, LocatesTheBlockBelowThePrefixAndTheDataAboveIt) {
    FakeShell shell;
    EXPECT_EQ(shell.located, 1);
    // The block starts 0x41 paragraphs, or 1040 bytes, below the prefix, at segment 0x1FBF. The
    // data starts 0x10 paragraphs above it, just past the prefix's 256 bytes.
    EXPECT_EQ(shell.link.blockSegment(), 0x2000 - 0x41);
    EXPECT_EQ(shell.link.dataSegment(), 0x2010);
}

TEST(HostLink, RefusesAPrefixWhoseBlockOrDataWouldLeaveTheAreaOrItsMemory) {
    struct Case {
        std::uint16_t psp;
        std::uint16_t memoryTop;
        int located;
    };
    // For the prefix 0xFF00 the data would start at segment 0xFF10, with only 0xF0 paragraphs left
    // before 1 MiB. The last two cases show that the memory top is exclusive: data ending exactly
    // there is accepted, and one paragraph less is refused.
    const Case cases[] = {
        {0x0040, 0x2000, 0},                        // the block would lie below segment 0
        {0x0041, 0x1000, 1},                        // the block at segment 0 is fine
        {0xFF00, 0xFFFF, 0},                        // the data segment leaves the area
        {0x2000, 0x2010 + data::PARAGRAPHS - 1, 0}, // the prefix gives too little memory
        {0x2000, 0x2010 + data::PARAGRAPHS, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(AREA_SIZE);
        // The word at offset 2 of the prefix gives the segment where its memory ends. The check
        // keeps the write inside the area for whatever prefix a case names.
        if (c.psp * 16u + 256 <= AREA_SIZE) {
            le::put16(std::span(bytes).subspan(c.psp * 16u, 4), 2, c.memoryTop);
        }
        test_support::FakePort port;
        HostLink link(SharedArea(bytes), port);
        EXPECT_EQ(link.locate_host_block(c.psp), c.located) << std::hex << c.psp;
    }
}

TEST(HostLink, BeginRequestMarksEverySlotAndClearsTheCounts) {
    FakeShell shell;
    shell.setSlot(1, {0, 0}, block::TYPE_STRING);
    shell.setSlot(127, {0, 0}, 0x83); // a shell may leave the mark set
    shell.setCount(0);
    // A status and a stored result are left behind on purpose, so that begin_request has something
    // to clear.
    shell.link.set_status(9);
    shell.link.store_result(5, block::TYPE_STRING, data::offsetOf(data_segment_layout::TEXT_OK));
    EXPECT_EQ(shell.link.begin_request(), 0);
    for (int n = 1; n <= 127; ++n) {
        EXPECT_EQ(shell.slotType(n) & block::MARK, block::MARK) << n;
    }
    // The mark is bit 7 set on top of the type, so string type 4 becomes 0x84. A slot that already
    // held 0x83 keeps that value, which shows that the bit is set and not toggled.
    EXPECT_EQ(shell.slotType(1), 0x84);
    EXPECT_EQ(shell.slotType(127), 0x83);
    EXPECT_EQ(shell.link.requestStatus(), 0);
    EXPECT_EQ(shell.link.resultCount(), 0);

    // The argument count is returned as it stands, even above the 127 slots there are; fetch_arg
    // is what refuses the numbers beyond them.
    shell.setCount(255);
    EXPECT_EQ(shell.link.begin_request(), 255);
}

TEST(HostLink, FetchArgChecksNumberAndTypeBeforeCopying) {
    struct Case {
        const char* what;
        int n;
        int wanted;
        std::uint8_t slotType;
        std::uint8_t status;
    };
    // Status 4 means a bad argument number, 3 a type that does not fit and 19 a wanted type
    // outside 1 to 5. Only a wanted string compares the slot's type, taking 4 or 5 with the mark
    // ignored; 1 and 3 here take whatever the slot points at. Wanted kind 5 is refused even when
    // the slot has it.
    const Case cases[] = {
        {"n = 0", 0, 1, 1, 4},
        {"n beyond count", 4, 1, 1, 4},
        {"n = 128 with count 200", 128, 1, 1, 4},
        {"wanted kind 5", 1, 5, 5, 3},
        {"string from an integer", 1, 4, 1, 3},
        {"string from kind 5", 1, 4, 5, 0},
        {"string from a marked string", 1, 4, 0x84, 0},
        {"integer from a string: type not compared", 1, 1, 4, 0},
        {"real from an integer", 1, 3, 1, 0},
        {"wanted type 0", 1, 0, 1, 19},
        {"wanted type 6", 1, 6, 6, 19},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        shell.putString(1, "AB", c.slotType);
        shell.putString(3, "x");
        // A count of 200 lets n = 128 pass a check against the count, so only the limit of 127
        // slots can refuse it. With a count of 3, n = 4 is the first number beyond it.
        shell.setCount(c.n == 128 ? 200 : 3);
        shell.link.begin_request();
        std::array<std::uint8_t, 8> buffer;
        buffer.fill(0xEE);
        EXPECT_EQ(shell.link.fetch_arg(c.n, c.wanted, buffer), c.status) << c.what;
        if (c.status != 0) {
            EXPECT_EQ(buffer[0], 0xEE) << c.what << ": nothing copied";
        }
    }
}

TEST(HostLink, FetchArgCopiesTheValueOfEachType) {
    FakeShell shell;
    shell.putArg(1, block::TYPE_INT16, std::array<std::uint8_t, 2>{0x34, 0x12});
    shell.putArg(2, block::TYPE_LONG, std::array<std::uint8_t, 4>{1, 2, 3, 4});
    shell.putArg(3, block::TYPE_REAL, std::array<std::uint8_t, 4>{0, 0, 0x80, 0x3F});
    shell.putString(4, "STOCK");
    shell.setCount(4);
    shell.link.begin_request();
    // The buffer starts as zeros and is shared by the four fetches, so the check of b[2] for
    // untouched bytes means something only after the first, 2-byte one.
    std::array<std::uint8_t, 8> b{};
    ASSERT_EQ(shell.link.fetch_arg(1, 1, b), 0);
    EXPECT_EQ(le::get16(b, 0), 0x1234);
    EXPECT_EQ(b[2], 0) << "only 2 bytes copied";
    ASSERT_EQ(shell.link.fetch_arg(2, 2, b), 0);
    EXPECT_EQ(le::get32(b, 0), 0x04030201u);
    ASSERT_EQ(shell.link.fetch_arg(3, 3, b), 0);
    // The bytes 00 00 80 3F, low byte first, are the real number 1.0.
    EXPECT_EQ(le::get32(b, 0), 0x3F800000u);
    ASSERT_EQ(shell.link.fetch_arg(4, 4, b), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data()), "STOCK");
}

TEST(HostLink, FetchArgCutsAStringToTheBufferLessOne) {
    struct Case {
        std::size_t length;
        std::size_t kept;
    };
    // With a capacity of 80, 79 characters and the terminator just fit, 80 characters lose one,
    // and an empty string gives only the terminator.
    for (const Case c : {Case{100, 79}, Case{80, 79}, Case{79, 79}, Case{0, 0}}) {
        FakeShell shell;
        std::string text;
        // The repeating alphabet makes the text depend on position, so a copy that started at the
        // wrong character would not compare equal.
        for (std::size_t i = 0; i < c.length; ++i) {
            text += static_cast<char>('A' + i % 26);
        }
        shell.putString(1, text);
        shell.setCount(1);
        shell.link.begin_request();
        // The buffer has one byte more than the span handed over, and that last byte is the guard.
        std::array<std::uint8_t, 81> buffer;
        buffer.fill(0xEE);
        ASSERT_EQ(shell.link.fetch_arg(1, 4, std::span(buffer).first(80)), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())),
                  text.substr(0, c.kept));
        EXPECT_EQ(buffer[80], 0xEE) << "nothing written past the capacity";
    }
}

TEST(HostLink, RefusesArgumentPointersThatLeaveTheAreaWithoutReadingThem) {
    struct Case {
        const char* what;
        FarPtr value;
        int wanted;
        std::uint8_t status;
    };
    // A FarPtr is written offset first, and its address is segment * 16 + offset. Offset 0x000E in
    // segment 0xFFFF is 0xFFFFE, so a 4-byte real would end two bytes past 1 MiB; offset 0x000C is
    // 0xFFFFC and its last byte is the area's last. Offset 0x0010 is 0x100000, the first address
    // outside.
    const Case cases[] = {
        {"integer beyond 1 MiB", {0xFFF0, 0xFFFF}, 1, 4},
        {"long beyond 1 MiB", {0x0010, 0xFFFF}, 2, 4},
        {"real straddling the end", {0x000E, 0xFFFF}, 3, 4},
        {"real ending at the end", {0x000C, 0xFFFF}, 3, 0},
        {"string beyond 1 MiB", {0xFFFF, 0xFFFF}, 4, 4},
        {"string without NUL before the end", {0x0000, 0xFFFF}, 4, 4},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        // The area's last 16 bytes, from 0xFFFF0 up, hold no zero, so the search for the string's
        // end reaches the end of the area before the 80-byte buffer is full.
        std::fill(shell.bytes.end() - 16, shell.bytes.end(), 'x');
        shell.setSlot(1, c.value, static_cast<std::uint8_t>(c.wanted));
        shell.setCount(1);
        shell.link.begin_request();
        std::array<std::uint8_t, 80> buffer;
        buffer.fill(0xEE);
        EXPECT_EQ(shell.link.fetch_arg(1, c.wanted, buffer), c.status) << c.what;
        if (c.status != 0) {
            EXPECT_EQ(buffer[0], 0xEE) << c.what;
        }
    }
}

TEST(HostLink, StoreResultWritesTheSlotAndCountsEveryStore) {
    FakeShell shell;
    shell.link.begin_request();
    // Only slots 1 to 127 exist. A store refused with status 4 must not raise the count, which is
    // checked before the first good store.
    EXPECT_EQ(shell.link.store_result(128, 4, data::offsetOf(data_segment_layout::TEXT_OK)), 4);
    EXPECT_EQ(shell.link.store_result(0, 4, data::offsetOf(data_segment_layout::TEXT_OK)), 4);
    EXPECT_EQ(shell.link.resultCount(), 0);
    EXPECT_EQ(shell.link.store_result(127, 0x83, 0x1234), 0);
    const auto b = shell.block();
    // Slot 127 begins at 686, as the slots take five bytes each from offset 56: 56 + 126 * 5. It
    // holds the offset, the data segment 0x2010 and the type, and the type arrives as 0x03 because
    // storing takes off the mark.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 686, b.begin() + 691)),
              (std::vector<std::uint8_t>{0x34, 0x12, 0x10, 0x20, 0x03}));
    EXPECT_EQ(shell.link.store_result(127, 4, 0x20), 0);
    EXPECT_EQ(shell.link.resultCount(), 2) << "storing twice counts twice";
}

TEST(HostLink, YieldWritesStatusAndCountAndCallsTheReturnEntry) {
    FakeShell shell;
    // The resume point is saved before the yield, because a resume is accepted only at that place.
    shell.link.save_resume_point();
    // The count byte serves both directions: it arrives as 3 arguments and must leave as the 1
    // result stored.
    shell.setCount(3);
    shell.link.begin_request();
    shell.link.store_result(1, 4, data::offsetOf(data_segment_layout::TEXT_OK));
    shell.link.set_status(3);
    shell.block()[block_layout::STATUS.offset] = 0x55; // a service result is overwritten
    EXPECT_EQ(shell.link.yield_to_shell(), YieldOutcome::RESUMED);
    EXPECT_EQ(shell.block()[block_layout::STATUS.offset], 3);
    EXPECT_EQ(shell.block()[block_layout::COUNT.offset], 1);
    ASSERT_EQ(shell.port.hands.size(), 1u);
    const Hand& h = shell.port.hands[0];
    EXPECT_EQ(h.kind, Hand::RETURN);
    EXPECT_EQ(h.entry, test_support::RETURN_ENTRY);
    EXPECT_EQ(
        h.registers,
        (Registers{.bx = 0, .ds = test_support::DATA_SEGMENT, .es = test_support::BLOCK_SEGMENT}));
}

TEST(HostLink, BeginRequestChangesOnlyTheMarkBitOfTheSlotsTypeBytes) {
    // Slots left unmarked alone, at the ends of the parts of the slots the
    // marking looks at together (1 to 16, 17 to 127), a few anywhere, or
    // none: whatever the slots held, the request's start sets bit 7 of each
    // type byte and leaves every other byte.
    const std::vector<std::vector<int>> unmarkedSets = {{},   {1},   {16},
                                                        {17}, {127}, {2, 40, 41, 99, 126, 127}};
    for (const std::vector<int>& unmarked : unmarkedSets) {
        FakeShell shell;
        // The fixed seed gives the same slots on each run, so a failure can be repeated; the
        // unsigned arithmetic wraps by definition.
        std::uint32_t noise = 0x2545F491;
        for (int n = 1; n <= 127; ++n) {
            noise = noise * 1103515245u + 12345u;
            const bool clear = std::find(unmarked.begin(), unmarked.end(), n) != unmarked.end();
            // Bits 8 to 15 of the noise form the type byte, with bit 7 forced off for the chosen
            // slots and on for the others. The upper 16 bits become the pointer's offset.
            const auto type =
                static_cast<std::uint8_t>(clear ? (noise >> 8) & 0x7F : (noise >> 8) | block::MARK);
            shell.setSlot(n, {static_cast<std::uint16_t>(noise >> 16), 0x1234}, type);
        }
        // A copy is needed because shell.block() refers to the live bytes, which begin_request is
        // about to change.
        const std::vector<std::uint8_t> before(shell.block().begin(), shell.block().end());
        shell.link.begin_request();
        for (std::size_t at = 0; at < before.size(); ++at) {
            // Slots are five bytes long, so the remainder finds the type byte in each. The first
            // condition must come first: for a byte before the slots the unsigned subtraction
            // would wrap and could match by chance.
            const bool typeByte = at >= block_layout::SLOTS.offset &&
                                  (at - block_layout::SLOTS.offset) % 5 == slot_layout::TYPE.offset;
            const std::uint8_t expected = typeByte ? before[at] | block::MARK : before[at];
            EXPECT_EQ(shell.block()[at], expected) << "block byte " << at;
        }
    }
}

TEST(HostLink, AfterARequestThatStoredNothingEverySlotIsMarkedAndCountIsZero) {
    FakeShell shell;
    shell.link.save_resume_point();
    // The two arguments the shell announced must not come back as two results, so the yield has to
    // write 0 over the count.
    shell.setCount(2);
    shell.link.begin_request();
    shell.link.yield_to_shell();
    EXPECT_EQ(shell.block()[block_layout::COUNT.offset], 0);
    for (int n = 1; n <= 127; ++n) {
        EXPECT_NE(shell.slotType(n) & block::MARK, 0) << n;
    }
}

TEST(HostLink, AbortsOnlyWhenTheOptionBitAndTheRequestAreBothSet) {
    struct Case {
        std::uint8_t options;
        std::uint8_t abortRequest;
        bool aborts;
    };
    // The option is bit 0 alone, so 0xFE does not allow an abort even with a request set. The
    // request counts when it is any non-zero value, as 0x80 shows.
    for (const Case c : {Case{0x00, 1, false}, Case{0xFE, 0xFF, false}, Case{0x01, 0, false},
                         Case{0x01, 1, true}, Case{0xFF, 0x80, true}}) {
        FakeShell shell;
        shell.link.save_resume_point();
        shell.block()[block_layout::OPTIONS.offset] = c.options;
        shell.block()[block_layout::ABORT_REQUEST.offset] = c.abortRequest;
        shell.link.begin_request();
        shell.link.store_result(1, 4, data::offsetOf(data_segment_layout::TEXT_OK));
        // The abort is decided at the yield, after the command has stored its result. Status 17
        // then replaces the command's own 0, and control leaves by the terminate entry instead of
        // the return entry, still as a single hand-over.
        const YieldOutcome outcome = shell.link.yield_to_shell();
        ASSERT_EQ(shell.port.hands.size(), 1u);
        if (c.aborts) {
            EXPECT_EQ(outcome, YieldOutcome::ABORTED);
            EXPECT_EQ(shell.block()[block_layout::STATUS.offset], 17);
            EXPECT_EQ(shell.port.hands[0].kind, Hand::TERMINATE);
            EXPECT_EQ(shell.port.hands[0].registers.es, test_support::BLOCK_SEGMENT);
            EXPECT_EQ(shell.port.hands[0].registers.ax, test_support::BLOCK_SEGMENT);
        } else {
            EXPECT_EQ(outcome, YieldOutcome::RESUMED);
            EXPECT_EQ(shell.block()[block_layout::STATUS.offset], 0);
            EXPECT_EQ(shell.port.hands[0].kind, Hand::RETURN);
        }
    }
}

TEST(HostLink, ResumeFieldsNameTheProcessTheSegmentsAndTheResumePoint) {
    FakeShell shell;
    shell.link.save_resume_point();
    // Seven words from offset 24 describe how to resume. The process id is split over the first
    // two, so 0x0012 and 0x3456 together mean 0x00123456; the last word, 0x0100, is the resume
    // point's offset.
    const auto b = shell.block();
    EXPECT_EQ(le::get16(b, 24), 0x0012); // SS: high word of the process id
    EXPECT_EQ(le::get16(b, 26), 0x3456); // SP: low word
    EXPECT_EQ(le::get16(b, 28), 0);
    EXPECT_EQ(le::get16(b, 30), test_support::DATA_SEGMENT);
    EXPECT_EQ(le::get16(b, 32), test_support::BLOCK_SEGMENT);
    EXPECT_EQ(le::get16(b, 34), test_support::PSP);
    EXPECT_EQ(le::get16(b, 36), 0x0100);
}

TEST(HostLink, AResumeElsewhereThanTheResumePointBreaksTheLink) {
    FakeShell shell;
    shell.link.save_resume_point();
    // The context is taken from the block's own fields and only its offset is changed, from 0x0100
    // to 0x0200, so nothing else can cause the refusal.
    shell.port.resumeWith = [&] {
        ResumeContext c = shell.resumeFromBlock();
        c.ip = 0x0200;
        return c;
    };
    shell.link.begin_request();
    EXPECT_EQ(shell.link.yield_to_shell(), YieldOutcome::LINK_BROKEN);
    // The first hand-over is the ordinary return; the second reports the broken link once the
    // wrong resume has been seen.
    ASSERT_EQ(shell.port.hands.size(), 2u);
    EXPECT_EQ(shell.port.hands[1].kind, Hand::BROKEN);
}

TEST(HostLink, ServicesPassTheirParameterBlockAndReturnTheShellsStatus) {
    FakeShell shell;
    std::vector<std::vector<std::uint16_t>> params;
    shell.port.onService = [&](const Registers& r) {
        const auto b = shell.block();
        // The registers repeat what the block says.
        EXPECT_EQ(r.ds, test_support::BLOCK_SEGMENT);
        EXPECT_EQ(r.bx, 0);
        EXPECT_EQ(r.es, le::get16(b, 10));
        EXPECT_EQ(r.di, le::get16(b, 8));
        EXPECT_EQ(r.ax, b[21]);
        const std::size_t at = r.es * 16u + r.di;
        // Three words are always recorded, though some services pass fewer. The surplus words are
        // whatever memory held, so the checks below compare only the words a service defines.
        params.push_back({b[21], r.di, le::get16(shell.bytes, at), le::get16(shell.bytes, at + 2),
                          le::get16(shell.bytes, at + 4)});
        // The answer goes over the first parameter word, so it must be written after the
        // parameters have been recorded.
        le::put16(std::span(shell.bytes).subspan(at, 2), 0, 0xAB42); // service 5's answer
        // Adding the service number gives each service its own status, such as 0xF2 for service 2,
        // so a returned value can only have been read after that call.
        b[block_layout::STATUS.offset] = static_cast<std::uint8_t>(0xF0 + b[21]);
    };
    shell.link.putDataText(data_segment_layout::REPORT_TEXT, "hello");
    EXPECT_EQ(shell.link.show_text(data::offsetOf(data_segment_layout::REPORT_TEXT)), 0xF1);
    EXPECT_EQ(shell.link.service_two_words(7, 0xBEEF), 0xF2);
    EXPECT_EQ(shell.link.service_no_args(), 0xF3);
    EXPECT_EQ(shell.link.service_byte_word(0xC8, 0x1111), 0xF4);
    // This service returns the low byte of the answer 0xAB42, not the status, which would have
    // been 0xF5.
    EXPECT_EQ(shell.link.service_get_byte(), 0x42);
    ASSERT_EQ(params.size(), 5u);
    // The length passed for "hello" is 6, one more than its five characters.
    EXPECT_EQ(params[0],
              (std::vector<std::uint16_t>{1, 0x10, data::offsetOf(data_segment_layout::REPORT_TEXT),
                                          test_support::DATA_SEGMENT, 6}));
    EXPECT_EQ((std::vector<std::uint16_t>(params[1].begin(), params[1].begin() + 4)),
              (std::vector<std::uint16_t>{2, 0x10, 7, 0xBEEF}));
    EXPECT_EQ(params[2][1], 0) << "service 3 names offset 0";
    // The byte 0xC8 is widened with zeros to 0x00C8; sign extension would have given 0xFFC8.
    EXPECT_EQ((std::vector<std::uint16_t>(params[3].begin(), params[3].begin() + 4)),
              (std::vector<std::uint16_t>{4, 0x10, 0x00C8, 0x1111}));
    EXPECT_EQ(params[4][0], 5);
}

TEST(SharedArea, FarCopyMovesOverlappingBytesSafelyAndRefusesRangesOutside) {
    std::vector<std::uint8_t> bytes(AREA_SIZE);
    SharedArea area(bytes);
    for (int i = 0; i < 8; ++i) {
        bytes[0x100 + i] = static_cast<std::uint8_t>(i + 1);
    }
    // 0010:0002 is 0x102, 0000:0100 is 0x100: an overlapping move upwards.
    EXPECT_TRUE(area.farCopy({0x0002, 0x0010}, {0x0100, 0x0000}, 6));
    // The destination comes first, so six bytes move from 0x100 to 0x102. Copying upwards byte by
    // byte would read bytes already overwritten and give 1 2 1 2 1 2 1 2 instead.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 0x100, bytes.begin() + 0x108)),
              (std::vector<std::uint8_t>{1, 2, 1, 2, 3, 4, 5, 6}));
    // The first refusal is for the destination, 0x10FFE0. The second is for the source: 0xFFFFF is
    // the area's last byte, so a length of 2 runs one byte over.
    EXPECT_FALSE(area.farCopy({0xFFF0, 0xFFFF}, {0, 0}, 1));
    EXPECT_FALSE(area.farCopy({0, 0}, {0x000F, 0xFFFF}, 2));
}

} // namespace
