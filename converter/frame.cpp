#include "frame.h"

#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "error_codes.h"
#include "executor.h"
#include "input.h"
#include "labels.h"
#include "mode1_commands.h"
#include "move_layer.h"
#include "native_reader.h"
#include "offsets.h"
#include "params.h"
#include "pipeline.h"
#include "plotter_styles.h"
#include "polygons.h"
#include "records.h"
#include "spindle_feed.h"
#include "tokens.h"
#include "tolvex.h"

namespace tolvex {
namespace {

// TOLVEX_GetError: the convert_error code of the first error code, by input language.
struct ConvertErrorRow {
    int32_t first_error;
    int32_t convert_error;
};
constexpr ConvertErrorRow kNativeConvertErrors[] = {
    {kNativeErrorCommand, 17},
    {kNativeErrorCount, 18},
    {kNativeErrorRange, 19},
};
constexpr ConvertErrorRow kNcConvertErrors[] = {
    {kNcErrorRange, 20},
    {kNcErrorAddress, 21},
    {kNcErrorIncomplete, 22},
    {kNcErrorNotAccepted, 23},
};
constexpr int32_t kUnspecifiedError = 17;

constexpr char kEmptyInput[1] = {'\0'};

// The most command texts one convert call (one line) may emit. The program converts on its
// panel's thread: a line of a few bytes that asks for more (dashes or fill lines finer than a
// tool can follow, millions of pecks) would hold the panel and send hundreds of megabytes.
// The rest of such a line is refused with the range error, which stops the program's output.
constexpr int32_t kMaxTextsPerCall = 1'000'000;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// The fuzz target cuts lines sooner for most of its runs (tests/fuzz).
int32_t max_texts_per_call = kMaxTextsPerCall;
#else
constexpr int32_t max_texts_per_call = kMaxTextsPerCall;
#endif

// Reads and executes what one convert call gives it.
using ActiveReader = void (*)();

struct FrameState {
    const char* input = kEmptyInput;
    int32_t input_language = 1;
    ActiveReader active_reader = &nc_convert;
    output_callback callback = nullptr;
    TolvexHostPumpFn host_pump = nullptr;
    int32_t error_flag = 0;
    int32_t first_error = 0;
    uint32_t errors_recorded = 0;  // since loading; a clear leaves it
    // Counted from 0 in each call that emits: a convert and the end-of-input flush.
    int32_t texts_this_call = 0;
};
FrameState frame;

// The full reset of every module, in the order their dependencies need.
void module_reset() {
    error_clear();
    origin_from_params();
    nc_aux_reset();  // program and sequence numbers
    nc_reset_state();
    origin_for_system();
    input_pushback_reset();
    tql_reset();
    mode1_reset();
    nc_pending_moves_reset();  // the speed flags that wait for the next segment
    move_layer_reset();
    spindle_reset();
    position_reset();
    record_reset(move_machine(kAxisX), move_machine(kAxisY), move_machine(kAxisZ),
                 move_machine(kAxisA));
    input_pushback_reset();
    poly_init();
    nc_token_reset();
    nc_apply_params();
}

void full_reset() {
    frame.input_language = param_get(PARAM_INPUT_LANGUAGE);
    module_reset();
    frame.active_reader = frame.input_language == 0 ? &tql_read_command : &nc_convert;
    TOLVEX_ClearBuffer();
    TOLVEX_ClearError();
    // The pause belongs to the reset: clients count on it before their first line. The fuzz
    // build leaves it out so that resets cost nothing there.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    timespec pause = {0, 100'000'000};
    while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
    }
#endif
}

// Blanks, control characters and bytes 0x80-0xFF (negative as signed chars) carry nothing.
bool carries_nothing(const char* text) {
    if (text == nullptr) {
        return true;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<signed char>(*p) > 0x20) {
            return false;
        }
    }
    return true;
}

// Runs when the library is loaded: defaults, a full reset, no callback. The host's pump is
// looked up after the reset so that nothing is dispatched while the loader runs.
__attribute__((constructor)) void library_load() {
    param_load_defaults();
    nc_set_block_runner(&nc_block_cycle);
    TOLVEX_Reset(0);
    label_defaults();
    line_type_defaults();
    patterns_reset();
    frame.callback = nullptr;
    frame.host_pump =
        reinterpret_cast<TolvexHostPumpFn>(dlsym(RTLD_DEFAULT, TOLVEX_HOST_PUMP_NAME));
}

