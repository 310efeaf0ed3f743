/*
 * Runs the tests once the process is under umockdev's preload.
 */
#include <gtest/gtest.h>

#include "usbfs_preload.h"

int main(int argc, char** argv) {
    usbfs::RunUnderUmockdev(argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
