#pragma once

#include "app/ProfileStore.h"
#include "machine/MachineParam.h"

// Reading and writing the settings record: "Corvane.ini" of the machine's folder, or the
// application profile when the location holds no path.

// Reading a missing file (or an empty path) gives every default. False when the file exists but
// cannot be read; the record is then left as it was.
bool ReadMachineParam(MachineParam& param, const ProfileLocation& location);
// False when the file cannot be written or a value was refused (a line break in a string); the
// other keys are written all the same, in one atomic replacement of the file.
bool WriteMachineParam(const MachineParam& param, const ProfileLocation& location);

bool ReadPositions(MachineParam& param, const ProfileLocation& location);
bool WritePositions(const MachineParam& param, const ProfileLocation& location);
// n from 1; a number outside the sections is refused.
bool ReadStockParam(MachineParam& param, const ProfileLocation& location, int n);
bool WriteStockParam(const MachineParam& param, const ProfileLocation& location, int n);
bool ReadToolComp(MachineParam& param, const ProfileLocation& location, int n);
bool WriteToolComp(const MachineParam& param, const ProfileLocation& location, int n);
