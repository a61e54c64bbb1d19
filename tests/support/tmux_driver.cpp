/*
 * Runs a program in a pane of a private tmux server and lets a test type into it and read back
 * what it shows. The constructor writes a configuration and a start script into the work
 * directory, opens a session whose pane waits on a tmux channel, turns on recording and only then
 * releases the pane. After that, screen contents come from fresh capture-pane calls, while process
 * id, exit status and raw bytes come from files that the pane leaves in the work directory. The
 * waiting methods poll these sources until they agree or the time is up.
 */
#include "tests/support/tmux_driver.h"

#include "tests/support/program_run.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace test_support {

namespace {

// Within single quotes the shell takes every character as it is, except the quote itself. That one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A missing file reads as empty, which alive() and waitForExit() take to mean that no status has
// been written yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits s into UTF-8 characters.
std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0x41 is 1 byte, 0xC3 starts 2, 0xE2 starts 3 and 0xF0
        // starts 4. This relies on s being well-formed UTF-8.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(s.substr(i, length));
        i += length;
    }
    return chars;
}

// Applies the codes from left to right to the running state, so a later code overrides an earlier
// one and codes without a branch change nothing. "1;31" turns bold on and sets fg to 1.
void applySgr(const std::string& params, StyledCell& state) {
    std::vector<int> codes;
    std::stringstream in(params);
    std::string part;
    while (std::getline(in, part, ';')) {
        codes.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    }
    // A sequence without parameters (ESC [ m) means reset, the same as code 0.
    if (codes.empty()) {
        codes.push_back(0);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        if (c == 0) {
            state = StyledCell{};
        } else if (c == 1) {
            state.bold = true;
        } else if (c == 22) {
            state.bold = false;
        } else if (c == 4) {
            state.underline = true;
        } else if (c == 24) {
            state.underline = false;
        } else if (c == 7) {
            state.reverse = true;
        } else if (c == 27) {
            state.reverse = false;
        } else if (c >= 30 && c <= 37) {
            state.fg = c - 30;
        } else if (c >= 90 && c <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 91 - 90 + 8 = 9.
            state.fg = c - 90 + 8;
        } else if (c == 39) {
            state.fg = -1;
        } else if (c >= 40 && c <= 47) {
            state.bg = c - 40;
        } else if (c >= 100 && c <= 107) {
            state.bg = c - 100 + 8;
        } else if (c == 49) {
            state.bg = -1;
        } else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (c == 38 ? state.fg : state.bg) = codes[i + 2];
            // Steps over the 5 and the colour number, so that they are not read as codes
            // themselves: in 38;5;1 the 1 is a colour, not bold.
            i += 2;
        } else if ((c == 38 || c == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            (c == 38 ? state.fg : state.bg) = 1000; // direct colour: not one we ask for
            i += 4;
        }
    }
}

} // namespace

// Bold, reverse and underline do not count, and a direct colour, stored as 1000, does.
bool anyColour(const StyledScreen& screen) {
    for (const auto& row : screen) {
        for (const StyledCell& cell : row) {
            if (cell.fg != -1 || cell.bg != -1) {
                return true;
            }
        }
    }
    return false;
}

StyledScreen parseStyledCapture(const std::string& capture) {
    StyledScreen screen;
    StyledCell state;
    std::stringstream in(capture);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<StyledCell> row;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                // Parameters such as digits and semicolons lie outside this set, so the first
                // match is the sequence's final byte.
                const std::size_t end = line.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                           "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                                                           i + 2);
                // The sequence has no end on this line: the rest of the line is dropped and the
                // cells before it are kept.
                if (end == std::string::npos) {
                    break;
                }
                // Only m sequences change the style; others are skipped without making a cell. For
                // ESC [1;31m at i = 0, end is 6 and the 4 characters from 2 on are "1;31".
                if (line[end] == 'm') {
                    applySgr(line.substr(i + 2, end - i - 2), state);
                }
                i = end + 1;
                continue;
            }
            const unsigned char lead = static_cast<unsigned char>(line[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            StyledCell cell = state;
            cell.ch = line.substr(i, length);
            row.push_back(cell);
            i += length;
        }
        screen.push_back(row);
    }
    return screen;
}

