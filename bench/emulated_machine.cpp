/*
 * Sets up an emulated printer, connects the machine object to it, and writes NC test jobs.
 */
#include "emulated_machine.h"

#include <unistd.h>

#include <fstream>

#include "kt316emu.h"

EmulatedMachine::EmulatedMachine(const std::string& name)
    : printer(name + " " + std::to_string(::getpid())) {
    kt316emu_reset();
    // The printer is registered before OpenDevice looks it up by the same name.
    kt316emu_add_printer(printer.c_str(), 3, KT316EMU_MODE_NORMAL);
    devIo.LoadDeviceLibrary(QStringLiteral(KT316EMU_LIBRARY_PATH));
    devIo.OpenDevice(QString::fromStdString(printer));
    ok = machine.Initialize(QString::fromStdString(printer), &profile, &settings, &status,
                            &devIo) == 0;
}

EmulatedMachine::~EmulatedMachine() {
    // The machine was given a pointer to devIo, so it finishes before the device closes.
    machine.Finalize();
    devIo.CloseDevice();
}

void WriteNcJob(const QString& path, int lines) {
    std::ofstream nc(path.toStdString(), std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        // X repeats every 1000 lines: line index 1234 gives X234.125.
        nc << "G01 X" << i % 1000 << ".125 Y-6.789 F600\n";
    }
}
