#include <QApplication>

#include "app/AppMachineUi.h"
#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "platform/Fonts.h"
#include "platform/LogindPower.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    platform::LogindPower power;
    CCorvaneApp app(SystemEnvironment(), power, std::make_unique<CDocumentBase>());
    AppMachineUi machineUi(app);
    AppLogWriter logWriter(app);
    MachineUi::Set(&machineUi);
    ProcessLogWriter::Set(&logWriter);
    const int result = app.InitInstance() ? qt.exec() : 0;
    const int exitResult = app.ExitInstance();
    ProcessLogWriter::Set(nullptr);
    MachineUi::Set(nullptr);
    return result != 0 ? result : exitResult;
}
