/*
 * Supplies the system clock and the atomic pointer through which all callers reach the current
 * one. The pointer starts at the system clock and is never null, so GetClock needs no check.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // The kernel's last tick of the same monotonic clock, read without asking the time source.
    std::int64_t CoarseNowMs() override {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345.
        return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    void SleepMs(int milliseconds) override {
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

Clock& GetClock() {
    return *g_clock.load(std::memory_order_acquire);
}

Clock* SetClock(Clock* clock) {
    // The result is never null and may be the system clock itself, so passing it back later
    // restores the earlier state.
    Clock* previous = g_clock.exchange(clock ? clock : &g_systemClock, std::memory_order_acq_rel);
    return previous;
}

}  // namespace platform
