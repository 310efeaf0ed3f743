#include "dialogs/SimulatedDestination.h"

#include "machine/CCGSimBase.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kSimulationModeId = 507;

}  // namespace

bool IsSimulatedMachine(const CCGBase* machine) {
    return dynamic_cast<const CCGSimBase*>(machine) != nullptr;
}

QString SimulatedDestination() {
    return platform::LoadString(kSimulationModeId);
}
