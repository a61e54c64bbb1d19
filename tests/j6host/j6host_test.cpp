// The j6host program: script syntax, its two output forms, its exit status,
// --raw and --dbaux, the prompt on a terminal, and the sample under examples/.
#include "common/version.h"
#include "j6host/script_reader.h"
#include "tests/shell_link/host_fixture.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace host_test;

using test_support::TempDir;
using Strings = std::vector<std::string>;

// The real j6host with the arguments given.
ProgramRun j6host(const Strings& args, const RunOptions& how) {
    // The program path goes first, as argv[0]; the caller's arguments follow in their order.
    Strings argv{J6HOST_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, how);
}

class J6host : public ::testing::Test {
  protected:
    J6host() { writeDatabase(dir, stockSpec()); }

    // The script goes in on standard input and the working directory is dir, so scripts name their
    // files without a path.
    ProgramRun host(const std::string& script, const std::vector<std::string>& options = {}) {
        return j6host(options, {.directory = dir.path(), .input = script});
    }

    TempDir dir;
};

// The script holds neither #0xFA nor #0xFB: j6host sends the first before the script and the
// second after it, and both show in the output. An open that finds no file is an answered request,
// so the run still gives 0. The read names four fields but fills three slots, since NOSUCH is not
// in the database and takes none.
TEST_F(J6host, PrintsWhatWasShownThenTheStatusAndTheResults) {
    const ProgramRun run = host("open NOSUCH STOCKX\n"
                                "open STOCK STOCKX\n"
                                "skip\n"
                                "read NAME PRICE FLAG NOSUCH\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out), (Strings{
                                  "> #0xFA",
                                  "status 0, count 0",
                                  "> open NOSUCH STOCKX",
                                  "",
                                  "C to dBASE non-fatal interface error: File not opened.",
                                  "status 0, count 1",
                                  "slot 1, type 4: \"not found\"",
                                  "> open STOCK STOCKX",
                                  "status 0, count 1",
                                  "slot 1, type 4: \"ok\"",
                                  "> skip",
                                  "status 0, count 1",
                                  "slot 1, type 4: \"ok\"",
                                  "> read NAME PRICE FLAG NOSUCH",
                                  "status 0, count 3",
                                  "slot 1, type 4: \"A1B22C333\"",
                                  "slot 2, type 3: 7",
                                  "slot 3, type 1: 0",
                                  "> #0xFB",
                                  "status 0; dbaux ended with return code 0",
                              }));
}

TEST_F(J6host, JsonGivesOneObjectARequestAndTheExitLast) {
    // Comments and blank lines yield no object. The #3 line sends a request by its code and moves
    // to the first record, as skip did in the test above. The last findwine comes back with status
    // 4, yet the exit is 0: a request's own status does not fail the run as long as it is
    // answered.
    const ProgramRun run = host("; a comment, then a blank line\n"
                                "\n"
                                "open STOCK STOCKX\n"
                                "findwine Q R S\n"
                                "#3\n"
                                "read NAME \"PRICE\"\n"
                                "findwine A1\n",
                                {"--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        lines(run.out),
        (Strings{
            R"({"request": "#0xFA", "status": 0, "count": 0, "results": [], "shown": []})",
            R"({"request": "open STOCK STOCKX", "status": 0, "count": 1, "results": [{"slot": 1, "type": 4, "value": "ok"}], "shown": []})",
            R"({"request": "findwine Q R S", "status": 0, "count": 1, "results": [{"slot": 1, "type": 4, "value": "not found"}], "shown": []})",
            R"({"request": "#3", "status": 0, "count": 1, "results": [{"slot": 1, "type": 4, "value": "ok"}], "shown": []})",
            R"({"request": "read NAME \"PRICE\"", "status": 0, "count": 2, "results": [{"slot": 1, "type": 4, "value": "A1B22C333"}, {"slot": 2, "type": 3, "value": 7}], "shown": []})",
            R"({"request": "findwine A1", "status": 4, "count": 0, "results": [], "shown": []})",
            R"({"request": "#0xFB", "status": 0, "count": null, "results": [], "shown": []})",
            R"({"exit": 0})",
        }));
}

