#pragma once

#include <QStringList>

class CCG770Sim;
class MachineParam;
class MachineStatus;

// What the connect sequence asks the operator, and the Simulation Panel it shows. The dialogs
// layer implements it with windows; tests script it.
class ConnectionUi {
public:
    virtual ~ConnectionUi() = default;

    // No machine answered: 1 = search again, 2 = give up; simulation tells whether the operator
    // asked for the simulated machine.
    virtual int RunNoMachine(bool& simulation) = 0;
    // Several machines answered: the index of the entry chosen.
    virtual int RunMachineList(const QStringList& entries) = 0;
    // One machine answered: 1 (OK) with the machine ID chosen in the copy's nMachineID; any
    // other result gives up.
    virtual int RunMachineDetected(MachineParam& copy) = 0;
    // A new machine ID was written: the operator restarts the machine.
    virtual void RunMachineIdChanged() = 0;

    // The Simulation Panel on the simulated machine's records, shown.
    virtual void ShowSimulationPanel(MachineParam* settings, MachineStatus* status,
                                     CCG770Sim* machine) = 0;
    // Hidden and holding nothing, before the machine object or the records go.
    virtual void DropSimulationPanel() = 0;
};
