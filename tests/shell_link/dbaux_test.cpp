// The real dbaux under the host library, on database files in a fresh
// directory: status codes, name matching, the round of the five commands,
// the reports, the end of the program, and what happens when either side
// goes away.
#include "tests/shell_link/host_fixture.h"

#include "common/turn_word.h"
#include "shell_link/child_process.h"
#include "shell_link/host_handover.h"
#include "shell_link/host_layout.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace host_test;

using j6host::Arg;
using j6host::Outcome;
using j6host::Reply;
using j6host::Request;
using test_support::TempDir;
using Strings = std::vector<std::string>;

class Dbaux : public ::testing::Test {
  protected:
    Dbaux() { writeDatabase(dir, stockSpec()); }

    Reply named(const std::string& name, std::vector<Arg> args = {}) {
        return session.send(Request::named(name, std::move(args)));
    }
    Reply coded(std::uint8_t code, std::vector<Arg> args = {}) {
        return session.send(Request::coded(code, std::move(args)));
    }
    // Sends a request that must be handed back; returns its status and results.
    std::pair<int, Strings> ask(const std::string& name, std::vector<Arg> args = {}) {
        const Reply r = named(name, std::move(args));
        EXPECT_EQ(r.outcome, Outcome::HANDED_BACK) << name << ": " << r.error;
        EXPECT_EQ(r.count, r.results.size()) << name;
        return {r.status, results(r)};
    }
    void initialise() { ASSERT_EQ(coded(0xFA).outcome, Outcome::HANDED_BACK); }

    TempDir dir;
    j6host::Session session{dbauxIn(dir)};
};

TEST_F(Dbaux, EachStatusARequestCanCause) {
    struct Case {
        const char* what;
        Request request;
        int status;
    };
    const Case cases[] = {
        {"served", Request::named("open", {s("STOCK"), s("STOCKX")}), 0},
        {"code 5, a free slot", Request::coded(5), 1},
        {"no such name", Request::named("opens"), 2},
        {"an integer for a string", Request::named("open", {Arg::int16(5), s("STOCKX")}), 3},
        {"a missing argument", Request::named("open", {s("STOCK")}), 4},
        {"an argument beyond 1 MiB",
         Request::named("findwine", {s("A"), Arg::pointer(4, {0xFFFF, 0xFFFF}), s("C")}), 4},
        {"a string running to the end of the area",
         Request::named("open", {Arg::pointer(4, {0xFFF0, 0xF000}), s("STOCKX")}), 4},
    };
    initialise();
    std::fill(session.area().end() - 0x10, session.area().end(), 'x');
    for (const Case& c : cases) {
        const Reply r = session.send(c.request);
        ASSERT_EQ(r.outcome, Outcome::HANDED_BACK) << c.what << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.what;
    }
    session.setOptions(1);
    session.setAbortRequest(1);
    const Reply aborted = named("skip");
    EXPECT_EQ(aborted.outcome, Outcome::ABORTED);
    EXPECT_EQ(aborted.status, 17);
    EXPECT_FALSE(session.running());
}

TEST_F(Dbaux, BeforeInitialiseNoCommandExists) {
    EXPECT_EQ(ask("open", {s("STOCK"), s("STOCKX")}), std::make_pair(2, Strings{}));
    EXPECT_EQ(coded(0, {s("STOCK"), s("STOCKX")}).status, 1);
}

