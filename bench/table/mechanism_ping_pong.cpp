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

// The sides' own values in the word; the peer ends when it is given STOP.
constexpr turn::Word HOST = 1;
constexpr turn::Word PEER = 2;
constexpr turn::Word STOP = 3;
constexpr std::size_t PAGE = 4096;

} // namespace

MechanismPingPong::MechanismPingPong() {
    void* page = ::mmap(nullptr, PAGE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        return;
    }
    word_ = new (page) turn::Word(HOST);
    // The peer answers every hand-over at once, as a dbaux with nothing to do would.
    peer_ = startPeer(
        [](void* word) {
            turn::Side peer(*static_cast<turn::Word*>(word));
            while (turn::owner(peer.await(HOST).value) != STOP) {
                peer.handOver(HOST);
            }
        },
        word_);
}

MechanismPingPong::~MechanismPingPong() {
    if (peer_ > 0) {
        turn::Side(*word_).handOver(STOP);
        ::waitpid(peer_, nullptr, 0);
    }
    if (word_ != nullptr) {
        ::munmap(word_, PAGE);
    }
}

double MechanismPingPong::roundTrip(int count) {
    turn::Side host(*word_);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        host.handOver(PEER);
        host.await(PEER);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

} // namespace benchtable
