// The mutation runs: damaged files through the real programs, each outcome
// put in a class, and a table of the classes printed.
//
//   mutate_check [--pairs N] [--configs N] [--workers N] [--seed N]
//                --j6host PATH --dbaux PATH [--sanitized-j6host PATH --sanitized-dbaux PATH]
//                [--confman PATH] [--imports N] [--j6db PATH [--sanitized-j6db PATH]]
//
// Database part: N mutated data and index pairs (truncations, record counts
// and lengths of 0xFFFF, child pointers to the node itself, to its parent and
// past the file, roots and key counts out of range, random byte flips), each
// opened, stepped to its end, read, searched and closed by a j6host script,
// through the plain and the sanitized programs. A run must end with exit 0 or
// the fatal report (exit 255), within its time, and leave the files as they
// were but for what a close writes (the end marks where the records end
// inside the data file, and the index header).
//
// Database tool part (with --j6db): the same pairs through "j6db check" and
// "j6db index" (a rebuild of the index on its own expression), plain and
// sanitized. Each must end with exit 0, or 1 or 2 with a message, within its
// time; check changes nothing, and index changes nothing but its target
// index, replaced whole (a file of whole 512-byte nodes, nothing left beside
// it), and that only when it exits 0. Then N mutated CSV and JSON exports of
// a generated database (flipped bytes, cut lines, doubled quotes, stray NULs,
// huge numbers, invalid UTF-8) through "j6db import --like": exit 0 with a
// data file that "j6db check" finds sound, or 1 or 2 with a message and
// nothing written.
//
// Configuration part: N mutated j6.cfg files, each given to confman in a tmux
// pane of 80 x 25. It must show the bar menu (then the run leaves it without
// saving), print the version message, or print an "ABORT:-" line, and leave
// the file as it was.
//
// Exit status 0 when every run fell in an allowed class.
#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/database_files.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Random = std::mt19937;

constexpr std::size_t NDX_BLOCK = 512;
constexpr int RUN_SECONDS = 30; // far beyond what any run needs: past it, a run hangs

std::size_t pick(Random& random, std::size_t below) {
    return below == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
}

// ---- The databases the mutations start from ------------------------------------------

struct Pair {
    Bytes dbf;
    Bytes ndx;
    std::string fields; // the names a read asks for
    std::string find;   // a key prefix to look up
};

Pair basePair(int which) {
    test_support::DbfSpec plan;
    test_support::NdxSpec ndx;
    std::vector<test_support::NdxEntry> entries;
    const std::size_t records = which == 0 ? 4 : which == 1 ? 300 : 60;
    plan.fields = {{"NAME", 'C', 10, 0, 0}, {"PRICE", 'N', 8, 2, 0}, {"OK", 'L', 1, 0, 0}};
    for (std::size_t r = 1; r <= records; ++r) {
        const std::string name = "N" + std::to_string(1000 + (r * 37) % 997);
        const double price = static_cast<double>(r % 50) * 1.25 - 20;
        plan.records.push_back({name, std::to_string(price), r % 3 ? "T" : "f"});
        entries.push_back({name, price, static_cast<std::uint16_t>(r), {}});
    }
    ndx.keySize = 12;
    ndx.expression = "NAME";
    if (which == 1) {
        ndx.keysPerNode = 3; // a deep index, many nodes
        ndx.placement = test_support::NdxPlacement::SHUFFLED;
    }
    if (which == 2) {
        ndx.numeric = true;
        ndx.expression = "PRICE";
    }
    test_support::ndxSort(entries, ndx.keySize, ndx.numeric);
    return {test_support::dbfImage(plan), test_support::ndxBuild(ndx, entries).bytes,
            "NAME PRICE OK", "N1"};
}

// ---- Mutations ------------------------------------------------------------------------

void flipBytes(Bytes& bytes, Random& random, std::size_t from = 0) {
    if (bytes.size() <= from) {
        return;
    }
    const std::size_t flips = 1 + pick(random, 12);
    for (std::size_t i = 0; i < flips; ++i) {
        bytes[from + pick(random, bytes.size() - from)] ^=
            static_cast<std::uint8_t>(1 + pick(random, 255));
    }
}