TEST_F(Dbaux, NamesMatchExactlyAndCodesRunTheirSlot) {
    initialise();
    struct Case {
        const char* name; // null: code form
        std::uint8_t code;
        int status;
        Strings results;
    };
    const Case cases[] = {
        {"open", 0, 0, {"1:4:ok"}}, {"opens", 0, 2, {}},         {"ope", 0, 2, {}},
        {"OPEN", 0, 2, {}},         {nullptr, 0, 0, {"1:4:ok"}}, {nullptr, 5, 1, {}},
        {nullptr, 64, 1, {}},       {nullptr, 0xFC, 1, {}},
    };
    for (const Case& c : cases) {
        const Reply r = c.name ? named(c.name, {s("STOCK"), s("STOCKX")})
                               : coded(c.code, {s("STOCK"), s("STOCKX")});
        EXPECT_EQ(r.status, c.status) << (c.name ? c.name : "code ") << int(c.code);
        EXPECT_EQ(results(r), c.results) << (c.name ? c.name : "code ") << int(c.code);
    }
}

TEST_F(Dbaux, TheRoundOfOpenSkipReadFindwineClose) {
    initialise();
    struct Step {
        const char* name;
        Strings args;
        int status;
        Strings results;
    };
    const Step steps[] = {
        {"open", {"STOCK"}, 4, {}}, // one argument: nothing is opened
        {"close", {}, 0, {"1:4:close error"}},
        {"open", {"STOCK", "STOCKX"}, 0, {"1:4:ok"}},
        {"read", {"NAME"}, 0, {}}, // nothing current yet
        {"skip", {}, 0, {"1:4:ok"}},
        {"read", {"NAME", "price", "NOSUCH"}, 0, {"1:4:A1B22C333", "2:3:7"}},
        {"read", {"FLAG"}, 0, {"1:1:0"}}, // ? reads as 0
        {"skip", {}, 0, {"1:4:ok"}},
        {"read", {"NOTE", "flag", "PRICE"}, 0, {"1:4:", "2:1:1", "3:3:12.5"}},
        {"skip", {}, 0, {"1:4:ok"}},
        {"read", {"FLAG", "PRICE", "NOTE"}, 0, {"1:1:0", "2:3:3.25", "3:4:second"}},
        {"skip", {}, 0, {"1:4:ok"}},
        {"read", {"NAME", "PRICE"}, 0, {"1:4:B", "2:3:0"}},
        {"skip", {}, 0, {"1:4:end of file"}},
        {"read", {"NAME"}, 0, {}},
        {"findwine", {"A1", "B22", "C333"}, 0, {"1:4:ok"}},
        {"read", {"NAME"}, 0, {"1:4:A1B22C333"}},
        {"findwine", {"A1", "", "C333"}, 0, {"1:4:ok"}},
        {"read", {"NAME", "NOTE"}, 0, {"1:4:A1C333", "2:4:second"}},
        {"findwine", {"A1", "B22"}, 4, {}},
        {"findwine", {"Q", "R", "S"}, 0, {"1:4:not found"}},
        {"read", {"NAME"}, 0, {}},
        {"close", {}, 0, {"1:4:ok"}},
        {"close", {}, 0, {"1:4:close error"}},
        {"read", {"NAME"}, 0, {}},
        {"skip", {}, 0, {"1:4:end of file"}},
    };
    for (const Step& step : steps) {
        std::vector<Arg> args;
        for (const std::string& a : step.args) {
            args.push_back(s(a));
        }
        EXPECT_EQ(ask(step.name, args), std::make_pair(step.status, step.results))
            << step.name << " " << (step.args.empty() ? "" : step.args[0]);
    }
}

