#pragma once

namespace usbfs {

// umockdev's preload shows the mocked sysfs and /dev to the whole process (libusb, libudev and
// all). A test program started without it starts itself again with it; returns only when it
// already runs under it.
void RunUnderUmockdev(char** argv);

}  // namespace usbfs
