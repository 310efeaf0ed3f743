#include "recording_callback.h"

#include "tolvex.h"

namespace {

std::vector<std::string> commands;
int pumps = 0;

void record_command(const char* command) {
    commands.emplace_back(command);
}

}  // namespace

// The host's pump, found by the library when it is loaded.
extern "C" __attribute__((visibility("default"))) void tolvex_host_pump_message(void) {
    ++pumps;
}

const std::vector<std::string>& recorded_commands() {
    return commands;
}

int recorded_pumps() {
    return pumps;
}

void clear_recording() {
    commands.clear();
    pumps = 0;
}

void install_recording_callback() {
    TOLVEX_SetCallback(&record_command);
}