// A node of the index: its block number, 1 to the last.
std::size_t someNode(const Bytes& ndx, Random& random) {
    const std::size_t nodes = ndx.size() / NDX_BLOCK;
    return nodes > 1 ? 1 + pick(random, nodes - 1) : 1;
}

// Sets the child of an entry of a node to what target gives it.
void setChild(Bytes& ndx, Random& random, const std::function<std::uint16_t(std::size_t)>& target) {
    const std::size_t node = someNode(ndx, random);
    const std::size_t at = node * NDX_BLOCK;
    if (ndx.size() < at + NDX_BLOCK) {
        return;
    }
    const std::size_t keySize = ndx[6];
    const std::size_t count = ndx[at];
    const std::size_t entry = pick(random, count + 1); // count: the trailing child
    const std::size_t offset = at + 1 + entry * (keySize + 2);
    if (offset + 2 <= at + NDX_BLOCK) {
        le::put16(ndx, offset, target(node));
    }
}

// The node whose entries name node as a child, or the root.
std::uint16_t parentOf(const Bytes& ndx, std::size_t node) {
    const std::size_t keySize = ndx[6];
    for (std::size_t n = 1; (n + 1) * NDX_BLOCK <= ndx.size(); ++n) {
        const std::size_t at = n * NDX_BLOCK;
        for (std::size_t e = 0; e <= ndx[at]; ++e) {
            const std::size_t offset = at + 1 + e * (keySize + 2);
            if (offset + 2 <= at + NDX_BLOCK && le::get16(ndx, offset) == node) {
                return static_cast<std::uint16_t>(n);
            }
        }
    }
    return le::get16(ndx, 2);
}

const char* const MUTATION_NAMES[] = {
    "data file cut short",      "index file cut short",        "record count 0xFFFF",
    "record length 0xFFFF",     "count and length 0xFFFF",     "child pointer to itself",
    "child pointer to parent",  "child pointer past the file", "root out of range",
    "key count 0xFF",           "key size or keys a node",     "data file bytes flipped",
    "index file bytes flipped", "both files bytes flipped",
};
constexpr std::size_t MUTATIONS = std::size(MUTATION_NAMES);

void mutate(Pair& pair, std::size_t kind, Random& random) {
    Bytes& dbf = pair.dbf;
    Bytes& ndx = pair.ndx;
    switch (kind) {
    case 0:
        dbf.resize(pick(random, dbf.size()));
        break;
    case 1:
        ndx.resize(pick(random, ndx.size()));
        break;
    case 2:
        le::put16(dbf, 1, 0xFFFF);
        break;
    case 3:
        le::put16(dbf, 6, 0xFFFF);
        break;
    case 4:
        le::put16(dbf, 1, 0xFFFF);
        le::put16(dbf, 6, 0xFFFF);
        break;
    case 5:
        setChild(ndx, random, [](std::size_t node) { return static_cast<std::uint16_t>(node); });
        break;
    case 6:
        setChild(ndx, random, [&](std::size_t node) { return parentOf(ndx, node); });
        break;
    case 7:
        setChild(ndx, random, [&](std::size_t) {
            return static_cast<std::uint16_t>(ndx.size() / NDX_BLOCK + pick(random, 60000));
        });
        break;
    case 8: {
        const std::uint16_t roots[] = {0, 0xFFFF,
                                       static_cast<std::uint16_t>(ndx.size() / NDX_BLOCK),
                                       static_cast<std::uint16_t>(1 + pick(random, 400))};
        le::put16(ndx, 2, roots[pick(random, std::size(roots))]);
        break;
    }
    case 9:
        if (ndx.size() >= 2 * NDX_BLOCK) {
            ndx[someNode(ndx, random) * NDX_BLOCK] = 0xFF;
        }
        break;
    case 10: {
        const std::uint8_t values[] = {0, 1, 2, 3, 0xFF, 0x7F, 0x80};
        ndx[pick(random, 2) == 0 ? 6 : 8] = values[pick(random, std::size(values))];
        break;
    }
    case 11:
        flipBytes(dbf, random);
        break;
    case 12:
        flipBytes(ndx, random);
        break;
    default:
        flipBytes(dbf, random);
        flipBytes(ndx, random);
        break;
    }
}

// ---- What a close may write ---------------------------------------------------------

// ---- The table ----------------------------------------------------------------------

