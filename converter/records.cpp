/*
 * Each record function fills one shared buffer from its start and passes the filled part to
 * output_emit, so a record is finished and sent before the next one begins. Motion records are
 * differences: the last sent value of each axis is remembered, and an unchanged axis is left out
 * unless it was forced. output_decode goes the other way and uses none of that state, though its
 * motion text also depends on nc_g53_active. Its reader and text builder only remember a failure,
 * so the decoders run straight through and the result is judged once at the end.
 */
#include "records.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "frame.h"
#include "offsets.h"

namespace tolvex {
namespace {

// The longest record built here is the reference move with 20 bytes: the kind, three single bytes
// and four 32-bit values.
constexpr size_t kRecordSize = 260;
constexpr int kAxisCount = 4;

// A motion record has no kind byte of its own: it starts with its axis mask, 0 to 15. Other kinds
// must therefore stay at 0x80 or above, which is how output_decode tells them apart.
constexpr uint8_t kKindSpeed = 0x80;
constexpr uint8_t kKindSpindle = 0x88;
constexpr uint8_t kKindDwell = 0x89;
constexpr uint8_t kKindLengthNumber = 0x8A;
constexpr uint8_t kKindPen = 0x8B;
constexpr uint8_t kKindReferenceMove = 0x8C;
constexpr uint8_t kKindCode = 0xBC;
constexpr uint8_t kKindLengthValue = 0xBD;

constexpr uint16_t kDwellPause = 65535;

struct RecordState {
    std::array<uint8_t, kRecordSize> buffer{};
    // Both the index of the next byte and the length of the record so far.
    uint32_t write_pos = 0;
    std::array<int32_t, kAxisCount> last_sent{};
    // A flag stays set until a motion record carries its axis; other records leave it alone.
    std::array<bool, kAxisCount> forced{};
    uint8_t mode_byte = 0;
};
RecordState records;

// A byte beyond the end of the buffer is dropped without notice.
void put_u8(uint8_t value) {
    if (records.write_pos < kRecordSize) {
        records.buffer[records.write_pos++] = value;
    }
}

void put_u16(uint16_t value) {
    put_u8(static_cast<uint8_t>(value >> 8));
    put_u8(static_cast<uint8_t>(value));
}

void put_i32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    // Room is checked once for all four bytes. If they do not all fit, the bytewise path below
    // still stores the leading ones.
    if (records.write_pos + 4 <= kRecordSize) {
        uint8_t* const out = records.buffer.data() + records.write_pos;
        out[0] = static_cast<uint8_t>(u >> 24);
        out[1] = static_cast<uint8_t>(u >> 16);
        out[2] = static_cast<uint8_t>(u >> 8);
        out[3] = static_cast<uint8_t>(u);
        records.write_pos += 4;
        return;
    }
    put_u16(static_cast<uint16_t>(u >> 16));
    put_u16(static_cast<uint16_t>(u));
}

void begin_record(uint8_t kind) {
    records.write_pos = 0;
    put_u8(kind);
}

void send_record() {
    // The span points into the shared buffer, whose bytes are overwritten as soon as the next
    // record is begun.
    output_emit(std::span(records.buffer.data(), records.write_pos));
}

// Reads big-endian fields; a read past the end marks the record as short.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> record) : record_(record) {}

    uint8_t u8() {
        if (pos_ >= record_.size()) {
            // The zero lets a decoder carry on without checking each field; the flag makes
            // output_decode discard the text.
            short_ = true;
            return 0;
        }
        return record_[pos_++];
    }
    uint16_t u16() {
        // The high byte needs its own statement, because the operands of | have no fixed order of
        // evaluation.
        const uint16_t high = u8();
        return static_cast<uint16_t>(high << 8 | u8());
    }
    int32_t i32() {
        if (pos_ + 4 <= record_.size()) {
            const uint8_t* const in = record_.data() + pos_;
            pos_ += 4;
            // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an
            // int. FF FF FF FE gives -2.
            return static_cast<int32_t>(uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 |
                                        uint32_t{in[2]} << 8 | in[3]);
        }
        // Reached with fewer than four bytes left: it uses them up and sets the short flag.
        const uint32_t high = u16();
        return static_cast<int32_t>(high << 16 | u16());
    }
    bool is_short() const { return short_; }

private:
    std::span<const uint8_t> record_;
    size_t pos_ = 0;
    bool short_ = false;
};

