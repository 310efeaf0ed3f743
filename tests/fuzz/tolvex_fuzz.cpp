// Random text through the converter's nine exports, line by line, in both input languages and
// every native command mode, with random parameters among the public ids and, now and then, a
// full reset halfway. Input layout: a control byte, then up to four parameter pairs (id index,
// value), then the text, split at LF into convert calls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "tolvex.h"

namespace {

// Public ids whose values steer the conversion.
constexpr int kIds[] = {20,   21,   22,   23,   26,   27,   28,   29,   1006, 1008,
                        1012, 1013, 1014, 1015, 2000, 2001, 2002, 2003, 2004, 2007,
                        2008, 3001, 3002, 3003, 3007, 3009, 3044, 3045, 3047, 3048,
                        3068, 4000, 4005, 4006, 4007, 4013, 4014, 5000, 5001};
constexpr size_t kIdCount = sizeof kIds / sizeof kIds[0];

size_t texts = 0;

// The values of the ids as loaded, given back before every input: parameters outlive resets.
struct Defaults {
    int values[kIdCount];
    Defaults() {
        for (size_t i = 0; i < kIdCount; ++i) {
            values[i] = TOLVEX_GetParameter(kIds[i]);
        }
    }
};

void restore_defaults() {
    static const Defaults defaults;
    for (size_t i = 0; i < kIdCount; ++i) {
        TOLVEX_SetParameter(kIds[i], defaults.values[i]);
    }
}

void take(const char* text) {
    texts += std::strlen(text) > 0 ? 1 : 0;
}

int32_t read_i32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t control = data[0];
    ++data;
    --size;
    TOLVEX_SetCallback((control & 0x40) != 0 ? nullptr : &take);
    restore_defaults();
    const int pairs = control & 0x03;
    for (int i = 0; i < pairs && size >= 5; ++i) {
        TOLVEX_SetParameter(kIds[data[0] % kIdCount], read_i32(data + 1));
        data += 5;
        size -= 5;
    }
    // Every input starts from a full reset, so that a finding reproduces from its own file.
    TOLVEX_SetParameter(1008, (control & 0x04) != 0 ? 0 : 1);
    TOLVEX_SetParameter(2000, control >> 6 == 3 ? 2 : control >> 6);
    TOLVEX_Reset(2);
    std::string line;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n') {
            line += static_cast<char>(data[i] == 0 ? ' ' : data[i]);
            continue;
        }
        // A line that starts with DEL resets again halfway, or resynchronises the position.
        if (!line.empty() && line[0] == 0x7F) {
            TOLVEX_Reset(line.size() % 2 == 0 ? 2 : 4);
        } else {
            TOLVEX_ExecConvert(line.c_str());
        }
        if ((TOLVEX_GetStatus() & STATUS_ERROR) != 0) {
            TOLVEX_GetError();
            TOLVEX_ClearError();
        }
        line.clear();
    }
    TOLVEX_GetParameter(kIds[control % kIdCount]);
    TOLVEX_ClearBuffer();
    return 0;
}