class Tally {
  public:
    void add(const std::string& column, const std::string& outcome, bool allowed,
             const std::string& example = {}) {
        std::lock_guard lock(mutex_);
        ++counts_[outcome][column];
        if (!allowed) {
            ++bad_;
            if (examples_.size() < 12) {
                examples_.push_back(column + ": " + outcome + ": " + example);
            }
        }
        if (std::find(columns_.begin(), columns_.end(), column) == columns_.end()) {
            columns_.push_back(column);
        }
    }
    // A markdown table: the rows given, the columns in the order given (by
    // default as they first came).
    void print(const std::vector<std::string>& rows, const char* label = "outcome",
               std::vector<std::string> columns = {}) const {
        if (columns.empty()) {
            columns = columns_;
        }
        std::printf("| %s |", label);
        for (const std::string& c : columns) {
            std::printf(" %s |", c.c_str());
        }
        std::printf("\n|---|");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::printf("---:|");
        }
        std::printf("\n");
        for (const std::string& row : rows) {
            std::printf("| %s |", row.c_str());
            for (const std::string& c : columns) {
                const auto r = counts_.find(row);
                const int n = r == counts_.end() || !r->second.count(c) ? 0 : r->second.at(c);
                std::printf(" %d |", n);
            }
            std::printf("\n");
        }
        for (const std::string& e : examples_) {
            std::printf("  not allowed: %s\n", e.c_str());
        }
    }
    int bad() const { return bad_; }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, int>> counts_;
    std::vector<std::string> columns_;
    std::vector<std::string> examples_;
    int bad_ = 0;
};

const char* const FATAL_TEXT = "C to dBASE fatal interface error: ";
const std::vector<std::string> DATABASE_ROWS = {"exit 0", "fatal report (exit 255)",
                                                "other exit or signal", "hang (stopped)",
                                                "file changed beyond a close"};
const std::vector<std::string> CONFIG_ROWS = {"bar menu, left without saving",
                                              "version message (exit 0)", "ABORT:- line (exit 255)",
                                              "other outcome", "file changed"};

// Tallies each run by outcome and build, and the plain runs also by mutation.
void checkPair(const Pair& pair, const std::string& column, const std::string& j6host,
               const std::string& dbaux, std::size_t number, Tally& tally, Tally& byKind) {
    test_support::TempDir dir;
    test_support::writeFile(dir.file("M.DBF"), pair.dbf);
    test_support::writeFile(dir.file("MX.NDX"), pair.ndx);
    // One pair in four is only opened and closed: a read that fails leaves
    // an error that spares the data file its end marks.
    std::string script = "open M MX\n";
    if ((number / MUTATIONS) % 4 != 0) {
        script += "read " + pair.fields + "\n";
        for (int i = 0; i < 320; ++i) {
            script += i % 40 == 39 ? "findwine " + pair.find + " \"\" \"\"\n" : "skip\n";
            script += i % 8 == 0 ? "read " + pair.fields + "\n" : "";
        }
    }
    script += "close\nskip\nread NAME\n";
    test_support::writeFile(dir.file("m.j6"), Bytes(script.begin(), script.end()));

    const test_support::ProgramRun run =
        test_support::runProgram({j6host, "--dbaux", dbaux, "m.j6"},
                                 {.directory = dir.path(), .timeLimitSeconds = RUN_SECONDS});
    const std::string printed = run.out + run.err;
    const std::string example =
        "pair " + std::to_string(number) + " (" + MUTATION_NAMES[number % MUTATIONS] + ")";
    const std::string kind = MUTATION_NAMES[number % MUTATIONS];
    const auto count = [&](const std::string& outcome, bool allowed, const std::string& why) {
        tally.add(column, outcome, allowed, why);
        if (column == "plain") {
            byKind.add(outcome, kind, true);
        }
    };
    if (run.status == 0) {
        count("exit 0", true, {});
    } else if (run.status == 255 && printed.find(FATAL_TEXT) != std::string::npos) {
        count("fatal report (exit 255)", true, {});
    } else if (run.status < 0) {
        count("hang (stopped)", false, example);
    } else {
        count("other exit or signal", false,
              example + ", status " + std::to_string(run.status) + ": " +
                  printed.substr(printed.size() > 300 ? printed.size() - 300 : 0));
    }
    if (!test_support::dataFileKeptByClose(pair.dbf, test_support::readFile(dir.file("M.DBF")),
                                           test_support::dbfRecordsEnd(pair.dbf)) ||
        !test_support::indexFileKeptByClose(pair.ndx, test_support::readFile(dir.file("MX.NDX")))) {
        count("file changed beyond a close", false, example);
    }
}

