#include "converter/tolvex.h"
#include "platform/PumpMessages.h"

// The converter dispatches the events waiting for the program after every command it emits,
// through this export of the program, so the panel keeps running during a long conversion.
extern "C" __attribute__((visibility("default"))) void tolvex_host_pump_message(void) {
    platform::PumpMessages();
}
