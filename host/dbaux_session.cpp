#include "host/dbaux_session.h"

#include "common/le_bytes.h"

#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace j6host {

namespace {

using Words = std::array<std::uint16_t, 7>;

int sendMessage(int fd, std::uint8_t kind, const Words& words) {
    std::array<std::uint8_t, message::kSize> bytes{};
    bytes[0] = kind;
    for (std::size_t i = 0; i < words.size(); ++i) {
        le::put16(bytes, message::kWords + 2 * i, words[i]);
    }
    for (;;) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(bytes.size())) {
            return 1;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

enum class Got { Message, Closed, Broken };

Got receiveMessage(int fd, std::uint8_t& kind, Words& words) {
    std::array<std::uint8_t, message::kSize> bytes{};
    for (;;) {
        const ssize_t got = ::recv(fd, bytes.data(), bytes.size(), MSG_TRUNC);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            return Got::Closed;
        }
        if (got != static_cast<ssize_t>(bytes.size())) {
            return Got::Broken;
        }
        kind = bytes[0];
        for (std::size_t i = 0; i < words.size(); ++i) {
            words[i] = le::get16(bytes, message::kWords + 2 * i);
        }
        return Got::Message;
    }
}

std::string hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

std::string farText(Far p) {
    return hex4(p.segment) + ":" + hex4(p.offset);
}

// Lays the area out as a PC with a colour adapter in 80 x 25 text would be,
// with the block and dbaux's prefix in place.
void layOut(std::span<std::uint8_t> a) {
    const auto bda = a.subspan(area::kBiosDataSegment * 16u, 0x100);
    le::put8(bda, 0x49, 3);       // video mode 3
    le::put16(bda, 0x4A, 80);     // columns
    le::put16(bda, 0x4C, 4096);   // page size
    le::put16(bda, 0x60, 0x0607); // cursor shape
    le::put16(bda, 0x63, 0x3D4);  // CRT controller port
    le::put8(bda, 0x65, 0x29);    // mode control: 80 x 25 text, video on
    for (std::uint32_t at = 0xB0000; at < 0xB1000; at += 2) {
        a[at] = ' ';
        a[at + 1] = 0x07;
    }
    for (std::uint32_t at = 0xB8000; at < 0xBC000; at += 2) {
        a[at] = ' ';
        a[at + 1] = 0x07;
    }
    const auto psp = a.subspan(area::kPsp * 16u, 0x100);
    psp[0] = 0xCD; // int 20h, as at the start of every prefix
    psp[1] = 0x20;
    le::put16(psp, 2, area::kMemoryTop);
    const auto b = a.subspan(area::kBlockSegment * 16u, block::kSize);
    le::put16(b, block::kReturnEntry, area::kReturnEntry.offset);
    le::put16(b, block::kReturnEntry + 2, area::kReturnEntry.segment);
    le::put16(b, block::kServiceEntry, area::kServiceEntry.offset);
    le::put16(b, block::kServiceEntry + 2, area::kServiceEntry.segment);
}

} // namespace

Arg Arg::int16(std::int32_t v) {
    Arg a{kInt16, std::vector<std::uint8_t>(2), std::nullopt};
    le::put16(a.value, 0, static_cast<std::uint16_t>(v));
    return a;
}

Arg Arg::long32(std::int64_t v) {
    Arg a{kLong, std::vector<std::uint8_t>(4), std::nullopt};
    le::put32(a.value, 0, static_cast<std::uint32_t>(v));
    return a;
}

Arg Arg::real(float v) {
    Arg a{kReal, std::vector<std::uint8_t>(4), std::nullopt};
    le::put32(a.value, 0, std::bit_cast<std::uint32_t>(v));
    return a;
}

Arg Arg::string(std::string_view cp437Bytes, std::uint8_t type) {
    Arg a{type, std::vector<std::uint8_t>(cp437Bytes.begin(), cp437Bytes.end()), std::nullopt};
    a.value.push_back(0);
    return a;
}

Arg Arg::pointer(std::uint8_t type, Far where) {
    return Arg{type, {}, where};
}

Request Request::named(std::string name, std::vector<Arg> args) {
    return Request{false, 0, std::move(name), std::move(args)};
}

Request Request::coded(std::uint8_t code, std::vector<Arg> args) {
    return Request{true, code, {}, std::move(args)};
}

std::string describeWaitStatus(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    if (WIFSIGNALED(waitStatus)) {
        const char* name = ::sigabbrev_np(WTERMSIG(waitStatus));
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus)) +
               (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
    }
    return "ended";
}

