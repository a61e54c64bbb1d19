/*
 * Pins the calling process to its current processor and chooses a second from its affinity mask,
 * leaving host_ and other_ at -1 if that cannot be done, so that the destructor restores the mask
 * only after a successful pin.
 */
#include "bench/table/cpu_pair.h"

#include <vector>

namespace benchtable {

namespace {

bool pin(pid_t pid, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(pid, sizeof set, &set) == 0;
}

} // namespace

CpuPair::CpuPair() {
    CPU_ZERO(&saved_);
    if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0) {
        return;
    }
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved_)) {
            allowed.push_back(cpu);
        }
    }
    const int current = ::sched_getcpu();
    if (allowed.size() < 2 || current < 0 || !pin(0, current)) {
        return;
    }
    host_ = current;
    // Half the list away: on most machines a processor of another core.
    std::size_t at = 0;
    while (allowed[at] != current) {
        ++at;
    }
    // With 8 allowed and the current one at index 6, (6 + 4) % 8 picks index 2. With two or more
    // allowed, the step never lands back on the current one.
    other_ = allowed[(at + allowed.size() / 2) % allowed.size()];
}

CpuPair::~CpuPair() {
    if (host_ >= 0) {
        ::sched_setaffinity(0, sizeof saved_, &saved_);
    }
}

bool CpuPair::pinToOther(pid_t pid) const {
    return other_ >= 0 && pin(pid, other_);
}

} // namespace benchtable
