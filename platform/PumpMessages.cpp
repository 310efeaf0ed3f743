#include "platform/PumpMessages.h"

#include <cstdint>

#include <QCoreApplication>

#include "platform/Clock.h"

namespace platform {
namespace {

thread_local bool t_dispatched = false;
thread_local std::int64_t t_lastDispatchMs = 0;
thread_local int t_depth = 0;

}  // namespace

void PumpMessages() {
    t_dispatched = true;
    t_lastDispatchMs = GetClock().CoarseNowMs();
    ++t_depth;
    QCoreApplication::processEvents();
    --t_depth;
}

int PumpDepth() {
    return t_depth;
}

// A clock that reads earlier than the last dispatch is another clock (a test's virtual one
// installed meanwhile): due at once.
void PumpMessagesWhenDue() {
    const std::int64_t sinceDispatch = GetClock().CoarseNowMs() - t_lastDispatchMs;
    if (t_dispatched && sinceDispatch >= 0 && sinceDispatch < kPumpIntervalMs) {
        return;
    }
    PumpMessages();
}

}  // namespace platform
