#include <cstdlib>

#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Fonts.h"

// Widget tests run without a display unless one is asked for.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
