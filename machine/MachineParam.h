#ifndef MACHINE_MACHINEPARAM_H
#define MACHINE_MACHINEPARAM_H

// The fields of the per-machine settings record that the machine layer reads so far.
class MachineParam {
public:
    int dwCommandSet = 0;    // command set in force: 0 = native TQL-1, 1 = NC code
    int eCoordSys = 1;       // coordinate system shown on the panel
    int nSpindle = 0;        // selected spindle unit, index from 0 into the profile's spindle units
    int nOvrCutSpeed = 100;  // cutting-feed override, percent
    int nOvrMoveSpeed = 100;   // movement-speed override, percent
    int nOvrSpindleRev = 100;  // spindle-speed override, percent
};

#endif
