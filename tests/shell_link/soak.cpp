// The soak: a long stream of requests through the real j6host and dbaux on
// the largest database a header can count, every answer checked against a
// plain model of what it must be, and dbaux's resident memory sampled.
//
//   j6_soak [--requests N] [--memory] [--j6host PATH] [--dbaux PATH]
//
// It writes a 65,535-record database into a fresh directory, starts j6host
// there with --json and feeds it requests in blocks, reading each answer
// before the next block goes out. The requests go round "open", a run of
// "skip" and "read" with a "findwine" now and then, and "close"; some runs
// step past the end of the index. The model knows the key order and every
// field from the way the records were generated, not from dbaux.
//
// With --memory, dbaux's resident set is read at the start (after the
// first block), in the middle and at the end, while it waits for a request;
// the run fails unless the middle and end samples stay within a few pages of
// the start. Exit status 0 when every answer was right (and memory flat).
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t RECORDS = 65535;
constexpr std::uint32_t MULTIPLIER = 40503; // odd: a bijection of 1..65535 (mod 65536)
constexpr std::size_t BLOCK = 500; // requests a block; their text stays under a pipe's room
constexpr long FLAT_SLACK_KB = 16; // what malloc may round to, in pages of 4 kB

// ---- The generated database and its model ------------------------------------------

// Record r holds the key of position rank(r) in key order.
std::uint32_t rankOf(std::uint32_t recno) {
    return (recno * MULTIPLIER) & 0xFFFF;
}

std::string keyOfRank(std::uint32_t rank) {
    char key[8];
    std::snprintf(key, sizeof key, "W%05u", rank);
    return key;
}

struct Fields {
    std::string code; // C 6, the key
    double quantity;  // N 8.2, a multiple of 0.25 (exact as a single)
    int flag;         // L: stored as T, y, F or n
    std::string note; // C 12, trailing blanks not part of the answer
    std::string flagByte;
};

Fields fieldsOf(std::uint32_t recno) {
    Fields f;
    f.code = keyOfRank(rankOf(recno));
    f.quantity = static_cast<double>(recno % 4000) * 0.25;
    static const char* const flags[] = {"T", "y", "F", "n"};
    f.flagByte = flags[recno % 4];
    f.flag = recno % 4 < 2 ? 1 : 0;
    f.note = recno % 7 == 0 ? "" : "note " + std::to_string(recno);
    return f;
}

bool writeDatabase(const std::string& dir) {
    test_support::DbfSpec dbf;
    dbf.fields = {{"CODE", 'C', 6}, {"QTY", 'N', 8, 2}, {"OK", 'L', 1}, {"NOTE", 'C', 12}};
    std::vector<test_support::NdxEntry> entries(RECORDS);
    dbf.records.resize(RECORDS);
    for (std::uint32_t r = 1; r <= RECORDS; ++r) {
        const Fields f = fieldsOf(r);
        char quantity[16];
        std::snprintf(quantity, sizeof quantity, "%.2f", f.quantity);
        dbf.records[r - 1] = {f.code, quantity, f.flagByte, f.note};
        entries[rankOf(r) - 1] = {f.code, 0.0, static_cast<std::uint16_t>(r), {}};
    }
    test_support::NdxSpec plan;
    plan.keySize = 8;
    plan.expression = "CODE";
    return test_support::writeFile(dir + "/SOAK.DBF", test_support::dbfImage(dbf)) &&
           test_support::writeFile(dir + "/SOAKX.NDX", test_support::ndxBuild(plan, entries).bytes);
}

// What the database side must answer, as plainly as it can be said.
class Model {
  public:
    struct Expected {
        std::string line;
        nlohmann::json results = nlohmann::json::array();
        std::size_t shown = 0;
    };

    Expected open() {
        open_ = true;
        rank_ = 0; // no entry current: the next step takes the first
        return answer("open SOAK SOAKX", "ok");
    }
    Expected close() {
        open_ = false;
        return answer("close", "ok");
    }
    Expected skip() {
        if (rank_ < RECORDS) {
            ++rank_;
            current_ = recordOfRank(rank_);
            return answer("skip", "ok");
        }
        current_ = 0; // past the end: the position stays on the last entry
        return answer("skip", "end of file");
    }
    Expected findwine(std::uint32_t rank, int split) {
        // The key in three parts; a rank past the last is a key no record has.
        const std::string key = keyOfRank(rank);
        const std::size_t a = static_cast<std::size_t>(split % 3);
        const std::size_t b = a + static_cast<std::size_t>(split % 4);
        Expected e;
        e.line = "findwine \"" + key.substr(0, a) + "\" \"" + key.substr(a, b - a) + "\" \"" +
                 key.substr(b) + "\"";
        if (rank >= 1 && rank <= RECORDS) {
            rank_ = rank;
            current_ = recordOfRank(rank);
            e.results.push_back(text(1, "ok"));
        } else {
            current_ = 0;
            e.results.push_back(text(1, "not found"));
        }
        return e;
    }
    Expected read() {
        Expected e;
        e.line = "read CODE qty NOSUCH Ok NOTE";
        if (current_ != 0) {
            const Fields f = fieldsOf(current_);
            e.results.push_back(text(1, f.code));
            e.results.push_back({{"slot", 2}, {"type", 3}, {"value", f.quantity}});
            e.results.push_back({{"slot", 4}, {"type", 1}, {"value", f.flag}});
            e.results.push_back(text(5, f.note));
        }
        return e;
    }
    bool isOpen() const { return open_; }

