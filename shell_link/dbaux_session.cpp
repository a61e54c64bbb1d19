#include "shell_link/dbaux_session.h"

#include "common/le_bytes.h"
#include "shell_link/child_process.h"
#include "shell_link/reply_prefetch.h"
#include "shell_link/request_writer.h"
#include "shell_link/result_reader.h"
#include "shell_link/service_desk.h"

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
constexpr std::chrono::seconds REAP_LIMIT{5};

std::string hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

std::string farText(Far p) {
    return hex4(p.segment) + ":" + hex4(p.offset);
}

// The host's environment without any link entry of its own, and dbaux's.
std::vector<std::string> childEnvironment(const std::string& link) {
    std::vector<std::string> env;
    const std::string prefix = std::string(LINK_VARIABLE) + "=";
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
    : options_(std::move(options)), handover_(memory_.page()) {}

Session::~Session() {
    close();
}

void Session::setOptions(std::uint8_t options) {
    le::put8(block(), block_layout::OPTIONS, options);
}

void Session::setAbortRequest(std::uint8_t value) {
    le::put8(block(), block_layout::ABORT_REQUEST, value);
}

std::string Session::howItEnded() const {
    return exitStatus_ < 0 ? "still running" : describeWaitStatus(waitStatus_);
}

std::string Session::timeoutText() const {
    const long long ms = options_.timeout ? options_.timeout->count() : 0;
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
    send(request, reply);
    return reply;
}

void Session::send(const Request& request, Reply& reply) {
    std::vector<Result> room = std::move(reply.results);
    room.clear();
    reply = Reply{};
    reply.results = std::move(room);
    if (!memory_.ok()) {
        fail(reply, Outcome::LINK_ERROR, "the shared area could not be made");
        return;
    }
    if (ended_ || (pid_ > 0 && !waiting_)) {
        reply.outcome = Outcome::NOT_SENT;
        reply.error = "dbaux has ended: " + howItEnded();
        return;
    }
    reply.outcome = Outcome::NOT_SENT;
    if (!writeRequest(area(), request, reply.error)) {
        return;
    }
    const std::optional<Clock::time_point> deadline =
        options_.timeout ? std::optional(Clock::now() + *options_.timeout) : std::nullopt;
    if (pid_ < 0) {
        if (!start(reply, deadline)) {
            return;
        }
    } else {
        // The resume loads what dbaux saved as its resume point.
        Words resume{};
        for (std::size_t i = 0; i < resume.size(); ++i) {
            resume[i] = le::get16(block(), block_layout::RESUME.offset + 2 * i);
        }
        waiting_ = false;
        if (!handover_.give(message::RESUME, resume)) {
            fail(reply, Outcome::LINK_ERROR, "dbaux changed the turn word while it waited");
            return;
        }
    }
    serve(reply, request.args.size(), deadline);
}

bool Session::start(Reply& reply, std::optional<Clock::time_point> deadline) {
    handover_.prepareStart();
    // dbaux closes its end of this pipe once its life word is set: from then
    // on its death wakes the host (host_handover.h).
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        fail(reply, Outcome::LINK_ERROR,
             std::string("cannot start dbaux: ") + std::strerror(errno));
        return false;
    }
    const std::string link = "area=" + std::to_string(memory_.fd()) + ",psp=" + hex4(area::PSP) +
                             ",ready=" + std::to_string(ready[1]);
    const j6::Result<pid_t> started = startChild(ChildSpec{options_.dbauxPath,
                                                           childEnvironment(link),
                                                           {memory_.fd(), ready[1]},
                                                           options_.workingDirectory});
    ::close(ready[1]);
    if (!started) {
        ::close(ready[0]);
        fail(reply, Outcome::LINK_ERROR,
             "cannot start dbaux (" + options_.dbauxPath + "): " + started.error());
        return false;
    }
    pid_ = *started;
    const bool closed = awaitClosed(ready[0], deadline);
    ::close(ready[0]);
    if (!closed) {
        fail(reply, Outcome::TIMED_OUT,
             "dbaux did not take up the link within " + timeoutText() + "; it was ended");
        return false;
    }
    if (!handover_.alive(pid_)) {
        // It ended, or it is a program that does not take up the link.
        const std::optional<int> ws = waitForExit(pid_, std::chrono::seconds(1));
        if (!ws) {
            fail(reply, Outcome::LINK_ERROR,
                 "the program " + options_.dbauxPath + " did not take up the link; it was ended");
            return false;
        }
        ended_ = true;
        waitStatus_ = *ws;
        exitStatus_ = exitStatusOf(*ws);
        reply.outcome = Outcome::DIED;
        reply.error = "dbaux ended before handing back the first request: " + howItEnded();
        return false;
    }
    return true;
}

