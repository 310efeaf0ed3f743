// Random text through the converter's nine exports, line by line, in both input languages and
// every native command mode, with random parameters among the public ids and, now and then, a
// full reset halfway. Input layout: a control byte, then up to four parameter pairs (id index,
// value), then the text, split at LF into convert calls.
//
// The work area is the KT-316's, read from its machine-library file and set through the
// converter's limit parameters as the program sets it for a job. The converter runs on the
// program's panel thread, so a line that emits more than kMaxTextsPerLine commands, or takes
// more than kMaxSecondsPerLine of processor time, is a finding: the target aborts on it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "tolvex.h"

namespace {

// Public ids whose values steer the conversion.
constexpr int kIds[] = {20,   21,   22,   23,   26,   27,   28,   29,   1006, 1008,
                        1012, 1013, 1014, 1015, 2000, 2001, 2002, 2003, 2004, 2007,
                        2008, 3001, 3002, 3003, 3007, 3009, 3044, 3045, 3047, 3048,
                        3068, 4000, 4005, 4006, 4007, 4013, 4014, 5000, 5001};
constexpr size_t kIdCount = sizeof kIds / sizeof kIds[0];

constexpr long kMaxTextsPerLine = 1'000'000;
// 0.2 s in the optimised library; this build runs it under the sanitizers and the fuzzer's
// coverage counters, which make it several times slower.
constexpr double kMaxSecondsPerLine = 0.2 * TOLVEX_FUZZ_SLOWDOWN;

long texts = 0;
long most_texts = 0;  // the largest output of one line below the limit so far
bool limit_reported = false;

// The work area of the machine profile: vAreaMin and vAreaMax in millimetres, as the limit
// parameters 20-22 and 26-28 take them, in thousandths.
struct WorkArea {
    int low[3] = {};
    int high[3] = {};
    WorkArea() {
        std::ifstream in(TOLVEX_FUZZ_MACHINE_PROFILE);
        bool found_low = false;
        bool found_high = false;
        for (std::string line; std::getline(in, line);) {
            found_low = found_low || read_triple(line, "vAreaMin=", low);
            found_high = found_high || read_triple(line, "vAreaMax=", high);
        }
        if (!found_low || !found_high) {
            std::fprintf(stderr, "no work area in %s\n", TOLVEX_FUZZ_MACHINE_PROFILE);
            std::abort();
        }
    }
    static bool read_triple(const std::string& line, const char* key, int* out) {
        double v[3] = {};
        if (line.rfind(key, 0) != 0 ||
            std::sscanf(line.c_str() + std::strlen(key), "%lf,%lf,%lf", &v[0], &v[1], &v[2]) != 3) {
            return false;
        }
        for (int axis = 0; axis < 3; ++axis) {
            out[axis] = static_cast<int>(v[axis] * 1000.0);
        }
        return true;
    }
};

// The values of the ids as loaded, with the machine's work area, given back before every input:
// parameters outlive resets.
struct Defaults {
    int values[kIdCount];
    Defaults() {
        const WorkArea area;
        for (int axis = 0; axis < 3; ++axis) {
            TOLVEX_SetParameter(20 + axis, area.low[axis]);
            TOLVEX_SetParameter(26 + axis, area.high[axis]);
        }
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

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One convert call, held to its limits; without a callback only its time is known.
void convert_line(const std::string& line, bool counted) {
    texts = 0;
    const double start = cpu_seconds();
    TOLVEX_ExecConvert(line.c_str());
    const double seconds = cpu_seconds() - start;
    if (counted && texts < kMaxTextsPerLine && texts > most_texts) {
        most_texts = texts;
        std::fprintf(stderr, "largest output of one line below the limit so far: %ld commands\n",
                     most_texts);
    }
    // The converter cuts a line at the limit: worth a note, once, with the line.
    if (counted && texts == kMaxTextsPerLine && !limit_reported) {
        limit_reported = true;
        std::fprintf(stderr, "a line was cut at %ld commands: \"", kMaxTextsPerLine);
        for (const char c : line.substr(0, 120)) {
            std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02x", c & 0xFF);
        }
        std::fprintf(stderr, "\"\n");
    }
    if ((counted && texts > kMaxTextsPerLine) || seconds > kMaxSecondsPerLine) {
        std::fprintf(stderr,
                     "a line of %zu bytes emitted %ld commands in %.3f s of processor time\n",
                     line.size(), texts, seconds);
        std::abort();
    }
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
    const bool counted = (control & 0x40) == 0;
    TOLVEX_SetCallback(counted ? &take : nullptr);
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
            convert_line(line, counted);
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
