// Preloaded into the real program (LD_PRELOAD): its exit waits for Qt's threads to end before
// the sanitizer's leak check. Registered as the library loads, before Qt starts any thread.
#include "tests/guisupport/QtThreadsAtExit.h"

namespace {

const bool g_registered = (WaitAtExitForQtThreads(), true);

}  // namespace
