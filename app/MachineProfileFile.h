#pragma once

#include <functional>
#include <string>

#include "app/ProfileStore.h"
#include "machine/MachineProfile.h"

// Reads one machine-library file (*.mcn) into profile; units beyond the counts keep their values.
// A value that is not a number, a range whose minimum exceeds its maximum, or a value outside
// what any machine could have, takes the default of a missing key and is reported to the log
// (the process log when none is given). False when the file cannot be read.
bool ReadMachineProfile(MachineProfile& profile, const std::string& path,
                        const LogLineSink& log = {});
