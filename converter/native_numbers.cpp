#include "native_numbers.h"

#include "error_codes.h"
#include "frame.h"
#include "input.h"
#include "native_reader.h"
#include "numeric.h"

namespace tolvex {
namespace {

constexpr int32_t kMantissaMax = 0x7FFFFFF;
constexpr int kExponentMax = 23;
constexpr int32_t kValueMin = -8388608;
constexpr int32_t kValueMax = 8388607;
constexpr int kEscape = 0x1B;
constexpr int kTab = 0x09;

bool is_digit(int c7) {
    return c7 >= '0' && c7 <= '9';
}

// The character after a sign, a digit, "." or "E". ESC is skipped; in command mode 1 every
// other control character ends the number, otherwise only TAB does and the rest are skipped,
// so that a line break may stand inside a number.
int next_in_number() {
    for (;;) {
        const int c = tql_getc();
        if (c == kEndOfText) {
            return c;
        }
        const int c7 = c & 0x7F;
        if (c7 == kEscape) {
            continue;
        }
        if (c7 < 0x20 && tql_mode() != kTqlModeOneLetter && c7 != kTab) {
            continue;
        }
        return c;
    }
}

int low7(int c) {
    return c == kEndOfText ? kEndOfText : c & 0x7F;
}

// One number's digits: mantissa and decimal exponent, or a range error, or no number.
enum class Scan { kValue, kNone, kRangeError };

struct Number {
    bool negative = false;
    int64_t mantissa = 0;
    int exponent = 0;
};

Scan skip_digits_and_end(int c) {
    while (is_digit(low7(c))) {
        c = next_in_number();
    }
    tql_ungetc(c);
    return Scan::kRangeError;
}

// The exponent after "E": an optional "-" (no "+"), then digits. Without a digit the characters
// go back so that the next read sees "E" again. Returns the character that ends the number.
int scan_exponent(int e, Number& number, bool& had_exponent) {
    int c = next_in_number();
    const bool negative = low7(c) == '-';
    const int minus = c;
    if (negative) {
        c = next_in_number();
    }
    if (!is_digit(low7(c))) {
        tql_ungetc(c);
        if (negative) {
            tql_ungetc(minus);
        }
        tql_ungetc(e);
        had_exponent = false;
        return kEndOfText;  // already pushed back
    }
    int value = 0;
    while (is_digit(low7(c))) {
        if (value <= 1000) {  // far past any accepted total; keeps the sum from wrapping
            value = value * 10 + (low7(c) - '0');
        }
        c = next_in_number();
    }
    number.exponent += negative ? -value : value;
    had_exponent = true;
    return c;
}

// Steps 1 to 6 of reading one value: separators, sign, digits, fraction, exponent.
Scan scan_number(Number& number) {
    int c = tql_getc();
    while (c != kEndOfText && (low7(c) <= 0x20 || low7(c) == ',')) {
        c = tql_getc();
    }
    if (low7(c) == '-' || low7(c) == '+') {
        number.negative = low7(c) == '-';
        c = next_in_number();
    }
    if (!is_digit(low7(c)) && low7(c) != '.') {
        tql_ungetc(c);
        return Scan::kNone;
    }
    bool any_digit = false;
    while (is_digit(low7(c))) {
        any_digit = true;
        number.mantissa = number.mantissa * 10 + (low7(c) - '0');
        c = next_in_number();
        if (number.mantissa > kMantissaMax) {
            error_set(kNativeErrorRange);
            return skip_digits_and_end(c);
        }
    }
    if (low7(c) == '.') {
        c = next_in_number();
        bool full = false;
        while (is_digit(low7(c))) {
            any_digit = true;
            if (!full) {
                number.mantissa = number.mantissa * 10 + (low7(c) - '0');
                --number.exponent;
                full = number.mantissa > kMantissaMax;
            }
            c = next_in_number();
        }
    }
    if (!any_digit) {
        tql_ungetc(c);
        return Scan::kNone;
    }
    if (low7(c) == 'E' || low7(c) == 'e') {
        bool had_exponent = false;
        const int end = scan_exponent(c, number, had_exponent);
        if (had_exponent) {
            c = end;
        } else {
            c = kEndOfText;  // "E" and what followed it are back on the stack
        }
    }
    tql_ungetc(c);
    if (number.exponent < -kExponentMax || number.exponent > kExponentMax) {
        error_set(kNativeErrorRange);
        return Scan::kRangeError;
    }
    return Scan::kValue;
}

bool real_value(const Number& number, float* out) {
    double v = static_cast<double>(number.mantissa);
    for (int i = 0; i < number.exponent; ++i) {
        v *= 10.0;
    }
    for (int i = 0; i > number.exponent; --i) {
        v *= 0.1;
    }
    const auto f = static_cast<float>(number.negative ? -v : v);
    if (f < static_cast<float>(kValueMin) || f > static_cast<float>(kValueMax)) {
        return false;
    }
    *out = f;
    return true;
}

bool int_value(const Number& number, int32_t* out) {
    int64_t v = number.mantissa;
    for (int i = 0; i < number.exponent && v <= kValueMax; ++i) {
        v *= 10;
    }
    for (int i = 0; i > number.exponent; --i) {
        v /= 10;
    }
    if (number.negative) {
        v = -v;
    }
    if (v < kValueMin || v > kValueMax) {
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

template <typename T, typename Convert>
int read_values(std::span<T> values, Convert convert) {
    int count = 0;
    for (T& value : values) {
        Number number;
        switch (scan_number(number)) {
            case Scan::kNone:
                return count;
            case Scan::kRangeError:
                return kRangeError;
            case Scan::kValue:
                break;
        }
        if (!convert(number, &value)) {
            error_set(kNativeErrorRange);
            return kRangeError;
        }
        ++count;
    }
    return count;
}

}  // namespace

int tql_getc() {
    const int32_t pushed = input_pop_pushed();
    if (pushed >= 0) {
        return pushed;
    }
    return input_text_at_end() ? kEndOfText : input_text_getc();
}

void tql_ungetc(int c) {
    if (c != kEndOfText) {
        input_ungetc(c);
    }
}

int tql_read_reals(std::span<float> values) {
    return read_values(values, real_value);
}

int tql_read_ints(std::span<int32_t> values) {
    return read_values(values, int_value);
}

int tql_read_int1(std::span<int32_t> values) {
    return tql_read_ints(values);
}

int tql_skip_params() {
    float value = 0.0f;
    while (tql_read_reals({&value, 1}) > 0) {
    }
    return 0;
}

}  // namespace tolvex
