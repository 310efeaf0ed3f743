#pragma once

#include <QString>

class CCGBase;

// The simulated machine stands behind no printer: the dialogs that show the output destination
// name it, with no printer lookup and no "Cannot get driver information.".
bool IsSimulatedMachine(const CCGBase* machine);
// "Simulation Mode", the destination shown for it.
QString SimulatedDestination();
