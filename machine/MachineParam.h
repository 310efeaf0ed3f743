#ifndef MACHINE_MACHINEPARAM_H
#define MACHINE_MACHINEPARAM_H

// The fields of the per-machine settings record that the machine layer reads so far.
class MachineParam {
public:
    int nSpindle = 0;  // selected spindle unit, index from 0 into the profile's spindle units
};

#endif
