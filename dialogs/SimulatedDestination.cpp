/*
 * Recognises a simulated machine by its runtime type, a null pointer counting as not simulated,
 * and supplies the destination text.
 */
#include "dialogs/SimulatedDestination.h"

#include "app/StringIds.h"
#include "machine/CCGSimBase.h"
#include "platform/StringTable.h"

bool IsSimulatedMachine(const CCGBase* machine) {
    return dynamic_cast<const CCGSimBase*>(machine) != nullptr;
}

QString SimulatedDestination() {
    return platform::LoadString(ids::kSimulationMode);
}
