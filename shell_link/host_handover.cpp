#include "shell_link/host_handover.h"

#include "common/le_bytes.h"
#include "common/life_word.h"
#include "shell_link/host_layout.h"

#include <atomic>
#include <cstring>

namespace j6host {

HostHandover::HostHandover(std::span<std::uint8_t> page)
    : page_(page), turn_(*reinterpret_cast<turn::Word*>(page.data() + page_layout::TURN.offset)) {}

turn::Word& HostHandover::turnWord() {
    // The page is mapped at a page boundary: the word is aligned.
    return *reinterpret_cast<turn::Word*>(page_.data() + page_layout::TURN.offset);
}

turn::Word& HostHandover::lifeWord() {
    return *reinterpret_cast<turn::Word*>(page_.data() + page_layout::LIFE.offset);
}

void HostHandover::prepareStart() {
    std::memset(page_.data(), 0, page_.size());
    std::atomic_ref<turn::Word>(lifeWord()).store(0, std::memory_order_relaxed);
    std::atomic_ref<turn::Word>(turnWord()).store(page::DBAUX_RUNS, std::memory_order_release);
}

bool HostHandover::give(std::uint8_t kind, const Words& words) {
    const auto r = page_.subspan(page_layout::HOST_RECORD.offset, message_layout::SIZE);
    le::put8(r, message_layout::KIND, kind);
    le::put8(r, message_layout::ZERO, 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        le::put16(r, message_layout::WORDS.offset + 2 * i, words[i]);
    }
    return turn::owner(turn_.handOver(page::DBAUX_RUNS)) == page::HOST_RUNS;
}

Handed HostHandover::record(std::uint32_t turnValue) const {
    Handed h;
    h.turn = turnValue;
    if (turn::owner(turnValue) != page::HOST_RUNS) {
        h.what = Handed::What::OUT_OF_TURN;
        return h;
    }
    const auto r = page_.subspan(page_layout::DBAUX_RECORD.offset, message_layout::SIZE);
    h.kind = le::get8(r, message_layout::KIND);
    for (std::size_t i = 0; i < h.words.size(); ++i) {
        h.words[i] = le::get16(r, message_layout::WORDS.offset + 2 * i);
    }
    return h;
}

Handed HostHandover::take(pid_t dbaux, std::optional<turn::Deadline> deadline) {
    for (;;) {
        const std::optional<turn::Watch> watch =
            life::watchLife(lifeWord(), static_cast<turn::Word>(dbaux));
        if (!watch) {
            // A dbaux that handed over its program's end and then ended is
            // not dead to this request.
            const turn::Word v = std::atomic_ref<turn::Word>(turnWord()).load();
            if (turn::owner(v) == page::HOST_RUNS) {
                return record(v);
            }
            Handed h;
            h.what = Handed::What::DIED;
            h.turn = v;
            return h;
        }
        const turn::Awaited a = turn_.await(page::DBAUX_RUNS, &*watch, deadline);
        switch (a.how) {
        case turn::Woke::CHANGED:
            if (turn::owner(a.value) != page::HOST_RUNS && !alive(dbaux)) {
                continue; // a dead dbaux is reported as such, whatever the word holds
            }
            return record(a.value);
        case turn::Woke::WATCH_CHANGED:
            continue;
        case turn::Woke::TIMED_OUT: {
            Handed h;
            h.what = Handed::What::TIMED_OUT;
            h.turn = a.value;
            return h;
        }
        }
    }
}

bool HostHandover::alive(pid_t dbaux) {
    const turn::Word v = std::atomic_ref<turn::Word>(lifeWord()).load(std::memory_order_acquire);
    return (v & (life::ID_MASK | life::OWNER_DIED)) ==
           (static_cast<turn::Word>(dbaux) & life::ID_MASK);
}

} // namespace j6host
