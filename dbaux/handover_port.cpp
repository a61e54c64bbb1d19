/*
 * Passes control between dbaux and the shell through records in a page that both share. An
 * outgoing call builds a record for handOver, which stores it and then passes the turn word. Calls
 * that expect an answer go on into awaitShell, which blocks until the turn is back and fetches the
 * shell's record; the two ending calls exit without waiting. A wrong turn or an unfitting reply
 * goes to linkBroken, which does not return.
 */
#include "dbaux/handover_port.h"

#include "common/life_word.h"
#include "dbaux/exit_status.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace dbaux {

namespace {

page::Record callRecord(std::uint8_t kind, FarPtr entry, const Registers& r) {
    page::Record m;
    m.kind = kind;
    m.words[page::ENTRY_OFFSET] = entry.offset;
    m.words[page::ENTRY_SEGMENT] = entry.segment;
    m.words[page::ES] = r.es;
    m.words[page::BX] = r.bx;
    m.words[page::DS] = r.ds;
    m.words[page::DI] = r.di;
    m.words[page::AX] = r.ax;
    return m;
}

} // namespace

bool takeUpLink(std::span<std::uint8_t> page, int readyFd) {
    const bool registered = life::registerLifeWord(page::lifeWord(page));
    if (readyFd >= 0) {
        ::close(readyFd);
    }
    return registered;
}

void HandoverPort::handOver(const page::Record& record) {
    // A shell that wrote the turn word while dbaux ran gets no hand-over: it
    // would take a record meant for a shell that keeps the rules.
    turn::Word before = std::atomic_ref<turn::Word>(turn_.word()).load(std::memory_order_acquire);
    if (turn::owner(before) == page::DBAUX_RUNS) {
        // The record goes in before the turn changes, since the shell may read it as soon as it
        // has the turn.
        page::putRecord(page_, page_layout::DBAUX_RECORD, record);
        // The word that comes back goes through the same test below, so a shell write that fell
        // between the load and this step is reported too.
        before = turn_.handOver(page::SHELL_RUNS);
    }
    if (turn::owner(before) != page::DBAUX_RUNS) {
        char why[96];
        std::snprintf(why, sizeof why, "the shell wrote 0x%X into the turn word while dbaux ran",
                      before);
        linkBroken(why);
    }
}

page::Record HandoverPort::awaitShell(const char* waitingFor) {
    const turn::Awaited a = turn_.await(page::SHELL_RUNS);
    if (turn::owner(a.value) != page::DBAUX_RUNS) {
        char why[120];
        std::snprintf(why, sizeof why,
                      "the turn word holds 0x%X, which is neither side's turn, while dbaux waited "
                      "for %s",
                      a.value, waitingFor);
        linkBroken(why);
    }
    const page::Record reply = page::getRecord(page_, page_layout::SHELL_RECORD);
    if (reply.kind == page::CLOSE) {
        std::fprintf(stderr,
                     "dbaux: the shell closed the link while dbaux waited for %s; ending.\n",
                     waitingFor);
        std::exit(EXIT_LINK_GONE);
    }
    return reply;
}

ResumeContext HandoverPort::callReturnEntry(FarPtr entry, const Registers& registers) {
    page::Record m = callRecord(page::RETURN_CALL, entry, registers);
    // Of the caller's registers, only BX, DS and ES reach the shell on a hand-back.
    m.words[page::DI] = 0;
    m.words[page::AX] = 0;
    handOver(m);
    const page::Record reply = awaitShell("the next request");
    if (reply.kind != page::RESUME) {
        linkBroken("the shell answered a hand-back with something other than a resume");
    }
    // ResumeContext is filled by position and holds only 16-bit words, so a changed field order
    // there would swap values without a compile error.
    return ResumeContext{reply.words[page::RESUME_SS], reply.words[page::RESUME_SP],
                         reply.words[page::RESUME_BP], reply.words[page::RESUME_DS],
                         reply.words[page::RESUME_ES], reply.words[page::RESUME_CS],
                         reply.words[page::RESUME_IP]};
}

void HandoverPort::callServiceEntry(FarPtr entry, const Registers& registers) {
    handOver(callRecord(page::SERVICE_CALL, entry, registers));
    // Only the reply's kind counts here; HostLink::host_service reads the service's status from
    // the block.
    if (awaitShell("a service to return").kind != page::INTERRUPT_RETURN) {
        linkBroken("the shell answered a service call with something other than its return");
    }
}

void HandoverPort::raiseTerminate(const Registers& registers) {
    page::Record m;
    m.kind = page::TERMINATE;
    m.words[page::ES] = registers.es;
    m.words[page::DS] = registers.ds;
    m.words[page::AX] = registers.ax;
    // The shell owns what follows the abort; nothing of dbaux runs after it.
    handOver(m);
    std::exit(EXIT_AFTER_ABORT);
}

void HandoverPort::endProgram(int status, std::uint16_t dataSegment) {
    page::Record m;
    m.kind = page::PROGRAM_END;
    m.words[page::DS] = dataSegment;
    // The low byte of AX carries the low byte of status: 259 (0x103) passes 0x03, and -1 passes
    // 0xFF.
    m.words[page::AX] = static_cast<std::uint16_t>((page::END_FUNCTION << 8) | (status & 0xFF));
    handOver(m);
    std::exit(status);
}

void HandoverPort::linkBroken(std::string_view why) {
    // The length is passed along because a string_view need not end in a NUL.
    std::fprintf(stderr, "dbaux: %.*s; ending.\n", static_cast<int>(why.size()), why.data());
    std::exit(EXIT_LINK_GONE);
}

std::uint32_t HandoverPort::processId() const {
    return static_cast<std::uint32_t>(::getpid());
}

} // namespace dbaux
