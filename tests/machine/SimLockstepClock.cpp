/*
 * Keeps the virtual time and each paced thread's wake time under one mutex, with one condition
 * variable signalling both ways. A paced sleep records its end and blocks; an advance moves the
 * time to the earliest end, then waits until no recorded end is due. A thread's exit erases its
 * entry, which releases a waiting driver.
 */
#include "tests/machine/SimLockstepClock.h"

#include <algorithm>

namespace {

// Takes a paced thread off the clock when the thread ends.
struct PacedThread {
    SimLockstepClock* clock = nullptr;
    ~PacedThread() {
        if (clock) {
            clock->Leave(std::this_thread::get_id());
        }
    }
};

// Destroyed at thread exit, so the clock must outlive every thread that slept on it.
thread_local PacedThread t_paced;

}  // namespace

SimLockstepClock::SimLockstepClock()
    : m_driver(std::this_thread::get_id()), m_previous(platform::SetClock(this)) {}

SimLockstepClock::~SimLockstepClock() {
    platform::SetClock(m_previous);
}

std::int64_t SimLockstepClock::NowMs() {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void SimLockstepClock::SleepMs(int milliseconds) {
    if (std::this_thread::get_id() == m_driver) {
        Advance(milliseconds);
        return;
    }
    t_paced.clock = this;
    std::unique_lock lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    const std::int64_t end = m_now + std::max(milliseconds, 1);
    // Overwriting the due entry tells Advance that this thread's tick is finished.
    m_wakeAt[self] = end;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_now >= end; });
}

void SimLockstepClock::Leave(std::thread::id thread) {
    std::lock_guard lock(m_mutex);
    m_wakeAt.erase(thread);
    m_changed.notify_all();
}

void SimLockstepClock::AwaitSleepers(std::size_t count) {
    std::unique_lock lock(m_mutex);
    // The count matters because an empty map also passes AllAsleepBeyondNow.
    m_changed.wait(lock, [&] { return m_wakeAt.size() >= count && AllAsleepBeyondNow(); });
}

bool SimLockstepClock::AllAsleepBeyondNow() const {
    return std::all_of(m_wakeAt.begin(), m_wakeAt.end(),
                       [this](const auto& entry) { return entry.second > m_now; });
}

void SimLockstepClock::Advance(int milliseconds) {
    std::unique_lock lock(m_mutex);
    const std::int64_t until = m_now + std::max(milliseconds, 0);
    while (true) {
        // Advancing 25 from 1000 with a 10 ms sleeper due at 1010 stops at 1010, 1020 and 1025.
        std::int64_t next = until;
        for (const auto& entry : m_wakeAt) {
            next = std::min(next, entry.second);
        }
        m_now = std::max(m_now, next);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return AllAsleepBeyondNow(); });
        if (m_now >= until) {
            return;
        }
    }
}
