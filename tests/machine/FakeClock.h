#ifndef TESTS_MACHINE_FAKECLOCK_H
#define TESTS_MACHINE_FAKECLOCK_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Clock.h"

// Virtual time: sleeping advances it at once. Installed for the life of the object. Actions
// set with At run on the sleeping thread once the time reaches them, in their order, so a
// test can change the world in the middle of a wait.
class FakeClock final : public platform::Clock {
public:
    FakeClock() : m_previous(platform::SetClock(this)) {}
    ~FakeClock() override { platform::SetClock(m_previous); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t NowMs() override { return m_now.load(); }
    // Code that reads the coarse clock on every record or line sees time pass by the step at
    // each read (none unless set): a stand-in for the time the work itself takes.
    std::int64_t CoarseNowMs() override {
        const int step = m_coarseReadStepMs.load();
        if (step == 0) {
            return m_now.load();
        }
        m_now += step;
        RunDueActions();
        return m_now.load();
    }
    void SetCoarseReadStep(int milliseconds) { m_coarseReadStepMs = milliseconds; }
    void SleepMs(int milliseconds) override {
        m_now += milliseconds;
        RunDueActions();
    }

    // Runs the action when the time has advanced by afterMs from now.
    void At(std::int64_t afterMs, std::function<void()> action) {
        std::lock_guard lock(m_mutex);
        m_actions.emplace(m_now.load() + afterMs, std::move(action));
    }

private:
    void RunDueActions() {
        for (;;) {
            std::function<void()> action;
            {
                std::lock_guard lock(m_mutex);
                const auto first = m_actions.begin();
                if (first == m_actions.end() || first->first > m_now.load()) {
                    return;
                }
                action = std::move(first->second);
                m_actions.erase(first);
            }
            action();
        }
    }

    std::atomic<std::int64_t> m_now{1000000};
    std::atomic<int> m_coarseReadStepMs{0};
    std::mutex m_mutex;
    std::multimap<std::int64_t, std::function<void()>> m_actions;
    platform::Clock* m_previous;
};

#endif
