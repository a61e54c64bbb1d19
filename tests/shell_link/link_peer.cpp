// A stand-in for dbaux built on the same link layer, for the host's tests:
// its commands call the shell's services 2 to 5, show a text, hand back
// results whose pointers leave the area, end the program without a word, or
// never answer. It is started like dbaux.
#include "common/le_bytes.h"
#include "dbaux/data_segment.h"
#include "dbaux/exit_status.h"
#include "dbaux/handover_port.h"
#include "dbaux/link_environment.h"
#include "dbaux/request_loop.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace {

using namespace dbaux;

constexpr std::uint16_t VALUE_BUFFER = data::valueBuffer(0);

std::uint16_t word(Program& p, int n) {
    std::array<std::uint8_t, 2> b{};
    p.link.fetch_arg(n, block::TYPE_INT16, b);
    return le::get16(b, 0);
}

// Stores a 16-bit value as the result in slot 1.
void answer(Program& p, std::uint16_t value) {
    le::put16(p.link.data(), VALUE_BUFFER, value);
    p.link.store_result(1, block::TYPE_INT16, VALUE_BUFFER);
}

void two(Program& p) {
    answer(p, p.link.service_two_words(word(p, 1), word(p, 2)));
}
void none(Program& p) {
    answer(p, p.link.service_no_args());
}
void byteWord(Program& p) {
    answer(p, p.link.service_byte_word(static_cast<std::uint8_t>(word(p, 1)), word(p, 2)));
}
void getByte(Program& p) {
    answer(p, p.link.service_get_byte());
}

void show(Program& p) {
    std::array<std::uint8_t, 80> text{};
    p.link.fetch_arg(1, block::TYPE_STRING, text);
    p.link.putDataText(data_segment_layout::REPORT_TEXT,
                       reinterpret_cast<const char*>(text.data()));
    answer(p, p.link.show_text(data::offsetOf(data_segment_layout::REPORT_TEXT)));
}

// Results the host must not follow: a text beyond 1 MiB, a real ending past
// it, and a type that has no value form.
void wild(Program& p) {
    const auto b = p.link.block();
    const std::array<std::array<std::uint16_t, 3>, 3> slots = {{
        {0xFFF0, 0xFFFF, block::TYPE_STRING},
        {0x000E, 0xFFFF, block::TYPE_REAL},
        {VALUE_BUFFER, p.link.dataSegment(), 9},
    }};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        p.link.store_result(static_cast<int>(i + 1), block::TYPE_STRING, VALUE_BUFFER); // counted
        const std::size_t s = block::slotField(i + 1).offset;
        le::put16(b, s, slots[i][0]);
        le::put16(b, s + 2, slots[i][1]);
        le::put8(b, s + 4, static_cast<std::uint8_t>(slots[i][2]));
    }
}

// Ends the process with the status given (0 when none), handing nothing back.
void quit(Program& p) {
    std::_Exit(p.link.get_arg_count() > 0 ? word(p, 1) : 0);
}

// Never answers: waits for a signal that does not come.
void hang(Program&) {
    for (;;) {
        ::pause();
    }
}

// Answers after the milliseconds given.
void nap(Program& p) {
    ::usleep(static_cast<useconds_t>(word(p, 1)) * 1000u);
    answer(p, 0);
}

void initialise(Program& p) {
    p.commands.register_command("two", 0, two);
    p.commands.register_command("none", 1, none);
    p.commands.register_command("byteword", 2, byteWord);
    p.commands.register_command("getbyte", 3, getByte);
    p.commands.register_command("show", 4, show);
    p.commands.register_command("wild", 5, wild);
    p.commands.register_command("quit", 6, quit);
    p.commands.register_command("hang", 7, hang);
    p.commands.register_command("nap", 8, nap);
}

void end(Program&) {}

} // namespace

int main() {
    // Tests that must see the peer gone learn its process id here.
    if (const char* pidFile = std::getenv("J6_PEER_PID_FILE")) {
        if (std::FILE* f = std::fopen(pidFile, "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
            std::fclose(f);
        }
    }
    const char* entry = std::getenv(LINK_VARIABLE);
    const auto env = entry ? parseLinkEnvironment(entry) : std::nullopt;
    const auto shared = env ? mapSharedArea(env->areaFd) : std::nullopt;
    if (!shared || !takeUpLink(shared->page, env->readyFd)) {
        return EXIT_NO_HOST;
    }
    HandoverPort port(shared->page);
    HostLink link(SharedArea(shared->area), port);
    if (!link.locate_host_block(env->psp)) {
        return EXIT_NO_HOST;
    }
    std::memset(link.data().data(), 0, link.data().size());
    Program program{link, initialise, end};
    return runRequestLoop(program);
}
