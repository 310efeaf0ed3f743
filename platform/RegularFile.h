#ifndef PLATFORM_REGULARFILE_H
#define PLATFORM_REGULARFILE_H

#include <sys/stat.h>

namespace platform {

// Keeps a freshly opened descriptor only when it refers to a regular file (no directory,
// device or FIFO), filling st with the file's status; otherwise closes it. Returns the
// descriptor, or -1 (also when given -1).
int KeepIfRegularFile(int fd, struct stat& st);

}  // namespace platform

#endif