Session::Session(SessionOptions options) : m_options(std::move(options)) {
    m_areaFd = ::memfd_create("j6-real-mode-area", MFD_CLOEXEC);
    if (m_areaFd < 0 || ::ftruncate(m_areaFd, static_cast<off_t>(kAreaSize)) != 0) {
        return;
    }
    void* p = ::mmap(nullptr, kAreaSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_areaFd, 0);
    if (p == MAP_FAILED) {
        return;
    }
    m_area = std::span<std::uint8_t>(static_cast<std::uint8_t*>(p), kAreaSize);
    layOut(m_area);
}

Session::~Session() {
    close();
    if (!m_area.empty()) {
        ::munmap(m_area.data(), m_area.size());
    }
    if (m_areaFd >= 0) {
        ::close(m_areaFd);
    }
}

std::span<std::uint8_t> Session::block() const {
    return m_area.subspan(area::kBlockSegment * 16u, block::kSize);
}

void Session::setOptions(std::uint8_t options) {
    block()[block::kOptions] = options;
}

void Session::setAbortRequest(std::uint8_t value) {
    block()[block::kAbortRequest] = value;
}

std::string Session::howItEnded() const {
    return m_exitStatus < 0 ? "still running" : describeWaitStatus(m_waitStatus);
}

Reply Session::send(const Request& request) {
    Reply reply;
    if (m_area.empty()) {
        fail(reply, Outcome::LinkError, "the shared area could not be made");
        return reply;
    }
    if (m_ended) {
        reply.outcome = Outcome::NotSent;
        reply.error = "dbaux has ended: " + howItEnded();
        return reply;
    }
    if (!writeRequest(request, reply)) {
        return reply;
    }
    if (m_pid < 0) {
        if (!start(reply)) {
            return reply;
        }
    } else {
        // The resume loads what dbaux saved as its resume point.
        Words resume{};
        for (std::size_t i = 0; i < resume.size(); ++i) {
            resume[i] = le::get16(block(), block::kResume + 2 * i);
        }
        m_waiting = false;
        if (!sendMessage(m_channel, message::kResume, resume)) {
            reap(false);
            reply.outcome = Outcome::Died;
            reply.error = "dbaux was gone before the request: " + howItEnded();
            return reply;
        }
    }
    serve(reply);
    return reply;
}

bool Session::writeRequest(const Request& request, Reply& reply) {
    reply.outcome = Outcome::NotSent;
    if (!request.codeForm && (request.name.empty() || request.name[0] == 0 ||
                              request.name.size() > block::kRequestSize)) {
        reply.error = "a request name has 1 to 17 bytes and does not begin with a 0 byte";
        return false;
    }
    if (request.args.size() > block::kSlotCount) {
        reply.error = "a request has at most 127 arguments";
        return false;
    }
    std::size_t needed = 0;
    for (const Arg& a : request.args) {
        needed += a.at ? 0 : (a.value.size() + 1) & ~std::size_t{1};
    }
    if (needed > area::kShellBytes) {
        reply.error =
            "the arguments need more than " + std::to_string(area::kShellBytes) + " bytes";
        return false;
    }
    const auto b = block();
    std::uint16_t next = 0;
    for (std::size_t i = 0; i < request.args.size(); ++i) {
        const Arg& a = request.args[i];
        Far where = a.at.value_or(Far{next, area::kShellSegment});
        if (!a.at) {
            std::memcpy(m_area.data() + linear(where), a.value.data(), a.value.size());
            next = static_cast<std::uint16_t>(next + ((a.value.size() + 1) & ~std::size_t{1}));
        }
        const std::size_t s = block::slot(i + 1);
        le::put16(b, s + block::kSlotOffset, where.offset);
        le::put16(b, s + block::kSlotSegment, where.segment);
        le::put8(b, s + block::kSlotType, a.type);
    }
    le::put8(b, block::kCount, static_cast<std::uint8_t>(request.args.size()));
    std::memset(b.data() + block::kRequest, 0, block::kRequestSize);
    if (request.codeForm) {
        b[block::kRequest + 1] = request.code;
    } else {
        std::memcpy(b.data() + block::kRequest, request.name.data(), request.name.size());
    }
    return true;
}

