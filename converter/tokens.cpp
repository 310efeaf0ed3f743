#include "tokens.h"

#include <array>
#include <cstddef>

#include "error_codes.h"
#include "frame.h"
#include "gcode_tables.h"
#include "input.h"
#include "numeric.h"

namespace tolvex {
namespace {

constexpr int kRingSize = 256;  // the ring's positions wrap as bytes do

// d values: five decimals are the finest the scale table distinguishes; further decimals are
// rounded into the fifth.
constexpr uint8_t kDecimalsFinest = 6;
constexpr uint8_t kDecimalsOverflow = 7;
constexpr uint32_t kOverflowAt = 214748364;

constexpr int32_t kCr = '\r';
constexpr int32_t kLf = '\n';

// What the tokenizer carries from one character to the next, and over line ends and texts.
struct Tokenizer {
    int previous = 0;
    bool comment = false;
    bool number = false;
    uint32_t value = 0;  // modulo 2^32
    uint8_t sign = 0;
    uint8_t d = 0;
    uint8_t header = 0;
    int32_t pending_letter = 0;
    bool dropping_decimals = false;  // decimals past the fifth are being dropped
    bool round_up = false;           // the first dropped decimal was 5 or more
};

struct TokenState {
    std::array<int32_t, kRingSize> ring{};
    uint8_t write = 0;
    uint8_t read = 0;
    int count = 0;
    Tokenizer tokenizer;
};
constinit TokenState tokens;

// Characters below 0x20 and, read as signed chars, the bytes 0x80-0xFF.
constexpr bool is_control(int c) {
    return c < 0x20 || c >= 0x80;
}

constexpr bool is_line_end(int c) {
    return c == kCr || c == kLf;
}

// What a byte of the text is to the tokenizer; lower-case letters are letters.
enum class CharKind : uint8_t {
    kOther,
    kLetter,
    kDigit,
    kMinus,
    kPoint,
    kOpen,     // a comment starts
    kControl,  // below 0x20 and 0x80-0xFF
    kLineEnd,  // CR and LF, control characters too
};

constexpr std::array<CharKind, 256> make_char_kinds() {
    std::array<CharKind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        CharKind kind = CharKind::kOther;
        if (is_line_end(c)) {
            kind = CharKind::kLineEnd;
        } else if (is_control(c)) {
            kind = CharKind::kControl;
        } else if (c >= '0' && c <= '9') {
            kind = CharKind::kDigit;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            kind = CharKind::kLetter;
        } else if (c == '-') {
            kind = CharKind::kMinus;
        } else if (c == '.') {
            kind = CharKind::kPoint;
        } else if (c == '(') {
            kind = CharKind::kOpen;
        }
        kinds[static_cast<size_t>(c)] = kind;
    }
    return kinds;
}
constexpr std::array<CharKind, 256> char_kinds = make_char_kinds();

int32_t ring_take() {
    --tokens.count;
    return tokens.ring[tokens.read++];
}

void ring_put(int32_t byte) {
    if (tokens.count >= kRingSize) {
        return;
    }
    tokens.ring[tokens.write++] = byte;
    ++tokens.count;
}

// A value byte is taken from the ring itself, never from the push-back stack: it belongs to
// the header read just before it.
int32_t ring_take_value_byte() {
    return tokens.count > 0 ? ring_take() : 0;
}

// One character produces at most seven ring entries (a finished number of four value bytes
// with its letter, then the character itself).
constexpr int kMostPerCharacter = 7;

// Tokenizes a run of the convert text on a copy of the state, so that the state stays in
// registers while the text's bytes, which may alias anything, are read; written back at the
// end of the run.
class TextRun {
public:
    TextRun() : t_(tokens.tokenizer), write_(tokens.write), count_(tokens.count) {}
    ~TextRun() {
        tokens.tokenizer = t_;
        tokens.write = write_;
        tokens.count = count_;
    }
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

    // Room for another character's entries: a run stops before the ring could drop one.
    bool has_room() const { return count_ <= kRingSize - kMostPerCharacter; }

