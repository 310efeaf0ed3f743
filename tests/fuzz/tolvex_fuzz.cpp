// Random text through the converter's nine exports, line by line, in both input languages and
// every native command mode, with random parameters among the public ids and, now and then, a
// full reset halfway. Input layout: a control byte, then up to four parameter pairs (id index,
// value), then the text, split at LF into convert calls.
//
// The work area is the KT-316's, read from its machine-library file and set through the
// converter's limit parameters as the program sets it for a job. The converter runs on the
// program's panel thread, so a line that emits more commands than the cap of its run, or takes
// more than kMaxSecondsPerLine of processor time, is a finding: the target aborts on it.
//
// Lines at the library's cap of a million commands are what the fuzzer finds most, and each
// costs it a second here: an input runs with lines cut at a thousand commands instead, and the
// time of a cut line is carried on to a million at its own pace. An input with a line whose
// carried time is over runs again at the library's cap, where the time is measured.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "frame.h"
#include "tolvex.h"

namespace {

// Public ids whose values steer the conversion.
constexpr int kIds[] = {20,   21,   22,   23,   26,   27,   28,   29,   1006, 1008,
                        1012, 1013, 1014, 1015, 2000, 2001, 2002, 2003, 2004, 2007,
                        2008, 3001, 3002, 3003, 3007, 3009, 3044, 3045, 3047, 3048,
                        3068, 4000, 4005, 4006, 4007, 4013, 4014, 5000, 5001};
constexpr size_t kIdCount = sizeof kIds / sizeof kIds[0];

constexpr long kLibraryTextsPerLine = 1'000'000;
constexpr long kFuzzTextsPerLine = 1'000;
// 0.2 s in the optimised library; this build runs it under the sanitizers and the fuzzer's
// coverage counters, which make it several times slower.
constexpr double kMaxSecondsPerLine = 0.2 * TOLVEX_FUZZ_SLOWDOWN;

long max_texts_per_line = kLibraryTextsPerLine;  // the cap of the current run
long texts = 0;
long most_texts = 0;  // the largest output of one line below the cap so far
bool limit_reported = false;
double slowest_at_cap = 0.0;     // the longest time carried on to the library's cap so far
bool carried_over_time = false;  // a cut line of this run, carried on, was over its time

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

// The converter's own thread: the fuzzer's watchdog thread is no part of a line's time.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void take(const char* text) {
    texts += std::strlen(text) > 0 ? 1 : 0;
}

// One convert call, held to its limits; without a callback only its time is known.
void convert_line(const std::string& line, bool counted) {
    texts = 0;
    // A line the converter skips as blank begins no count of its own: begun here, the count
    // tells of this line alone.
    tolvex::output_call_begin();
    const double start = cpu_seconds();
    TOLVEX_ExecConvert(line.c_str());
    const double seconds = cpu_seconds() - start;
    // The converter refused the rest of the line at the cap.
    const bool cut = tolvex::output_spent();
    if (counted && texts < max_texts_per_line && texts > most_texts) {
        most_texts = texts;
        std::fprintf(stderr, "largest output of one line below the limit so far: %ld commands\n",
                     most_texts);
    }
    // The converter cuts a line at the limit: worth a note, once, with the line.
    if (cut && !limit_reported) {
        limit_reported = true;
        std::fprintf(stderr, "a line was cut at %ld commands: \"", max_texts_per_line);
        for (const char c : line.substr(0, 120)) {
            std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02x", c & 0xFF);
        }
        std::fprintf(stderr, "\"\n");
    }
    if (cut && max_texts_per_line < kLibraryTextsPerLine) {
        // At the pace of the whole line, its reading and set-up included: for a line that goes
        // on as it began, more than it would take.
        const double at_library_cap = seconds * static_cast<double>(kLibraryTextsPerLine) /
                                      static_cast<double>(max_texts_per_line);
        if (at_library_cap > slowest_at_cap) {
            slowest_at_cap = at_library_cap;
            std::fprintf(stderr, "slowest cut line so far: %.3f s carried on to %ld commands\n",
                         at_library_cap, kLibraryTextsPerLine);
        }
        carried_over_time = carried_over_time || at_library_cap > kMaxSecondsPerLine;
    }
    if ((counted && texts > max_texts_per_line) || seconds > kMaxSecondsPerLine) {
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

// One run of an input, lines cut at max_texts_per_line, from the defaults and a full reset.
void run_input(const uint8_t* data, size_t size, bool counted) {
    tolvex::set_max_texts_per_call(static_cast<int32_t>(max_texts_per_line));
    restore_defaults();
    const uint8_t control = data[0];
    ++data;
    --size;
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
}

}  // namespace

// The converter must cut a line at either cap this target sets: eight million ticks in command
// mode 1 stop at exactly that many commands.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    restore_defaults();
    TOLVEX_SetParameter(1008, 0);
    TOLVEX_SetParameter(2000, 0);
    TOLVEX_SetCallback(&take);
    for (const long cap : {kLibraryTextsPerLine, kFuzzTextsPerLine}) {
        max_texts_per_line = cap;
        tolvex::set_max_texts_per_call(static_cast<int32_t>(cap));
        TOLVEX_Reset(2);
        texts = 0;
        TOLVEX_ExecConvert("X1,0,8388607;");
        if (texts != cap) {
            std::fprintf(stderr, "the converter cut a line at %ld commands, not at %ld\n", texts,
                         cap);
            std::abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool counted = (data[0] & 0x40) == 0;
    TOLVEX_SetCallback(counted ? &take : nullptr);
    max_texts_per_line = kFuzzTextsPerLine;
    carried_over_time = false;
    run_input(data, size, counted);
    if (carried_over_time) {
        std::fprintf(stderr, "a cut line was over its time carried on: the input runs again\n");
        max_texts_per_line = kLibraryTextsPerLine;
        run_input(data, size, counted);
    }
    return 0;
}
