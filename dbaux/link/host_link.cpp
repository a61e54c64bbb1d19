/*
 * Moves requests, results and service calls between the shell's shared block and the code that
 * serves a request. begin_request resets the per-request state, fetch_arg and store_result work
 * through the slots, and yield_to_shell publishes the status and count and hands over. The
 * request's status is held in a member until then, because service calls reuse the block's status
 * byte. locate_host_block has to succeed first, since it sets the segments behind the views of the
 * block and data segment, and save_resume_point has to run before the first yield.
 */
#include "dbaux/link/host_link.h"

#include "common/le_bytes.h"
#include "dbaux/link/data_segment.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace dbaux {

// Returns 1 when the block, prefix and data segment all fit, else 0. For psp 0x2000 the block is
// at segment 0x1FBF and the data segment at 0x2010; that needs 0x291 paragraphs, so the memory top
// must be at least 0x22A1.
int HostLink::locate_host_block(std::uint16_t psp) {
    if (psp < block::kParagraphsBelowPsp) {
        // A smaller psp would wrap the block segment around below zero.
        return 0;
    }
    // Kept in 32 bits so that the sum cannot wrap before the range check.
    const std::uint32_t dataSegment = std::uint32_t{psp} + data::kParagraphsAbovePsp;
    if (dataSegment + data::kParagraphs > 0xFFFF) {
        return 0;
    }
    m_psp = psp;
    m_block_segment = static_cast<std::uint16_t>(psp - block::kParagraphsBelowPsp);
    m_data_segment = static_cast<std::uint16_t>(dataSegment);
    if (!m_area.contains(FarPtr{0, m_block_segment}, block::kSize) ||
        !m_area.contains(FarPtr{0, m_psp}, data::kPspSize) ||
        !m_area.contains(FarPtr{0, m_data_segment}, data::kSize)) {
        return 0;
    }
    const std::uint16_t memoryTop =
        le::get16(m_area.segmentBytes(m_psp, data::kPspSize), data::kPspMemoryTop);
    return memoryTop >= dataSegment + data::kParagraphs ? 1 : 0;
}

// Builds the context that yield_to_shell later expects back unchanged. SS and SP carry the process
// id rather than a stack: id 70000 (0x11170) gives SS 0x0001 and SP 0x1170.
void HostLink::save_resume_point() {
    const std::uint32_t pid = m_port.processId();
    m_resume = ResumeContext{
        .ss = static_cast<std::uint16_t>(pid >> 16),
        .sp = static_cast<std::uint16_t>(pid & 0xFFFF),
        .bp = 0,
        .ds = m_data_segment,
        .es = m_block_segment,
        .cs = m_psp,
        .ip = kResumeOffset,
    };
    const auto b = block();
    le::put16(b, block::kResumeSs, m_resume.ss);
    le::put16(b, block::kResumeSp, m_resume.sp);
    le::put16(b, block::kResumeBp, m_resume.bp);
    le::put16(b, block::kResumeDs, m_resume.ds);
    le::put16(b, block::kResumeEs, m_resume.es);
    le::put16(b, block::kResumeCs, m_resume.cs);
    le::put16(b, block::kResumeIp, m_resume.ip);
}

std::uint16_t HostLink::begin_request() {
    const auto b = block();
    for (std::size_t n = 1; n <= block::kSlotCount; ++n) {
        const std::size_t typeByte = block::slotOffset(n) + block::kSlotType;
        const std::uint8_t type = le::get8(b, typeByte);
        // A slot already marked is left unwritten, so that its cache line is
        // not taken from the shell: the hand-over then moves only the lines
        // this request's arguments and results use.
        if ((type & block::kMark) == 0) {
            le::put8(b, typeByte, type | block::kMark);
        }
    }
    // The count is taken as the shell wrote it, up to 255; fetch_arg applies the limit of 127
    // slots.
    m_arg_count = le::get8(b, block::kCount);
    m_result_count = 0;
    m_status = block::kStatusOk;
    return m_arg_count;
}

// The copy keeps the request stable whatever is written to the block later. It is 17 raw bytes,
// with no terminator added.
RequestBytes HostLink::copy_request() const {
    RequestBytes request{};
    const auto b = block();
    std::copy_n(b.begin() + block::kRequest, block::kRequestSize, request.begin());
    return request;
}

