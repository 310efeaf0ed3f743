#include "native_reader.h"

#include "error_codes.h"
#include "frame.h"
#include "input.h"
#include "labels.h"
#include "native_numbers.h"
#include "native_tables.h"
#include "numeric.h"
#include "params.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

constexpr uint8_t kCommandLevel = 2;

struct TqlState {
    int32_t mode = kTqlModeDetect;
    uint8_t level = kCommandLevel;
    bool two_letter_source = true;
    uint8_t pen = kNativePenUp;
    uint8_t coordinate_mode = kNativeAbsolute;
};
constinit TqlState tql;

enum class Source { kOneLetter, kTwoLetter, kUnchanged };

bool is_letter(int c) {
    return c >= 0 && c <= 0xFF && (char_class_table[c] & (kClassLower | kClassUpper)) != 0;
}

bool starts_number(int c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The next character after any spaces, left unread.
int peek_past_spaces() {
    int c = tql_getc();
    while (c == ' ') {
        c = tql_getc();
    }
    tql_ungetc(c);
    return c;
}

int run_row(const TqlRow& row, Source source) {
    if ((row.level_mask & tql.level) == 0) {
        return tql_skip_params();
    }
    if (source != Source::kUnchanged) {
        tql.two_letter_source = source == Source::kTwoLetter;
        label_one_letter_set(!tql.two_letter_source);
    }
    const int result = row.handler();
    error_set(result);
    return result;
}

// The first letter of a two-letter name; kEndOfText when the text ends first.
int first_name_letter(bool runs_bang) {
    for (;;) {
        const int c = tql_getc();
        if (c == kEndOfText || is_letter(c)) {
            return c;
        }
        if (c == '!' && runs_bang) {
            tql_dispatch_bang();
        } else if (starts_number(c)) {
            error_set(kNativeErrorCount);
        }
    }
}

// The second letter; a ";" on the way drops the command (kNativeErrorCommand), as does the end of
// the text.
int second_name_letter() {
    for (;;) {
        const int c = tql_getc();
        if (c == kEndOfText || is_letter(c)) {
            return c;
        }
        if (c == ';') {
            error_set(kNativeErrorCommand);
            return kEndOfText;
        }
    }
}

int dispatch_two_letters(bool runs_bang, const TqlRow& (*find)(int, int), Source source) {
    const int first = first_name_letter(runs_bang);
    if (first == kEndOfText) {
        return 0;
    }
    const int second = second_name_letter();
    if (second == kEndOfText) {
        return 0;
    }
    return run_row(find(char_to_upper(first), char_to_upper(second)), source);
}

int tql_dispatch_mode1() {
    for (;;) {
        const int c = tql_getc();
        if (c == kEndOfText) {
            return 0;
        }
        if (c == '!') {
            if (starts_number(peek_past_spaces())) {
                return run_row(mode1_row('!'), Source::kOneLetter);
            }
            tql_dispatch_bang();
        } else if (c == '@' || c == '_' || is_letter(c)) {
            return run_row(mode1_row(char_to_upper(c)), Source::kOneLetter);
        } else if (c == '^') {
            tql_dispatch_pair();
        } else if (starts_number(c)) {
            error_set(kNativeErrorCount);
        }
    }
}

// Blanks and every control character, not only the line ends and ESC, so that a text that
// starts with a tab is still read by its first command.
bool is_detection_separator(int c) {
    return c <= 0x20 || c == ';' || c == ',';
}

// Decides the command mode from the start of the first command; "!" device commands before
// it run meanwhile. A text that ends first shows no mode: the decision waits for the next.
void tql_detect_mode() {
    int c = tql_getc();
    for (;; c = tql_getc()) {
        if (c == kEndOfText) {
            return;
        }
        if (is_detection_separator(c)) {
            continue;
        }
        if (c != '!') {
            break;
        }
        if (starts_number(peek_past_spaces())) {
            tql_ungetc('!');
            tql.mode = kTqlModeOneLetter;
            return;
        }
        tql_dispatch_bang();
    }
    int c2 = tql_getc();
    while (c2 == ' ') {
        c2 = tql_getc();
    }
    tql_ungetc(c2);
    tql_ungetc(c);
    if (c == '^' || c == '@' || c == '_') {
        tql.mode = kTqlModeOneLetter;
    } else if (c2 != '\n' && c2 != '\r' && tql_pair_known(c, c2) == 1) {
        tql.mode = kTqlModeTwoLetter;
    } else {
        tql.mode = kTqlModeOneLetter;
    }
}

}  // namespace

void tql_reset() {
    tql.level = kCommandLevel;
    tql.mode = param_get(PARAM_TQL_MODE);
    tql.two_letter_source = true;
    label_one_letter_set(false);
}

void tql_read_command() {
    // A call starts on its own text: what an earlier call pushed back is not read.
    input_pushback_reset();
    if (tql.mode == kTqlModeDetect) {
        tql_detect_mode();
        if (tql.mode == kTqlModeDetect) {
            return;
        }
    }
    if (tql.mode != kTqlModeOneLetter) {
        tql_dispatch_pair();
    } else {
        tql_dispatch_mode1();
    }
}

int32_t tql_mode() {
    return tql.mode;
}

int tql_pair_known(int c1, int c2) {
    if (!is_letter(c1) || !is_letter(c2)) {
        return 0;
    }
    return pair_row(char_to_upper(c1), char_to_upper(c2)).first != 0 ? 1 : 0;
}

int tql_dispatch_bang() {
    return dispatch_two_letters(false, bang_row, Source::kUnchanged);
}

int tql_dispatch_pair() {
    return dispatch_two_letters(true, pair_row, Source::kTwoLetter);
}

bool tql_two_letter_source() {
    return tql.two_letter_source;
}

void native_pen_state_set(uint8_t pen) {
    tql.pen = pen;
}

uint8_t native_pen_state() {
    return tql.pen;
}

void native_coordinate_mode_set(uint8_t mode) {
    tql.coordinate_mode = mode;
}

uint8_t native_coordinate_mode() {
    return tql.coordinate_mode;
}

void native_pen_to_layer() {
    pen_state_set(tql.pen);
    pen_relative_set(tql.coordinate_mode);
}

int tql_ignore() {
    return 0;
}

int tql_accept() {
    return 0;
}

}  // namespace tolvex
