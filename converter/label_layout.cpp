#include "label_layout.h"

#include <array>

#include "font.h"
#include "frame.h"
#include "label_draw.h"
#include "label_state.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr int kCarriageReturn = 0x0D;

struct LabelBuffer {
    std::array<uint16_t, kLabelBufferSize> codes{};
    int write = 0;
};
constinit LabelBuffer buffer;

}  // namespace

void label_buffer_put(uint16_t code) {
    if (buffer.write < kLabelBufferSize - 1) {
        buffer.codes[buffer.write++] = code;
    } else {
        buffer.codes[kLabelBufferSize - 1] = label_state().terminator;
    }
}

void label_buffer_reset() {
    buffer.codes.fill(0);
    buffer.codes[0] = label_state().terminator;
    buffer.write = 0;
}

const uint16_t* label_buffer() {
    return buffer.codes.data();
}

// Origin 1 (the only one the commands give) starts the line at the carriage-return point with
// no offset; labels before the first defaults are laid out the same way.
void label_run() {
    LabelState& label = label_state();
    pen_state_set(kPenUp);
    label.position = label_pen_position();
    prop_forget();
    int previous = 0;
    while (!output_spent()) {
        int c = tql_getc();
        if (c == kEndOfText) {
            break;  // the end of the convert text ends the label
        }
        label_buffer_put(static_cast<uint16_t>(c));
        if (c == label.terminator) {
            if (label.terminator_mode == 0) {
                label_draw_char(c);
            }
            break;
        }
        if (label.control_as_blank && c < 0x20) {
            c = ' ';
        }
        if (previous == kCarriageReturn && label.terminator != kCarriageReturn) {
            label.position = label_pen_position();
        }
        label_draw_char(c);
        previous = c;
    }
}

void label_end() {
    pen_state_set(kPenUp);
    pen_relative_set(0);
    const Vec& at = label_state().position;
    pen_move_to(at.x, at.y);
}

}  // namespace tolvex