  private:
    static nlohmann::json text(int slot, const std::string& value) {
        return {{"slot", slot}, {"type", 4}, {"value", value}};
    }
    Expected answer(std::string line, const std::string& value) {
        Expected e;
        e.line = std::move(line);
        e.results.push_back(text(1, value));
        return e;
    }
    std::uint32_t recordOfRank(std::uint32_t rank) {
        if (records_.empty()) {
            records_.resize(RECORDS + 1);
            for (std::uint32_t r = 1; r <= RECORDS; ++r) {
                records_[rankOf(r)] = r;
            }
        }
        return records_[rank];
    }

    bool open_ = false;
    std::uint32_t rank_ = 0;    // 1-based rank of the current index entry, 0 for none
    std::uint32_t current_ = 0; // the current record, 0 for none
    std::vector<std::uint32_t> records_;
};

// The requests in order: open, a run, close, again and again. Run lengths
// come round from a fixed list; the long ones step past the end.
class Plan {
  public:
    Model::Expected next(Model& model) {
        if (!model.isOpen()) {
            const Run& run = RUNS[round_++ % std::size(RUNS)];
            runLeft_ = run.requests;
            finds_ = run.finds;
            startRank_ = run.startRank;
            step_ = 0;
            return model.open();
        }
        if (runLeft_ == 0) {
            return model.close();
        }
        --runLeft_;
        // A run starts with a read of the record that was current before
        // the open, then goes skip, read, skip, read, ... with, in some runs,
        // a findwine in place of every ninth skip; a run may first find its
        // way to a given entry.
        const std::uint64_t s = step_++;
        if (s % 2 == 0) {
            return model.read();
        }
        if (s == 1 && startRank_ != 0) {
            return model.findwine(startRank_, 5);
        }
        if (finds_ && s % 18 == 17) {
            seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
            const std::uint32_t pick = static_cast<std::uint32_t>(seed_ >> 33);
            // One in eight asks for a key beyond the last record's.
            const std::uint32_t rank =
                pick % 8 == 0 ? RECORDS + 1 + pick % 30000 : 1 + pick % RECORDS;
            return model.findwine(rank, static_cast<int>(pick >> 8));
        }
        return model.skip();
    }

  private:
    struct Run {
        std::uint64_t requests;
        bool finds;
        std::uint32_t startRank;
    };
    // The second run finds its way near the end of the index and steps past
    // it; the seventh steps through the whole index and on past its end.
    static constexpr Run RUNS[] = {{40, true, 0},      {6000, false, RECORDS - 2500},
                                   {3001, true, 0},    {500, false, 0},
                                   {12000, true, 0},   {7, false, 0},
                                   {140000, false, 0}, {70000, true, 0},
                                   {1, false, 0},      {131500, false, 0},
                                   {20, true, 0}};
    std::uint64_t runLeft_ = 0;
    bool finds_ = false;
    std::uint32_t startRank_ = 0;
    std::uint64_t step_ = 0;
    std::size_t round_ = 0;
    std::uint64_t seed_ = 12345;
};

// ---- j6host as a child with pipes --------------------------------------------------

struct Child {
    pid_t pid = -1;
    FILE* in = nullptr;  // j6host's standard input
    FILE* out = nullptr; // its standard output
};

bool startJ6host(const std::string& j6host, const std::string& dbaux, const std::string& dir,
                 Child& child) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
        return false;
    }
    child.pid = ::fork();
    if (child.pid < 0) {
        return false;
    }
    if (child.pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        if (::chdir(dir.c_str()) != 0) {
            std::_Exit(126);
        }
        ::execl(j6host.c_str(), j6host.c_str(), "--json", "--dbaux", dbaux.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    child.in = ::fdopen(toChild[1], "w");
    child.out = ::fdopen(fromChild[0], "r");
    return child.in != nullptr && child.out != nullptr;
}

// The child of parent (dbaux under j6host), found through /proc.
pid_t childOf(pid_t parent) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return -1;
    }
    pid_t found = -1;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (comm) state ppid ...: comm may hold blanks, so start after ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            found = pid;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

