#pragma once

#include <libusb.h>

namespace kestrix {

// libusb's results as errno values, the last-error form of the library's calls.
int ErrnoFromLibusb(int error);
int ErrnoFromTransferStatus(libusb_transfer_status status);

}  // namespace kestrix
