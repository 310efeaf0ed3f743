/*
 * Gets the process under umockdev's preload, then runs the tests with a QCoreApplication alive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "usbfs_preload.h"

int main(int argc, char** argv) {
    usbfs::RunUnderUmockdev(argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
