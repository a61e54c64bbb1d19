// Requests through the real link, as j6host sends them: the host's library
// (shell_link/dbaux_session.h) with dbaux as its child, on a generated database.
#pragma once

#include "bench/table/bench_database.h"
#include "shell_link/dbaux_session.h"

#include <optional>
#include <string>

namespace benchtable {

class LinkRoundTrip {
  public:
    LinkRoundTrip(const std::string& dbauxPath, const BenchDatabase& db);
    ~LinkRoundTrip();
    LinkRoundTrip(const LinkRoundTrip&) = delete;
    LinkRoundTrip& operator=(const LinkRoundTrip&) = delete;

    // Empty when the database is open and requests can be measured.
    const std::string& error() const { return error_; }
    pid_t dbaux() const { return session_->pid(); }

    struct Times {
        double skip = 0; // seconds per skip request
        double read = 0; // seconds per read request of every field
    };

    // Reopens the database and measures `pairs` skips, each followed by a
    // read of the record; pairs at most the database's records.
    Times measure(int pairs);

    // The processor time dbaux takes while the host sends nothing for
    // `seconds` after a request; negative when it cannot be read.
    double idleProcessorSeconds(double seconds);

  private:
    bool send(const j6host::Request& request, const char* expected);

    std::optional<j6host::Session> session_;
    j6host::Request open_;
    j6host::Request skip_;
    j6host::Request read_;
    std::string error_;
};

} // namespace benchtable
