// j6host: our stand-in for the shell's side of dbaux. It starts dbaux, sends
// the requests of a script (one a line, from a file or standard input),
// serves dbaux's services and prints every outcome. See docs/j6host.md.
#include "common/result.h"
#include "common/version.h"
#include "j6host/j6host_options.h"
#include "j6host/script_runner.h"
#include "shell_link/dbaux_session.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace j6host;

// The dbaux beside this program, as in the build tree (build/bin) and in an
// installed layout (PREFIX/bin).
std::string dbauxBesideThisProgram() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "dbaux";
    }
    std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "dbaux";
}

// A directory opens, and then reads as nothing: it is not an empty script.
bool scriptIsADirectory(const std::string& scriptPath) {
    struct stat st {};
    const int rc = scriptPath == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(scriptPath.c_str(), &st);
    return rc == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which is reported
    // as a failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const j6::Result<HostOptions> parsed = parseCommandLine(argc - 1, argv + 1);
    if (!parsed) {
        std::cerr << "j6host: " << parsed.error() << "\n" << USAGE;
        return EXIT_OWN_ERROR;
    }
    const HostOptions& options = *parsed;
    if (options.action != HostOptions::Action::RUN) {
        if (options.action == HostOptions::Action::HELP) {
            std::cout << USAGE;
        } else {
            std::cout << "j6host (J.6 tools) " << j6::VERSION << "\n";
        }
        if (!std::cout.flush()) {
            std::cerr << "j6host: cannot write the output: " << std::strerror(errno) << "\n";
            return EXIT_OWN_ERROR;
        }
        return 0;
    }

    if (scriptIsADirectory(options.scriptPath)) {
        std::cerr << "j6host: cannot read the script "
                  << (options.scriptPath == "-" ? "from standard input" : options.scriptPath)
                  << ": " << std::strerror(EISDIR) << "\n";
        return EXIT_OWN_ERROR;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.scriptPath != "-") {
        file.open(options.scriptPath);
        if (!file) {
            std::cerr << "j6host: cannot open the script " << options.scriptPath << ": "
                      << std::strerror(errno) << "\n";
            return EXIT_OWN_ERROR;
        }
        in = &file;
    }
    const bool interactive = in == &std::cin && ::isatty(STDIN_FILENO);

    SessionOptions sessionOptions;
    sessionOptions.dbauxPath =
        options.dbauxPath.empty() ? dbauxBesideThisProgram() : options.dbauxPath;
    // Someone typing may take their time; a script gets an answer or a verdict.
    const auto timeout =
        options.timeout.value_or(interactive ? std::chrono::milliseconds::zero()
                                             : std::chrono::milliseconds(SCRIPT_TIMEOUT));
    if (timeout > std::chrono::milliseconds::zero()) {
        sessionOptions.timeout = timeout;
    }
    Session session(sessionOptions);
    RunSettings settings;
    settings.raw = options.raw;
    settings.json = options.json;
    settings.interactive = interactive;
    settings.flushEachReply = interactive || ::isatty(STDOUT_FILENO);
    return runScript(session, *in, std::cout, std::cerr, settings);
}
