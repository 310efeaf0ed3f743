/*
 * Translates libusb's return codes and the end states of its transfers into errno values through
 * two switches, with 0 for success in both.
 */
#include "devio/libusb_errors.h"

#include <cerrno>

namespace kestrix {

// Success must be exactly 0 here: a positive result, such as a count, would fall to the default
// and read as EIO. Callers with a count pass it on only when it is negative.
int ErrnoFromLibusb(int error) {
    switch (error) {
        case LIBUSB_SUCCESS:
            return 0;
        case LIBUSB_ERROR_INVALID_PARAM:
            return EINVAL;
        case LIBUSB_ERROR_ACCESS:
            return EACCES;
        case LIBUSB_ERROR_NO_DEVICE:
            return ENODEV;
        case LIBUSB_ERROR_NOT_FOUND:
            return ENOENT;
        case LIBUSB_ERROR_BUSY:
            return EBUSY;
        case LIBUSB_ERROR_TIMEOUT:
            return ETIMEDOUT;
        case LIBUSB_ERROR_OVERFLOW:
            return EOVERFLOW;
        case LIBUSB_ERROR_PIPE:
            return EPIPE;
        case LIBUSB_ERROR_INTERRUPTED:
            return EINTR;
        case LIBUSB_ERROR_NO_MEM:
            return ENOMEM;
        case LIBUSB_ERROR_NOT_SUPPORTED:
            return EOPNOTSUPP;
        default:
            return EIO;
    }
}

int ErrnoFromTransferStatus(libusb_transfer_status status) {
    switch (status) {
        case LIBUSB_TRANSFER_COMPLETED:
            return 0;
        case LIBUSB_TRANSFER_TIMED_OUT:
            return ETIMEDOUT;
        case LIBUSB_TRANSFER_CANCELLED:
            return ECANCELED;
        case LIBUSB_TRANSFER_STALL:
            return EPIPE;
        case LIBUSB_TRANSFER_NO_DEVICE:
            return ENODEV;
        case LIBUSB_TRANSFER_OVERFLOW:
            return EOVERFLOW;
        // LIBUSB_TRANSFER_ERROR ends here, as does a status this switch does not know, so an
        // unknown end is never taken for success.
        default:
            return EIO;
    }
}

}  // namespace kestrix