// An index updated record by record keeps equal keys in the order they came,
// whatever their record numbers: "skip" follows the order of the index, from
// the open and from a "findwine", at two and three levels.
TEST_F(Dbaux, SkipFollowsEqualKeysInTheOrderOfTheIndex) {
    struct Shape {
        const char* what;
        std::size_t records, names;
    };
    const Shape shapes[] = {{"two levels", 200, 5}, {"three levels", 1500, 30}};
    initialise();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Record n holds its number; the keys came in a scrambled record order.
        test_support::DbfSpec plan;
        plan.fields = {{"NAME", 'C', 10, 0, 0}, {"SERIAL", 'C', 5, 0, 0}};
        std::vector<test_support::NdxEntry> entries;
        for (std::size_t i = 0; i < shape.records; ++i) {
            const std::size_t n = i * 7919 % shape.records + 1;
            const std::string name = "N" + std::to_string(100 + n % shape.names);
            entries.push_back({name, 0.0, static_cast<std::uint16_t>(n), {}});
        }
        for (std::size_t n = 1; n <= shape.records; ++n) {
            plan.records.push_back(
                {"N" + std::to_string(100 + n % shape.names), std::to_string(n)});
        }
        test_support::NdxSpec ndx;
        ndx.keySize = 12;
        test_support::ndxSort(entries, ndx.keySize, false, test_support::NdxEqualKeys::AS_GIVEN);
        const test_support::NdxImage image = test_support::ndxBuild(ndx, entries);
        ASSERT_EQ(image.depth, std::string(shape.what) == "two levels" ? 2 : 3);
        test_support::writeFile(dir.file("RUNS.DBF"), test_support::dbfImage(plan));
        test_support::writeFile(dir.file("RUNSX.NDX"), image.bytes);
        Strings expected;
        for (const test_support::NdxEntry& entry : entries) {
            expected.push_back("1:4:" + std::to_string(entry.recno));
        }

        // Every record read after each skip, to the end and from a find on.
        const auto skipToTheEnd = [&] {
            Strings met;
            while (ask("skip").second == Strings{"1:4:ok"} && met.size() <= shape.records) {
                met.push_back(ask("read", {s("SERIAL")}).second.at(0));
            }
            return met;
        };
        ASSERT_EQ(ask("open", {s("RUNS"), s("RUNSX")}).second, Strings{"1:4:ok"});
        EXPECT_EQ(skipToTheEnd(), expected);
        for (std::size_t name = 0; name < shape.names; name += 4) {
            const std::string key = "N" + std::to_string(100 + name);
            ASSERT_EQ(ask("findwine", {s(key), s(""), s("")}).second, Strings{"1:4:ok"}) << key;
            const std::string found = ask("read", {s("SERIAL")}).second.at(0);
            const auto at = std::find(expected.begin(), expected.end(), found);
            ASSERT_NE(at, expected.end()) << key;
            EXPECT_EQ(skipToTheEnd(), Strings(at + 1, expected.end())) << key;
        }
        ASSERT_EQ(ask("close").second, Strings{"1:4:ok"});
    }
}

TEST_F(Dbaux, ALongTextIsCutTo79AndReadsLeaveNothingBehind) {
    test_support::DbfSpec plan;
    plan.fields = {{"KEY", 'C', 4, 0, 0}, {"TEXT", 'C', 120, 0, 0}, {"OK", 'L', 1, 0, 0}};
    plan.records = {{"A", std::string(100, 'z'), "T"}, {"B", "short", "?"}};
    writeDatabase(dir, plan, "LONG", "LONGX");
    initialise();
    ASSERT_EQ(ask("open", {s("LONG"), s("LONGX")}).second, Strings{"1:4:ok"});
    ask("skip");
    EXPECT_EQ(ask("read", {s("TEXT"), s("OK")}).second,
              (Strings{"1:4:" + std::string(79, 'z'), "2:1:1"}));
    ask("skip");
    EXPECT_EQ(ask("read", {s("TEXT"), s("OK")}).second, (Strings{"1:4:short", "2:1:0"}));
}

