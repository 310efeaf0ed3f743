/*
 * Builds the application's objects, runs the Qt event loop and takes everything down again. The
 * user-interface hooks are set before InitInstance and cleared after ExitInstance, so both can use
 * them. The locals are destroyed in reverse order, so whatever another object refers to is
 * declared before it.
 */
#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CMainFrame.h"
#include "app/StringIds.h"
#include "dialogs/DialogConnectionUi.h"
#include "dialogs/DialogPanelUi.h"
#include "platform/Fonts.h"
#include "platform/GuiStart.h"
#include "platform/LogindPower.h"
#include "platform/StringTable.h"
#include "platform/TerminationSignals.h"
#include "platform/printers/system_printer_list.h"
#include "shell/DialogMachineUi.h"
#include "shell/DocumentCommands.h"

int main(int argc, char** argv) {
    const std::unique_ptr<QApplication> qt =
        platform::MakeGuiApplication(argc, argv, platform::LoadString(ids::kNoDisplay));
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    platform::LogindPower power;
    platform::SystemPrinterList printers;
    // Outlives the document, which hides the Simulation Panel when it goes.
    DialogConnectionUi connectionUi;
    DialogPanelUi panelUi;
    auto document = std::make_unique<CCorvaneDoc>(printers, connectionUi);
    // The commands keep a reference to the document. It stays valid when the unique_ptr moves into
    // the application, because the document itself does not move.
    CDocumentCommands commands(*document);
    CCorvaneApp app(SystemEnvironment(), power, std::move(document));
    platform::TerminationSignals endSignals;
    QObject::connect(&endSignals, &platform::TerminationSignals::Received,
                     [&app] { app.EndSession(); });
    endSignals.Install();
    DialogMachineUi machineUi(app);
    AppLogWriter logWriter(app);
    MachineUi::Set(&machineUi);
    ProcessLogWriter::Set(&logWriter);
    PanelUi::Set(&panelUi);
    int result = 0;
    if (app.InitInstance()) {
        commands.Register(app.MainFrame()->Router());
        result = qt->exec();
    }
    // Runs even when InitInstance failed and the event loop was never entered.
    const int exitResult = app.ExitInstance();
    PanelUi::Set(nullptr);
    ProcessLogWriter::Set(nullptr);
    MachineUi::Set(nullptr);
    // A non-zero code from the event loop wins; with 0 from the loop, the exit result is returned.
    return result != 0 ? result : exitResult;
}