// Appends to the text buffer; a piece that does not fit marks the text as cut.
class TextBuilder {
public:
    explicit TextBuilder(std::span<char, kOutputTextSize> text) : text_(text) {}

    // A literal: its length is known here, so the copy becomes a few moves.
    template <size_t N>
    void text(const char (&piece)[N]) {
        // N counts the literal's closing NUL, which is not copied.
        constexpr size_t length = N - 1;
        if (length > room()) {
            cut_ = true;
            return;
        }
        std::memcpy(cursor(), piece, length);
        length_ += length;
    }
    void character(char c) {
        if (room() < 1) {
            cut_ = true;
            return;
        }
        text_[length_++] = c;
    }
    // "%d"
    void integer(int32_t value) { finish(std::to_chars(cursor(), limit(), value)); }
    // "%.3f", always with a decimal point, never a comma. Speeds and angles are far from a
    // rounding tie in thousandths and small: those are written from their rounded integer;
    // the others, and what does not fit, go through the library.
    void fixed3(double value) {
        // A NaN fails the comparison and so goes to the library too.
        if (room() >= kFixed3Widest && std::fabs(value) < kFixed3Fast) {
            const double scaled = value * 1000.0;
            const double rounded = std::nearbyint(scaled);
            // Near a tie the product's rounding could pick the wrong neighbour. 0.0625 scales to
            // 62.5, distance 0.5, and is left to the library; 12.3456 scales to 12345.6 and is
            // written here as 12.346.
            if (std::fabs(std::fabs(scaled - rounded) - 0.5) > kFixed3TieMargin) {
                write_thousandths(rounded);
                return;
            }
        }
        finish(std::to_chars(cursor(), limit(), value, std::chars_format::fixed, 3));
    }
    // A cut text counts as empty, so a command is never passed on in part.
    size_t length() const { return cut_ ? 0 : length_; }

private:
    static constexpr double kFixed3Fast = 1e6;
    static constexpr size_t kFixed3Widest = 12;  // "-1000000.000"
    // The product's rounding error is far below this for values under kFixed3Fast.
    static constexpr double kFixed3TieMargin = 1e-3;

    // A whole number of thousandths, below 1e9 in size, as "-I.FFF"; the sign of a negative
    // value that rounds to zero is kept, as the library keeps it.
    void write_thousandths(double rounded) {
        char* out = cursor();
        if (std::signbit(rounded)) {
            *out++ = '-';
        }
        const auto thousandths = static_cast<uint32_t>(std::fabs(rounded));
        // Seven digits are needed because 999999.9999 rounds up to 1000000.000.
        out = std::to_chars(out, out + 7, thousandths / 1000).ptr;
        const uint32_t fraction = thousandths % 1000;
        out[0] = '.';
        out[1] = static_cast<char>('0' + fraction / 100);
        out[2] = static_cast<char>('0' + fraction / 10 % 10);
        out[3] = static_cast<char>('0' + fraction % 10);
        length_ = static_cast<size_t>(out + 4 - text_.data());
    }

    // One byte stays free for the NUL the sender adds.
    size_t room() const { return text_.size() - 1 - length_; }
    char* cursor() { return text_.data() + length_; }
    char* limit() { return cursor() + room(); }
    void finish(std::to_chars_result result) {
        // After a failure the characters in the range are unspecified, so the length is not
        // advanced over them.
        if (result.ec != std::errc{}) {
            cut_ = true;
            return;
        }
        length_ = static_cast<size_t>(result.ptr - text_.data());
    }

