#include "confman/program.h"

#include <csignal>

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which the save's
    // failure box reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return confman::runConfman(argc, argv);
}
