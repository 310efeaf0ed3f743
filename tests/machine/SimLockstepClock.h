#ifndef TESTS_MACHINE_SIMLOCKSTEPCLOCK_H
#define TESTS_MACHINE_SIMLOCKSTEPCLOCK_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Clock.h"

// Virtual time shared by the test's thread and the simulated machine's worker, in lockstep.
// The thread that made the clock drives it: its sleeps advance the time. Every other thread is
// paced: its sleep lasts until the time reaches its end. An advance stops at each paced end
// on the way and goes on only once every paced thread due there has run and slept again (or
// ended), so each worker tick happens at its own virtual instant, whole, while the driver
// waits. Installed for the life of the object.
class SimLockstepClock final : public platform::Clock {
public:
    SimLockstepClock();
    ~SimLockstepClock() override;
    SimLockstepClock(const SimLockstepClock&) = delete;
    SimLockstepClock& operator=(const SimLockstepClock&) = delete;

    std::int64_t NowMs() override;
    void SleepMs(int milliseconds) override;

    // Waits (in real time) until the given number of paced threads sleep: a new worker has
    // reached its first sleep.
    void AwaitSleepers(std::size_t count);

    // A paced thread ends: it is no longer waited for.
    void Leave(std::thread::id thread);

private:
    void Advance(int milliseconds);
    bool AllAsleepBeyondNow() const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_now = 1000000;
    std::map<std::thread::id, std::int64_t> m_wakeAt;  // paced threads and their ends
    const std::thread::id m_driver;
    platform::Clock* m_previous;
};

#endif
