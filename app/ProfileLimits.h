#pragma once

#include <string>

#include "app/MachineProfileFile.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"

// Reads the machine-library files of the folder (*.mcn, in name order) and copies into profile the
// first whose szName equals machineName exactly. False when none does; profile then keeps what it
// held and the caller tells the operator ("%s was not found." with "Machine library").
bool FindMachineProfile(const std::string& libraryFolder, const std::string& machineName,
                        MachineProfile& profile, const LogLineSink& log = {});

// Keeps the settings' unit selections and command set within what the profile offers. The spindle
// selection is an index from 0 and stays below the count; the rotary-axis and tool-changer
// selections are numbers from 1 (0 = none) and stay at or below it.
void ApplyProfileLimits(const MachineProfile& profile, MachineParam& settings);
