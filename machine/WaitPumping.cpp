#include "machine/WaitPumping.h"

#include <cstdint>

#include "machine/CCGBase.h"
#include "platform/Clock.h"

namespace {

// Between two looks at the event queue, so that a wait does not spin the processor.
constexpr int kPumpSleepMs = 1;

}  // namespace

int WaitPumping(CCGBase& machine, int milliseconds) {
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    while (clock.NowMs() - start < milliseconds) {
        if (!machine.PumpMessages()) {
            return 0;
        }
        clock.SleepMs(kPumpSleepMs);
    }
    return 1;
}
