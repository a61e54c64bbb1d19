/*
 * Runs dbaux as a child process and passes requests to it over shared memory, with the turn
 * changing hands between the two. send() lays a request into the block, starts the child or
 * resumes the waiting one, and leaves the rest to serve(), which answers service calls until dbaux
 * hands back, ends, breaks the link or runs out of time. m_pid, m_waiting and m_ended are the
 * shared state: a request goes out only while no child exists yet or the child waits. Once a child
 * has ended, the session takes no further request.
 */
#include "host/dbaux_session.h"

#include "common/le_bytes.h"
#include "host/child_process.h"
#include "host/request_writer.h"
#include "host/result_reader.h"
#include "host/service_desk.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace j6host {

namespace {

// How long a dbaux that was told to end (or killed) may take to do so.
constexpr std::chrono::seconds kReapLimit{5};

std::string hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

// Segment first, as addresses are usually written, though Far holds the offset first: Far{0x0100,
// 0xF000} gives "F000:0100".
std::string farText(Far p) {
    return hex4(p.segment) + ":" + hex4(p.offset);
}

// The host's environment without any link entry of its own, and dbaux's.
std::vector<std::string> childEnvironment(const std::string& link) {
    std::vector<std::string> env;
    // The "=" is part of the prefix so that a variable whose name merely begins with the link
    // variable's name is still passed on.
    const std::string prefix = std::string(kLinkVariable) + "=";
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back(prefix + link);
    return env;
}

} // namespace

Session::Session(SessionOptions options)
    : m_options(std::move(options)), m_handover(m_memory.page()) {}

Session::~Session() {
    close();
}

void Session::setOptions(std::uint8_t options) {
    block()[block::kOptions] = options;
}

void Session::setAbortRequest(std::uint8_t value) {
    block()[block::kAbortRequest] = value;
}

// A negative exit status means that no end has been recorded, so m_waitStatus has nothing to
// describe yet.
std::string Session::howItEnded() const {
    return m_exitStatus < 0 ? "still running" : describeWaitStatus(m_waitStatus);
}

// Whole seconds print without a fraction, others with up to three significant digits: 2000 ms
// gives "2 s", 1500 ms gives "1.5 s".
std::string Session::timeoutText() const {
    const long long ms = m_options.timeout ? m_options.timeout->count() : 0;
    char text[32];
    if (ms % 1000 == 0) {
        std::snprintf(text, sizeof text, "%lld s", ms / 1000);
    } else {
        std::snprintf(text, sizeof text, "%.3g s", static_cast<double>(ms) / 1000.0);
    }
    return text;
}

Reply Session::send(const Request& request) {
    Reply reply;
    if (!m_memory.ok()) {
        fail(reply, Outcome::LinkError, "the shared area could not be made");
        return reply;
    }
    if (m_ended || (m_pid > 0 && !m_waiting)) {
        reply.outcome = Outcome::NotSent;
        reply.error = "dbaux has ended: " + howItEnded();
        return reply;
    }
    // Set in advance for a request that cannot be laid out. Returning here leaves a waiting dbaux
    // waiting, so another request can still be sent.
    reply.outcome = Outcome::NotSent;
    if (!writeRequest(area(), request, reply.error)) {
        return reply;
    }
    // One deadline is fixed for the whole request: the start and the service calls in between all
    // draw on the same time.
    const std::optional<Clock::time_point> deadline =
        m_options.timeout ? std::optional(Clock::now() + *m_options.timeout) : std::nullopt;
    if (m_pid < 0) {
        if (!start(reply, deadline)) {
            return reply;
        }
    } else {
        // The resume loads what dbaux saved as its resume point.
        Words resume{};
        for (std::size_t i = 0; i < resume.size(); ++i) {
            resume[i] = le::get16(block(), block::kResume + 2 * i);
        }
        // Cleared before the turn is given, because from then on dbaux runs and must not be taken
        // for a waiting process.
        m_waiting = false;
        if (!m_handover.give(message::kResume, resume)) {
            fail(reply, Outcome::LinkError, "dbaux changed the turn word while it waited");
            return reply;
        }
    }
    serve(reply, deadline);
    return reply;
}

