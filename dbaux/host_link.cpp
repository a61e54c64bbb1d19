/*
 * Runs dbaux's side of the request cycle over the block it shares with the shell.
 * locate_host_block must succeed first, because the other operations reach memory through the
 * segments it records; save_resume_point must come before the first yield. Then begin_request
 * takes in the argument count, fetch_arg and store_result work on the slots, and yield_to_shell
 * publishes status and count and hands control over. Status and result count are gathered in
 * members and reach the block only at the yield. Service calls may come in between; they pass
 * their parameters through the data segment.
 */
#include "dbaux/host_link.h"

#include "common/le_bytes.h"
#include "dbaux/data_segment.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace dbaux {

namespace {

// Where the parameter block of every service call lies in the data segment.
constexpr std::uint16_t PARAMS_OFFSET = data::offsetOf(data_segment_layout::SERVICE_PARAMS);

// For service_entry, at 4 in the block, this reads the offset from bytes 4 and 5 and the segment
// from bytes 6 and 7.
FarPtr farPointerAt(std::span<const std::uint8_t> block, layout::RecordField field) {
    return FarPtr{le::get16(block, layout::within(field, far_pointer_layout::OFFSET)),
                  le::get16(block, layout::within(field, far_pointer_layout::SEGMENT))};
}

// The mark bit at every slot's type byte, 0 elsewhere: the mask of the
// slots' bytes that are marked when every slot is.
constexpr std::array<std::uint8_t, block_layout::SLOTS.size> SLOT_MARKS = [] {
    std::array<std::uint8_t, block_layout::SLOTS.size> marks{};
    for (std::size_t n = 1; n <= block::SLOT_COUNT; ++n) {
        // Slot 1 gives index 56 - 56 + 4 = 4, slot 2 gives 9, and slot 127 gives 634, the last
        // byte of the slots.
        marks[block::slotField(n).offset - block_layout::SLOTS.offset + slot_layout::TYPE.offset] =
            block::MARK;
    }
    return marks;
}();

// Bytes [from, from + size) of the slots, whole slots.
struct SlotPart {
    std::size_t from;
    std::size_t size;
};

// Most requests' arguments and results lie in the first sixteen slots:
// begin_request looks at those apart from the other 111.
constexpr SlotPart FIRST_SLOTS{0, 16 * slot_layout::SIZE};
// Starts at byte 80 and covers 555 bytes, which are 111 slots of 5.
constexpr SlotPart OTHER_SLOTS{FIRST_SLOTS.size, block_layout::SLOTS.size - FIRST_SLOTS.size};

// Sets the mark of every slot of the part, looking at the part as a whole
// first; a slot already marked is left unwritten. (The part is a template
// argument so that the whole look is a few vector operations.)
template <SlotPart PART>
void markSlots(std::span<std::uint8_t> slots) {
    std::uint8_t unmarked = 0;
    for (std::size_t i = PART.from; i < PART.from + PART.size; ++i) {
        // A type byte of 0x01 leaves 0x80 here and 0x81 leaves 0. The mask is 0 at the pointer
        // bytes, so their contents have no effect.
        unmarked |= static_cast<std::uint8_t>(~slots[i] & SLOT_MARKS[i]);
    }
    if (unmarked == 0) {
        return;
    }
    for (std::size_t at = PART.from + slot_layout::TYPE.offset; at < PART.from + PART.size;
         at += slot_layout::SIZE) {
        if ((slots[at] & block::MARK) == 0) {
            // The OR keeps the type code: 0x02 becomes 0x82.
            slots[at] |= block::MARK;
        }
    }
}

} // namespace

int HostLink::locate_host_block(std::uint16_t psp) {
    // A smaller prefix would make the subtraction below wrap: 0x40 - 0x41 gives 0xFFFF in 16 bits.
    if (psp < block::PARAGRAPHS_BELOW_PSP) {
        return 0;
    }
    // Computed in 32 bits so that a sum past 0xFFFF is seen and refused, not wrapped to a low
    // segment.
    const std::uint32_t dataSegment = std::uint32_t{psp} + data::PARAGRAPHS_ABOVE_PSP;
    if (dataSegment + data::PARAGRAPHS > 0xFFFF) {
        return 0;
    }
    psp_ = psp;
    blockSegment_ = static_cast<std::uint16_t>(psp - block::PARAGRAPHS_BELOW_PSP);
    dataSegment_ = static_cast<std::uint16_t>(dataSegment);
    // block() and data() make no range test of their own, so these ranges are settled here. The
    // prefix must also pass before its memory top is read below.
    if (!area_.contains(FarPtr{0, blockSegment_}, block_layout::SIZE) ||
        !area_.contains(FarPtr{0, psp_}, psp_layout::SIZE) ||
        !area_.contains(FarPtr{0, dataSegment_}, data_segment_layout::SIZE)) {
        return 0;
    }
    const std::uint16_t memoryTop =
        le::get16(area_.segmentBytes(psp_, psp_layout::SIZE), psp_layout::MEMORY_TOP);
    // Both sides are segment numbers, so a memory top exactly at the end of the data segment is
    // enough.
    return memoryTop >= dataSegment + data::PARAGRAPHS ? 1 : 0;
}

