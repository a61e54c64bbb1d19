// Files changed under an open database: the data or the index file is cut
// short, grown or overwritten with zeros between two requests. The real
// dbaux then answers every request with its status or ends with the fatal
// report; it never crashes or hangs, and it writes nothing but what a close
// writes: the end marks of the data file, where its records end inside the
// file, and the index header.
#include "tests/shell_link/host_fixture.h"
#include "tests/support/database_files.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace host_test;

using j6host::Arg;
using j6host::Outcome;
using j6host::Reply;
using j6host::Request;
using test_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t RECORDS = 600;
constexpr std::size_t DBF_HEADER = 521;
constexpr std::size_t NDX_BLOCK = 512;
const char* const FATAL_PREFIX = "\nC to dBASE fatal interface error: ";

// A database whose index has many more nodes than the cache holds, so that
// steps keep reading the index file.
void writeBigDatabase(const TempDir& dir) {
    test_support::DbfSpec plan;
    plan.fields = {{"CODE", 'C', 6, 0, 0}, {"QTY", 'N', 6, 1, 0}, {"OK", 'L', 1, 0, 0}};
    for (std::size_t r = 1; r <= RECORDS; ++r) {
        const std::string code = "K" + std::to_string(100000 - r * 7).substr(1);
        plan.records.push_back({code, std::to_string(r % 90) + ".5", r % 2 ? "T" : "F"});
    }
    test_support::NdxSpec ndx; // on CODE
    ndx.keysPerNode = 4;
    test_support::writeIndexedDatabase(plan, dir.file("BIG.DBF"), dir.file("BIGX.NDX"), ndx);
}

enum class Change { CUT_TO_NOTHING, CUT_TO_HEADER, CUT_TO_HALF, GROWN, ZEROED };

const char* nameOf(Change c) {
    switch (c) {
    case Change::CUT_TO_NOTHING:
        return "cut to nothing";
    case Change::CUT_TO_HEADER:
        return "cut to its header";
    case Change::CUT_TO_HALF:
        return "cut to half";
    case Change::GROWN:
        return "grown";
    case Change::ZEROED:
        return "overwritten with zeros";
    }
    return "";
}

Bytes changed(Bytes bytes, Change change, std::size_t headerSize) {
    switch (change) {
    case Change::CUT_TO_NOTHING:
        bytes.clear();
        break;
    case Change::CUT_TO_HEADER:
        bytes.resize(std::min(bytes.size(), headerSize));
        break;
    case Change::CUT_TO_HALF:
        bytes.resize(bytes.size() / 2);
        break;
    case Change::GROWN:
        bytes.resize(bytes.size() + 3000, 0x55);
        break;
    case Change::ZEROED:
        std::fill(bytes.begin(), bytes.end(), 0);
        break;
    }
    return bytes;
}

// Kills dbaux when one request takes longer than a hang would need.
class HangGuard {
  public:
    explicit HangGuard(const j6host::Session& session)
        : thread_([this, &session] {
              while (!done_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (armed_ && std::chrono::steady_clock::now() - since_.load() > LIMIT) {
                      fired_ = true;
                      ::kill(session.pid(), SIGKILL);
                      armed_ = false;
                  }
              }
          }) {}
    ~HangGuard() {
        done_ = true;
        thread_.join();
    }
    void arm() {
        since_ = std::chrono::steady_clock::now();
        armed_ = true;
    }
    void disarm() { armed_ = false; }
    bool fired() const { return fired_; }

  private:
    static constexpr std::chrono::seconds LIMIT{20};
    std::atomic<bool> done_{false}, armed_{false}, fired_{false};
    std::atomic<std::chrono::steady_clock::time_point> since_{};
    std::thread thread_;
};

struct Step {
    Request request;
    bool closes = false; // a close, an open (it closes the open database first) or the end
};

// Many requests, or a close at once (with no read to find the damage first).
std::vector<Step> requestsAfterTheChange(bool closeAtOnce) {
    std::vector<Step> steps;
    if (closeAtOnce) {
        steps.push_back({Request::named("close"), true});
    }
    for (int i = 0; i < 40; ++i) {
        steps.push_back({Request::named("skip")});
        steps.push_back({Request::named("read", {s("CODE"), s("QTY"), s("OK")})});
    }
    steps.push_back({Request::named("findwine", {s("K99"), s("7"), s("")})});
    steps.push_back({Request::named("read", {s("CODE")})});
    steps.push_back({Request::named("findwine", {s("K9"), s("5"), s("80")})});
    steps.push_back({Request::named("skip")});
    steps.push_back({Request::named("close"), true});
    steps.push_back({Request::named("open", {s("BIG"), s("BIGX")}), true});
    steps.push_back({Request::named("skip")});
    steps.push_back({Request::named("read", {s("CODE"), s("QTY")})});
    steps.push_back({Request::named("findwine", {s("K"), s(""), s("")})});
    steps.push_back({Request::coded(0xFB), true});
    return steps;
}

