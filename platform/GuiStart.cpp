/*
 * Creates the QApplication with a temporary message handler in place, so that a fatal Qt message
 * ends the process with one plain line. The handler and its text are shared through file-level
 * variables, because a Qt message handler receives no user data.
 */
#include "platform/GuiStart.h"

#include <cstdlib>

#include "platform/ErrorLine.h"

namespace platform {
namespace {

QString g_noDisplay;
QtMessageHandler g_previous = nullptr;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

[[noreturn]] void EndWithoutDisplay() {
    WriteErrorLine(g_noDisplay);
    // _Exit runs no destructors or exit handlers, which matters while the application object is
    // only half built.
    std::_Exit(1);
}

// Only the plugin's start can be fatal while the application object is made.
void EndOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        EndWithoutDisplay();
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
}

}  // namespace

std::unique_ptr<QApplication> MakeGuiApplication(int& argc, char** argv, const QString& noDisplay) {
    g_noDisplay = noDisplay;
    if (!Named("QT_QPA_PLATFORM") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        EndWithoutDisplay();
    }
    g_previous = qInstallMessageHandler(EndOnFatal);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previous);
    return application;
}

}  // namespace platform