// An abort needs both the option bit set by dbaux and a nonzero request byte from the shell. The
// status goes in before the terminate is raised, so the shell finds 17 when it takes over.
bool HostLink::check_abort() {
    const auto b = block();
    if ((le::get8(b, block::kOptions) & block::kOptionObeyAbort) == 0 ||
        le::get8(b, block::kAbortRequest) == 0) {
        return false;
    }
    le::put8(b, block::kStatus, block::kStatusAbort);
    m_port.raiseTerminate(
        Registers{.ax = m_block_segment, .ds = m_data_segment, .es = m_block_segment});
    return true;
}

YieldOutcome HostLink::yield_to_shell() {
    // Tested before the status is written, as m_status would otherwise replace the abort code.
    if (check_abort()) {
        return YieldOutcome::Aborted;
    }
    const auto b = block();
    le::put8(b, block::kStatus, m_status);
    le::put8(b, block::kCount, m_result_count);
    const FarPtr entry{le::get16(b, block::kReturnEntry + block::kFarOffset),
                       le::get16(b, block::kReturnEntry + block::kFarSegment)};
    const ResumeContext resumed = m_port.callReturnEntry(
        entry, Registers{.bx = 0, .ds = m_data_segment, .es = m_block_segment});
    // The shell must return all the registers saved by save_resume_point; a difference in any one,
    // not just in CS:IP, ends the link.
    if (resumed != m_resume) {
        char why[96];
        std::snprintf(why, sizeof why, "resumed at %04X:%04X, which is not its resume point",
                      resumed.cs, resumed.ip);
        m_port.linkBroken(why);
        return YieldOutcome::LinkBroken;
    }
    return YieldOutcome::Resumed;
}

// Changes only the member; the block sees the value at the next yield, or through
// set_block_status.
std::uint8_t HostLink::set_status(std::uint8_t status) {
    m_status = status;
    return status;
}

void HostLink::set_block_status(std::uint8_t status) {
    le::put8(block(), block::kStatus, status);
}

void HostLink::set_options(std::uint8_t options) {
    le::put8(block(), block::kOptions, options);
}

// Copies argument n, counted from 1, into the buffer and returns a status code. Only a string
// request is compared with the slot's type; for the numeric kinds the wanted code alone decides
// how many bytes are copied, 2 or 4.
std::uint8_t HostLink::fetch_arg(int n, int wanted, std::span<std::uint8_t> buffer) {
    if (n < 1 || n > m_arg_count || n > static_cast<int>(block::kSlotCount)) {
        return block::kStatusNoArgument;
    }
    const auto b = block();
    const std::size_t slot = block::slotOffset(static_cast<std::size_t>(n));
    const FarPtr value{le::get16(b, slot + block::kSlotValueOffset),
                       le::get16(b, slot + block::kSlotValueSegment)};
    // Drops the mark that begin_request put on the slot, leaving the bare type code.
    const std::uint8_t type = le::get8(b, slot + block::kSlotType) & block::kTypeMask;
    if (wanted == block::kTypeKind5) {
        return block::kStatusWrongType;
    }
    if (wanted == block::kTypeString && type != block::kTypeString && type != block::kTypeKind5) {
        return block::kStatusWrongType;
    }
    std::size_t count = 0;
    switch (wanted) {
    case block::kTypeInt16:
        count = 2;
        break;
    case block::kTypeLong:
    case block::kTypeReal:
        count = 4;
        break;
    case block::kTypeString: {
        assert(!buffer.empty());
        const std::optional<std::size_t> length = far_strlen(value);
        if (!length) {
            return block::kStatusNoArgument;
        }
        // A string that does not fit is cut, still with status ok: with an 80-byte buffer, a
        // 100-character text yields 79 characters and a NUL.
        if (*length + 1 <= buffer.size()) {
            std::memcpy(buffer.data(), m_area.at(value, *length + 1)->data(), *length + 1);
        } else {
            std::memcpy(buffer.data(), m_area.at(value, buffer.size() - 1)->data(),
                        buffer.size() - 1);
            buffer[buffer.size() - 1] = 0;
        }
        return block::kStatusOk;
    }
    default:
        return block::kStatusBadWantedType;
    }
    assert(buffer.size() >= count);
    const auto bytes = m_area.at(value, count);
    if (!bytes) {
        return block::kStatusNoArgument;
    }
    std::memcpy(buffer.data(), bytes->data(), count);
    return block::kStatusOk;
}

