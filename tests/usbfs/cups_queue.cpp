/*
 * Runs the CUPS command line tools as child processes to make and remove a print queue. The
 * constructor adds the queue with lpadmin and then closes it to jobs with cupsreject; the
 * destructor deletes it. Run reports success only for a child that exits with status 0.
 */
#include "cups_queue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace usbfs {

namespace {

// The CUPS tools run without umockdev's preload: they talk to the scheduler only.
std::vector<char*> ToolEnvironment() {
    constexpr std::string_view kLeftOut[] = {"LD_PRELOAD=", "UMOCKDEV_DIR="};
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        bool keep = true;
        for (const std::string_view prefix : kLeftOut) {
            // substr shortens itself for entries shorter than the prefix, and the "=" in the
            // prefix spares variables whose names merely begin alike.
            keep = keep && std::string_view(*entry).substr(0, prefix.size()) != prefix;
        }
        if (keep) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);
    return environment;
}

// Takes the strings by value because argv needs writable pointers, which stay valid while
// arguments lives.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> environment = ToolEnvironment();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environment.data()) != 0) {
        return false;
    }
    int status = 0;
    pid_t ended = 0;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

CupsQueue::CupsQueue(std::string name, const std::string& deviceUri, const std::string& location)
    : name_(std::move(name)) {
    std::vector<std::string> add = {"lpadmin", "-p", name_,           "-v",
                                    deviceUri, "-P", TRELMAR_PPD_PATH};
    if (!location.empty()) {
        add.insert(add.end(), {"-L", location});
    }
    added_ = Run(add) && Run({"cupsreject", name_});
}

CupsQueue::~CupsQueue() {
    // Runs whatever Added() says, since lpadmin may have made the queue before cupsreject failed.
    Run({"lpadmin", "-x", name_});
}

bool HavePrivateScheduler() {
    const char* server = std::getenv("CUPS_SERVER");
    return server && std::strstr(server, "/corvane-cups.") != nullptr;
}

}  // namespace usbfs
