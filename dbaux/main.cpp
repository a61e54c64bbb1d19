// dbaux: the external-code program of the J.6 shell that answers requests
// on one dBASE II database. The shell (or j6host) starts it with the shared
// area and its program segment prefix named in the environment
// (link_environment.h); it takes nothing from its command line.
#include "dbaux/commands.h"
#include "dbaux/exit_status.h"
#include "dbaux/handover_port.h"
#include "dbaux/link_environment.h"
#include "dbaux/request_loop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

int main() {
    using namespace dbaux;
    // Past a file-size limit an end mark's write fails with EFBIG and the
    // marks end there, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const char* entry = std::getenv(LINK_VARIABLE);
    if (entry == nullptr) {
        std::fputs("dbaux: this program is started by the J.6 shell or by j6host, not by hand.\n",
                   stderr);
        return EXIT_NO_HOST;
    }
    const std::optional<LinkEnvironment> env = parseLinkEnvironment(entry);
    if (!env) {
        std::fprintf(stderr, "dbaux: the link entry %s=%s is not understood.\n", LINK_VARIABLE,
                     entry);
        return EXIT_NO_HOST;
    }
    // Should the shell go away, so does dbaux.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::optional<SharedMapping> shared = mapSharedArea(env->areaFd);
    if (!shared) {
        std::fprintf(stderr,
                     "dbaux: descriptor %d is not a shared area of 1 MiB and a hand-over page.\n",
                     env->areaFd);
        return EXIT_NO_HOST;
    }
    ::close(env->areaFd);
    if (!takeUpLink(shared->page, env->readyFd)) {
        std::fputs("dbaux: the system refused the word that tells the shell dbaux is alive.\n",
                   stderr);
        return EXIT_NO_HOST;
    }
    HandoverPort port(shared->page);
    HostLink link(SharedArea(shared->area), port);
    if (!link.locate_host_block(env->psp)) {
        std::fprintf(stderr,
                     "dbaux: with its prefix at segment %04X the block or its data would not lie "
                     "in the memory it was given.\n",
                     env->psp);
        return EXIT_NO_HOST;
    }
    prepareDataSegment(link);
    installFatalReport(link);
    Program program{link, init_commands, end_commands};
    return runRequestLoop(program);
}