    // One character of the text; true when it put a line end into the ring.
    bool take(unsigned char c) {
        const CharKind kind = char_kinds[c];
        // Of a run of control characters only the first counts, but a line end after another
        // control character still ends the line.
        if (kind >= CharKind::kControl && is_control(t_.previous) &&
            (kind != CharKind::kLineEnd || is_line_end(t_.previous))) {
            return false;
        }
        t_.previous = c;
        if (t_.comment) {
            t_.comment = c != ')';
            return false;
        }
        switch (kind) {
            case CharKind::kDigit:
                digit(c - '0');
                return false;
            case CharKind::kMinus:
                start_if_needed();
                t_.sign = kNumberMinus;
                return false;
            case CharKind::kPoint:
                start_if_needed();
                point();
                return false;
            case CharKind::kOpen:
                t_.comment = true;
                return false;
            case CharKind::kLetter:
                if (t_.number) {
                    finish_number();
                }
                if (t_.pending_letter != 0) {
                    put(t_.pending_letter);
                }
                t_.pending_letter = char_to_upper(c);
                return false;
            default:
                break;
        }
        if (t_.number) {
            finish_number();
        }
        if (c >= 0x80) {
            return false;  // as a ring entry it would read as a number header
        }
        put(c);
        return kind == CharKind::kLineEnd;
    }

    // The rest of a number in progress: digits while no decimal is dropped and the value
    // cannot overflow (each one only counts a decimal and adds to the value), decimal points
    // and minus signs. Returns the first byte after them.
    const char* take_number_run(const char* p) {
        if (!t_.number || t_.comment) {
            return p;
        }
        const char* q = p;
        for (;; ++q) {
            const unsigned digit = static_cast<unsigned char>(*q) - unsigned{'0'};
            if (digit <= 9) {
                if (t_.d == kDecimalsFinest || t_.value >= kOverflowAt) {
                    break;
                }
                if (t_.d != 0) {
                    ++t_.d;
                }
                t_.value = t_.value * 10u + digit;
            } else if (*q == '.') {
                point();
            } else if (*q == '-') {
                t_.sign = kNumberMinus;
            } else {
                break;
            }
        }
        if (q != p) {
            t_.previous = static_cast<unsigned char>(q[-1]);
        }
        return q;
    }

    // The text ended without a line end: the block ends here all the same. An open comment
    // and a pending letter carry over to the next text, as they do over a line end.
    void end_of_text() {
        if (t_.number) {
            finish_number();
        }
        put(kCr);
        t_.previous = kCr;
    }

private:
    // Unchecked: a run takes a character only while has_room(), and starts on an empty ring.
    void put(int32_t entry) {
        tokens.ring[write_++] = entry;
        ++count_;
    }

    void start_if_needed() {
        if (t_.number) {
            return;
        }
        t_.number = true;
        t_.value = 0;
        t_.header = kNumberHeader;
        t_.sign = 0;
        t_.d = 0;
        t_.dropping_decimals = false;
        t_.round_up = false;
    }

    void point() {
        t_.d = 1;
        t_.dropping_decimals = false;
        t_.round_up = false;
    }

    void digit(int digit) {
        if (!t_.number) {
            start_if_needed();
        } else if (t_.d == kDecimalsFinest) {
            if (!t_.dropping_decimals) {
                t_.dropping_decimals = true;
                t_.round_up = digit >= 5;
            }
            return;
        } else {
            if (t_.d != 0 && t_.d < kDecimalsOverflow) {
                ++t_.d;
            }
            if (t_.value >= kOverflowAt) {
                t_.d = kDecimalsOverflow;
                t_.header |= kNumberOverflow;
            }
        }
        t_.value = t_.value * 10u + static_cast<uint32_t>(digit);
    }

    // The letter (0 for a number without one), the header and the value bytes.
    void finish_number() {
        if (t_.round_up) {
            ++t_.value;
        }
        const auto header =
            static_cast<uint8_t>(t_.header | (t_.d & kNumberDecimalsMask) | t_.sign);
        t_.number = false;
        put(t_.pending_letter);
        t_.pending_letter = 0;
        if (header & kNumberOverflow) {
            put(header);
            return;
        }
        const uint32_t v = t_.value;
        const int extra = v >= 16777216u ? 3 : v >= 65536u ? 2 : v >= 256u ? 1 : 0;
        put(header | (extra << 4));
        for (int i = 0; i <= extra; ++i) {
            put(static_cast<int32_t>((v >> (8 * i)) & 0xFFu));
        }
    }

    Tokenizer t_;
    uint8_t write_;
    int count_;
};

// Tokenizes the convert text up to the end of its line, or until the ring is nearly full or
// the text has ended. Only called while the ring is empty and nothing is pushed back, so the
// tokens come out in the order a character-by-character reader would give them; the block
// reader takes every token up to the line end, so nothing beyond it is read early. Kept out of
// line, so that taking a token already in the ring saves no registers.
[[gnu::noinline]] void tokenize_text() {
    const char* p = input_text_rest();
    {
        TextRun run;
        for (;;) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == 0) {
                run.end_of_text();
                break;
            }
            ++p;
            if (run.take(c)) {
                break;
            }
            p = run.take_number_run(p);
            if (!run.has_room()) {
                break;
            }
        }
    }
    input_text_skip_to(p);
}