TEST_F(Dbaux, NonfatalReportsNameTheCause) {
    auto version3 = stockSpec();
    version3.version = 3;
    writeDatabase(dir, version3, "OLD", "STOCKX");
    initialise();
    struct Case {
        const char* what;
        std::vector<Arg> args;
        std::string shown;
    };
    const Case cases[] = {
        {"no data file", {s("NOSUCH"), s("STOCKX")}, "File not opened"},
        {"not a dBASE II file", {s("OLD"), s("STOCKX")}, "Not a dBASE II file"},
        {"no index file", {s("STOCK"), s("NOSUCH")}, "Index file"},
    };
    for (const Case& c : cases) {
        const Reply r = named("open", c.args);
        EXPECT_EQ(results(r), Strings{"1:4:not found"}) << c.what;
        EXPECT_EQ(r.shown, Strings{"\nC to dBASE non-fatal interface error: " + c.shown + ".\n"})
            << c.what;
    }
    const Reply find = named("findwine", {s("A1"), s("B22"), s("C333")});
    EXPECT_EQ(results(find), Strings{"1:4:not found"});
    EXPECT_EQ(find.shown, Strings{"\nC to dBASE non-fatal interface error: Index file.\n"});
}

TEST(DbauxFatal, AFatalReportEndsWith255AndNoHandBack) {
    struct Case {
        const char* what;
        std::size_t at; // the byte of the index header to change
        std::vector<std::uint8_t> bytes;
        std::string shown;
    };
    const Case cases[] = {
        // The key expression begins with a minus sign.
        {"a reverse index", 10, {'-'}, "Cannot process reverse index file"},
        // Root node 300 in a file of one node: reached at the first step.
        {"a root beyond the file",
         2,
         {300 & 0xFF, 300 >> 8},
         "get_node: couldn't find node: 300, p->m_error=27 "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeDatabase(dir, stockSpec());
        auto index = test_support::readFile(dir.file("STOCKX.NDX"));
        std::copy(c.bytes.begin(), c.bytes.end(), index.begin() + static_cast<long>(c.at));
        test_support::writeFile(dir.file("STOCKX.NDX"), index);
        j6host::Session session(dbauxIn(dir));
        ASSERT_EQ(session.send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
        Reply r = session.send(Request::named("open", {s("STOCK"), s("STOCKX")}));
        if (r.outcome == Outcome::HANDED_BACK) {
            r = session.send(Request::named("skip"));
        }
        EXPECT_EQ(r.outcome, Outcome::PROGRAM_ENDED) << c.what;
        EXPECT_EQ(r.returnCode, 255) << c.what;
        EXPECT_EQ(session.exitStatus(), 255) << c.what;
        EXPECT_TRUE(r.results.empty()) << c.what;
        EXPECT_EQ(r.shown, Strings{"\nC to dBASE fatal interface error: " + c.shown}) << c.what;
        EXPECT_FALSE(session.running()) << c.what;
    }
}

TEST_F(Dbaux, TheEndRequestClosesAnOpenDatabase) {
    const auto before = test_support::readFile(dir.file("STOCK.DBF"));
    ASSERT_EQ(before.size() % 1024, before.size()) << "the fixture ends in one end mark";
    initialise();
    ASSERT_EQ(ask("open", {s("STOCK"), s("STOCKX")}).second, Strings{"1:4:ok"});
    const Reply end = coded(0xFB);
    EXPECT_EQ(end.outcome, Outcome::PROGRAM_ENDED);
    EXPECT_EQ(end.returnCode, 0);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(session.exitStatus(), 0);
    // The close wrote end marks up to the next 1024-byte boundary.
    const auto after = test_support::readFile(dir.file("STOCK.DBF"));
    EXPECT_EQ(after.size(), 1024u);
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()));
    EXPECT_TRUE(std::all_of(after.begin() + static_cast<long>(before.size()) - 1, after.end(),
                            [](std::uint8_t b) { return b == 0x1A; }));
}

TEST_F(Dbaux, TheEndRequestWithNothingOpenLeavesTheFilesAlone) {
    const auto before = test_support::readFile(dir.file("STOCK.DBF"));
    initialise();
    ask("open", {s("STOCK"), s("STOCKX")});
    ask("close");
    const auto closed = test_support::readFile(dir.file("STOCK.DBF"));
    EXPECT_EQ(coded(0xFB).returnCode, 0);
    EXPECT_EQ(test_support::readFile(dir.file("STOCK.DBF")), closed);
    EXPECT_NE(closed, before);
}

