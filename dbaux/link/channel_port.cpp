/*
 * Carries entry addresses and registers between this process and the shell as messages on one
 * socket, strictly in turn: a call goes out, then the process blocks until the one kind of reply
 * that fits arrives. The two closing messages, terminate and program end, wait for no reply and
 * lead straight to exit. A failed exchange or a reply of the wrong kind also ends the process, so
 * callers have no link error to handle.
 */
#include "dbaux/link/channel_port.h"

#include "dbaux/link/link_channel.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace dbaux {

namespace {

channel::Message callMessage(std::uint8_t kind, FarPtr entry, const Registers& r) {
    channel::Message m;
    m.kind = kind;
    m.words[channel::kEntryOffset] = entry.offset;
    m.words[channel::kEntrySegment] = entry.segment;
    m.words[channel::kEs] = r.es;
    m.words[channel::kBx] = r.bx;
    m.words[channel::kDs] = r.ds;
    m.words[channel::kDi] = r.di;
    m.words[channel::kAx] = r.ax;
    return m;
}

} // namespace

ResumeContext ChannelPort::callReturnEntry(FarPtr entry, const Registers& registers) {
    channel::Message m = callMessage(channel::kReturnCall, entry, registers);
    // DI and AX go out as zero here whatever the caller passed; a service call sends them as they
    // are.
    m.words[channel::kDi] = 0;
    m.words[channel::kAx] = 0;
    if (!channel::sendMessage(m_fd, m)) {
        hostGone("handing back the request");
    }
    channel::Message reply;
    // hostGone does not return, so past this test the reply has really been received.
    if (channel::receiveMessage(m_fd, reply) != channel::Received::Message) {
        hostGone("waiting for the next request");
    }
    if (reply.kind != channel::kResume) {
        linkBroken("the shell answered a hand-back with something other than a resume");
    }
    return ResumeContext{reply.words[channel::kResumeSs], reply.words[channel::kResumeSp],
                         reply.words[channel::kResumeBp], reply.words[channel::kResumeDs],
                         reply.words[channel::kResumeEs], reply.words[channel::kResumeCs],
                         reply.words[channel::kResumeIp]};
}

void ChannelPort::callServiceEntry(FarPtr entry, const Registers& registers) {
    if (!channel::sendMessage(m_fd, callMessage(channel::kServiceCall, entry, registers))) {
        hostGone("calling a service");
    }
    channel::Message reply;
    if (channel::receiveMessage(m_fd, reply) != channel::Received::Message) {
        hostGone("waiting for a service to return");
    }
    if (reply.kind != channel::kInterruptReturn) {
        linkBroken("the shell answered a service call with something other than its return");
    }
}

void ChannelPort::raiseTerminate(const Registers& registers) {
    channel::Message m;
    m.kind = channel::kTerminate;
    m.words[channel::kEs] = registers.es;
    m.words[channel::kDs] = registers.ds;
    m.words[channel::kAx] = registers.ax;
    // The shell owns what follows the abort; nothing of dbaux runs after it.
    channel::sendMessage(m_fd, m);
    std::exit(kExitAfterAbort);
}

void ChannelPort::endProgram(int status, std::uint16_t dataSegment) {
    channel::Message m;
    m.kind = channel::kProgramEnd;
    m.words[channel::kDs] = dataSegment;
    // The high byte is the function number and the low byte the status cut to eight bits, so a
    // status of -1 travels as hex FF without spilling into the function number.
    m.words[channel::kAx] =
        static_cast<std::uint16_t>((channel::kEndFunction << 8) | (status & 0xFF));
    // The result is ignored because the process ends either way.
    channel::sendMessage(m_fd, m);
    std::exit(status);
}

void ChannelPort::linkBroken(std::string_view why) {
    // A string_view need not end in a NUL, so its length is passed as the precision.
    std::fprintf(stderr, "dbaux: %.*s; ending.\n", static_cast<int>(why.size()), why.data());
    std::exit(kExitLinkGone);
}

std::uint32_t ChannelPort::processId() const {
    return static_cast<std::uint32_t>(::getpid());
}

void ChannelPort::hostGone(const char* when) {
    std::fprintf(stderr, "dbaux: the link to the shell closed while %s; ending.\n", when);
    std::exit(kExitLinkGone);
}

} // namespace dbaux
