#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <cstdint>

namespace platform {

// The time source of every wait and fixed sleep. Tests install a clock of their own so that
// waits run in virtual time; the system clock is used otherwise.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a steady clock; only differences are meaningful.
    virtual std::int64_t NowMs() = 0;
    // The same clock read cheaply, possibly a few milliseconds behind NowMs: for code that
    // looks at the time on every record or line it handles.
    virtual std::int64_t CoarseNowMs() { return NowMs(); }
    // Blocks the calling thread (no events are dispatched).
    virtual void SleepMs(int milliseconds) = 0;
};

// The clock in use. Safe to call from any thread.
Clock& GetClock();

// Installs a clock (null: the system clock again) and returns the one it replaces. Install
// before the threads that use it start and keep it alive while it is installed.
Clock* SetClock(Clock* clock);

}  // namespace platform

#endif