bool Session::start(Reply& reply, std::optional<Clock::time_point> deadline) {
    m_handover.prepareStart();
    // dbaux closes its end of this pipe once its life word is set: from then
    // on its death wakes the host (host_handover.h).
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        fail(reply, Outcome::LinkError, std::string("cannot start dbaux: ") + std::strerror(errno));
        return false;
    }
    const std::string link = "area=" + std::to_string(m_memory.fd()) + ",psp=" + hex4(area::kPsp) +
                             ",ready=" + std::to_string(ready[1]);
    // The child needs its copies of the area and of the pipe's write end. The host closes its own
    // copy of that end right after, since the pipe does not count as closed while any copy is
    // open.
    const Started started = startChild(ChildSpec{m_options.dbauxPath,
                                                 childEnvironment(link),
                                                 {m_memory.fd(), ready[1]},
                                                 m_options.workingDirectory});
    ::close(ready[1]);
    // m_pid is still negative here, so fail() has nothing to reap and a later send() tries the
    // start again.
    if (started.pid < 0) {
        ::close(ready[0]);
        fail(reply, Outcome::LinkError,
             "cannot start dbaux (" + m_options.dbauxPath + "): " + started.error);
        return false;
    }
    m_pid = started.pid;
    // The pipe closes when dbaux closes its end, but also when the process dies. Closure alone
    // therefore does not show that the link was taken up; the alive() check below tells the cases
    // apart.
    const bool closed = awaitClosed(ready[0], deadline);
    ::close(ready[0]);
    if (!closed) {
        fail(reply, Outcome::TimedOut,
             "dbaux did not take up the link within " + timeoutText() + "; it was ended");
        return false;
    }
    if (!m_handover.alive(m_pid)) {
        // It ended, or it is a program that does not take up the link.
        const std::optional<int> ws = waitForExit(m_pid, std::chrono::seconds(1));
        if (!ws) {
            fail(reply, Outcome::LinkError,
                 "the program " + m_options.dbauxPath + " did not take up the link; it was ended");
            return false;
        }
        // The wait above has already collected the child, so its end is recorded here instead of
        // through reap(), which would wait for it again.
        m_ended = true;
        m_waitStatus = *ws;
        m_exitStatus = exitStatusOf(*ws);
        reply.outcome = Outcome::Died;
        reply.error = "dbaux ended before handing back the first request: " + howItEnded();
        return false;
    }
    return true;
}

void Session::serve(Reply& reply, std::optional<Clock::time_point> deadline) {
    const auto b = block();
    // Only an answered service call goes round again; every other record or event fills in the
    // reply and returns.
    for (;;) {
        const Handed h = m_handover.take(m_pid, deadline);
        switch (h.what) {
        case Handed::What::Died:
            // Must come before the error text is built, because howItEnded() reads the wait status
            // that reap() stores.
            reap(false);
            reply.outcome = Outcome::Died;
            reply.status = b[block::kStatus];
            reply.error =
                std::string(m_handedBack ? "dbaux ended without handing back the request: "
                                         : "dbaux ended before handing back the first request: ") +
                howItEnded();
            return;
        case Handed::What::TimedOut:
            fail(reply, Outcome::TimedOut,
                 "dbaux did not hand the request back within " + timeoutText() + "; it was ended");
            return;
        case Handed::What::OutOfTurn: {
            char text[80];
            std::snprintf(text, sizeof text, "dbaux wrote 0x%X into the turn word", h.turn);
            fail(reply, Outcome::LinkError, text);
            return;
        }
        case Handed::What::Record:
            break;
        }
        switch (h.kind) {
        case message::kServiceCall:
            if (!serveService(h.words, reply)) {
                return;
            }
            continue;
        case message::kReturnCall:
            if (!checkReturnCall(h.words, reply)) {
                return;
            }
            collectResults(area(), reply);
            reply.outcome = Outcome::HandedBack;
            // Lets the next send() resume dbaux, and lets close() tell it to end instead of
            // killing it.
            m_waiting = true;
            m_handedBack = true;
            return;
        case message::kTerminate:
            reply.outcome = Outcome::Aborted;
            reply.status = b[block::kStatus];
            reap(false);
            return;
        case message::kProgramEnd:
            reply.outcome = Outcome::ProgramEnded;
            reply.status = b[block::kStatus];
            // The return code is the low byte of AX: 0x4C03 gives 3.
            reply.returnCode = h.words[message::kAx] & 0xFF;
            reap(false);
            return;
        default:
            fail(reply, Outcome::LinkError,
                 "dbaux handed over a record of unknown kind " + std::to_string(int{h.kind}));
            return;
        }
    }
}

