// The link's round trip against the machine's limit, side by side in one run,
// with rows that take a request apart.
//
// Requests through the host library and the real dbaux are timed in batches
// interleaved with batches of the bare ping-pongs (ping_pong.h); each figure
// is the median of its batches, given as a ratio to the spinning futex
// ping-pong of the same run. The rows go from less to more work, so that
// the difference of two is what the second adds:
//   - the turn word ping-pong: the hand-over alone;
//   - an unknown name: a request that does nothing, so the hand-over, the
//     block's cache lines going to the other side and back, and the loops
//     around a request on both sides;
//   - a skip: one step in the index and its answer;
//   - a read of three fields, each after a skip (the walk a knowledge base
//     makes): the record's read, the fields and their values;
//   - a system call that reads one record, alone in this process.
// The two sides of every figure run on the same two CPUs (the first two this
// process may use, or the two given).
//
//   build/bench-bin/link_bench [BATCHES] [CPU CPU]
#include "bench/link/ping_pong.h"
#include "shell_link/dbaux_session.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace j6host;
using Clock = std::chrono::steady_clock;

constexpr int RECORDS = 5000;
// The records' fields: the deletion mark, NAME (C 20), PRICE (N 8), OK (L).
constexpr int RECORD_LENGTH = 1 + 20 + 8 + 1;
constexpr off_t HEADER_SIZE = 521;

struct Database {
    Database() {
        test_support::DbfSpec plan;
        plan.fields = {{"NAME", 'C', 20, 0, 0}, {"PRICE", 'N', 8, 2, 0}, {"OK", 'L', 1, 0, 0}};
        std::vector<test_support::NdxEntry> entries;
        for (int i = 0; i < RECORDS; ++i) {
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
    // Microseconds per skip and per read, each read after a skip.
    void skipAndRead(int pairs, double& skip, double& read) {
        reopen();
        Clock::duration skipping{};
        Clock::duration reading{};
        for (int i = 0; i < pairs; ++i) {
            const auto start = Clock::now();
            expect(m_session->send(m_skip));
            const auto between = Clock::now();
            const Reply answer = m_session->send(m_read);
            reading += Clock::now() - between;
            skipping += between - start;
            if (answer.results.size() != 3) {
                std::fprintf(stderr, "link_bench: a read gave %zu results\n",
                             answer.results.size());
                std::exit(1);
            }
        }
        skip = micros(skipping) / pairs;
        read = micros(reading) / pairs;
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
    std::vector<double> samples{};
    double median() {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }
};

// Microseconds per pread of one record of the database, from record to
// record, in this process.
double recordReads(const std::string& path, int reads) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror("link_bench: the data file");
        std::exit(1);
    }
    char record[RECORD_LENGTH];
    const auto start = Clock::now();
    for (int i = 0; i < reads; ++i) {
        const off_t at = HEADER_SIZE + static_cast<off_t>(i % RECORDS) * RECORD_LENGTH;
        if (::pread(fd, record, sizeof record, at) != static_cast<ssize_t>(sizeof record)) {
            std::perror("link_bench: a record");
            std::exit(1);
        }
    }
    const double spent = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    ::close(fd);
    return spent / reads;
}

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
    enum { LIMIT, TURN_WORD, UNKNOWN, SKIP, READ, PER_REQUEST, PREAD, SLEEPING, SEQPACKET };
    std::vector<Row> rows = {
        {"spinning futex ping-pong (the machine's limit)"},
        {"turn word ping-pong (the link's hand-over)"},
        {"request: an unknown name"},
        {"request: skip"},
        {"request: read of 3 fields, after a skip"},
        {"request: a skip and a read, per request"},
        {"pread of one record, alone"},
        {"futex ping-pong that sleeps at once"},
        {"SOCK_SEQPACKET ping-pong, 16 bytes"},
    };
    const std::string dataFile = db.dir.file("W.DBF");
    for (int b = 0; b < batches; ++b) {
        rows[LIMIT].samples.push_back(linkbench::spinningFutexRoundTrip(20000));
        rows[TURN_WORD].samples.push_back(linkbench::turnWordRoundTrip(20000));
        rows[UNKNOWN].samples.push_back(link.unknownName(5000));
        double skip = 0;
        double read = 0;
        link.skipAndRead(2000, skip, read);
        rows[SKIP].samples.push_back(skip);
        rows[READ].samples.push_back(read);
        rows[PER_REQUEST].samples.push_back((skip + read) / 2);
        rows[PREAD].samples.push_back(recordReads(dataFile, 20000));
        rows[SLEEPING].samples.push_back(linkbench::sleepingFutexRoundTrip(300));
        rows[SEQPACKET].samples.push_back(linkbench::seqpacketRoundTrip(300));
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
