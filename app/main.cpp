/*
 * Builds the application and what it depends on, runs the Qt event loop and shuts down in reverse.
 */
#include <QApplication>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "dialogs/DialogConnectionUi.h"
#include "dialogs/DialogMachineUi.h"
#include "platform/Fonts.h"
#include "platform/LogindPower.h"
#include "platform/system_printer_list.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    platform::LogindPower power;
    platform::SystemPrinterList printers;
    // Outlives the document, which hides the Simulation Panel when it goes.
    DialogConnectionUi connectionUi;
    CCorvaneApp app(SystemEnvironment(), power,
                    std::make_unique<CCorvaneDoc>(printers, connectionUi));
    DialogMachineUi machineUi(app);
    AppLogWriter logWriter(app);
    // Both hooks point at locals of main, so they are set before InitInstance and cleared only
    // after ExitInstance.
    MachineUi::Set(&machineUi);
    ProcessLogWriter::Set(&logWriter);
    // When InitInstance fails the event loop is skipped, but ExitInstance still runs.
    const int result = app.InitInstance() ? qt.exec() : 0;
    const int exitResult = app.ExitInstance();
    ProcessLogWriter::Set(nullptr);
    MachineUi::Set(nullptr);
    // The loop's nonzero code wins; otherwise ExitInstance's is returned.
    return result != 0 ? result : exitResult;
}