    std::span<char, kOutputTextSize> text_;
    size_t length_ = 0;
    bool cut_ = false;
};

void decode_motion(uint8_t mask, RecordReader& in, TextBuilder& out) {
    static constexpr char kLetters[kAxisCount] = {'X', 'Y', 'Z', 'A'};
    // Asked when the record is decoded, not when it was built. An empty mask gets no prefix and
    // yields "!ZE;".
    if (mask != 0 && nc_g53_active()) {
        out.text("G53");  // machine coordinates
    }
    out.text("!ZE");
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // An absent axis has no field in the record, so nothing may be read for it. Mask 5 with
        // the values 1000 and -250 gives "!ZEX1000Z-250;". The mode byte behind the values is not
        // read.
        if ((mask & (1u << axis)) == 0) {
            continue;
        }
        const int32_t value = in.i32();
        out.character(kLetters[axis]);
        if (axis == 3) {
            out.fixed3(value * 0.001);  // thousandths of a degree to degrees
        } else {
            out.integer(value);  // thousandths of a millimetre, as they are
        }
    }
    out.text(";");
}

// The speed number in the kind's low two bits does not reach the text. A speed of 1500000 becomes
// "!VZ25.000;".
void decode_speed(RecordReader& in, TextBuilder& out) {
    const int32_t speed = in.i32();
    out.text("!VZ");
    out.fixed3(speed / 60000.0);  // thousandths of a mm per minute to mm per second
    out.text(";");
}

void decode_spindle(RecordReader& in, TextBuilder& out) {
    const int32_t rpm = in.i32();
    if (rpm > 0) {
        out.text("!RD");
        out.integer(rpm);
        // The speed is set before the spindle is started: 12000 gives "!RD12000;!MC1;".
        out.text(";!MC1;");
    } else {
        out.text("!MC0;");
    }
}

void decode_dwell(RecordReader& in, TextBuilder& out) {
    const uint16_t value = in.u16();
    if (value >= kDwellPause) {
        out.text("!PS;");
    } else {
        out.text("!SL");
        out.integer(value);
        out.text(";");
    }
}

void decode_pen(RecordReader& in, TextBuilder& out) {
    const uint8_t tool = in.u8();
    out.text("SP");
    out.integer(tool);
    out.text(";\r");
}

void decode_code(RecordReader& in, TextBuilder& out) {
    in.u8();  // the letter: no recorded M code lies in 54-59
    const uint8_t code = in.u8();
    // Any other code adds nothing, so the decoded length is 0.
    if (code >= 54 && code <= 59) {
        out.text("!CO");
        out.integer(code);
        out.text(";");
    }
}

}  // namespace

void record_motion(int32_t x, int32_t y, int32_t z, int32_t a) {
    const std::array<int32_t, kAxisCount> values = {x, y, z, a};
    records.write_pos = 1;  // byte 0 takes the axis mask
    uint8_t mask = 0;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Fields follow in ascending axis order, the order decode_motion reads them in. Going from
        // X 100, Y 200 to X 100, Y 250 with nothing forced sends mask 2 and one value.
        if (values[axis] != records.last_sent[axis] || records.forced[axis]) {
            mask |= static_cast<uint8_t>(1u << axis);
            put_i32(values[axis]);
            records.forced[axis] = false;
        }
    }
    // Its position depends on the mask: byte 1 with no axis, byte 17 with all four.
    put_u8(records.mode_byte);
    // The mask is complete only after the loop, hence the byte kept free at the front.
    records.buffer[0] = mask;
    send_record();
    records.last_sent = values;
}

void record_value(int32_t number, int32_t speed) {
    // Masking keeps the kind within 0x80 to 0x83; a number of 5 is sent as 1.
    begin_record(static_cast<uint8_t>(kKindSpeed | (number & 0x03)));
    put_i32(speed);
    send_record();
}

void record_spindle(int32_t rpm) {
    begin_record(kKindSpindle);
    put_i32(rpm);
    send_record();
}

