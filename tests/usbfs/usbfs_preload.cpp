#include "usbfs_preload.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace usbfs {

namespace {

constexpr const char* kPreload = "libumockdev-preload.so.0";
constexpr const char* kMarker = "CORVANE_UNDER_UMOCKDEV";

void RestartUnderPreload(char** argv) {
    std::string preload = kPreload;
    if (const char* other = std::getenv("LD_PRELOAD")) {
        preload += std::string(":") + other;
    }
    // The sanitizer runtime then no longer comes first among the libraries, which it accepts
    // when told.
    std::string asan = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS")) {
        asan = std::string(options) + ":" + asan;
    }
    setenv("LD_PRELOAD", preload.c_str(), 1);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv(kMarker, "1", 1);
    execv("/proc/self/exe", argv);
}

}  // namespace

void RunUnderUmockdev(char** argv) {
    if (!std::getenv(kMarker)) {
        RestartUnderPreload(argv);
        std::abort();  // exec failed
    }
}

}  // namespace usbfs