TEST_F(Dbaux, OpenAndASecondInitialiseCloseTheDatabaseThatIsOpen) {
    writeDatabase(dir, stockSpec(), "OTHER", "OTHERX");
    initialise();
    ASSERT_EQ(ask("open", {s("STOCK"), s("STOCKX")}).second, Strings{"1:4:ok"});
    ASSERT_EQ(ask("open", {s("OTHER"), s("OTHERX")}).second, Strings{"1:4:ok"});
    EXPECT_EQ(test_support::readFile(dir.file("STOCK.DBF")).size(), 1024u) << "STOCK was closed";
    initialise();
    EXPECT_EQ(test_support::readFile(dir.file("OTHER.DBF")).size(), 1024u) << "OTHER was closed";
    EXPECT_EQ(ask("close").second, Strings{"1:4:close error"});
    EXPECT_EQ(ask("skip").second, Strings{"1:4:end of file"});
}

TEST_F(Dbaux, AKilledDbauxIsReportedAndTheHostDoesNotWait) {
    initialise();
    ASSERT_TRUE(session.running());
    ::kill(session.pid(), SIGKILL);
    const Reply r = named("skip");
    EXPECT_EQ(r.outcome, Outcome::DIED);
    EXPECT_NE(r.error.find("killed by signal 9"), std::string::npos) << r.error;
    EXPECT_EQ(session.exitStatus(), 128 + SIGKILL);
    EXPECT_EQ(named("skip").outcome, Outcome::NOT_SENT);
}

TEST_F(Dbaux, ClosingTheLinkEndsAWaitingDbaux) {
    initialise();
    EXPECT_EQ(session.close(), 3);
    EXPECT_FALSE(session.running());
}

// CPU time (user and system, in clock ticks) and state of a process.
struct ProcessTimes {
    long ticks = -1;
    char state = '?';
};

ProcessTimes timesOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the program's name, which ends with the last ')':
    // state is the first, utime the 12th and stime the 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    ProcessTimes t;
    std::string field;
    long utime = 0, stime = 0;
    fields >> t.state;
    for (int i = 2; i <= 13 && fields >> field; ++i) {
        if (i == 12) {
            utime = std::stol(field);
        } else if (i == 13) {
            stime = std::stol(field);
        }
    }
    t.ticks = utime + stime;
    return t;
}