// ---- The database tool --------------------------------------------------------------

const std::vector<std::string> J6DB_ROWS = {"check: exit 0",
                                            "check: exit 1, with a message",
                                            "check: exit 2, with a message",
                                            "index: exit 0, index replaced",
                                            "index: exit 1, with a message",
                                            "index: exit 2, with a message",
                                            "other exit, signal or no message",
                                            "sanitizer report",
                                            "hang (stopped)",
                                            "input file changed",
                                            "index not replaced whole",
                                            "rebuilt index with findings"};
const std::vector<std::string> IMPORT_ROWS = {"exit 0, data file sound",
                                              "exit 1, with a message, nothing written",
                                              "exit 2, with a message, nothing written",
                                              "exit 0, data file not sound",
                                              "other exit, signal or no message",
                                              "sanitizer report",
                                              "hang (stopped)",
                                              "input changed or file written on failure"};

// The sanitizers' own exit statuses, told apart from the tool's 1 and 2.
const std::vector<std::string> SANITIZER_ENV = {"ASAN_OPTIONS=exitcode=86",
                                                "UBSAN_OPTIONS=exitcode=87"};

bool sanitizerReported(const test_support::ProgramRun& run) {
    return run.status == 86 || run.status == 87 || run.err.find("Sanitizer") != std::string::npos ||
           run.err.find("runtime error:") != std::string::npos;
}