void HostLink::save_resume_point() {
    const std::uint32_t pid = port_.processId();
    // The member copy is what yield_to_shell compares with, so a change to the block's resume
    // fields cannot alter what is expected. Process id 70000 (0x11170) gives SS 0x0001 and SP
    // 0x1170.
    resume_ = ResumeContext{
        .ss = static_cast<std::uint16_t>(pid >> 16),
        .sp = static_cast<std::uint16_t>(pid & 0xFFFF),
        .bp = 0,
        .ds = dataSegment_,
        .es = blockSegment_,
        .cs = psp_,
        .ip = RESUME_OFFSET,
    };
    const auto b = block();
    le::put16(b, block_layout::RESUME_SS, resume_.ss);
    le::put16(b, block_layout::RESUME_SP, resume_.sp);
    le::put16(b, block_layout::RESUME_BP, resume_.bp);
    le::put16(b, block_layout::RESUME_DS, resume_.ds);
    le::put16(b, block_layout::RESUME_ES, resume_.es);
    le::put16(b, block_layout::RESUME_CS, resume_.cs);
    le::put16(b, block_layout::RESUME_IP, resume_.ip);
}

std::uint16_t HostLink::begin_request() {
    const auto slots = block().subspan(block_layout::SLOTS.offset, block_layout::SLOTS.size);
    // A part of the slots is looked at as a whole first: in most requests
    // all but the first few slots are marked already. A slot already marked is
    // left unwritten, so that its cache line is not taken from the shell:
    // the hand-over then moves only the lines this request's arguments and
    // results use.
    markSlots<FIRST_SLOTS>(slots);
    markSlots<OTHER_SLOTS>(slots);
    // Kept in a member because the same byte of the block takes the result count at the yield.
    argCount_ = le::get8(block(), block_layout::COUNT);
    resultCount_ = 0;
    status_ = block::STATUS_OK;
    return argCount_;
}

RequestBytes HostLink::copyRequest() const {
    // All 18 bytes start as 0 and 17 are copied over them, so a name that fills the field still
    // ends in a 0 byte.
    RequestBytes request{};
    const auto b = block();
    std::copy_n(b.begin() + block_layout::REQUEST.offset, block_layout::REQUEST.size,
                request.begin());
    return request;
}

bool HostLink::check_abort() {
    const auto b = block();
    if ((le::get8(b, block_layout::OPTIONS) & block::OPTION_OBEY_ABORT) == 0 ||
        le::get8(b, block_layout::ABORT_REQUEST) == 0) {
        return false;
    }
    // The status goes in before the abort is raised, since the real port does not come back.
    le::put8(b, block_layout::STATUS, block::STATUS_ABORT);
    port_.raiseTerminate(Registers{.ax = blockSegment_, .ds = dataSegment_, .es = blockSegment_});
    return true;
}

YieldOutcome HostLink::yield_to_shell() {
    // Tested before status and count are written, so that an abort leaves its own status, 17, in
    // the block.
    if (check_abort()) {
        return YieldOutcome::ABORTED;
    }
    const auto b = block();
    // This replaces whatever a service or set_block_status left in the status byte.
    le::put8(b, block_layout::STATUS, status_);
    le::put8(b, block_layout::COUNT, resultCount_);
    const FarPtr entry = farPointerAt(b, block_layout::RETURN_ENTRY);
    const ResumeContext resumed =
        port_.callReturnEntry(entry, Registers{.bx = 0, .ds = dataSegment_, .es = blockSegment_});
    // All seven words are compared, so a wrong SP or DS breaks the link even when CS:IP is right.
    if (resumed != resume_) {
        char why[96];
        std::snprintf(why, sizeof why, "resumed at %04X:%04X, which is not its resume point",
                      resumed.cs, resumed.ip);
        port_.linkBroken(why);
        return YieldOutcome::LINK_BROKEN;
    }
    return YieldOutcome::RESUMED;
}