TEST_F(Dbaux, AnIdleLinkLeavesDbauxAsleep) {
    initialise();
    ASSERT_EQ(ask("open", {s("STOCK"), s("STOCKX")}).second, Strings{"1:4:ok"});
    const ProcessTimes before = timesOf(session.pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const ProcessTimes after = timesOf(session.pid());
    // Waiting, dbaux spins for well under a millisecond and then sleeps: a
    // dbaux that kept spinning would use most of the second, and would be
    // found running, not sleeping.
    EXPECT_EQ(after.state, 'S');
    EXPECT_LE(after.ticks - before.ticks, ::sysconf(_SC_CLK_TCK) / 20)
        << "CPU ticks used while the host sent nothing for a second";
    EXPECT_EQ(ask("skip").second, Strings{"1:4:ok"}) << "the next request wakes it";
}

// A host that breaks the rules of the hand-over page, while dbaux waits for
// the next request: dbaux ends at once with status 3 and hands nothing back.
TEST(DbauxOutOfTurn, AHandOverThatBreaksTheRulesEndsDbauxWithStatus3) {
    using j6host::HostHandover;
    const std::pair<const char*, std::function<void(std::span<std::uint8_t>)>> cases[] = {
        {"an interrupt return where a resume is due",
         [](auto page) { HostHandover(page).give(j6host::message::INTERRUPT_RETURN, {}); }},
        {"a record of no known kind", [](auto page) { HostHandover(page).give(0x55, {}); }},
        {"a resume elsewhere than the resume point",
         [](auto page) {
             HostHandover(page).give(j6host::message::RESUME, {1, 2, 3, 4, 5, 6, 7});
         }},
        {"a turn that is neither side's",
         [](auto page) {
             turn::Side(
                 *reinterpret_cast<turn::Word*>(page.data() + j6host::page_layout::TURN.offset))
                 .handOver(0x77);
         }},
    };
    for (const auto& [what, breakRule] : cases) {
        TempDir dir;
        writeDatabase(dir, stockSpec());
        j6host::Session session(dbauxIn(dir));
        ASSERT_EQ(session.send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK) << what;
        breakRule(session.page());
        EXPECT_EQ(session.waitForEnd(std::chrono::seconds(10)), 3) << what;
    }
}

// Whether the kernel can wait on two futex words at once; without it the host
// wakes every few milliseconds to look at the life word.
bool kernelWaitsOnTwoWords() {
    return ::syscall(SYS_futex_waitv, nullptr, 0, 0, nullptr, 0) == 0 || errno != ENOSYS;
}

// A session on the link peer, initialised, with a limit on each request
// that keeps a regression from hanging the test.
struct PeerLink {
    PeerLink() {
        j6host::SessionOptions options;
        options.dbauxPath = LINK_PEER_PATH;
        options.timeout = std::chrono::seconds(60);
        session.emplace(options);
        EXPECT_EQ(session->send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
    }
    turn::Word& turnWord() {
        return *reinterpret_cast<turn::Word*>(session->page().data() +
                                              j6host::page_layout::TURN.offset);
    }
    // Returns once the host sleeps on the turn word while the peer runs.
    void untilTheHostSleeps() {
        while ((std::atomic_ref<turn::Word>(turnWord()).load() & turn::TURN_BITS) !=
               (j6host::page::DBAUX_RUNS | turn::SLEEPING)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Returns once the host's thread is blocked inside its futex wait, not
    // merely about to enter it: a turn word changed before the wait begins
    // makes the wait return at once, and the host then sees the change itself.
    void untilTheHostIsBlocked(pid_t hostThread) {
        untilTheHostSleeps();
        const std::string task = "/proc/self/task/" + std::to_string(hostThread);
        for (;;) {
            std::string state;
            std::ifstream(task + "/stat") >> state >> state >> state; // pid, (comm), state
            long call = -1;
            std::ifstream(task + "/syscall") >> call;
            if (state == "S" && (call == SYS_futex || call == SYS_futex_waitv)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::optional<j6host::Session> session;
};

// The peer naps in a request; meanwhile the host (a thread of the test)
// writes the turn word, which is the peer's while it runs. The peer ends
// with 3 instead of handing the request back, and the host learns it at once.
TEST(DbauxOutOfTurn, AHostThatWritesTheTurnWhileDbauxRunsGetsNoHandBack) {
    PeerLink link;
    const pid_t hostThread = static_cast<pid_t>(::syscall(SYS_gettid));
    std::thread scribbler([&] {
        link.untilTheHostIsBlocked(hostThread);
        std::atomic_ref<turn::Word>(link.turnWord()).store(0x77);
    });
    const Reply r = link.session->send(Request::named("nap", {Arg::int16(300)}));
    scribbler.join();
    if (!kernelWaitsOnTwoWords()) {
        // The host then sleeps in short slices and may see the scribble
        // before dbaux does; either way nothing is handed back.
        EXPECT_NE(r.outcome, Outcome::HANDED_BACK);
        return;
    }
    EXPECT_EQ(r.outcome, Outcome::DIED);
    EXPECT_EQ(link.session->exitStatus(), 3);
}

// The host sleeps on the turn word while the peer works; the peer is killed
// there. Its life word wakes the host, which reports the death at once: once
// the host sleeps, nothing else could wake it before its limit.
TEST(DbauxDeath, ADbauxKilledWhileTheHostSleepsIsReportedAtOnce) {
    PeerLink link;
    const pid_t peer = link.session->pid();
    std::thread killer([&] {
        link.untilTheHostSleeps();
        ::kill(peer, SIGKILL);
    });
    const auto start = std::chrono::steady_clock::now();
    const Reply r = link.session->send(Request::named("hang"));
    killer.join();
    EXPECT_EQ(r.outcome, Outcome::DIED);
    EXPECT_NE(r.error.find("killed by signal 9 (SIGKILL)"), std::string::npos) << r.error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(DbauxTimeout, ARequestPastItsTimeEndsDbauxAndSaysSo) {
    TempDir dir;
    const std::string silent = dir.file("silent");
    std::ofstream(silent) << "#!/bin/sh\nexec sleep 30\n";
    ASSERT_EQ(::chmod(silent.c_str(), 0755), 0);
    struct Case {
        std::string program;
        Request request;
        std::string error;
    };
    const Case cases[] = {
        {LINK_PEER_PATH, Request::named("hang"),
         "dbaux did not hand the request back within 0.2 s; it was ended"},
        {silent, Request::coded(0xFA), "dbaux did not take up the link within 0.2 s; it was ended"},
    };
    for (const Case& c : cases) {
        j6host::SessionOptions options;
        options.dbauxPath = c.program;
        options.timeout = std::chrono::milliseconds(200);
        j6host::Session session(options);
        if (!c.request.codeForm) {
            ASSERT_EQ(session.send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
        }
        const Reply r = session.send(c.request);
        EXPECT_EQ(r.outcome, Outcome::TIMED_OUT) << c.program;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(session.exitStatus(), 128 + SIGKILL) << "ended, and reaped";
        EXPECT_EQ(session.send(Request::named("skip")).outcome, Outcome::NOT_SENT);
    }
}

// The host is a child of the test. It starts dbaux and stops while dbaux
// waits in a service call (the report of a failed "open"); the test kills it
// there, adopts the orphaned dbaux and sees it end by itself.
TEST_F(Dbaux, AHostThatDiesMidRequestLeavesNoDbauxBehind) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pidPipe[2];
    ASSERT_EQ(::pipe(pidPipe), 0);
    const pid_t host = ::fork();
    if (host == 0) {
        ::close(pidPipe[0]);
        j6host::SessionOptions options = dbauxIn(dir);
        pid_t child = 0;
        options.onServiceCall = [&](std::uint8_t) {
            [[maybe_unused]] auto n = ::write(pidPipe[1], &child, sizeof child);
            ::raise(SIGSTOP);
        };
        j6host::Session hostSession(options);
        hostSession.send(Request::coded(0xFA));
        child = hostSession.pid();
        hostSession.send(Request::named("open", {s("NOSUCH"), s("STOCKX")}));
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    pid_t dbauxPid = 0;
    ASSERT_EQ(::read(pidPipe[0], &dbauxPid, sizeof dbauxPid),
              static_cast<ssize_t>(sizeof dbauxPid));
    ::close(pidPipe[0]);
    ASSERT_GT(dbauxPid, 0);
    int ws = 0;
    ASSERT_EQ(::waitpid(host, &ws, WUNTRACED), host);
    ASSERT_TRUE(WIFSTOPPED(ws));
    ::kill(host, SIGKILL);
    ASSERT_EQ(::waitpid(host, &ws, 0), host);
    const std::optional<int> ended = j6host::waitForExit(dbauxPid, std::chrono::seconds(10));
    if (!ended) {
        ::kill(dbauxPid, SIGKILL);
        j6host::waitForExit(dbauxPid, std::nullopt);
    }
    EXPECT_TRUE(ended.has_value()) << "dbaux was still running 10 s after its host died";
}

} // namespace
