/*
 * Draws either one numbered mark or a run of text read straight from the input up to its line end.
 * Both paths save the character sets, set up the shared label state, hand characters to
 * label_draw_char and restore the sets last, so that designations made here do not reach later
 * labels. The mark also puts back the label size and the pen position, while the text finishes
 * through label_end.
 */
#include "mode1_labels.h"

#include <array>
#include <cstdint>

#include "error_codes.h"
#include "font.h"
#include "frame.h"
#include "label_draw.h"
#include "label_layout.h"
#include "label_state.h"
#include "labels.h"
#include "mode1_commands.h"
#include "move_layer.h"
#include "native_numbers.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr int32_t kLastMark = 15;
constexpr int kMarkBase = 0x40;  // mark n is drawn as the character n + 0x40
constexpr float kMarkHeight = 0.4f;
constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kNothing = 0x00;
constexpr uint8_t kSetKatakana = 8;
constexpr uint8_t kSetCodePage1 = 126;
constexpr uint8_t kSetCodePage2 = 127;

// A byte from 0x80 as code page 1 or 2 reads it: the alternate set it designates (0: none) and
// the character drawn.
struct Mapped {
    uint8_t set;
    int code;
};

// On page 1 the bytes 0x88 to 0x9F move up by 0x20, so 0x88 is drawn as 0xA8 of set 126. Any page
// other than 1 takes the last two cases, where a byte outside 0xA0 to 0xFC still designates its
// set but gives kNothing.
Mapped code_page_byte(int32_t page, int c) {
    if (page == 1) {
        if (c >= 0xA0 && c <= 0xDF) {
            return {kSetKatakana, c};
        }
        if (c >= 0x88 && c <= 0x9F) {
            return {kSetCodePage1, c + 0x20};
        }
        if (c >= 0xE1 && c <= 0xF8) {
            return {kSetCodePage1, c};
        }
        return {0, kNothing};
    }
    if (c >= 0xA0 && c <= 0xFC) {
        return {kSetCodePage2, c};
    }
    return {kSetCodePage2, kNothing};
}

}  // namespace

int mode1_n() {
    std::array<int32_t, 1> n{};
    // No number, or one the reader has already refused, draws nothing and returns 0.
    if (tql_read_int1(n) != 1) {
        return 0;
    }
    if (n[0] < 1 || n[0] > kLastMark) {
        return kNativeErrorRange;
    }
    const CharsetState kept = charset_save();
    charset_designate(kStandardSet, kSetMarks);
    charset_designate(kAlternateSet, kSetMarks);
    LabelState& label = label_state();
    const float width = label.width;
    const float height = label.height;
    if (mode1_state().size_set) {
        label.height *= kMarkHeight;
    }
    const Vec at = label_pen_position();
    label_update();
    label.position = at;
    label_draw_char(n[0] + kMarkBase);
    pen_state_set(kPenUp);
    pen_relative_set(0);
    label_pen_to(at);
    label.width = width;
    label.height = height;
    label_update();
    charset_restore(kept);
    return 0;
}

int mode1_p() {
    const CharsetState kept = charset_save();
    label_start();
    label_buffer_reset();
    label_update();
    LabelState& label = label_state();
    pen_state_set(kPenUp);
    label.position = label_pen_position();
    prop_forget();
    const int32_t page = mode1_state().code_page;
    for (int c = tql_getc();
         c != kEndOfText && c != kCarriageReturn && c != kLineFeed && !output_spent();
         c = tql_getc()) {
        // The buffer gets the byte as read, before the code page changes it. The loop's step reads
        // a fresh byte, so a mapped code is never tested as a line end.
        label_buffer_put(static_cast<uint16_t>(c));
        if (c >= 0x80) {
            const Mapped mapped = code_page_byte(page, c);
            if (mapped.set != 0) {
                charset_designate(kAlternateSet, mapped.set);
                charset_shift_set(1);
            }
            c = mapped.code;
        }
        label_draw_char(c);
    }
    label_end();
    charset_restore(kept);
    return 0;
}

}  // namespace tolvex
