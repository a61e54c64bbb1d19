// The hand-overs of a real dbaux process: messages over the channel socket
// that the shell passed in (link_channel.h). When the shell goes away (the
// channel closes or fails) or breaks the link, dbaux ends at once.
#pragma once

#include "dbaux/link/exit_status.h"
#include "dbaux/link/host_port.h"

namespace dbaux {

class ChannelPort final : public HostPort {
  public:
    explicit ChannelPort(int channelFd) : m_fd(channelFd) {}

    ResumeContext callReturnEntry(FarPtr entry, const Registers& registers) override;
    void callServiceEntry(FarPtr entry, const Registers& registers) override;
    void raiseTerminate(const Registers& registers) override;
    void endProgram(int status, std::uint16_t dataSegment) override;
    void linkBroken(std::string_view why) override;
    std::uint32_t processId() const override;

  private:
    [[noreturn]] void hostGone(const char* when);

    int m_fd;
};

} // namespace dbaux
