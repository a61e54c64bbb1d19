#include "j6db/mapping_guard.h"

#include "j6db/failure.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <unistd.h>

namespace j6db {

namespace {

// The check and the index build map two files at most at a time; room for
// twice that.
constexpr std::size_t MOST_MAPPINGS = 4;
constexpr std::size_t LONGEST_MESSAGE = 4400;
constexpr char PROGRAM[] = "j6db: ";
constexpr char CUT_SHORT[] = ": cut short while it was read\n";

// What the handler reads. It runs on the thread that touched the bytes,
// which is the one that registered them, so plain data is enough.
struct Watched {
    std::uintptr_t begin = 0; // 0: a free slot
    std::size_t size = 0;
    std::size_t messageLength = 0;
    char message[LONGEST_MESSAGE]{};
};

Watched watched[MOST_MAPPINGS];
bool handlerInstalled = false;

void onBusError(int number, siginfo_t* info, void*) {
    // Addresses as numbers: the faulting one need not lie in any object.
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const Watched& mapping : watched) {
        if (mapping.begin != 0 && at >= mapping.begin && at - mapping.begin < mapping.size) {
            // Only async-signal-safe calls here: the message was made in advance.
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, mapping.message, mapping.messageLength);
            ::_exit(EXIT_USAGE);
        }
    }
    // Not a watched mapping: the signal's own action ends the process when
    // the faulting access is made again on return.
    std::signal(number, SIG_DFL);
}

bool installHandler() {
    if (handlerInstalled) {
        return true;
    }
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    handlerInstalled = ::sigaction(SIGBUS, &action, nullptr) == 0;
    return handlerInstalled;
}

} // namespace

bool guardMapping(const void* begin, std::size_t size, const std::string& name) {
    const std::size_t length = sizeof PROGRAM - 1 + name.size() + sizeof CUT_SHORT - 1;
    if (length > LONGEST_MESSAGE || !installHandler()) {
        return false;
    }
    for (Watched& mapping : watched) {
        if (mapping.begin == 0) {
            char* out = mapping.message;
            out = std::copy_n(PROGRAM, sizeof PROGRAM - 1, out);
            out = std::copy_n(name.data(), name.size(), out);
            std::copy_n(CUT_SHORT, sizeof CUT_SHORT - 1, out);
            mapping.messageLength = length;
            mapping.size = size;
            mapping.begin = reinterpret_cast<std::uintptr_t>(begin);
            return true;
        }
    }
    return false;
}

void releaseMapping(const void* begin) {
    for (Watched& mapping : watched) {
        if (mapping.begin == reinterpret_cast<std::uintptr_t>(begin)) {
            mapping.begin = 0;
        }
    }
}

} // namespace j6db