TmuxDriver::TmuxDriver(const std::string& workDir, const std::string& programPath,
                       const std::vector<std::string>& args, PaneOptions options)
    : dir_(workDir), socket_(workDir + "/.tmux.sock"), outputFile_(workDir + "/.output") {
    // The test's own environment decides nothing: the server runs in UTF-8.
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL would override LANG. These calls change the test process's own environment, and the
    // change outlasts the driver.
    unsetenv("LC_ALL");
    unsetenv("TMUX");
    const std::string conf = workDir + "/.tmux.conf";
    // With no status line the program gets all the rows asked for, and remain-on-exit keeps the
    // last screen readable after the program ends. The stream is a temporary, so the file is
    // complete and closed before tmux reads it.
    std::ofstream(conf) << "set -g status off\n"
                           "set -g remain-on-exit on\n"
                           "set -g default-size "
                        << options.columns << "x" << options.rows
                        << "\n"
                           "set -g history-limit 0\n"
                           "set -s escape-time 0\n"
                           "set -g default-terminal "
                        << options.term << "\n";

    // The program line goes into a script that notes its pid, so that quoting
    // stays simple however the pane's command wraps it.
    std::string program = "echo $$ > .pid\nexec env TERM=" + options.term + " LANG=C.UTF-8 " +
                          shellQuote(programPath);
    for (const std::string& a : args) {
        program += " " + shellQuote(a);
    }
    if (!options.input.empty()) {
        program += " < " + shellQuote(options.input);
    }
    // exec keeps the process id, so the number that echo $$ noted is that of the program itself,
    // not of a shell around it.
    std::ofstream(workDir + "/.program.sh") << program << "\n";
    // The pane's shell notes the program's exit status itself: the server's
    // own note of it is not to be relied on under load.
    std::string run = "sh .program.sh; echo $? > .status";
    // The text must contain %s. With "(%s)" the marker is at 1, so "(" and ")" are put around the
    // run line.
    if (!options.shellWrap.empty()) {
        const std::string wrap = options.shellWrap;
        run = wrap.substr(0, wrap.find("%s")) + run + wrap.substr(wrap.find("%s") + 2);
    }
    // The pane waits until its output is recorded before it starts the program.
    const std::string command =
        "tmux -S " + shellQuote(socket_) + " wait-for go; cd " + shellQuote(workDir) + " && " + run;
    int status = -1;
    for (int attempt = 0; attempt < 20 && status != 0; ++attempt) {
        tmux({"-f", conf, "new-session", "-d", "-x", std::to_string(options.columns), "-y",
              std::to_string(options.rows), command},
             &status);
        if (status != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // started_ stays false, so a caller has to ask started() before relying on the pane.
    if (status != 0) {
        return;
    }
    // Taken while the pane still waits, so its shell is sure to be there; the destructor needs the
    // number once the server can no longer be asked.
    panePid_ = panePid();
    tmux({"pipe-pane", "-o", "cat >> " + shellQuote(outputFile_)}, &status);
    // tmux remembers a signal that nobody waits for yet, so it does not matter whether the pane
    // has already reached its wait-for.
    tmux({"wait-for", "-S", "go"}, &status);
    started_ = true;
}

TmuxDriver::~TmuxDriver() {
    tmux({"kill-server"});
    // The pane's program gets a hangup from the server; make sure it is gone.
    for (const int pid : {programPid(), panePid_}) {
        // An unknown id must not reach kill: 0 would address the test's own process group and -1
        // every process it may signal.
        if (pid <= 0) {
            continue;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Signal 0 delivers nothing and only tells whether the process exists. Each process gets
        // up to 3 seconds before SIGKILL.
        while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
        }
    }
    unlink(socket_.c_str());
}

// The arguments follow the socket directly, so global options such as -f must come before the
// command name, as in the constructor.
std::string TmuxDriver::tmux(const std::vector<std::string>& args, int* status) {
    std::vector<std::string> argv{"tmux", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    const test_support::ProgramRun run = test_support::runProgram(argv);
    if (status != nullptr) {
        *status = run.status;
    }
    return run.out;
}

std::string TmuxDriver::paneFormat(const std::string& format) {
    std::string value = tmux({"display-message", "-p", format});
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

// Without a file, or with one still empty, the read fails and leaves pid at -1.
int TmuxDriver::programPid() const {
    std::ifstream in(dir_ + "/.pid");
    int pid = -1;
    in >> pid;
    return pid;
}

int TmuxDriver::panePid() {
    const std::string pid = paneFormat("#{pane_pid}");
    return pid.empty() ? -1 : std::atoi(pid.c_str());
}

// Both numbers count from 0; -1 stands for a value tmux did not give.
std::pair<int, int> TmuxDriver::cursor() {
    const std::string y = paneFormat("#{cursor_y}");
    const std::string x = paneFormat("#{cursor_x}");
    return {y.empty() ? -1 : std::atoi(y.c_str()), x.empty() ? -1 : std::atoi(x.c_str())};
}

// The -N option keeps trailing blanks, without which rows would be shorter than the pane.
std::vector<std::string> TmuxDriver::lines() {
    std::vector<std::string> rows;
    std::stringstream in(tmux({"capture-pane", "-p", "-N"}));
    std::string line;
    while (std::getline(in, line)) {
        rows.push_back(line);
    }
    return rows;
}

// Counts characters, not bytes: columns 2 to 4 of "ABCDEF" give "CDE". A row off the screen gives
// an empty string, and a range past the row's end is cut short.
std::string TmuxDriver::text(int row, int column, int width) {
    const std::vector<std::string> rows = lines();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return "";
    }
    const std::vector<std::string> chars = utf8Chars(rows[static_cast<std::size_t>(row)]);
    std::string out;
    for (int c = column; c < column + width && c < static_cast<int>(chars.size()); ++c) {
        out += chars[static_cast<std::size_t>(c)];
    }
    return out;
}

StyledScreen TmuxDriver::styled() {
    return parseStyledCapture(tmux({"capture-pane", "-p", "-e", "-N"}));
}

// Looks before it checks the time, so even a limit of 0 gets one look, and success on a late last
// look still counts.
bool TmuxDriver::waitUntil(const std::function<bool()>& check, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (check()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TmuxDriver::waitForText(int row, int column, const std::string& expected) {
    const int width = static_cast<int>(utf8Chars(expected).size());
    return waitUntil([&] { return text(row, column, width) == expected; });
}

// Also true at once when the text was never there, so wait for it to appear first if that matters.
bool TmuxDriver::waitForTextGone(int row, int column, const std::string& expected) {
    const int width = static_cast<int>(utf8Chars(expected).size());
    return waitUntil([&] { return text(row, column, width) != expected; });
}

// Without -l tmux turns a word like Enter into the key; with it the letters are typed.
void TmuxDriver::sendKeys(const std::vector<std::string>& keys, bool literal) {
    std::vector<std::string> args{"send-keys"};
    if (literal) {
        args.push_back("-l");
    }
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

std::string TmuxDriver::output() const {
    return readFile(outputFile_);
}

// Returns the record after a timeout too, so it can be shorter than length.
std::string TmuxDriver::outputOfAtLeast(std::size_t length) {
    waitUntil([&] { return output().size() >= length; });
    return output();
}

std::size_t TmuxDriver::bells() const {
    const std::string out = output();
    return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\a'));
}

// The shell creates the status file before echo fills it, so an empty file still counts as
// running. The same holds before the program has started.
bool TmuxDriver::alive() {
    return readFile(dir_ + "/.status").empty();
}

int TmuxDriver::waitForExit(std::chrono::milliseconds limit) {
    int result = -1;
    waitUntil(
        [&] {
            // The newline is the last byte echo writes; until it is there, the number may be
            // incomplete.
            const std::string status = readFile(dir_ + "/.status");
            if (status.empty() || status.back() != '\n') {
                return false;
            }
            result = std::atoi(status.c_str());
            return true;
        },
        limit);
    return result;
}

void TmuxDriver::resize(int columns, int rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

} // namespace test_support
