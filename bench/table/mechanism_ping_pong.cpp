#include "bench/table/mechanism_ping_pong.h"

#include "bench/table/process_run.h"

#include <chrono>
#include <csignal>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchtable {

namespace {

// The sides' own values in the word; the peer ends when it is given kStop.
constexpr turn::Word kHost = 1;
constexpr turn::Word kPeer = 2;
constexpr turn::Word kStop = 3;
constexpr std::size_t kPage = 4096;

} // namespace

MechanismPingPong::MechanismPingPong() {
    void* page = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        return;
    }
    word_ = new (page) turn::Word(kHost);
    // The peer answers every hand-over at once, as a dbaux with nothing to do would.
    peer_ = startPeer(
        [](void* word) {
            turn::Side peer(*static_cast<turn::Word*>(word));
            while (turn::owner(peer.await(kHost).value) != kStop) {
                peer.handOver(kHost);
            }
        },
        word_);
}

MechanismPingPong::~MechanismPingPong() {
    if (peer_ > 0) {
        turn::Side(*word_).handOver(kStop);
        ::waitpid(peer_, nullptr, 0);
    }
    if (word_ != nullptr) {
        ::munmap(word_, kPage);
    }
}

double MechanismPingPong::roundTrip(int count) {
    turn::Side host(*word_);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        host.handOver(kPeer);
        host.await(kPeer);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

} // namespace benchtable