// The end of the records the header counts; 0 for a header cut before them.
std::size_t recordsEndOf(const Bytes& dbf) {
    return test_support::dbfRecordsEnd(dbf).value_or(0);
}

TEST(ChangedFiles, EveryLaterRequestAnswersOrEndsWithTheFatalReportAndOnlyACloseWrites) {
    const Change changes[] = {Change::CUT_TO_NOTHING, Change::CUT_TO_HEADER, Change::CUT_TO_HALF,
                              Change::GROWN, Change::ZEROED};
    int fatalRuns = 0;
    for (const bool dataFile : {true, false}) {
        for (const Change change : changes) {
            for (const auto& [stepsBefore, closeAtOnce] :
                 {std::pair{0, false}, std::pair{7, false}, std::pair{7, true}}) {
                const std::string what = std::string(dataFile ? "data file " : "index file ") +
                                         nameOf(change) + " after " + std::to_string(stepsBefore) +
                                         " steps" + (closeAtOnce ? ", then a close" : "");
                SCOPED_TRACE(what);
                TempDir dir;
                writeBigDatabase(dir);
                const std::string dbfPath = dir.file("BIG.DBF");
                const std::string ndxPath = dir.file("BIGX.NDX");
                j6host::Session session(dbauxIn(dir));
                HangGuard guard(session);
                ASSERT_EQ(session.send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
                const Reply opened = session.send(Request::named("open", {s("BIG"), s("BIGX")}));
                ASSERT_EQ(results(opened), (std::vector<std::string>{"1:4:ok"}));
                for (int i = 0; i < stepsBefore; ++i) {
                    ASSERT_EQ(results(session.send(Request::named("skip"))),
                              (std::vector<std::string>{"1:4:ok"}));
                }

                // The end of the records as the open read them.
                std::size_t recordsEnd = recordsEndOf(test_support::readFile(dbfPath));
                const std::string path = dataFile ? dbfPath : ndxPath;
                test_support::writeFile(path, changed(test_support::readFile(path), change,
                                                      dataFile ? DBF_HEADER : NDX_BLOCK));
                Bytes dbf = test_support::readFile(dbfPath);
                Bytes ndx = test_support::readFile(ndxPath);

                bool ended = false;
                for (const Step& step : requestsAfterTheChange(closeAtOnce)) {
                    guard.arm();
                    const Reply reply = session.send(step.request);
                    guard.disarm();
                    ASSERT_FALSE(guard.fired()) << "dbaux hung";
                    const Bytes dbfNow = test_support::readFile(dbfPath);
                    const Bytes ndxNow = test_support::readFile(ndxPath);
                    if (reply.outcome == Outcome::HANDED_BACK) {
                        EXPECT_EQ(reply.count, reply.results.size());
                        for (const std::string& shown : reply.shown) {
                            EXPECT_EQ(shown.find(FATAL_PREFIX), std::string::npos) << shown;
                        }
                    } else {
                        // The end request, or the fatal report: nothing else.
                        ASSERT_EQ(reply.outcome, Outcome::PROGRAM_ENDED) << reply.error;
                        const bool endRequest = step.request.codeForm;
                        if (!endRequest || reply.returnCode != 0) {
                            EXPECT_EQ(reply.returnCode, 255);
                            ASSERT_EQ(reply.shown.size(), 1u);
                            EXPECT_EQ(reply.shown[0].rfind(FATAL_PREFIX, 0), 0u) << reply.shown[0];
                            ++fatalRuns;
                        }
                        ended = true;
                    }
                    if (step.closes || ended) {
                        EXPECT_TRUE(test_support::dataFileKeptByClose(dbf, dbfNow, recordsEnd))
                            << "the data file changed beyond its end marks";
                        EXPECT_TRUE(test_support::indexFileKeptByClose(ndx, ndxNow))
                            << "the index file changed beyond its header";
                    } else {
                        EXPECT_EQ(dbfNow, dbf) << "the data file changed";
                        EXPECT_EQ(ndxNow, ndx) << "the index file changed";
                    }
                    dbf = dbfNow;
                    ndx = ndxNow;
                    if (results(reply) == std::vector<std::string>{"1:4:ok"} &&
                        !step.request.codeForm && step.request.name == "open") {
                        recordsEnd = recordsEndOf(dbf);
                    }
                    if (ended) {
                        break;
                    }
                }
                EXPECT_TRUE(ended);
                session.close();
            }
        }
    }
    EXPECT_GT(fatalRuns, 0) << "no change reached the fatal report";
}

} // namespace