bool readLine(FILE* from, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(from)) != EOF;) {
        if (c == '\n') {
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

// Checks one answer; prints what differs and returns false when it is wrong.
bool check(const std::string& got, const Model::Expected& want, std::uint64_t number) {
    nlohmann::json reply = nlohmann::json::parse(got, nullptr, false);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "j6_soak: request %llu (%s): %s\n  got:  %s\n  want: %s\n",
                     static_cast<unsigned long long>(number), want.line.c_str(), what, got.c_str(),
                     want.results.dump().c_str());
        return false;
    };
    if (reply.is_discarded() || !reply.is_object()) {
        return fail("not a JSON object");
    }
    if (reply.value("request", "") != want.line) {
        return fail("the answer is to another request");
    }
    if (reply["status"] != 0 || reply["count"] != want.results.size()) {
        return fail("wrong status or count");
    }
    if (reply["results"] != want.results) {
        return fail("wrong results");
    }
    if (reply["shown"].size() != want.shown) {
        return fail("a text was shown");
    }
    return true;
}

int usage() {
    std::fputs("usage: j6_soak [--requests N] [--memory] [--j6host PATH] [--dbaux PATH]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t requests = 50000;
    bool memory = false;
    std::string j6host = J6HOST_PATH;
    std::string dbaux = DBAUX_PATH;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--requests" && i + 1 < argc) {
            requests = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--j6host" && i + 1 < argc) {
            j6host = argv[++i];
        } else if (arg == "--dbaux" && i + 1 < argc) {
            dbaux = argv[++i];
        } else {
            return usage();
        }
    }
    if (requests == 0) {
        return usage();
    }
    ::signal(SIGPIPE, SIG_IGN);

    test_support::TempDir dir;
    if (!writeDatabase(dir.path())) {
        std::fputs("j6_soak: cannot write the database\n", stderr);
        return 1;
    }
    Child child;
    if (!startJ6host(j6host, dbaux, dir.path(), child)) {
        std::perror("j6_soak: cannot start j6host");
        return 1;
    }

    Model model;
    Plan plan;
    std::string line;
    bool ok =
        readLine(child.out, line) && line.rfind("{\"request\": \"#0xFA\", \"status\": 0", 0) == 0;
    if (!ok) {
        std::fprintf(stderr, "j6_soak: initialise: %s\n", line.c_str());
    }
    // Samples after the first block, at the block that reaches the middle, and at the end.
    std::array<long, 3> samples{-1, -1, -1};
    pid_t dbauxPid = -1;
    std::vector<Model::Expected> block;
    for (std::uint64_t sent = 0; ok && sent < requests;) {
        block.clear();
        for (; block.size() < BLOCK && sent + block.size() < requests;) {
            block.push_back(plan.next(model));
            std::fprintf(child.in, "%s\n", block.back().line.c_str());
        }
        std::fflush(child.in);
        for (std::size_t i = 0; ok && i < block.size(); ++i) {
            ok = readLine(child.out, line) && check(line, block[i], sent + i + 1);
            if (!ok && line.empty()) {
                std::fprintf(stderr, "j6_soak: j6host gave no answer to request %llu\n",
                             static_cast<unsigned long long>(sent + i + 1));
            }
        }
        const std::uint64_t before = sent;
        sent += block.size();
        if (memory && ok) {
            // dbaux now waits for the next request.
            if (dbauxPid < 0) {
                dbauxPid = childOf(child.pid);
            }
            const long kb = dbauxPid > 0 ? residentKb(dbauxPid) : -1;
            if (before == 0) {
                samples[0] = kb;
            }
            if (before < requests / 2 && sent >= requests / 2) {
                samples[1] = kb;
            }
            if (sent == requests) {
                samples[2] = kb;
            }
        }
    }
    std::fclose(child.in); // j6host sends the end request
    if (ok) {
        ok = readLine(child.out, line) &&
             line.rfind("{\"request\": \"#0xFB\", \"status\": 0", 0) == 0;
        if (!ok) {
            std::fprintf(stderr, "j6_soak: end request: %s\n", line.c_str());
        }
    }
    // The exit line comes in a write of its own after the end request's
    // answer: it is read too, or j6host could find its output closed.
    if (ok) {
        ok = readLine(child.out, line) && line.rfind("{\"exit\": 0}", 0) == 0;
        if (!ok) {
            std::fprintf(stderr, "j6_soak: exit line: %s\n", line.c_str());
        }
    }
    std::fclose(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::fprintf(stderr, "j6_soak: j6host ended with wait status %d\n", status);
        ok = false;
    }

    std::printf("j6_soak: %llu requests on %u records: %s\n",
                static_cast<unsigned long long>(requests), RECORDS,
                ok ? "every answer right" : "FAILED");
    if (memory) {
        std::printf("j6_soak: dbaux resident memory: start %ld kB, middle %ld kB, end %ld kB\n",
                    samples[0], samples[1], samples[2]);
        const bool flat = samples[0] > 0 && samples[1] > 0 && samples[2] > 0 &&
                          samples[1] <= samples[0] + FLAT_SLACK_KB &&
                          samples[2] <= samples[0] + FLAT_SLACK_KB;
        if (!flat) {
            std::printf("j6_soak: memory is not flat (allowed: %ld kB over the start)\n",
                        FLAT_SLACK_KB);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