// Accepts a hand-back only with the exact registers expected: entry F000:0100, ES 1FBF (the
// block), BX 0 and DS 2010 (dbaux's data). Anything else ends the child.
bool Session::checkReturnCall(const Words& w, Reply& reply) {
    const Far entry{w[message::kEntryOffset], w[message::kEntrySegment]};
    if (entry != area::kReturnEntry || w[message::kEs] != area::kBlockSegment ||
        w[message::kBx] != 0 || w[message::kDs] != area::kDataSegment) {
        fail(reply, Outcome::LinkError,
             "dbaux called " + farText(entry) + " with ES " + hex4(w[message::kEs]) + ", BX " +
                 hex4(w[message::kBx]) + ", DS " + hex4(w[message::kDs]) + " to hand back");
        return false;
    }
    return true;
}

bool Session::serveService(const Words& w, Reply& reply) {
    const auto b = block();
    const Far entry{w[message::kEntryOffset], w[message::kEntrySegment]};
    const Far params{w[message::kDi], w[message::kEs]};
    const Far inBlock{le::get16(b, block::kServiceParams), le::get16(b, block::kServiceParams + 2)};
    const std::uint8_t code = b[block::kServiceCode];
    // The parameter pointer and the service code each arrive twice, in registers and in the block,
    // and both copies must agree before the service is carried out.
    if (entry != area::kServiceEntry || w[message::kDs] != area::kBlockSegment ||
        w[message::kBx] != 0 || params != inBlock || (w[message::kAx] & 0xFF) != code) {
        fail(reply, Outcome::LinkError,
             "dbaux called the service entry " + farText(entry) + " with DS " +
                 hex4(w[message::kDs]) + ", ES:DI " + farText(params) + ", AL " +
                 std::to_string(w[message::kAx] & 0xFF) + " where the block says " +
                 farText(inBlock) + " and service " + std::to_string(code));
        return false;
    }
    if (m_options.onServiceCall) {
        m_options.onServiceCall(code);
    }
    // The service's result becomes the block's status byte before the turn goes back, so dbaux
    // finds it on resuming. The qualified name is needed because the member function of the same
    // name hides the free one.
    b[block::kStatus] =
        j6host::serveService(area(), code, params, m_options.serviceFiveWord, reply);
    Words ret{};
    ret[message::kBx] = 0;
    ret[message::kDs] = area::kBlockSegment;
    if (!m_handover.give(message::kInterruptReturn, ret)) {
        fail(reply, Outcome::LinkError, "dbaux changed the turn word during a service call");
        return false;
    }
    return true;
}

// Kills and reaps the child, if there is one, so a failure reported this way also ends the session
// for a child already started.
void Session::fail(Reply& reply, Outcome outcome, std::string error) {
    reply.outcome = outcome;
    reply.error = std::move(error);
    reap(true);
}

// With kill false the child is expected to end by itself, but gets no longer than kReapLimit
// before it is killed; the second wait then has no limit. Calling it again after the end is
// recorded does nothing more.
void Session::reap(bool kill) {
    m_waiting = false;
    if (m_pid <= 0 || m_ended) {
        return;
    }
    if (kill) {
        ::kill(m_pid, SIGKILL);
    }
    std::optional<int> ws = waitForExit(m_pid, kReapLimit);
    if (!ws) {
        ::kill(m_pid, SIGKILL);
        ws = waitForExit(m_pid, std::nullopt);
    }
    m_ended = true;
    m_waitStatus = ws.value_or(0);
    m_exitStatus = ws ? exitStatusOf(*ws) : 1;
}

// Waits without stopping the child: if the limit passes first, nothing changes and the result is
// still -1.
int Session::waitForEnd(std::chrono::milliseconds limit) {
    if (m_pid > 0 && !m_ended) {
        if (const std::optional<int> ws = waitForExit(m_pid, limit)) {
            m_ended = true;
            m_waiting = false;
            m_waitStatus = *ws;
            m_exitStatus = exitStatusOf(*ws);
        }
    }
    return m_exitStatus;
}

// May be called repeatedly, as the destructor does after an explicit call; later calls return the
// stored status.
int Session::close() {
    if (m_pid > 0 && !m_ended) {
        // A waiting dbaux ends by itself when told; any other is stopped.
        const bool told = m_waiting && m_handover.give(message::kClose, Words{});
        reap(!told);
    }
    return m_exitStatus;
}

} // namespace j6host
