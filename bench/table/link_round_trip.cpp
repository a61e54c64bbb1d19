/*
 * Sends requests to a dbaux child through the host's session and times the round trips. The
 * constructor builds the requests once, starts the session, initialises the other side and opens
 * the database; measure opens it again before each batch. The first failure is kept in error_:
 * after it, measure and idleProcessorSeconds return without sending, and the destructor leaves out
 * the closing request.
 */
#include "bench/table/link_round_trip.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace benchtable {

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds a process has spent on a processor, -1 when unknown.
long long processorNanoseconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long nanoseconds = -1;
    in >> nanoseconds;
    // A failed extraction can store 0, so the stream's state decides here, not the number.
    return in ? nanoseconds : -1;
}

// Splits FIELD_NAMES at white space into one string argument per name. measure wants exactly 5
// results from a read, so a change in the number of names needs a change there too.
std::vector<j6host::Arg> fieldArgs() {
    std::vector<j6host::Arg> args;
    std::istringstream names(FIELD_NAMES);
    for (std::string name; names >> name;) {
        args.push_back(j6host::Arg::string(name));
    }
    return args;
}

} // namespace

LinkRoundTrip::LinkRoundTrip(const std::string& dbauxPath, const BenchDatabase& db)
    : open_(j6host::Request::named(
          "open", {j6host::Arg::string(db.name), j6host::Arg::string(db.indexName)})),
      skip_(j6host::Request::named("skip")), read_(j6host::Request::named("read", fieldArgs())) {
    j6host::SessionOptions options;
    options.dbauxPath = dbauxPath;
    options.workingDirectory = db.directory;
    session_.emplace(options);
    if (send(j6host::Request::coded(j6host::CODE_INITIALISE), nullptr)) {
        send(open_, "ok");
    }
}

LinkRoundTrip::~LinkRoundTrip() {
    // The session member is destroyed after this body, so it can still send here.
    if (error_.empty()) {
        session_->send(j6host::Request::coded(j6host::CODE_END));
    }
}

// A null expected accepts whatever a served request answers; otherwise the first result must hold
// a string equal to it.
bool LinkRoundTrip::send(const j6host::Request& request, const char* expected) {
    const j6host::Reply reply = session_->send(request);
    if (reply.outcome != j6host::Outcome::HANDED_BACK || reply.status != 0) {
        error_ = "a request was not served: " + reply.error;
        return false;
    }
    if (expected != nullptr) {
        const auto* text = reply.results.empty() || !reply.results[0].value
                               ? nullptr
                               : std::get_if<std::string>(&*reply.results[0].value);
        if (text == nullptr || *text != expected) {
            error_ = std::string("a request did not answer \"") + expected + "\"";
            return false;
        }
    }
    return true;
}

LinkRoundTrip::Times LinkRoundTrip::measure(int pairs) {
    Times times;
    if (!error_.empty() || !send(open_, "ok")) {
        return times;
    }
    Clock::duration skipping{};
    Clock::duration reading{};
    for (int i = 0; i < pairs; ++i) {
        const auto start = Clock::now();
        const j6host::Reply skipped = session_->send(skip_);
        // One clock reading ends the skip and starts the read. The replies are checked after the
        // last reading, so the checks are not timed.
        const auto between = Clock::now();
        const j6host::Reply read = session_->send(read_);
        const auto end = Clock::now();
        if (skipped.outcome != j6host::Outcome::HANDED_BACK ||
            read.outcome != j6host::Outcome::HANDED_BACK || read.results.size() != 5) {
            error_ = "a skip or a read was not answered in full";
            return Times{};
        }
        skipping += between - start;
        reading += end - between;
    }
    times.skip = std::chrono::duration<double>(skipping).count() / pairs;
    times.read = std::chrono::duration<double>(reading).count() / pairs;
    return times;
}

double LinkRoundTrip::idleProcessorSeconds(double seconds) {
    if (!error_.empty() || !send(skip_, nullptr)) {
        return -1;
    }
    const long long before = processorNanoseconds(session_->pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long after = processorNanoseconds(session_->pid());
    // The counter is cumulative, so only the difference counts: 5,000,000 before and 7,000,000
    // after give 0.002 seconds.
    return before < 0 || after < 0 ? -1 : static_cast<double>(after - before) / 1e9;
}

} // namespace benchtable
