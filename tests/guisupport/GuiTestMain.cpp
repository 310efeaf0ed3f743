#include <cstdlib>

#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Fonts.h"
#include "tests/guisupport/QtThreadsAtExit.h"

// Fontconfig and D-Bus keep allocations for the life of the process once a window is shown:
// the leak check of the sanitizer build leaves them out (the Xvfb tests' suppressions file
// says the same).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// Widget tests run without a display unless one is asked for.
int main(int argc, char** argv) {
    WaitAtExitForQtThreads();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
