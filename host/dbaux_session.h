// The shell's side of the link, for j6host and the integration tests: it
// lays out the area and the block, starts dbaux as its child with the first
// request in place, serves its services, sends requests and reads results.
//
// The two processes never run at once: after handing control to dbaux the
// session waits on the channel until dbaux hands it back (or ends, or dies).
#pragma once

#include "host/host_layout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <variant>
#include <vector>

namespace j6host {

// One argument: a type and the bytes of its value (a string with its NUL),
// or a type and a far pointer the test chose (the value is not written).
struct Arg {
    std::uint8_t type = kString;
    std::vector<std::uint8_t> value;
    std::optional<Far> at;

    static Arg int16(std::int32_t v);
    static Arg long32(std::int64_t v);
    static Arg real(float v);
    static Arg string(std::string_view cp437Bytes, std::uint8_t type = kString);
    static Arg pointer(std::uint8_t type, Far where);
};

struct Request {
    bool codeForm = false;
    std::uint8_t code = 0; // code form
    std::string name;      // name form: code page 437 bytes, 1 to 17 of them
    std::vector<Arg> args;

    static Request named(std::string name, std::vector<Arg> args = {});
    static Request coded(std::uint8_t code, std::vector<Arg> args = {});
};

// A result value: 16-bit or 4-byte integer, real, or text (code page 437).
using Value = std::variant<std::int16_t, std::int32_t, float, std::string>;

struct Result {
    int slot = 0;
    std::uint8_t type = 0;
    std::optional<Value> value; // none: the pointer left the area, or no such type
    Far at;
};

// A service call other than 1 (show text), as the session saw it.
struct ServiceCall {
    std::uint8_t code = 0;
    std::vector<std::uint16_t> words;
    friend bool operator==(const ServiceCall&, const ServiceCall&) = default;
};

enum class Outcome {
    HandedBack,   // dbaux called the return entry: status, count and results hold
    ProgramEnded, // dbaux ended with a return code (the end request, a fatal report)
    Aborted,      // dbaux raised the abort (status 17 in the block)
    Died,         // dbaux ended without a word, or was killed
    LinkError,    // dbaux could not be started, or broke the link; it was stopped
    NotSent,      // the request could not be laid out in the block; dbaux was not run
};

struct Reply {
    Outcome outcome = Outcome::LinkError;
    std::uint8_t status = 0;        // the block's status byte
    std::uint8_t count = 0;         // the block's count byte (meaningful after a hand-back)
    std::vector<Result> results;    // slots with the mark clear, in slot order
    std::vector<std::string> shown; // texts shown through service 1, code page 437
    std::vector<ServiceCall> services;
    int returnCode = -1; // ProgramEnded: the return code dbaux gave
    std::string error;   // Died, LinkError: what happened
};

struct SessionOptions {
    std::string dbauxPath;
    std::uint16_t serviceFiveWord = 0; // what service 5 answers
    std::string workingDirectory;      // where dbaux runs; empty: where the host runs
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
    // resumes it; returns when dbaux hands back, ends or dies.
    Reply send(const Request& request);

    // Block bytes for the next request.
    void setOptions(std::uint8_t options);
    void setAbortRequest(std::uint8_t value);

    // True while dbaux waits for the next request.
    bool running() const { return m_pid > 0 && m_waiting; }
    pid_t pid() const { return m_pid; }

    // Ends the link: closes the channel (a waiting dbaux ends at once) and
    // reaps dbaux. Returns its exit status (128 + signal when killed), or -1
    // when it never ran.
    int close();

    // The process's exit status once it has ended (128 + signal when it was
    // killed), else -1; and how it ended, in words.
    int exitStatus() const { return m_exitStatus; }
    std::string howItEnded() const;

    std::span<std::uint8_t> area() const { return m_area; }
    std::span<std::uint8_t> block() const;

  private:
    bool start(Reply& reply);
    bool writeRequest(const Request& request, Reply& reply);
    void serve(Reply& reply);
    bool serveService(const std::uint16_t* words, Reply& reply);
    void collectResults(Reply& reply);
    void reap(bool kill);
    void fail(Reply& reply, Outcome outcome, std::string error);

    SessionOptions m_options;
    std::span<std::uint8_t> m_area;
    int m_areaFd = -1;
    int m_channel = -1;
    pid_t m_pid = -1;
    bool m_waiting = false;
    bool m_ended = false;
    int m_exitStatus = -1;
    int m_waitStatus = 0;
};

// "exited with status N" or "killed by signal N (NAME)".
std::string describeWaitStatus(int waitStatus);

} // namespace j6host
