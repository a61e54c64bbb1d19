// The hand-overs of control between dbaux and the shell. On DOS these are a
// far call through return_entry, a far call through service_entry that comes
// back by an interrupt return, interrupt 22h and the program's end; here they
// are records in the hand-over page (handover_port.h). The link layer makes them
// only through this interface, so tests can play the shell in-process.
#pragma once

#include "dbaux/shared_area.h"

#include <cstdint>
#include <string_view>

namespace dbaux {

// The registers that a hand-over passes.
struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t di = 0;
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    friend bool operator==(const Registers&, const Registers&) = default;
};

// The context that a resume loads from the block's resume fields.
struct ResumeContext {
    std::uint16_t ss = 0;
    std::uint16_t sp = 0;
    std::uint16_t bp = 0;
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    std::uint16_t cs = 0;
    std::uint16_t ip = 0;
    friend bool operator==(const ResumeContext&, const ResumeContext&) = default;
};

class HostPort {
  public:
    virtual ~HostPort() = default;

    // The end of a request: the far call through entry. Returns when the shell
    // resumes dbaux, with the context the shell loaded for the resume. A port
    // whose shell is gone does not return (the program ends at once).
    virtual ResumeContext callReturnEntry(FarPtr entry, const Registers& registers) = 0;

    // A service call through entry; returns at the shell's interrupt return.
    virtual void callServiceEntry(FarPtr entry, const Registers& registers) = 0;

    // Interrupt 22h, the abort. The real port does not return.
    virtual void raiseTerminate(const Registers& registers) = 0;

    // The program's end with its return code (the low byte of status goes to
    // the shell). The real port does not return.
    virtual void endProgram(int status, std::uint16_t dataSegment) = 0;

    // The shell broke the link (it resumed dbaux elsewhere than at its resume
    // point). The real port reports why and ends the program.
    virtual void linkBroken(std::string_view why) = 0;

    // The id by which the resume fields name this process.
    virtual std::uint32_t processId() const = 0;
};

} // namespace dbaux