void pump_one_message() {
    if (frame.host_pump != nullptr) {
        frame.host_pump();
    }
}

}  // namespace

void error_set(int32_t code) {
    if (code == 0) {
        return;
    }
    frame.error_flag = 1;
    ++frame.errors_recorded;
    if (frame.first_error == 0) {
        frame.first_error = code;
    }
}

void error_clear() {
    frame.first_error = 0;
    frame.error_flag = 0;
}

uint32_t errors_recorded() {
    return frame.errors_recorded;
}

int32_t input_language() {
    return frame.input_language;
}

void input_text_begin(const char* text) {
    frame.input = text == nullptr || *text == '\0' ? kEmptyInput : text;
}

int input_text_getc() {
    const auto c = static_cast<unsigned char>(*frame.input);
    if (c != 0) {
        ++frame.input;
    }
    if (*frame.input == '\0') {
        frame.input = kEmptyInput;
    }
    return c;
}

bool input_text_at_end() {
    return *frame.input == '\0';
}

const char* input_text_rest() {
    return frame.input;
}

void input_text_skip_to(const char* next) {
    frame.input = *next == '\0' ? kEmptyInput : next;
}

void output_emit(std::span<const uint8_t> record) {
    if (output_spent()) {
        pump_one_message();
        return;
    }
    std::array<char, kOutputTextSize> text;
    const size_t length = output_decode(record, text);
    if (length >= 1 && ++frame.texts_this_call > max_texts_per_call) {
        error_set(frame.input_language == 0 ? kNativeErrorRange : kNcErrorRange);
        pump_one_message();
        return;
    }
    if (frame.callback != nullptr && length >= 1) {
        text[length] = '\0';
        frame.callback(text.data());
    }
    pump_one_message();
}

bool output_spent() {
    return frame.texts_this_call > max_texts_per_call;
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
void set_max_texts_per_call(int32_t count) {
    max_texts_per_call = count;
}
#endif

void output_call_begin() {
    frame.texts_this_call = 0;
}

}  // namespace tolvex

using namespace tolvex;

extern "C" {

TOLVEX_API void TOLVEX_Reset(int mode) {
    if (mode == 0 || mode == 2) {
        full_reset();
    } else if (mode == 4) {
        nc_reset_position();
    } else if (mode == TOLVEX_RESET_END_OF_INPUT) {
        output_call_begin();
        nc_end_of_input();
    }
}

TOLVEX_API output_callback TOLVEX_SetCallback(output_callback callback) {
    frame.callback = callback;
    return callback;
}

TOLVEX_API int TOLVEX_ExecConvert(const char* text) {
    if (carries_nothing(text)) {
        return 0;
    }
    // What the reader leaves of the text is never read: the next call starts on its own text.
    input_text_begin(text);
    output_call_begin();
    frame.active_reader();
    return frame.error_flag == 1 ? 1 : 0;
}

TOLVEX_API int TOLVEX_SetParameter(int id, int value) {
    return param_set_by_id(id, value);
}

TOLVEX_API int TOLVEX_GetParameter(int id) {
    return param_get_by_id(id);
}

TOLVEX_API unsigned char TOLVEX_GetStatus(void) {
    unsigned char status = frame.error_flag == 1 ? STATUS_ERROR : 0;
    if (nc_queue_ready()) {
        status |= STATUS_QUEUE_FULL;
    }
    return status;
}

TOLVEX_API int TOLVEX_GetError(void) {
    const std::span<const ConvertErrorRow> rows =
        frame.input_language == 0 ? std::span<const ConvertErrorRow>(kNativeConvertErrors)
                                  : std::span<const ConvertErrorRow>(kNcConvertErrors);
    for (const ConvertErrorRow& row : rows) {
        if (row.first_error == frame.first_error) {
            return row.convert_error;
        }
    }
    return kUnspecifiedError;
}

TOLVEX_API void TOLVEX_ClearBuffer(void) {
    frame.input = kEmptyInput;
}

TOLVEX_API void TOLVEX_ClearError(void) {
    error_clear();
}

}  // extern "C"