test_support::ProgramRun runJ6db(const std::string& j6db, std::vector<std::string> args,
                                 const std::string& directory) {
    args.insert(args.begin(), j6db);
    return test_support::runProgram(
        args, {.directory = directory, .env = SANITIZER_ENV, .timeLimitSeconds = RUN_SECONDS});
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string lastOf(const std::string& text, std::size_t most = 300) {
    return text.substr(text.size() > most ? text.size() - most : 0);
}

// The class of a run that may end with 0, or with 1 or 2 and a message;
// empty when it is none of these (the reason is then in why).
std::string toolOutcome(const test_support::ProgramRun& run, const std::string& verb,
                        std::string& why) {
    if (sanitizerReported(run)) {
        why = lastOf(run.err);
        return "sanitizer report";
    }
    if (run.status < 0) {
        return "hang (stopped)";
    }
    if (run.status == 0) {
        return verb + ": exit 0";
    }
    if ((run.status == 1 || run.status == 2) && !(run.out + run.err).empty()) {
        return verb + ": exit " + std::to_string(run.status) + ", with a message";
    }
    why = "status " + std::to_string(run.status) + ": " + lastOf(run.out + run.err);
    return {};
}

// The findings (not the notes) that a check of a rebuilt index makes about
// the index, or what kept the check from telling them; empty when none.
std::string indexFindings(const test_support::ProgramRun& check) {
    const nlohmann::json report = nlohmann::json::parse(check.out, nullptr, false);
    if (check.status != 0 && check.status != 1) {
        return "check exit " + std::to_string(check.status) + ": " + lastOf(check.err);
    }
    if (!report.is_object() || !report.contains("findings") || !report["findings"].is_array()) {
        return "check --json gave no findings list: " + lastOf(check.out);
    }
    std::string found;
    for (const nlohmann::json& finding : report["findings"]) {
        if (finding.value("file", "") == "MX.NDX" && finding.value("severity", "") != "note") {
            found += finding.dump() + " ";
        }
    }
    return lastOf(found);
}

void checkPairWithTool(const Pair& pair, const std::string& column, const std::string& j6db,
                       std::size_t number, Tally& tally) {
    test_support::TempDir dir;
    test_support::writeFile(dir.file("M.DBF"), pair.dbf);
    test_support::writeFile(dir.file("MX.NDX"), pair.ndx);
    const std::string example =
        "pair " + std::to_string(number) + " (" + MUTATION_NAMES[number % MUTATIONS] + ")";
    const std::vector<std::string> both = {"M.DBF", "MX.NDX"};
    const auto count = [&](const std::string& verb, const test_support::ProgramRun& run) {
        std::string why;
        const std::string outcome = toolOutcome(run, verb, why);
        if (outcome.empty()) {
            tally.add(column, "other exit, signal or no message", false,
                      example + ", " + verb + ", " + why);
        } else {
            const bool allowed = outcome.rfind(verb, 0) == 0;
            tally.add(column,
                      outcome == "index: exit 0" ? "index: exit 0, index replaced" : outcome,
                      allowed, example + ", " + verb + (why.empty() ? "" : ": " + why));
        }
        return run.status == 0;
    };

    count("check", runJ6db(j6db, {"check", "M", "MX"}, dir.path()));
    if (test_support::readFile(dir.file("M.DBF")) != pair.dbf ||
        test_support::readFile(dir.file("MX.NDX")) != pair.ndx || namesIn(dir.path()) != both) {
        tally.add(column, "input file changed", false, example + ", check");
        return;
    }

    const bool rebuilt = count("index", runJ6db(j6db, {"index", "M", "MX"}, dir.path()));
    const Bytes index = test_support::readFile(dir.file("MX.NDX"));
    if (test_support::readFile(dir.file("M.DBF")) != pair.dbf || (!rebuilt && index != pair.ndx)) {
        tally.add(column, "input file changed", false, example + ", index");
    } else if (namesIn(dir.path()) != both ||
               (rebuilt && (index.empty() || index.size() % NDX_BLOCK != 0))) {
        tally.add(column, "index not replaced whole", false,
                  example + ", " + std::to_string(index.size()) + " bytes");
    } else if (rebuilt) {
        const std::string findings =
            indexFindings(runJ6db(j6db, {"check", "M", "MX", "--json"}, dir.path()));
        if (!findings.empty()) {
            tally.add(column, "rebuilt index with findings", false, example + ": " + findings);
        }
    }
}

// ---- Hostile import inputs ----------------------------------------------------------

struct Exports {
    Bytes like; // the data file whose fields an import takes
    std::string csv;
    std::string json;
};

// The CSV and JSON export of a generated database, made by the tool itself.
std::optional<Exports> makeExports(const std::string& j6db) {
    test_support::TempDir dir;
    Exports made{basePair(1).dbf, {}, {}};
    test_support::writeFile(dir.file("M.DBF"), made.like);
    const test_support::ProgramRun csv = runJ6db(j6db, {"export", "M"}, dir.path());
    const test_support::ProgramRun json =
        runJ6db(j6db, {"export", "--format", "json", "M"}, dir.path());
    if (csv.status != 0 || json.status != 0 || csv.out.empty() || json.out.empty()) {
        std::fprintf(stderr, "mutate_check: the export of the import's base failed: %s%s\n",
                     csv.err.c_str(), json.err.c_str());
        return std::nullopt;
    }
    made.csv = csv.out;
    made.json = json.out;
    return made;
}

const char* const IMPORT_MUTATION_NAMES[] = {
    "bytes flipped", "lines cut", "quotes doubled", "stray NULs", "huge numbers", "invalid UTF-8",
};

// A place in text: the start of a line, or a byte inside one.
std::size_t somePlace(const std::string& text, Random& random) {
    return pick(random, text.size() + 1);
}

void mutateImport(std::string& text, std::size_t kind, Random& random) {
    // Most inputs get one mutation, so that some are still sound and the
    // import's success is checked too.
    const std::size_t times = pick(random, 3) == 0 ? 2 + pick(random, 5) : 1;
    for (std::size_t i = 0; i < times && !text.empty(); ++i) {
        switch (kind) {
        case 0:
            text[pick(random, text.size())] ^= static_cast<char>(1 + pick(random, 255));
            break;
        case 1: { // a line loses its end, or the text its tail
            const std::size_t at = somePlace(text, random);
            const std::size_t end = text.find('\n', at);
            if (pick(random, 4) == 0 || end == std::string::npos) {
                text.resize(at);
            } else {
                text.erase(at, end - at + (pick(random, 2) == 0 ? 1 : 0));
            }
            break;
        }
        case 2:
            text.insert(somePlace(text, random), pick(random, 2) == 0 ? "\"\"" : "\"");
            break;
        case 3:
            text.insert(somePlace(text, random), std::string(1 + pick(random, 3), '\0'));
            break;
        case 4: { // a number grown past every width, or given an exponent
            const std::string huge[] = {std::string(400, '9'), "1e999", "-99999999999999999999",
                                        "0." + std::string(300, '1'), "18446744073709551617"};
            std::size_t at = somePlace(text, random);
            while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
            std::size_t end = at;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                         text[end] == '.' || text[end] == '-')) {
                ++end;
            }
            text.replace(at, end - at, huge[pick(random, std::size(huge))]);
            break;
        }
        default: {
            const std::string broken[] = {
                "\xC3", "\xFF", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE2\x82"};
            text.insert(somePlace(text, random), broken[pick(random, std::size(broken))]);
            break;
        }
        }
    }
}

