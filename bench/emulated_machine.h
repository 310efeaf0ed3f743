// The emulated machine of the output benchmarks, connected and initialised as the program
// connects it (the converter is found beside the program by its bare name), and the NC job
// they stream or export.
#pragma once

#include <string>

#include <QString>

#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

struct EmulatedMachine {
    // The printer is named after the benchmark and the process, so that runs do not meet.
    explicit EmulatedMachine(const std::string& name);
    ~EmulatedMachine();
    EmulatedMachine(const EmulatedMachine&) = delete;
    EmulatedMachine& operator=(const EmulatedMachine&) = delete;

    std::string printer;
    MachineProfile profile;
    MachineParam settings;
    MachineStatus status;
    CDevIoLib devIo;
    CCG770 machine;
    bool ok = false;  // the machine initialised
};

// Straight moves that give the feed on every line, LF-ended as a CAM file on Linux is.
void WriteNcJob(const QString& path, int lines);
