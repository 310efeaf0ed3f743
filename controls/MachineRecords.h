#pragma once

class CCGBase;
class MachineParam;
class MachineProfile;
class MachineStatus;

// The records a machine control or dialog works on, and the machine object; none is owned, and
// each must outlive whatever holds it.
struct MachineRecords {
    MachineProfile* profile = nullptr;
    MachineParam* settings = nullptr;
    MachineStatus* status = nullptr;
    CCGBase* machine = nullptr;
};