std::uint8_t HostLink::set_status(std::uint8_t status) {
    status_ = status;
    return status;
}

void HostLink::set_block_status(std::uint8_t status) {
    le::put8(block(), block_layout::STATUS, status);
}

void HostLink::set_options(std::uint8_t options) {
    le::put8(block(), block_layout::OPTIONS, options);
}

std::uint8_t HostLink::fetch_arg(int n, int wanted, std::span<std::uint8_t> buffer) {
    // The count comes from a byte that can hold up to 255, so the 127 slots are a limit of their
    // own.
    if (n < 1 || n > argCount_ || n > static_cast<int>(block::SLOT_COUNT)) {
        return block::STATUS_NO_ARGUMENT;
    }
    const auto slot =
        block().subspan(block::slotField(static_cast<std::size_t>(n)).offset, slot_layout::SIZE);
    const FarPtr value{le::get16(slot, slot_layout::VALUE_OFFSET),
                       le::get16(slot, slot_layout::VALUE_SEGMENT)};
    // begin_request has set the mark on the slot, so it is stripped before comparing: 0x84 becomes
    // 4.
    const std::uint8_t type = le::get8(slot, slot_layout::TYPE) & block::TYPE_MASK;
    // Type 5 can be fetched only by asking for a string; asking for it by its own code gives 3,
    // not the 19 of an unknown code.
    if (wanted == block::TYPE_KIND5) {
        return block::STATUS_WRONG_TYPE;
    }
    if (wanted == block::TYPE_STRING && type != block::TYPE_STRING && type != block::TYPE_KIND5) {
        return block::STATUS_WRONG_TYPE;
    }
    std::size_t count = 0;
    // For a number, the wanted type alone sets how many bytes are read.
    switch (wanted) {
    case block::TYPE_INT16:
        count = 2;
        break;
    case block::TYPE_LONG:
    case block::TYPE_REAL:
        count = 4;
        break;
    case block::TYPE_STRING: {
        assert(!buffer.empty());
        const std::optional<std::size_t> length = far_strlen(value);
        if (!length) {
            return block::STATUS_NO_ARGUMENT;
        }
        // With a buffer of 10, a string of 9 characters is copied whole with its NUL, while one of
        // 10 is cut to 9 and a NUL. A buffer of 1 receives just the NUL, unless the string is
        // empty and fits as it is.
        if (*length + 1 <= buffer.size()) {
            std::memcpy(buffer.data(), area_.at(value, *length + 1)->data(), *length + 1);
        } else {
            std::memcpy(buffer.data(), area_.at(value, buffer.size() - 1)->data(),
                        buffer.size() - 1);
            buffer[buffer.size() - 1] = 0;
        }
        return block::STATUS_OK;
    }
    default:
        return block::STATUS_BAD_WANTED_TYPE;
    }
    assert(buffer.size() >= count);
    const auto bytes = area_.at(value, count);
    // The value's whole width must lie in the area; otherwise the buffer stays untouched.
    if (!bytes) {
        return block::STATUS_NO_ARGUMENT;
    }
    std::memcpy(buffer.data(), bytes->data(), count);
    return block::STATUS_OK;
}

std::uint8_t HostLink::store_result(int n, std::uint8_t type, std::uint16_t valueOffset) {
    if (n < 1 || n > static_cast<int>(block::SLOT_COUNT)) {
        return block::STATUS_NO_ARGUMENT;
    }
    const auto slot =
        block().subspan(block::slotField(static_cast<std::size_t>(n)).offset, slot_layout::SIZE);
    // Arguments and results share the slots, so argument n must be fetched before result n
    // replaces its pointer. Only the address is stored: the value must stay in the data segment
    // until the shell has read it.
    le::put16(slot, slot_layout::VALUE_OFFSET, valueOffset);
    le::put16(slot, slot_layout::VALUE_SEGMENT, dataSegment_);
    // Masking leaves bit 7 clear, which sets a stored result apart from the slots that
    // begin_request marked.
    le::put8(slot, slot_layout::TYPE, type & block::TYPE_MASK);
    ++resultCount_;
    return block::STATUS_OK;
}

std::optional<std::size_t> HostLink::far_strlen(FarPtr p) const {
    return area_.stringLength(p);
}

