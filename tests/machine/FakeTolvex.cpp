// A stand-in for the converter library: the nine TOLVEX_* calls answer from a script of
// command texts per input line and record what they were given. Loaded by path, like the
// program loads the real library, and bound to its contract: a text that carries nothing
// converts nothing, the queue bit never shows between calls, and a line held for the
// look-ahead gives its commands at the end of the input (or loses them at a full reset).
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "converter/tolvex.h"
#include "tests/machine/FakeTolvex.h"

namespace {

struct LineScript {
    std::vector<std::string> commands;
    int error = 0;  // convert_error code recorded by the line, 0 = none
    bool held = false;
};

struct FakeState {
    output_callback callback = nullptr;
    TolvexHostPumpFn pump = nullptr;
    std::map<std::string, LineScript> lines;
    std::vector<std::string> resetCommands;
    std::map<int, int> parameters;
    std::vector<std::string> calls;
    int errorFlag = 0;
    int firstError = 0;
    std::vector<std::string> held;  // commands of held lines, in order
};

FakeState& State() {
    static FakeState state;
    return state;
}

std::vector<std::string> Split(const char* commands) {
    std::vector<std::string> parts;
    if (!commands || !*commands) {
        return parts;
    }
    std::string text(commands);
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// As the real library does: every text to the callback, then one event dispatched.
void Emit(const std::vector<std::string>& commands) {
    FakeState& s = State();
    for (const std::string& command : commands) {
        if (s.callback) {
            s.callback(command.c_str());
        }
        if (s.pump) {
            s.pump();
        }
    }
}

__attribute__((constructor)) void Load() {
    State().pump = reinterpret_cast<TolvexHostPumpFn>(dlsym(RTLD_DEFAULT, TOLVEX_HOST_PUMP_NAME));
}

}  // namespace

extern "C" {

TOLVEX_API void TOLVEX_Reset(int mode) {
    FakeState& s = State();
    s.calls.push_back("Reset(" + std::to_string(mode) + ")");
    if (mode == 0 || mode == 2) {
        s.errorFlag = 0;
        s.firstError = 0;
        s.held.clear();
        Emit(s.resetCommands);
    } else if (mode == TOLVEX_RESET_END_OF_INPUT) {
        const std::vector<std::string> held = std::move(s.held);
        s.held.clear();
        Emit(held);
    }
}

TOLVEX_API output_callback TOLVEX_SetCallback(output_callback callback) {
    State().calls.push_back(callback ? "SetCallback(set)" : "SetCallback(null)");
    State().callback = callback;
    return callback;
}

TOLVEX_API int TOLVEX_ExecConvert(const char* text) {
    FakeState& s = State();
    std::string line(text ? text : "");
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    s.calls.push_back("ExecConvert(" + line + ")");
    const bool carriesNothing = std::all_of(
        line.begin(), line.end(), [](char c) { return static_cast<signed char>(c) <= 0x20; });
    const auto found = s.lines.find(line);
    if (!carriesNothing && found != s.lines.end()) {
        const LineScript script = found->second;
        if (script.held) {
            s.held.insert(s.held.end(), script.commands.begin(), script.commands.end());
        } else {
            Emit(script.commands);
        }
        if (script.error != 0) {
            s.errorFlag = 1;
            if (s.firstError == 0) {
                s.firstError = script.error;
            }
        }
    }
    return s.errorFlag;
}

TOLVEX_API int TOLVEX_SetParameter(int id, int value) {
    State().calls.push_back("SetParameter(" + std::to_string(id) + "," + std::to_string(value) +
                            ")");
    State().parameters[id] = value;
    return 0;
}

TOLVEX_API int TOLVEX_GetParameter(int id) {
    const auto found = State().parameters.find(id);
    return found != State().parameters.end() ? found->second : 0;
}

TOLVEX_API unsigned char TOLVEX_GetStatus(void) {
    return State().errorFlag ? STATUS_ERROR : 0;
}

TOLVEX_API int TOLVEX_GetError(void) {
    return State().firstError != 0 ? State().firstError : 17;
}

TOLVEX_API void TOLVEX_ClearBuffer(void) {}

TOLVEX_API void TOLVEX_ClearError(void) {
    State().errorFlag = 0;
    State().firstError = 0;
}

FAKE_TOLVEX_API void fake_tolvex_clear(void) {
    FakeState& s = State();
    const output_callback callback = s.callback;
    const TolvexHostPumpFn pump = s.pump;
    s = FakeState{};
    s.callback = callback;
    s.pump = pump;
}

FAKE_TOLVEX_API void fake_tolvex_on_line(const char* line, const char* commands, int error,
                                         int held) {
    State().lines[line] = LineScript{Split(commands), error, held != 0};
}

FAKE_TOLVEX_API void fake_tolvex_on_reset(const char* commands) {
    State().resetCommands = Split(commands);
}

FAKE_TOLVEX_API size_t fake_tolvex_call_count(void) {
    return State().calls.size();
}

FAKE_TOLVEX_API const char* fake_tolvex_call(size_t index) {
    return index < State().calls.size() ? State().calls[index].c_str() : nullptr;
}

FAKE_TOLVEX_API int fake_tolvex_pump_found(void) {
    return State().pump != nullptr ? 1 : 0;
}

}  // extern "C"
