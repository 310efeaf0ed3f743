/*
 * Judges the open descriptor through fstat, so a path renamed meanwhile cannot change the answer.
 */
#include "platform/RegularFile.h"

#include <unistd.h>

namespace platform {

int KeepIfRegularFile(int fd, struct stat& st) {
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace platform
