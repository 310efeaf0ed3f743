#ifndef PLATFORM_PUMPMESSAGES_H
#define PLATFORM_PUMPMESSAGES_H

namespace platform {

// Dispatches the events waiting for this thread (timers, posted events, input) and returns.
// Waits inside machine operations call it so that the panel, its timers and dialogs keep
// running meanwhile.
void PumpMessages();

}  // namespace platform

#endif
