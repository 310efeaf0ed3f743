/*
 * Finds a machine's profile by name and then narrows the settings to what that profile offers. The
 * limits change the settings in place and report nothing to the caller.
 */
#include "app/ProfileLimits.h"

#include <algorithm>

#include "machine/MachineCodes.h"
#include "platform/Folders.h"

namespace {

enum class Selection { IndexFromZero, NumberFromOne };

void LimitUnit(int count, int& useFlag, int& selection, Selection kind) {
    const int units = std::min(count, MachineProfile::kUnits);
    // With three units the highest selection is 2 when counted from zero and 3 when numbered from
    // one. Anything outside becomes 0, which is the first unit in one scheme and none in the
    // other.
    const int highest = kind == Selection::IndexFromZero ? units - 1 : units;
    if (count <= 0) {
        useFlag = 0;
        selection = 0;
    } else if (selection < 0 || selection > highest) {
        selection = 0;
    }
}

}  // namespace

bool FindMachineProfile(const std::string& libraryFolder, const std::string& machineName,
                        MachineProfile& profile, const LogLineSink& log) {
    for (const std::string& path : platform::FindFiles(libraryFolder, "mcn")) {
        MachineProfile candidate;
        // Reading into a candidate leaves the caller's profile untouched by files that fail or do
        // not match.
        if (ReadMachineProfile(candidate, path, log) && candidate.szName == machineName) {
            profile = candidate;
            return true;
        }
    }
    return false;
}

void ApplyProfileLimits(const MachineProfile& profile, MachineParam& settings) {
    LimitUnit(profile.nSpindle, settings.bUseSpindle, settings.nSpindle, Selection::IndexFromZero);
    LimitUnit(profile.nATC, settings.bUseATC, settings.nATC, Selection::NumberFromOne);
    LimitUnit(profile.nRotAxis, settings.bUseRotAxis, settings.nRotAxis, Selection::NumberFromOne);
    // The fallback needs two things: no command-set bit in common, and bit 0 offered by the
    // profile. Otherwise the setting stays as it was.
    if ((profile.dwCommandSet & static_cast<uint32_t>(settings.dwCommandSet)) == 0 &&
        (profile.dwCommandSet & 1u) != 0) {
        settings.dwCommandSet = kNcCommandSet;
    }
}
