// The link's round trip against the machine's limit, side by side in one run.
//
// A request through the host library and the real dbaux (an unknown name,
// which is dispatch only; a skip and a read of three fields, the walk a
// knowledge base makes) is timed in batches interleaved with batches of the
// bare ping-pongs (ping_pong.h), and each figure is the median of its
// batches, given as a ratio to the spinning futex ping-pong of the same run.
// The two sides of every figure run on the same two CPUs (the first two this
// process may use, or the two given).
//
//   build/bench-bin/link_bench [BATCHES] [CPU CPU]
#include "bench/link/ping_pong.h"
#include "host/dbaux_session.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using namespace j6host;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 5000;

struct Database {
    Database() {
        test_support::DbfSpec plan;
        plan.fields = {{"NAME", 'C', 20, 0, 0}, {"PRICE", 'N', 8, 2, 0}, {"OK", 'L', 1, 0, 0}};
        std::vector<test_support::NdxEntry> entries;
        for (int i = 0; i < kRecords; ++i) {
            const std::string name = "WINE" + std::to_string(100000 + i);
            plan.records.push_back({name, std::to_string(i) + ".25", i % 2 ? "T" : "F"});
            entries.push_back({name, 0.0, static_cast<std::uint16_t>(i + 1), {}});
        }
        test_support::NdxSpec ndx;
        ndx.keySize = 22;
        test_support::ndxSort(entries, ndx.keySize, false);
        test_support::writeFile(dir.file("W.DBF"), test_support::dbfImage(plan));
        test_support::writeFile(dir.file("WX.NDX"), test_support::ndxBuild(ndx, entries).bytes);
    }
    test_support::TempDir dir;
};

class Link {
  public:
    explicit Link(const Database& db) {
        SessionOptions options;
        options.dbauxPath = DBAUX_PATH;
        options.workingDirectory = db.dir.path();
        m_session.emplace(options);
        expect(m_session->send(Request::coded(0xFA)));
        linkbench::pinOtherSide(m_session->pid());
        reopen();
    }
    ~Link() { m_session->send(Request::coded(0xFB)); }

    // Opening again puts the next skip on the first record.
    void reopen() { expect(m_session->send(m_open)); }

    // Microseconds per request.
    double unknownName(int requests) {
        const auto start = Clock::now();
        for (int i = 0; i < requests; ++i) {
            expect(m_session->send(m_unknown));
        }
        return micros(Clock::now() - start) / requests;
    }
    double skipAndRead(int pairs) {
        reopen();
        const auto start = Clock::now();
        for (int i = 0; i < pairs; ++i) {
            expect(m_session->send(m_skip));
            const Reply read = m_session->send(m_read);
            if (read.results.size() != 3) {
                std::fprintf(stderr, "link_bench: a read gave %zu results\n", read.results.size());
                std::exit(1);
            }
        }
        return micros(Clock::now() - start) / (2.0 * pairs);
    }

  private:
    static double micros(Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    }
    static void expect(const Reply& reply) {
        if (reply.outcome != Outcome::HANDED_BACK) {
            std::fprintf(stderr, "link_bench: a request was not handed back: %s\n",
                         reply.error.c_str());
            std::exit(1);
        }
    }

    std::optional<Session> m_session;
    const Request m_open = Request::named("open", {Arg::string("W"), Arg::string("WX")});
    const Request m_unknown = Request::named("nosuch");
    const Request m_skip = Request::named("skip");
    const Request m_read =
        Request::named("read", {Arg::string("NAME"), Arg::string("PRICE"), Arg::string("OK")});
};

struct Row {
    const char* what;
    std::function<double()> batch;
    std::vector<double> samples{};
    double median() {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }
};

} // namespace

int main(int argc, char** argv) {
    const int batches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<int> cpus;
    if (argc > 3) {
        cpus = {std::atoi(argv[2]), std::atoi(argv[3])};
    } else {
        cpu_set_t allowed;
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c) {
            if (CPU_ISSET(c, &allowed)) {
                cpus.push_back(c);
            }
        }
    }
    const bool pinned =
        cpus.size() == 2 && cpus[0] != cpus[1] && linkbench::pinBothSides(cpus[0], cpus[1]);
    Database db;
    Link link(db);
    std::vector<Row> rows = {
        {"spinning futex ping-pong (the machine's limit)",
         [] { return linkbench::spinningFutexRoundTrip(20000); }},
        {"turn word ping-pong (the link's hand-over)",
         [] { return linkbench::turnWordRoundTrip(20000); }},
        {"request: an unknown name", [&] { return link.unknownName(5000); }},
        {"request: skip, then read of 3 fields", [&] { return link.skipAndRead(2000); }},
        {"futex ping-pong that sleeps at once",
         [] { return linkbench::sleepingFutexRoundTrip(300); }},
        {"SOCK_SEQPACKET ping-pong, 16 bytes", [] { return linkbench::seqpacketRoundTrip(300); }},
    };
    for (int b = 0; b < batches; ++b) {
        for (Row& row : rows) {
            row.samples.push_back(row.batch());
        }
    }
    const double limit = rows[0].median();
    std::printf("Round trips, median of %d interleaved batches", batches);
    if (pinned) {
        std::printf("; this side on CPU %d, the other on CPU %d", cpus[0], cpus[1]);
    } else {
        std::printf("; the two sides where the system puts them");
    }
    std::printf("\n\n");
    std::printf("%-48s %14s %12s\n", "", "us/round trip", "x the limit");
    double worstRequest = 0;
    for (Row& row : rows) {
        const double m = row.median();
        std::printf("%-48s %14.3f %12.2f\n", row.what, m, m / limit);
        if (std::string(row.what).starts_with("request")) {
            worstRequest = std::max(worstRequest, m / limit);
        }
    }
    std::printf("\nGoal: a request round trip within 3x the spinning futex ping-pong: %s (%.2fx)\n",
                worstRequest <= 3.0 ? "met" : "NOT met", worstRequest);
    return 0;
}