// Records a pointer, not the value, so the bytes at valueOffset must stay unchanged until the
// shell has read them. Results share the slots with arguments: storing result n replaces argument
// n, which must be fetched before.
std::uint8_t HostLink::store_result(int n, std::uint8_t type, std::uint16_t valueOffset) {
    if (n < 1 || n > static_cast<int>(block::kSlotCount)) {
        return block::kStatusNoArgument;
    }
    const auto b = block();
    const std::size_t slot = block::slotOffset(static_cast<std::size_t>(n));
    le::put16(b, slot + block::kSlotValueOffset, valueOffset);
    le::put16(b, slot + block::kSlotValueSegment, m_data_segment);
    // Clearing bit 7 tells the shell that this slot holds a result.
    le::put8(b, slot + block::kSlotType, type & block::kTypeMask);
    // Counts successful calls, not the highest slot number.
    ++m_result_count;
    return block::kStatusOk;
}

std::optional<std::size_t> HostLink::far_strlen(FarPtr p) const {
    return m_area.stringLength(p);
}

// The parameters must already be in the data segment, as only their offset is passed. DS and ES
// are the reverse of those in yield_to_shell: here DS is the block and ES the data segment.
std::uint8_t HostLink::host_service(std::uint8_t code, std::uint16_t paramsOffset) {
    const auto b = block();
    le::put16(b, block::kServiceParams + block::kFarOffset, paramsOffset);
    le::put16(b, block::kServiceParams + block::kFarSegment, m_data_segment);
    le::put8(b, block::kServiceCode, code);
    const FarPtr entry{le::get16(b, block::kServiceEntry + block::kFarOffset),
                       le::get16(b, block::kServiceEntry + block::kFarSegment)};
    m_port.callServiceEntry(
        entry,
        Registers{
            .ax = code, .bx = 0, .di = paramsOffset, .ds = m_block_segment, .es = m_data_segment});
    // The service's result arrives in the block's status byte; m_status is untouched.
    return le::get8(block(), block::kStatus);
}

// The text must already lie in the data segment, NUL-terminated. The length passed includes the
// NUL, so "ok" is sent as 3.
std::uint8_t HostLink::show_text(std::uint16_t textOffset) {
    const std::optional<std::size_t> length = far_strlen(FarPtr{textOffset, m_data_segment});
    assert(length && *length < 0xFFFF);
    const auto params = data().subspan(data::kServiceParams, 6);
    le::put16(params, 0, textOffset);
    le::put16(params, 2, m_data_segment);
    le::put16(params, 4, static_cast<std::uint16_t>(*length + 1));
    return host_service(block::kServiceShowText, data::kServiceParams);
}

std::uint8_t HostLink::service_two_words(std::uint16_t first, std::uint16_t second) {
    const auto params = data().subspan(data::kServiceParams, 4);
    le::put16(params, 0, first);
    le::put16(params, 2, second);
    return host_service(block::kServiceTwoWords, data::kServiceParams);
}

std::uint8_t HostLink::service_no_args() {
    return host_service(block::kServiceNoArgs, data::kNoArgs);
}

std::uint8_t HostLink::service_byte_word(std::uint8_t byte, std::uint16_t word) {
    const auto params = data().subspan(data::kServiceParams, 4);
    // The byte takes a whole word with a zero high half, which puts the second parameter at offset
    // 2.
    le::put16(params, 0, byte);
    le::put16(params, 2, word);
    return host_service(block::kServiceByteWord, data::kServiceParams);
}

std::uint8_t HostLink::service_get_byte() {
    const auto params = data().subspan(data::kServiceParams, 2);
    // Cleared first, so a service that stores nothing yields 0 and not a leftover from an earlier
    // call.
    le::put16(params, 0, 0);
    host_service(block::kServiceGetByte, data::kServiceParams);
    // The answer comes back in the parameter word, so the status from host_service is not used.
    return static_cast<std::uint8_t>(le::get16(params, 0) & 0xFF);
}

// Cuts the text to leave room for the NUL: a capacity of 16 keeps at most 15 characters.
void HostLink::put_data_text(std::uint16_t offset, std::string_view text, std::size_t capacity) {
    assert(capacity >= 1);
    const auto target = data().subspan(offset, capacity);
    const std::size_t kept = std::min(text.size(), capacity - 1);
    std::memcpy(target.data(), text.data(), kept);
    target[kept] = 0;
}

std::span<std::uint8_t> HostLink::block() const {
    return m_area.segmentBytes(m_block_segment, block::kSize);
}

std::span<std::uint8_t> HostLink::data() const {
    return m_area.segmentBytes(m_data_segment, data::kSize);
}

} // namespace dbaux
