#include "platform/PumpMessages.h"

#include <cstdint>

#include <QCoreApplication>

#include "platform/Clock.h"

namespace platform {
namespace {

thread_local bool t_dispatched = false;
thread_local std::int64_t t_lastDispatchMs = 0;

}  // namespace

void PumpMessages() {
    t_dispatched = true;
    t_lastDispatchMs = GetClock().CoarseNowMs();
    QCoreApplication::processEvents();
}

void PumpMessagesWhenDue() {
    if (t_dispatched && GetClock().CoarseNowMs() - t_lastDispatchMs < kPumpIntervalMs) {
        return;
    }
    PumpMessages();
}

}  // namespace platform
