/*
 * Writes the text as one prefixed line; the explicit length means it needs no terminating null.
 */
#include "devio/device_log.h"

#include <cstdio>

namespace kestrix {

void LogDeviceProblem(std::string_view text) {
    std::fprintf(stderr, "Kestrix: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace kestrix