void Session::serve(Reply& reply, std::size_t arguments,
                    std::optional<Clock::time_point> deadline) {
    const auto b = block();
    for (;;) {
        const Handed h = handover_.take(pid_, deadline);
        switch (h.what) {
        case Handed::What::DIED:
            reap(false);
            reply.outcome = Outcome::DIED;
            reply.status = le::get8(b, block_layout::STATUS);
            reply.error =
                std::string(handedBack_ ? "dbaux ended without handing back the request: "
                                        : "dbaux ended before handing back the first request: ") +
                howItEnded();
            return;
        case Handed::What::TIMED_OUT:
            fail(reply, Outcome::TIMED_OUT,
                 "dbaux did not hand the request back within " + timeoutText() + "; it was ended");
            return;
        case Handed::What::OUT_OF_TURN: {
            char text[80];
            std::snprintf(text, sizeof text, "dbaux wrote 0x%X into the turn word", h.turn);
            fail(reply, Outcome::LINK_ERROR, text);
            return;
        }
        case Handed::What::RECORD:
            break;
        }
        switch (h.kind) {
        case message::SERVICE_CALL:
            if (!takeServiceCall(h.words, reply)) {
                return;
            }
            continue;
        case message::RETURN_CALL:
            prefetchReply(area(), arguments);
            if (!checkReturnCall(h.words, reply)) {
                return;
            }
            collectResults(area(), reply);
            reply.outcome = Outcome::HANDED_BACK;
            waiting_ = true;
            handedBack_ = true;
            return;
        case message::TERMINATE:
            reply.outcome = Outcome::ABORTED;
            reply.status = le::get8(b, block_layout::STATUS);
            reap(false);
            return;
        case message::PROGRAM_END:
            reply.outcome = Outcome::PROGRAM_ENDED;
            reply.status = le::get8(b, block_layout::STATUS);
            reply.returnCode = h.words[message::AX] & 0xFF;
            reap(false);
            return;
        default:
            fail(reply, Outcome::LINK_ERROR,
                 "dbaux handed over a record of unknown kind " + std::to_string(int{h.kind}));
            return;
        }
    }
}

bool Session::checkReturnCall(const Words& w, Reply& reply) {
    const Far entry{w[message::ENTRY_OFFSET], w[message::ENTRY_SEGMENT]};
    if (entry != area::RETURN_ENTRY || w[message::ES] != area::BLOCK_SEGMENT ||
        w[message::BX] != 0 || w[message::DS] != area::DATA_SEGMENT) {
        fail(reply, Outcome::LINK_ERROR,
             "dbaux called " + farText(entry) + " with ES " + hex4(w[message::ES]) + ", BX " +
                 hex4(w[message::BX]) + ", DS " + hex4(w[message::DS]) + " to hand back");
        return false;
    }
    return true;
}

bool Session::takeServiceCall(const Words& w, Reply& reply) {
    const auto b = block();
    const Far entry{w[message::ENTRY_OFFSET], w[message::ENTRY_SEGMENT]};
    const Far params{w[message::DI], w[message::ES]};
    const Far inBlock{le::get16(b, block_layout::SERVICE_PARAMS.offset),
                      le::get16(b, block_layout::SERVICE_PARAMS.offset + 2)};
    const std::uint8_t code = le::get8(b, block_layout::SERVICE_CODE);
    if (entry != area::SERVICE_ENTRY || w[message::DS] != area::BLOCK_SEGMENT ||
        w[message::BX] != 0 || params != inBlock || (w[message::AX] & 0xFF) != code) {
        fail(reply, Outcome::LINK_ERROR,
             "dbaux called the service entry " + farText(entry) + " with DS " +
                 hex4(w[message::DS]) + ", ES:DI " + farText(params) + ", AL " +
                 std::to_string(w[message::AX] & 0xFF) + " where the block says " +
                 farText(inBlock) + " and service " + std::to_string(code));
        return false;
    }
    if (options_.onServiceCall) {
        options_.onServiceCall(code);
    }
    le::put8(b, block_layout::STATUS,
             j6host::serveService(area(), code, params, options_.serviceFiveWord, reply));
    Words ret{};
    ret[message::BX] = 0;
    ret[message::DS] = area::BLOCK_SEGMENT;
    if (!handover_.give(message::INTERRUPT_RETURN, ret)) {
        fail(reply, Outcome::LINK_ERROR, "dbaux changed the turn word during a service call");
        return false;
    }
    return true;
}

void Session::fail(Reply& reply, Outcome outcome, std::string error) {
    reply.outcome = outcome;
    reply.error = std::move(error);
    reap(true);
}

void Session::reap(bool kill) {
    waiting_ = false;
    if (pid_ <= 0 || ended_) {
        return;
    }
    if (kill) {
        ::kill(pid_, SIGKILL);
    }
    std::optional<int> ws = waitForExit(pid_, REAP_LIMIT);
    if (!ws) {
        ::kill(pid_, SIGKILL);
        ws = waitForExit(pid_, std::nullopt);
    }
    ended_ = true;
    waitStatus_ = ws.value_or(0);
    exitStatus_ = ws ? exitStatusOf(*ws) : 1;
}

int Session::waitForEnd(std::chrono::milliseconds limit) {
    if (pid_ > 0 && !ended_) {
        if (const std::optional<int> ws = waitForExit(pid_, limit)) {
            ended_ = true;
            waiting_ = false;
            waitStatus_ = *ws;
            exitStatus_ = exitStatusOf(*ws);
        }
    }
    return exitStatus_;
}

int Session::close() {
    if (pid_ > 0 && !ended_) {
        // A waiting dbaux ends by itself when told; any other is stopped.
        const bool told = waiting_ && handover_.give(message::CLOSE, Words{});
        reap(!told);
    }
    return exitStatus_;
}

} // namespace j6host