std::uint8_t HostLink::host_service(std::uint8_t code, std::uint16_t paramsOffset) {
    const auto b = block();
    // The parameter pointer and the code must be in the block before the call, which gives the
    // shell the turn.
    le::put16(b, layout::within(block_layout::SERVICE_PARAMS, far_pointer_layout::OFFSET),
              paramsOffset);
    le::put16(b, layout::within(block_layout::SERVICE_PARAMS, far_pointer_layout::SEGMENT),
              dataSegment_);
    le::put8(b, block_layout::SERVICE_CODE, code);
    const FarPtr entry = farPointerAt(b, block_layout::SERVICE_ENTRY);
    // DS and ES are the reverse of the hand-back in yield_to_shell: here DS is the block and ES
    // the data segment.
    port_.callServiceEntry(
        entry,
        Registers{
            .ax = code, .bx = 0, .di = paramsOffset, .ds = blockSegment_, .es = dataSegment_});
    // The service's status is only returned; the request status in status_ stays as it was.
    return le::get8(block(), block_layout::STATUS);
}

std::uint8_t HostLink::show_text(std::uint16_t textOffset) {
    const std::optional<std::size_t> length = far_strlen(FarPtr{textOffset, dataSegment_});
    // The length plus its NUL must fit a 16-bit word: a text of 2 characters is passed as 3.
    assert(length && *length < 0xFFFF);
    // The services with parameters share this one place, so each such call overwrites the
    // parameters of the one before.
    const auto params = serviceParams(show_text_params_layout::SIZE);
    le::put16(params, show_text_params_layout::TEXT_OFFSET, textOffset);
    le::put16(params, show_text_params_layout::TEXT_SEGMENT, dataSegment_);
    le::put16(params, show_text_params_layout::LENGTH, static_cast<std::uint16_t>(*length + 1));
    return host_service(block::SERVICE_SHOW_TEXT, PARAMS_OFFSET);
}

std::uint8_t HostLink::service_two_words(std::uint16_t first, std::uint16_t second) {
    const auto params = serviceParams(two_words_params_layout::SIZE);
    le::put16(params, two_words_params_layout::FIRST, first);
    le::put16(params, two_words_params_layout::SECOND, second);
    return host_service(block::SERVICE_TWO_WORDS, PARAMS_OFFSET);
}

std::uint8_t HostLink::service_no_args() {
    return host_service(block::SERVICE_NO_ARGS, data::offsetOf(data_segment_layout::NO_ARGS));
}

std::uint8_t HostLink::service_byte_word(std::uint8_t byte, std::uint16_t word) {
    const auto params = serviceParams(byte_word_params_layout::SIZE);
    le::put16(params, byte_word_params_layout::BYTE, byte);
    le::put16(params, byte_word_params_layout::WORD, word);
    return host_service(block::SERVICE_BYTE_WORD, PARAMS_OFFSET);
}

std::uint8_t HostLink::service_get_byte() {
    const auto params = serviceParams(get_byte_params_layout::SIZE);
    // Cleared first, so no value of an earlier service is taken for the answer if the shell writes
    // nothing.
    le::put16(params, get_byte_params_layout::WORD, 0);
    host_service(block::SERVICE_GET_BYTE, PARAMS_OFFSET);
    // params is a view of the shared data segment, so it shows what the shell wrote during the
    // call; 0x1234 gives 0x34.
    return static_cast<std::uint8_t>(le::get16(params, get_byte_params_layout::WORD) & 0xFF);
}

void HostLink::putDataText(layout::RecordField slot, std::string_view text) {
    assert(slot.size >= 1);
    const auto target = data().subspan(slot.offset, slot.size);
    // One byte is kept for the NUL: a slot of 8 takes at most 7 characters. Bytes after the NUL
    // keep their old contents.
    const std::size_t kept = std::min(text.size(), slot.size - 1);
    std::memcpy(target.data(), text.data(), kept);
    target[kept] = 0;
}

std::span<std::uint8_t> HostLink::block() const {
    return area_.segmentBytes(blockSegment_, block_layout::SIZE);
}

std::span<std::uint8_t> HostLink::data() const {
    return area_.segmentBytes(dataSegment_, data_segment_layout::SIZE);
}

std::span<std::uint8_t> HostLink::serviceParams(std::size_t size) const {
    // show_text has the largest parameter block, 6 bytes against 4, 4 and 2, so this one test
    // covers the others.
    static_assert(show_text_params_layout::SIZE <= data_segment_layout::SERVICE_PARAMS.size);
    return data().subspan(data_segment_layout::SERVICE_PARAMS.offset, size);
}

} // namespace dbaux
