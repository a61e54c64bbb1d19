// Two processors for the two sides of every hand-over the link rows time,
// so that the round trips and their yardsticks all cross between the same
// two: where the system puts two processes (the same core, two cores, two
// threads of one core) changes a hand-over's cost many times over.
#pragma once

#include <sched.h>
#include <sys/types.h>

namespace benchtable {

class CpuPair {
  public:
    // Pins this process to the processor it runs on and picks another one
    // this process may use for the other side; none when there is no second.
    CpuPair();
    // Gives this process back the processors it had.
    ~CpuPair();
    CpuPair(const CpuPair&) = delete;
    CpuPair& operator=(const CpuPair&) = delete;

    bool pinned() const { return other_ >= 0; }
    int host() const { return host_; }
    int other() const { return other_; }

    // Pins process pid (0: the calling one) to the other processor.
    bool pinToOther(pid_t pid) const;

  private:
    cpu_set_t saved_;
    int host_ = -1;
    int other_ = -1;
};

} // namespace benchtable
