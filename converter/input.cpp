/*
 * Serves characters from a push-back stack first, last in first out, and from the convert text
 * once the stack is empty.
 */
#include "input.h"

#include <array>

#include "frame.h"

namespace tolvex {
namespace {

constexpr int kPushbackDepth = 15;

struct InputState {
    std::array<int32_t, kPushbackDepth> pushed{};
    int top = 0;  // number of values on the stack
};
constinit InputState input;

}  // namespace

int32_t input_getc() {
    const int32_t pushed = input_pop_pushed();
    return pushed >= 0 ? pushed : input_text_getc();
}

void input_ungetc(int32_t value) {
    // The mask keeps stored values at 0 to 255, apart from the -1 of an empty stack.
    if (input.top < kPushbackDepth) {
        input.pushed[input.top++] = value & 0xFF;
    }
}

int32_t input_pop_pushed() {
    return input.top > 0 ? input.pushed[--input.top] : -1;
}

void input_pushback_reset() {
    input.top = 0;
}

}  // namespace tolvex
