/*
 * Carries each hand-over to the shell as a record in the shared page and, where dbaux goes on
 * running, waits for the answering record. A call fills a record, handOver writes it and passes
 * the turn, awaitShell blocks until the turn is back, and the caller checks the answer's kind.
 * raiseTerminate and endProgram skip the wait and exit. A broken link ends the process in
 * linkBroken, so code after a check can rely on it having held.
 */
#include "dbaux/link/handover_port.h"

#include "common/life_word.h"
#include "dbaux/link/exit_status.h"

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
    m.words[page::kEntryOffset] = entry.offset;
    m.words[page::kEntrySegment] = entry.segment;
    m.words[page::kEs] = r.es;
    m.words[page::kBx] = r.bx;
    m.words[page::kDs] = r.ds;
    m.words[page::kDi] = r.di;
    m.words[page::kAx] = r.ax;
    return m;
}

} // namespace

// Registration has to precede the close: in the other order the shell could start relying on a
// life word not yet registered.
int take_up_link(std::span<std::uint8_t> page, int readyFd) {
    const int registered = life::registerLifeWord(page::lifeWord(page));
    if (readyFd >= 0) {
        ::close(readyFd);
    }
    return registered;
}

void HandoverPort::handOver(const page::Record& record) {
    // A shell that wrote the turn word while dbaux ran gets no hand-over: it
    // would take a record meant for a shell that keeps the rules.
    turn::Word before = std::atomic_ref<turn::Word>(m_turn.word()).load(std::memory_order_acquire);
    if (turn::owner(before) == page::kDbauxRuns) {
        page::putRecord(m_page, page::kDbauxRecord, record);
        // The record must be complete before this line, since the shell may read it as soon as the
        // turn changes. The result replaces the earlier load, so the check below also catches a
        // change made between the two.
        before = m_turn.handOver(page::kShellRuns);
    }
    if (turn::owner(before) != page::kDbauxRuns) {
        char why[96];
        std::snprintf(why, sizeof why, "the shell wrote 0x%X into the turn word while dbaux ran",
                      before);
        linkBroken(why);
    }
}

page::Record HandoverPort::awaitShell(const char* waitingFor) {
    const turn::Awaited a = m_turn.await(page::kShellRuns);
    if (turn::owner(a.value) != page::kDbauxRuns) {
        char why[120];
        std::snprintf(why, sizeof why,
                      "the turn word holds 0x%X, which is neither side's turn, while dbaux waited "
                      "for %s",
                      a.value, waitingFor);
        linkBroken(why);
    }
    const page::Record reply = page::getRecord(m_page, page::kShellRecord);
    // Handled here for both callers, which then need only compare the kind with the one they
    // expect.
    if (reply.kind == page::kClose) {
        std::fprintf(stderr,
                     "dbaux: the shell closed the link while dbaux waited for %s; ending.\n",
                     waitingFor);
        std::exit(kExitLinkGone);
    }
    return reply;
}

ResumeContext HandoverPort::callReturnEntry(FarPtr entry, const Registers& registers) {
    page::Record m = callRecord(page::kReturnCall, entry, registers);
    // callRecord copied DI and AX from the registers, but a return call carries zero in both
    // words.
    m.words[page::kDi] = 0;
    m.words[page::kAx] = 0;
    handOver(m);
    const page::Record reply = awaitShell("the next request");
    if (reply.kind != page::kResume) {
        linkBroken("the shell answered a hand-back with something other than a resume");
    }
    return ResumeContext{reply.words[page::kResumeSs], reply.words[page::kResumeSp],
                         reply.words[page::kResumeBp], reply.words[page::kResumeDs],
                         reply.words[page::kResumeEs], reply.words[page::kResumeCs],
                         reply.words[page::kResumeIp]};
}

// Only the kind of the answer is checked; its words are dropped.
void HandoverPort::callServiceEntry(FarPtr entry, const Registers& registers) {
    handOver(callRecord(page::kServiceCall, entry, registers));
    if (awaitShell("a service to return").kind != page::kInterruptReturn) {
        linkBroken("the shell answered a service call with something other than its return");
    }
}

void HandoverPort::raiseTerminate(const Registers& registers) {
    page::Record m;
    m.kind = page::kTerminate;
    m.words[page::kEs] = registers.es;
    m.words[page::kDs] = registers.ds;
    m.words[page::kAx] = registers.ax;
    // The shell owns what follows the abort; nothing of dbaux runs after it.
    handOver(m);
    // Reached only if the hand-over succeeded; on a broken turn the process has already ended with
    // kExitLinkGone.
    std::exit(kExitAfterAbort);
}

void HandoverPort::endProgram(int status, std::uint16_t dataSegment) {
    page::Record m;
    m.kind = page::kProgramEnd;
    m.words[page::kDs] = dataSegment;
    // For status 0x7FFF the low byte is 0xFF, so AX becomes 0x4CFF.
    m.words[page::kAx] = static_cast<std::uint16_t>((page::kEndFunction << 8) | (status & 0xFF));
    handOver(m);
    std::exit(status);
}

void HandoverPort::linkBroken(std::string_view why) {
    // The explicit length is needed because a string_view need not end in a NUL.
    std::fprintf(stderr, "dbaux: %.*s; ending.\n", static_cast<int>(why.size()), why.data());
    std::exit(kExitLinkGone);
}

std::uint32_t HandoverPort::processId() const {
    return static_cast<std::uint32_t>(::getpid());
}

} // namespace dbaux
