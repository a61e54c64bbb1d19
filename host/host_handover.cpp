/*
 * Passes the turn between the host and dbaux through one shared page. give() fills the host's
 * record before it moves the turn word; take() then waits on the turn word and the life word
 * together and reports what ended the wait as a Handed. prepareStart() has to come before dbaux
 * starts, since it wipes both words.
 */
#include "host/host_handover.h"

#include "common/le_bytes.h"
#include "common/life_word.h"
#include "host/host_layout.h"

#include <atomic>
#include <cstring>

namespace j6host {

HostHandover::HostHandover(std::span<std::uint8_t> page)
    : m_page(page), m_turn(*reinterpret_cast<turn::Word*>(page.data() + page::kTurn)) {}

turn::Word& HostHandover::turnWord() {
    // The page is mapped at a page boundary: the word is aligned.
    return *reinterpret_cast<turn::Word*>(m_page.data() + page::kTurn);
}

turn::Word& HostHandover::lifeWord() {
    return *reinterpret_cast<turn::Word*>(m_page.data() + page::kLife);
}

void HostHandover::prepareStart() {
    std::memset(m_page.data(), 0, m_page.size());
    std::atomic_ref<turn::Word>(lifeWord()).store(0, std::memory_order_relaxed);
    // Stored last and with release order, so a reader that acquires this value also sees the
    // cleared page.
    std::atomic_ref<turn::Word>(turnWord()).store(page::kDbauxRuns, std::memory_order_release);
}

bool HostHandover::give(std::uint8_t kind, const Words& words) {
    const auto r = m_page.subspan(page::kHostRecord, message::kSize);
    le::put8(r, 0, kind);
    le::put8(r, 1, 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        le::put16(r, message::kWords + 2 * i, words[i]);
    }
    // When this yields false, the record is already written and the turn word already moved: the
    // result only tells who owned the turn before.
    return turn::owner(m_turn.handOver(page::kDbauxRuns)) == page::kHostRuns;
}

Handed HostHandover::record(std::uint32_t turnValue) const {
    Handed h;
    h.turn = turnValue;
    if (turn::owner(turnValue) != page::kHostRuns) {
        // kind and words stay 0 here; only turn carries information.
        h.what = Handed::What::OutOfTurn;
        return h;
    }
    const auto r = m_page.subspan(page::kDbauxRecord, message::kSize);
    h.kind = le::get8(r, 0);
    for (std::size_t i = 0; i < h.words.size(); ++i) {
        h.words[i] = le::get16(r, message::kWords + 2 * i);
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
            if (turn::owner(v) == page::kHostRuns) {
                return record(v);
            }
            Handed h;
            h.what = Handed::What::Died;
            h.turn = v;
            return h;
        }
        // A changed life word only loops back, and the check above then decides between a last
        // record and a death. Each pass hands on the same deadline.
        const turn::Awaited a = m_turn.await(page::kDbauxRuns, &*watch, deadline);
        switch (a.how) {
        case turn::Woke::Changed:
            if (turn::owner(a.value) != page::kHostRuns && !alive(dbaux)) {
                continue; // a dead dbaux is reported as such, whatever the word holds
            }
            return record(a.value);
        case turn::Woke::WatchChanged:
            continue;
        case turn::Woke::TimedOut: {
            Handed h;
            h.what = Handed::What::TimedOut;
            h.turn = a.value;
            return h;
        }
        }
    }
}

bool HostHandover::alive(pid_t dbaux) {
    const turn::Word v = std::atomic_ref<turn::Word>(lifeWord()).load(std::memory_order_acquire);
    // The died bit stays in the mask, so an id with that bit set compares unequal, as does the 0
    // left by prepareStart().
    return (v & (life::kIdMask | life::kOwnerDied)) ==
           (static_cast<turn::Word>(dbaux) & life::kIdMask);
}

} // namespace j6host