TEST_F(J6host, AFatalReportEndsTheRunWithItsReturnCode) {
    auto index = test_support::readFile(dir.file("STOCKX.NDX"));
    // The key expression begins at byte 10 of the index. With a minus sign there dbaux makes a
    // fatal report and ends, so the open has null for status and count, and neither skip nor the
    // end request follows.
    index[10] = '-';
    test_support::writeFile(dir.file("STOCKX.NDX"), index);
    const ProgramRun run = host("open STOCK STOCKX\nskip\n", {"--json"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(
        lines(run.out),
        (Strings{
            R"({"request": "#0xFA", "status": 0, "count": 0, "results": [], "shown": []})",
            R"({"request": "open STOCK STOCKX", "status": null, "count": null, "results": [], "shown": ["\nC to dBASE fatal interface error: Cannot process reverse index file"]})",
            R"({"exit": 255})",
        }));
    EXPECT_NE(run.err.find("the lines after line 1 are not run"), std::string::npos) << run.err;
}

TEST_F(J6host, AScriptLineItCannotParseIsNamedAndGives1) {
    // Several cases lie just past a limit: 256 for a code up to 255, a name of 18 letters where 17
    // fit, 1e50 above the largest single of about 3.4e38. The euro sign is good UTF-8 but has no
    // place in code page 437, while \xC3 before a quote is a broken UTF-8 sequence. Directive
    // names must match in letter case too.
    const std::pair<const char*, const char*> cases[] = {
        {"open \"STOCK", "a quoted string is not closed"},
        {"open \"ST\\qOCK\" X", "unknown escape \\q"},
        {"open \"STOCK\"X", "must be followed by a blank"},
        {"open int:70000", "int: \"70000\" is not a number from -32768 to 65535"},
        {"open long:x", "long: \"x\" is not a number"},
        {"open real:1.5.2", "real: \"1.5.2\" is not a number"},
        {"#256", "the code \"256\" is not a number from 0 to 255"},
        {"#", "the code \"\" is not a number"},
        {"ABCDEFGHIJKLMNOPQR", "longer than 17 bytes"},
        {"\"\" x", "must not be empty"},
        {"!options", "!options \"\" is not a number"},
        {"!abort 1 2", "!abort takes one number and nothing else"},
        {"open \xE2\x82\xAC", "code page 437 lacks"},
        {"open \"ST\xC3\"", "a text holds the byte 0xC3, which is not UTF-8"},
        {"open real:1e50", "real: \"1e50\" is beyond the range of a single-precision real"},
        {"!option 3", "unknown directive !option (the directives are !options and !abort)"},
        {"!OPTIONS 3", "unknown directive !OPTIONS"},
    };
    for (const auto& [line, message] : cases) {
        const ProgramRun run = host(std::string("skip\n") + line + "\nskip\n", {"--json"});
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_NE(run.err.find("j6host: line 2: "), std::string::npos) << line << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << line << ": " << run.err;
        const Strings out = lines(run.out);
        ASSERT_EQ(out.size(), 4u) << line << ": the second skip is not run";
        EXPECT_NE(out[2].find("\"#0xFB\", \"status\": 0"), std::string::npos)
            << "the end request is still sent";
        EXPECT_EQ(out[3], R"({"exit": 1})");
    }
}

// A line is read within a bound of 1 MiB, far above the 61,440 bytes of
// arguments a request holds: a script without line ends does not fill memory.
TEST_F(J6host, ALineLongerThanTheBoundIsRefusedWithItsNumber) {
    // The semicolon and the blank are two bytes, so this line has exactly MAX_SCRIPT_LINE bytes.
    // Its line end does not count towards the bound, as the first case shows.
    const std::string comment = "; " + std::string(j6host::MAX_SCRIPT_LINE - 2, 'x');
    const struct {
        const char* what;
        std::string script;
        int status;
        const char* says;
    } cases[] = {
        {"a comment of exactly the bound", "skip\n" + comment + "\nskip\n", 0, ""},
        {"one byte more", "skip\n" + comment + "x\nskip\n", 1,
         "j6host: line 2: longer than 1048576 bytes (a request holds at most 61,440 bytes of "
         "arguments)\n"},
        {"one byte more, no line end", "skip\n" + comment + "xy", 1, "j6host: line 2: longer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = host(c.script);
        EXPECT_EQ(run.status, c.status);
        // rfind with position 0 asks whether the text begins with says. For the first case says is
        // empty, which fits any text, so there the status decides.
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
        EXPECT_NE(run.out.find("> #0xFB"), std::string::npos) << "the end request is still sent";
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
// GCC tells by a macro, Clang through __has_feature. The call stands in a branch of its own
// because a compiler without __has_feature could not parse it.
constexpr bool ADDRESS_SANITIZER = __has_feature(address_sanitizer);
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

TEST_F(J6host, AScriptWithoutLineEndsEndsWithinAnAddressSpaceLimit) {
    if (ADDRESS_SANITIZER) {
        GTEST_SKIP() << "the address sanitizer's shadow memory does not fit the limit";
    }
    // /dev/zero is an endless line of zero bytes. The limit of 262144 KiB is 256 MiB, so a reader
    // that gathered the whole line before measuring it would run out of memory. The path after the
    // -c text becomes $0, and exec puts j6host in the shell's place, so the status seen is its
    // own.
    const ProgramRun run =
        runProgram({"/bin/sh", "-c", "ulimit -v 262144 && exec \"$0\" /dev/zero", J6HOST_PATH},
                   {.directory = dir.path(), .timeLimitSeconds = 120});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("j6host: line 1: longer than 1048576 bytes", 0), 0u) << run.err;
}

TEST_F(J6host, ARequestTooBigForItsMemoryIsNotSentAndGives1) {
    std::string line = "read";
    // 127 arguments of 500 bytes make 63,500 bytes, more than the 61,440 a request holds, while
    // the line itself is far below the 1 MiB bound. It therefore parses, and the refusal comes
    // when the request is made up.
    for (int i = 0; i < 127; ++i) {
        line += " " + std::string(500, 'a');
    }
    const ProgramRun run = host("skip\n" + line + "\nskip\n", {"--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("j6host: line 2: the arguments need more than 61440 bytes"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the lines after line 2 are not run"), std::string::npos) << run.err;
    const Strings out = lines(run.out);
    // One line more than after a parse error: the refused read has its own object, with a null
    // status. The end request is still sent and answered, since dbaux itself is unharmed.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_NE(out[2].find("\"status\": null"), std::string::npos) << out[2];
    EXPECT_NE(out[3].find("\"#0xFB\", \"status\": 0"), std::string::npos) << out[3];
    EXPECT_EQ(out[4], R"({"exit": 1})");
}

TEST_F(J6host, OutputItCannotWriteIsAFailedRunThatStopsTheScript) {
    // /dev/full lets itself be opened and fails the writes with "No space left on device". The
    // script makes far more output than a usual buffer holds, so even a buffered writer meets the
    // failure while lines are still waiting to run.
    std::string script = "open STOCK STOCKX\n";
    for (int i = 0; i < 5000; ++i) {
        script += "skip\nread NAME PRICE\n";
    }
    for (const Strings& options : {Strings{}, Strings{"--json"}, Strings{"--help"}}) {
        SCOPED_TRACE(options.empty() ? "text" : options[0]);
        const ProgramRun run =
            j6host(options, {.directory = dir.path(), .input = script, .outputPath = "/dev/full"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("j6host: cannot write the output: No space left on device\n", 0),
                  0u)
            << run.err;
        if (options.empty()) {
            EXPECT_NE(run.err.find("are not run"), std::string::npos) << run.err;
        }
    }
}

TEST_F(J6host, ArgumentFormsReachDbauxWithTheirTypesAndBytes) {
    test_support::DbfSpec plan;
    plan.fields = {{"NAME", 'C', 10, 0, 0}, {"PRICE", 'N', 20, 0, 0}};
    // The names hold a code page byte, then a quote, a backslash and a control byte, then plain
    // text. The script below types é in UTF-8 and must reach the record stored with \x82.
    plan.records = {{"caf\x82", "0.1"}, {"\"q\\\x01", "0.333333333"}, {"z", "16777217"}};
    writeDatabase(dir, plan, "CAFE", "CAFEX");
    struct Case {
        const char* line;
        std::string out; // the line of slot 1, or of the status
    };
    // All the lines run as one script, so their order counts: each read or #2 shows the record
    // that the findwine before it reached. The codes #2 and #0x00 stand in for read and open. An
    // open with a number as its first argument comes back with status 3 and no result.
    const Case cases[] = {
        {"open CAFE CAFEX", "slot 1, type 4: \"ok\""},
        {"findwine \"ca\" f é", "slot 1, type 4: \"ok\""},
        {"read NAME PRICE", "slot 1, type 4: \"café\""},
        {"findwine \"\\\"q\" \"\\\\\" \"\\x01\"", "slot 1, type 4: \"ok\""},
        {"read NAME", "slot 1, type 4: \"\\\"q\\\\\\x01\""},
        {"findwine kind5:z \"\" kind5:\"\"", "slot 1, type 4: \"ok\""},
        {"#2 NAME", "slot 1, type 4: \"z\""},
        {"open int:1 X", "status 3, count 0"},
        {"open long:-5 X", "status 3, count 0"},
        {"open real:2.5 X", "status 3, count 0"},
        {"#0x00 kind5:CAFE CAFEX", "slot 1, type 4: \"ok\""},
    };
    std::string script;
    for (const Case& c : cases) {
        script += std::string(c.line) + "\n";
    }
    const ProgramRun run = host(script);
    ASSERT_EQ(run.status, 0) << run.err;
    const Strings out = lines(run.out);
    for (const Case& c : cases) {
        // Each request is found by its echo, so no two lines of the table may be the same, or the
        // second would be checked against the first one's answer.
        const auto at = std::find(out.begin(), out.end(), std::string("> ") + c.line);
        ASSERT_NE(at, out.end()) << c.line;
        ASSERT_LT(at + 2, out.end());
        // Below the echo comes the status line and then slot 1. With status 0 the slot is
        // compared; otherwise there is no slot, and the status line itself is.
        const std::string got = at[1].starts_with("status 0") ? at[2] : at[1];
        EXPECT_EQ(got, c.out) << c.line;
    }
}

TEST_F(J6host, RealsArePrintedSoTheyReadBackAsTheSameSingle) {
    test_support::DbfSpec plan;
    plan.fields = {{"K", 'C', 2, 0, 0}, {"X", 'N', 30, 0, 0}};
    // 16777217 is 2 to the 24th plus 1, which a single cannot hold; it becomes 16777216. The
    // others are fractions that have no exact binary form, or lie near the top of the range.
    const char* numbers[] = {"0.1", "0.333333333", "16777217", "-2.5e-7", "123456.789", "1e38"};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        // The keys a, b, c and so on put the index in the order of the records, so the nth skip
        // reaches the nth number and the results can be matched by position.
        plan.records.push_back({std::string(1, static_cast<char>('a' + i)), numbers[i]});
    }
    writeDatabase(dir, plan, "R", "RX");
    std::string script = "open R RX\n";
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        script += "skip\nread X\n";
    }
    const ProgramRun run = host(script, {"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t n = 0;
    for (const std::string& line : lines(run.out)) {
        const std::size_t at = line.find("\"type\": 3, \"value\": ");
        if (at == std::string::npos) {
            continue;
        }
        // The text searched for is 20 characters long, so the value begins at at + 20 and runs to
        // the closing brace.
        const std::string printed = line.substr(at + 20, line.find('}', at) - at - 20);
        const float expected = static_cast<float>(std::strtod(numbers[n], nullptr));
        EXPECT_EQ(std::strtof(printed.c_str(), nullptr), expected) << printed;
        // A single printed with the digits of a double would fail here: 0.1 would come out as
        // 0.10000000149011612, which is 19 characters.
        EXPECT_LE(printed.size(), 12u) << printed << " is not the shortest form";
        ++n;
    }
    // Without this count, output that held no reals at all would pass the loop.
    EXPECT_EQ(n, std::size(numbers));
}

TEST_F(J6host, RawSendsOnlyWhatTheScriptSays) {
    // With --raw j6host adds no start or end request. The first open therefore comes too early and
    // gets status 2; after the script's own #0xFA the same line succeeds.
    ProgramRun run = host("open STOCK STOCKX\n#0xFA\nopen STOCK STOCKX\n#0xFB\n", {"--raw"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out),
              (Strings{"> open STOCK STOCKX", "status 2, count 0", "> #0xFA", "status 0, count 0",
                       "> open STOCK STOCKX", "status 0, count 1", "slot 1, type 4: \"ok\"",
                       "> #0xFB", "status 0; dbaux ended with return code 0"}));

    // The script starts dbaux but has no #0xFB, so the link closes under a running dbaux. Its
    // status 3 becomes the exit status, and standard error says that the script did not end it.
    run = host("#0xFA\n", {"--raw", "--json"});
    EXPECT_EQ(run.status, 3) << "dbaux ended when the link closed";
    EXPECT_EQ(lines(run.out).back(), R"({"exit": 3})");
    EXPECT_NE(run.err.find("did not end dbaux"), std::string::npos) << run.err;

    run = host("", {"--raw", "--json"});
    EXPECT_EQ(run.status, 0) << "no request: dbaux never ran";
    EXPECT_EQ(lines(run.out), Strings{R"({"exit": 0})"});
}

TEST_F(J6host, AbortOptionsAndStatusOfAnAbortedRun) {
    // Directives print no object of their own. The first skip is answered, !abort takes effect on
    // the second, which ends dbaux with status 17, and the third is not sent. That leaves four
    // lines: start, skip, the aborted skip and the exit.
    const ProgramRun run = host("!options 1\nskip\n!abort 1\nskip\nskip\n", {"--json"});
    EXPECT_EQ(run.status, 17);
    const Strings out = lines(run.out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2],
              R"({"request": "skip", "status": 17, "count": null, "results": [], "shown": []})");
    EXPECT_EQ(out[3], R"({"exit": 17})");
}

// A small program written as a shell script, made executable.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    // The stream is a temporary, so the file is closed at the end of this statement. It must be
    // closed before it is run, since Linux refuses to execute a file that is open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
}

// True when the process whose id the file holds no longer exists.
bool gone(const std::string& pidFile) {
    std::ifstream in(pidFile);
    pid_t pid = 0;
    // A missing file or a bad number counts as not gone. An id of 0 or below must not reach kill,
    // where it would mean a process group instead of one process.
    if (!(in >> pid) || pid <= 0) {
        return false;
    }
    // Signal 0 sends nothing and only asks whether the process exists. Other errors, such as a
    // lack of permission, mean that it does. A child that has ended but was not waited for still
    // exists, so j6host must also have collected it.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Every way a run can fail to end with an answered end request, through the
// real j6host: a failure, said on standard error with dbaux's status, and
// never an exit status of 0. A dbaux that was ended is gone when j6host is.
TEST_F(J6host, ARunThatDoesNotEndWithTheEndRequestFailsAndSaysHow) {
    const std::string pidFile = dir.file("child.pid");
    // Both scripts note their id and then exec sleep, which keeps that id, so the file names the
    // process that has to vanish. This one keeps the link open and says nothing.
    const std::string silent = script(dir, "silent", "echo $$ > " + pidFile + "\nexec sleep 30\n");
    // Closing descriptors 3 to 9 drops the link while the process lives on. j6host should notice
    // this by itself, so that case gives no timeout.
    const std::string closer = script(
        dir, "closer",
        "echo $$ > " + pidFile + "\nexec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-\nexec sleep 30\n");
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string script;
        int status;
        std::string err;
        bool endedByHost = false; // check that the child is gone
    };
    const Case cases[] = {
        {"a dbaux that ends at once",
         {"--dbaux", "/bin/true"},
         "skip\n",
         4,
         "j6host: dbaux ended before handing back the first request: exited with status 0\n"},
        {"a dbaux that ends in a request, with status 0",
         {"--dbaux", LINK_PEER_PATH},
         "quit\nskip\n",
         4,
         "j6host: line 1: dbaux ended without handing back the request: exited with status 0\n"},
        {"a dbaux that ends in a request, with a status of its own",
         {"--dbaux", LINK_PEER_PATH},
         "quit int:5\n",
         5,
         "j6host: line 1: dbaux ended without handing back the request: exited with status 5\n"},
        {"a request that gets no answer",
         {"--dbaux", LINK_PEER_PATH, "--timeout", "0.3"},
         "nap int:10\nhang\n",
         124,
         "j6host: line 2: request \"hang\" timed out: dbaux did not hand the request back within "
         "0.3 s; it was ended\n",
         true},
        {"a dbaux silent from the start",
         {"--dbaux", silent, "--timeout=0.3"},
         "skip\n",
         124,
         "j6host: request \"#0xFA\" timed out: dbaux did not take up the link within 0.3 s; it "
         "was ended\n",
         true},
        {"a program that never takes up the link",
         {"--dbaux", closer},
         "",
         1,
         "j6host: the program " + closer + " did not take up the link; it was ended\n",
         true},
    };
    for (const Case& c : cases) {
        // An id left by the case before would belong to a process already gone, and gone() would
        // then pass without testing this one.
        std::remove(pidFile.c_str());
        const ProgramRun run = j6host(
            c.options,
            {.directory = dir.path(), .input = c.script, .env = {"J6_PEER_PID_FILE=" + pidFile}});
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_TRUE(run.err.starts_with(c.err)) << c.what << ": " << run.err;
        if (c.endedByHost) {
            EXPECT_TRUE(gone(pidFile)) << c.what << ": the child is still there";
        }
    }
}

TEST_F(J6host, AFatalReportOrAnAbortIsAFailedRunToo) {
    auto index = test_support::readFile(dir.file("STOCKX.NDX"));
    index[10] = '-';
    // The damaged index goes under a new name, so STOCKX.NDX stays good.
    test_support::writeFile(dir.file("BAD.NDX"), index);
    ProgramRun run = host("open STOCK BAD\n");
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.err.find("j6host: line 1: dbaux ended with return code 255 (a fatal report) "
                           "before the end request"),
              std::string::npos)
        << run.err;
    run = host("!options 1\n!abort 1\nskip\n");
    EXPECT_EQ(run.status, 17);
    EXPECT_NE(run.err.find("j6host: line 3: dbaux aborted (status 17) before the end request"),
              std::string::npos)
        << run.err;
}

TEST(J6hostCommandLine, HelpAndVersionAnswerAndABadTimeoutIsRefused) {
    TempDir dir;
    ProgramRun run = j6host({"--help"}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: j6host [--dbaux PATH] [--raw] [--json] [--timeout "
                                    "SECONDS] [SCRIPT]\n"))
        << run.out;
    EXPECT_TRUE(run.err.empty());
    run = j6host({"--version"}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("j6host (J.6 tools) ") + j6::VERSION + "\n");
    // Conversion alone is not enough: nan and inf are numbers to strtod, -1 and 1e7 lie outside
    // the range, and 2s has a tail. The empty output shows that the option was refused before the
    // start request was sent.
    for (const char* bad : {"x", "-1", "nan", "inf", "1e7", "", "2s"}) {
        run = j6host({"--timeout", bad}, {.directory = dir.path(), .input = "skip\n"});
        EXPECT_EQ(run.status, 1) << bad;
        EXPECT_NE(run.err.find("is not a number of seconds from 0 to 1000000"), std::string::npos)
            << bad << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << bad << ": dbaux was not started";
    }
    run = j6host({"--timeout"}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--timeout needs a value"), std::string::npos) << run.err;
    // An empty path is refused in both spellings; it is not taken as if --dbaux had been left out.
    for (const Strings& args : {Strings{"--dbaux="}, Strings{"--dbaux", ""}}) {
        run = j6host(args, {.directory = dir.path(), .input = "skip\n"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("--dbaux needs a path"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// As installed, j6host and dbaux lie in one bin directory; j6host started
// from there (by its path, with no --dbaux) finds that dbaux.
TEST_F(J6host, FindsTheDbauxBesideItWhereverBothAreInstalled) {
    // The programs go to one directory while the run works in another, the one with the database.
    // A dbaux looked for in the working directory would not be found. They are copied, not linked,
    // so the path of the running j6host really lies in bin.
    TempDir prefix;
    const std::filesystem::path bin = std::filesystem::path(prefix.path()) / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(J6HOST_PATH, bin / "j6host");
    std::filesystem::copy_file(DBAUX_PATH, bin / "dbaux");
    const ProgramRun run =
        runProgram({(bin / "j6host").string()},
                   {.directory = dir.path(), .input = "open STOCK STOCKX\nskip\nread NAME\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("slot 1, type 4: \"A1B22C333\""), std::string::npos) << run.out;
}

TEST_F(J6host, OptionsAndPathsItCannotUseGive1) {
    ProgramRun run =
        j6host({"--dbaux", dir.file("nosuch")}, {.directory = dir.path(), .input = "skip\n"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot start dbaux"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dbaux has ended; the lines of the script are not run"),
              std::string::npos)
        << run.err;
    run = j6host({"--bogus"}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 1);
    run = j6host({dir.file("nosuch.j6")}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot open the script"), std::string::npos) << run.err;
    // A directory opens and reads as nothing; it is refused, not run as empty.
    for (const RunOptions& how : {RunOptions{.directory = dir.path(), .inputPath = dir.path()},
                                  RunOptions{.directory = dir.path(), .input = "skip\n"}}) {
        run = j6host(how.inputPath.empty() ? Strings{dir.path()} : Strings{}, how);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
    }
}

TEST_F(J6host, ReadsAScriptFileAndRunsAnyDbauxGiven) {
    std::ofstream(dir.file("peer.j6")) << "wild\n";
    const ProgramRun run =
        j6host({"--dbaux", LINK_PEER_PATH, dir.file("peer.j6")}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The peer answers with addresses outside the shared 1 MiB. FFFF:FFF0 is 0xFFFF0 + 0xFFF0 =
    // 0x10FFE0, already past the end at 0x100000. FFFF:000E is 0xFFFFE, inside, but a single takes
    // four bytes and would run two past the end. Such a slot is printed without a value, and the
    // run goes on and gives 0.
    EXPECT_EQ(lines(run.out),
              (Strings{"> #0xFA", "status 0, count 0", "> wild", "status 0, count 3",
                       "slot 1, type 4: no value: FFFF:FFF0 leaves the area",
                       "slot 2, type 3: no value: FFFF:000E leaves the area",
                       "slot 3, type 9: no value: type 9 is not one of 1 to 5", "> #0xFB",
                       "status 0; dbaux ended with return code 0"}));
}

// j6host with its standard input on a terminal, to which `typed` is written;
// its standard output and error go to files. A j6host still running after
// ten seconds is killed (status -1): it waited for a line nobody typed.
ProgramRun typedAtATerminal(const TempDir& dir, const std::string& typed) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        return {};
    }
    const std::string out = dir.file("out"), err = dir.file("err");
    const pid_t pid = ::fork();
    // The child leaves through _exit or exec only, so it cannot go on with the tests or flush the
    // parent's buffers a second time. Status 126 means its files or directory could not be set up,
    // 127 that j6host could not be started.
    if (pid == 0) {
        ::close(master);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::chdir(dir.path().c_str()) != 0 || o < 0 || e < 0) {
            ::_exit(126);
        }
        ::dup2(slave, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execl(J6HOST_PATH, J6HOST_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(slave);
    ProgramRun run;
    // What is typed waits in the terminal until j6host reads it. The master side stays open until
    // the child is done: closing it earlier would hang up the terminal, and a j6host that wrongly
    // waits for a line would then end and not be noticed.
    if (::write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size())) {
        int ws = 0;
        // 1000 ticks of 10 ms make the ten seconds. The loop ends as soon as waitpid has collected
        // the child, with its status left in ws.
        for (int tick = 0; tick < 1000 && ::waitpid(pid, &ws, WNOHANG) == 0; ++tick) {
            ::usleep(10'000);
        }
        // For a child already collected in the loop this call gives -1 and leaves ws as it was, so
        // the branch below reads the status found there. Only a result of 0 means that it still
        // runs.
        if (::waitpid(pid, &ws, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &ws, 0);
        } else {
            // An end by a signal is given as 128 plus the signal number, as shells do.
            run.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        }
    }
    ::close(master);
    std::ifstream o(out), e(err);
    run.out.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
    run.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return run;
}

TEST_F(J6host, OnATerminalItPromptsAndGoesOnAfterABadLine) {
    // \x04 on an empty line is the terminal's end of input, which lets the run end normally. The
    // bad first line is reported but does not stop the run or change its status, while the same
    // line in a piped script gives 1.
    const ProgramRun run = typedAtATerminal(dir, "open \"STOCK\nopen STOCK STOCKX\n\x04");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("j6host> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("slot 1, type 4: \"ok\""), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("line 1: a quoted string is not closed"), std::string::npos) << run.err;
}

TEST_F(J6host, OnATerminalItEndsAsSoonAsDbauxHasEnded) {
    // The end request typed by hand, and a fatal report: no further line is
    // waited for.
    ProgramRun run = typedAtATerminal(dir, "open STOCK STOCKX\n#0xFB\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("dbaux ended with return code 0"), std::string::npos) << run.out;
    auto index = test_support::readFile(dir.file("STOCKX.NDX"));
    index[10] = '-';
    test_support::writeFile(dir.file("BAD.NDX"), index);
    run = typedAtATerminal(dir, "open STOCK BAD\n");
    EXPECT_EQ(run.status, 255) << run.err;
    // At a terminal there are no further lines to speak of, so the message about lines not run
    // must be absent.
    EXPECT_EQ(run.err.find("are not run"), std::string::npos) << run.err;
}

TEST(DbauxByHand, SaysInOneLineWhoStartsItAndExitsNonZero) {
    TempDir dir;
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "dbaux: this program is started by the J.6 shell or by j6host, not by hand.\n"},
        {{"J6_DBAUX_LINK=area=3"}, "is not understood"},
        {{"J6_DBAUX_LINK=area=0,psp=2000"}, "is not a shared area of 1 MiB and a hand-over page"},
    };
    for (const auto& [env, message] : cases) {
        const ProgramRun run =
            runProgram({DBAUX_PATH}, {.directory = dir.path(), .env = env, .clearEnv = true});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(Examples, TheSampleDatabaseIsMadeFromItsCsvAndTheTourLeavesItAsItWas) {
    TempDir made;
    const std::string csv = std::string(EXAMPLES_DIR) + "/stock.csv";
    // The date is given because a DBF header stores the date of its last update; with the current
    // day there the bytes would differ from the sample's.
    ASSERT_EQ(runProgram({J6DB_PATH, "import", csv, "-o", "STOCK", "--fields",
                          "NAME:C:20,PRICE:N:8:2,INSTOCK:L,REGION:C:12", "--date", "1987-06-15"},
                         {.directory = made.path()})
                  .status,
              0);
    ASSERT_EQ(runProgram({J6DB_PATH, "index", "STOCK", "STOCKX", "--on", "NAME"},
                         {.directory = made.path()})
                  .status,
              0);
    for (const char* name : {"STOCK.DBF", "STOCKX.NDX"}) {
        EXPECT_EQ(test_support::readFile(made.file(name)),
                  test_support::readFile(std::string(EXAMPLES_DIR) + "/" + name))
            << name;
    }
    // The tour runs in the new directory, so it opens the files just made and not the ones under
    // examples/.
    const ProgramRun run =
        j6host({std::string(EXAMPLES_DIR) + "/stock.j6"}, {.directory = made.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The tour provokes some failures on purpose, such as a file that is not opened. They appear
    // among its results, and the run must still give 0 with nothing on standard error.
    for (const char* expected :
         {"slot 1, type 4: \"Burgundy\"", "slot 2, type 3: 18.75", "slot 2, type 4: \"Bordeaux\"",
          "status 2, count 0", "File not opened", "Index file"}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    }
    // The same comparison as before the tour: opening, stepping and reading must not have written
    // to either file.
    for (const char* name : {"STOCK.DBF", "STOCKX.NDX"}) {
        EXPECT_EQ(test_support::readFile(made.file(name)),
                  test_support::readFile(std::string(EXAMPLES_DIR) + "/" + name))
            << name << " changed";
    }
}

} // namespace
