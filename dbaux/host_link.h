// The link operations that the rest of dbaux uses: where the block lies,
// the resume point, the start and the hand-back of a request, arguments in,
// results out, and the services of the shell.
//
// Every far address that the shell hands in (an argument's value) is checked
// against the shared area before it is read; an argument whose value leaves
// the area is refused with status 4, as an argument the request does not
// have, and nothing is read.
#pragma once

#include "common/record_layout.h"
#include "dbaux/host_block.h"
#include "dbaux/host_port.h"
#include "dbaux/shared_area.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dbaux {

// The resume point's code address, segment being the program segment prefix.
constexpr std::uint16_t RESUME_OFFSET = 0x0100;

// The request with the 0 byte that follows it, so a name is at most 17 bytes.
using RequestBytes = std::array<std::uint8_t, block_layout::REQUEST.size + 1>;

enum class YieldOutcome {
    RESUMED,     // the shell resumed dbaux at its resume point
    ABORTED,     // the abort was raised (only a test port comes back from it)
    LINK_BROKEN, // the shell resumed dbaux elsewhere (only a test port comes back)
};

class HostLink {
  public:
    HostLink(SharedArea area, HostPort& port) : area_(area), port_(port) {}

    // Computes the block segment (psp - 0x41) and records the data segment
    // (psp + 0x10). 1 when the block and the data segment lie inside the area
    // and the data segment inside the memory the prefix gives, else 0.
    int locate_host_block(std::uint16_t psp);

    // Writes the resume fields (24 to 37):
    //   SS:SP  this process's id, high word and low word
    //   BP     0: no frame of dbaux lies in the area
    //   DS     dbaux's data segment;  ES  the block's segment
    //   CS:IP  psp:0100, the request loop's resume point
    // A resume must load exactly these values (yield_to_shell checks them).
    void save_resume_point();

    // Sets the mark on all 127 slots, clears the request status and the
    // result count, and returns the argument count found in the block.
    std::uint16_t begin_request();

    // The 17 bytes of the request followed by a 0 byte.
    RequestBytes copyRequest() const;

    // Ends the request: the abort test, then status and count into the
    // block and the far call through return_entry. On this platform the call
    // comes back when the shell resumes dbaux, and the caller goes on at the
    // resume point.
    YieldOutcome yield_to_shell();

    // The abort test: true when the abort was raised (the real port does not
    // come back from it).
    bool check_abort();

    std::uint16_t get_arg_count() const { return argCount_; }
    // Sets the request status that yield_to_shell writes; returns it.
    std::uint8_t set_status(std::uint8_t status);
    // Writes straight into the block's status byte.
    void set_block_status(std::uint8_t status);
    void set_options(std::uint8_t options);

    // Copies argument n (from 1) of the wanted type into buffer, whose size is
    // the capacity (at least 1; for a string the copy is cut to capacity - 1
    // characters and a NUL). 0, or the status 3, 4 or 19.
    std::uint8_t fetch_arg(int n, int wanted, std::span<std::uint8_t> buffer);

    // Makes slot n (1 to 127) a result of type whose value is at offset
    // valueOffset of the data segment. 0, or 4 for a slot outside 1 to 127.
    std::uint8_t store_result(int n, std::uint8_t type, std::uint16_t valueOffset);

    // Length of the NUL-terminated string at p, or nothing when the string
    // leaves the area.
    std::optional<std::size_t> far_strlen(FarPtr p) const;

    // The service call: the parameter block is at paramsOffset of the data
    // segment. Returns the status byte that the shell left.
    std::uint8_t host_service(std::uint8_t code, std::uint16_t paramsOffset);

    // Service 1 with the NUL-terminated text at textOffset of the data segment.
    std::uint8_t show_text(std::uint16_t textOffset);
    std::uint8_t service_two_words(std::uint16_t first, std::uint16_t second);
    std::uint8_t service_no_args();
    std::uint8_t service_byte_word(std::uint8_t byte, std::uint16_t word);
    std::uint8_t service_get_byte();

    // Writes text and a NUL into a slot of the data segment
    // (data_segment_layout), cut to fit the slot with its NUL.
    void putDataText(layout::RecordField slot, std::string_view text);

    std::uint8_t requestStatus() const { return status_; }
    std::uint8_t resultCount() const { return resultCount_; }
    std::uint16_t blockSegment() const { return blockSegment_; }
    std::uint16_t dataSegment() const { return dataSegment_; }
    std::span<std::uint8_t> block() const;
    std::span<std::uint8_t> data() const;
    const SharedArea& area() const { return area_; }
    HostPort& port() const { return port_; }

  private:
    // The first size bytes of the services' parameter block.
    std::span<std::uint8_t> serviceParams(std::size_t size) const;

    SharedArea area_;
    HostPort& port_;
    std::uint16_t psp_ = 0;
    std::uint16_t blockSegment_ = 0;
    std::uint16_t dataSegment_ = 0;
    std::uint16_t argCount_ = 0;
    std::uint8_t status_ = 0;
    std::uint8_t resultCount_ = 0;
    ResumeContext resume_;
};

} // namespace dbaux
