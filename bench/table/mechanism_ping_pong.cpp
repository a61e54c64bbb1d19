#include "bench/table/mechanism_ping_pong.h"

#include "dbaux/link/link_channel.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchtable {

namespace ch = dbaux::channel;

MechanismPingPong::MechanismPingPong() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    const pid_t parent = ::getpid();
    peer_ = ::fork();
    if (peer_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ends[0]);
        if (::getppid() != parent) {
            ::_exit(0);
        }
        // Answers every resume with a return call, as dbaux ends a request.
        ch::Message message;
        while (ch::receiveMessage(ends[1], message) == ch::Received::Message) {
            ch::Message answer;
            answer.kind = ch::kReturnCall;
            if (!ch::sendMessage(ends[1], answer)) {
                break;
            }
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    channel_ = ends[0];
}

MechanismPingPong::~MechanismPingPong() {
    if (channel_ >= 0) {
        ::close(channel_); // the peer's receive ends
    }
    if (peer_ > 0) {
        ::waitpid(peer_, nullptr, 0);
    }
}

double MechanismPingPong::roundTrip(int count) {
    ch::Message resume;
    resume.kind = ch::kResume;
    ch::Message answer;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (!ch::sendMessage(channel_, resume) ||
            ch::receiveMessage(channel_, answer) != ch::Received::Message) {
            return 0;
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

} // namespace benchtable
