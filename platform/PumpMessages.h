#ifndef PLATFORM_PUMPMESSAGES_H
#define PLATFORM_PUMPMESSAGES_H

namespace platform {

// The longest a loop that pumps on every pass leaves the panel unserviced.
inline constexpr int kPumpIntervalMs = 10;

// Dispatches the events waiting for this thread (timers, posted events, input) and returns.
// Waits inside machine operations call it so that the panel, its timers and dialogs keep
// running meanwhile.
void PumpMessages();

// PumpMessages when kPumpIntervalMs have passed (by the platform clock) since the last
// dispatch of this thread, else returns at once. For loops that would pump on every record or
// line: dispatching costs far more than converting a line, while a cancel or a quit is still
// seen within the interval.
void PumpMessagesWhenDue();

// How many PumpMessages calls are running on this thread's stack: 0 when no wait of a machine
// operation lies below the caller.
int PumpDepth();

}  // namespace platform

#endif