// The magnitude with its sign; an overflowed number records kNcErrorRange and reads 0.
int64_t read_magnitude(int32_t header) {
    if (header & kNumberOverflow) {
        error_set(kNcErrorRange);
        return 0;
    }
    const int bytes = ((header & kNumberSizeMask) >> 4) + 1;
    int64_t magnitude = 0;
    for (int i = 0; i < bytes; ++i) {
        magnitude |= int64_t{ring_take_value_byte()} << (8 * i);
    }
    return (header & kNumberMinus) ? -magnitude : magnitude;
}

// The next token when it is a number header; otherwise -1, and the token taken in its place is
// lost, so that a letter without a number also takes the letter after it and "X Y5." moves
// nothing. A line end is kept: the block still ends with its line.
int32_t take_header() {
    const int32_t token = nc_token_get();
    if (nc_token_is_number(token)) {
        return token;
    }
    if (is_line_end(token)) {
        input_ungetc(token);
    }
    return -1;
}

constexpr int64_t kIntScale[8] = {1, 1, 10, 100, 1000, 10000, 100000, 0};

// [d][units: 0 mm, 1 inch][format]
constexpr float kRealScale[8][2][3] = {
    {{1.0f, 1.0f, 1000.0f}, {1.0f, 2.54f, 25400.0f}},
    {{1.0f, 1000.0f, 1000.0f}, {1.0f, 25400.0f, 25400.0f}},
    {{0.1f, 100.0f, 100.0f}, {0.1f, 2540.0f, 2540.0f}},
    {{0.01f, 10.0f, 10.0f}, {0.01f, 254.0f, 254.0f}},
    {{0.001f, 1.0f, 1.0f}, {0.001f, 25.4f, 25.4f}},
    {{0.0001f, 0.1f, 0.1f}, {0.0001f, 2.54f, 2.54f}},
    {{0.00001f, 0.01f, 0.01f}, {0.00001f, 0.254f, 0.254f}},
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
};

bool in_range(float v, int range_bits) {
    switch (range_bits) {
        case 23:
            return v >= -8388608.0f && v <= 8388607.0f;
        case 27:
            return v >= -134217728.0f && v <= 134217728.0f;
        default:
            return true;
    }
}

}  // namespace

bool nc_token_is_number(int32_t token) {
    return token >= kNumberHeader && token <= 0xFF;
}

int32_t nc_token_get() {
    const int32_t pushed = input_pop_pushed();
    if (pushed >= 0) {
        return pushed;
    }
    if (tokens.count == 0) {
        tokenize_text();
    }
    return ring_take();
}

void nc_token_put(int32_t byte) {
    ring_put(byte);
}

void nc_token_reset() {
    tokens = TokenState{};
}

int32_t nc_token_skip_number(int32_t token) {
    if (nc_token_is_number(token) && !(token & kNumberOverflow)) {
        const int bytes = ((token & kNumberSizeMask) >> 4) + 1;
        for (int i = 0; i < bytes; ++i) {
            ring_take_value_byte();
        }
    }
    return nc_token_get();
}

bool nc_read_int_word(int32_t* value) {
    const int32_t header = take_header();
    if (header < 0) {
        return false;
    }
    // A written fraction scales the integer up; in 64 bits nothing wraps before the test.
    const int64_t v = kIntScale[header & kNumberDecimalsMask] * read_magnitude(header);
    if (v > INT32_MAX || v < INT32_MIN) {
        error_set(kNcErrorRange);
        *value = v > 0 ? INT32_MAX : INT32_MIN;
        return true;
    }
    *value = static_cast<int32_t>(v);
    return true;
}

bool nc_read_real_word(float* value, int range_bits, NcUnitFormat format) {
    const int32_t header = take_header();
    if (header < 0) {
        return false;
    }
    const int units = nc_units_is_mm() ? 0 : 1;
    const float scale = kRealScale[header & kNumberDecimalsMask][units][static_cast<int>(format)];
    const auto v = static_cast<float>(static_cast<double>(read_magnitude(header)) * scale);
    if (!in_range(v, range_bits)) {
        error_set(kNcErrorRange);
    }
    *value = v;
    return true;
}

}  // namespace tolvex
