#include "tests/guisupport/QtThreadsAtExit.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A thread that never ends must not hold the exit: the wait gives up after this many looks.
constexpr int kMostLooks = 10000;
constexpr useconds_t kLookIntervalUs = 1000;

std::string ThreadName(const std::string& task) {
    std::ifstream comm("/proc/self/task/" + task + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Qt names each thread it starts; the process's other threads keep the program's name.
bool QtThreadRunning() {
    const std::string program = ThreadName(std::to_string(::getpid()));
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return false;
    }
    bool running = false;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] != '.' && ThreadName(task->d_name) != program) {
            running = true;
            break;
        }
    }
    ::closedir(tasks);
    return running;
}

void WaitForQtThreads() {
    for (int look = 0; look < kMostLooks && QtThreadRunning(); ++look) {
        ::usleep(kLookIntervalUs);
    }
}

}  // namespace

void WaitAtExitForQtThreads() {
    std::atexit(WaitForQtThreads);
}
