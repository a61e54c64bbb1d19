// The turn word and the life word between two sides that share memory: the
// hand-over wakes a sleeping waiter, a wait ends on the turn, on the
// watched word or at the deadline, and the death of a process that holds a
// life word wakes whoever sleeps on it, however it died.
#include "common/life_word.h"
#include "common/turn_word.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using turn::Woke;
using turn::Word;

constexpr Word kMine = 1;
constexpr Word kTheirs = 2;

// A page that a forked child shares.
struct SharedPage {
    SharedPage() {
        void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(p, MAP_FAILED);
        words = static_cast<Word*>(p);
    }
    ~SharedPage() { ::munmap(words, 4096); }
    Word load(std::size_t i) { return std::atomic_ref<Word>(words[i]).load(); }
    Word* words;
};

// Waits (a bounded while) until the word holds the value.
bool becomes(Word& word, Word value) {
    for (int i = 0; i < 10000; ++i) {
        if (std::atomic_ref<Word>(word).load() == value) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(TurnWord, AWaitEndsAtOnceOnAnyValueButTheOneItWaitsOn) {
    SharedPage page;
    for (const Word v :
         {kMine, kMine | turn::kSleeping, Word{0}, Word{0x77}, kTheirs | 0x200, kTheirs | 0x8000}) {
        page.words[0] = v;
        const turn::Awaited a = turn::Side(page.words[0]).await(kTheirs, nullptr, std::nullopt, 0);
        EXPECT_EQ(a.how, Woke::Changed) << v;
        EXPECT_EQ(a.value, v);
    }
}

TEST(TurnWord, AHandOverWakesAWaiterAsleepOnTheWord) {
    SharedPage page;
    page.words[0] = kTheirs;
    const pid_t child = ::fork();
    if (child == 0) {
        // Sleeps at once; exits 0 only when woken with the turn.
        const turn::Awaited a = turn::Side(page.words[0]).await(kTheirs, nullptr, std::nullopt, 0);
        ::_exit(a.how == Woke::Changed && turn::owner(a.value) == kMine ? 0 : 1);
    }
    ASSERT_TRUE(becomes(page.words[0], kTheirs | turn::kSleeping)) << "the waiter never slept";
    EXPECT_EQ(turn::Side(page.words[0]).handOver(kMine), kTheirs | turn::kSleeping);
    int ws = 0;
    ASSERT_EQ(::waitpid(child, &ws, 0), child);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    EXPECT_EQ(turn::owner(page.load(0)), kMine);
}

TEST(TurnWord, AWaitEndsAtItsDeadlineOrWhenTheWatchedWordChanges) {
    SharedPage page;
    page.words[0] = kTheirs;
    const turn::Awaited late =
        turn::Side(page.words[0]).await(kTheirs, nullptr, std::chrono::steady_clock::now(), 10);
    EXPECT_EQ(late.how, Woke::TimedOut);
    EXPECT_EQ(late.value, kTheirs | turn::kSleeping);

    page.words[1] = 5;
    const pid_t child = ::fork();
    if (child == 0) {
        const turn::Watch watch{&page.words[1], 5};
        const turn::Awaited a = turn::Side(page.words[0]).await(kTheirs, &watch, std::nullopt, 0);
        ::_exit(a.how == Woke::WatchChanged ? 0 : 1);
    }
    ASSERT_TRUE(becomes(page.words[0], kTheirs | turn::kSleeping));
    std::atomic_ref<Word>(page.words[1]).store(6);
    ::syscall(SYS_futex, &page.words[1], FUTEX_WAKE, 1, nullptr, nullptr, 0);
    int ws = 0;
    ASSERT_EQ(::waitpid(child, &ws, 0), child);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
}

TEST(TurnWord, TheCpuOfTheLastHandOverDoesNotMakeItSomeoneElsesTurn) {
    SharedPage page;
    page.words[0] = kTheirs | (7u << turn::kCpuShift);
    const turn::Awaited a =
        turn::Side(page.words[0]).await(kTheirs, nullptr, std::chrono::steady_clock::now(), 10);
    EXPECT_EQ(a.how, Woke::TimedOut);
    EXPECT_EQ(a.value, kTheirs | turn::kSleeping | (7u << turn::kCpuShift));
}

// Pinned to one CPU, this side learns from a hand-over that the other side
// ran on its own CPU; waiting then, it must not spin (here the spin would
// last far longer than the test): the other side could not run meanwhile.
TEST(TurnWord, AWaiterWhosePeerRanOnItsOwnCpuSleepsWithoutSpinning) {
    cpu_set_t before, one;
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    const int cpu = ::sched_getcpu();
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    SharedPage page;
    turn::Side side(page.words[0]);
    page.words[0] = kMine | (static_cast<Word>(cpu + 1) << turn::kCpuShift);
    ASSERT_EQ(side.await(kTheirs).how, Woke::Changed);
    side.handOver(kTheirs);
    const auto start = std::chrono::steady_clock::now();
    const turn::Awaited a =
        side.await(kTheirs, nullptr, std::chrono::steady_clock::now(), 2'000'000'000);
    EXPECT_EQ(a.how, Woke::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::sched_setaffinity(0, sizeof before, &before);
}

// The child holds the life word and either exits or is killed; the parent
// sleeps on the turn word with the life word watched and must wake.
TEST(LifeWord, TheEndOfItsProcessWakesAWatcherWhetherItExitsOrIsKilled) {
    for (const bool killed : {false, true}) {
        SharedPage page;
        page.words[0] = kTheirs;
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            if (!life::registerLifeWord(page.words[16])) {
                ::_exit(2);
            }
            char c;
            // Until the parent has gone to sleep and closes its end.
            [[maybe_unused]] const ssize_t n = ::read(go[0], &c, 1);
            ::_exit(0);
        }
        ::close(go[0]);
        ASSERT_TRUE(becomes(page.words[16], static_cast<Word>(child)));
        const std::optional<turn::Watch> watch = life::watchLife(page.words[16], child);
        ASSERT_TRUE(watch.has_value());
        EXPECT_EQ(page.load(16), static_cast<Word>(child) | life::kWaiters);
        std::thread ender([&] {
            becomes(page.words[0], kTheirs | turn::kSleeping);
            if (killed) {
                ::kill(child, SIGKILL);
            } else {
                ::close(go[1]);
            }
        });
        const turn::Awaited a = turn::Side(page.words[0]).await(kTheirs, &*watch, std::nullopt, 0);
        ender.join();
        EXPECT_EQ(a.how, Woke::WatchChanged) << (killed ? "killed" : "terminated");
        EXPECT_NE(page.load(16) & life::kOwnerDied, 0u);
        EXPECT_FALSE(life::watchLife(page.words[16], child).has_value());
        if (killed) {
            ::close(go[1]);
        }
        ::waitpid(child, nullptr, 0);
    }
}

TEST(LifeWord, AWordThatDoesNotHoldTheIdIsNoLife) {
    Word word = 0;
    EXPECT_FALSE(life::watchLife(word, 1234).has_value()) << "not yet taken up";
    word = 1234 | life::kOwnerDied | life::kWaiters;
    EXPECT_FALSE(life::watchLife(word, 1234).has_value()) << "died";
    word = 4321;
    EXPECT_FALSE(life::watchLife(word, 1234).has_value()) << "someone else";
}

} // namespace
