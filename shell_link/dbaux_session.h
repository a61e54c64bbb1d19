// The shell's side of the link, for j6host and the integration tests: it
// starts dbaux as its child with the first request in place, hands it each
// further request, serves its services and reads its results. The pieces:
// the shared memory (link_memory.h), the child process (child_process.h),
// the hand-overs (host_handover.h), the request (request_writer.h), the
// services (service_desk.h) and the results (result_reader.h).
//
// The two processes never run at once: after handing control to dbaux the
// session waits until dbaux hands it back (or ends, dies, or runs past the
// timeout).
#pragma once

#include "shell_link/child_process.h"
#include "shell_link/host_handover.h"
#include "shell_link/link_memory.h"
#include "shell_link/link_reply.h"
#include "shell_link/link_request.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace j6host {

struct SessionOptions {
    std::string dbauxPath;
    std::uint16_t serviceFiveWord = 0; // what service 5 answers
    std::string workingDirectory;      // where dbaux runs; empty: where the host runs
    // How long one request may take, from its hand-over to its hand-back;
    // none: no limit. dbaux is ended when it runs past it.
    std::optional<std::chrono::milliseconds> timeout;
    // Called with the service code before each service call is answered
    // (tests use it to stop the host in the middle of a request).
    std::function<void(std::uint8_t)> onServiceCall;
};

class Session {
  public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes the request into the block and starts dbaux (first request) or
    // resumes it; returns when dbaux hands back, ends, dies or times out.
    Reply send(const Request& request);
    // The same, into `reply`, which starts over but keeps the room of its
    // results: a host that sends request after request reuses one Reply.
    void send(const Request& request, Reply& reply);

    // Block bytes for the next request.
    void setOptions(std::uint8_t options);
    void setAbortRequest(std::uint8_t value);

    // True while dbaux waits for the next request.
    bool running() const { return pid_ > 0 && waiting_; }
    pid_t pid() const { return pid_; }

    // Ends the link: tells a waiting dbaux that the link is closed (it ends
    // at once with status 3) and reaps it. Returns its exit status (128 +
    // signal when killed), or -1 when it never ran.
    int close();

    // Waits up to `limit` for dbaux to end by itself (a dbaux the host broke
    // the rules with, say) and reaps it. Its exit status, or -1 when it
    // still runs or never ran.
    int waitForEnd(std::chrono::milliseconds limit);

    // The process's exit status once it has ended (128 + signal when it was
    // killed), else -1; and how it ended, in words.
    int exitStatus() const { return exitStatus_; }
    std::string howItEnded() const;

    std::span<std::uint8_t> area() const { return memory_.area(); }
    std::span<std::uint8_t> block() const { return memory_.block(); }
    std::span<std::uint8_t> page() const { return memory_.page(); }

  private:
    bool start(Reply& reply, std::optional<Clock::time_point> deadline);
    // Serves dbaux's services until it hands the request of `arguments`
    // arguments back, ends, dies or runs past the deadline.
    void serve(Reply& reply, std::size_t arguments, std::optional<Clock::time_point> deadline);
    // A hand-over through the service entry: checks the call, has the service
    // desk serve it and gives dbaux the turn back. False, with the reply
    // failed, when the call is not one dbaux may make or the turn cannot go back.
    bool takeServiceCall(const Words& words, Reply& reply);
    bool checkReturnCall(const Words& words, Reply& reply);
    std::string timeoutText() const;
    void reap(bool kill);
    void fail(Reply& reply, Outcome outcome, std::string error);

    SessionOptions options_;
    LinkMemory memory_;
    HostHandover handover_;
    pid_t pid_ = -1;
    bool waiting_ = false;    // dbaux waits for the next request
    bool handedBack_ = false; // dbaux has handed back a request
    bool ended_ = false;
    int exitStatus_ = -1;
    int waitStatus_ = 0;
};

} // namespace j6host