void checkImport(const std::string& input, const std::string& inputName, const Bytes& like,
                 const std::string& column, const std::string& j6db, const std::string& plainJ6db,
                 std::size_t number, Tally& tally, Tally& byKind) {
    test_support::TempDir dir;
    test_support::writeFile(dir.file("L.DBF"), like);
    test_support::writeFile(dir.file(inputName), Bytes(input.begin(), input.end()));
    const std::string example =
        "input " + std::to_string(number) + " (" + inputName + ", " +
        IMPORT_MUTATION_NAMES[number / 2 % std::size(IMPORT_MUTATION_NAMES)] + ")";
    const std::string kind = IMPORT_MUTATION_NAMES[number / 2 % std::size(IMPORT_MUTATION_NAMES)];
    const auto count = [&](const std::string& outcome, bool allowed, const std::string& why) {
        tally.add(column, outcome, allowed, example + why);
        if (column == "plain") {
            byKind.add(outcome, kind, true);
        }
    };
    // One input in three is taken with --truncate, so that a text grown
    // past its field is cut and the rest of the input still read.
    std::vector<std::string> args = {"import", inputName, "-o", "OUT", "--like", "L"};
    if (number / 12 % 3 == 2) {
        args.push_back("--truncate");
    }
    const test_support::ProgramRun run = runJ6db(j6db, args, dir.path());
    std::vector<std::string> untouched = {"L.DBF", inputName};
    std::sort(untouched.begin(), untouched.end());
    if (sanitizerReported(run)) {
        count("sanitizer report", false, ": " + lastOf(run.err));
    } else if (run.status < 0) {
        count("hang (stopped)", false, {});
    } else if (run.status == 0) {
        const bool made = std::filesystem::exists(dir.file("OUT.DBF"));
        const test_support::ProgramRun check = runJ6db(plainJ6db, {"check", "OUT"}, dir.path());
        if (made && check.status == 0) {
            count("exit 0, data file sound", true, {});
        } else {
            count("exit 0, data file not sound", false, ": " + lastOf(check.out + check.err));
        }
    } else if ((run.status == 1 || run.status == 2) && !run.err.empty()) {
        count("exit " + std::to_string(run.status) + ", with a message, nothing written", true, {});
        if (namesIn(dir.path()) != untouched) {
            count("input changed or file written on failure", false, {});
        }
    } else {
        count("other exit, signal or no message", false,
              ", status " + std::to_string(run.status) + ": " + lastOf(run.out + run.err));
    }
    if (test_support::readFile(dir.file("L.DBF")) != like ||
        test_support::readFile(dir.file(inputName)) != Bytes(input.begin(), input.end())) {
        count("input changed or file written on failure", false, ": an input changed");
    }
}

// ---- Configuration files ------------------------------------------------------------

std::vector<Bytes> baseConfigs() {
    std::vector<Bytes> bases;
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    bases.emplace_back();
    (void)confman::encodeConfiguration(image, bases.back());
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT, 3);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH, 30);
    image.setBannerText(1, "A banner");
    bases.emplace_back();
    (void)confman::encodeConfiguration(image, bases.back());
    return bases;
}

