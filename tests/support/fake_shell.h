// A shell played in-process for the link layer's tests: a 1 MiB area with
// the block and dbaux's data segment in place, and a port that keeps every
// hand-over and answers services through a handler the test gives.
#pragma once

#include "common/le_bytes.h"
#include "dbaux/data_segment.h"
#include "dbaux/host_block.h"
#include "dbaux/host_link.h"
#include "dbaux/host_port.h"
#include "dbaux/shared_area.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

constexpr std::uint16_t PSP = 0x2000;
constexpr std::uint16_t BLOCK_SEGMENT = PSP - 0x41;
constexpr std::uint16_t DATA_SEGMENT = PSP + 0x10;
constexpr std::uint16_t SHELL_SEGMENT = 0x1000; // where the fake shell keeps argument values
constexpr dbaux::FarPtr RETURN_ENTRY{0x0100, 0xF000};
constexpr dbaux::FarPtr SERVICE_ENTRY{0x0200, 0xF000};
constexpr std::uint32_t PID = 0x00123456;

struct Hand {
    enum Kind { RETURN, SERVICE, TERMINATE, END, BROKEN } kind;
    dbaux::FarPtr entry;
    dbaux::Registers registers;
    int status = 0;
};

class FakePort final : public dbaux::HostPort {
  public:
    // The shell's side of a service call; it sees the area and the registers.
    std::function<void(const dbaux::Registers&)> onService;
    // Runs at each hand-back; may write the next request. By default the
    // resume loads the block's resume fields, as a sound shell does.
    std::function<void()> onReturn;
    std::function<dbaux::ResumeContext()> resumeWith;

    std::vector<Hand> hands;

    dbaux::ResumeContext callReturnEntry(dbaux::FarPtr entry, const dbaux::Registers& r) override {
        hands.push_back({Hand::RETURN, entry, r});
        if (onReturn) {
            onReturn();
        }
        return resumeWith ? resumeWith() : dbaux::ResumeContext{};
    }
    void callServiceEntry(dbaux::FarPtr entry, const dbaux::Registers& r) override {
        hands.push_back({Hand::SERVICE, entry, r});
        if (onService) {
            onService(r);
        }
    }
    void raiseTerminate(const dbaux::Registers& r) override {
        hands.push_back({Hand::TERMINATE, {}, r});
    }
    void endProgram(int status, std::uint16_t ds) override {
        hands.push_back({Hand::END, {}, dbaux::Registers{.ds = ds}, status});
    }
    void linkBroken(std::string_view) override { hands.push_back({Hand::BROKEN, {}, {}}); }
    std::uint32_t processId() const override { return PID; }
};

// An area laid out as a shell lays it out, with a located link on it.
class FakeShell {
  public:
    FakeShell() : bytes(dbaux::AREA_SIZE), area(bytes), link(area, port) {
        le::put16(block(), dbaux::block_layout::RETURN_ENTRY.offset + 0, RETURN_ENTRY.offset);
        le::put16(block(), dbaux::block_layout::RETURN_ENTRY.offset + 2, RETURN_ENTRY.segment);
        le::put16(block(), dbaux::block_layout::SERVICE_ENTRY.offset + 0, SERVICE_ENTRY.offset);
        le::put16(block(), dbaux::block_layout::SERVICE_ENTRY.offset + 2, SERVICE_ENTRY.segment);
        le::put16(std::span(bytes).subspan(PSP * 16u, 256), dbaux::psp_layout::MEMORY_TOP,
                  PSP + 0x1000);
        located = link.locate_host_block(PSP);
        port.resumeWith = [this] { return resumeFromBlock(); };
    }

    std::span<std::uint8_t> block() { return std::span(bytes).subspan(BLOCK_SEGMENT * 16u, 691); }
    std::span<std::uint8_t> data() {
        return std::span(bytes).subspan(DATA_SEGMENT * 16u, dbaux::data_segment_layout::SIZE);
    }

    // Puts value bytes in the shell's memory and argument n's slot at them.
    dbaux::FarPtr putArg(int n, std::uint8_t type, std::span<const std::uint8_t> value) {
        const dbaux::FarPtr p{next_, SHELL_SEGMENT};
        std::memcpy(bytes.data() + dbaux::linearAddress(p), value.data(), value.size());
        next_ = static_cast<std::uint16_t>(next_ + value.size() + 1);
        setSlot(n, p, type);
        return p;
    }
    dbaux::FarPtr putString(int n, std::string_view text,
                            std::uint8_t type = dbaux::block::TYPE_STRING) {
        std::vector<std::uint8_t> v(text.begin(), text.end());
        v.push_back(0);
        return putArg(n, type, v);
    }
    void setSlot(int n, dbaux::FarPtr p, std::uint8_t type) {
        const std::size_t s = dbaux::block::slotField(static_cast<std::size_t>(n)).offset;
        le::put16(block(), s, p.offset);
        le::put16(block(), s + 2, p.segment);
        le::put8(block(), s + 4, type);
    }
    std::uint8_t slotType(int n) {
        return block()[dbaux::block::slotField(static_cast<std::size_t>(n)).offset +
                       dbaux::slot_layout::TYPE.offset];
    }
    dbaux::FarPtr slotPointer(int n) {
        const std::size_t s = dbaux::block::slotField(static_cast<std::size_t>(n)).offset;
        return dbaux::FarPtr{le::get16(block(), s), le::get16(block(), s + 2)};
    }
    // The NUL-terminated text a result slot points at.
    std::string slotText(int n) {
        return std::string(
            reinterpret_cast<const char*>(bytes.data() + dbaux::linearAddress(slotPointer(n))));
    }

    void setName(std::string_view name) {
        std::memset(block().data() + dbaux::block_layout::REQUEST.offset, 0,
                    dbaux::block_layout::REQUEST.size);
        std::memcpy(block().data() + dbaux::block_layout::REQUEST.offset, name.data(),
                    std::min(name.size(), dbaux::block_layout::REQUEST.size));
    }
    void setCode(std::uint8_t code) {
        std::memset(block().data() + dbaux::block_layout::REQUEST.offset, 0,
                    dbaux::block_layout::REQUEST.size);
        block()[dbaux::block_layout::REQUEST.offset + 1] = code;
    }
    void setCount(std::uint8_t n) { block()[dbaux::block_layout::COUNT.offset] = n; }

    dbaux::ResumeContext resumeFromBlock() {
        const auto b = block();
        return dbaux::ResumeContext{le::get16(b, 24), le::get16(b, 26), le::get16(b, 28),
                                    le::get16(b, 30), le::get16(b, 32), le::get16(b, 34),
                                    le::get16(b, 36)};
    }

    std::vector<std::uint8_t> bytes;
    dbaux::SharedArea area;
    FakePort port;
    dbaux::HostLink link;
    int located = 0;

  private:
    std::uint16_t next_ = 0;
};

} // namespace test_support
