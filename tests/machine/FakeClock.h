#ifndef TESTS_MACHINE_FAKECLOCK_H
#define TESTS_MACHINE_FAKECLOCK_H

#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

// Virtual time: sleeping advances it at once. Installed for the life of the object.
class FakeClock final : public platform::Clock {
public:
    FakeClock() : m_previous(platform::SetClock(this)) {}
    ~FakeClock() override { platform::SetClock(m_previous); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(int milliseconds) override { m_now += milliseconds; }

private:
    std::atomic<std::int64_t> m_now{1000000};
    platform::Clock* m_previous;
};

#endif
