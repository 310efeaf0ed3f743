// What the converter handed to its client in this process: the command texts given to the
// callback and the number of times the host's message pump ran.
#pragma once

#include <string>
#include <vector>

// The commands since the last clear_recording.
const std::vector<std::string>& recorded_commands();
int recorded_pumps();
void clear_recording();

// Makes the recording callback the converter's callback.
void install_recording_callback();