void record_dwell(int32_t value) {
    begin_record(kKindDwell);
    // Only the low 16 bits survive: -1 becomes 65535 and decodes as a pause, 65536 becomes 0.
    put_u16(static_cast<uint16_t>(value));
    send_record();
}

void record_length_number(int32_t n) {
    begin_record(kKindLengthNumber);
    // A cancel, -1, is stored as 0xFF.
    put_u8(static_cast<uint8_t>(n));
    send_record();
}

void record_pen(int32_t n) {
    begin_record(kKindPen);
    // Tool numbers wrap at 256, so 257 selects tool 1.
    put_u8(static_cast<uint8_t>(n));
    send_record();
}

void record_reference_move(int32_t b1, int32_t b2, int32_t b3, int32_t x, int32_t y, int32_t z,
                           int32_t a) {
    begin_record(kKindReferenceMove);
    put_u8(static_cast<uint8_t>(b1));
    put_u8(static_cast<uint8_t>(b2));
    put_u8(static_cast<uint8_t>(b3));
    put_i32(x);
    put_i32(y);
    put_i32(z);
    put_i32(a);
    send_record();
}

void record_workoffset(char letter, int32_t code) {
    begin_record(kKindCode);
    put_u8(static_cast<uint8_t>(letter));
    put_u8(static_cast<uint8_t>(code));
    send_record();
}

void record_length_value(char letter, int32_t value) {
    begin_record(kKindLengthValue);
    put_u8(static_cast<uint8_t>(letter));
    put_i32(value);
    send_record();
}

void record_force_axis(int32_t axis) {
    // Axis numbers as the callers give them: 0 X, 1 Y, 2 Z, 4 A.
    switch (axis) {
        case 0:
        case 1:
        case 2:
            records.forced[axis] = true;
            break;
        case 4:
            records.forced[3] = true;
            break;
        default:
            break;
    }
}

// Nothing is sent and forced flags stay as they are. A later motion to the same value leaves the
// axis out. Here A is bit 3, whereas record_force_axis calls it 4.
void record_set_last_sent(uint32_t mask, int32_t x, int32_t y, int32_t z, int32_t a) {
    const std::array<int32_t, kAxisCount> values = {x, y, z, a};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (mask & (1u << axis)) {
            records.last_sent[axis] = values[axis];
        }
    }
}

void record_set_mode_byte(uint8_t mode) {
    // Sending does not clear the mode byte; each motion record carries it until it is set again or
    // reset.
    records.mode_byte = mode;
}

uint8_t record_get_mode_byte() {
    return records.mode_byte;
}

void record_reset(int32_t x, int32_t y, int32_t z, int32_t a) {
    records.write_pos = 0;
    // The next motion is compared with these values, so an axis that is really elsewhere would be
    // left out if its target equals the value given here.
    records.last_sent = {x, y, z, a};
    records.mode_byte = 0;
    records.forced = {};
}

size_t output_decode(std::span<const uint8_t> record, std::span<char, kOutputTextSize> text) {
    RecordReader in(record);
    TextBuilder out(text);
    const uint8_t kind = in.u8();
    // An empty record has no kind, and the zero read in its place would pass for a motion.
    if (in.is_short()) {
        return 0;
    }
    if (kind < kKindSpeed) {
        // Bits 4 to 6 of the first byte are ignored.
        decode_motion(kind & 0x0F, in, out);
    } else if (kind <= (kKindSpeed | 0x03)) {
        decode_speed(in, out);
    } else if (kind == kKindSpindle) {
        decode_spindle(in, out);
    } else if (kind == kKindDwell) {
        decode_dwell(in, out);
    } else if (kind == kKindPen) {
        decode_pen(in, out);
    } else if (kind == kKindCode) {
        decode_code(in, out);
    }
    // Every other kind (length offsets, reference moves) has no text.
    return in.is_short() ? 0 : out.length();
}

}  // namespace tolvex
