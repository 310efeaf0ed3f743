#pragma once

#include <functional>
#include <string>

#include "machine/MachineProfile.h"

// Receives one line for the process log; empty when nothing is to be logged.
using LogLineSink = std::function<void(const std::string& line)>;

// Reads one machine-library file (*.mcn) into profile; units beyond the counts keep their values.
// A range whose minimum exceeds its maximum, or a resolution or speed step not above 0, is
// replaced by the constructor's value and reported to the log. False when the file cannot be read.
bool ReadMachineProfile(MachineProfile& profile, const std::string& path,
                        const LogLineSink& log = {});