void mutateConfig(Bytes& cfg, Random& random) {
    switch (pick(random, 6)) {
    case 0:
        cfg.resize(pick(random, cfg.size()));
        break;
    case 1: // the version word
        le::put16(cfg, 0, static_cast<std::uint16_t>(pick(random, 3) == 0 ? 8 : pick(random, 20)));
        break;
    case 2: // a word after the record: the banner size or the menu count
    {
        const std::size_t at = 2 + 2100 + 2 * pick(random, 4);
        const std::uint16_t values[] = {0xFFFF, 0x8000, 0x7FFF, 26, 82, 200};
        if (at + 2 <= cfg.size()) {
            le::put16(cfg, at, values[pick(random, std::size(values))]);
        }
        break;
    }
    case 3: // a word somewhere in the menus
        if (cfg.size() > 2104) {
            le::put16(cfg, 2104 + pick(random, cfg.size() - 2105),
                      static_cast<std::uint16_t>(random()));
        }
        break;
    default:
        flipBytes(cfg, random, pick(random, 2) == 0 ? 2 : 0);
        break;
    }
}

void checkConfig(const Bytes& cfg, const std::string& confman, std::size_t number, Tally& tally) {
    const std::string column = "confman";
    test_support::TempDir dir;
    test_support::writeFile(dir.file("j6.cfg"), cfg);
    const std::string example = "file " + std::to_string(number);
    test_support::TmuxDriver t(dir.path(), confman, {});
    if (!t.started()) {
        tally.add(column, "other outcome", false, example + ": the pane did not start");
        return;
    }
    bool bar = false;
    t.waitUntil(
        [&] {
            bar = t.text(1, 2, 7) == "Windows";
            return bar || !t.alive();
        },
        std::chrono::seconds(RUN_SECONDS));
    int status = -1;
    if (bar) {
        // E runs Exit, the only item of that letter; N answers its question.
        t.sendKeys({"e"});
        if (t.waitForText(7, 3, "Do you want")) {
            t.sendKeys({"n"});
        }
    }
    status = t.waitForExit(std::chrono::seconds(RUN_SECONDS));
    const std::string out = t.output();
    if (bar && status == 0) {
        tally.add(column, "bar menu, left without saving", true);
    } else if (status == 0 &&
               out.find("Incorrect version of the J6 configuration file: 'j6.cfg'") !=
                   std::string::npos) {
        tally.add(column, "version message (exit 0)", true);
    } else if (status == 255 && out.find("ABORT:- ") != std::string::npos) {
        tally.add(column, "ABORT:- line (exit 255)", true);
    } else {
        tally.add(column, "other outcome", false,
                  example + ", status " + std::to_string(status) + ": " +
                      out.substr(out.size() > 200 ? out.size() - 200 : 0));
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.') { // the pane's own notes
            names.push_back(name);
        }
    }
    if (test_support::readFile(dir.file("j6.cfg")) != cfg ||
        names != std::vector<std::string>{"j6.cfg"}) {
        tally.add(column, "file changed", false, example);
    }
}

