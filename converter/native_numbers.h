// The number readers a native command takes its values from: up to count values into the
// array, returning how many came (0 also for a value out of range). The native reader hands
// its own readers to the command handlers through this.
#pragma once

#include <cstdint>

namespace tolvex {

struct NativeNumbers {
    int (*reals)(float* values, int count);
    int (*ints)(int32_t* values, int count);
};

}  // namespace tolvex
