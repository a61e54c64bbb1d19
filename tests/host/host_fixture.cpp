/*
 * Lays small databases on disk for the host tests and runs programs against them. A spec such as
 * stockSpec goes through writeDatabase, which leaves a data file and its index in a temporary
 * directory, and dbauxIn points a session at that same directory. Replies are flattened by results
 * into short strings that a test can compare at once. runProgram starts a program as a child
 * process with its streams in files, and lines splits the captured output.
 */
#include "host_fixture.h"

#include "host/reply_format.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hosttest {

using namespace testsupport;

DbfSpec stockSpec() {
    DbfSpec plan;
    plan.fields = {
        {"NAME", 'C', 20, 0, 0},
        {"PRICE", 'N', 8, 2, 0},
        {"FLAG", 'L', 1, 0, 0},
        {"NOTE", 'C', 30, 0, 0},
    };
    // The records are not in key order: A1B22C333, record 3, sorts before A1B22C333X, record 1. A
    // blank price, a '?' flag and a note of spaces stand for values not filled in.
    plan.records = {
        {"A1B22C333X", "12.50", "y", "   "},
        {"A1C333", "  3.25", "f", "second"},
        {"A1B22C333", "7", "?", "third"},
        {"B", "", "T", "x"},
    };
    return plan;
}

// Indexes the first field, so the plan needs at least one field and each record at least one
// value. The key size is the field's width plus 2, 22 for NAME's 20, and must fit a byte. Record
// numbers start at 1.
void writeDatabase(const TempDir& dir, const DbfSpec& plan, const std::string& base,
                   const std::string& index) {
    NdxSpec ndx;
    ndx.keySize = static_cast<std::uint8_t>(plan.fields[0].width + 2);
    ndx.expression = plan.fields[0].name;
    std::vector<NdxEntry> entries;
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        entries.push_back(NdxEntry{plan.records[i][0], 0.0, static_cast<std::uint16_t>(i + 1), {}});
    }
    ndxSort(entries, ndx.keySize, false);
    writeFile(dir.file(base + ".DBF"), dbfImage(plan));
    writeFile(dir.file(index + ".NDX"), ndxBuild(ndx, entries).bytes);
}

j6host::SessionOptions dbauxIn(const TempDir& dir) {
    j6host::SessionOptions options;
    options.dbauxPath = DBAUX_PATH;
    options.workingDirectory = dir.path();
    return options;
}

j6host::Arg s(const std::string& text) {
    return j6host::Arg::string(text);
}

// Gives each result as slot:type:value, so the string F in slot 2 with type 4 is "2:4:F". A result
// without a value shows as "none", the same as a string of that text.
std::vector<std::string> results(const j6host::Reply& reply) {
    std::vector<std::string> out;
    for (const j6host::Result& r : reply.results) {
        std::string value = "none";
        if (r.value) {
            if (const auto* t = std::get_if<std::string>(&*r.value)) {
                value = *t;
            } else if (const auto* f = std::get_if<float>(&*r.value)) {
                value = j6host::formatReal(*f);
            } else if (const auto* i = std::get_if<std::int16_t>(&*r.value)) {
                value = std::to_string(*i);
            } else {
                value = std::to_string(std::get<std::int32_t>(*r.value));
            }
        }
        out.push_back(std::to_string(r.slot) + ":" + std::to_string(r.type) + ":" + value);
    }
    return out;
}

namespace {

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The status is the exit code, or 128 plus the signal's number, so 137 for signal 9. 126 means the
// streams or the directory could not be set up, 127 that the program could not be started. execve
// does not search PATH, and a relative program path is resolved from dir.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, const std::string& input,
                      const std::vector<std::string>& env, bool clearEnv) {
    // Standard streams go through files in a directory of the run's own, so
    // that nothing blocks on a full pipe.
    TempDir io;
    const std::string in = io.file("in"), out = io.file("out"), err = io.file("err");
    // The unnamed stream closes at the end of this statement, so the input is complete on disk
    // before the child opens it.
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // The pointers lead into argStrings, which must not change from here until execve; envp
    // depends on envStrings in the same way.
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    if (!clearEnv) {
        for (char** e = environ; *e != nullptr; ++e) {
            envStrings.emplace_back(*e);
        }
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    // The child leaves by _exit alone: a normal return would run the destructor of io and remove
    // the directory the parent still reads.
    if (pid == 0) {
        const int fdIn = ::open(in.c_str(), O_RDONLY);
        const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 ||
            ::dup2(fdErr, 2) < 0 || ::chdir(dir.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramRun run;
    int ws = 0;
    if (pid > 0 && ::waitpid(pid, &ws, 0) == pid) {
        run.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// A newline at the end adds no empty line, but empty lines inside stay: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

} // namespace hosttest
