// The hand-overs of a real dbaux process: records in the hand-over page that
// the shell shares with it (handover_page.h), passed by the turn word. When
// the shell breaks the link (a turn that is neither side's, a record that
// does not answer what dbaux did) or closes it, dbaux ends at once with
// status 3. When the shell dies, the parent-death signal ends dbaux.
#pragma once

#include "dbaux/handover_page.h"
#include "dbaux/host_port.h"

#include <span>

namespace dbaux {

// Takes up the link at start: makes the page's life word this process's
// robust futex (so that a shell sleeping on dbaux wakes when it dies), then
// closes readyFd (when not -1), which tells the shell that the life word
// holds. False when the kernel refused the life word.
bool takeUpLink(std::span<std::uint8_t> page, int readyFd);

class HandoverPort final : public HostPort {
  public:
    explicit HandoverPort(std::span<std::uint8_t> page)
        : page_(page), turn_(page::turnWord(page)) {}

    ResumeContext callReturnEntry(FarPtr entry, const Registers& registers) override;
    void callServiceEntry(FarPtr entry, const Registers& registers) override;
    void raiseTerminate(const Registers& registers) override;
    void endProgram(int status, std::uint16_t dataSegment) override;
    void linkBroken(std::string_view why) override;
    std::uint32_t processId() const override;

  private:
    // Writes the record and gives the shell the turn.
    void handOver(const page::Record& record);
    // Waits for the turn to come back; the shell's record, which is never
    // the close (that ends dbaux here).
    page::Record awaitShell(const char* waitingFor);

    std::span<std::uint8_t> page_;
    turn::Side turn_;
};

} // namespace dbaux