bool Session::start(Reply& reply) {
    int sv[2];
    int errPipe[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        fail(reply, Outcome::LinkError,
             std::string("cannot make the channel: ") + std::strerror(errno));
        return false;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(sv[0]);
        ::close(sv[1]);
        fail(reply, Outcome::LinkError, std::string("cannot start dbaux: ") + std::strerror(errno));
        return false;
    }
    // Everything the child needs is made before the fork: between fork and
    // exec it makes only async-signal-safe calls.
    const std::string link = std::string(kLinkVariable) + "=area=" + std::to_string(m_areaFd) +
                             ",channel=" + std::to_string(sv[1]) + ",psp=" + hex4(area::kPsp);
    std::vector<std::string> envStrings;
    const std::string prefix = std::string(kLinkVariable) + "=";
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) {
            envStrings.emplace_back(*e);
        }
    }
    envStrings.push_back(link);
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string path = m_options.dbauxPath;
    char* argv[] = {path.data(), nullptr};
    const char* directory =
        m_options.workingDirectory.empty() ? nullptr : m_options.workingDirectory.c_str();
    const int areaFd = m_areaFd;
    const int childEnd = sv[1];
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // dbaux must not outlive its shell.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::fcntl(areaFd, F_SETFD, 0);
        ::fcntl(childEnd, F_SETFD, 0);
        if (directory == nullptr || ::chdir(directory) == 0) {
            ::execve(argv[0], argv, envp.data());
        }
        const int e = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(errPipe[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(sv[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        const int e = errno;
        ::close(sv[0]);
        ::close(errPipe[0]);
        fail(reply, Outcome::LinkError, std::string("cannot start dbaux: ") + std::strerror(e));
        return false;
    }
    m_pid = pid;
    m_channel = sv[0];
    int execError = 0;
    ssize_t got;
    do {
        got = ::read(errPipe[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(errPipe[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        reap(false);
        reply.outcome = Outcome::LinkError;
        reply.error =
            "cannot start dbaux (" + m_options.dbauxPath + "): " + std::strerror(execError);
        return false;
    }
    return true;
}

void Session::serve(Reply& reply) {
    const auto b = block();
    for (;;) {
        std::uint8_t kind = 0;
        Words w{};
        const Got got = receiveMessage(m_channel, kind, w);
        if (got == Got::Closed) {
            reap(false);
            reply.outcome = Outcome::Died;
            reply.status = b[block::kStatus];
            reply.error = "dbaux ended without handing back the request: " + howItEnded();
            return;
        }
        if (got == Got::Broken) {
            fail(reply, Outcome::LinkError, "the channel carried a packet that is not a message");
            return;
        }
        switch (kind) {
        case message::kServiceCall:
            if (!serveService(w.data(), reply)) {
                return;
            }
            continue;
        case message::kReturnCall: {
            const Far entry{w[message::kEntryOffset], w[message::kEntrySegment]};
            if (entry != area::kReturnEntry || w[message::kEs] != area::kBlockSegment ||
                w[message::kBx] != 0 || w[message::kDs] != area::kDataSegment) {
                fail(reply, Outcome::LinkError,
                     "dbaux called " + farText(entry) + " with ES " + hex4(w[message::kEs]) +
                         ", BX " + hex4(w[message::kBx]) + ", DS " + hex4(w[message::kDs]) +
                         " to hand back");
                return;
            }
            collectResults(reply);
            reply.outcome = Outcome::HandedBack;
            m_waiting = true;
            return;
        }
        case message::kTerminate:
            reply.outcome = Outcome::Aborted;
            reply.status = b[block::kStatus];
            reap(false);
            return;
        case message::kProgramEnd:
            reply.outcome = Outcome::ProgramEnded;
            reply.status = b[block::kStatus];
            reply.returnCode = w[message::kAx] & 0xFF;
            reap(false);
            return;
        default:
            fail(reply, Outcome::LinkError,
                 "dbaux sent a message of unknown kind " + std::to_string(static_cast<int>(kind)));
            return;
        }
    }
}

bool Session::serveService(const std::uint16_t* w, Reply& reply) {
    const auto b = block();
    const Far entry{w[message::kEntryOffset], w[message::kEntrySegment]};
    const Far params{w[message::kDi], w[message::kEs]};
    const Far inBlock{le::get16(b, block::kServiceParams), le::get16(b, block::kServiceParams + 2)};
    const std::uint8_t code = b[block::kServiceCode];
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
    // Status 0: served; 1: refused (the parameters leave the area, or no such
    // service).
    std::uint8_t status = 1;
    const std::uint32_t at = linear(params);
    auto word = [&](std::size_t i) { return le::get16(m_area, at + 2 * i); };
    auto fits = [&](std::uint32_t start, std::size_t n) {
        return start <= m_area.size() && n <= m_area.size() - start;
    };
    switch (code) {
    case 1:
        if (fits(at, 6)) {
            const Far text{word(0), word(1)};
            const std::size_t length = word(2);
            if (fits(linear(text), length)) {
                const char* p = reinterpret_cast<const char*>(m_area.data() + linear(text));
                reply.shown.emplace_back(p, ::strnlen(p, length));
                status = 0;
            }
        }
        break;
    case 2:
    case 4:
        if (fits(at, 4)) {
            reply.services.push_back(ServiceCall{code, {word(0), word(1)}});
            status = 0;
        }
        break;
    case 3:
        reply.services.push_back(ServiceCall{code, {}});
        status = 0;
        break;
    case 5:
        if (fits(at, 2)) {
            le::put16(m_area, at, m_options.serviceFiveWord);
            reply.services.push_back(ServiceCall{code, {m_options.serviceFiveWord}});
            status = 0;
        }
        break;
    default:
        reply.services.push_back(ServiceCall{code, {}});
        break;
    }
    b[block::kStatus] = status;
    Words ret{};
    ret[message::kBx] = 0;
    ret[message::kDs] = area::kBlockSegment;
    if (!sendMessage(m_channel, message::kInterruptReturn, ret)) {
        reap(false);
        reply.outcome = Outcome::Died;
        reply.error = "dbaux went away during a service call: " + howItEnded();
        return false;
    }
    return true;
}

void Session::collectResults(Reply& reply) {
    const auto b = block();
    reply.status = b[block::kStatus];
    reply.count = b[block::kCount];
    for (std::size_t n = 1; n <= block::kSlotCount; ++n) {
        const std::size_t s = block::slot(n);
        const std::uint8_t type = b[s + block::kSlotType];
        if ((type & block::kMark) != 0) {
            continue;
        }
        Result r;
        r.slot = static_cast<int>(n);
        r.type = type;
        r.at = Far{le::get16(b, s + block::kSlotOffset), le::get16(b, s + block::kSlotSegment)};
        const std::uint32_t start = linear(r.at);
        const std::size_t room = start < m_area.size() ? m_area.size() - start : 0;
        switch (type) {
        case kInt16:
            if (room >= 2) {
                r.value = static_cast<std::int16_t>(le::get16(m_area, start));
            }
            break;
        case kLong:
            if (room >= 4) {
                r.value = static_cast<std::int32_t>(le::get32(m_area, start));
            }
            break;
        case kReal:
            if (room >= 4) {
                r.value = std::bit_cast<float>(le::get32(m_area, start));
            }
            break;
        case kString:
        case kKind5:
            if (room > 0) {
                const void* nul = std::memchr(m_area.data() + start, 0, room);
                if (nul != nullptr) {
                    r.value = std::string(reinterpret_cast<const char*>(m_area.data() + start),
                                          static_cast<const char*>(nul) -
                                              reinterpret_cast<const char*>(m_area.data() + start));
                }
            }
            break;
        default:
            break;
        }
        reply.results.push_back(std::move(r));
    }
}

void Session::fail(Reply& reply, Outcome outcome, std::string error) {
    reply.outcome = outcome;
    reply.error = std::move(error);
    if (m_pid > 0 && !m_ended) {
        reap(true);
    }
}

void Session::reap(bool kill) {
    if (m_channel >= 0) {
        ::close(m_channel);
        m_channel = -1;
    }
    m_waiting = false;
    if (m_pid <= 0 || m_ended) {
        return;
    }
    if (kill) {
        ::kill(m_pid, SIGKILL);
    }
    // A dbaux whose channel closed ends at once; one that does not is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int ws = 0;
    pid_t done = 0;
    while ((done = ::waitpid(m_pid, &ws, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (done == 0) {
        ::kill(m_pid, SIGKILL);
        done = ::waitpid(m_pid, &ws, 0);
    }
    m_ended = true;
    m_waitStatus = ws;
    if (done < 0) {
        m_exitStatus = 1;
    } else if (WIFEXITED(ws)) {
        m_exitStatus = WEXITSTATUS(ws);
    } else if (WIFSIGNALED(ws)) {
        m_exitStatus = 128 + WTERMSIG(ws);
    } else {
        m_exitStatus = 1;
    }
}

int Session::close() {
    if (m_pid > 0 && !m_ended) {
        reap(false);
    }
    return m_exitStatus;
}

} // namespace j6host