// Runs job(0) ... job(count - 1) on workers threads.
void inParallel(std::size_t count, int workers, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) {
                job(i);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

int usage() {
    std::fputs(
        "usage: mutate_check [--pairs N] [--configs N] [--workers N] [--seed N]\n"
        "       --j6host PATH --dbaux PATH [--sanitized-j6host PATH --sanitized-dbaux PATH]\n"
        "       [--confman PATH] [--imports N] [--j6db PATH [--sanitized-j6db PATH]]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t pairs = 2000, configs = 300, imports = 300;
    int workers = 6;
    unsigned seed = 1;
    std::map<std::string, std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (arg == "--pairs") {
            pairs = std::strtoul(value.c_str(), nullptr, 10);
        } else if (arg == "--configs") {
            configs = std::strtoul(value.c_str(), nullptr, 10);
        } else if (arg == "--imports") {
            imports = std::strtoul(value.c_str(), nullptr, 10);
        } else if (arg == "--workers") {
            workers = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (arg.rfind("--", 0) == 0) {
            // The programs run in directories of their own.
            paths[arg.substr(2)] = std::filesystem::absolute(value).string();
        } else {
            return usage();
        }
    }
    if (!paths.count("j6host") || !paths.count("dbaux")) {
        return usage();
    }
    ::signal(SIGPIPE, SIG_IGN);

    // Every pair is made from its own seed, so a run is repeatable and one
    // pair can be made again from its number.
    std::vector<Pair> mutated(pairs);
    const Pair bases[] = {basePair(0), basePair(1), basePair(2)};
    for (std::size_t n = 0; n < pairs; ++n) {
        Random random(seed * 1000003u + static_cast<unsigned>(n));
        mutated[n] = bases[n % std::size(bases)];
        const std::size_t kind = n % MUTATIONS;
        mutate(mutated[n], kind, random);
    }

    Tally databases;
    Tally byKind; // the plain runs: a row for each mutation, a column for each outcome
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> builds = {
        {"plain", {paths["j6host"], paths["dbaux"]}}};
    if (paths.count("sanitized-j6host") && paths.count("sanitized-dbaux")) {
        builds.push_back({"sanitized", {paths["sanitized-j6host"], paths["sanitized-dbaux"]}});
    }
    for (const auto& [column, programs] : builds) {
        inParallel(pairs, workers, [&, &c = column, &p = programs](std::size_t n) {
            checkPair(mutated[n], c, p.first, p.second, n, databases, byKind);
        });
    }
    std::printf("Mutated data and index pairs: %zu, through j6host and dbaux\n\n", pairs);
    databases.print(DATABASE_ROWS);
    std::printf("\nThe plain runs by mutation (a row's file change is counted with its exit)\n\n");
    byKind.print(std::vector<std::string>(std::begin(MUTATION_NAMES), std::end(MUTATION_NAMES)),
                 "mutation", DATABASE_ROWS);

    int bad = databases.bad();
    if (paths.count("j6db")) {
        std::vector<std::pair<std::string, std::string>> tools = {{"plain", paths["j6db"]}};
        if (paths.count("sanitized-j6db")) {
            tools.push_back({"sanitized", paths["sanitized-j6db"]});
        }
        Tally pairTally;
        for (const auto& [column, j6db] : tools) {
            inParallel(pairs, workers, [&, &c = column, &p = j6db](std::size_t n) {
                checkPairWithTool(mutated[n], c, p, n, pairTally);
            });
        }
        std::printf("\nThe same pairs through j6db check and j6db index\n\n");
        pairTally.print(J6DB_ROWS);
        bad += pairTally.bad();

        const std::optional<Exports> exports = makeExports(paths["j6db"]);
        if (!exports) {
            ++bad;
        } else if (imports > 0) {
            // Even numbers are CSV, odd ones JSON; the mutation changes every
            // second number, so both formats get each.
            std::vector<std::string> inputs(imports);
            for (std::size_t n = 0; n < imports; ++n) {
                Random random(seed * 104729u + static_cast<unsigned>(n));
                inputs[n] = n % 2 == 0 ? exports->csv : exports->json;
                mutateImport(inputs[n], n / 2 % std::size(IMPORT_MUTATION_NAMES), random);
            }
            Tally importTally;
            Tally importByKind;
            for (const auto& [column, j6db] : tools) {
                inParallel(imports, workers, [&, &c = column, &p = j6db](std::size_t n) {
                    checkImport(inputs[n], n % 2 == 0 ? "in.csv" : "in.json", exports->like, c, p,
                                paths["j6db"], n, importTally, importByKind);
                });
            }
            std::printf("\nMutated CSV and JSON exports: %zu, through j6db import\n\n", imports);
            importTally.print(IMPORT_ROWS);
            std::printf("\nThe plain imports by mutation\n\n");
            importByKind.print(std::vector<std::string>(std::begin(IMPORT_MUTATION_NAMES),
                                                        std::end(IMPORT_MUTATION_NAMES)),
                               "mutation", IMPORT_ROWS);
            bad += importTally.bad();
        }
    }
    if (paths.count("confman") && configs > 0) {
        const std::vector<Bytes> bases2 = baseConfigs();
        Tally configTally;
        inParallel(configs, workers, [&](std::size_t n) {
            Random random(seed * 7919u + static_cast<unsigned>(n));
            Bytes cfg = bases2[n % bases2.size()];
            mutateConfig(cfg, random);
            checkConfig(cfg, paths["confman"], n, configTally);
        });
        std::printf("\nMutated j6.cfg files: %zu, through confman in tmux\n\n", configs);
        configTally.print(CONFIG_ROWS);
        bad += configTally.bad();
    }
    std::printf("\n%s\n", bad == 0 ? "every outcome allowed" : "SOME OUTCOMES NOT ALLOWED");
    return bad == 0 ? 0 : 1;
}
