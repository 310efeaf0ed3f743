#include "converter/tolvex.h"
#include "platform/PumpMessages.h"

// The converter calls this export of the program after every record it finishes, so the panel
// keeps running during a long conversion; it dispatches only every few milliseconds, since a
// dispatch costs far more than a record.
extern "C" __attribute__((visibility("default"))) void tolvex_host_pump_message(void) {
    platform::PumpMessagesWhenDue();
}
